#pragma once

#include <QCoreApplication>

// Socket code needs an application object for its event loop; GoogleTest's main makes none.
// Call at the start of a test (or SetUpTestSuite); creates one QCoreApplication per process.
inline void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "postello-test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
