#pragma once

struct Session;

// Every handler of the delivery page: its chain, its "配置" buttons and its dates.
void RegisterDeliveryHandlers(Session& session);
