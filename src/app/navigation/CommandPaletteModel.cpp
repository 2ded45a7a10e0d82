/*
 * Runs the command palette: builds its items from the query, the given inputs and any task-search
 * results, tracks the selected index and carries out the chosen item. The list is cached in
 * m_items, so a change of query or results must reset it before itemsChanged is emitted, because
 * that signal's handler copies the list into the row model. Keys arrive through an event filter on
 * the whole application. Choosing a command, agent or session dismisses the palette first, while a
 * task search leaves it open and swaps in its results when the coroutine resumes.
 */
#include "app/navigation/CommandPaletteModel.h"

#include "platform/AppNotifications.h"
#include "platform/WindowObject.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vantor::app {

// Uses the row model from the inputs if there is one, otherwise its own.
CommandPaletteModel::CommandPaletteModel(Inputs inputs, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_rows(m_inputs.rows ? m_inputs.rows : &m_ownRows)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    connect(this, &CommandPaletteModel::itemsChanged, this, [this] {
        if (m_rows)
            m_rows->setRows(items());
    });
    // The first fill is done by hand, since no itemsChanged has been emitted yet.
    m_rows->setRows(items());
}

CommandPaletteModel::~CommandPaletteModel()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void CommandPaletteModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    // The results belong to the old query, and so does a pending wish to open a match. Both are
    // dropped before the signals, whose handlers read the new list.
    m_results.reset();
    m_opensTitleMatch = false;
    m_items.reset();
    Q_EMIT queryChanged();
    Q_EMIT itemsChanged();
    setSelectedIndex(0);
}

void CommandPaletteModel::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    // Stored without a range check; code that uses the index as a position checks it first.
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
    if (index >= 0 && index < items().size())
        Q_EMIT scrollToIndex(index);
}

QList<PaletteItem> CommandPaletteModel::items() const
{
    // Worked out once per query and result: keys and hovers ask often.
    if (!m_items)
        m_items = makePaletteItems(m_query, m_results, m_inputs.commands, m_inputs.agents,
                                   m_inputs.sessions, itemLimit);
    return *m_items;
}

namespace {

void postComposerFocusLater()
{
    // Not tied to the palette: it is gone by the time this fires.
    QTimer::singleShot(CommandPaletteModel::composerFocusDelayMs, QCoreApplication::instance(),
                       [] { Q_EMIT platform::AppNotifications::shared().vdFocusComposer(); });
}

} // namespace

// Reports the press on a session row only. It neither selects the row nor closes the palette.
void CommandPaletteModel::press(int index)
{
    const QList<PaletteItem> list = items();
    if (index < 0 || index >= list.size() || list.at(index).kind != PaletteItem::Kind::session)
        return;
    if (m_inputs.onPressSession)
        m_inputs.onPressSession(list.at(index).session);
}

void CommandPaletteModel::select(int index)
{
    const QList<PaletteItem> list = items();
    if (index < 0 || index >= list.size())
        return;
    const PaletteItem item = list.at(index);
    // The callbacks are copied: closing may delete this model.
    const Inputs inputs = m_inputs;
    // Where dismiss() is called, only locals may be used after it, as this model may no longer
    // exist.
    switch (item.kind) {
    case PaletteItem::Kind::command:
        dismiss();
        if (inputs.onSelectCommand)
            inputs.onSelectCommand(item.command);
        break;
    case PaletteItem::Kind::agent:
        dismiss();
        if (inputs.onSelectAgent)
            inputs.onSelectAgent(item.agent);
        postComposerFocusLater();
        break;
    case PaletteItem::Kind::session:
        dismiss();
        if (inputs.onSelectSession)
            inputs.onSelectSession(item.session);
        postComposerFocusLater();
        break;
    case PaletteItem::Kind::taskSearch:
        searchLater(this);
        break;
    }
}

// select() does not wait for the returned task; the search carries on by itself. Nothing here may
// touch self after the await.
QCoro::Task<> CommandPaletteModel::searchLater(CommandPaletteModel *self)
{
    co_await self->runTaskSearch();
}

void CommandPaletteModel::dismiss()
{
    if (m_inputs.dismiss)
        m_inputs.dismiss();
}

bool CommandPaletteModel::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int index = m_selectedIndex;
        if (index >= 0 && index < items().size()) {
            // Set before select(), because the search may finish within that call. Only Enter sets
            // it, so a search started by a click shows its results without opening one.
            m_opensTitleMatch = items().at(index).kind == PaletteItem::Kind::taskSearch;
            select(index);
        }
        return true;
    }
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Down:
        setKeyboardNavigating(true);
        // The selection stops at the ends and does not wrap: with three rows, Down on index 2
        // stays there. An empty list gives a limit of -1, so nothing moves.
        if (m_selectedIndex < items().size() - 1)
            setSelectedIndex(m_selectedIndex + 1);
        return true;
    case Qt::Key_Up:
        setKeyboardNavigating(true);
        if (m_selectedIndex > 0)
            setSelectedIndex(m_selectedIndex - 1);
        return true;
    default:
        return false;
    }
}

void CommandPaletteModel::handleMouseMoved()
{
    setKeyboardNavigating(false);
}

void CommandPaletteModel::rowHoverChanged(int index, bool hovered)
{
    // While keys are in use, rows that scroll under a resting pointer must not take the selection.
    // A real mouse move turns hovering on again.
    if (hovered && !m_isKeyboardNavigating)
        setSelectedIndex(index);
}

QCoro::Task<> CommandPaletteModel::runTaskSearch()
{
    const QString t = m_query.trimmed();
    // One search at a time: a second request during a running one returns here.
    if (t.isEmpty() || m_isSearching || !m_inputs.onSearch)
        co_return;
    setSearching(true);
    QPointer<CommandPaletteModel> self(this);
    // The search keeps what it needs itself; this model may be gone after it.
    const auto search = m_inputs.onSearch;
    QList<SessionReference> results = co_await search(t);
    if (!self)
        co_return;
    // The query changed while the search ran, so its results are dropped. Going from "plan" to
    // "plans" discards them; "plan" with a space added keeps them, as both are trimmed.
    if (m_query.trimmed() != t) {
        setSearching(false);
        co_return;
    }
    m_results = results;
    m_items.reset();
    Q_EMIT itemsChanged();
    const QList<PaletteItem> list = items();
    // Looks for the first session row, skipping rows of other kinds above it; without one the
    // selection goes to row 0.
    int first = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).kind == PaletteItem::Kind::session) {
            first = int(i);
            break;
        }
    }
    setSelectedIndex(first);
    setSearching(false);
    // Read and cleared in one step, so that one Enter opens at most one result.
    const bool opensTitleMatch = std::exchange(m_opensTitleMatch, false);
    if (!opensTitleMatch || first >= list.size())
        co_return;
    const bool foundSessions = list.at(first).kind == PaletteItem::Kind::session;
    // The title test ignores case: after a search for "plan", a first session called "Weekly Plan"
    // opens at once, while "Budget" is only selected.
    if (!foundSessions || list.at(first).session.title.contains(t, Qt::CaseInsensitive))
        select(first);
}

bool CommandPaletteModel::eventFilter(QObject *watched, QEvent *event)
{
    // A shortcut of the page under the palette (Escape goes back on some)
    // would take the key before it is pressed: the keys the palette answers
    // are claimed first, so that they arrive as key presses below.
    if (event->type() == QEvent::ShortcutOverride) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Down:
        case Qt::Key_Up:
            event->accept();
            return true;
        default:
            break;
        }
    }
    // Only window-level events: a key press is also delivered to the items it
    // travels through, and must count once.
    if (event->type() == QEvent::KeyPress && platform::isApplicationWindow(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // handleKey() may close the palette and delete this model. The event then counts as
        // consumed, and the base class is not called on a deleted object.
        QPointer<CommandPaletteModel> self(this);
        const bool consumed = handleKey(key->key());
        return consumed || !self;
    }
    // Mouse moves are only observed and still reach the window.
    if (event->type() == QEvent::MouseMove && platform::isApplicationWindow(watched))
        handleMouseMoved();
    return QObject::eventFilter(watched, event);
}

void CommandPaletteModel::setSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void CommandPaletteModel::setKeyboardNavigating(bool navigating)
{
    if (m_isKeyboardNavigating == navigating)
        return;
    m_isKeyboardNavigating = navigating;
    Q_EMIT isKeyboardNavigatingChanged();
}

} // namespace vantor::app
