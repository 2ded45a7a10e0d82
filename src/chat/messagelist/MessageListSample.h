#pragma once

#include "core/DemoConversation.h"

#include <QList>
#include <QString>
#include <QStringList>

class QQmlEngine;
class QQuickWindow;

namespace vantor {

// A developer's view of the native message list, reached by
// --message-list-sample: MessageListView over the demonstration
// conversation, with one channel more ("markdown", the default) whose replies
// hold every kind of markdown block the list draws.
namespace MessageListSample {

inline constexpr QLatin1StringView markdownChannel {"markdown"};

// The demonstration channels and the markdown one. Messages sent to the
// markdown channel are the user's own (author "local").
class SampleProvider final : public MessageProvider
{
public:
    QCoro::Task<QList<Message>> fetchMessages(QString channelId) override;
    QCoro::Task<Message> sendMessage(QString content, QString channelId) override;

    static QList<Message> markdownConversation();

private:
    MockMessageProvider m_mock;
};

// The channel of --sample-channel ID, else the markdown one.
QString channelFromArguments(const QStringList &arguments);

// A window with the list of `channel`; deleted when closed.
QQuickWindow *showWindow(QQmlEngine &engine, const QString &channel);

} // namespace MessageListSample

} // namespace vantor
