#include "host/services/log/secretmask.h"

#include <QRegularExpression>

namespace qnhost {

namespace {
// The names of secret parameters: the words anywhere in the name, or a card's password column.
const char* const kSecretName = R"((?:\w*(?:password|passwd|pwd|secret|apikey|signkey)\w*|VAA67))";
} // namespace

QString MaskSecrets(const QString& text) {
    // "SET @Debug_Password = 'it''s'" — a quoted text with its doubled quotes, or a bare value.
    static const QRegularExpression assigned(
        QStringLiteral(R"((SET\s+@Debug_%1\s*=\s*)(?:'(?:[^']|'')*'|[^\r\n]*))")
            .arg(QLatin1String(kSecretName)),
        QRegularExpression::CaseInsensitiveOption);
    // "Password=x;" in a connection text or a name=value line.
    static const QRegularExpression named(
        QStringLiteral(R"((?<!@)(\b%1\s*=\s*)(?!'?\*{6})(?:'(?:[^']|'')*'|[^;\r\n]*))")
            .arg(QLatin1String(kSecretName)),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(assigned, QStringLiteral("\\1'******'"));
    masked.replace(named, QStringLiteral("\\1******"));
    return masked;
}

} // namespace qnhost
