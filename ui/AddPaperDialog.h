#pragma once

#include "session/AddPaper.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
struct Session;

// "用紙の追加": a scan (JPEG or PNG), its size in millimetres (from the file's resolution, to be
// corrected where the scanner said nothing or wrong), the kind and the display name. "追加" writes
// the three files and reloads the paper list; on any refusal the message is shown and nothing
// has changed.
class AddPaperDialog : public QDialog {
    Q_OBJECT
public:
    AddPaperDialog(Session& session, QWidget* parent = nullptr);
    // The display name of the paper added; empty before.
    const QString& Added() const { return added_; }

private:
    void ChooseScan();
    void LoadScan();
    void Add();

    Session& session_;
    QLineEdit* path_ = nullptr;
    QLabel* resolution_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::optional<PaperScan> scan_;
    QString added_;
};
