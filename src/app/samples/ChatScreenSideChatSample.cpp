/*
 * Plays a side chat about passages of a stored reply. It stores and opens a session, scripts the
 * side chat's answer, then works through the view and panel found in the window: it quotes a
 * passage, asks a question, waits for the approval request and quotes a second passage. If asked
 * to, it also allows the request. The answer must be scripted before the question is sent. The
 * window, view, panel and model can each vanish during a wait, so they are held by guarded
 * pointers.
 */
#include "app/samples/ChatScreenSideChatSample.h"

#include "app/samples/ChatScreenSample.h"
#include "app/samples/SampleStandInEngine.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/sidechat/ConversationSideChatPanelModel.h"
#include "chat/sidechat/ConversationSideChatState.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <chrono>

namespace vantor::app {

namespace {

const QString kSession = QStringLiteral("launch-review");
// This text is both the stored reply and the text in which passages are located, so a quoted
// passage has to occur in it word for word.
const QString kReply = QStringLiteral(
        "The launch went well. Weekly adoption doubled after the shorter onboarding flow "
        "shipped, and churn in the first month fell by a third. Support tickets rose for two "
        "days around the billing change, then settled below the old level.");

// Builds the anchor a selection in the reply would give. The end offset is one past the last
// character: "Weekly adoption doubled" starts at 22 and has 23 characters, so it spans 22 to 45.
MessageTextAnchor passage(const QString &id, const QString &messageID, const QString &text)
{
    MessageTextAnchor anchor;
    anchor.id = id;
    anchor.messageId = messageID;
    anchor.selectedText = text;
    const qsizetype start = kReply.indexOf(text);
    // A passage that is not found gives -1, which is raised to 0 so that the offsets never become
    // negative.
    anchor.startOffset = std::max<qsizetype>(0, start);
    anchor.endOffset = anchor.startOffset + text.size();
    return anchor;
}

// Searches all descendants of the window and gives a null pointer when the window is gone or holds
// no such object. The result turns null by itself if the object is destroyed later.
template<typename T>
QPointer<T> findInWindow(const QPointer<QObject> &window)
{
    return window ? QPointer<T>(window->findChild<T *>()) : QPointer<T>();
}

} // namespace

QCoro::Task<> playSideChatSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                 QPointer<QObject> window, bool allow)
{
    using namespace std::chrono_literals;
    QCoro::Task<> selecting = selectMainAgentAndSend(model, QString());
    co_await std::move(selecting);
    QNetworkAccessManager network;
    const QJsonObject stored {
            {QStringLiteral("id"), kSession},
            {QStringLiteral("agent"), QStringLiteral("main")},
            {QStringLiteral("title"), QStringLiteral("Launch review")},
            {QStringLiteral("turns"),
             QJsonArray {QJsonObject {
                     {QStringLiteral("user"), QStringLiteral("Summarize how the launch went")},
                     {QStringLiteral("reply"), kReply}}}}};
    QCoro::Task<> storing =
            postSampleControl(network, controlPort, QStringLiteral("/control/sessions"), stored);
    co_await std::move(storing);
    if (!model)
        co_return;
    QCoro::Task<> opening =
            model->sessionWindows()->resumeSessionForAgent(kSession, QStringLiteral("main"));
    co_await std::move(opening);
    co_await QCoro::sleepFor(1500ms);
    // The stand-in's side chat route stands for an engine that offers it.
    if (model)
        model->setSupportsConversationContextActions(true);

    // The script streams four pieces of text and also carries an approval request, which the
    // second half of the sample waits for.
    const QJsonObject answer {
            {QStringLiteral("deltas"),
             QJsonArray {QStringLiteral("Mostly the **onboarding change**. "),
                         QStringLiteral("The new flow cut setup from five steps to two, "),
                         QStringLiteral("so more trial users reached their first task. "),
                         QStringLiteral("Let me check the weekly numbers in the report.")}},
            {QStringLiteral("approval"),
             QJsonObject {{QStringLiteral("request_id"), QStringLiteral("side-ap-1")},
                          {QStringLiteral("tool"), QStringLiteral("read_file")},
                          {QStringLiteral("args"),
                           QStringLiteral("{\"path\":\"/home/u/Reports/launch-weekly.csv\"}")}}},
            {QStringLiteral("done"), true}};
    QCoro::Task<> scripting = postSampleControl(
            network, controlPort, QStringLiteral("/control/side-chat/answer"), answer);
    co_await std::move(scripting);

    const QPointer<DaemonChatView> view = findInWindow<DaemonChatView>(window);
    if (!view || !model || model->messages().isEmpty())
        co_return;
    // Both passages are anchored to this message. It is the stored reply, the last message of the
    // opened session.
    const QString replyID = model->messages().last().id;
    view->openSideChatFromSelection(
            passage(QStringLiteral("p1"), replyID, QStringLiteral("Weekly adoption doubled")));
    QPointer<ConversationSideChatPanelModel> panel;
    // The panel is not expected to exist right after the call, so it is looked for every 100 ms,
    // for up to 5 seconds.
    for (int i = 0; i < 50 && !panel; ++i) {
        co_await QCoro::sleepFor(100ms);
        panel = findInWindow<ConversationSideChatPanelModel>(window);
    }
    if (!panel)
        co_return;
    co_await QCoro::sleepFor(800ms);
    panel->setDraft(QStringLiteral("Why did adoption double?"));
    panel->sendDraft();

    // Waits up to 10 seconds for the approval. If none appears, the second passage is still added.
    for (int i = 0; i < 100; ++i) {
        co_await QCoro::sleepFor(100ms);
        if (!view || !panel)
            co_return;
        if (view->sideChatState()->pendingApproval())
            break;
    }
    if (!view)
        co_return;
    // Normally quoted while the approval is still open, so the panel shows both at once.
    view->openSideChatFromSelection(
            passage(QStringLiteral("p2"), replyID, QStringLiteral("churn in the first month")));
    // Leaves the request unanswered on screen.
    if (!allow)
        co_return;
    co_await QCoro::sleepFor(1500ms);
    // The request may have been settled during the wait, for instance by hand in the window, so it
    // is checked again before it is read.
    if (!panel || !view || !view->sideChatState()->pendingApproval())
        co_return;
    // Copied first, so its fields stay valid even if answering clears the pending request.
    const SideChatApprovalRequest request = *view->sideChatState()->pendingApproval();
    panel->answerApproval(request.requestID, request.tool, request.args, QStringLiteral("allow"));
}

} // namespace vantor::app
