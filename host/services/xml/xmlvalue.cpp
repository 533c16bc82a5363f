/*
 * Turns a QVariant into the attribute text the header describes. Integer types are handled first,
 * then a switch on the type id. An empty optional means the type has no text form.
 */
#include "host/services/xml/xmlvalue.h"
#include "common/integertype.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace qnhost {

std::optional<QString> XmlValueText(const QVariant& value) {
    // Invalid and null variants both give an empty text rather than no value, so the attribute is
    // written empty instead of the write being refused.
    if (!value.isValid() || value.isNull())
        return QString();
    // A char is text here; every other whole number is written as one.
    if (qn::IsInteger(value) && value.typeId() != QMetaType::Char)
        return qn::IntegerSignOf(value.metaType()) == qn::IntegerSign::Signed
                   ? QString::number(value.toLongLong())
                   : QString::number(value.toULongLong());
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss:zzz"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and the infinities have no text form, so the write is refused.
        if (!std::isfinite(d))
            return std::nullopt;
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::Char:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    // Every other type, such as lists, maps or images, has no text form.
    default:
        return std::nullopt;
    }
}

} // namespace qnhost
