#pragma once
// The message-queue service of the host's queue library (libQNMQ.so in the program folder).

#include "host/api/qnref.h"

#include <QString>

class IMQ : public IQNUnknown {
public:
    static inline const QUuid IID{"{9B4E2A17-5D3C-4F80-A1E6-7C0B8D2F3E45}"};

    virtual qn::HResult IsConnected(bool& connected) noexcept = 0;
    virtual qn::HResult Send(const QString& text, int& result) noexcept = 0;
};

// The library's entry "GetMQService": a service for a queue name and the database connection string.
using GetMQServiceFunc = qn::HResult (*)(QnRef<IMQ>* service, const QString* name,
                                         const QString* connectionString);
