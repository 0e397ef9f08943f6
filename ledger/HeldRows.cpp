#include "ledger/HeldRows.h"

#include "base/AppError.h"

#include <QDir>

namespace {

void Write(QDataStream& out, const std::optional<qint64>& value) { out << value.has_value() << value.value_or(0); }
void Read(QDataStream& in, std::optional<qint64>& value) {
    bool has = false;
    qint64 v = 0;
    in >> has >> v;
    value = has ? std::optional<qint64>(v) : std::nullopt;
}

// Every field of the row, in one order for writing and reading.
template <typename Stream, typename Entry, typename Optional>
void EachField(Stream& s, Entry& e, Optional optional) {
    s << e.number << e.issuedAt << e.user << e.host << e.action;
    optional(s, e.refersTo);
    s << e.kind << e.paper << e.layoutFile << e.layoutSha256 << e.output << e.slipNumber << e.documentDate
      << e.counterpart << e.shipper;
    for (auto* value : {&e.amount, &e.standardNet, &e.standardTax, &e.reducedNet, &e.reducedTax}) optional(s, *value);
    s << e.standardRate << e.reducedRate << e.proviso << e.issuerName << e.issuerAddress << e.issuerRegistration
      << e.documentLines << e.pdfFile << e.pdfSha256 << e.pdfPage << e.reason << e.operatorName << e.orderNumber
      << e.hashVersion << e.issuerPhone << e.issuerFax;
}

// The fields read back through the writer's list: "<<" on it reads.
struct Reading {
    QDataStream& in;
    template <typename T>
    Reading& operator<<(T& value) {
        in >> value;
        return *this;
    }
};

AppError CannotHold() {
    return AppError(QStringLiteral("一時ファイルに書き込めないため、発行台帳に記録できません (フォルダ %1)")
                        .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

}  // namespace

void HeldRows::Add(const LedgerEntry& entry) {
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>();
        if (!file_->open()) throw CannotHold();
        out_.setDevice(file_.get());
        out_.setVersion(QDataStream::Qt_6_4);
    }
    // "<<" on both sides: the writer's stream reads nothing.
    EachField(out_, entry, [](QDataStream& out, const std::optional<qint64>& value) { Write(out, value); });
    for (const std::optional<bool>& flag : {entry.receiptComplete, entry.registrationShown}) out_ << (flag ? int(*flag) : -1);
    if (out_.status() != QDataStream::Ok) throw CannotHold();
    ++size_;
    const qsizetype dash = entry.slipNumber.indexOf(u'-');
    if (dash > 0) {
        const QString prefix = entry.slipNumber.left(dash + 1);
        highest_[prefix] = std::max(highest_.value(prefix), entry.slipNumber.mid(dash + 1).toInt());
    }
}

std::unique_ptr<HeldRows::Reader> HeldRows::Take() {
    auto reader = std::make_unique<Reader>(std::move(file_));
    out_.setDevice(nullptr);
    size_ = 0;
    highest_.clear();
    return reader;
}

HeldRows::Reader::Reader(std::unique_ptr<QTemporaryFile> file) : file_(std::move(file)) {
    if (!file_ || !file_->flush() || !file_->seek(0)) throw CannotHold();
    in_.setDevice(file_.get());
    in_.setVersion(QDataStream::Qt_6_4);
}

LedgerEntry HeldRows::Reader::Next() {
    LedgerEntry e;
    Reading reading{in_};
    EachField(reading, e, [](Reading& s, std::optional<qint64>& value) { Read(s.in, value); });
    for (std::optional<bool>* flag : {&e.receiptComplete, &e.registrationShown}) {
        int value = -1;
        in_ >> value;
        *flag = value < 0 ? std::nullopt : std::optional<bool>(value != 0);
    }
    if (in_.status() != QDataStream::Ok) throw CannotHold();
    return e;
}
