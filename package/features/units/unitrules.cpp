/*
 * Holds the field rules that need no database. The code checks are built on one anchored mask: the
 * escaped prefix followed by word characters. The contact rows map, by field name, to a contact
 * kind, whose pattern and refusal come from the shared contact formats. The date and tree-parent
 * helpers are plain functions with no state of their own.
 */
#include "package/features/units/unitrules.h"

#include <QHash>
#include <QRegularExpression>

namespace unitrules {

namespace {

bool Matches(const QString& pattern, const QString& text) {
    // Anchoring makes the whole text match. With the mask "01\\w+", "01A" fits but "01A-" does
    // not.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    return whole.match(text).hasMatch();
}

} // namespace

QString CodeMask(const QString& prefix) {
    // The prefix is escaped, so characters such as "." match literally. An empty prefix gives just
    // "\\w+".
    return QRegularExpression::escape(prefix) + QStringLiteral("\\w+");
}

std::optional<qn::ContactKind> ContactKindOf(const QString& field) {
    static const QHash<QString, qn::ContactKind> kinds = {
        {QStringLiteral("BAQ08"), qn::ContactKind::Phone},
        {QStringLiteral("BAQ16"), qn::ContactKind::Phone},
        {QStringLiteral("BAQ11"), qn::ContactKind::Postcode},
        {QStringLiteral("BAQ17"), qn::ContactKind::Mobile},
        {QStringLiteral("BAQ18"), qn::ContactKind::Email}};
    // The lookup is by the exact field name. Any field outside the five listed has no kind, so it
    // gets no mask and no refusal.
    const auto kind = kinds.constFind(field);
    return kind == kinds.constEnd() ? std::nullopt : std::optional(*kind);
}

QString FieldMask(const QString& field) {
    const std::optional<qn::ContactKind> kind = ContactKindOf(field);
    return kind ? qn::ContactPattern(*kind) : QString();
}

QString FieldRefusal(const QString& field, const QString& text) {
    const std::optional<qn::ContactKind> kind = ContactKindOf(field);
    return kind ? qn::ContactRefusal(*kind, text) : QString();
}

bool CodeMissing(const QString& code, const QString& prefix) {
    // With prefix "01", both " 01 " and "" count as missing.
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() || trimmed == prefix;
}

bool CodeFitsPrefix(const QString& code, const QString& prefix) {
    return Matches(CodeMask(prefix), code.trimmed());
}

QString CodeRefusal(const QString& code, const QString& prefix) {
    const QString trimmed = code.trimmed();
    // An empty code passes here and is refused later, in Check. With prefix "01", "01A" fits,
    // while "02A" and "01" get the refusal.
    if (trimmed.isEmpty() || CodeFitsPrefix(trimmed, prefix))
        return QString();
    return QStringLiteral("编码[%1]格式有误,请检查.").arg(trimmed);
}

bool ValidityEndsTooEarly(const QDateTime& created, const QDateTime& validUntil) {
    // msecsTo is negative when validUntil is earlier. A gap of exactly one millisecond is still
    // accepted. If either date is invalid, nothing is refused.
    return created.isValid() && validUntil.isValid() && created.msecsTo(validUntil) < -1;
}

QDateTime EndOfValidity() {
    return QDateTime(QDate(9999, 12, 31), QTime(0, 0));
}

int SiblingParent(bool hasClass, int currentParent) {
    // Without a class, new classes go to the root level -1.
    return hasClass ? currentParent : kRootParent;
}

int ChildParent(bool hasClass, int currentClass) {
    return hasClass ? currentClass : kRootParent;
}

} // namespace unitrules
