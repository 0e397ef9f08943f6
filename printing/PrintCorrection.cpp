#include "printing/PrintCorrection.h"

#include "base/AppError.h"
#include "base/IniFile.h"
#include "base/NumberText.h"
#include "base/TextHelpers.h"
#include "printing/PrinterSelection.h"
#include "session/Session.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kOffsetXKey = QStringLiteral("OffsetX");
const QString kOffsetYKey = QStringLiteral("OffsetY");
const QString kScaleXKey = QStringLiteral("ScaleX");
const QString kScaleYKey = QStringLiteral("ScaleY");

// One of the four values: its name in messages, its unit and its range in whole steps.
struct ValueRule {
    QString name;
    QString unit;
    double max;
    int stepsPerUnit;  // 10: steps of 0.1
};

const ValueRule kOffsetX{QStringLiteral("左右の位置"), QStringLiteral("mm"), kMaxCorrectionOffsetMm, 10};
const ValueRule kOffsetY{QStringLiteral("上下の位置"), QStringLiteral("mm"), kMaxCorrectionOffsetMm, 10};
const ValueRule kScaleX{QStringLiteral("左右の倍率"), QStringLiteral("%"), kMaxCorrectionScalePercent, 20};
const ValueRule kScaleY{QStringLiteral("上下の倍率"), QStringLiteral("%"), kMaxCorrectionScalePercent, 20};

QString RuleHint(const ValueRule& rule) {
    return QStringLiteral("\r\n(%1 から %2 までの値を %3 %4 刻みで入力して下さい)")
        .arg(FormatNumber(-rule.max), FormatNumber(rule.max), FormatNumber(1.0 / rule.stepsPerUnit), rule.unit);
}

double ParseValue(const QString& text, const ValueRule& rule) {
    // Full-width digits and minus signs as a Japanese input method types them.
    QString plain = ToHalfWidth(text).trimmed();
    plain.replace(QChar(0x2212), u'-');
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!number.match(plain).hasMatch())
        throw AppError(rule.name + QStringLiteral("の値が数値ではありません") + RuleHint(rule));
    const double value = plain.toDouble();
    if (!(std::abs(value) <= rule.max))
        throw AppError(rule.name + QStringLiteral("の値が範囲を超えています") + RuleHint(rule));
    const double steps = std::round(value * rule.stepsPerUnit);
    if (std::abs(value * rule.stepsPerUnit - steps) > 1e-6)
        throw AppError(rule.name + QStringLiteral("の値が刻みに合っていません") + RuleHint(rule));
    // Whole steps divided once: 15 / 10 is the double nearest 1.5, unlike 15 * 0.1.
    return steps / rule.stepsPerUnit + 0.0;
}

QString KeyPart(const QString& name) {
    return QString::fromLatin1(name.toUtf8().toPercentEncoding({}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

}  // namespace

IniFile ReadPrinterSettings(const QString& settingsPath) {
    QString error;
    std::optional<IniFile> ini = IniFile::Read(settingsPath, &error);
    if (!ini) throw AppError(QStringLiteral("設定ファイルを読み込めません\r\n(%1)").arg(error));
    return *ini;
}

PrintCorrection ParseCorrection(const CorrectionTexts& texts) {
    return {ParseValue(texts.offsetX, kOffsetX), ParseValue(texts.offsetY, kOffsetY), ParseValue(texts.scaleX, kScaleX),
            ParseValue(texts.scaleY, kScaleY)};
}

CorrectionTexts FormatCorrection(const PrintCorrection& c) {
    return {FormatNumber(c.offsetX), FormatNumber(c.offsetY), FormatNumber(c.scaleX), FormatNumber(c.scaleY)};
}

QString CorrectionKeyPrefix(const QString& printerName, const QString& paperName) {
    return PrinterKeyPrefix(printerName) + KeyPart(paperName) + u'/';
}

QString PrinterKeyPrefix(const QString& printerName) { return KeyPart(printerName) + u'/'; }

PrintCorrection ReadCorrection(const QString& settingsPath, const QString& printerName, const QString& paperName) {
    const IniFile ini = ReadPrinterSettings(settingsPath);
    const QString prefix = CorrectionKeyPrefix(printerName, paperName);
    const auto value = [&](const QString& key) { return ini.Value(kCorrectionSection, prefix + key, QStringLiteral("0")); };
    try {
        return ParseCorrection({value(kOffsetXKey), value(kOffsetYKey), value(kScaleXKey), value(kScaleYKey)});
    } catch (const AppError& e) {
        throw AppError(QStringLiteral("設定ファイルの印字位置の調整が正しくありません\r\n(%1 %2 / %3)\r\n%4")
                           .arg(printerName, paperName, settingsPath, e.message()));
    }
}

void StoreCorrection(const QString& settingsPath, const QString& printerName, const QString& paperName,
                     const PrintCorrection& correction) {
    IniFile ini = ReadPrinterSettings(settingsPath);
    const QString prefix = CorrectionKeyPrefix(printerName, paperName);
    const CorrectionTexts texts = FormatCorrection(correction);
    ini.SetValue(kCorrectionSection, prefix + kOffsetXKey, texts.offsetX);
    ini.SetValue(kCorrectionSection, prefix + kOffsetYKey, texts.offsetY);
    ini.SetValue(kCorrectionSection, prefix + kScaleXKey, texts.scaleX);
    ini.SetValue(kCorrectionSection, prefix + kScaleYKey, texts.scaleY);
    QString error;
    if (!ini.Write(settingsPath, &error))
        throw AppError(QStringLiteral("印字位置の調整を保存できませんでした\r\n(%1)").arg(error));
}

CorrectionTarget CurrentCorrectionTarget(const Session& session) {
    const QString printer = session.controls.Text(QStringLiteral("ComboBox1"));
    if (printer.isEmpty()) throw AppError(NoPrinterMessage());
    const int paper = session.SelectedPaper();
    if (paper < 0 || paper >= session.papers.size()) throw AppError(QStringLiteral("用紙が選ばれていません"));
    return {printer, session.papers[paper].displayName};
}

PrintCorrection CurrentCorrection(const Session& session) {
    const QString printer = session.controls.Text(QStringLiteral("ComboBox1"));
    const int paper = session.SelectedPaper();
    if (session.settingsPath.isEmpty() || printer.isEmpty() || paper < 0 || paper >= session.papers.size()) return {};
    return ReadCorrection(session.settingsPath, printer, session.papers[paper].displayName);
}

void SaveCorrection(Session& session, const CorrectionTexts& texts) {
    const PrintCorrection correction = ParseCorrection(texts);
    const CorrectionTarget target = CurrentCorrectionTarget(session);
    if (session.settingsPath.isEmpty()) throw AppError(QStringLiteral("設定ファイルの場所が決まっていません"));
    StoreCorrection(session.settingsPath, target.printerName, target.paperName, correction);
    session.SetStatus(QStringLiteral("印字位置の調整を保存しました"));
}
