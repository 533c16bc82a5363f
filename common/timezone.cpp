#include "common/timezone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace qn {

void ReadTimeZoneOnce() {
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // ":" + a file: the zone of that file, the one the system uses.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace qn
