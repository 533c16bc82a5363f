#pragma once
// One column of a table as a query result describes it: its code, its kind and its size.

#include "package/data/fieldtype.h"

#include <QList>
#include <QString>

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    // Characters of a text field, 0 when the source does not say; not enforced.
    int Size = 0;
};

using TFieldDefs = QList<TFieldDef>;
