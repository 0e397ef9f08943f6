#pragma once

struct Session;

// Switches the whole window to the paper selected in ComboBox3: its page, its layout (cleared
// and read again), a fresh scan, the printer, the kind's font and every control the two
// layouts switch. A failure in the layout or the scan ends it where it happens (AppError), with
// the paper marked as not loaded; after a failed layout the page still shows the paper's scan.
void SelectPaper(Session& session);

// The controls of both pages that follow the two layout records (issuer, invoice and shipper
// boxes, tax rates, cash on delivery, time slot, quantity).
void ApplyLayoutSwitches(Session& session);

// The paper selector and the user's switch of the page tabs, which brings back the kind's last
// paper.
void RegisterPaperSelectionHandlers(Session& session);
