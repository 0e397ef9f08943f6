/*
 * Passes slips one at a time to Batch::Print on one output, sorts each result and tells the done
 * callback. A stop request or a failed ledger ends the run: later slips return at once, and Finish
 * still completes the output, keeping its failure as text.
 */
#include "app/BatchLoop.h"

#include "base/AppError.h"

BatchLoop::BatchLoop(Batch& batch, SlipOutput& output, SlipDone done, StopRequested stop)
    : batch_(batch), output_(output), done_(std::move(done)), stop_(std::move(stop)) {}

void BatchLoop::Print(const BatchSlip& slip) {
    if (Stopped()) return;
    if (stop_ && stop_()) {
        cancelled_ = true;
        return;
    }
    // A ledger that failed before this run (on a batch that printed before) records nothing either.
    if (batch_.LedgerFailed()) {
        ledgerStop_ = slip.origin;
        return;
    }
    // Batch::Print returns empty for a skipped slip too; only a rise in the skip count tells it
    // from a printed one.
    const int skipped = batch_.Skipped();
    SlipOutcome outcome;
    outcome.refusal = batch_.Print(slip, output_);
    outcome.warnings = batch_.Warnings();
    if (!outcome.refusal.isEmpty()) outcome.kind = SlipOutcome::Kind::Refused;
    else if (batch_.Skipped() > skipped) outcome.kind = SlipOutcome::Kind::Skipped;
    else ++printed_;
    if (batch_.LedgerFailed()) {
        ledgerStop_ = slip.origin;
        ledgerFault_ = outcome.refusal;
    }
    done_(slip, outcome);
}

void BatchLoop::Finish() {
    try {
        output_.Finish();
    } catch (const AppError& e) {
        finishFailure_ = e.message();
    }
}

QString BatchLoop::LedgerStopMessage() const {
    return QStringLiteral("発行台帳に記録できなくなったため止めました。%1 から後の伝票は発行台帳に記録されていません"
                                  "（記録済みの伝票はそのまま残っています）。")
        .arg(ledgerStop_);
}
