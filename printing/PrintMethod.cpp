#include "printing/PrintMethod.h"

#include "base/AppError.h"
#include "base/IniFile.h"
#include "printing/PrintCorrection.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kMethodKey = QStringLiteral("Method");
const QString kResolutionKey = QStringLiteral("Resolution");
const QString kDeviceKey = QStringLiteral("Device");
const QString kPrinterFontKey = QStringLiteral("PrinterFont");
const QString kDriverValue = QStringLiteral("driver");
const QString kEscpValue = QStringLiteral("escp");

QString Invalid(const QString& printer, const QString& settingsPath) {
    return QStringLiteral("設定ファイルの印字方式が正しくありません\r\n(%1 / %2)").arg(printer, settingsPath);
}

}  // namespace

PrintMethod ReadPrintMethod(const QString& settingsPath, const QString& printerName) {
    const IniFile ini = ReadPrinterSettings(settingsPath);
    const QString prefix = PrinterKeyPrefix(printerName);
    const QString method = ini.Value(kCorrectionSection, prefix + kMethodKey, kDriverValue).toLower();
    const QString resolution = ini.Value(kCorrectionSection, prefix + kResolutionKey, QStringLiteral("180"));
    const QString printerFont = ini.Value(kCorrectionSection, prefix + kPrinterFontKey, QStringLiteral("0"));
    if ((method != kDriverValue && method != kEscpValue) ||
        (resolution != QStringLiteral("180") && resolution != QStringLiteral("360")) ||
        (printerFont != QStringLiteral("0") && printerFont != QStringLiteral("1")))
        throw AppError(Invalid(printerName, settingsPath));
    PrintMethod read;
    read.escp = method == kEscpValue;
    read.dotsPerInchX = resolution.toInt();
    read.device = ini.Value(kCorrectionSection, prefix + kDeviceKey);
    read.printerFont = printerFont == QStringLiteral("1");
    return read;
}

void StorePrintMethod(const QString& settingsPath, const QString& printerName, const PrintMethod& method) {
    if (method.dotsPerInchX != 180 && method.dotsPerInchX != 360)
        throw AppError(QStringLiteral("ESC/P の解像度は 180 または 360 dpi です"));
    if (!method.device.isEmpty() && !QFileInfo(method.device).isAbsolute())
        throw AppError(QStringLiteral("接続先のデバイスファイルは /dev/usb/lp0 のように / から書いて下さい"));
    IniFile ini = ReadPrinterSettings(settingsPath);
    const QString prefix = PrinterKeyPrefix(printerName);
    ini.SetValue(kCorrectionSection, prefix + kMethodKey, method.escp ? kEscpValue : kDriverValue);
    ini.SetValue(kCorrectionSection, prefix + kResolutionKey, QString::number(method.dotsPerInchX));
    ini.SetValue(kCorrectionSection, prefix + kDeviceKey, method.device);
    ini.SetValue(kCorrectionSection, prefix + kPrinterFontKey, method.printerFont ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    if (!ini.Write(settingsPath, &error)) throw AppError(QStringLiteral("印字方式を保存できませんでした\r\n(%1)").arg(error));
}

QStringList DevicePrinterNames(const QString& settingsPath) {
    const IniFile ini = ReadPrinterSettings(settingsPath);
    QStringList names;
    bool inSection = false;
    const QString suffix = u'/' + kDeviceKey;
    for (const QString& raw : ini.Lines()) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(u'[' + kCorrectionSection + u']', Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        // A printer's own key has one "/": its paper keys have two.
        if (!key.endsWith(suffix, Qt::CaseInsensitive) || key.count(u'/') != 1) continue;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(key.chopped(suffix.size()).toLatin1()));
        if (!name.isEmpty() && !line.mid(equals + 1).trimmed().isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

void WriteToDevice(const QString& device, const QByteArray& bytes) {
    QFile file(device);
    if (!QFileInfo::exists(device))
        throw AppError(QStringLiteral("プリンタの接続先 %1 が見つかりません\r\n(プリンタの電源とケーブルを確かめて下さい)").arg(device));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(QStringLiteral("プリンタの接続先 %1 に書き込めません\r\n(%2)").arg(device, file.errorString()));
}
