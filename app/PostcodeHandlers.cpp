#include "app/PostcodeHandlers.h"

#include "base/AppError.h"
#include "postcode/PostcodeIndexWriter.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The fields of one block that has a postcode.
struct PostcodeBlock {
    const char* postcode;
    QStringList lines;  // the address lines, first to last
    const char* name;
    const char* findButton;  // "住所→〒"
};

const QVector<PostcodeBlock>& Blocks() {
    static const QVector<PostcodeBlock> blocks{
        {"Edit19", {QStringLiteral("Edit21"), QStringLiteral("Edit22"), QStringLiteral("Edit23")}, "Edit24", "Button99"},
        {"Edit37", {QStringLiteral("Edit39"), QStringLiteral("Edit40")}, "Edit41", "Button100"},
        {"Edit35", {QStringLiteral("Edit8")}, "Edit9", "Button101"},
    };
    return blocks;
}

QString Name(const char* name) { return QString::fromLatin1(name); }

QString DateOf(const PostcodeIndex& index) { return index.date().toString(QStringLiteral("yyyy年M月d日")); }

bool LinesEmpty(const Session& s, const PostcodeBlock& b) {
    for (const QString& line : b.lines)
        if (!s.controls.Text(line).trimmed().isEmpty()) return false;
    return true;
}

QString ItemText(const PostcodeEntry& e) {
    return e.business.isEmpty() ? e.Address() : QStringLiteral("%1（%2）").arg(e.Address(), e.business);
}

// The chosen entry's address into the first line, the cursor after it; a business's name is
// offered for the name field.
void Fill(Session& s, const PostcodeBlock& b, const PostcodeEntry& e) {
    if (!e.business.isEmpty() && s.controls.Text(Name(b.name)) != e.business) {
        if (s.dialogs.Choose({Name(b.name), {e.business}})) s.controls.SetText(Name(b.name), e.business);
    }
    s.controls.SetText(b.lines.first(), e.Address());
    s.controls.SetFocus(b.lines.first());
}

void PostcodeTyped(Session& s, const PostcodeBlock& b) {
    const QString code = PostcodeDigits(s.controls.Text(Name(b.postcode)));
    if (code.isEmpty() || !s.postcodes) return;
    const QVector<PostcodeEntry> entries = s.postcodes->Find(code);
    if (entries.isEmpty()) {
        s.SetStatus(QStringLiteral("〒%1 は郵便番号データにありません").arg(FormatPostcode(code)));
        return;
    }
    const bool empty = LinesEmpty(s, b);
    if (empty && entries.size() == 1) {
        Fill(s, b, entries.first());
        return;
    }
    // What the user has typed is never overwritten: the addresses are offered, unless the first
    // line already begins with one of them.
    const QString first = s.controls.Text(b.lines.first());
    QStringList items;
    for (const PostcodeEntry& e : entries) {
        if (!empty && first.startsWith(e.Address())) return;
        items << ItemText(e);
    }
    if (const auto chosen = s.dialogs.Choose({b.lines.first(), items})) Fill(s, b, entries.value(*chosen));
}

void FindPostcode(Session& s, const PostcodeBlock& b) {
    QString address;
    for (const QString& line : b.lines) address += s.controls.Text(line);
    if (address.trimmed().isEmpty()) {
        ShowPlainMessage(s.dialogs, QStringLiteral("住所を入力してください"));
        return;
    }
    if (!s.postcodes) {
        ShowPlainMessage(s.dialogs, QStringLiteral("郵便番号データがありません"));
        return;
    }
    QVector<PostcodeEntry> found;
    QSet<QString> codes;
    for (const PostcodeEntry& e : s.postcodes->FindAddress(address))
        if (!codes.contains(e.code)) {
            codes.insert(e.code);
            found.push_back(e);
        }
    if (found.isEmpty()) {
        ShowPlainMessage(s.dialogs, QStringLiteral("住所に合う郵便番号が見つかりません"));
        return;
    }
    const QString field = Name(b.postcode);
    if (found.size() == 1 && s.controls.Text(field).trimmed().isEmpty()) {
        s.controls.SetText(field, FormatPostcode(found.first().code));
        return;
    }
    QStringList items;
    for (const PostcodeEntry& e : found) items << QStringLiteral("〒%1 %2").arg(FormatPostcode(e.code), e.Address());
    if (const auto chosen = s.dialogs.Choose({field, items})) s.controls.SetText(field, FormatPostcode(found.value(*chosen).code));
}

}  // namespace

QString UserPostcodeIndexPath(const Session& s) { return KeptFolder(s, QStringLiteral("SavePostcode")) + QStringLiteral("/postcode.idx"); }

QStringList PostcodeIndexPaths(const Session& s) {
    const QString shipped = QStringLiteral("postcodes/postcode.idx");
    const QString program = QCoreApplication::applicationDirPath() + u'/';
    QStringList paths{UserPostcodeIndexPath(s), s.appFolder + shipped, program + shipped,
                      program + QStringLiteral("../share/tobaro-rh/") + shipped};
    paths.removeDuplicates();
    return paths;
}

void OpenPostcodeIndex(Session& s) {
    s.postcodes.reset();
    for (const QString& path : PostcodeIndexPaths(s)) {
        if (!QFileInfo::exists(path)) continue;
        if (auto index = PostcodeIndex::Open(path)) {
            s.postcodes = std::move(index);
            return;
        }
    }
}

void UpdatePostcodeData(Session& s) {
    const std::optional<QString> path = s.dialogs.OpenFile(
        {QDir::homePath(),
         QStringLiteral("日本郵便の郵便番号データ (utf_ken_all.zip, jigyosyo.zip)|*.zip;*.csv|すべてのファイル (*.*)|*.*"),
         {}, {}});
    if (!path) return;
    const QString caption = QStringLiteral("郵便番号データの更新");
    const QString target = UserPostcodeIndexPath(s);
    try {
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw AppError(QStringLiteral("フォルダ %1 を作れません").arg(QFileInfo(target).absolutePath()));
        UpdatePostcodeIndex({*path}, s.postcodes.get(), target);
    } catch (const AppError& e) {
        s.dialogs.Show({caption, e.message() + QStringLiteral("\r\n郵便番号データは更新していません"), MessageIcon::Error,
                        MessageButtons::Ok});
        return;
    }
    QString error;
    std::shared_ptr<const PostcodeIndex> index = PostcodeIndex::Open(target, &error);
    if (!index) throw AppError(error);
    s.postcodes = std::move(index);
    s.dialogs.Show({caption,
                    QStringLiteral("郵便番号データを更新しました（%1現在、%2件）")
                        .arg(DateOf(*s.postcodes))
                        .arg(s.postcodes->size()),
                    MessageIcon::Information, MessageButtons::Ok});
}

QStringList PostcodeDataLines(const Session& s) {
    if (!s.postcodes) return {QStringLiteral("郵便番号データ：なし")};
    return {QStringLiteral("郵便番号データ：%1現在").arg(DateOf(*s.postcodes)),
            s.postcodes->source()};
}

QStringList FillEmptyAddresses(Session& s) {
    QStringList notes;
    if (!s.postcodes) return notes;
    for (const PostcodeBlock& b : Blocks().mid(0, 2)) {
        if (!s.controls.Text(b.lines.first()).isEmpty()) continue;
        const QVector<PostcodeEntry> entries = s.postcodes->Find(s.controls.Text(Name(b.postcode)));
        QSet<QString> addresses;
        for (const PostcodeEntry& e : entries) addresses.insert(e.Address());
        if (addresses.size() == 1) s.controls.SetText(b.lines.first(), entries.first().Address());
        if (addresses.size() > 1)
            notes << QStringLiteral("〒%1 は住所が一つに決まらないため、住所を埋めていません")
                         .arg(FormatPostcode(entries.first().code));
    }
    return notes;
}

void RegisterPostcodeHandlers(Session& session) {
    Session* s = &session;
    for (const PostcodeBlock& block : Blocks()) {
        const PostcodeBlock* b = &block;
        s->controls.OnEdited(Name(b->postcode), [s, b] { PostcodeTyped(*s, *b); });
        s->controls.OnClicked(Name(b->findButton), [s, b] { FindPostcode(*s, *b); });
    }
    s->controls.OnClicked(QStringLiteral("actUpdatePostcodes"), [s] { UpdatePostcodeData(*s); });
}
