#include "host/shell/displaysnapshot.h"

#include "host/services/devices/patientdisplay.h"
#include "host/services/dialogs/patientdisplaywindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>

namespace quinel {

namespace {

// A deposit of the demo hospital's first stay as the bill shows it, with the WeChat code asked for.
const char* const kDemoMessage =
    "<Send Command=\"Display\" Event=\"103\" AppMode=\"2\" Status=\"0\" ShowQRCode=\"1\"><PatientInfo>"
    "<住院号>1101</住院号><姓名>王建国</姓名><年龄>48</年龄><费别>自费</费别><基本账户>3000</基本账户>"
    "<合计>3000</合计><应付>3000</应付><实收>3000</实收></PatientInfo><Rate><基本账户>3000</基本账户></Rate>"
    "</Send>";

} // namespace

int SnapshotPatientDisplay(const QString& file, QTextStream& err) {
    auto device = std::make_shared<qnhost::PatientDisplayDevice>();
    qnhost::PatientDisplayWindow window(device);
    window.show();
    if (device->Receive(QString::fromUtf8(kDemoMessage)) != 1) {
        err << QStringLiteral("显示屏没有接受演示消息") << Qt::endl;
        return 1;
    }
    QApplication::processEvents();
    if (!window.grab().save(file, "PNG")) {
        err << QStringLiteral("无法写入图片: %1").arg(file) << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace quinel
