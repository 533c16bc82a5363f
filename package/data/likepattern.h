#pragma once
// The LIKE of filters: % stands for any run of characters, _ for exactly one; letters A to Z
// match either case (names and input codes are typed in either), other characters only themselves.

#include <QString>
#include <QStringView>

class TLikePattern {
public:
    explicit TLikePattern(const QString& pattern);
    bool Matches(QStringView text) const;

private:
    QString pattern_; // ASCII letters folded to lower case
};
