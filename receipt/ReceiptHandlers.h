#pragma once

struct Session;

// Every handler of the receipt page: placements, tax, date and era, size fields.
void RegisterReceiptHandlers(Session& session);
