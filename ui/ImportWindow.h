#pragma once

#include "app/OrderImport.h"

#include <QWidget>

#include <memory>

class Batch;
class ImportModel;
class PrinterPort;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
struct Session;

// "CSV取込…": an order list reviewed row by row and printed. Selecting a row shows its slip on
// the main window's page and preview; "ページの内容を行に戻す" takes the page as edited back into
// the row. The checked rows print on the chosen printer or into one PDF file, through the same
// chains, ledger and checks as tobaro-print.
class ImportWindow : public QWidget {
    Q_OBJECT
public:
    ImportWindow(Session& session, QWidget* parent);
    ~ImportWindow() override;

    // Reads the file into the table; false (with the reason shown) when it cannot be read.
    bool Open(const QString& path);
    // "選択した伝票を印刷" on `output`: a printer's name, or empty for a PDF file at `pdfFile`.
    void PrintChecked(const QString& printer, const QString& pdfFile);
    // "項目の対應付け…" over the file chosen last: the dialog, modal; after "保存" the file is read
    // again, by the mapping.
    void MapColumns();
    // The dialog MapColumns opens, while it is open (the widget tests' hand).
    class MappingDialog* mappingDialog() const { return mappingDialog_; }
    // The page's document back into the selected row.
    void TakeBackSelected();
    void ShowRow(int row);

    OrderImport& import() { return import_; }
    ImportModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    QLabel* summary() const { return summary_; }

private:
    void Run(const std::function<void()>& action);
    bool StartBatch();
    void Reload();
    void UpdateSummary();
    void ChooseFile();
    void PrintClicked();
    int SelectedRow() const;
    QString MappingFolder() const;

    Session& session_;
    OrderImport import_;
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<PrinterPort> port_;
    ImportModel* model_;
    QTableView* table_;
    QLabel* file_;
    QLabel* summary_;
    QComboBox* format_;
    QComboBox* paper_;
    QCheckBox* fillAddress_;
    QComboBox* output_;
    QString lastPath_;  // the file chosen last, read or not
    class MappingDialog* mappingDialog_ = nullptr;
};
