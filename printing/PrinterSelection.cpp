#include "printing/PrinterSelection.h"

#include "base/AppError.h"
#include "render/PrinterPort.h"
#include "session/Session.h"

namespace {
const QString kPrinterList = QStringLiteral("ComboBox1");
}

QString NoPrinterMessage() {
    return QStringLiteral("プリンタが見つかりません\r\n(このPCにプリンタを設定してから、もう一度お試し下さい)");
}

QString PrinterNotFoundMessage(const QString& printer) {
    return QStringLiteral("プリンタ「%1」が見つかりません").arg(printer);
}

void ListPrinters(Session& session) {
    QString current;
    QStringList names;
    if (session.printer) {
        current = session.printer->CurrentPrinterName();
        names = session.printer->PrinterNames();
    }
    Controls& controls = session.controls;
    controls.SetText(kPrinterList, current);
    controls.SetItems(kPrinterList, names);
    controls.SetCurrentIndex(kPrinterList, names.indexOf(current));
}

void SelectPrinter(Session& session) {
    const QString name = session.controls.Text(kPrinterList);
    if (name.isEmpty() || !session.printer) return;
    session.printer->SelectPrinter(name);
}

PrinterPort& PrinterForRun(Session& session) {
    SelectPrinter(session);
    if (!session.printer || session.printer->CurrentPrinterName().isEmpty()) throw AppError(NoPrinterMessage());
    return *session.printer;
}
