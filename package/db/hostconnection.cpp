/*
 * Configures TCoreDM from the application gateway and then connects. It sets the command timeout,
 * the main connection string, a read connection string when the library allows it, and the acting
 * user, all before Connect, and logs the environment once connected.
 */
#include "package/db/hostconnection.h"

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"

void ConnectToHostDatabase(TCoreDM& dm, TQnApplication& gateway) {
    QString timeout;
    bool ok = false;
    int seconds = 30;
    // The configured timeout is used only when ReadConfig returns 1 and the text is an integer;
    // otherwise it stays at 30 seconds. Zero or a negative number is passed on as it is.
    if (gateway.ReadConfig(QStringLiteral(".TimeOut"), timeout) == 1) {
        const int value = timeout.trimmed().toInt(&ok);
        if (ok)
            seconds = value;
    }
    dm.SetCommandTimeout(seconds);
    dm.SetConnectionString(gateway.GetConnectionString());
    double libraryVersion = 0;
    // The read connection string is set only when Library3 exists, GetVersion succeeds and the
    // version is at least 3.0; otherwise it is left untouched.
    if (gateway.Library3() && qn::Succeeded(gateway.Library()->GetVersion(libraryVersion)) &&
        libraryVersion >= 3.0) {
        QString read;
        gateway.Library3()->GetReadConnectionString(read);
        dm.SetReadConnectionString(read);
    }
    dm.SetActor(gateway.GetUserInfo().UserName);
    dm.Connect();
    dm.LogEnvironment();
}
