/*
 * Maps each contact kind to its regular expression, and builds a refusal message when a non-empty
 * text does not match that pattern as a whole.
 */
#include "common/contactformats.h"

#include <QRegularExpression>

namespace qn {

QString ContactPattern(ContactKind kind) {
    switch (kind) {
    case ContactKind::Phone:
        return QString::fromLatin1(kPhonePattern);
    case ContactKind::Postcode:
        return QString::fromLatin1(kPostcodePattern);
    case ContactKind::Mobile:
        return QString::fromLatin1(kMobilePattern);
    case ContactKind::Email:
        return QString::fromLatin1(kEmailPattern);
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

QString ContactRefusal(ContactKind kind, const QString& text) {
    if (text.isEmpty())
        return QString();
    // The anchored pattern must cover the whole text, so a phone number with trailing letters is
    // refused rather than partly accepted.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(ContactPattern(kind)));
    if (whole.match(text).hasMatch())
        return QString();
    const char* caption = kind == ContactKind::Phone      ? "电话号码"
                          : kind == ContactKind::Postcode ? "邮编"
                          : kind == ContactKind::Mobile   ? "移动电话"
                                                          : "电子邮箱";
    return QStringLiteral("%1[%2]格式有误,请检查.").arg(QString::fromUtf8(caption), text);
}

} // namespace qn
