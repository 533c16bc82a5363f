#include "database/engine/fieldtype.h"
#include "common/integertype.h"

namespace qndb {

FieldType FieldTypeOf(QMetaType type) {
    if (type == QMetaType::fromType<qn::Money>())
        return FieldType::Money;
    if (qn::IsIntegerType(type))
        return FieldType::Integer;
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

QString DateTimeToText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime ToDateTime(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    if (text.size() > 10 && (text[10] == u'T' || text[10] == u' '))
        text[10] = u' ';
    for (const char* pattern :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (parsed.isValid())
            return parsed;
    }
    // Some servers write fewer or more than three decimals of a second.
    const int dot = int(text.indexOf(u'.', 19));
    if (dot == 19) {
        QString fraction = text.mid(20).left(3).leftJustified(3, u'0');
        return QDateTime::fromString(text.left(19) + u'.' + fraction,
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    return QDateTime();
}

qn::Money MoneyFromStored(const QVariant& value) {
    return qn::Money::FromUnits(value.toLongLong());
}

} // namespace qndb
