/*
 * Matches a text against a LIKE pattern with % and _ wildcards, with ASCII letters folded to lower
 * case on both sides. The constructor folds the pattern once; Matches folds each text character as
 * it compares it.
 */
#include "package/data/likepattern.h"

namespace {

QChar FoldAscii(QChar c) {
    // Only A to Z fold; other letters, accented ones included, match only themselves.
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

} // namespace

TLikePattern::TLikePattern(const QString& pattern) : pattern_(pattern) {
    for (QChar& c : pattern_)
        c = FoldAscii(c);
}

// Greedy match that backs up to the last % seen: linear for the patterns filters use.
bool TLikePattern::Matches(QStringView text) const {
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern_.size() && pattern_[p] == u'%') {
            // Remember where the % stands and where the text was, for backing up.
            starP = p++;
            starT = t;
        } else if (p < pattern_.size() && (pattern_[p] == u'_' || pattern_[p] == FoldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Back up: the last % swallows one more text character. For "%b" on "ab", the % first
            // swallows nothing, "b" fails on "a", and the retry matches "b".
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the text.
    while (p < pattern_.size() && pattern_[p] == u'%')
        ++p;
    return p == pattern_.size();
}
