#include "documents/CompanyRecords.h"

#include "base/AppError.h"
#include "base/TextFile.h"
#include "documents/ChoiceLine.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QDir>

namespace {

const QString kSaveFolder = QStringLiteral("SaveText");

QString RecordPath(const Session& s, const CompanyRecord& record) {
    return KeptFolder(s, kSaveFolder) + u'/' + record.fileName;
}

// The save and load buttons of a block follow its lock, while the block prints at all.
void SwitchRecordButtons(Controls& c, const char* print, const char* lock, const char* save, const char* load) {
    const bool usable = c.Checked(QString::fromLatin1(print)) && !c.Checked(QString::fromLatin1(lock));
    c.SetEnabled({save, load}, usable);
}

}  // namespace

const CompanyRecord& IssuerRecord() {
    static const CompanyRecord record{QStringLiteral("CompanyData_R.txt"), QStringLiteral("発行者"),
                                      {"Edit35", "Edit8", "Edit9", "Edit10", "Edit11", "Edit43"},
                                      QStringLiteral("ComboBox4")};
    return record;
}

const CompanyRecord& ShipperRecord() {
    static const CompanyRecord record{QStringLiteral("CompanyData_D.txt"), QStringLiteral("発送元"),
                                      {"Edit37", "Edit39", "Edit40", "Edit41", "Edit38"}};
    return record;
}

void SaveRecord(Session& s, const CompanyRecord& record) {
    const QString folder = KeptFolder(s, kSaveFolder);
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(folder)));
    QStringList lines;
    for (const QString& field : record.fields) lines << s.controls.Text(field);
    if (!record.choice.isEmpty()) lines << ChoiceLine(s.controls, record.choice);
    const QString path = RecordPath(s, record);
    QString reason;
    if (!WriteCp932Lines(path, lines, &reason))
        throw AppError(QStringLiteral("ファイル %1 に書き込めません\r\n%2").arg(QDir::toNativeSeparators(path), reason));
}

void LoadRecord(Session& s, const CompanyRecord& record) {
    const QString path = RecordPath(s, record);
    const TextFileLines file = ReadTextLines(path);
    if (file.exists && !file.readable)
        throw AppError(QStringLiteral("ファイル %1 を読み込めません").arg(QDir::toNativeSeparators(path)));
    for (qsizetype i = 0; i < record.fields.size(); ++i)
        s.controls.SetText(record.fields[i], i < file.lines.size() ? file.lines[i] : QString());
    if (!record.choice.isEmpty()) SetChoiceFromLine(s.controls, record.choice, file.lines, record.fields.size());
    if (file.exists && file.lines.size() < record.fields.size())
        s.dialogs.Show({QStringLiteral("ファイル読込エラー"),
                        QStringLiteral("%1データ「%2」の行が足りません（%3行中%4行）\r\n足りない項目は空欄にしました")
                            .arg(record.caption, record.fileName)
                            .arg(record.fields.size())
                            .arg(file.lines.size()),
                        MessageIcon::Warning, MessageButtons::Ok});
}

void LoadIssuer(Session& s) { LoadRecord(s, IssuerRecord()); }
void LoadShipper(Session& s) { LoadRecord(s, ShipperRecord()); }

void IssuerPrintToggled(Session& s) {
    Controls& c = s.controls;
    const bool printed = c.Checked(QStringLiteral("CheckBox7"));
    c.SetEnabled({"Edit8", "Edit9", "Edit10", "Edit11", "Edit35", "Label53", "CheckBox8"}, printed);
    SwitchRecordButtons(c, "CheckBox7", "CheckBox8", "Button71", "Button72");
}

void InvoicePrintToggled(Session& s) {
    s.controls.SetEnabled({"Edit43"}, s.controls.Checked(QStringLiteral("CheckBox10")));
}

void ShipperPrintToggled(Session& s) {
    Controls& c = s.controls;
    const bool printed = c.Checked(QStringLiteral("CheckBox5"));
    c.SetEnabled({"Edit37", "Edit38", "Edit39", "Edit40", "Edit41", "Button65", "Button66", "Button67", "Button68",
                  "Button69", "CheckBox9"},
                 printed);
    SwitchRecordButtons(c, "CheckBox5", "CheckBox9", "Button73", "Button74");
}

void RegisterCompanyRecordHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnClicked(QStringLiteral("Button71"), [&s] { SaveRecord(s, IssuerRecord()); });
    c.OnClicked(QStringLiteral("Button72"), [&s] { LoadIssuer(s); });
    c.OnClicked(QStringLiteral("Button73"), [&s] { SaveRecord(s, ShipperRecord()); });
    c.OnClicked(QStringLiteral("Button74"), [&s] { LoadShipper(s); });
    c.OnToggled(QStringLiteral("CheckBox7"), [&s] { IssuerPrintToggled(s); });
    c.OnToggled(QStringLiteral("CheckBox10"), [&s] { InvoicePrintToggled(s); });
    c.OnToggled(QStringLiteral("CheckBox5"), [&s] { ShipperPrintToggled(s); });
    // A lock switches the buttons only while its block prints; unprinted, they stay disabled.
    c.OnToggled(QStringLiteral("CheckBox8"),
                [&s] { SwitchRecordButtons(s.controls, "CheckBox7", "CheckBox8", "Button71", "Button72"); });
    c.OnToggled(QStringLiteral("CheckBox9"),
                [&s] { SwitchRecordButtons(s.controls, "CheckBox5", "CheckBox9", "Button73", "Button74"); });
}
