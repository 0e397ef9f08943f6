#pragma once

struct Session;

// Every handler of the delivery page: its chain, its "配置" buttons, its dates and its time slot.
void RegisterDeliveryHandlers(Session& session);
