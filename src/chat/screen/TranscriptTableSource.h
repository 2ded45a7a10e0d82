#pragma once

#include "chat/messagelist/MessageTableDataSource.h"
#include "chat/transcript/CardActions.h"
#include "chat/transcript/MessageActions.h"
#include "design/markdown/MarkdownCache.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>

namespace vantor {

class DaemonMessagesPane;
class MessageWebViewModel;

// The chat screen's messages for the native table (--native-transcript): the
// pane's messages with their markdown parsed here first (the page parses in
// its own script), the web view model's citations and approval answers, and
// the card, retry and edit actions over the same callbacks the page uses.
// A changed list is published once its markdown is ready; a newer change
// replaces one still parsing. GUI thread only.
class TranscriptTableSource : public vantor::MessageTableDataSource
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(vantor::DaemonMessagesPane *pane READ pane WRITE setPane NOTIFY paneChanged)
    Q_PROPERTY(vantor::ApprovalAction *approvalAction READ approvalAction CONSTANT)
    Q_PROPERTY(vantor::ApprovalResolvedCheck *approvalResolvedCheck READ approvalResolvedCheck
                       CONSTANT)
    Q_PROPERTY(vantor::QuestionAction *questionAction READ questionAction CONSTANT)
    Q_PROPERTY(vantor::QuestionResolvedCheck *questionResolvedCheck READ questionResolvedCheck
                       CONSTANT)
    Q_PROPERTY(vantor::RetryMessageAction *retryAction READ retryAction CONSTANT)
    Q_PROPERTY(vantor::EditMessageAction *editAction READ editAction CONSTANT)

public:
    explicit TranscriptTableSource(QObject *parent = nullptr);

    DaemonMessagesPane *pane() const { return m_pane; }
    void setPane(DaemonMessagesPane *pane);

    QList<Message> messages() const override { return m_messages; }
    const ParsedMarkdown *renderedContent(const QString &messageID) const override;
    QList<ParsedCitation> citations(const QString &messageID) const override;
    bool isApprovalResolved(const QString &requestID) const override;

    ApprovalAction *approvalAction() const { return m_approvalAction; }
    ApprovalResolvedCheck *approvalResolvedCheck() const { return m_approvalCheck; }
    QuestionAction *questionAction() const { return m_questionAction; }
    QuestionResolvedCheck *questionResolvedCheck() const { return m_questionCheck; }
    RetryMessageAction *retryAction() const { return m_retry; }
    EditMessageAction *editAction() const { return m_edit; }

    // Parses what changed and publishes the pane's current list.
    void refresh();
    // A card answered from the keyboard lost the controls that had it: the
    // screen gives the keyboard to its composer, as it does for the page.
    Q_INVOKABLE void returnKeyboard();

Q_SIGNALS:
    void paneChanged();

private:
    QCoro::Task<> publish(QList<Message> messages, quint64 generation);
    MessageWebViewModel *webModel() const;
    void announceAnswers();

    QPointer<DaemonMessagesPane> m_pane;
    MarkdownCache m_markdownCache;
    QList<Message> m_messages;
    // The content each id was last parsed from.
    QHash<QString, QString> m_parsedContent;
    mutable QHash<QString, ParsedMarkdown> m_renderedCopies;
    quint64 m_generation = 0;
    ApprovalAction *m_approvalAction = nullptr;
    ApprovalResolvedCheck *m_approvalCheck = nullptr;
    QuestionAction *m_questionAction = nullptr;
    QuestionResolvedCheck *m_questionCheck = nullptr;
    RetryMessageAction *m_retry = nullptr;
    EditMessageAction *m_edit = nullptr;
};

} // namespace vantor
