#pragma once

#include "ledger/LedgerStore.h"

#include <QWidget>

#include <functional>

class LedgerModel;
class MonthChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class SummaryModel;
struct Session;

// "発行台帳": the ledger's rows with the search keys; a row opened into its page, reprinted as a
// reissue, voided with a reason, its kept PDF opened; the result as CSV; the chain verified; the
// monthly summary per tax rate with its chart, also as CSV. Every action goes through the core
// and reports its failure in the program's message box.
class LedgerWindow : public QWidget {
    Q_OBJECT
public:
    LedgerWindow(Session& session, QWidget* parent = nullptr);

    // Runs the search with the keys as they stand.
    void Search();
    void Summarise();
    LedgerModel& Model() { return *model_; }

private:
    void Run(const std::function<void()>& action);
    const LedgerEntry* Selected();
    // The keys as typed; AppError for a date or an amount that is none.
    LedgerQuery Keys() const;
    void Void();
    void OpenPdf();
    void ExportRows(bool cp932);
    void ExportSummary();
    void Verify();

    Session& session_;
    LedgerModel* model_;
    SummaryModel* summary_;
    QTableView* table_;
    MonthChart* chart_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* minAmount_;
    QLineEdit* maxAmount_;
    QLineEdit* name_;
    QComboBox* kind_;
    QComboBox* only_;
    QLabel* count_;
    QSpinBox* year_;
};
