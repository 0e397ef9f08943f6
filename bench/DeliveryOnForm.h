#pragma once

#include "ReceiptOnA4.h"

// Every delivery field filled in as a user types a slip, the shipper printed.
void FillBenchDelivery(Controls& c);

// A core-only session with the larger sample delivery form (200 x 120 mm) selected and every
// delivery field filled in, text frames on: what the window holds after a user typed a slip.
class DeliveryOnForm {
public:
    DeliveryOnForm();

    // False, with the reason, when the paper or the preview did not come out as a user sees it.
    bool Ready(QString* why);
    // One press of "プレビュー" on the delivery page.
    PreviewTimes Preview();

    Session& session() { return session_; }

private:
    Controls controls_;
    RecordingDialogs dialogs_;
    BenchHost host_;
    Session session_;
};
