/*
 * Turns the content of one message row into the values the row displays, and keeps what belongs to
 * the row alone: expansion, an open editor, the copied mark and the choice to show tool steps.
 * setContent is the entry point; it refreshes the derived values and list models and drops the
 * row's own state only when the message id changes. Edit and retry are looked up from the host
 * item through its ancestors, so their availability depends on setHost and on the tree above it.
 * Changes are announced by separate signals for content, state, actions and host.
 */
#include "chat/messagelist/MessageRowState.h"

#include "chat/messagelist/MarkdownBlocksView.h"
#include "chat/messagelist/MessageHeightEstimate.h"
#include "chat/transcript/MessageActions.h"
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/ToolActivityLabels.h"
#include "core/DateSkeleton.h"
#include "core/ToolLabels.h"
#include "design/markdown/StyledText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace vantor {

namespace {

// User-perceived characters of `text`; a CR LF pair is one.
qsizetype graphemeCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary returns each boundary after the start, the end of the text included, and then
    // -1: "abc" gives 1, 2, 3 and so a count of 3.
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstScalars(const QString &text, qsizetype limit)
{
    // The prefix is a view into the text, so it is copied into a string of its own before it
    // leaves.
    return MessageHeightEstimate::scalarPrefix(text, limit).toString();
}

bool failed(const ToolEntrySnapshot &tool)
{
    // A denied call counts as an error for the summary of the block, while its own step row still
    // says "denied".
    return tool.isError || tool.status == ToolRunStatus::denied;
}

// A call the block closed on before its result came (the turn was stopped or
// broke off): it never finished, so it reads as stopped, not as done.
bool cutShort(const ToolBlockSnapshot &block, const ToolEntrySnapshot &tool)
{
    return !block.isInProgress() && !tool.isError && tool.status == ToolRunStatus::running;
}

// The call that runs last, while the block runs; none once it is done.
const ToolEntrySnapshot *runningTool(const ToolBlockSnapshot &block)
{
    if (!block.isInProgress())
        return nullptr;
    // Walks from the back: of done, running, running it returns the third. The pointer leads into
    // the block's own list and holds only while that list is unchanged.
    for (auto tool = block.tools.crbegin(); tool != block.tools.crend(); ++tool) {
        if (tool->status == ToolRunStatus::running)
            return &*tool;
    }
    return nullptr;
}

QString toolName(const ToolEntrySnapshot &tool)
{
    // The label depends on the status, so one call may read differently while it runs and
    // afterwards. A tool without a label shows its raw name.
    const QString label = toolActivityLabel(tool.name, tool.status);
    return label.isEmpty() ? tool.name : label;
}

} // namespace

MessageRowState::MessageRowState(QObject *parent)
    : QObject(parent)
{
    m_copiedTimer.setSingleShot(true);
    m_copiedTimer.setInterval(copiedMs);
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        Q_EMIT stateChanged();
    });
}

void MessageRowState::setContentVariant(const QVariant &value)
{
    // A variant that holds something else gives a default content, which empties the row.
    setContent(value.value<MessageRowContent>());
}

void MessageRowState::setContent(const MessageRowContent &content)
{
    // Compared before m_content is overwritten. An update of the same message, such as a growing
    // reply, must not close its editor or fold it again.
    const bool otherMessage = content.message.id != m_content.message.id;
    m_content = content;
    // Kept as a flag so that needsExpansion need not measure the text each time it is asked.
    m_exceedsThreshold = exceedsThreshold(content.message.content);
    m_formattedTime = formattedTime(content.message.timestamp, QDateTime::currentDateTime());
    if (otherMessage)
        resetState();
    // The list models are filled before the signals go out, so that listeners read steps,
    // attachments and citations of the new content.
    m_toolSteps.setRows(toolStepRows());
    m_attachments.setAttachments(content.message.attachments.value_or(QList<Attachment>()));
    m_citations.setRows(content.citations);
    Q_EMIT contentChanged();
    Q_EMIT stateChanged();
    Q_EMIT actionsChanged();
}

void MessageRowState::resetState()
{
    // An empty choice means the steps follow the running state of the block again. This method
    // emits nothing; setContent does so afterwards.
    m_toolStepsShown.reset();
    // A timer left running would end the copied mark of the next message too early.
    m_copiedTimer.stop();
    m_copied = false;
    m_isEditing = false;
    m_editText.clear();
    m_isExpanded = false;
}

void MessageRowState::setHost(QQuickItem *host)
{
    if (m_host == host)
        return;
    m_host = host;
    watchActionProviders();
    Q_EMIT hostChanged();
    Q_EMIT actionsChanged();
}

void MessageRowState::watchActionProviders()
{
    // All old connections go before the walk starts anew; otherwise each rebuild would add a
    // second set and actionsChanged would be emitted several times.
    for (const QMetaObject::Connection &connection : std::as_const(m_providerConnections))
        disconnect(connection);
    m_providerConnections.clear();
    // The same walk as the lookup of the nearest provision: a reply that
    // starts streaming must disable an open editor's Send at once, and a row
    // moved under another provider offers that provider's actions.
    for (QObject *at = m_host; at;) {
        auto *item = qobject_cast<QQuickItem *>(at);
        if (item) {
            // A new parent anywhere on the path changes everything above it, so the whole chain is
            // watched afresh.
            m_providerConnections << connect(item, &QQuickItem::parentChanged, this, [this] {
                watchActionProviders();
                Q_EMIT actionsChanged();
            });
        }
        // The false asks only for an existing attached object. With true the walk would create one
        // on each ancestor.
        if (auto *attached = qobject_cast<MessageActionsAttached *>(
                    qmlAttachedPropertiesObject<MessageActions>(at, false))) {
            m_providerConnections << connect(attached, &MessageActionsAttached::changed, this,
                                             &MessageRowState::actionsChanged);
        }
        // Goes to the visual parent first and to the QObject parent where there is none, which
        // leads on from the topmost item. The walk ends at an object without either.
        at = item && item->parentItem() ? item->parentItem() : at->parent();
    }
}

bool MessageRowState::isLocal() const
{
    return m_content.message.author.id == u"local";
}

QUrl MessageRowState::avatarUrl() const
{
    return m_content.message.author.avatarURL.value_or(QUrl());
}

bool MessageRowState::showsBubbleText(const QString &content)
{
    // Two kinds of placeholder text are not shown as a bubble: exactly "[Attached files]", or
    // anything that begins with "[User attached". With more text after it, the first one does
    // show.
    return !content.isEmpty() && content != u"[Attached files]"
            && !content.startsWith(u"[User attached");
}

bool MessageRowState::showsBubbleText() const
{
    return showsBubbleText(m_content.message.content);
}

QString MessageRowState::bubbleMarkup() const
{
    return styledTextMarkup(parseInlineMarkdown(m_content.message.content));
}

QString MessageRowState::agentMarkup() const
{
    const QString &text = m_content.message.content;
    // The text is cut before it is parsed, so a folded row parses no more than agentTextLimit
    // scalars.
    return styledTextMarkup(
            parseInlineMarkdown(m_isExpanded ? text : firstScalars(text, agentTextLimit)));
}

QVariant MessageRowState::shownBlocks() const
{
    // An empty list of the same type stands for missing markdown, so the reader of the property
    // gets a block list either way.
    if (!m_content.renderedContent)
        return QVariant::fromValue(QList<ParsedMarkdownBlock>());
    const QList<ParsedMarkdownBlock> &blocks = m_content.renderedContent->blocks;
    if (m_isExpanded || blocks.size() <= maxShownBlocks)
        return QVariant::fromValue(blocks);
    return QVariant::fromValue(blocks.first(maxShownBlocks));
}

bool MessageRowState::exceedsThreshold(const QString &content)
{
    return MessageHeightEstimate::exceedsUtf8Length(content,
                                                    MessageHeightEstimate::longContentBytes);
}

bool MessageRowState::userBubbleNeedsExpansion(const QString &content)
{
    // Split at line feeds that are not part of a CR LF pair: that pair is one
    // character and does not split.
    qsizetype lines = 0;
    qsizetype start = 0;
    const qsizetype size = content.size();
    // Runs one step past the last character to close the final piece. Empty content is therefore
    // one empty piece and counts as one line.
    for (qsizetype i = 0; i <= size; ++i) {
        const bool end = i == size;
        // After a CR the line feed stays inside the piece: "a\r\nb" is one piece of three
        // characters.
        if (!end && (content.at(i) != u'\n' || (i > 0 && content.at(i - 1) == u'\r')))
            continue;
        const qsizetype characters = graphemeCount(content.mid(start, i - start));
        // Rounds up to lines of 40 characters: 40 give one line, 41 give two, and an empty piece
        // still counts as one.
        lines += std::max<qsizetype>(1, (characters + 39) / 40);
        // Ten lines still fit. A first line of 52 characters followed by eleven short list items
        // counts 2 and then 1 each, so the ninth item reaches 11 and the rest is not looked at.
        if (lines > 10)
            return true;
        start = i + 1;
    }
    return false;
}

bool MessageRowState::needsExpansion() const
{
    // The user's own messages are judged by estimated lines alone. For the others, either the byte
    // length or the number of blocks is enough, and the block limit is the one shownBlocks cuts
    // at.
    if (isLocal())
        return userBubbleNeedsExpansion(m_content.message.content);
    return m_exceedsThreshold
            || (m_content.renderedContent
                && m_content.renderedContent->blocks.size() > maxShownBlocks);
}

bool MessageRowState::offersConfirm() const
{
    return m_content.message.agentAction
            && m_content.message.agentAction->type == AgentAction::ActionType::confirmCancel;
}

// Gives the height down to the bottom of line number maxLines, counted across all blocks, or the
// full height when there are fewer lines.
double MessageRowState::richTextLinesHeight(const QString &markup, const QFont &font, double width,
                                            int maxLines)
{
    // Laid out as a Text item lays out rich text: no margin, the item's font,
    // wrapping at word boundaries or anywhere, design metrics.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    document.setDefaultTextOption(option);
    document.setHtml(markup);
    // At least 1, because QTextDocument takes a negative width to mean no wrapping at all.
    document.setTextWidth(std::max(1.0, width));
    const double whole = document.size().height(); // lays every block out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        if (!text)
            continue;
        // Line positions are relative to their block, so the block's own offset has to be added.
        const double top = text->position().y();
        for (int i = 0; i < text->lineCount(); ++i) {
            // With maxLines 3 and blocks of two and four lines, the first block is counted through
            // and the first line of the second gives the result.
            if (++lines < maxLines)
                continue;
            const QTextLine line = text->lineAt(i);
            return std::ceil(top + line.y() + line.height());
        }
    }
    return std::ceil(whole);
}

QString MessageRowState::actionType() const
{
    if (!m_content.message.agentAction)
        return {};
    return AgentAction::actionTypeText(m_content.message.agentAction->type);
}

QString MessageRowState::actionLabel() const
{
    return m_content.message.agentAction ? m_content.message.agentAction->label : QString();
}

int MessageRowState::actionToolIconCount() const
{
    return m_content.message.agentAction ? int(m_content.message.agentAction->toolIcons.size()) : 0;
}

QVariantMap MessageRowState::approvalInfo() const
{
    const auto &action = m_content.message.agentAction;
    if (!action || !action->approval)
        return {};
    // Passed on as a plain map that QML can read by key; an empty map means the message has no
    // approval.
    return action->approval->toJson().toVariantMap();
}

QVariantMap MessageRowState::questionInfo() const
{
    const auto &action = m_content.message.agentAction;
    if (!action || !action->question)
        return {};
    return action->question->toJson().toVariantMap();
}

QString MessageRowState::toolSummary() const
{
    const auto &block = m_content.message.toolBlock;
    if (!block)
        return {};
    // A running call names the summary. Only when none runs is the number of calls shown, with "1
    // step" as a text of its own.
    if (const ToolEntrySnapshot *running = runningTool(*block))
        return toolName(*running);
    const qsizetype count = block->tools.size();
    return count == 1 ? qtTrId("1 step")
                      : qtTrId("%d steps").replace(u"%d"_qs, QString::number(count));
}

QString MessageRowState::toolSummaryState() const
{
    const auto &block = m_content.message.toolBlock;
    if (!block)
        return {};
    // The order sets the priority: running comes before error, and error before stopped. An empty
    // state means that none of the three applies.
    if (runningTool(*block))
        return QStringLiteral("running");
    if (std::any_of(block->tools.cbegin(), block->tools.cend(), failed))
        return QStringLiteral("error");
    const auto stopped = [&block](const ToolEntrySnapshot &tool) { return cutShort(*block, tool); };
    return std::any_of(block->tools.cbegin(), block->tools.cend(), stopped)
            ? QStringLiteral("stopped")
            : QString();
}

QString MessageRowState::toolElapsed() const
{
    const auto &block = m_content.message.toolBlock;
    if (!block)
        return {};
    // While a call runs, no "0.0s" before any call has reported its time;
    // nor once it was stopped before any call told one.
    const double total = block->totalElapsed();
    // A finished block with a total of 0 still shows "0.0s"; the text is left out only while a
    // call runs or after a stop.
    if (total <= 0 && (runningTool(*block) || toolSummaryState() == u"stopped"))
        return {};
    return formattedElapsed(total);
}

QList<ToolStepRow> MessageRowState::toolStepRows() const
{
    QList<ToolStepRow> steps;
    const auto &block = m_content.message.toolBlock;
    if (!block)
        return steps;
    steps.reserve(block->tools.size());
    for (const ToolEntrySnapshot &tool : block->tools) {
        // The order matters. An error wins over any status, and a call that was cut short still
        // carries the status running, so it must be recognised before the test for running.
        const QString state = tool.isError              ? QStringLiteral("error")
                : cutShort(*block, tool)                ? QStringLiteral("stopped")
                : tool.status == ToolRunStatus::running ? QStringLiteral("running")
                : tool.status == ToolRunStatus::denied  ? QStringLiteral("denied")
                                                        : QString();
        const ToolArgumentReading reading = toolArgumentReading(tool.args.value_or(QString()));
        // A stopped call took no time it could tell: no "0.0s".
        const bool untimed = state == u"stopped" && tool.elapsed.value_or(0) <= 0;
        steps.append({tool.id, toolName(tool), state, reading.text, reading.isCode,
                      untimed ? QString() : formattedElapsed(tool.elapsed)});
    }
    return steps;
}

bool MessageRowState::toolStepsShown() const
{
    const auto &block = m_content.message.toolBlock;
    if (!block)
        return false;
    // Until the user chooses, the steps are open while a call runs and close when none does.
    return m_toolStepsShown.value_or(runningTool(*block) != nullptr);
}

void MessageRowState::toggleToolSteps()
{
    if (!hasToolSteps())
        return;
    // Stores the opposite of what is visible now. From then on the choice holds, whatever the
    // calls do, until the row gets another message.
    m_toolStepsShown = !toolStepsShown();
    Q_EMIT stateChanged();
}

QString MessageRowState::formattedElapsed(std::optional<double> seconds)
{
    // A missing, negative or non-finite time gives an empty text rather than a zero.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
        return {};
    const double s = *seconds;
    // 4.2 gives "4.2s", 12.4 gives "12s" and 75.9 gives "1m 15s": from one minute on, the seconds
    // are cut off and not rounded.
    if (s < 60)
        return QString::number(s, 'f', s < 10 ? 1 : 0) + u's';
    const auto minutes = qint64(std::floor(s / 60));
    return QStringLiteral("%1m %2s").arg(minutes).arg(qint64(std::fmod(s, 60)));
}

bool MessageRowState::isStreaming() const
{
    // Asked anew on each call and not stored, which is why changes above the host must be
    // announced through actionsChanged.
    return MessageActions::isStreamingFor(m_host);
}

bool MessageRowState::offersEdit() const
{
    return MessageActions::offersEdit(m_content.message, MessageActions::editFor(m_host),
                                      isStreaming());
}

bool MessageRowState::offersRetry() const
{
    return MessageActions::offersRetry(m_content.message, MessageActions::retryFor(m_host),
                                       isStreaming());
}

void MessageRowState::refreshActions()
{
    Q_EMIT actionsChanged();
}

void MessageRowState::setEditText(const QString &text)
{
    if (m_editText == text)
        return;
    m_editText = text;
    Q_EMIT stateChanged();
}

void MessageRowState::copyToClipboard() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        // Copies the message's source text with its markdown, in full even while the row is
        // folded.
        clipboard->setText(m_content.message.content);
    }
}

void MessageRowState::copyMessage()
{
    copyToClipboard();
    // A second copy while the check mark shows does not prolong it.
    if (m_copied)
        return;
    m_copied = true;
    m_copiedTimer.start();
    Q_EMIT stateChanged();
}

void MessageRowState::beginEditing()
{
    if (!offersEdit())
        return;
    m_editText = m_content.message.content;
    m_isEditing = true;
    Q_EMIT stateChanged();
    // Posted after the state is set, so that a listener who looks at the row finds the editor
    // already open.
    MessageNavigation::postMessageEditingChanged(m_content.message.id, true,
                                                 m_content.message.content);
}

// Serves as the end of a sent edit as well as a plain close; the draft is dropped and the message
// itself is left alone.
void MessageRowState::endEditing()
{
    m_isEditing = false;
    m_editText.clear();
    Q_EMIT stateChanged();
    MessageNavigation::postMessageEditingChanged(m_content.message.id, false);
}

void MessageRowState::submitEdit()
{
    // Streaming is tested again here because a reply may have started after the editor was opened.
    if (isEditTextBlank() || isStreaming())
        return;
    // Must come before endEditing, which empties the draft.
    MessageActions::sendEdit(m_content.message, m_editText, MessageActions::editFor(m_host));
    endEditing();
}

void MessageRowState::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    Q_EMIT stateChanged();
}

void MessageRowState::retry()
{
    RetryMessageAction *action = MessageActions::retryFor(m_host);
    // The pointer is tested as well as the offer, since the handler is called through it.
    if (!offersRetry() || !action)
        return;
    action->handler(m_content.message);
}

QString MessageRowState::formattedTime(const QDateTime &timestamp, const QDateTime &now,
                                       const QLocale &locale)
{
    if (!timestamp.isValid())
        return {};
    // Both times are compared as local calendar days, not by age: a message from 23:50 seen at
    // 00:10 already shows month and day besides the time.
    const bool today = timestamp.toLocalTime().date() == now.toLocalTime().date();
    return skeletonDateTimeText(timestamp, today ? u"jmm" : u"MMMdjmm", locale);
}

} // namespace vantor
