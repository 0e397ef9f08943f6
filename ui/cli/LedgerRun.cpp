#include "ui/cli/LedgerRun.h"

#include "app/LedgerStartUp.h"
#include "base/AppError.h"
#include "layout/PaperList.h"
#include "ledger/LedgerExport.h"
#include "ledger/MoveToServer.h"
#include "ledger/Retention.h"
#include "ledger/SearchKeys.h"
#include "ledger/SqlLedger.h"
#include "session/DataFolder.h"
#include "ui/cli/BatchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

QString WindowLedgerFile() {
    return LedgerDataFolder(QCoreApplication::applicationDirPath() + u'/',
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                QStringLiteral("/Tobaro_RH/")) +
           kLedgerFileInDataFolder;
}

namespace {

// The words after "ledger".
struct LedgerCommand {
    QString verb;
    QString file;          // export: the CSV file
    QString ledger;        // --ledger
    QString settings;      // --settings: a server its "[Ledger]" names
    LedgerQuery query;
    CsvEncoding encoding = CsvEncoding::Utf8WithBom;
    QDate before;          // purge
};

// The command, or AppError saying what is wrong with it.
LedgerCommand Parse(const QStringList& arguments) {
    LedgerCommand c;
    c.verb = arguments.value(0);
    const QStringList verbs{"find", "export", "summary", "verify", "purge", "migrate"};
    if (!verbs.contains(c.verb))
        throw AppError(QStringLiteral("ledger の後に find、export、summary、verify、purge、migrate のいずれかを指定してください"));
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) throw AppError(QStringLiteral("オプション %1 に値がありません").arg(a));
            return arguments[++i];
        };
        const auto date = [&]() {
            const QString text = value();
            const std::optional<QDate> d = SearchDate(text);
            if (!d) throw AppError(QStringLiteral("日付 %1 が読めません（2024-05-17 の形で指定してください）").arg(text));
            return *d;
        };
        const auto amount = [&]() {
            const QString text = value();
            const std::optional<qint64> v = SearchAmount(text);
            if (!v) throw AppError(QStringLiteral("金額 %1 が数値ではありません").arg(text));
            return v;
        };
        if (a == QStringLiteral("--ledger")) c.ledger = value();
        else if (a == QStringLiteral("--settings")) c.settings = value();
        else if (a == QStringLiteral("--from")) c.query.from = date();
        else if (a == QStringLiteral("--to")) c.query.to = date();
        else if (a == QStringLiteral("--min")) c.query.minAmount = amount();
        else if (a == QStringLiteral("--max")) c.query.maxAmount = amount();
        else if (a == QStringLiteral("--name")) c.query.counterpart = value();
        else if (a == QStringLiteral("--kind")) {
            c.query.kind = value();
            if (c.query.kind != PaperKind::Receipt && c.query.kind != PaperKind::Delivery)
                throw AppError(QStringLiteral("--kind は 領収書 か 配送伝票 です"));
        } else if (a == QStringLiteral("--voided")) c.query.only = LedgerQuery::Only::Voided;
        else if (a == QStringLiteral("--reissued")) c.query.only = LedgerQuery::Only::Reissued;
        else if (a == QStringLiteral("--cp932")) c.encoding = CsvEncoding::Cp932;
        else if (a == QStringLiteral("--before")) c.before = date();
        else if (!a.startsWith(u'-') && c.file.isEmpty() && (c.verb == QStringLiteral("export") || c.verb == QStringLiteral("summary"))) c.file = a;
        else throw AppError(QStringLiteral("不明なオプションです：%1").arg(a));
    }
    if (c.verb == QStringLiteral("export") && c.file.isEmpty()) throw AppError(QStringLiteral("書き出す CSV ファイルを指定してください"));
    if (c.verb == QStringLiteral("purge") && !c.before.isValid()) throw AppError(QStringLiteral("purge には --before 日付 が必要です"));
    return c;
}

int Migrate(const QString& file, const std::optional<LedgerServer>& server, QTextStream& out) {
    if (!server)
        throw AppError(QStringLiteral("移行先のサーバーを設定ファイルの [Ledger] に書いてください（Driver=QPSQL、Host、Port、Database、User）"));
    const std::unique_ptr<SqlLedger> local = SqlLedger::OpenFile(file);
    const std::unique_ptr<SqlLedger> remote = SqlLedger::OpenServer(*server);
    const MovedToServer done = MoveToServer(*local, *remote);
    out << QStringLiteral("台帳をサーバー %1 へ移行しました：%2 行、PDF %3 件").arg(remote->Name()).arg(done.rows).arg(done.pdfFiles) << '\n';
    if (done.check.firstBroken) {
        out << QStringLiteral("移行先の検証：発行番号 %1 でつながりが切れています（%2）").arg(*done.check.firstBroken).arg(done.check.why) << '\n';
        return kSomeNotPrinted;
    }
    out << QStringLiteral("移行先の検証：%1 行、すべてつながっています").arg(done.check.rows) << '\n';
    return kAllPrinted;
}

int Run(const LedgerCommand& c, QTextStream& out, QTextStream& err) {
    const QString file = c.ledger.isEmpty() ? WindowLedgerFile() : c.ledger;
    const QString settings = c.settings.isEmpty() ? WindowSettingsFile() : c.settings;
    const std::optional<LedgerServer> server = LedgerServerIn(settings, QFileInfo(WindowLedgerFile()).absolutePath());
    // A file named with --ledger is that file; otherwise a server the settings name.
    const bool onServer = server && c.ledger.isEmpty() && c.verb != QStringLiteral("migrate");
    if (!onServer && c.verb != QStringLiteral("purge") && !QFileInfo::exists(file))
        throw AppError(QStringLiteral("発行台帳 %1 がありません").arg(QDir::toNativeSeparators(file)));
    if (c.verb == QStringLiteral("migrate")) return Migrate(file, server, out);
    const std::unique_ptr<SqlLedger> ledger = onServer ? SqlLedger::OpenServer(*server) : SqlLedger::OpenFile(file);
    if (c.verb == QStringLiteral("find")) {
        const QVector<LedgerEntry> rows = ledger->Find(c.query);
        QVector<QStringList> lines;
        for (const LedgerEntry& e : rows) lines << LedgerCsvFields(e);
        out << CsvText(LedgerCsvHeader(), lines);
        err << QStringLiteral("%1 行").arg(rows.size()) << '\n';
    } else if (c.verb == QStringLiteral("export")) {
        const QVector<LedgerEntry> rows = ledger->Find(c.query);
        ExportLedgerCsv(c.file, rows, c.encoding);
        err << QStringLiteral("%1 行を %2 に書き出しました").arg(rows.size()).arg(QDir::toNativeSeparators(c.file)) << '\n';
    } else if (c.verb == QStringLiteral("summary")) {
        const QDate from = c.query.from.isValid() ? c.query.from : QDate(QDate::currentDate().year(), 1, 1);
        const QDate to = c.query.to.isValid() ? c.query.to : QDate(from.year(), 12, 31);
        const QVector<MonthTotals> months = ledger->Summary(from, to);
        if (c.file.isEmpty()) {
            QVector<QStringList> lines;
            for (const MonthTotals& m : months) lines << SummaryCsvFields(m);
            out << CsvText(SummaryCsvHeader(), lines);
        } else {
            ExportSummaryCsv(c.file, months, c.encoding);
        }
    } else if (c.verb == QStringLiteral("verify")) {
        const ChainCheck check = ledger->Verify();
        if (check.firstBroken) {
            out << QStringLiteral("台帳の検証：発行番号 %1 でつながりが切れています（%2）").arg(*check.firstBroken).arg(check.why) << '\n';
            return kSomeNotPrinted;
        }
        out << QStringLiteral("台帳の検証：%1 行、すべてつながっています").arg(check.rows) << '\n';
    } else {
        const qint64 count = PurgeLedger(*ledger, c.before, QDate::currentDate());
        out << QStringLiteral("%1 行を消しました").arg(count) << '\n';
    }
    return kAllPrinted;
}

}  // namespace

int RunLedger(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    int status = kCannotStart;
    try {
        status = Run(Parse(arguments), out, err);
    } catch (const AppError& e) {
        err << e.message() << '\n';
    }
    out.flush();
    err.flush();
    return status;
}

QString LedgerHelp(bool japanese) {
    if (japanese)
        return QStringLiteral(
            "\n発行台帳:\n"
            "  --ledger ファイル  印刷を記録する発行台帳 (省略時はウィンドウと同じ台帳)。\n"
            "  tobaro-print ledger find [検索条件]            該当する行を CSV で標準出力に表示します。\n"
            "  tobaro-print ledger export ファイル [検索条件] [--cp932]  CSV ファイルに書き出します\n"
            "                     (UTF-8 BOM つき、--cp932 で Shift_JIS)。\n"
            "  tobaro-print ledger summary [ファイル] [--from 日付] [--to 日付]  月ごと・税率ごとの集計。\n"
            "  tobaro-print ledger verify                      ハッシュのつながりを検証します。\n"
            "  tobaro-print ledger purge --before 日付          保存期間を過ぎた行を消します。\n"
            "  tobaro-print ledger migrate [--ledger ファイル] [--settings ファイル]  台帳をサーバーへ移行:\n"
            "                     台帳ファイルを設定ファイルの [Ledger] のサーバー (空の台帳) へ写します。\n"
            "  --settings ファイル  [Ledger] にサーバーのある設定ファイル (省略時はウィンドウの設定ファイル)。\n"
            "                     サーバーがあれば --ledger のないコマンドはサーバーの台帳を使います。\n"
            "  検索条件: --from 日付 --to 日付 --min 金額 --max 金額 --name 宛名の一部\n"
            "            --kind 領収書|配送伝票 --voided (取消のみ) --reissued (再発行のみ) --ledger ファイル\n");
    return QStringLiteral(
        "\nIssue ledger:\n"
        "  --ledger FILE      the issue ledger that records the prints (default: the window's).\n"
        "  tobaro-print ledger find [keys]                 the matching rows as CSV on standard output.\n"
        "  tobaro-print ledger export FILE [keys] [--cp932]  the rows into a CSV file (UTF-8 with BOM,\n"
        "                     or Shift_JIS with --cp932).\n"
        "  tobaro-print ledger summary [FILE] [--from DATE] [--to DATE]  totals per month and tax rate.\n"
        "  tobaro-print ledger verify                      checks the chain of hashes.\n"
        "  tobaro-print ledger purge --before DATE          deletes rows past their retention.\n"
        "  tobaro-print ledger migrate [--ledger FILE] [--settings FILE]  copies the ledger file into the\n"
        "                     empty ledger of the server that \"[Ledger]\" in the settings names.\n"
        "  --settings FILE    the settings file whose \"[Ledger]\" may name a server (default: the\n"
        "                     window's); without --ledger the commands then use the server's ledger.\n"
        "  keys: --from DATE --to DATE --min AMOUNT --max AMOUNT --name PART-OF-NAME\n"
        "        --kind 領収書|配送伝票 --voided --reissued --ledger FILE\n");
}
