// The side chat panel end to end in a shown window: a question about a
// passage goes to the stand-in engine, the scripted answer streams into the
// panel's own web transcript, the scripted approval shows the card, and
// Allow reaches the engine's approval route.
#include "chat/ChatModelFixture.h"
#include "chat/sidechat/ConversationSideChatPanelModel.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "platform/WebEngine.h"
#include "support/StubEngineProcess.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// Runs the real panel, chat model and web transcript against a stub engine process that answers
// from a script. The order matters: the stub's port is in the environment before the model exists,
// the script recorder is connected before the question is sent, and the scripted answer is in
// place before that too. What the page receives is judged by the scripts sent to it, and the
// decision by the request that the stub recorded. The waits poll, because the engine and the web
// page run in processes of their own.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

// Depth-first search of the visual tree; gives the first item with this name, or null.
QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestSideChatPanelWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerStreamsIntoThePanelsPage()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        chattest::Fixture fixture;
        fixture.model.setSupportsConversationContextActions(true);
        // The state keeps its preferences in the fixture's defaults, so the fixture is declared
        // first and outlives it.
        ConversationSideChatState state(nullptr, {&fixture.defaults, nullptr});
        MessageTextAnchor passage;
        passage.id = u"p1"_qs;
        passage.messageId = u"m1"_qs;
        passage.selectedText = u"Weekly adoption doubled"_qs;
        state.begin(passage, u"S"_qs, 3);
        MessageWebViewModel web;

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantor.Chat\n"
                          "ConversationSideChatPanel { width: 440; height: 760 }\n",
                          QUrl(u"qrc:/tests/SideChatPanel.qml"_qs));
        // The state, the chat model and the web view model are passed as plain pointers; all three
        // are declared above and so outlive the panel.
        std::unique_ptr<QQuickItem> panel(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"sideChatState"_qs, QVariant::fromValue(&state)},
                         {u"chatModel"_qs, QVariant::fromValue<QObject *>(&fixture.model)},
                         {u"webViewModel"_qs, QVariant::fromValue(&web)}})));
        QVERIFY2(panel, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(440, 760);
        panel->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(findItem(panel.get(), u"sideChatAnchorChip"_qs)->isVisible());
        // The transcript item exists from the start, even while the empty
        // state covers it; its page may get ready before or after the question.
        QTRY_VERIFY_WITH_TIMEOUT(web.coordinator, 30000);
        QStringList scripts;
        // Can be connected only once the coordinator exists, and must be before the question goes
        // out, or scripts of the answer could be missed.
        connect(web.coordinator, &MessageWebViewCoordinator::scriptSent, this,
                [&](const QString &script) { scripts.append(script); });

        // The answer comes in two pieces, so finding "after onboarding." in the scripts later
        // shows that the second one arrived as well.
        const QJsonObject answer {
                {u"deltas"_qs, QJsonArray {u"Adoption doubled "_qs, u"after onboarding."_qs}},
                {u"approval"_qs,
                 QJsonObject {{u"request_id"_qs, u"side-ap-1"_qs},
                              {u"tool"_qs, u"read_file"_qs},
                              {u"args"_qs, u"{\"path\":\"report.csv\"}"_qs}}},
                {u"done"_qs, true}};
        stub.controlCall("POST", u"/control/side-chat/answer"_qs, QJsonDocument(answer).toJson());
        auto *model = panel->property("model").value<ConversationSideChatPanelModel *>();
        model->setDraft(u"Why?"_qs);
        model->sendDraft();
        // The chip goes as soon as the question is sent, without waiting for the engine.
        QVERIFY(!findItem(panel.get(), u"sideChatAnchorChip"_qs)->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(state.pendingApproval(), 30000);
        QQuickItem *card = findItem(panel.get(), u"SideChatApprovalCard"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 20000);
        QVERIFY(findItem(panel.get(), u"sideChatConversation"_qs)->isVisible());
        // The page loads in the browser's own process, which can take long on a cold start, so
        // this wait gets the largest limit.
        QVERIFY(QTest::qWaitFor([&] { return web.isReady(); }, 120000));
        QTRY_VERIFY_WITH_TIMEOUT(scripts.join(u'\n').contains(u"after onboarding."_qs), 30000);

        // The answer is held open by the approval until a decision comes, which is why sending is
        // seen to end only after this press.
        QMetaObject::invokeMethod(findItem(card, u"sideChatAllow"_qs), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!state.pendingApproval(), 30000);
        QVERIFY(!card->isVisible());
        // The stub keeps the request's body as a string, so the JSON inside it is parsed
        // separately. The id must be the one from the script above.
        const QJsonObject decision =
                QJsonDocument::fromJson(
                        stub.lastRequest(u"/approval"_qs).value(u"body"_qs).toString().toUtf8())
                        .object();
        QCOMPARE(decision.value(u"request_id"_qs).toString(), u"side-ap-1"_qs);
        QCOMPARE(decision.value(u"decision"_qs).toString(), u"allow"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isSending(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(scripts.contains(u"setStreamingState(false)"_qs), 20000);
        // Once streaming has ended, the page's messages must be the same as the state's, with
        // nothing left behind from the partial answer.
        QCOMPARE(web.messages, state.webMessages());
        // The window is declared after the panel and would otherwise be destroyed first, so the
        // panel is taken down by hand while its window still exists.
        panel.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }
};

// Written out instead of using a Qt Test macro, because the URL scheme, the shared OpenGL contexts
// and the web engine's setup all have to come before the application object is constructed.
int main(int argc, char **argv)
{
    VantorImageSchemeHandler::registerUrlScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestSideChatPanelWeb test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_side_chat_panel_web.moc"
