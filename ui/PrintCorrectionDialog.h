#pragma once

#include "printing/PrintCorrection.h"
#include "printing/PrintMethod.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct Session;

// "印字位置の調整": the correction of the listed printer for the selected paper, and the printer's
// "印字方式" for all its papers. "テスト印字" prints the calibration sheet with the typed values
// (by the stored method), "保存" stores them and closes, "閉じる" closes without storing. The
// values are checked by the core; a bad one is shown, not stored.
class PrintCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the stored values of `target`.
    PrintCorrectionDialog(Session& session, const CorrectionTarget& target, const PrintCorrection& stored,
                          const PrintMethod& method, QWidget* parent = nullptr);

    CorrectionTexts Typed() const;
    PrintMethod TypedMethod() const;

private:
    QLineEdit* AddField(class QGridLayout* grid, int row, const QString& label, const QString& hint,
                        const QString& name, const QString& text);

    Session& session_;
    QLineEdit* offsetX_ = nullptr;
    QLineEdit* offsetY_ = nullptr;
    QLineEdit* scaleX_ = nullptr;
    QLineEdit* scaleY_ = nullptr;
    QComboBox* method_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QLineEdit* device_ = nullptr;
    QCheckBox* printerFont_ = nullptr;
    QString printerName_;
};

// The menu entry "印字位置の調整": the dialog for the current printer and paper, modal. AppError
// when there is none or the stored values cannot be read.
void OpenPrintCorrectionDialog(Session& session, QWidget* parent);
