/*
 * Provides the table of typed-form refusals keyed by registration column, and the age check, which
 * leaves empty ages alone and passes any refusal of CheckAge on as an EQnError with its text.
 */
#include "package/features/admission/rowchecks.h"

#include "package/core/qnerror.h"
#include "package/features/patient/patientrules.h"

// Built once, on the first call; the four telephone columns share one text.
const QList<std::pair<QString, QString>>& RegistrationFormMessages() {
    static const QList<std::pair<QString, QString>> messages = {
        {QStringLiteral("VAE59"), QStringLiteral("电话号码[%1]格式有误。")},
        {QStringLiteral("VAE63"), QStringLiteral("电话号码[%1]格式有误。")},
        {QStringLiteral("VAE55"), QStringLiteral("电话号码[%1]格式有误。")},
        {QStringLiteral("VAE71"), QStringLiteral("电话号码[%1]格式有误。")},
        {QStringLiteral("VAE64"), QStringLiteral("移动电话[%1]格式有误.")},
        {QStringLiteral("VAE65"), QStringLiteral("电子邮箱[%1]格式有误。")},
    };
    return messages;
}

void CheckRegistrationAge(const QVariant& typed) {
    if (typed.isNull() || typed.toString().trimmed().isEmpty())
        return; // an empty age is the required check's to find
    QString error;
    // CheckAge's own text becomes the error's message.
    if (!CheckAge(typed.toString(), &error))
        throw EQnError(error);
}
