// The floors of the window benchmark (scripts/bench-window): the least Qt
// Quick windows the application's window is held against, started the same
// way and marked the same way (core/WindowProbe.h, VANTOR_WINDOW_PROBE=1).
//
//   bench_window_floor textarea        a window with one TextArea that has
//                                      the focus; "composer-key" marks its
//                                      first key
//   bench_window_floor_web webengine   a window with one WebEngineView
//                                      showing a short page; "page-ready"
//                                      once it loaded; a click's release
//                                      ("floor-release") changes its line,
//                                      and "floor-drawn" comes once the
//                                      frame after the one that drew it
//                                      begins (the end the application's
//                                      opens are timed to)
// The text area's floor is a program of its own, built without the web
// engine: linking that library alone adds some 20 ms of loading and
// relocation before main, which a minimal Qt Quick window does not have.
#include "core/WindowProbe.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#ifdef VANTOR_FLOOR_WEB_VIEW
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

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
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            vantor::windowprobe::mark("floor-release");
        return false;
    }
};

#ifndef VANTOR_FLOOR_WEB_VIEW
const char kMode[] = "textarea";
const char kWindow[] = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 1400; height: 900; visible: true
    TextArea { anchors.fill: parent; focus: true; placeholderText: "Message" }
})";
#else
const char kMode[] = "webengine";
const char kWindow[] = R"(
import QtQuick
import QtWebEngine
Window {
    width: 1400; height: 900; visible: true
    WebEngineView {
        anchors.fill: parent
        url: "data:text/html,<p id=line>floor</p><script>var n = 0; addEventListener('mouseup', function () { n++; document.getElementById('line').textContent = 'floor ' + n; requestAnimationFrame(function () { requestAnimationFrame(function () { document.title = 'drawn ' + n; }); }); });</script>"
        onLoadingChanged: info => { if (info.status === WebEngineView.LoadSucceededStatus) Qt.application.name = "loaded" }
        onTitleChanged: if (title.startsWith("drawn ")) Qt.application.name = title
    }
})";
#endif

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], kMode) != 0) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], kMode);
        return 2;
    }
#ifdef VANTOR_FLOOR_WEB_VIEW
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
#endif
    QGuiApplication app(argc, argv);
    FirstKey firstKey;
    app.installEventFilter(&firstKey);
    // The page's load is seen through the application name the page sets.
    QObject::connect(&app, &QCoreApplication::applicationNameChanged, &app, [] {
        const QString name = QCoreApplication::applicationName();
        if (name == u"loaded")
            vantor::windowprobe::markOnce("page-ready");
        else if (name.startsWith(u"drawn "))
            vantor::windowprobe::mark("floor-drawn", name.mid(6).toLatin1());
    });
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray(kWindow));
    if (engine.rootObjects().isEmpty())
        return 1;
    vantor::windowprobe::mark("qml-loaded");
    return app.exec();
}
