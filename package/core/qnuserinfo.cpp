/*
 * Reads the logged-in user's and workstation's values by name from the host application; numeric
 * ones are trimmed and parsed with toInt, so a missing or non-numeric value reads as 0.
 */
#include "package/core/qnuserinfo.h"

#include "package/core/qnapplication.h"

namespace {
int IntegerValue(const QString& key) {
    return QnApplication().UserValue(key).trimmed().toInt();
}
} // namespace

int QNUserInfo::DeptId() {
    return IntegerValue(QStringLiteral("DeptId"));
}
int QNUserInfo::EmpId() {
    return IntegerValue(QStringLiteral("Empid"));
}
QString QNUserInfo::EmpName() {
    return Value(QStringLiteral("EmpName"));
}
QString QNUserInfo::EmpNo() {
    return Value(QStringLiteral("EmpNo"));
}
int QNUserInfo::HostId() {
    return IntegerValue(QStringLiteral("HostId"));
}
QString QNUserInfo::UserName() {
    return QnApplication().GetUserInfo().UserName;
}
QString QNUserInfo::Value(const QString& key) {
    return QnApplication().UserValue(key);
}

int QNUserInfo::RateMode() {
    // The first call stores the value in the application's cache; later calls return it without
    // reading the host value again.
    std::optional<int>& cache = QnApplication().RateModeCache();
    if (!cache)
        cache = IntegerValue(QStringLiteral("RateMode"));
    return *cache;
}
