#pragma once

#include "chat/messagelist/MessageTableDataSource.h"
#include "design/markdown/MarkdownCache.h"

#include <QHash>
#include <QQmlEngine>

#include <QCoroTask>

namespace vantor {

class MessageProvider;

// The native message list's model: one channel's messages from a message
// provider, each reply's trailing sources section split off into citations,
// and every message's markdown parsed before the message shows, so the
// table never parses while it draws. Loads may overlap; only the newest
// publishes its list and ends the loading state. GUI thread only.
class MessageListViewModel : public vantor::MessageTableDataSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with its provider from C++")

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(qint64 loadGeneration READ loadGeneration NOTIFY loadGenerationChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)

public:
    // `provider` must outlive the model.
    explicit MessageListViewModel(MessageProvider &provider, QObject *parent = nullptr);

    QList<Message> messages() const override { return m_messages; }
    const ParsedMarkdown *renderedContent(const QString &messageID) const override;
    QList<ParsedCitation> citations(const QString &messageID) const override;
    bool isApprovalResolved(const QString &requestID) const override;

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    qint64 loadGeneration() const { return m_loadGeneration; }
    int messageCount() const { return int(m_messages.size()); }
    MarkdownCache &markdownCache() { return m_markdownCache; }

    // Replaces the list with the channel's messages. Never throws; a failure
    // of the newest load empties the list and sets loadFailed.
    QCoro::Task<> load(QString channelID);
    // Sends one message and appends what the provider made of it (replacing
    // an entry of the same id). False when the provider failed; the list is
    // then unchanged.
    QCoro::Task<bool> send(QString text, QString channelID);

    // The same, for QML: the outcome arrives as sendFinished.
    Q_INVOKABLE void startLoad(const QString &channelID);
    Q_INVOKABLE void startSend(const QString &text, const QString &channelID);

Q_SIGNALS:
    void isLoadingChanged();
    void loadFailedChanged();
    void loadGenerationChanged();
    void sendFinished(bool sent, const QString &text);

private:
    Message splitSources(const Message &message);
    void setMessages(QList<Message> messages);
    void setIsLoading(bool loading);
    void setLoadFailed(bool failed);

    MessageProvider &m_provider;
    MarkdownCache m_markdownCache;
    QList<Message> m_messages;
    QHash<QString, QList<ParsedCitation>> m_citations;
    // Parsed markdown handed out by renderedContent, kept until the next
    // change of the list so the pointer stays valid while a row is filled.
    mutable QHash<QString, ParsedMarkdown> m_renderedCopies;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    qint64 m_loadGeneration = 0;
};

} // namespace vantor
