/*
 * Runs command 46 of the QN.Rate package: a result of 1 means Given, and anything else returns its
 * last error. A missing package refuses with the loader's error.
 */
#include "package/features/deposits/refundpassword.h"

#include "package/core/qnapplication.h"

TRefundPasswordAnswer AskRefundPassword() {
    QString error;
    QnRef<IQNExtention> rate = QnApplication().LoadPackage(QStringLiteral("QN.Rate"), error);
    if (!rate)
        return {false, QStringLiteral("退款密码验证服务不可用，不能退款。") + error};
    QString text;
    if (rate->Execute(46, 0, text) == 1)
        return {true, QString()};
    QString reason;
    rate->GetLastError(reason);
    return {false, reason};
}
