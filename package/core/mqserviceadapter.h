#pragma once
// The adapter over the host's message-queue library. The library is optional: without it the
// package simply has no queue and sends nothing.

#include "host/api/imq.h"

#include <QString>
#include <memory>

#include <functional>

// What the adapter needs of the host: its program folder, the connection string the queue
// service is created with, and the log.
struct TMQHost {
    std::function<QString()> ProgramFolder;
    std::function<QString()> ConnectionString;
    std::function<void(const QString& category, const QString& action, const QString& detail)> Log;
};

class TMQServiceAdapter {
public:
    // Loads the queue library from the host's program folder and asks it for a service.
    // Answers none when the library, its entry or the service cannot be had.
    static std::unique_ptr<TMQServiceAdapter> Create(const TMQHost& host, const QString& name);
    ~TMQServiceAdapter();

    bool Connected() const { return connected_; }
    // Hands text to the queue; 0 when not connected.
    int Send(const QString& text);

    // The file name of the queue library on this platform.
    static QString LibraryFileName();

private:
    TMQServiceAdapter(void* module, QnRef<IMQ> service, const TMQHost& host);

    void* module_ = nullptr;
    QnRef<IMQ> service_;
    bool connected_ = false;
};
