#pragma once
// Database versions as the insurance scripts tell them apart ("2.19.6"): major, minor and build.

#include <QString>

struct TDbVersion {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
};

class TVersionUtils {
public:
    // The first "." with a digit right before and after it parts major from minor; the digits
    // after a further "." are the build (0 when absent or not a number). Raises
    // "无效的版本号(text)！" for a text without such a ".".
    static TDbVersion Parse(const QString& text);
    // -1, 0 or 1: the database's version (the user value "DBVer", else Get_SYS_DBVer()) older
    // than, equal to or newer than the given one.
    static int CompareDbVersion(const QString& version);
    static int Compare(const TDbVersion& a, const TDbVersion& b);
};
