/*
 * Rebuilds the text without NULs and lone surrogates, keeping each high surrogate that is directly
 * followed by a low one.
 */
#include "common/cleantext.h"

namespace qn {

QString WithoutInvalidCodeUnits(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                clean.append(c);
                // The pre-increment consumes the low half, so the loop skips it.
                clean.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        clean.append(c);
    }
    return clean;
}

} // namespace qn
