#include "package/features/units/unitrules.h"

#include <QHash>
#include <QRegularExpression>

namespace unitrules {

namespace {

bool Matches(const QString& pattern, const QString& text) {
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    return whole.match(text).hasMatch();
}

} // namespace

QString CodeMask(const QString& prefix) {
    return QRegularExpression::escape(prefix) + QStringLiteral("\\w+");
}

QString FieldMask(const QString& field) {
    static const QHash<QString, const char*> masks = {{QStringLiteral("BAQ08"), kPhonePattern},
                                                      {QStringLiteral("BAQ16"), kPhonePattern},
                                                      {QStringLiteral("BAQ11"), kPostcodePattern},
                                                      {QStringLiteral("BAQ17"), kMobilePattern},
                                                      {QStringLiteral("BAQ18"), kEmailPattern}};
    const char* mask = masks.value(field);
    return mask ? QString::fromLatin1(mask) : QString();
}

QString FieldRefusal(const QString& field, const QString& text) {
    static const QHash<QString, QString> captions = {{QStringLiteral("BAQ08"), QStringLiteral("电话号码")},
                                                     {QStringLiteral("BAQ16"), QStringLiteral("电话号码")},
                                                     {QStringLiteral("BAQ11"), QStringLiteral("邮编")},
                                                     {QStringLiteral("BAQ17"), QStringLiteral("移动电话")},
                                                     {QStringLiteral("BAQ18"), QStringLiteral("电子邮箱")}};
    const QString mask = FieldMask(field);
    if (mask.isEmpty() || text.isEmpty() || Matches(mask, text))
        return QString();
    return QStringLiteral("%1[%2]格式有误,请检查.").arg(captions.value(field), text);
}

bool CodeMissing(const QString& code, const QString& prefix) {
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() || trimmed == prefix;
}

bool CodeFitsPrefix(const QString& code, const QString& prefix) {
    return Matches(CodeMask(prefix), code.trimmed());
}

QString CodeRefusal(const QString& code, const QString& prefix) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || CodeFitsPrefix(trimmed, prefix))
        return QString();
    return QStringLiteral("编码[%1]格式有误,请检查.").arg(trimmed);
}

bool ValidityEndsTooEarly(const QDateTime& created, const QDateTime& validUntil) {
    return created.isValid() && validUntil.isValid() && created.msecsTo(validUntil) < -1;
}

QDateTime EndOfValidity() {
    return QDateTime(QDate(9999, 12, 31), QTime(0, 0));
}

int SiblingParent(bool hasClass, int currentParent) {
    return hasClass ? currentParent : kRootParent;
}

int ChildParent(bool hasClass, int currentClass) {
    return hasClass ? currentClass : kRootParent;
}

} // namespace unitrules
