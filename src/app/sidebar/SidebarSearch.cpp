/*
 * Runs the sidebar's search and lists its hits. A change of the query or a filter reaches
 * SidebarSearchTask, which compares filter signatures, cancels the current run and starts another.
 * Results come back through the model: its change signals make SidebarSearchResults rebuild its
 * rows. A run is a coroutine that can outlive the task object, so it keeps what it needs in its
 * own frame and learns of cancellation through a shared token.
 */
#include "app/sidebar/SidebarSearch.h"

#include "app/sidebar/DaemonSidebarView.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/SessionHistoryConversion.h"

namespace vantor {

// A project label Notes and an agent label helper read "Notes · helper"; without a project label
// the agent label stands alone.
QString SearchResultRow::metaLine() const
{
    if (!projectLabel)
        return agentLabel;
    return *projectLabel + u" \u00B7 " + agentLabel;
}

SearchResultRow SearchResultRow::make(const DaemonChatViewModel &model, const SearchResult &result)
{
    SearchResultRow row;
    row.result = result;
    // With no session open, no row is selected.
    row.isSelected = model.currentSessionID() && *model.currentSessionID() == result.sessionId;
    if (model.supportsFolderGrouping())
        row.projectLabel = model.sidebarSessions()->sessionProjectTitle(result.cwd);
    row.agentLabel = model.chatAgents()->sidebarAgentTag(result.agent);
    // A hit in the message that handed a meeting's transcript to the agent
    // reads as the conversation shows that message, not as the instructions
    // it carried.
    if (isMeetingNotesSession(result.sessionId) && result.msgIndex == 0)
        row.highlighted = {{meetingTranscriptNotice(), false}};
    else
        row.highlighted = highlightedSnippet(withoutMarkdown(result.snippet));
    return row;
}

QList<SearchResultRow> searchResultRows(const DaemonChatViewModel &model)
{
    QList<SearchResultRow> rows;
    rows.reserve(model.sessionSearch()->searchResults().size());
    for (const SearchResult &result : model.sessionSearch()->searchResults())
        rows.append(SearchResultRow::make(model, result));
    return rows;
}

// ---- The search task.

namespace {

int liveSearchRuns = 0;

// Lives in a run's coroutine frame, so the count falls when that frame goes, whichever way the run
// ends. Copying is ruled out because a copy would lower the count without having raised it.
struct LiveSearchRun
{
    LiveSearchRun() { ++liveSearchRuns; }
    ~LiveSearchRun() { --liveSearchRuns; }
    LiveSearchRun(const LiveSearchRun &) = delete;
    LiveSearchRun &operator=(const LiveSearchRun &) = delete;
};

} // namespace

int SidebarSearchTask::liveRunCount()
{
    return liveSearchRuns;
}

SidebarSearchTask::SidebarSearchTask(DaemonChatViewModel &model, platform::Clock &clock,
                                     QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_clock(clock)
{
    connect(m_model->sessionSearch(), &ChatSessionSearch::searchQueryChanged, this,
            &SidebarSearchTask::signatureMaybeChanged);
    using S = ChatSidebarSessions;
    for (auto signal : {&S::sidebarAgentFilterChanged, &S::sidebarProjectFilterIDChanged,
                        &S::sidebarStatusFilterChanged})
        connect(m_model->sidebarSessions(), signal, this,
                &SidebarSearchTask::signatureMaybeChanged);
    // Starts a run straight away, so a query typed before this object existed is searched as well.
    restart();
}

SidebarSearchTask::~SidebarSearchTask()
{
    // A cancelled run may still wait for its queued resume, which goes
    // with this object: every run that still sleeps ends here.
    for (const std::weak_ptr<SidebarTaskToken> &weak : m_tokens) {
        // The locked pointer keeps the token alive during release, which may resume the run to its
        // end and so destroy the frame holding the run's own share.
        if (const std::shared_ptr<SidebarTaskToken> token = weak.lock())
            token->release();
    }
}

void SidebarSearchTask::signatureMaybeChanged()
{
    // A signal alone is not enough to restart: if the signature is still the stored one, the
    // current run goes on undisturbed.
    if (m_model && m_model->sidebarSessions()->sidebarFilterSignature() != m_signature)
        restart();
}

void SidebarSearchTask::restart()
{
    // The old run keeps its own share of its token, so it still sees the cancel after m_token is
    // replaced below.
    if (m_token)
        m_token->cancel();
    m_signature = m_model->sidebarSessions()->sidebarFilterSignature();
    m_token = std::make_shared<SidebarTaskToken>();
    // Tokens of finished runs are dropped here, so the list does not grow with every keystroke. It
    // holds weak pointers so that it keeps no token alive itself.
    std::erase_if(m_tokens,
                  [](const std::weak_ptr<SidebarTaskToken> &weak) { return weak.expired(); });
    m_tokens.push_back(m_token);
    ++m_runCount;
    // The returned task is discarded: a QCoro coroutine starts at once and its frame lives until
    // it finishes, with or without the task object.
    run(m_token);
}

// Takes the token by value so that the frame owns a share. The steps after the sleep use only the
// token and the locals below, since this object may be gone once the search is under way.
QCoro::Task<> SidebarSearchTask::run(std::shared_ptr<SidebarTaskToken> token)
{
    const LiveSearchRun live;
    QPointer<DaemonChatViewModel> model = m_model;
    const QString signature = model->sidebarSessions()->sidebarFilterSignature();
    // Clearing the text takes effect without the pause: this branch finishes before the first
    // suspension.
    if (model->sessionSearch()->searchQuery().isEmpty()) {
        model->sessionSearch()->setSearchResults({});
        model->sessionSearch()->setSearchMatchIDs({});
        if (model->sessionSearch()->searchMatchIndex() != 0)
            model->sessionSearch()->setSearchMatchIndex(0);
        if (model->sessionSearch()->activeSearchQuery())
            model->sessionSearch()->setActiveSearchQuery(std::nullopt);
        co_return;
    }
    // A cancelled pause goes on to the checks below all the same.
    if (!co_await SidebarTokenSleep(m_clock, pauseMs, token, this))
        co_return;
    // Typing "ab" and then "abc" within 300 ms cancels the first run, which wakes early and stops
    // here; only the second one searches.
    if (token->cancelled || !model
        || model->sidebarSessions()->sidebarFilterSignature() != signature)
        co_return;
    // The model drops the answer of a search a newer one overtook.
    co_await model->sessionSearch()->searchSessions();
}

// ---- The results list.

SidebarSearchResults::SidebarSearchResults(QObject *parent)
    : QAbstractListModel(parent)
{
}

SidebarSearchResults::~SidebarSearchResults() = default;

void SidebarSearchResults::setSidebar(DaemonSidebarView *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    for (QMetaObject::Connection &c : m_connections)
        disconnect(std::exchange(c, {}));
    // Deleting the old task ends its sleeping runs before the new sidebar is taken over.
    delete std::exchange(m_task, nullptr);
    m_sidebar = sidebar;
    m_model = sidebar ? &sidebar->model() : nullptr;
    if (m_model) {
        using M = DaemonChatViewModel;
        const auto on = [this](void (M::*signal)()) {
            return connect(m_model, signal, this, &SidebarSearchResults::rebuild);
        };
        m_connections[0] =
                connect(m_model->sessionSearch(), &ChatSessionSearch::searchResultsChanged, this,
                        &SidebarSearchResults::rebuild);
        m_connections[1] = on(&M::currentSessionIDChanged);
        m_connections[2] = on(&M::supportsFolderGroupingChanged);
        m_connections[3] = on(&M::agentsChanged);
        m_connections[4] = connect(m_model->sidebarSessions(),
                                   &ChatSidebarSessions::sessionProjectOptionsChanged, this,
                                   &SidebarSearchResults::rebuild);
        // Made after the connections, because its first run starts in the constructor and may
        // already clear the model's results there.
        m_task = new SidebarSearchTask(*m_model, sidebar->clock(), this);
    }
    rebuild();
    Q_EMIT sidebarChanged();
}

void SidebarSearchResults::setAccentColor(const QColor &color)
{
    if (m_accent == color)
        return;
    m_accent = color;
    Q_EMIT accentColorChanged();
    // The accent colour goes only into the snippet markup, which data builds on each read, so
    // announcing that one role is enough.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {SnippetMarkupRole});
}

void SidebarSearchResults::rebuild()
{
    QList<SearchResultRow> rows = m_model ? searchResultRows(*m_model) : QList<SearchResultRow> {};
    // The sizes are compared first because this form of std::equal reads as many elements from
    // m_rows as rows has.
    const bool sameHits = rows.size() == m_rows.size()
            && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                          [](const SearchResultRow &a, const SearchResultRow &b) {
                              return a.identity() == b.identity();
                          });
    // The same hits in the same order need no reset, so the view can keep its items and position.
    // Opening another session, for instance, changes only isSelected.
    if (sameHits) {
        m_rows = std::move(rows);
        // An empty list has no first index to announce.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

int SidebarSearchResults::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarSearchResults::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchResultRow &row = m_rows.at(index.row());
    switch (role) {
    case IdentityRole:
        return row.identity();
    case SessionIDRole:
        return row.result.sessionId;
    case TitleRole:
        return row.result.sessionTitle;
    case MetaLineRole:
        return row.metaLine();
    case SnippetMarkupRole:
        return snippetMarkup(row.highlighted, m_accent);
    case IsSelectedRole:
        return row.isSelected;
    }
    return {};
}

QHash<int, QByteArray> SidebarSearchResults::roleNames() const
{
    return {{IdentityRole, "identity"},
            {SessionIDRole, "sessionID"},
            {TitleRole, "title"},
            {MetaLineRole, "metaLine"},
            {SnippetMarkupRole, "snippetMarkup"},
            {IsSelectedRole, "isSelected"}};
}

void SidebarSearchResults::choose(int row)
{
    // Ignores a row that is out of range, such as one from before a rebuild that shortened the
    // list, and a sidebar that is gone.
    if (row < 0 || row >= m_rows.size() || !m_sidebar)
        return;
    m_sidebar->openSearchResult(m_rows.at(row).result);
}

} // namespace vantor
