#include "app/Settings.h"

#include "base/AppError.h"
#include "base/IniFile.h"
#include "documents/FontList.h"
#include "layout/PaperList.h"
#include "printing/PrinterSelection.h"
#include "render/PrinterPort.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Setting");
const QString kPaperSelector = QStringLiteral("ComboBox3");
const QString kPrinterList = QStringLiteral("ComboBox1");
const QString kAddresseeSize = QStringLiteral("Edit14");
const QString kProvisoSize = QStringLiteral("Edit15");

QString FileName() { return ApplicationTitle() + QStringLiteral(".ini"); }

// A file can be written beside the executable: the folder takes new files (the old file is
// replaced by renaming), and a file already there is not write-protected.
bool CanWriteBeside(const QString& folder, const QString& path) {
    const QFileInfo existing(path);
    return CanMakeFilesIn(folder) && (!existing.exists() || existing.isWritable());
}

int FirstOfKind(const PaperList& papers, const QString& kind) {
    for (qsizetype i = 0; i < papers.size(); ++i)
        if (papers[i].kind == kind) return static_cast<int>(i);
    return -1;
}

// The remembered paper's position among all display names, whatever their kind; the first
// paper of the kind when the settings name none (a first start), with the message when the one
// they name is not there.
int RememberedPaper(Session& s, const std::optional<QString>& name, const QString& kind, const QString& message) {
    const int index = name ? IndexOfExact(*name, s.controls.Items(kPaperSelector)) : -1;
    if (index >= 0) return index;
    if (name) ShowPlainMessage(s.dialogs, message);
    return FirstOfKind(s.papers, kind);
}

// The remembered printer, or the current one with the message. A system without any printer
// has nothing to choose from: that is said only when the user prints.
void RestorePrinter(Session& s, const IniFile& ini) {
    ListPrinters(s);  // "現在のプリンタ"
    const QStringList printers = s.controls.Items(kPrinterList);
    if (printers.isEmpty()) return;
    const QString current = s.printer ? s.printer->CurrentPrinterName() : QString();
    int index = IndexOfExact(ini.Value(kSection, QStringLiteral("PrinterName"), current), printers);
    if (index < 0) {
        ShowPlainMessage(s.dialogs, QStringLiteral("前回終了時に使用していたプリンターが PCに接続されていません\r\n"
                                                   "(暫定処置として、このPCの標準プリンターを使用します)"));
        index = IndexOfExact(current, printers);
    }
    s.controls.SetCurrentIndex(kPrinterList, index);
}

// The reference platform's "ＭＳ 明朝" is not on every system: FallbackFontName() stands in, and
// is what the next close saves, so the message is not repeated at every start. Settings that
// name no font (a first start) take it without a word.
QString InstalledFont(Session& s, const std::optional<QString>& name, const QString& message) {
    if (name && FontIsInstalled(*name)) return *name;
    if (name) ShowPlainMessage(s.dialogs, message);
    return FallbackFontName();
}

void RestoreFromFile(Session& s) {
    const QString path = SettingsFileToRead(s);
    QString error;
    const std::optional<IniFile> read = path.isEmpty() ? IniFile() : IniFile::Read(path, &error);
    if (!read) throw AppError(error);
    const IniFile& ini = *read;
    auto value = [&ini](const char* key, const char* fallback) {
        return ini.Value(kSection, QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    // What a previous run wrote; nothing when no run did.
    auto named = [&ini](const char* key) -> std::optional<QString> {
        if (!ini.Contains(kSection, QString::fromLatin1(key))) return std::nullopt;
        return ini.Value(kSection, QString::fromLatin1(key));
    };

    s.CurrentPaperKind = value("FormType", "用紙タイプなし");
    s.LastReceiptPaper = RememberedPaper(s, named("R_FormName"), PaperKind::Receipt,
                                         QStringLiteral("前回終了時に使用していた領収書用紙が DirList.txt 内にありません\r\n"
                                                        "(DirList.txt 内に記載の最初の領収書用紙を使用します)"));
    s.LastDeliveryPaper = RememberedPaper(s, named("D_FormName"), PaperKind::Delivery,
                                          QStringLiteral("前回終了時に使用していた配送伝票用紙が DirList.txt 内にありません\r\n"
                                                         "(DirList.txt 内に記載の最初の配送伝票用紙を使用します)"));
    if (s.CurrentPaperKind == PaperKind::Receipt) s.controls.SetCurrentIndex(kPaperSelector, s.LastReceiptPaper);
    if (s.CurrentPaperKind == PaperKind::Delivery) s.controls.SetCurrentIndex(kPaperSelector, s.LastDeliveryPaper);

    RestorePrinter(s, ini);

    s.ReceiptFontName = InstalledFont(s, named("R_FONT"), QStringLiteral("前回使用した領収書フォントが見つかりません"));
    s.DeliveryFontName = InstalledFont(s, named("D_FONT"), QStringLiteral("前回使用した配送伝票フォントが見つかりません"));
    if (s.CurrentPaperKind == PaperKind::Receipt) SetPrinterFontName(s, s.ReceiptFontName);
    else if (s.CurrentPaperKind == PaperKind::Delivery) SetPrinterFontName(s, s.DeliveryFontName);
    else SetPrinterFontName(s, QStringLiteral("メイリオ"));

    s.controls.SetText(kAddresseeSize, value("ATENA-FontSize", "6"));
    s.controls.SetText(kProvisoSize, value("TADASI-FontSize", "6"));
}

QString DisplayName(const Session& s, int index) {
    const QStringList names = s.controls.Items(kPaperSelector);
    return index >= 0 && index < names.size() ? names[index] : QString();
}

void SetValues(const Session& s, IniFile& ini) {
    auto set = [&ini](const char* key, const QString& value) { ini.SetValue(kSection, QString::fromLatin1(key), value); };
    const int selected = s.SelectedPaper();
    set("FormType", selected >= 0 && selected < s.papers.size() ? s.papers[selected].kind : s.CurrentPaperKind);
    set("R_FormName", DisplayName(s, s.LastReceiptPaper));
    set("D_FormName", DisplayName(s, s.LastDeliveryPaper));
    set("PrinterName", s.printer ? s.printer->CurrentPrinterName() : s.controls.Text(kPrinterList));
    set("R_Font", s.ReceiptFontName);
    set("D_Font", s.DeliveryFontName);
    set("ATENA-FontSize", s.controls.Text(kAddresseeSize));
    set("TADASI-FontSize", s.controls.Text(kProvisoSize));
}

bool WriteTo(const QString& path, const IniFile& ini, QString& error) {
    if (path.isEmpty()) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    if (ini.Write(path, &reason)) return true;
    error += QStringLiteral("\r\n\"%1\" : %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

}  // namespace

SettingsFiles SettingsFilesOf(const Session& s) {
    const QString beside = s.appFolder + FileName();
    if (s.configFolder.isEmpty()) return {beside, QString()};
    const QString user = s.configFolder + FileName();
    if (s.installed) return {user, QString()};
    if (CanWriteBeside(s.appFolder, beside)) return {beside, user};
    return {user, beside};
}

QString SettingsFileToRead(const Session& s) {
    if (!s.startUpSettings.isEmpty()) return QFileInfo(s.startUpSettings).isFile() ? s.startUpSettings : QString();
    const SettingsFiles files = SettingsFilesOf(s);
    for (const QString& path : {files.writeFirst, files.other})
        if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    return QString();
}

QString SettingsFileInUse(const Session& s) {
    const QString existing = SettingsFileToRead(s);
    return existing.isEmpty() ? SettingsFilesOf(s).writeFirst : existing;
}

void RestoreSettings(Session& s) {
    try {
        RestoreFromFile(s);
    } catch (const std::exception&) {
        ShowPlainMessage(s.dialogs, QStringLiteral("ini error ： iniファイルの読み込みで例外が発生"));
    }
}

void SaveSettings(Session& s) {
    // Keys and sections of others (lines the program does not know) go back as they were.
    IniFile ini;
    const QString readPath = SettingsFileToRead(s);
    if (!readPath.isEmpty())
        if (std::optional<IniFile> read = IniFile::Read(readPath)) ini = *read;
    SetValues(s, ini);
    const SettingsFiles files = SettingsFilesOf(s);
    QString error;
    if (WriteTo(files.writeFirst, ini, error) || WriteTo(files.other, ini, error)) return;
    s.dialogs.Show({ApplicationTitle(),
                    QStringLiteral("設定ファイルを保存できませんでした（次回は前回の設定で起動します）") + error,
                    MessageIcon::Warning, MessageButtons::Ok});
}
