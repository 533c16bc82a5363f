/*
 * Reads version texts into major, minor and build numbers, orders two of them field by field, and
 * compares the database's own version with a given text: the user value "DBVer" first, else a
 * database function.
 */
#include "package/features/insurance/versionutils.h"

#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"

namespace {

// Reads the run of digits starting at pos and leaves pos just past it; with no digit at pos it
// returns 0 and leaves pos where it was.
int Digits(const QString& text, qsizetype& pos) {
    int value = 0;
    while (pos < text.size() && text[pos].isDigit())
        value = value * 10 + text[pos++].digitValue();
    return value;
}

} // namespace

TDbVersion TVersionUtils::Parse(const QString& text) {
    // The scan starts at 1 and stops before the last character, so both neighbours of a candidate
    // dot exist; for "v2.19.6" the dot at index 2 matches, start walks back to index 1, and the
    // result is 2, 19, 6.
    for (qsizetype dot = 1; dot + 1 < text.size(); ++dot) {
        if (text[dot] != u'.' || !text[dot - 1].isDigit() || !text[dot + 1].isDigit())
            continue;
        qsizetype start = dot;
        while (start > 0 && text[start - 1].isDigit())
            --start;
        TDbVersion version;
        qsizetype pos = start;
        version.Major = Digits(text, pos);
        pos = dot + 1;
        version.Minor = Digits(text, pos);
        // The build needs a "." right after the minor digits; for "2.19.x" Digits reads nothing
        // after the dot, so Build stays 0.
        if (pos < text.size() && text[pos] == u'.') {
            ++pos;
            version.Build = Digits(text, pos);
        }
        return version;
    }
    throw EQnError(QStringLiteral("无效的版本号(%1)！").arg(text));
}

// The first field that differs decides: {2,19,6} against {2,20,0} stops at the minor, 19 < 20,
// giving -1; the build is read only when major and minor are equal.
int TVersionUtils::Compare(const TDbVersion& a, const TDbVersion& b) {
    for (const auto& [x, y] :
         {std::pair{a.Major, b.Major}, std::pair{a.Minor, b.Minor}, std::pair{a.Build, b.Build}}) {
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

int TVersionUtils::CompareDbVersion(const QString& version) {
    // A blank user value falls back to the query; if database is still empty afterwards, Parse
    // raises with the empty text.
    QString database = QNUserInfo::Value(QStringLiteral("DBVer")).trimmed();
    if (database.isEmpty())
        RequireCoreDM().QueryValue(QStringLiteral("select dbo.Get_SYS_DBVer() As DBVer"),
                                   QStringLiteral("DBVer"), false, QString(), database);
    return Compare(Parse(database), Parse(version));
}
