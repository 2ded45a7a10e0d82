// The floors of the window benchmark (scripts/bench-window): the least Qt
// Quick windows the application's window is held against, started the same
// way and marked the same way (core/WindowProbe.h, VANTOR_WINDOW_PROBE=1).
//
//   bench_window_floor textarea    a window with one TextArea that has the
//                                  focus; "composer-key" marks its first key
//   bench_window_floor webengine   a window with one WebEngineView showing a
//                                  short page; "page-ready" once it loaded
#include "core/WindowProbe.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <cstring>

namespace {

class FirstKey final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWindowType())
            vantor::windowprobe::markOnce("composer-key");
        return false;
    }
};

const char kTextArea[] = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 1400; height: 900; visible: true
    TextArea { anchors.fill: parent; focus: true; placeholderText: "Message" }
})";

const char kWebEngine[] = R"(
import QtQuick
import QtWebEngine
Window {
    width: 1400; height: 900; visible: true
    WebEngineView {
        anchors.fill: parent
        url: "data:text/html,<p>floor</p>"
        onLoadingChanged: info => { if (info.status === WebEngineView.LoadSucceededStatus) Qt.application.name = "loaded" }
    }
})";

} // namespace

int main(int argc, char **argv)
{
    const bool web = argc > 1 && std::strcmp(argv[1], "webengine") == 0;
    if (!web && !(argc > 1 && std::strcmp(argv[1], "textarea") == 0)) {
        std::fputs("usage: bench_window_floor textarea|webengine\n", stderr);
        return 2;
    }
    if (web) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QtWebEngineQuick::initialize();
    }
    QGuiApplication app(argc, argv);
    FirstKey firstKey;
    app.installEventFilter(&firstKey);
    // The page's load is seen through the application name the page sets.
    QObject::connect(&app, &QCoreApplication::applicationNameChanged, &app, [] {
        if (QCoreApplication::applicationName() == u"loaded")
            vantor::windowprobe::markOnce("page-ready");
    });
    QQmlApplicationEngine engine;
    engine.loadData(web ? QByteArray(kWebEngine) : QByteArray(kTextArea));
    if (engine.rootObjects().isEmpty())
        return 1;
    vantor::windowprobe::mark("qml-loaded");
    return app.exec();
}
