/*
 * Finds and maintains a statement's parameters by name, ignoring case. Find answers null for an
 * unknown name, while ByName raises EDbError naming it. Rebuild reshapes the list to match a new
 * statement text and keeps what was already bound.
 */
#include "database/engine/dbparam.h"

#include "database/engine/dberror.h"

namespace qndb {

// A linear scan that returns the first match, so of two parameters added under one name through
// Add only the earlier is ever found.
Param* Params::Find(const QString& name) {
    for (Param& p : items_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* Params::Find(const QString& name) const {
    return const_cast<Params*>(this)->Find(name);
}

Param& Params::ByName(const QString& name) {
    if (Param* p = Find(name))
        return *p;
    throw EDbError(QStringLiteral("参数[%1]不存在.").arg(name));
}

const Param& Params::ByName(const QString& name) const {
    return const_cast<Params*>(this)->ByName(name);
}

// A name repeated in names is kept once, at its first place: ["A", "b", "a"] yields A then b. A
// parameter that already existed keeps its direction, type, size and value.
void Params::Rebuild(const QStringList& names) {
    QList<Param> kept;
    for (const QString& name : names) {
        bool seen = false;
        for (const Param& k : kept)
            seen = seen || k.name.compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        if (const Param* old = Find(name))
            kept.append(*old);
        else
            kept.append(Param{name});
    }
    // Parameters whose names are not in names are dropped here.
    items_ = kept;
}

Param& Params::Add(const QString& name) {
    items_.append(Param{name});
    return items_.last();
}

} // namespace qndb
