#pragma once

#include <QApplication>

#include <gtest/gtest.h>

// The one QApplication of a test program that uses widgets, created on first use. Tests
// run with QT_QPA_PLATFORM=offscreen (set by ctest), so no display is needed. It is never
// destroyed: destroying it among the static destructors at exit crashes inside Qt.
inline QApplication &guiTestApp()
{
    static int argc = 1;
    static char name[] = "postello-test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// Creates the application before the first test, so fixtures may hold widgets and
// printers as members (ctest runs each test alone).
class GuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { guiTestApp(); }
};
inline ::testing::Environment *const guiTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

