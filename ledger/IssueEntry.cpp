#include "ledger/IssueEntry.h"

#include "base/TextHelpers.h"
#include "documents/SavedDocument.h"
#include "layout/PaperList.h"
#include "receipt/AmountText.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSysInfo>

#include <sys/stat.h>

namespace {

QString Text(const Session& s, const char* field) { return s.controls.Text(QString::fromLatin1(field)); }

// An amount as the page shows it ("￥12,345-", full-width digits); nothing when it holds none.
std::optional<qint64> Amount(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const std::optional<int> value = TryReadAmountDigits(text);
    if (!value) return std::nullopt;
    return *value;
}

void FillReceipt(const Session& s, LedgerEntry& e) {
    e.documentLines = ReceiptDocumentLines(s).join(u'\n');
    e.documentDate = s.ReceiptDate.date().toString(Qt::ISODate);
    e.slipNumber = Text(s, "Edit7");
    e.counterpart = (Text(s, "Edit2") + u' ' + Text(s, "Edit16")).trimmed();
    e.amount = Amount(Text(s, "Edit1"));
    e.proviso = Text(s, "Edit3");
    e.standardRate = Text(s, "Edit17");
    e.standardNet = Amount(Text(s, "Edit12"));
    e.standardTax = Amount(Text(s, "Edit13"));
    e.reducedRate = Text(s, "Edit44");
    e.reducedNet = Amount(Text(s, "Edit45"));
    e.reducedTax = Amount(Text(s, "Edit46"));
    const Controls& c = s.controls;
    if (c.Checked(QStringLiteral("CheckBox7"))) {
        e.issuerName = Text(s, "Edit9");
        e.issuerAddress = (Text(s, "Edit35") + u' ' + Text(s, "Edit8")).trimmed();
        e.issuerPhone = Text(s, "Edit10");
        e.issuerFax = Text(s, "Edit11");
    }
    e.registrationShown = c.Checked(QStringLiteral("CheckBox10"));
    if (*e.registrationShown) e.issuerRegistration = Text(s, "Edit43");
}

void FillDelivery(const Session& s, LedgerEntry& e) {
    e.documentLines = DeliveryDocumentLines(s).join(u'\n');
    e.documentDate = s.ShippingDate.date().toString(Qt::ISODate);
    e.counterpart = Text(s, "Edit24");
    if (s.controls.Checked(QStringLiteral("CheckBox5"))) e.shipper = Text(s, "Edit41");
    if (s.controls.Visible(QStringLiteral("Edit34"))) e.amount = Amount(Text(s, "Edit34"));
}

// The saved document's lines (numbered from 1) that hold numbers the print rewrites in its own
// form, and those it rewrites in half width.
bool IsNumberLine(const QString& kind, int line) {
    if (kind == PaperKind::Delivery) return line == 16 || line == 17;  // quantity, cash on delivery
    return line == 7 || (line >= 10 && line <= 15);                    // the amount, the rates and taxes
}
bool IsHalfWidthLine(const QString& kind, int line) {
    return kind == PaperKind::Delivery && (line == 6 || line == 11 || line == 19 || line == 23);
}

bool SameLine(const QString& kind, int line, const QString& a, const QString& b) {
    if (a == b) return true;
    if (IsHalfWidthLine(kind, line)) return ToHalfWidth(a) == ToHalfWidth(b);
    if (!IsNumberLine(kind, line) || a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
    const std::optional<int> x = TryReadAmountDigits(a);
    return x && x == TryReadAmountDigits(b);
}

// The layout file's hash, read again only when the file has changed: a run of many slips prints
// them on a few papers. The file's own times are compared, not Qt's local times of them, whose
// conversion costs more than the look.
QString LayoutSha256(const QString& path) {
    struct Known {
        timespec modified{};
        off_t size = -1;
        ino_t inode = 0;
        QString sha256;
    };
    static QMutex guard;
    static QHash<QString, Known> known;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return FileSha256(path);
    const QMutexLocker locked(&guard);
    Known& file = known[path];
    if (file.sha256.isEmpty() || file.modified.tv_sec != info.st_mtim.tv_sec ||
        file.modified.tv_nsec != info.st_mtim.tv_nsec || file.size != info.st_size || file.inode != info.st_ino)
        file = {info.st_mtim, info.st_size, info.st_ino, FileSha256(path)};
    return file.sha256;
}

}  // namespace

bool SameContent(const LedgerEntry& a, const LedgerEntry& b) {
    if (a.kind != b.kind || a.issuerName != b.issuerName || a.issuerAddress != b.issuerAddress ||
        a.issuerRegistration != b.issuerRegistration)
        return false;
    // Rows of the versions before 3 did not keep the rest of the issuer block.
    if (a.hashVersion >= 3 && b.hashVersion >= 3 &&
        (a.issuerPhone != b.issuerPhone || a.issuerFax != b.issuerFax || a.registrationShown != b.registrationShown))
        return false;
    const QStringList x = a.documentLines.split(u'\n');
    const QStringList y = b.documentLines.split(u'\n');
    if (x.size() != y.size()) return false;
    for (int i = 0; i < x.size(); ++i)
        if (!SameLine(a.kind, i + 1, x[i], y[i])) return false;
    return true;
}

QString TimeWithOffset(const QDateTime& time) {
    // The offset is worked out once: each local time conversion reads the zone again.
    const int offset = time.offsetFromUtc();
    return QDateTime(time.date(), time.time(), Qt::OffsetFromUTC, offset).toString(Qt::ISODate);
}

QString TimeAsShown(const QString& issuedAt, const QTimeZone& zone) {
    const QDateTime time = QDateTime::fromString(issuedAt, Qt::ISODate);
    if (!time.isValid()) return issuedAt;
    return time.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString CurrentUser() {
    // A service or a plain `su` may leave the variables unset; the home folder still names the account.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
        if (const QString user = qEnvironmentVariable(variable); !user.isEmpty()) return user;
    return QDir::home().dirName();
}

QString CurrentHost() { return QSysInfo::machineHostName(); }

LedgerEntry EntryOfPage(const Session& s, const QString& output) {
    LedgerEntry stamp;
    stamp.issuedAt = TimeWithOffset(s.now());
    stamp.user = CurrentUser();
    stamp.host = CurrentHost();
    const int paper = s.SelectedPaper();
    if (paper >= 0 && paper < s.papers.size()) {
        stamp.paper = s.papers[paper].displayName;
        stamp.layoutFile = s.papers[paper].layoutPath;
        stamp.layoutSha256 = LayoutSha256(s.appFolder + s.papers[paper].layoutPath);
    }
    stamp.output = output;
    return ContentOfPage(s, stamp);
}

void TakeStamp(LedgerEntry& entry, const LedgerEntry& stamp) {
    for (QString LedgerEntry::*field : {&LedgerEntry::issuedAt, &LedgerEntry::user, &LedgerEntry::host, &LedgerEntry::paper,
                                        &LedgerEntry::layoutFile, &LedgerEntry::layoutSha256, &LedgerEntry::output})
        entry.*field = stamp.*field;
}

LedgerEntry ContentOfPage(const Session& s, const LedgerEntry& stamp) {
    LedgerEntry e;
    TakeStamp(e, stamp);
    e.kind = s.CurrentPaperKind;
    if (e.kind == PaperKind::Delivery) FillDelivery(s, e);
    else FillReceipt(s, e);
    return e;
}
