#pragma once
// The parameters of a statement: ":Name" in the text, a direction, a type and a value.

#include "database/engine/fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qndb {

enum class ParamDirection { In, Out, InOut };

struct Param {
    QString name;
    ParamDirection direction = ParamDirection::In;
    FieldType type = FieldType::Unknown;
    int size = 0; // texts: the longest value the statement takes
    QVariant value;

    Param& Set(const QVariant& v, FieldType t = FieldType::Unknown) {
        value = v;
        if (t != FieldType::Unknown)
            type = t;
        return *this;
    }
    Param& SetInteger(qint64 v) { return Set(v, FieldType::Integer); }
    Param& SetText(const QString& v, int textSize = 0) {
        size = textSize;
        return Set(v, FieldType::Text);
    }
    Param& SetMoney(qn::Money v) { return Set(QVariant::fromValue(v), FieldType::Money); }
    Param& SetDateTime(const QDateTime& v) { return Set(v, FieldType::DateTime); }
    Param& SetNull() { return Set(QVariant()); }
    bool IsNull() const { return value.isNull() || !value.isValid(); }
};

class Params {
public:
    // The parameter of that name (ignoring case); raises EDbError when there is none.
    Param& ByName(const QString& name);
    const Param& ByName(const QString& name) const;
    Param* Find(const QString& name);
    const Param* Find(const QString& name) const;
    // Keeps the values of parameters that stay, drops the others, adds the new ones in order.
    void Rebuild(const QStringList& names);
    Param& Add(const QString& name);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    Param& operator[](int i) { return items_[i]; }
    const Param& operator[](int i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    QList<Param> items_;
};

} // namespace qndb
