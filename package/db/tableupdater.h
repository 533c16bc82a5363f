#pragma once
// The updatable form of a table: rows a window added, changed or deleted are written back to the
// table's base table, found by their key as it was when they were read.

#include <QStringList>

class TMemTable;
class TCoreDM;

class TTableUpdater {
public:
    // keyFields: the base table's primary key; fields: the columns written back (empty: every
    // field of the table that is not a key). Names must be plain identifiers.
    TTableUpdater(QString baseTable, QStringList keyFields, QStringList fields = {});

    // Writes every change of the table through the data module, then merges the change log.
    // Answers the rows written. A failure raises with the table's changes kept.
    int ApplyUpdates(TCoreDM& dm, TMemTable& table) const;

private:
    QStringList Written(const TMemTable& table) const;

    QString baseTable_;
    QStringList keyFields_;
    QStringList fields_;
};
