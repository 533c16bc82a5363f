// Test entry: one application object for the whole run. Targets with windows get a (headless
// unless a display is asked for) GUI application; the others a core application, so nothing
// there can need a widget.
#include "common/timezone.h"

#ifdef QN_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qn::ReadTimeZoneOnce(); // as the host does
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
