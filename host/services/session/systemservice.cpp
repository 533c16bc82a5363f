/*
 * Serves the QN.System package on top of a HostSession's connection. Execute accepts only
 * NamedQueryCommand, turns any exception into the last error, and returns 0 on every failure.
 */
#include "host/services/session/systemservice.h"

#include "host/services/session/hostsession.h"

#include <QRegularExpression>

namespace qnhost {

SystemService::SystemService(HostSession* session)
    : QnPackage(QStringLiteral("QN.System")), session_(session) {}

int SystemService::Execute(int cmd, int param, QString& data) noexcept {
    try {
        if (cmd == NamedQueryCommand)
            return NamedQuery(param, data);
        lastError_ = QStringLiteral("不支持的命令[%1].").arg(cmd);
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return 0;
}

int SystemService::NamedQuery(int queryId, QString& data) {
    const qndb::RowSet rows =
        session_->Db().Run(QStringLiteral("SELECT SqlText FROM Sys_NamedQueries WHERE ID = ?"), {queryId});
    if (rows.IsEmpty()) {
        lastError_ = QStringLiteral("查询[%1]不存在.").arg(queryId);
        return 0;
    }
    // The caller's lines go back as they came, less the host's own options ("##...").
    QStringList lines{QStringLiteral("$SQL=") +
                      QString::fromLatin1(rows.Value(0, 0).toString().toUtf8().toHex().toUpper())};
    // CRLF, LF or CR alone each split the caller's text; empty lines are dropped, and the reply is
    // joined with CRLF.
    for (const QString& line : data.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1String("##")))
            lines.append(line);
    }
    data = lines.join(QStringLiteral("\r\n"));
    return 1;
}

} // namespace qnhost
