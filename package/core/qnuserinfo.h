#pragma once
// The logged-in user and workstation, as the host's user values tell them.

#include <QString>

class QNUserInfo {
public:
    static int DeptId();
    static int EmpId();
    static QString EmpName();
    static QString EmpNo();
    static int HostId();
    static QString UserName();
    // Read once and then kept for the life of the library.
    static int RateMode();
    static QString Value(const QString& key);
};
