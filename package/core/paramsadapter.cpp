/*
 * Keeps an indexable list of parameter items for the host. Each item stores its value as text
 * together with a kind taken from the variant's type, and FormatText turns the items back into
 * typed arguments for Format. Index and count errors store their reason in lastError_ and return
 * QN_FAIL; GetLastError reads it back, and the text stays there until the next failure replaces
 * it. VarRecToVariant converts the other way, from argument-list items to variants.
 */
#include "package/core/paramsadapter.h"
#include "common/integertype.h"

#include "package/core/format.h"

#include <QDate>
#include <QDateTime>

qn::HResult TQNParamsAdapter::Fail(const QString& text) {
    lastError_ = text;
    return qn::QN_FAIL;
}

qn::HResult TQNParamsAdapter::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult TQNParamsAdapter::GetCount(int& count) noexcept {
    count = int(items_.size());
    return qn::QN_OK;
}

qn::HResult TQNParamsAdapter::SetCount(int count) noexcept {
    if (count < 0)
        return Fail(QStringLiteral("参数个数[%1]无效").arg(count));
    // Growing keeps the existing items and appends default ones; shrinking drops items from the
    // end.
    items_.resize(count);
    return qn::QN_OK;
}

qn::HResult TQNParamsAdapter::GetItem(int index, QVariant& value) noexcept {
    if (index < 0 || index >= items_.size())
        return Fail(QStringLiteral("参数序号[%1]越界").arg(index));
    // Only the text is handed back, so an integer stored with SetItem comes back as a string
    // variant: 5 returns as "5".
    value = items_[index].Text;
    return qn::QN_OK;
}

qn::HResult TQNParamsAdapter::SetItem(int index, const QVariant& value) noexcept {
    if (index < 0 || index >= items_.size())
        return Fail(QStringLiteral("参数序号[%1]越界").arg(index));
    // The kind is recorded so that FormatText can turn the text back into a number of the same
    // sort.
    items_[index].Kind = KindOf(value);
    items_[index].Text = value.toString();
    return qn::QN_OK;
}

int TQNParamsAdapter::KindOf(const QVariant& value) {
    // Wide integer types become KindInt64 and the others KindInteger, so FormatText later parses
    // them with toLongLong or toInt.
    if (qn::IsInteger(value))
        return qn::IsWideInteger(value.metaType()) ? IQNParamInfo::KindInt64 : IQNParamInfo::KindInteger;
    if (qn::IsFloatType(value.metaType()))
        return IQNParamInfo::KindFloat;
    // The switch has only its default, so every type that is neither integer nor float, dates and
    // booleans included, is kept as KindText.
    switch (value.metaType().id()) {
    default:
        return IQNParamInfo::KindText;
    }
}

namespace {
TVarRec ItemArgument(const IQNParamInfo& item) {
    bool ok = true;
    switch (item.Kind) {
    case IQNParamInfo::KindInteger: {
        // Trimming lets " 12 " parse as 12.
        const int value = item.Text.trimmed().toInt(&ok);
        if (ok)
            return TVarRec(value);
        break;
    }
    case IQNParamInfo::KindFloat: {
        const double value = item.Text.trimmed().toDouble(&ok);
        if (ok)
            return TVarRec(value);
        break;
    }
    case IQNParamInfo::KindInt64: {
        const qint64 value = item.Text.trimmed().toLongLong(&ok);
        if (ok)
            return TVarRec(value);
        break;
    }
    default:
        return TVarRec(item.Text);
    }
    // Reached only when the text of a numeric kind does not parse, for example KindInteger holding
    // "12a".
    throw EConvertError(QStringLiteral("'%1' is not a valid number").arg(item.Text));
}
} // namespace

// text is both the pattern read in and the result written out.
qn::HResult TQNParamsAdapter::FormatText(QString& text, bool& ok) noexcept {
    ok = false;
    try {
        TArgList args;
        for (const IQNParamInfo& item : items_)
            args.append(ItemArgument(item));
        // Format runs before the assignment, so on an exception text keeps the pattern unchanged.
        text = Format(text, args);
        ok = true;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        // A failure still returns QN_OK; callers must test ok, and the reason is left in
        // lastError_.
        return qn::QN_OK;
    }
}

QVariant TQNParamsAdapter::VarRecToVariant(const TVarRec& item) {
    using K = TVarRec::Kind;
    switch (item.GetKind()) {
    case K::Integer:
        return item.AsInteger();
    case K::Boolean:
        return item.AsBoolean();
    case K::Char:
        // A single character becomes a one-character string.
        return QString(item.AsChar());
    case K::Extended:
        return item.AsExtended();
    case K::ShortString:
    case K::PChar:
    case K::AnsiString:
    case K::WideString:
        return item.AsString();
    case K::Object:
        throw EConvertError(
            Format(QStringLiteral("不支持对象类型:%s！请将其转换为 varray of byte "), {item.ClassName()}));
    case K::Class:
        throw EConvertError(Format(QStringLiteral("不支持Class类型:%s！ "), {QStringLiteral("vtClass")}));
    case K::Currency:
        // Currency goes through its own text form, so the variant holds a string and not a
        // floating-point number.
        return item.AsCurrency().ToText();
    case K::Variant: {
        const QVariant& v = item.AsVariant();
        // Dates, times, lists and byte arrays keep their type; every other variant becomes its
        // string form, and a null one becomes an empty string.
        switch (v.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
        case QMetaType::QVariantList:
        case QMetaType::QByteArray:
            return v;
        default:
            return v.isNull() ? QString() : v.toString();
        }
    }
    case K::Int64:
        return item.AsInt64();
    default:
        // Kinds not listed give an invalid QVariant.
        return QVariant();
    }
}
