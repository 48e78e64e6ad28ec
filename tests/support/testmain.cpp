// Test entry: widgets run offscreen; one application object for every test.
#include "platform/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    HvApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
