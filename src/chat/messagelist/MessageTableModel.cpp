/*
 * Turns the data source's messages into list rows and keeps a snapshot of them, so that each
 * update can be compared with what was last shown. When the ids and their order are unchanged,
 * only the rows that differ are reloaded; otherwise the whole model resets. Heights come from an
 * estimate cached by message id, and whatever changes an input of the estimate has to drop the
 * cached entry first. The view feeds in its geometry and visible rows, and scrolling goes back to
 * it as signals, bottom scrolls being emitted one event loop turn later.
 */
#include "chat/messagelist/MessageTableModel.h"

#include "chat/messagelist/MessageHeightEstimate.h"
#include "chat/messagelist/MessageRowContent.h"
#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"

#include <cmath>

namespace vantor {

namespace {

bool sameActions(const std::optional<AgentAction> &a, const std::optional<AgentAction> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are set or both are empty here, so an empty `a` means equal. Set actions are compared
    // by their JSON form, so a difference that toJson() leaves out does not count.
    return !a || a->toJson() == b->toJson();
}

std::optional<QString> approvalRequestID(const Message &message)
{
    // The type alone is not enough: an approval action without its payload has no request id and
    // yields nullopt.
    if (message.agentAction && message.agentAction->type == AgentAction::ActionType::approval
        && message.agentAction->approval)
        return message.agentAction->approval->requestID;
    return std::nullopt;
}

} // namespace

// The id is not compared, as update() only pairs messages that have the same id.
bool rowShownFieldsDiffer(const Message &before, const Message &after)
{
    return before.content != after.content || before.author.id != after.author.id
            || before.author.name != after.author.name
            || before.author.avatarURL != after.author.avatarURL
            || before.timestamp != after.timestamp || before.attachments != after.attachments
            || !sameActions(before.agentAction, after.agentAction);
}

MessageTableModel::MessageTableModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_visibleReport.setSingleShot(true);
    m_visibleReport.setInterval(visibleReportDelayMs);
    connect(&m_visibleReport, &QTimer::timeout, this, &MessageTableModel::reportVisibleMessage);
    auto &notifications = platform::AppNotifications::shared();
    connect(&notifications, &platform::AppNotifications::vdMessageEditingChanged, this,
            &MessageTableModel::handleEditingChanged);
    connect(&notifications, &platform::AppNotifications::vdScrollToMessage, this,
            &MessageTableModel::handleScrollToMessage);
}

MessageTableModel::~MessageTableModel() = default;

void MessageTableModel::setDataSource(MessageTableDataSource *source)
{
    if (m_dataSource == source)
        return;
    // Without this the previous source, if still alive, would keep triggering updates here.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &MessageTableDataSource::messagesChanged, this, &MessageTableModel::update);
        connect(source, &MessageTableDataSource::approvalsChanged, this,
                &MessageTableModel::handleApprovalsChanged);
    }
    Q_EMIT dataSourceChanged();
    // Also runs for a null source: the message list is then empty, and a table that had rows
    // resets to none.
    update();
}

// The number itself has no meaning: a value different from the last one requests a scroll to the
// bottom, even when the view is not near it.
void MessageTableModel::setScrollTrigger(quint64 trigger)
{
    if (trigger == m_lastScrollTrigger)
        return;
    m_lastScrollTrigger = trigger;
    Q_EMIT scrollTriggerChanged();
    scheduleScrollToBottom();
}

void MessageTableModel::setViewWidth(double width)
{
    // Compared with the last accepted width, so small steps add up: from 400, a change to 400.3 is
    // ignored, but a further one to 400.6 is taken.
    if (std::abs(width - m_lastWidth) <= 0.5)
        return;
    m_lastWidth = width;
    m_heightCache.clear();
    Q_EMIT viewWidthChanged();
    const int count = int(m_current.size());
    if (count == 0)
        return;
    QPointer<MessageTableModel> self(this);
    QTimer::singleShot(0, this, [self, count] {
        if (!self)
            return;
        QList<int> rows;
        // The list may have shrunk or grown before this deferred call runs, so the range is
        // limited to rows that existed then and still do.
        for (int row = 0; row < std::min(count, self->rowCount()); ++row)
            rows.append(row);
        self->noteHeightsChanged(rows);
    });
}

int MessageTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_current.size());
}

QVariant MessageTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_current.size())
        return {};
    const Message &message = m_current.at(index.row());
    switch (role) {
    case MessageIDRole:
        return message.id;
    case HeightRole:
        // Reading a height may fill the cache, which is why constness is cast away in this const
        // method.
        return const_cast<MessageTableModel *>(this)->heightOfRow(index.row());
    case IsLocalRole:
        return message.author.id == u"local";
    case RowContentRole: {
        MessageRowContent content;
        content.message = message;
        if (m_dataSource) {
            if (const ParsedMarkdown *parsed = m_dataSource->renderedContent(message.id))
                content.renderedContent = *parsed;
            content.citations = m_dataSource->citations(message.id);
        }
        return QVariant::fromValue(content);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageTableModel::roleNames() const
{
    return {{MessageIDRole, "messageID"},
            {HeightRole, "rowHeight"},
            {RowContentRole, "rowContent"},
            {IsLocalRole, "isLocal"}};
}

// On a cache miss the estimate is made from the message, the width, an open draft, the parsed
// markdown, the citations and the approval state.
double MessageTableModel::heightOfRow(int row)
{
    if (row < 0 || row >= m_current.size())
        return fallbackHeight;
    const Message &message = m_current.at(row);
    const auto cached = m_heightCache.constFind(message.id);
    if (cached != m_heightCache.cend())
        return *cached;
    MessageHeightEstimate::Inputs inputs;
    inputs.message = &message;
    inputs.tableWidth = m_lastWidth;
    const auto draft = m_editingMessages.constFind(message.id);
    if (draft != m_editingMessages.cend())
        inputs.draft = *draft;
    if (m_dataSource) {
        inputs.rendered = m_dataSource->renderedContent(message.id);
        inputs.citationCount = m_dataSource->citations(message.id).size();
        QPointer<MessageTableDataSource> source = m_dataSource;
        // The guarded pointer makes the callback answer false once the source has been destroyed.
        inputs.isApprovalResolved = [source](const QString &id) {
            return source && source->isApprovalResolved(id);
        };
    }
    const double height = MessageHeightEstimate::estimatedHeight(inputs);
    m_heightCache.insert(message.id, height);
    return height;
}

int MessageTableModel::rowOfMessage(const QString &messageID) const
{
    return m_rowIndexByMessageID.value(messageID, -1);
}

void MessageTableModel::setScrollGeometry(double contentY, double viewportHeight,
                                          double contentHeight)
{
    m_hasView = true;
    m_contentY = contentY;
    m_viewportHeight = viewportHeight;
    m_contentHeight = contentHeight;
}

void MessageTableModel::noteScrolled(int firstVisibleRow, int lastVisibleRow)
{
    m_firstVisible = firstVisibleRow;
    m_lastVisible = lastVisibleRow;
    // Starting a running timer restarts it, so the report waits until no scroll has come in for
    // the full delay.
    m_visibleReport.start();
}

// Scrolls already queued are dropped too, since they check m_hasView when they run. The next
// setScrollGeometry() attaches a view again.
void MessageTableModel::detachView()
{
    m_hasView = false;
    m_visibleReport.stop();
}

bool MessageTableModel::isNearBottom() const
{
    if (!m_hasView || m_current.isEmpty())
        return true;
    // With a viewport of 400 and content of 980, the limit is 884: an offset of 500 reaches 900
    // and counts as near, while 480 reaches 880 and does not.
    return m_contentY + m_viewportHeight >= m_contentHeight - nearBottomDistance;
}

std::optional<QString> MessageTableModel::editingText(const QString &messageID) const
{
    const auto it = m_editingMessages.constFind(messageID);
    if (it == m_editingMessages.cend())
        return std::nullopt;
    return *it;
}

void MessageTableModel::flushVisibleReport()
{
    if (!m_visibleReport.isActive())
        return;
    m_visibleReport.stop();
    reportVisibleMessage();
}

// False covers three cases alike: no approval, no data source, and a request not yet resolved.
bool MessageTableModel::approvalAnswer(const Message &message) const
{
    const auto id = approvalRequestID(message);
    return id && m_dataSource && m_dataSource->isApprovalResolved(*id);
}

// Keeps m_approvalAnswers parallel to m_current, which handleApprovalsChanged() relies on when it
// indexes both by row. If an id occurs twice, the lookup finds the later row.
void MessageTableModel::rebuildRows(const QList<Message> &messages)
{
    m_current = messages;
    m_rowIndexByMessageID.clear();
    m_rowIndexByMessageID.reserve(messages.size());
    m_approvalAnswers.clear();
    m_approvalAnswers.reserve(messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        m_rowIndexByMessageID.insert(messages.at(i).id, i);
        m_approvalAnswers.append(approvalAnswer(messages.at(i)));
    }
}

void MessageTableModel::update()
{
    const QList<Message> next = m_dataSource ? m_dataSource->messages() : QList<Message>();
    bool sameIDs = next.size() == m_current.size();
    for (qsizetype i = 0; sameIDs && i < next.size(); ++i)
        sameIDs = next.at(i).id == m_current.at(i).id;

    if (sameIDs) {
        QList<int> changed;
        for (int i = 0; i < next.size(); ++i) {
            const Message &before = m_current.at(i);
            const Message &after = next.at(i);
            // Answers are compared with the one the row was last shown with:
            // an approval answered with no other change still reloads.
            const bool answerChanged = approvalAnswer(after) != m_approvalAnswers.value(i);
            if (rowShownFieldsDiffer(before, after) || answerChanged) {
                changed.append(i);
                m_heightCache.remove(after.id);
            }
        }
        const bool nearBottom = isNearBottom();
        // The snapshot is replaced before the reload because views may call data() while
        // dataChanged is being emitted, and data() reads m_current.
        rebuildRows(next);
        if (!changed.isEmpty()) {
            reloadRows(changed);
            if (nearBottom)
                scheduleScrollToBottom();
        }
        return;
    }

    // Asked before the rows are replaced: an empty table counts as near the bottom, so the first
    // messages to arrive scroll the view down.
    const bool nearBottom = isNearBottom();
    // Cleared before the reset so that a view asking for heights during endResetModel() gets fresh
    // estimates. Drafts go as well, so rows are estimated without them until the next editing
    // notification.
    m_heightCache.clear();
    m_editingMessages.clear();
    beginResetModel();
    rebuildRows(next);
    endResetModel();
    ++m_fullReloads;
    Q_EMIT countChanged();
    if (nearBottom && !next.isEmpty())
        scheduleScrollToBottom();
}

void MessageTableModel::reloadRows(const QList<int> &rows)
{
    for (int row : rows) {
        const QModelIndex at = index(row);
        // Sent without a role list, which means that all roles of the row may have changed.
        Q_EMIT dataChanged(at, at);
        ++m_reloadedRows;
    }
}

void MessageTableModel::noteHeightsChanged(const QList<int> &rows)
{
    // Naming only the height role tells views that the row's content is unchanged.
    static const QList<int> heightRole {HeightRole};
    for (int row : rows) {
        if (row < 0 || row >= m_current.size())
            continue;
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at, heightRole);
    }
}

void MessageTableModel::scheduleScrollToBottom()
{
    QPointer<MessageTableModel> self(this);
    // Waiting for the event loop lets the view take in the change first. View and rows are checked
    // when the call runs, as either may be gone by then.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_hasView && !self->m_current.isEmpty())
            Q_EMIT self->scrollToBottomRequested();
    });
}

void MessageTableModel::handleEditingChanged(const QVariantMap &userInfo)
{
    const auto change = MessageNavigation::editingChange(userInfo);
    if (!change)
        return;
    // Editing without a text counts as no draft, the same as the end of editing.
    if (change->editing && change->content)
        m_editingMessages.insert(change->messageID, *change->content);
    else
        m_editingMessages.remove(change->messageID);
    m_heightCache.remove(change->messageID);
    const int row = rowOfMessage(change->messageID);
    if (row >= 0)
        noteHeightsChanged({row});
}

void MessageTableModel::handleScrollToMessage(const QVariantMap &userInfo)
{
    const auto id = MessageNavigation::messageID(userInfo);
    if (!id)
        return;
    const int row = rowOfMessage(*id);
    // Ids that have no row, and jumps without an attached view, are ignored rather than kept for
    // later.
    if (row >= 0 && m_hasView)
        Q_EMIT scrollToRowRequested(row);
}

void MessageTableModel::handleApprovalsChanged()
{
    QList<int> changed;
    for (int i = 0; i < m_current.size(); ++i) {
        const bool answer = approvalAnswer(m_current.at(i));
        if (answer != m_approvalAnswers.at(i)) {
            // Stored before the reload so that a following update() sees no difference and does
            // not reload the row again.
            m_approvalAnswers[i] = answer;
            m_heightCache.remove(m_current.at(i).id);
            changed.append(i);
        }
    }
    if (!changed.isEmpty())
        reloadRows(changed);
}

void MessageTableModel::reportVisibleMessage()
{
    if (!m_hasView || m_firstVisible < 0 || m_current.isEmpty())
        return;
    // Rows may have been removed since the scroll was noted, so the end is clamped: rows 3 to 9
    // noted, with 6 rows left, checks 3 to 5. An unknown last row means only the first is checked.
    const int last = std::min<int>(m_lastVisible < 0 ? m_firstVisible : m_lastVisible,
                                   int(m_current.size()) - 1);
    for (int row = m_firstVisible; row <= last; ++row) {
        const Message &message = m_current.at(row);
        if (message.author.id != u"local")
            continue;
        // The same message staying first in view is posted once. When no user message is in range,
        // nothing is posted and the last reported id stays.
        if (m_lastVisibleMessageID != message.id) {
            m_lastVisibleMessageID = message.id;
            MessageNavigation::postVisibleMessageChanged(message.id);
        }
        return;
    }
}

} // namespace vantor
