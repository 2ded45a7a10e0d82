#pragma once

#include "chat/composer/SentAttachmentListModel.h"
#include "chat/messagelist/MessageRowContent.h"
#include "chat/messagelist/ToolStepListModel.h"
#include "design/markdown/CitationListModel.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <QVariant>

#include <optional>

namespace vantor {

// What one message row of the native list shows and does (MessageRow.qml
// draws it): the user's bubble with its inline editor or the agent's body,
// the action bars with copy and its 1.5 s check mark, edit and retry through
// the actions the enclosing view provides (attached MessageActions, read
// from `host`), expansion of long content, the agent action, and the time.
// A row made for another message starts from the initial state. GUI thread.
class MessageRowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant content READ contentVariant WRITE setContentVariant NOTIFY contentChanged)
    // The row item: the provided actions are looked up from it.
    Q_PROPERTY(QQuickItem *host READ host WRITE setHost NOTIFY hostChanged)

    Q_PROPERTY(QString messageID READ messageID NOTIFY contentChanged)
    Q_PROPERTY(bool isLocal READ isLocal NOTIFY contentChanged)
    Q_PROPERTY(QString authorName READ authorName NOTIFY contentChanged)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY contentChanged)
    Q_PROPERTY(QString formattedTime READ formattedTime NOTIFY contentChanged)
    // The message's own words, without markup: what a screen reader reads of
    // the bubble.
    Q_PROPERTY(QString readableText READ readableText NOTIFY contentChanged)
    Q_PROPERTY(bool showsBubbleText READ showsBubbleText NOTIFY contentChanged)
    // Rich-text markup of the inline markdown (every character escaped).
    Q_PROPERTY(QString bubbleMarkup READ bubbleMarkup NOTIFY contentChanged)
    Q_PROPERTY(QString agentMarkup READ agentMarkup NOTIFY stateChanged)
    Q_PROPERTY(bool hasRenderedContent READ hasRenderedContent NOTIFY contentChanged)
    Q_PROPERTY(QVariant shownBlocks READ shownBlocks NOTIFY stateChanged)
    Q_PROPERTY(bool needsExpansion READ needsExpansion NOTIFY contentChanged)
    Q_PROPERTY(vantor::SentAttachmentListModel *attachments READ attachmentModel CONSTANT)
    // The sources section cut off the reply.
    Q_PROPERTY(vantor::CitationListModel *citations READ citationModel CONSTANT)
    // "", "approval", "question", "confirmCancel", "progress", ...
    Q_PROPERTY(QString actionType READ actionType NOTIFY contentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY contentChanged)
    Q_PROPERTY(int actionToolIconCount READ actionToolIconCount NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap approvalInfo READ approvalInfo NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap questionInfo READ questionInfo NOTIFY contentChanged)
    // The message's run of tool calls: a summary line (the running call's
    // name, or "3 steps"), its state ("running", "error" or "" once done) and
    // time, and the calls behind it (a list model of their own). Listed while
    // a call runs, or once the summary is clicked.
    Q_PROPERTY(bool hasToolSteps READ hasToolSteps NOTIFY contentChanged)
    // The message has a text (a run of tool calls alone has none).
    Q_PROPERTY(bool hasText READ hasText NOTIFY contentChanged)
    Q_PROPERTY(QString toolSummary READ toolSummary NOTIFY contentChanged)
    Q_PROPERTY(QString toolSummaryState READ toolSummaryState NOTIFY contentChanged)
    Q_PROPERTY(QString toolElapsed READ toolElapsed NOTIFY contentChanged)
    Q_PROPERTY(vantor::ToolStepListModel *toolSteps READ toolStepModel CONSTANT)
    Q_PROPERTY(bool toolStepsShown READ toolStepsShown NOTIFY stateChanged)
    // A confirm-or-cancel action: Confirm and Auto-run are shown.
    Q_PROPERTY(bool offersConfirm READ offersConfirm NOTIFY contentChanged)
    Q_PROPERTY(int bubbleLineLimit READ bubbleLineLimitValue CONSTANT)
    Q_PROPERTY(int agentLineLimit READ agentLineLimitValue CONSTANT)

    Q_PROPERTY(bool offersEdit READ offersEdit NOTIFY actionsChanged)
    Q_PROPERTY(bool offersRetry READ offersRetry NOTIFY actionsChanged)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY actionsChanged)

    Q_PROPERTY(bool copied READ copied NOTIFY stateChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY stateChanged)
    Q_PROPERTY(bool isEditTextBlank READ isEditTextBlank NOTIFY stateChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY stateChanged)

public:
    static constexpr int copiedMs = 1500;
    static constexpr qsizetype agentTextLimit = 3000;
    // The line limits of collapsed text: the user's bubble, an agent's
    // plain body.
    static constexpr int bubbleLineLimit = 10;
    static constexpr int agentLineLimit = 120;
    static constexpr qsizetype maxShownBlocks = 20;

    explicit MessageRowState(QObject *parent = nullptr);

    void setContent(const MessageRowContent &content);
    const MessageRowContent &content() const { return m_content; }
    QQuickItem *host() const { return m_host; }
    void setHost(QQuickItem *host);

    QString messageID() const { return m_content.message.id; }
    bool isLocal() const;
    QString authorName() const { return m_content.message.author.name; }
    QUrl avatarUrl() const;
    QString formattedTime() const { return m_formattedTime; }
    QString readableText() const { return m_content.message.content; }
    bool showsBubbleText() const;
    QString bubbleMarkup() const;
    QString agentMarkup() const;
    bool hasRenderedContent() const { return m_content.renderedContent.has_value(); }
    QVariant shownBlocks() const;
    bool needsExpansion() const;
    SentAttachmentListModel *attachmentModel() { return &m_attachments; }
    CitationListModel *citationModel() { return &m_citations; }
    const QList<ParsedCitation> &citations() const { return m_citations.rows(); }
    QString actionType() const;
    QString actionLabel() const;
    int actionToolIconCount() const;
    QVariantMap approvalInfo() const;
    QVariantMap questionInfo() const;
    bool hasToolSteps() const { return m_content.message.toolBlock.has_value(); }
    bool hasText() const { return !m_content.message.content.trimmed().isEmpty(); }
    QString toolSummary() const;
    QString toolSummaryState() const;
    QString toolElapsed() const;
    ToolStepListModel *toolStepModel() { return &m_toolSteps; }
    const QList<ToolStepRow> &toolSteps() const { return m_toolSteps.rows(); }
    bool toolStepsShown() const;
    bool offersConfirm() const;
    int bubbleLineLimitValue() const { return bubbleLineLimit; }
    int agentLineLimitValue() const { return agentLineLimit; }
    bool offersEdit() const;
    bool offersRetry() const;
    bool isStreaming() const;

    bool copied() const { return m_copied; }
    bool isEditing() const { return m_isEditing; }
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);
    bool isEditTextBlank() const { return m_editText.trimmed().isEmpty(); }
    bool isExpanded() const { return m_isExpanded; }

    Q_INVOKABLE void copyMessage();
    // The context menu's copy: the check mark stays as it is.
    Q_INVOKABLE void copyToClipboard() const;
    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void endEditing();
    Q_INVOKABLE void submitEdit();
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void toggleToolSteps();
    Q_INVOKABLE void retry();
    // The providers may have changed: ask again.
    Q_INVOKABLE void refreshActions();

    // The height of the first `maxLines` lines of rich-text `markup` laid
    // out as a wrapping Text item with `font` lays it out at `width` (all of
    // it when it has fewer lines). A Text item ignores its line limit for
    // rich text, so the views show this much of it.
    Q_INVOKABLE static double richTextLinesHeight(const QString &markup, const QFont &font,
                                                  double width, int maxLines);

    // The rules, for any message.
    static QString formattedTime(const QDateTime &timestamp, const QDateTime &now,
                                 const QLocale &locale = QLocale());
    static bool userBubbleNeedsExpansion(const QString &content);
    static bool showsBubbleText(const QString &content);
    static bool exceedsThreshold(const QString &content);
    // "0.4s", "12s", "2m 5s"; empty for no time or a time that is not one.
    static QString formattedElapsed(std::optional<double> seconds);

Q_SIGNALS:
    void contentChanged();
    void hostChanged();
    void stateChanged();
    void actionsChanged();

private:
    QVariant contentVariant() const { return QVariant::fromValue(m_content); }
    void setContentVariant(const QVariant &value);
    void resetState();
    void watchActionProviders();
    QList<ToolStepRow> toolStepRows() const;

    MessageRowContent m_content;
    QPointer<QQuickItem> m_host;
    // The provisions of edit, retry and streaming above the host, and the
    // host's ancestors, whose changes change what the row offers.
    QList<QMetaObject::Connection> m_providerConnections;
    QString m_formattedTime;
    bool m_exceedsThreshold = false;
    bool m_copied = false;
    bool m_isEditing = false;
    QString m_editText;
    bool m_isExpanded = false;
    // Unset: the calls are listed while one runs.
    std::optional<bool> m_toolStepsShown;
    ToolStepListModel m_toolSteps;
    SentAttachmentListModel m_attachments;
    CitationListModel m_citations;
    QTimer m_copiedTimer;
};

} // namespace vantor
