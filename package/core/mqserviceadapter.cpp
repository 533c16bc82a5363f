/*
 * Loads the queue library at run time, looks up its GetMQService entry and wraps the service it
 * returns together with the library handle. Create handles every failure itself: it logs each step
 * through the host callbacks, closes the library again on an exception and answers null, so
 * callers only test the pointer. The adapter asks the service once, while it is being built,
 * whether it is connected, and Send forwards nothing when that answer was no.
 */
#include "package/core/mqserviceadapter.h"

#include "package/core/qnerror.h"

#include <QDir>
#include <dlfcn.h>

QString TMQServiceAdapter::LibraryFileName() {
    return QStringLiteral("libQNMQ.so");
}

std::unique_ptr<TMQServiceAdapter> TMQServiceAdapter::Create(const TMQHost& host, const QString& name) {
    void* module = nullptr;
    try {
        const QString folder = host.ProgramFolder ? host.ProgramFolder() : QString();
        const QString path = QDir(folder).filePath(LibraryFileName());
        // RTLD_NOW resolves all of the library's symbols here, so missing symbols fail the load
        // rather than a later call. RTLD_LOCAL keeps its symbols from resolving references in
        // libraries loaded afterwards.
        module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        // The handle is logged even when it is null, so a failed load leaves a 0 in the log.
        host.Log(QStringLiteral("QNMQ.dll"), QStringLiteral("Loadliarary"),
                 QString::number(reinterpret_cast<quintptr>(module)));
        if (!module)
            return nullptr;
        auto entry = reinterpret_cast<GetMQServiceFunc>(dlsym(module, "GetMQService"));
        host.Log(QStringLiteral("QNMQ.dll"), QStringLiteral("GetMQService"),
                 QString::number(reinterpret_cast<quintptr>(entry)));
        if (!entry)
            throw EQnError(QStringLiteral("未找到函数[GetMQService]"));
        QnRef<IMQ> service;
        const QString connection = host.ConnectionString ? host.ConnectionString() : QString();
        if (!qn::Succeeded(entry(&service, &name, &connection)))
            throw EQnError(QStringLiteral("消息服务创建失败"));
        // From here the adapter owns module and closes it in its destructor; the catch below only
        // closes handles that never reached an adapter.
        std::unique_ptr<TMQServiceAdapter> adapter(new TMQServiceAdapter(module, std::move(service), host));
        return adapter;
    } catch (const std::exception&) {
        if (module)
            dlclose(module);
        return nullptr;
    }
}

TMQServiceAdapter::TMQServiceAdapter(void* module, QnRef<IMQ> service, const TMQHost& host)
    : module_(module), service_(std::move(service)) {
    if (!service_)
        return;
    try {
        bool connected = false;
        // connected_ stays false when the query fails or throws, and nothing checks it again
        // later, so Send returns 0 for the adapter's whole life.
        if (qn::Succeeded(service_->IsConnected(connected)))
            connected_ = connected;
    } catch (const std::exception& e) {
        host.Log(QStringLiteral("IMQService"), QStringLiteral("Create"), QString::fromUtf8(e.what()));
    }
}

TMQServiceAdapter::~TMQServiceAdapter() {
    // The service's code lives in the module: let go of it before the module goes.
    service_.reset();
    if (module_)
        dlclose(module_);
}

int TMQServiceAdapter::Send(const QString& text) {
    if (!connected_ || !service_)
        return 0;
    int result = 0;
    // A failed send is reported as 0, the same answer as not connected.
    if (!qn::Succeeded(service_->Send(text, result)))
        return 0;
    return result;
}
