#pragma once

#include "base/Controls.h"
#include "base/Dialogs.h"
#include "orders/ListMapping.h"
#include "orders/OrderLists.h"
#include "base/WindowHost.h"
#include "documents/CsvSlips.h"
#include "printing/MeasuringPort.h"
#include "render/RenderContext.h"
#include "session/Session.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

// Many slips printed without the window: saved documents and rows of CSV files, each on the paper
// it names, drawn by the window's own chains on a session started as the window starts.

// Keeps every message instead of showing it, and answers every question with no, so that a run
// nobody watches never agrees to anything (such as writing a new paper list).
class CollectingDialogs : public Dialogs {
public:
    MessageAnswer Show(const MessageRequest& request) override;
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    // The texts shown since the last call, line breaks as "\n".
    QStringList Take();

private:
    QStringList texts_;
};

// One slip of a batch: a saved document, or a row of a CSV file.
struct BatchSlip {
    QString origin;        // "file" or "file:line", as messages name the slip
    QStringList document;  // a saved document's lines
    std::shared_ptr<const CsvColumns> columns;  // a row: the columns of its file
    QStringList row;
    QString refusal;  // a row the file's syntax breaks
    QStringList notes;  // what was mended in the row or cannot be shown; the slip still prints
    QString orderNumber;  // the shop's own number of the order, for a row of an order list that gives one
};

// The slip of an order list's row; `path` names the file in messages.
BatchSlip SlipOfOrder(const QString& path, const OrderReader& reader, const OrderRow& row);

// How much the lines of the selected delivery paper hold: the address lines reach to the items'
// column (or the paper's edge), the items to the paper's edge; and its time slots' boxes.
SlipWidths SlipWidthsOf(const Session& session);

// How the order lists among the files are read: in the format given or the one their header
// shows, their rows on `paper` (a delivery paper's name) fitted to `widths`; rows that repeat an
// earlier row of their file are noted.
struct OrderOptions {
    std::optional<OrderFormat> format;
    QString paper;
    SlipWidths widths;
    std::shared_ptr<const PostcodeIndex> fillFrom;  // fills the rows' empty addresses; null: not
    std::vector<ListMapping> mappings;  // the saved mappings (OpenOrders)
};

// Whether the file is a list of slips: a .csv or .tsv file, or a .txt file whose first line holds a
// tab (the order report some shops' sites give as tab-separated text; a saved document's lines
// hold none).
bool IsSlipList(const QString& path);

// Hands each slip of the files to `each` in order, one at a time, so that files of any length
// take little memory: a file ending in ".csv" (any letter case) is a list of slips, any other a
// saved document. Stops at a file that cannot be used at all (missing, unreadable, a header
// naming no field) and returns why; empty when every file was read.
QString ForEachSlip(const QStringList& paths, const OrderOptions& orders,
                    const std::function<void(const BatchSlip&)>& each);

// The slips of the files in order; a file that cannot be used empties the list and says why in *error.
QVector<BatchSlip> ReadBatchFiles(const QStringList& paths, QString* error);

// Where the slips that pass their dry run go.
class SlipOutput {
public:
    virtual ~SlipOutput() = default;
    // The session has just selected a paper: the following slips are on it.
    virtual void PaperSelected(Session& session) = 0;
    // The device and correction of the selected paper's pages; the dry run measures on them.
    virtual PrinterDevice Device(Session& session) = 0;
    virtual PrintCorrection Correction(Session& session) = 0;
    // The slip of the page in `face`; `measured` ran the dry run of this very slip on this
    // output's device, so its page is the one to output. AppError when it cannot be output.
    virtual void Print(Session& session, const QString& face, const MeasuringPort& measured) = 0;
    // After the last slip; AppError when the output cannot be completed.
    virtual void Finish() {}
};

struct BatchSettings {
    QString formsFolder;   // holds DirList.txt; the list's image and layout paths are relative to it
    QString settingsFile;  // the window's settings file to start from; it need not exist
    QString fontName;      // the face of every slip; empty: the settings' face of the paper's kind
    QString ledgerFile;    // the issue ledger; empty: "Ledger/ledger.sqlite" in the forms folder
    bool fillAddress = false;  // empty first address lines of delivery slips from their postcodes
    bool skipIssued = false;   // a slip issued before is passed over with a note, not refused
};

class Batch {
public:
    explicit Batch(const BatchSettings& settings);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The window's start-up on the forms folder, which becomes the working folder (the paper list
    // is read from there). False when nothing can be printed; Messages() tells why.
    bool Start();
    // What the session has said since the last call (the start-up's notes, for example).
    QStringList Messages() { return dialogs_.Take(); }

    // Selects the slip's paper when it differs from the last, fills the page from the slip, runs
    // its print on a port that only measures, and only when nothing was refused there, on
    // `output`. Empty when printed; otherwise why the slip was not.
    QString Print(const BatchSlip& slip, SlipOutput& output);

    // The saved document's lines the slip fills its page with, as Print fills it; empty with the
    // reason in *refusal when it cannot be filled.
    QStringList DocumentOf(const BatchSlip& slip, QString* refusal);

    // Notes on the slip last printed that do not stop it: a postcode that disagrees with its
    // address, an address that could not be filled.
    const QStringList& Warnings() const { return warnings_; }

    // Whether the issue ledger failed on a slip (a lost connection, a full disk): the run stops
    // there, so that nothing after it is printed unrecorded.
    bool LedgerFailed() const;
    // The slips passed over as issued before (with BatchSettings::skipIssued).
    int Skipped() const { return skipped_; }
    // The widths of the paper of that name; the next slip selects its own paper again.
    std::optional<SlipWidths> WidthsOf(const QString& paper);
    // The next slip selects its paper again, as on an output new to the batch.
    void ForgetPaper() { paper_ = -1; }
    // The delivery paper the window's settings keep selected (the first of the list by default).
    QString DeliveryPaper() const;

    Session& session() { return session_; }

private:
    QString Fill(const BatchSlip& slip);
    void CheckPostcodes();
    QString SelectPaperOf(const BatchSlip& slip, SlipOutput* output);
    QString Refusal(const QString& failure);
    QString Face() const;

    BatchSettings settings_;
    Controls controls_;
    CollectingDialogs dialogs_;
    NoWindow window_;
    Session session_;
    MeasuringPort measure_;  // the dry run's page
    QHash<QString, QStringList> startDocuments_;  // per paper kind, the page's document after the start-up
    QStringList warnings_;
    int skipped_ = 0;
    int paper_ = -1;  // the paper the session has selected for the slips; -1 before the first
};
