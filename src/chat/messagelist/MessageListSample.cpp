/*
 * Opens a window with the message list over a canned conversation, and supplies that conversation.
 * The provider answers one channel from a fixed set of messages and passes the others on to the
 * mock provider. The view model loads and sends through it, while the QML window receives the
 * model and the two row actions as initial properties. Retry and edit go back into the model as
 * ordinary sends, so they take the same path as new text.
 */
#include "chat/messagelist/MessageListSample.h"

#include "chat/messagelist/MessageListViewModel.h"
#include "chat/transcript/MessageActions.h"
#include "core/Json.h"

#include <QDateTime>
#include <QQuickView>
#include <QScreen>

namespace vantor::MessageListSample {

namespace {

// The age counts back from the moment of the call, so every fetch of the markdown channel gives
// fresh times: 40 minutes becomes addSecs(-2400).
Message sampleMessage(const QString &id, const User &author, qint64 minutesAgo,
                      const QString &content)
{
    Message m;
    m.id = id;
    m.channelID = QString(markdownChannel);
    m.author = author;
    m.content = content;
    m.timestamp = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return m;
}

// The id "local" is what marks a message as the user's own: the retry and edit conditions below
// compare it, and so does MessageRowState::isLocal.
User localUser()
{
    return User {QStringLiteral("local"), QStringLiteral("You"), std::nullopt, true};
}

} // namespace

QList<Message> SampleProvider::markdownConversation()
{
    const User agent {QStringLiteral("agent-writer"), QStringLiteral("Writer"), std::nullopt, true};
    // 34 items are four more than the 30 that MessageHeightEstimate::maxListItems allows for,
    // while the whole text stays far below its 3000 byte limit. Fewer than 31 items would no
    // longer reach past that cap.
    QString longList;
    for (int i = 1; i <= 34; ++i)
        longList += QStringLiteral("- Step %1 of the checklist\n").arg(i);
    // The ids must differ from each other, because the view model keeps parsed markdown and
    // citations by message id.
    QList<Message> messages {
            sampleMessage(QStringLiteral("md-1"), localUser(), 40,
                          QStringLiteral("Can you summarise the release plan with the numbers "
                                         "and a short **script** to check it?")),
            sampleMessage(
                    QStringLiteral("md-2"), agent, 39,
                    QStringLiteral("# Release plan\n\nThe release goes out in **three** stages; "
                                   "each one waits for the *smoke tests*. See the "
                                   "[release notes](https://example.org/notes) for details.\n\n"
                                   "## Stages\n\n"
                                   "| Stage | Audience | Share |\n"
                                   "| --- | --- | --- |\n"
                                   "| Canary | Staff | 1% |\n"
                                   "| Early | Opted-in users | 10% |\n"
                                   "| General | Everyone | 100% |\n\n"
                                   "> Roll back at once when the error rate doubles.\n\n"
                                   "```bash\n./check-release --stage canary\n"
                                   "./check-release --stage early --strict\n```\n\n"
                                   "1. Tag the build\n2. Publish the notes\n3. Watch the "
                                   "dashboards\n\n---\n\nThat is all for now.\n\n## Sources\n"
                                   "[1] Release handbook (https://example.org/handbook)\n")),
            // Longer than a bubble shows folded: "Show more…" under it.
            sampleMessage(QStringLiteral("md-3"), localUser(), 20,
                          QStringLiteral("And the full checklist, please, with for each stage:\n"
                                         "- who signs it off\n- the dashboards to watch\n"
                                         "- the error rate that stops it\n- how long it waits\n"
                                         "- who is told when it starts\n- who is told when it "
                                         "ends\n- the rollback command\n- the smoke tests\n"
                                         "- the people on call\n- the notes to publish\n"
                                         "- the channel for questions")),
            sampleMessage(QStringLiteral("md-4"), agent, 19,
                          QStringLiteral("### Checklist\n\n") + longList),
            sampleMessage(QStringLiteral("md-5"), localUser(), 2,
                          QStringLiteral("Thanks! `ship it` when the canary is green.")),
    };
    return messages;
}

QCoro::Task<QList<Message>> SampleProvider::fetchMessages(QString channelId)
{
    if (channelId == markdownChannel)
        co_return markdownConversation();
    auto fetch = m_mock.fetchMessages(channelId);
    co_return co_await fetch;
}

// The mock makes the message for either kind of channel. An exception from it passes through the
// co_await to the caller; MessageListViewModel::send turns it into a false result.
QCoro::Task<Message> SampleProvider::sendMessage(QString content, QString channelId)
{
    auto sending = m_mock.sendMessage(content, channelId);
    Message sent = co_await sending;
    // Only the author is changed here and nothing is stored. The conversation is built anew for
    // each fetch, so loading the markdown channel again drops what was sent to it.
    if (channelId == markdownChannel)
        sent.author = localUser();
    co_return sent;
}

QString channelFromArguments(const QStringList &arguments)
{
    // The first occurrence counts, and the argument after it is taken as it stands. With the flag
    // at index 1 of three arguments, index 2 is returned; a flag in last place has no value and
    // gives the markdown channel.
    const qsizetype at = arguments.indexOf(QStringLiteral("--sample-channel"));
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return QString(markdownChannel);
}

// The returned window deletes itself once it is hidden, so a caller must not use the pointer after
// that.
QQuickWindow *showWindow(QQmlEngine &engine, const QString &channel)
{
    auto *window = new QQuickView(&engine, nullptr);
    auto *provider = new SampleProvider;
    auto *model = new MessageListViewModel(*provider, window);
    QObject::connect(window, &QObject::destroyed, [provider] { delete provider; });
    // Retry and edit resend the text as a new message of the channel.
    auto *retry = new RetryMessageAction(
            [model, channel](const Message &message) {
                model->startSend(message.content, channel);
            },
            [](const Message &message) { return message.author.id == u"local"; }, window);
    // Both handlers hold their own copy of the channel, since the parameter is a reference that
    // they outlive. The message being edited is ignored: only the new text is sent.
    auto *edit = new EditMessageAction(
            [model, channel](const Message &, const QString &text) {
                model->startSend(text, channel);
            },
            [](const Message &message) { return message.author.id == u"local"; }, window);

    window->setTitle(QStringLiteral("Vantor Dadeziz — Message list sample"));
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    // As tall as the screen allows: more of the sample in one view.
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    // A screen height of 1440 is used in full and one of 4000 is cut to 2400. Without a screen the
    // default QRect is invalid and 700 is taken.
    window->resize(1100, screen.isValid() ? qMin(screen.height(), 2400) : 700);
    // Must come before setSource, which creates the root object: initial properties are applied
    // during that creation.
    window->setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(model)},
                                  {QStringLiteral("channelID"), channel},
                                  {QStringLiteral("retryAction"), QVariant::fromValue(retry)},
                                  {QStringLiteral("editAction"), QVariant::fromValue(edit)}});
    window->setSource(
            QUrl(QStringLiteral("qrc:/Vantor/Chat/messagelist/MessageListSampleWindow.qml")));
    // Any hiding counts, not just closing. The deletion is deferred because the window is still
    // emitting this signal.
    QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    // The load runs at once up to its first suspension, so the loading state is already set before
    // the window is shown.
    model->startLoad(channel);
    window->show();
    return window;
}

} // namespace vantor::MessageListSample
