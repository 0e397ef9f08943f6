#include "printing/PrinterInfo.h"

#include "base/AppError.h"
#include "base/NumberText.h"
#include "printing/PrintCorrection.h"
#include "printing/PrinterSelection.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintMethod.h"
#include "render/PrinterPort.h"
#include "render/Units.h"
#include "session/Session.h"

#include <QStringList>

namespace {

QString MmX(const PrinterDevice& d, int dots) { return FormatNumber(PrinterDotsToMmX(d, dots)); }
QString MmY(const PrinterDevice& d, int dots) { return FormatNumber(PrinterDotsToMmY(d, dots)); }

QString ColourText(int colour) {
    switch (colour) {
    case 1: return QStringLiteral("モノクロ");
    case 2: return QStringLiteral("カラー");
    default: return QStringLiteral("不明");
    }
}

// "ESC/P（直接） 180×180 dpi /dev/usb/lp0 高速印字（プリンタのフォント）", or the driver's name.
QString MethodText(const Session& session) {
    const QString printer = session.controls.Text(QStringLiteral("ComboBox1"));
    if (session.settingsPath.isEmpty()) return kDriverMethodText;
    const PrintMethod method = ReadPrintMethod(session.settingsPath, printer);
    if (!method.escp) return kDriverMethodText;
    QString text = QStringLiteral("%1 %2×180 dpi").arg(kEscpMethodText).arg(method.dotsPerInchX);
    if (!method.device.isEmpty()) text += u' ' + method.device;
    if (method.printerFont) text += u' ' + kPrinterFontText;
    return text;
}

}  // namespace

QString PrinterInfoText(const QString& printerName, const PrinterDevice& d) {
    const QStringList lines = {
        printerName,
        QString(),
        QStringLiteral("プリンタの解像度"),
        QStringLiteral("横 = %1 dpi").arg(d.logPixelsX),
        QStringLiteral("縦 = %1 dpi").arg(d.logPixelsY),
        QString(),
        QStringLiteral("印刷開始位置"),
        QStringLiteral("左余白 = %1 mm").arg(MmX(d, d.physicalOffsetX)),
        QStringLiteral("上余白 = %1 mm").arg(MmY(d, d.physicalOffsetY)),
        QString(),
        QStringLiteral("左余白 = %1 dot").arg(d.physicalOffsetX),
        QStringLiteral("上余白 = %1 dot").arg(d.physicalOffsetY),
        QString(),
        QStringLiteral("紙の大きさ"),
        QStringLiteral("横 = %1 mm").arg(MmX(d, d.physicalWidth)),
        QStringLiteral("縦 = %1 mm").arg(MmY(d, d.physicalHeight)),
        QString(),
        QStringLiteral("印刷可能範囲の大きさ"),
        QStringLiteral("横 = %1 mm").arg(MmX(d, d.horzRes)),
        QStringLiteral("縦 = %1 mm").arg(MmY(d, d.vertRes)),
        QString(),
        QStringLiteral("右と下の余白の大きさ"),
        QStringLiteral("右余白 = %1 mm").arg(MmX(d, d.physicalWidth - d.horzRes - d.physicalOffsetX)),
        QStringLiteral("下余白 = %1 mm").arg(MmY(d, d.physicalHeight - d.vertRes - d.physicalOffsetY)),
        QString(),
        QStringLiteral("カラー対応"),
        ColourText(d.colour),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void ShowPrinterInfo(Session& session) {
    if (!session.printer || session.printer->CurrentPrinterName().isEmpty()) throw AppError(NoPrinterMessage());
    // The sheet the selected paper would be printed on, and what falls off it.
    const SheetFit fit = UseSheetForPaper(session, *session.printer, CurrentCorrection(session));
    const PrinterDevice device = session.printer->Device();
    QString text = PrinterInfoText(session.controls.Text(QStringLiteral("ComboBox1")), device);
    text += QStringLiteral("\r\n\r\n印字方式\r\n") + MethodText(session);
    if (fit.Cut()) text += QStringLiteral("\r\n\r\n") + SheetCutText(fit);
    session.dialogs.Show({QStringLiteral("印刷情報"), text, MessageIcon::None, MessageButtons::Ok});
}
