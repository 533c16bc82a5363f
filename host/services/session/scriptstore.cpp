#include "host/services/session/scriptstore.h"

#include <QDir>
#include <QFile>

namespace qnhost {

std::optional<QString> ScriptStore::Read(int no) const {
    if (no <= 0 || folder_.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder_).filePath(QStringLiteral("%1.sql").arg(no, 4, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Scripts end their lines as the package does, so texts it appends and searches line up.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

QString ScriptStore::MissingText(int no) {
    return QStringLiteral("脚本[%1]不存在").arg(no);
}

} // namespace qnhost
