#pragma once
// One item of a typed argument list. The kind travels with the value, so a routine such as Format
// can refuse an argument that does not fit what the pattern asks for instead of guessing.

#include "common/money.h"
#include "package/core/qnerror.h"

#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

namespace qn::varrec_detail {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// A 32-bit signed value is an Integer; anything wider, or an unsigned 32-bit value (whose top bit
// would otherwise turn into a sign), travels as an Int64 so the number printed is the number passed.
template <class T> constexpr bool FitsInteger = std::is_signed_v<T> ? sizeof(T) <= 4 : sizeof(T) < 4;

// Pointers that are neither text nor objects must be passed with TVarRec::Pointer: an implicit
// conversion would otherwise turn them into a Boolean without a word.
template <class T>
concept PlainPointee =
    !std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char16_t> &&
    !std::derived_from<std::remove_cv_t<T>, QObject>;

} // namespace qn::varrec_detail

class TVarRec {
public:
    enum class Kind {
        Integer,
        Boolean,
        Char,
        Extended,
        ShortString,
        PChar,
        Object,
        Class,
        AnsiString,
        Currency,
        Variant,
        WideString,
        Int64,
        Pointer
    };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !qn::varrec_detail::CharacterType<T>) TVarRec(T value) {
        if constexpr (qn::varrec_detail::FitsInteger<T>) {
            kind_ = Kind::Integer;
            value_.emplace<int>(static_cast<int>(value));
        } else {
            // An unsigned 64-bit value above the signed range keeps its bits: %u and %x still show it.
            kind_ = Kind::Int64;
            value_.emplace<qint64>(static_cast<qint64>(value));
        }
    }
    template <class E>
    requires std::is_enum_v<E> TVarRec(E value) : TVarRec(static_cast<std::underlying_type_t<E>>(value)) {}
    template <std::floating_point T>
    TVarRec(T value)
        : TVarRec(Kind::Extended, Storage(std::in_place_type<double>, static_cast<double>(value))) {}

    TVarRec(bool value) : TVarRec(Kind::Boolean, Storage(std::in_place_type<bool>, value)) {}
    TVarRec(QChar value) : TVarRec(Kind::Char, Storage(std::in_place_type<QChar>, value)) {}
    TVarRec(char value) : TVarRec(QChar(QLatin1Char(value))) {}
    TVarRec(char16_t value) : TVarRec(QChar(value)) {}
    template <class T>
    requires qn::varrec_detail::CharacterType<T> &&
        (!std::same_as<T, char>)&&(!std::same_as<T, char16_t>)TVarRec(T) = delete;

    TVarRec(const QString& text) : TVarRec(Kind::WideString, Storage(std::in_place_type<QString>, text)) {}
    TVarRec(QStringView text) : TVarRec(text.toString()) {}
    TVarRec(QLatin1String text) : TVarRec(QString(text)) {}
    TVarRec(const char16_t* text) : TVarRec(QString::fromUtf16(text)) {}
    // UTF-8 text; a null pointer reads as empty text.
    TVarRec(const char* text)
        : TVarRec(Kind::PChar, Storage(std::in_place_type<QByteArray>, QByteArray(text))) {}
    TVarRec(const QByteArray& text) : TVarRec(Kind::PChar, Storage(std::in_place_type<QByteArray>, text)) {}

    TVarRec(qn::Money value) : TVarRec(Kind::Currency, Storage(std::in_place_type<qn::Money>, value)) {}
    TVarRec(const QVariant& value) : TVarRec(Kind::Variant, Storage(std::in_place_type<QVariant>, value)) {}

    TVarRec(const QObject* object)
        : TVarRec(Kind::Object, Storage(std::in_place_type<const QObject*>, object)) {}
    template <class T>
    requires std::derived_from<std::remove_cv_t<T>, QObject> TVarRec(T* object)
        : TVarRec(static_cast<const QObject*>(object)) {}
    template <class T>
    requires qn::varrec_detail::PlainPointee<T> TVarRec(T*)
    = delete;
    TVarRec(std::nullptr_t) : TVarRec(Pointer(nullptr)) {}

    // The kinds whose C++ type is shared with another kind.
    static TVarRec ShortString(const QString& text) {
        return TVarRec(Kind::ShortString, Storage(std::in_place_type<QString>, text));
    }
    static TVarRec AnsiString(const QString& text) {
        return TVarRec(Kind::AnsiString, Storage(std::in_place_type<QString>, text));
    }
    static TVarRec Class(const QString& className) {
        return TVarRec(Kind::Class, Storage(std::in_place_type<QString>, className));
    }
    static TVarRec Class(const QMetaObject& metaObject) {
        return Class(QString::fromUtf8(metaObject.className()));
    }
    static TVarRec Pointer(const void* pointer) {
        return TVarRec(Kind::Pointer, Storage(std::in_place_type<const void*>, pointer));
    }

    Kind GetKind() const { return kind_; }

    // Each accessor reads its own kind only; reading another raises EConvertError.
    int AsInteger() const { return Get<int>(Kind::Integer); }
    bool AsBoolean() const { return Get<bool>(Kind::Boolean); }
    QChar AsChar() const { return Get<QChar>(Kind::Char); }
    double AsExtended() const { return Get<double>(Kind::Extended); }
    qint64 AsInt64() const { return Get<qint64>(Kind::Int64); }
    qn::Money AsCurrency() const { return Get<qn::Money>(Kind::Currency); }
    const QVariant& AsVariant() const { return Get<QVariant>(Kind::Variant); }
    const QObject* AsObject() const { return Get<const QObject*>(Kind::Object); }
    const void* AsPointer() const { return Get<const void*>(Kind::Pointer); }
    const char* AsPChar() const { return Get<QByteArray>(Kind::PChar).constData(); }
    // The text of ShortString, AnsiString, WideString, PChar (decoded from UTF-8) and Char.
    QString AsString() const {
        switch (kind_) {
        case Kind::ShortString:
        case Kind::AnsiString:
        case Kind::WideString:
            return std::get<QString>(value_);
        case Kind::PChar:
            return QString::fromUtf8(std::get<QByteArray>(value_));
        case Kind::Char:
            return QString(std::get<QChar>(value_));
        default:
            throw WrongKind(Kind::WideString);
        }
    }
    // The class named by a Class, or the class of an Object (empty for a null object).
    QString ClassName() const {
        if (kind_ == Kind::Class)
            return std::get<QString>(value_);
        const QObject* object = Get<const QObject*>(Kind::Object);
        return object ? QString::fromUtf8(object->metaObject()->className()) : QString();
    }

    static QString KindName(Kind kind) {
        static const char* const names[] = {"Integer", "Boolean",    "Char",  "Extended",   "ShortString",
                                            "PChar",   "Object",     "Class", "AnsiString", "Currency",
                                            "Variant", "WideString", "Int64", "Pointer"};
        return QString::fromLatin1(names[static_cast<int>(kind)]);
    }

private:
    using Storage = std::variant<int, bool, QChar, double, QString, QByteArray, const QObject*, qn::Money,
                                 QVariant, qint64, const void*>;

    TVarRec(Kind kind, Storage value) : kind_(kind), value_(std::move(value)) {}

    EConvertError WrongKind(Kind wanted) const {
        return EConvertError(
            QStringLiteral("Argument of kind %1 read as %2").arg(KindName(kind_), KindName(wanted)));
    }
    template <class T> const T& Get(Kind wanted) const {
        if (kind_ != wanted)
            throw WrongKind(wanted);
        return std::get<T>(value_);
    }

    Kind kind_ = Kind::Integer;
    Storage value_;
};

using TArgList = QList<TVarRec>;
