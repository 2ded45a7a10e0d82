#pragma once

#include "app/shell/AppSetup.h"
#include "chat/transcript/VantorImageSchemeHandler.h"

#include <QApplication>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// The entry point of a test that shows the web transcript: the web engine is
// set up before the application object.
#define VANTOR_WEB_VIEW_TEST_MAIN(TestClass)                        \
    int main(int argc, char **argv)                                 \
    {                                                               \
        vantor::app::setApplicationIdentity();                      \
        vantor::VantorImageSchemeHandler::registerUrlScheme();      \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        QtWebEngineQuick::initialize();                             \
        QApplication application(argc, argv);                       \
        TestClass test;                                             \
        return QTest::qExec(&test, argc, argv);                     \
    }
