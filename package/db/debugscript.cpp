/*
 * Builds T-SQL lines that declare and set a variable for a bound parameter, so a statement can be
 * run again by hand. EffectiveType decides the parameter's type, DebugDeclaration maps that type
 * to a declared SQL type, and DebugAssignment writes the value through ValueText, quoting
 * everything that is not numeric.
 */
#include "package/db/debugscript.h"

#include "package/core/helpers.h"

using qndb::FieldType;

FieldType EffectiveType(const qndb::Param& param) {
    // A type given at binding wins. An untyped null keeps Unknown, which DebugDeclaration declares
    // as VARCHAR(max).
    if (param.type != FieldType::Unknown || param.IsNull())
        return param.type;
    const FieldType type = qndb::FieldTypeOf(param.value.metaType());
    // A value whose meta type FieldTypeOf does not know is treated as text.
    return type == FieldType::Unknown ? FieldType::Text : type;
}

QString DebugDeclaration(const QString& variable, FieldType type) {
    QString declared;
    switch (type) {
    case FieldType::Text:
    case FieldType::Unknown:
        declared = QStringLiteral(" VARCHAR(max)");
        break;
    case FieldType::Integer:
        declared = QStringLiteral(" Int");
        break;
    case FieldType::Float:
    case FieldType::Money:
        declared = QStringLiteral(" numeric(18, 6)");
        break;
    case FieldType::DateTime:
        declared = QStringLiteral(" Datetime");
        break;
    case FieldType::Blob:
    case FieldType::Boolean:
        // Blob and Boolean get no DECLARE line, though DebugAssignment still writes a SET for
        // them.
        return QString();
    }
    return QStringLiteral("DECLARE ") + variable + declared + QStringLiteral("\r\n");
}

QString DebugAssignment(const QString& variable, FieldType type, const QVariant& value) {
    const QString text = ValueText(value);
    const QString set = QStringLiteral("SET ") + variable;
    // An empty string becomes NULL too, not ''.
    if (!value.isValid() || value.isNull() || text.isEmpty())
        return set + QStringLiteral(" = NULL\r\n");
    if (type == FieldType::Integer || type == FieldType::Float || type == FieldType::Money)
        return set + QStringLiteral(" =") + text + QStringLiteral("\r\n");
    // Dates, booleans and text are all quoted.
    return set + QStringLiteral(" = ") + qn::QuotedStr(text) + QStringLiteral("\r\n");
}

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    // Money is tested before the switch because its meta type is a custom one, not one of the
    // fixed ids the switch lists.
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        return value.value<qn::Money>().ToText();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return qn::DateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return qn::DateText(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits print 0.1 as "0.1" rather than its full binary expansion.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}
