#pragma once

#include "app/Batch.h"

#include <QString>
#include <QStringList>

#include <functional>

// What became of one slip of a run.
struct SlipOutcome {
    enum class Kind { Printed, Skipped, Refused };
    Kind kind = Kind::Printed;
    QString refusal;       // Refused: why
    QStringList warnings;  // notes on the slip that did not stop it
};

// The loop every run of many slips prints through: tobaro-print, its watched folder and the
// window's CSV取込. One rule for all of them: once the issue ledger cannot record a slip, the run
// stops there. The slips before it stay recorded (a PDF's pages are recorded as Finish completes
// the file) and nothing after it is printed unrecorded.
class BatchLoop {
public:
    using SlipDone = std::function<void(const BatchSlip& slip, const SlipOutcome& outcome)>;
    using StopRequested = std::function<bool()>;

    // `done` hears of every slip printed, skipped or refused; `stop` (none: never) is asked before
    // each slip, and a yes ends the run there, the slip under way finished.
    BatchLoop(Batch& batch, SlipOutput& output, SlipDone done, StopRequested stop = {});

    // Prints the slip on the output; nothing once the run has stopped.
    void Print(const BatchSlip& slip);
    // Completes the output, after a stop too, so that the slips printed until then are kept and
    // recorded; why it could not be completed is in FinishFailure().
    void Finish();

    // Whether the run has stopped: asked to, or the ledger failed.
    bool Stopped() const { return cancelled_ || !ledgerStop_.isEmpty(); }
    bool Cancelled() const { return cancelled_; }
    // The slip from which on nothing is recorded, as messages name it; empty while the ledger works.
    const QString& LedgerStop() const { return ledgerStop_; }
    // The ledger's own words on the slip it could not record.
    const QString& LedgerFault() const { return ledgerFault_; }
    // The message of a run that stopped at LedgerStop().
    QString LedgerStopMessage() const;
    const QString& FinishFailure() const { return finishFailure_; }
    // Whether the ledger has failed, on a slip or while Finish recorded the file's slips.
    bool LedgerFailed() const { return batch_.LedgerFailed(); }
    int Printed() const { return printed_; }

private:
    Batch& batch_;
    SlipOutput& output_;
    SlipDone done_;
    StopRequested stop_;
    bool cancelled_ = false;
    QString ledgerStop_;
    QString ledgerFault_;
    QString finishFailure_;
    int printed_ = 0;
};
