#pragma once

// What the chat screen's end-to-end tests share: the stand-in engine started
// for the process, the sample window over a real chat session model and the
// web transcript, and typing into its composer as a person would.
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/samples/ChatScreenSample.h"
#include "app/shell/AppSetup.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace vantor::test {

// English texts, the composer key monitor, and the stand-in engine over
// `engineHome`, which the window's engine client is pointed at; null when
// the engine did not start.
inline std::unique_ptr<StubEngineProcess> startChatScreenEngine(const QString &engineHome)
{
    app::installTranslations(*QCoreApplication::instance(), {QStringLiteral("en")});
    app::ComposerKeyMonitor::installForApplication();
    qputenv("ORLO_STUB_ENGINE_HOME", engineHome.toUtf8());
    auto stub = std::make_unique<StubEngineProcess>();
    if (!stub->start())
        return nullptr;
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub->port()));
    return stub;
}

// Types `text` into the composer on screen in `window`, key by key.
inline void typeIntoComposer(QQuickWindow *window, const QString &text)
{
    QQuickItem *item = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((item = visibleItem(window, QStringLiteral("composerEditor"))), 15000);
    item->forceActiveFocus();
    QTRY_VERIFY_WITH_TIMEOUT(item->hasActiveFocus(), 20000);
    // The composer takes the focus by itself shortly after it appears.
    QTest::qWait(400);
    item->forceActiveFocus();
    QTRY_VERIFY_WITH_TIMEOUT(item->hasActiveFocus(), 20000);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(item->property("text").toString(), text, 20000);
}

// The sample window hosting the chat screen, with the engine's "main" agent
// selected.
class ChatScreenWindow
{
public:
    // False when the window or its screen did not come up.
    bool open(const QString &engineHome)
    {
        host = std::make_unique<app::ChatScreenHost>(engineHome);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        if (!host->showWindow(*engine) || engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        if (!window || !QTest::qWaitForWindowExposed(window, 20000))
            return false;
        // Keys go to the window a person types into, the active one: a
        // window shown without a window manager is not always given the
        // keyboard, and a text field of an inactive window drops keys.
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window, 20000))
            return false;
        auto *screen = window->findChild<QQuickItem *>(QStringLiteral("chatScreen"));
        view = screen ? screen->property("view").value<DaemonChatView *>() : nullptr;
        if (!view)
            return false;
        wait(model().chatAgents()->loadAgents());
        for (const DaemonChatViewModel::AgentItem &agent : model().agents()) {
            if (agent.name == u"main")
                wait(model().selectAgent(agent));
        }
        return model().selectedAgent() && model().selectedAgent()->name == u"main";
    }

    void close()
    {
        view = nullptr;
        window = nullptr;
        engine.reset();
        host.reset();
    }

    DaemonChatViewModel &model() { return host->model(); }

    // The composer's text editor on screen (the new-session pane's or the
    // column's).
    QQuickItem *editor() { return visibleItem(window, QStringLiteral("composerEditor")); }
    QString composerText()
    {
        QQuickItem *item = editor();
        return item ? item->property("text").toString() : QString();
    }
    void type(const QString &text) { typeIntoComposer(window, text); }

    std::unique_ptr<app::ChatScreenHost> host;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    DaemonChatView *view = nullptr;
};

} // namespace vantor::test
