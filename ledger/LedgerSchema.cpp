#include "ledger/LedgerSchema.h"

#include "ledger/LedgerSql.h"
#include "ledger/LedgerTotals.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace {

// One version of the schema: its statements, then what it does with the rows already there.
struct SchemaStep {
    QStringList statements;
    void (*after)(const QSqlDatabase& db, const QString& name) = nullptr;
};

// The schema, version after version; a ledger is brought up one version at a time. A version
// once given out never changes: a change is a version of its own.
const QVector<SchemaStep>& Steps() {
    static const QVector<SchemaStep> steps{
        {{
            QStringLiteral("CREATE TABLE ledger_counter (name VARCHAR(16) PRIMARY KEY, value BIGINT NOT NULL, "
                           "last_hash VARCHAR(64) NOT NULL)"),
            QStringLiteral("CREATE TABLE ledger_rows ("
                           "issue_number BIGINT PRIMARY KEY, issued_at TEXT NOT NULL, user_name TEXT NOT NULL, "
                           "host_name TEXT NOT NULL, action VARCHAR(16) NOT NULL, "
                           "refers_to BIGINT REFERENCES ledger_rows (issue_number), kind TEXT NOT NULL, paper TEXT NOT NULL, "
                           "layout_file TEXT NOT NULL, layout_sha256 TEXT NOT NULL, output TEXT NOT NULL, "
                           "slip_number TEXT NOT NULL, document_date TEXT NOT NULL, counterpart TEXT NOT NULL, "
                           "shipper TEXT NOT NULL, amount BIGINT, standard_rate TEXT NOT NULL, standard_net BIGINT, "
                           "standard_tax BIGINT, reduced_rate TEXT NOT NULL, reduced_net BIGINT, reduced_tax BIGINT, "
                           "proviso TEXT NOT NULL, issuer_name TEXT NOT NULL, issuer_address TEXT NOT NULL, "
                           "issuer_registration TEXT NOT NULL, document_lines TEXT NOT NULL, pdf_file TEXT NOT NULL, "
                           "pdf_sha256 TEXT NOT NULL, pdf_page INTEGER NOT NULL, reason TEXT NOT NULL, "
                           "operator_name TEXT NOT NULL, receipt_complete INTEGER, previous_hash VARCHAR(64) NOT NULL, "
                           "row_hash VARCHAR(64) NOT NULL)"),
            QStringLiteral("CREATE INDEX ledger_rows_date ON ledger_rows (document_date, issue_number)"),
            QStringLiteral("CREATE INDEX ledger_rows_amount ON ledger_rows (amount)"),
            QStringLiteral("CREATE INDEX ledger_rows_slip ON ledger_rows (slip_number {bytewise})"),
            QStringLiteral("CREATE INDEX ledger_rows_refers ON ledger_rows (refers_to)"),
            QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('issue', 0, '')"),
            QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('purged', 0, '')"),
        }},
        {{
            // A search by dates and a name reads the names in the index, not every row of the dates.
            QStringLiteral("DROP INDEX ledger_rows_date"),
            QStringLiteral("CREATE INDEX ledger_rows_date ON ledger_rows (document_date, counterpart, shipper)"),
            // A file printed again finds its slips without a number by their content.
            QStringLiteral("CREATE INDEX ledger_rows_lines ON ledger_rows ({lines})"),
            // The receipts' totals per month, kept by the program beside the rows (not rows of the
            // ledger: they are changed as rows are added and made again after a purge).
            QStringLiteral("CREATE TABLE ledger_month_totals (month VARCHAR(7) PRIMARY KEY, slips BIGINT NOT NULL, "
                           "amount BIGINT NOT NULL, standard_net BIGINT NOT NULL, standard_tax BIGINT NOT NULL, "
                           "reduced_net BIGINT NOT NULL, reduced_tax BIGINT NOT NULL)"),
        }, RebuildMonthTotals},
        {{
            // The order's own number of a slip from a shop's order list, so that the order is found
            // however it was printed; the rows before keep hashes of the first version.
            QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN order_number TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN hash_version INTEGER NOT NULL DEFAULT 1"),
            QStringLiteral("CREATE INDEX ledger_rows_order ON ledger_rows (order_number)"),
        }},
        {{
            // The rest of the issuer block a receipt printed, so that a reissue is a copy of it.
            QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN issuer_phone TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN issuer_fax TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN registration_shown INTEGER"),
        }},
    };
    return steps;
}

}  // namespace

int LedgerSchemaVersion() { return static_cast<int>(Steps().size()); }

void BringSchemaUpToDate(const QSqlDatabase& db, const QString& name, bool server) {
    const QString shown = LedgerShown(name);
    InTransaction(db, QStringLiteral("発行台帳 %1 を更新できません").arg(shown), [&] {
        // Programs starting at once on several PCs bring the server's schema up one after another.
        if (server) LedgerQueryRun(db, name, QStringLiteral("SELECT pg_advisory_xact_lock(7319002)")).Run();
        if (!db.tables().contains(QStringLiteral("ledger_migrations")))
            RunAsIs(db, name, QStringLiteral("CREATE TABLE ledger_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)"));
        QSqlQuery q = LedgerQueryRun(db, name, QStringLiteral("SELECT MAX(version) FROM ledger_migrations")).Run();
        const int version = q.next() ? q.value(0).toInt() : 0;
        q.finish();  // an open read keeps SQLite's tables locked against the changes below
        if (version > LedgerSchemaVersion())
            throw AppError(QStringLiteral("発行台帳 %1 は新しい版のプログラムで作られています（版 %2、このプログラムは版 %3 まで）。\n"
                                          "新しい版のプログラムで開いてください。印刷しません。")
                               .arg(shown).arg(version).arg(LedgerSchemaVersion()));
        for (int v = version + 1; v <= LedgerSchemaVersion(); ++v) {
            const SchemaStep& step = Steps()[v - 1];
            for (const QString& statement : step.statements) RunAsIs(db, name, Dialected(statement, server));
            if (step.after) step.after(db, name);
            LedgerQueryRun(db, name, QStringLiteral("INSERT INTO ledger_migrations (version, applied_at) VALUES (?, ?)"))
                .Bind({v, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
                .Run();
        }
    });
}
