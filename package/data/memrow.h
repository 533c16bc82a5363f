#pragma once
// A row of an in-memory table and what happened to it since the change log was last merged.

#include <QVariantList>

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

struct TMemRow {
    QVariantList values;
    TUpdateStatus status = usUnmodified;
    // The values at the last merge, kept for modified and deleted rows: a writer finds the stored
    // row by its old key.
    QVariantList original;
};
