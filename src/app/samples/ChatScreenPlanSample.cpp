#include "app/samples/ChatScreenPlanSample.h"

#include "app/samples/ChatScreenSample.h"
#include "app/samples/SampleStandInEngine.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/transcript/MessageNavigation.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <chrono>

namespace vantor::app {

namespace {

// Shared by the stored conversation, the scripted events and the call that opens the session. They
// must agree, or the plan and reply would name a session other than the one on screen.
const QString sessionID = QStringLiteral("q3-report");

QJsonObject turnOf(const QString &user, const QString &reply)
{
    return {{QStringLiteral("user"), user}, {QStringLiteral("reply"), reply}};
}

// Earlier turns long enough that the transcript scrolls.
QJsonObject storedConversation()
{
    const QString numbers = QStringLiteral(
            "Here are the third-quarter numbers from the shared sheet:\n\n"
            "| Region | Revenue | Change |\n|---|---|---|\n"
            "| North | 4.2 M | +6 % |\n| South | 3.1 M | −2 % |\n| West | 5.6 M | +11 % |\n\n"
            "Revenue grew 5.4 % overall. The West region carried most of the growth; "
            "the South region lost two large accounts in August.");
    const QString comparison = QStringLiteral(
            "Compared with the second quarter:\n\n"
            "- **Revenue** rose from 12.2 M to 12.9 M.\n"
            "- **Margin** held at 31 %, as the price change in July offset higher shipping "
            "costs.\n"
            "- **New customers**: 148, up from 121; churn fell to 2.3 %.\n\n"
            "The one open question is whether the South region's loss is seasonal. "
            "Last year's third quarter showed a similar dip that recovered in October.");
    // The title is read back from this object when the session is renamed, so the text is kept in
    // one place.
    return {{QStringLiteral("id"), sessionID},
            {QStringLiteral("agent"), QStringLiteral("main")},
            {QStringLiteral("title"), QStringLiteral("Quarterly report: numbers and summary")},
            {QStringLiteral("turns"),
             QJsonArray {
                     turnOf(QStringLiteral("Collect the Q3 numbers from the shared sheet"),
                            numbers),
                     turnOf(QStringLiteral("Compare them with the second quarter"), comparison)}}};
}

// Wraps one named event of the turn. The script also holds steps of two other shapes, "publish"
// and "delay_ms", which planTurn builds directly.
QJsonObject event(const QString &name, const QJsonObject &data)
{
    return {{QStringLiteral("event"), name}, {QStringLiteral("data"), data}};
}

QJsonObject planStep(const QString &content, const QString &status)
{
    return {{QStringLiteral("content"), content}, {QStringLiteral("status"), status}};
}

// The turn: a work plan with its third step under way, then the reply in
// small pieces, `pauseMs` apart.
QJsonArray planTurn(int pauseMs)
{
    // The steps are listed in playing order: the session start, the plan, the reply pieces with
    // their pauses, and the closing event with the whole reply.
    QJsonArray steps;
    steps.append(
            event(QStringLiteral("session_started"), {{QStringLiteral("session_id"), sessionID}}));
    // Two of the five steps are completed, one is in progress and two are pending, so the plan
    // shows partial progress.
    const QJsonArray plan {
            planStep(QStringLiteral("Collect the Q3 numbers"), QStringLiteral("completed")),
            planStep(QStringLiteral("Compare with the second quarter"),
                     QStringLiteral("completed")),
            planStep(QStringLiteral("Draft the summary for the board"),
                     QStringLiteral("in_progress")),
            planStep(QStringLiteral("Check the figures against the sheet"),
                     QStringLiteral("pending")),
            planStep(QStringLiteral("Send the draft for review"), QStringLiteral("pending"))};
    // This step is keyed "publish" instead of "event" and carries the session id in its own data,
    // which ties the plan to the conversation.
    steps.append(QJsonObject {{QStringLiteral("publish"), QStringLiteral("work_plan.updated")},
                              {QStringLiteral("data"),
                               QJsonObject {{QStringLiteral("session_id"), sessionID},
                                            {QStringLiteral("plan_id"), QStringLiteral("q3-plan")},
                                            {QStringLiteral("revision"), 1},
                                            {QStringLiteral("lifecycle"), QStringLiteral("active")},
                                            {QStringLiteral("steps"), plan}}}});
    // The same text is cut into pieces below and sent whole in the "done" event, so the streamed
    // reply and the final one cannot differ.
    const QString reply = QStringLiteral(
            "## Summary for the board\n\n"
            "Third-quarter revenue reached 12.9 M, up 5.4 % on the second quarter, with the "
            "margin steady at 31 %. The West region led the growth (+11 %), while the South "
            "region fell 2 % after losing two large accounts in August.\n\n"
            "New customers rose to 148 and churn fell to 2.3 %, the lowest this year. The July "
            "price change offset higher shipping costs.\n\n"
            "**Outlook.** Last year's third-quarter dip in the South recovered in October; we "
            "expect the same, and will confirm with the regional team before the meeting.");
    // Only spaces split the text. Line breaks stay inside a word, as in "board", two breaks,
    // "Third-quarter", so the Markdown paragraphs survive the cutting.
    const QStringList words = reply.split(QLatin1Char(' '));
    QString piece;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The space removed by the split is put back after every word but the last, so the pieces
        // joined together equal the reply exactly.
        piece += words.at(i) + (i + 1 < words.size() ? QStringLiteral(" ") : QString());
        // Words gather until the piece has at least 24 characters. The first four words make 19
        // with their spaces, so the fifth is added and the first piece goes out with 40. The last
        // word always sends what has gathered, however short, so no text is lost.
        if (piece.size() < 24 && i + 1 < words.size())
            continue;
        steps.append(event(QStringLiteral("delta"), {{QStringLiteral("text"), piece}}));
        // One pause follows each piece, including the last. With a pause of 0 the steps stay in
        // the script but ask for no wait.
        steps.append(QJsonObject {{QStringLiteral("delay_ms"), pauseMs}});
        piece.clear();
    }
    steps.append(event(QStringLiteral("done"),
                       {{QStringLiteral("reply"), reply},
                        {QStringLiteral("session_id"), sessionID},
                        {QStringLiteral("agent"), QStringLiteral("main")}}));
    return steps;
}

// The quota error on the next message.
QJsonObject quotaRefusal()
{
    // The reset lies 10920 seconds ahead, three hours and two minutes. It is counted from the
    // current UTC time, so it is in the future whenever the sample runs.
    const QString resetAt =
            QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 120).toString(Qt::ISODate);
    const QJsonObject body {{QStringLiteral("error"), QStringLiteral("Monthly quota used up")},
                            {QStringLiteral("code"), QStringLiteral("quota_exceeded")},
                            {QStringLiteral("message"), QStringLiteral("Monthly quota used up")},
                            {QStringLiteral("reset_at"), resetAt}};
    // The outer object names the request to refuse and the answer to give. The error body goes in
    // as compact JSON text, not as a nested object.
    return {{QStringLiteral("method"), QStringLiteral("POST")},
            {QStringLiteral("path"), QStringLiteral("/message")},
            {QStringLiteral("status"), 429},
            {QStringLiteral("body"),
             QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))},
            {QStringLiteral("count"), 1}};
}

// Scrolls the transcript up to the conversation's first message.
void scrollUp(const QPointer<DaemonChatViewModel> &model)
{
    // An empty transcript has no first message to read, so both the model and the list are
    // checked. Callers can therefore call this straight after a wait.
    if (model && !model->messages().isEmpty())
        MessageNavigation::postScrollToMessage(model->messages().constFirst().id);
}

} // namespace

// The arguments are taken by value so that they live in the coroutine for as long as it is
// suspended.
QCoro::Task<> playWorkPlanSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                 bool refuseNextTurn)
{
    using namespace std::chrono_literals;
    // An empty text selects the agent without sending anything.
    QCoro::Task<> selecting = selectMainAgentAndSend(model, QString());
    co_await std::move(selecting);
    QNetworkAccessManager network;
    QCoro::Task<> storing = postSampleControl(
            network, controlPort, QStringLiteral("/control/sessions"), storedConversation());
    co_await std::move(storing);
    if (!model)
        co_return;
    QCoro::Task<> opening =
            model->sessionWindows()->resumeSessionForAgent(sessionID, QStringLiteral("main"));
    co_await std::move(opening);
    if (!model)
        co_return;
    // The sample has no sidebar to bring the title: it is given again, as
    // a rename from the sidebar would.
    DaemonSession row;
    // Only the id and agent are filled in, to identify the session to rename.
    row.id = sessionID;
    row.agent = QStringLiteral("main");
    auto naming = model->sessionActions()->renameSession(
            row, storedConversation().value(u"title").toString());
    co_await std::move(naming);
    if (!model)
        co_return;
    // The quota variant needs the first turn out of the way, so it plays without pauses. Otherwise
    // 450 ms between pieces keeps the reply streaming long enough to scroll.
    const QJsonObject script {{QStringLiteral("steps"), planTurn(refuseNextTurn ? 0 : 450)}};
    QCoro::Task<> scripting = postSampleControl(network, controlPort,
                                                QStringLiteral("/control/turns/script"), script);
    co_await std::move(scripting);
    if (!model)
        co_return;
    const QString ask = QStringLiteral("Draft the summary for the board");
    if (!refuseNextTurn) {
        // Streams on its own; the transcript is scrolled up meanwhile.
        model->turnRunner()->sendMessage(ask);
        // About seven pauses of 450 ms fit into this wait, so some text has arrived and the reply
        // is still growing when the transcript scrolls up. Awaiting the send instead would delay
        // the scroll until the turn was over.
        co_await QCoro::sleepFor(3500ms);
        scrollUp(model);
        co_return;
    }
    auto sending = model->turnRunner()->sendMessage(ask);
    // The turn must finish before the refusal is posted. Both messages use the same route, so an
    // earlier refusal could hit this one instead of the next.
    co_await std::move(sending);
    QCoro::Task<> failing = postSampleControl(network, controlPort, QStringLiteral("/control/fail"),
                                              quotaRefusal());
    co_await std::move(failing);
    if (!model)
        co_return;
    auto refused = model->turnRunner()->sendMessage(QStringLiteral("Add the regional breakdown"));
    co_await std::move(refused);
    co_await QCoro::sleepFor(500ms);
    scrollUp(model);
}

} // namespace vantor::app
