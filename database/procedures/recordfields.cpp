/*
 * Turns the attribute text of record XML into typed column values and writes them into one table
 * row. ConvertField picks a parse by the field's kind, using ParseRecordDate for dates, and raises
 * the procedure's failure with a "caption(name)" label on bad text; blank text becomes null.
 * RecordColumns holds parallel column and value lists, which WriteRecord turns into one INSERT or
 * UPDATE. WriteRecordAudited reads the columns' stored values first, so its audit entry holds both
 * before and after.
 */
#include "database/procedures/recordfields.h"

#include "common/money.h"

namespace qndb {

std::optional<QDateTime> ParseRecordDate(const QString& text) {
    QString t = text.trimmed();
    // Slashes and a "T" separator are normalized first, so the slash form, the ISO form and the
    // blank-separated form all split at the first blank below.
    t.replace(u'/', u'-');
    t.replace(u'T', u' ');
    const int blank = t.indexOf(u' ');
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    // Single M and d accept one- or two-digit months and days.
    const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-M-d"));
    if (!date.isValid())
        return std::nullopt;
    // With no time part the value is midnight.
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        // The formats are tried in order and the first valid one wins: "8:5:3:120" fails "H:m:s.z"
        // and matches "H:m:s:z".
        for (const char* format : {"H:m:s.z", "H:m:s:z", "H:m:s", "H:m"}) {
            time = QTime::fromString(timePart, QString::fromLatin1(format));
            if (time.isValid())
                break;
        }
        // A time part that fits no format rejects the whole value instead of falling back to
        // midnight.
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

QVariant ConvertField(ProcedureCall& call, const RecordField& field, const QString& value) {
    const QString name = QString::fromLatin1(field.name);
    const QString label = QStringLiteral("%1(%2)").arg(QString::fromUtf8(field.caption), name);
    const QString text = value.trimmed();
    // Text that is blank after trimming gives a null value, whatever the kind.
    if (text.isEmpty())
        return QVariant();
    switch (field.kind) {
    case RecordField::Integer: {
        bool ok = false;
        // Only a plain integer passes: "12.0" or "1e3" raises.
        const qint64 n = text.toLongLong(&ok);
        if (!ok)
            call.Raise(QStringLiteral("%1的值[%2]不是整数.").arg(label, text));
        return n;
    }
    case RecordField::Money: {
        const std::optional<qn::Money> amount = qn::Money::Parse(text);
        if (!amount)
            call.Raise(QStringLiteral("%1的值[%2]不是有效的金额.").arg(label, text));
        return QVariant::fromValue(*amount);
    }
    case RecordField::Date: {
        const std::optional<QDateTime> when = ParseRecordDate(text);
        if (!when)
            call.Raise(QStringLiteral("%1的值[%2]不是有效的日期.").arg(label, text));
        return *when;
    }
    case RecordField::Text:
        // Length is checked on the untrimmed value, and that value is returned, so surrounding
        // blanks count toward the size and are stored: size 6 with " 12345 " (7 characters)
        // raises.
        if (value.size() > field.size)
            call.Raise(QStringLiteral("%1的内容超过%2个字符.").arg(label).arg(field.size));
        return value;
    }
    // Reached only for a kind outside the enum.
    return QVariant();
}

QVariant RecordColumns::Value(const QString& column) const {
    const qsizetype i = columns.indexOf(column);
    // With a column added twice, indexOf returns the first value.
    return i < 0 ? QVariant() : values[i];
}

void WriteRecord(Connection& db, const QString& table, const QString& key, qint64 id,
                 const RecordColumns& record, bool insert) {
    if (insert) {
        // One mark for the key plus one per column: 3 columns give 4 marks, and the id comes first
        // in the bound list to match.
        const QStringList marks(record.columns.size() + 1, QStringLiteral("?"));
        db.Run(QStringLiteral("INSERT INTO %1(%2%3) VALUES(%4)")
                   .arg(table, key,
                        record.columns.isEmpty()
                            ? QString()
                            : QStringLiteral(", ") + record.columns.join(QStringLiteral(", ")),
                        marks.join(QStringLiteral(", "))),
               QVariantList{id} + record.values);
        return;
    }
    // An update with no columns leaves the row untouched and runs no statement.
    if (record.columns.isEmpty())
        return;
    QStringList sets;
    for (const QString& column : record.columns)
        sets.append(column + QStringLiteral(" = ?"));
    // The values bind the SET marks in order, and the id binds the final WHERE mark.
    db.Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key),
           record.values + QVariantList{id});
}

AuditEntry WriteRecordAudited(Connection& db, const QString& table, const QString& key, qint64 id,
                              const RecordColumns& record, bool insert, const QString& user) {
    AuditEntry entry{table,
                     QString::number(id),
                     insert ? QStringLiteral("insert") : QStringLiteral("update"),
                     {},
                     {},
                     user,
                     QString()};
    // Before-values are read only for an update with columns; if the row is missing, the guard
    // below leaves them empty.
    if (!insert && !record.columns.isEmpty()) {
        const RowSet before = db.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(record.columns.join(QStringLiteral(", ")), table, key),
                                     {id});
        for (int i = 0; !before.IsEmpty() && i < record.columns.size(); ++i)
            entry.before.insert(record.columns[i], before.Value(0, i));
    }
    // The write follows the read, so "before" holds the stored values, not the new ones.
    WriteRecord(db, table, key, id, record, insert);
    for (int i = 0; i < record.columns.size(); ++i)
        entry.after.insert(record.columns[i], record.values[i]);
    return entry;
}

} // namespace qndb
