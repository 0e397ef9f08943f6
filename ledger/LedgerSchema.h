#pragma once

#include <QSqlDatabase>
#include <QString>

// The schema version this program writes.
int LedgerSchemaVersion();

// Brings the ledger's schema in `db` up to this program's version, version after version, in
// one transaction (on a server, one program at a time): AppError naming the ledger when it comes
// from a newer program or a statement fails.
void BringSchemaUpToDate(const QSqlDatabase& db, const QString& name, bool server);
