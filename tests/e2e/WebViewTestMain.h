#pragma once

#include "app/shell/AppSetup.h"
#include "platform/WebEngine.h"

#include <QApplication>
#include <QTest>

// The entry point of a test that shows the web transcript: the web engine is
// prepared before the application object, and opened once it exists.
#define VANTOR_WEB_VIEW_TEST_MAIN(TestClass)               \
    int main(int argc, char **argv)                        \
    {                                                      \
        vantor::app::setApplicationIdentity();             \
        vantor::app::prepareForWebViews();                 \
        QApplication application(argc, argv);              \
        if (!vantor::platform::WebEngine::shared().load()) \
            return 1;                                      \
        TestClass test;                                    \
        return QTest::qExec(&test, argc, argv);            \
    }
