// Test entry: widgets run offscreen; one application object for every test.
#include "books/line_owner.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "tests/support/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    HvApplication app(argc, argv);
    registerAllForms();
    // The test program's own workstation; Workstation (workstation.h) plays others.
    setWorkstationMark(QStringLiteral("station-main"));
    // No test may wait for a window: dialogs nobody scripted fail the test.
    RefuseAllDialogs refuseDialogs;
    Modal::setHandler(&refuseDialogs);
    RefuseAllBoxes refuseBoxes;
    Msg::setHandler(&refuseBoxes);
    return RUN_ALL_TESTS();
}
