#pragma once

#include <QString>

// What SQLite's quick_check leaves out, checked the cheap way: every index of every table holds
// exactly the table's rows (an order-independent digest of each entry's columns and row id, read
// from the index alone and from one scan of the table, and the entry count), and a unique index
// holds no two equal keys (neighbours in index order). Empty when all hold, else what is wrong.
// An index on an expression or of part of the rows has its table checked by integrity_check.
// The SQLite file `file` is read on a read-only connection of its own, in one transaction.
QString IndexFault(const QString& file);
