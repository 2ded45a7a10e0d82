/*
 * Sits between the schedules page's view and SchedulesViewModel: it keeps the search, filter,
 * editor and alert state, and turns the model's data into rows and texts. Model signals are wired
 * once and re-emitted as the page's own, which in turn refill the list models. Selection requests
 * pass through the unsaved-changes and running-save checks before they reach the model. Saves,
 * deletes and loads run as coroutines that hold the model by shared pointer or recheck guarded
 * pointers after each wait, because the page can go away meanwhile. The load and event
 * subscription begin with start and end with stop.
 */
#include "app/schedules/SchedulesPageState.h"

#include "app/schedules/CronPattern.h"
#include "app/shell/NewSessionPayload.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "core/DateSkeleton.h"
#include "core/SuggestionPrompts.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/SessionScope.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"

#include <QHash>
#include <QLocale>
#include <QStringMatcher>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <utility>

namespace vantor::app {

namespace {

// An undefined or null value from the view becomes no value. A string that is merely empty stays a
// present value, so the two remain distinct in a request.
std::optional<QString> textOrNone(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// The view passes an empty string where the model has no id; this is the one place where the two
// forms meet.
std::optional<QString> idOrNone(const QString &id)
{
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QStringList idsOf(const QList<Schedule> &schedules)
{
    QStringList out;
    out.reserve(schedules.size());
    for (const Schedule &schedule : schedules)
        out.append(schedule.id);
    return out;
}

// A trimmed query, prepared once for a whole list.
struct PreparedQuery
{
    explicit PreparedQuery(const QString &query)
        : matcher(query, Qt::CaseInsensitive)
    {
        // A title is the prompt's first non-blank line with its white space
        // collapsed, cut with "…": a query without white space or "…" found
        // in it is also found in the prompt, so only such a query needs the
        // title worked out.
        for (const QChar c : query) {
            // U+2026 is the ellipsis that a cut title ends with.
            if (c.isSpace() || c == QChar(0x2026)) {
                titleNeeded = true;
                break;
            }
        }
    }
    bool in(const QString &text) const { return matcher.indexIn(text) >= 0; }

    QStringMatcher matcher;
    bool titleNeeded = false;
};

// Tries the title if needed, then the prompt, the timing sentence and the agent's stored name; one
// hit is enough. The sentence is worked out only when the prompt misses, and timings keeps it by
// cron text, so ten schedules with the same expression parse it once per pass.
bool matches(const Schedule &schedule, const PreparedQuery &query, QHash<QString, QString> &timings)
{
    if (query.titleNeeded && query.in(schedulePromptSummary(schedule.prompt, QString())))
        return true;
    if (query.in(schedule.prompt))
        return true;
    auto timing = timings.find(schedule.cron);
    if (timing == timings.end())
        timing = timings.insert(schedule.cron, SchedulesPageState::timingText(schedule.cron));
    return query.in(*timing) || query.in(schedule.agent);
}

ScheduleMetaItem metaItem(const QString &text, const QString &kind = u"text"_qs)
{
    return {.text = text, .kind = kind};
}

} // namespace

SchedulesPageState::SchedulesPageState(QObject *parent)
    : SchedulesPageState(Environment {}, parent)
{
}

// The model gets the given client and clock, or the system clock when there is none. Each list
// model is connected first and then filled by hand, since no signal has fired yet to fill it. From
// then on, emitting rowsChanged or selectionChanged is enough to rebuild the matching rows.
SchedulesPageState::SchedulesPageState(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    if (m_env.client)
        m_viewModel = std::make_shared<SchedulesViewModel>(
                m_env.client, m_env.clock ? *m_env.clock : platform::Clock::system());
    else
        m_viewModel = std::make_shared<SchedulesViewModel>();
    wireModel();
    connect(this, &SchedulesPageState::rowsChanged, this,
            [this] { m_rowsModel.setRows(rowList()); });
    m_rowsModel.setRows(rowList());
    connect(m_viewModel.get(), &SchedulesViewModel::sessionsChanged, this,
            [this] { m_sessionRowsModel.setRows(sessionRowList()); });
    m_sessionRowsModel.setRows(sessionRowList());
    connect(this, &SchedulesPageState::selectionChanged, this,
            [this] { m_selectedMetaItems.setRows(selectedMetaItemList()); });
    m_selectedMetaItems.setRows(selectedMetaItemList());
}

// Cancels the event subscription, because a coroutine still holding the shared model can keep it
// alive after the page.
SchedulesPageState::~SchedulesPageState()
{
    stop();
}

// Each model signal fans out to the page signals whose values depend on it. A new property that
// reads the model needs its notify signal emitted here too, or the view keeps the old value.
void SchedulesPageState::wireModel()
{
    SchedulesViewModel *model = m_viewModel.get();
    m_scheduleIDs = idsOf(model->schedules());
    // schedulesMoved goes first, so an editor whose schedule has vanished is closed before the
    // views read the new list.
    connect(model, &SchedulesViewModel::schedulesChanged, this, [this] {
        schedulesMoved();
        Q_EMIT rowsChanged();
        Q_EMIT selectionChanged();
        Q_EMIT contentStateChanged();
    });
    connect(model, &SchedulesViewModel::isLoadingChanged, this,
            &SchedulesPageState::contentStateChanged);
    connect(model, &SchedulesViewModel::loadFailureChanged, this,
            &SchedulesPageState::contentStateChanged);
    // Agent display names appear both in the rows and in the selected schedule's meta line, so
    // both are rebuilt.
    connect(model, &SchedulesViewModel::agentsChanged, this, [this] {
        Q_EMIT rowsChanged();
        Q_EMIT selectionChanged();
    });
    // Rows carry their own isSelected flag, so a new selection rebuilds them as well as the
    // detail.
    connect(model, &SchedulesViewModel::selectedScheduleIDChanged, this, [this] {
        Q_EMIT rowsChanged();
        Q_EMIT selectionChanged();
        restartSessions();
    });
    // sessionsState is computed from all four of these, so they share one notification.
    for (auto signal :
         {&SchedulesViewModel::sessionsChanged, &SchedulesViewModel::isLoadingSessionsChanged,
          &SchedulesViewModel::sessionsErrorChanged,
          &SchedulesViewModel::supportsScheduleSessionFilterChanged})
        connect(model, signal, this, &SchedulesPageState::sessionsViewChanged);
    connect(model, &SchedulesViewModel::saveMessageChanged, this,
            &SchedulesPageState::announceSaveMessage);
    connect(model, &SchedulesViewModel::errorChanged, this, &SchedulesPageState::announceError);
}

// ---- Inputs.

DaemonManager *SchedulesPageState::daemonManager() const
{
    return m_daemonManager.data();
}

void SchedulesPageState::setDaemonManager(DaemonManager *manager)
{
    if (manager == m_daemonManager)
        return;
    m_daemonManager = manager;
    Q_EMIT daemonManagerChanged();
}

// Before start the key is only stored. Once started, a different key begins the start sequence
// again and cancels the run in progress.
void SchedulesPageState::setCloudKey(const QString &key)
{
    if (key == m_cloudKey)
        return;
    m_cloudKey = key;
    Q_EMIT cloudKeyChanged();
    if (m_started)
        restartStart();
}

design::ToastManager *SchedulesPageState::toast() const
{
    return m_toast.data();
}

void SchedulesPageState::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

// The text is kept as typed, spaces included; filterSchedules trims it for matching.
void SchedulesPageState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT rowsChanged();
}

void SchedulesPageState::setFilter(ScheduleListFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    Q_EMIT rowsChanged();
}

// Takes the view's row number. Anything below 0 or past paused is ignored, so the cast cannot
// yield a value beyond that range.
void SchedulesPageState::setFilterIndex(int index)
{
    if (index < 0 || index > int(ScheduleListFilter::paused))
        return;
    setFilter(ScheduleListFilter(index));
}

void SchedulesPageState::setAddingNew(bool adding)
{
    if (adding == m_isAddingNew)
        return;
    m_isAddingNew = adding;
    // A sheet opened or closed starts without the last one's failure.
    setCreateError({});
    Q_EMIT isAddingNewChanged();
}

void SchedulesPageState::setCreateError(QString text)
{
    if (text == m_createError)
        return;
    m_createError = std::move(text);
    Q_EMIT createErrorChanged();
}

// A dirty report that arrives with no editor open counts as clean, so a closed editor cannot later
// hold up a selection with the unsaved alert.
void SchedulesPageState::setEditorIsDirty(bool dirty)
{
    if (!m_editingScheduleID)
        dirty = false;
    setEditing(m_editingScheduleID, dirty);
}

void SchedulesPageState::setDeleteTargetText(const QString &id)
{
    setDeleteTarget(idOrNone(id));
}

// Sets the edited id and its dirty flag together, so that listeners see no mix of old and new. It
// also emits selectionChanged, since showsEditButton depends on whether an editor is open. The id
// comes by value, which lets setEditorIsDirty pass the member itself.
void SchedulesPageState::setEditing(std::optional<QString> id, bool dirty)
{
    if (id == m_editingScheduleID && dirty == m_editorIsDirty)
        return;
    m_editingScheduleID = std::move(id);
    m_editorIsDirty = dirty;
    Q_EMIT editingChanged();
    Q_EMIT selectionChanged();
}

void SchedulesPageState::setShowUnsavedAlert(bool showing)
{
    if (showing == m_showUnsavedAlert)
        return;
    m_showUnsavedAlert = showing;
    Q_EMIT unsavedAlertChanged();
}

void SchedulesPageState::setDeleteTarget(std::optional<QString> id)
{
    if (id == m_deleteTarget)
        return;
    m_deleteTarget = std::move(id);
    Q_EMIT deleteTargetChanged();
}

// Remembers the one switch that is waiting, either for the unsaved alert or for a running save. A
// later request overwrites an earlier one, and no signal is sent.
void SchedulesPageState::setPending(std::optional<QString> id, bool editAfter)
{
    m_pendingSelectionID = std::move(id);
    m_pendingEditAfterSwitch = editAfter;
}

// ---- Derived values.

QString SchedulesPageState::timingText(const QString &cron)
{
    if (const std::optional<CronPattern> pattern = CronPattern::parse(cron))
        return pattern->localizedText();
    return cron;
}

// Tests a single schedule with a timing cache of its own. The query is used as given; trimming is
// left to the caller.
bool SchedulesPageState::matchesSearch(const Schedule &schedule, const QString &query)
{
    QHash<QString, QString> timings;
    return matches(schedule, PreparedQuery(query), timings);
}

// Keeps the schedules' order. The query is prepared once for the pass, and a search of only spaces
// trims to nothing and skips the text tests, so the filter alone decides.
QList<Schedule> SchedulesPageState::filterSchedules(const QList<Schedule> &schedules,
                                                    ScheduleListFilter filter,
                                                    const QString &search)
{
    const QString query = search.trimmed();
    const PreparedQuery prepared(query);
    // The sentence of each distinct expression, for this pass only.
    QHash<QString, QString> timings;
    QList<Schedule> out;
    out.reserve(schedules.size());
    for (const Schedule &schedule : schedules) {
        if (filter == ScheduleListFilter::active && !schedule.enabled)
            continue;
        if (filter == ScheduleListFilter::paused && schedule.enabled)
            continue;
        if (!query.isEmpty() && !matches(schedule, prepared, timings))
            continue;
        out.append(schedule);
    }
    return out;
}

// The order of the tests matters. An agent "default" that is listed with a display name shows that
// name; listed without one, it leaves the loop and gets the default agent's label. Other agents
// without a display name, or not listed, show their stored name.
QString SchedulesPageState::scheduleAgentLabel(const Schedule &schedule,
                                               const QList<DaemonAgent> &agents)
{
    if (schedule.agent.isEmpty())
        return qtTrId("Schedules.DefaultAgent");
    for (const DaemonAgent &agent : agents) {
        if (agent.name == schedule.agent) {
            if (agent.displayName)
                return *agent.displayName;
            break;
        }
    }
    // The engine stores a schedule made for the default agent under that
    // agent's id, "default": the row names it as it names an empty one.
    if (schedule.agent == u"default")
        return qtTrId("Schedules.DefaultAgent");
    return schedule.agent;
}

// Builds timing, agent and then the optional parts, each preceded by its own separator so that
// none is left hanging at the end. An enabled schedule with a next run gives five items, and a
// failed sync makes it seven. If the cron text does not parse or has no next run, an enabled
// schedule that synced keeps just the first three.
QList<ScheduleMetaItem> SchedulesPageState::metaItems(const Schedule &schedule,
                                                      const QList<DaemonAgent> &agents,
                                                      const QDateTime &now)
{
    const QString dot = qtTrId("·");
    QList<ScheduleMetaItem> items {metaItem(timingText(schedule.cron)),
                                   metaItem(dot, u"separator"_qs),
                                   metaItem(scheduleAgentLabel(schedule, agents))};
    if (schedule.enabled) {
        if (const std::optional<CronPattern> pattern = CronPattern::parse(schedule.cron)) {
            if (const std::optional<QDateTime> next = pattern->nextRun(now)) {
                items.append(metaItem(dot, u"separator"_qs));
                items.append(
                        metaItem(qtTrId("Schedules.NextRun").arg(abbreviatedDateTimeText(*next))));
            }
        }
    } else {
        items.append(metaItem(dot, u"separator"_qs));
        items.append(metaItem(qtTrId("Schedules.Paused")));
    }
    if (schedule.syncStatus == u"failed") {
        items.append(metaItem(dot, u"separator"_qs));
        items.append(metaItem(qtTrId("Schedules.NeedsRepair"), u"repair"_qs));
    }
    return items;
}

QList<Schedule> SchedulesPageState::filteredSchedules() const
{
    return filterSchedules(m_viewModel->schedules(), m_filter, m_searchText);
}

QStringList SchedulesPageState::filteredScheduleIDs() const
{
    return idsOf(filteredSchedules());
}

std::optional<Schedule> SchedulesPageState::selectedSchedule() const
{
    const std::optional<QString> &id = m_viewModel->selectedScheduleID();
    if (!id)
        return std::nullopt;
    return m_viewModel->scheduleWithID(*id);
}

int SchedulesPageState::contentState() const
{
    // The view switches on these numbers: 0 is a first load, 1 a list, 2 an empty list and 3 a
    // failed load. Schedules already held win over loading and failure, so a reload keeps the list
    // on screen.
    if (m_viewModel->isLoading() && m_viewModel->schedules().isEmpty())
        return 0;
    if (!m_viewModel->schedules().isEmpty())
        return 1;
    // A list that could not be read is no list without schedules: the page
    // says so, with a way to try again, rather than offer to make a first.
    return m_viewModel->loadFailure() ? 3 : 2;
}

// The model is a parameter of the coroutine lambda and not a capture: parameters are copied into
// the coroutine's frame, while captures would die with the temporary lambda at the first
// suspension.
void SchedulesPageState::retryLoad()
{
    // The model lives as long as the load that holds it.
    [](std::shared_ptr<SchedulesViewModel> model) -> QCoro::Task<> {
        QCoro::Task<> loading = model->load();
        co_await std::move(loading);
    }(m_viewModel);
}

// Works from the filtered list, so a selected schedule that the filter hides has no row here
// although the model still has it selected.
QList<ScheduleListRow> SchedulesPageState::rowList() const
{
    const QList<DaemonAgent> &agents = m_viewModel->agents();
    const std::optional<QString> &selected = m_viewModel->selectedScheduleID();
    QList<ScheduleListRow> out;
    for (const Schedule &schedule : filteredSchedules()) {
        out.append({
                .id = schedule.id,
                .enabled = schedule.enabled,
                .title = schedulePromptSummary(schedule.prompt, qtTrId("Schedules.Untitled")),
                .timing = timingText(schedule.cron),
                .agentLabel = scheduleAgentLabel(schedule, agents),
                .needsRepair = schedule.syncStatus == u"failed",
                .isSelected = selected && *selected == schedule.id,
        });
    }
    return out;
}

// With nothing selected this gives the default value, whose schedule has no id.
ScheduleDetailState SchedulesPageState::selectedScheduleForView() const
{
    std::optional<Schedule> schedule = selectedSchedule();
    if (!schedule)
        return {};
    // Read before the schedule is moved into the result on the next line. An absent flag counts as
    // a fresh run.
    const bool stateful = schedule->stateful.value_or(false);
    return {.schedule = std::move(*schedule),
            .runMode = stateful ? qtTrId("Schedules.Stateful") : qtTrId("Schedules.FreshRun")};
}

QList<ScheduleMetaItem> SchedulesPageState::selectedMetaItemList() const
{
    const std::optional<Schedule> schedule = selectedSchedule();
    if (!schedule)
        return {};
    // The next run is counted from the clock's time at this rebuild, so its text is renewed when
    // selectionChanged fires.
    return metaItems(*schedule, m_viewModel->agents(),
                     (m_env.clock ? *m_env.clock : platform::Clock::system()).now());
}

bool SchedulesPageState::showsEditButton() const
{
    return !m_editingScheduleID && selectedSchedule().has_value();
}

// Returns 0 when the engine lacks the session filter, 1 for a first load, 2 for an error, 3 for
// sessions and 4 for none. A load with no sessions yet hides an earlier error, while an error
// hides sessions already held.
int SchedulesPageState::sessionsState() const
{
    if (!m_viewModel->supportsScheduleSessionFilter())
        return 0;
    if (m_viewModel->isLoadingSessions() && m_viewModel->sessions().isEmpty())
        return 1;
    if (m_viewModel->sessionsError())
        return 2;
    return m_viewModel->sessions().isEmpty() ? 4 : 3;
}

QList<ScheduleSessionListRow> SchedulesPageState::sessionRowList() const
{
    QList<ScheduleSessionListRow> out;
    for (const DaemonSession &session : m_viewModel->sessions()) {
        // A session that was never updated shows its creation time.
        const QDateTime lastRun = session.updatedAt.value_or(session.createdAt);
        out.append({session.id, session.title,
                    qtTrId("Last run: %@").arg(abbreviatedDateTimeText(lastRun))});
    }
    return out;
}

QStringList SchedulesPageState::examples() const
{
    QStringList out;
    for (const SuggestionPrompts::LocalizedText &example : SuggestionPrompts::scheduleExamples())
        out.append(example.resolved());
    return out;
}

// Cuts by grapheme, so an emoji or accented letter built from several code units is not split.
// With limit 3, "abcd" sets cut at 3, reaches a count of 4 and gives "abc…", while "abc" stops at
// 3 and is returned whole. The loop ends one grapheme past the limit, so a long prompt is not
// scanned to its end.
QVariantMap SchedulesPageState::bubblePreview(const QString &prompt, int limit)
{
    limit = std::max(limit, 0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, prompt);
    qsizetype count = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() >= 0) {
        ++count;
        if (count == limit)
            cut = finder.position();
        if (count > limit)
            break;
    }
    if (count <= limit)
        return {{u"isLong"_qs, false}, {u"preview"_qs, prompt}};
    // With limit 0 the loop never sets cut, and left(-1) would return the whole prompt, hence the
    // explicit 0.
    return {{u"isLong"_qs, true},
            {u"preview"_qs, QVariant(prompt.left(limit == 0 ? 0 : cut) + QChar(0x2026))}};
}

// ---- Selection and editing.

void SchedulesPageState::requestSelection(const QString &id)
{
    // Choosing the schedule already selected leaves an open editor alone.
    if (idOrNone(id) == m_viewModel->selectedScheduleID())
        return;
    // This check comes before the dirty one: during a save the editor may still be marked dirty,
    // and the alert would then offer to discard changes already on their way.
    if (holdSwitchWhileSaving(id, false))
        return;
    // Nothing switches yet. The alert's answer arrives as discardAndSwitch or cancelSwitch, which
    // use or drop the pending id.
    if (m_editingScheduleID && m_editorIsDirty) {
        setPending(id, false);
        setShowUnsavedAlert(true);
        return;
    }
    setEditing(std::nullopt, false);
    m_viewModel->setSelectedScheduleID(idOrNone(id));
}

// An empty id means the selected schedule. Another schedule's id goes through the same checks as
// requestSelection, but the pending switch also remembers to open the editor afterwards. For the
// schedule already selected those checks are skipped.
void SchedulesPageState::beginEditing(const QString &id)
{
    if (!id.isEmpty() && idOrNone(id) != m_viewModel->selectedScheduleID()) {
        if (holdSwitchWhileSaving(id, true))
            return;
        if (m_editingScheduleID && m_editorIsDirty) {
            setPending(id, true);
            setShowUnsavedAlert(true);
            return;
        }
        setEditing(std::nullopt, false);
        m_viewModel->setSelectedScheduleID(id);
    }
    const std::optional<QString> target =
            id.isEmpty() ? m_viewModel->selectedScheduleID() : std::optional<QString>(id);
    if (!target)
        return;
    // The editor starts clean, even when the same schedule's was open.
    if (m_editingScheduleID == target) {
        // setEditing ignores an unchanged id and flag, so reopening a clean editor would emit
        // nothing. Passing through none first makes the view see it close and open.
        setEditing(std::nullopt, false);
    }
    setEditing(target, false);
}

// Moves within the filtered list and stops at its ends: with three ids, row 2 plus 1 clamps back
// to 2, and requestSelection then does nothing. When the selection is absent or filtered out,
// moving down picks the first row and moving up the last.
void SchedulesPageState::moveSelection(int delta)
{
    const QStringList ids = filteredScheduleIDs();
    if (ids.isEmpty())
        return;
    const qsizetype at = ids.indexOf(m_viewModel->selectedScheduleID().value_or(QString()));
    qsizetype target = 0;
    if (at >= 0)
        target = std::clamp<qsizetype>(at + delta, 0, ids.size() - 1);
    else
        target = delta > 0 ? 0 : ids.size() - 1;
    requestSelection(ids[target]);
}

// A switch asked for while the inline editor's save runs waits for it: the
// engine makes the change whatever the page does, so there is nothing a
// "Discard" could keep. Once the engine took it the switch happens; refused,
// the editor stays with what was typed and its reason, and the switch is
// dropped.
bool SchedulesPageState::holdSwitchWhileSaving(const QString &id, bool editAfter)
{
    // True tells the caller to stop, because runUpdate will carry out or drop the switch. A second
    // request during the same save replaces the first.
    if (!m_savingInline || !m_editingScheduleID)
        return false;
    setPending(id, editAfter);
    m_switchAfterSave = true;
    return true;
}

// A single slot shared by all instances and outliving each page. runUpdate fills it when a save
// fails after the page has gone, reopenKeptEdit opens the editor for it, and takeKeptEdit empties
// it.
std::optional<SchedulesPageState::KeptEdit> &SchedulesPageState::keptEdit()
{
    static std::optional<KeptEdit> kept;
    return kept;
}

// Hands the values out once, and only for the schedule they belong to; any other id gets an empty
// map and leaves them in place. The broadcast key is missing when none was sent.
QVariantMap SchedulesPageState::takeKeptEdit(const QString &id)
{
    std::optional<KeptEdit> &kept = keptEdit();
    if (!kept || kept->scheduleID != id)
        return {};
    QVariantMap values {{u"cron"_qs, kept->cron},
                        {u"prompt"_qs, kept->prompt},
                        {u"stateful"_qs, kept->stateful}};
    if (kept->broadcast)
        values.insert(u"broadcast"_qs, *kept->broadcast);
    kept.reset();
    return values;
}

// Runs after the load, since it looks for the schedule in the model's list. The kept values stay
// in the slot here; takeKeptEdit removes them when they are asked for.
void SchedulesPageState::reopenKeptEdit()
{
    std::optional<KeptEdit> &kept = keptEdit();
    if (!kept)
        return;
    const QList<Schedule> &schedules = m_viewModel->schedules();
    const bool listed =
            std::any_of(schedules.cbegin(), schedules.cend(),
                        [&kept](const Schedule &s) { return s.id == kept->scheduleID; });
    if (!listed) {
        // Deleted meanwhile: nothing left to edit.
        kept.reset();
        return;
    }
    m_viewModel->setSelectedScheduleID(kept->scheduleID);
    setEditing(kept->scheduleID, false);
}

void SchedulesPageState::discardAndSwitch()
{
    setShowUnsavedAlert(false);
    switchToPending();
}

// Closes the editor and then makes the waiting switch, if there is one. discardAndSwitch and a
// successful save both end up here.
void SchedulesPageState::switchToPending()
{
    setEditing(std::nullopt, false);
    if (m_pendingSelectionID) {
        // Both values are copied before the pending state is cleared, and it is cleared before the
        // selection changes, so handlers of that change find no switch still waiting.
        const QString id = *m_pendingSelectionID;
        const bool edit = m_pendingEditAfterSwitch;
        setPending(std::nullopt, false);
        m_viewModel->setSelectedScheduleID(id);
        if (edit)
            setEditing(id, false);
    }
}

// The editor and the selection stay as they were; only the waiting switch is forgotten.
void SchedulesPageState::cancelSwitch()
{
    setShowUnsavedAlert(false);
    setPending(std::nullopt, false);
}

void SchedulesPageState::schedulesMoved()
{
    const QStringList ids = idsOf(m_viewModel->schedules());
    // Edits that leave the ids and their order alone need no check. Otherwise an editor whose
    // schedule is gone closes, even with unsaved changes.
    if (ids == m_scheduleIDs)
        return;
    m_scheduleIDs = ids;
    if (m_editingScheduleID && !ids.contains(*m_editingScheduleID))
        setEditing(std::nullopt, false);
}

// ---- Delete, create, update, toggle.

void SchedulesPageState::confirmDelete()
{
    // The id is copied first because the next call clears the member. The confirmation and the
    // schedule's editor close without waiting for the engine.
    const std::optional<QString> id = m_deleteTarget;
    if (!id)
        return;
    setDeleteTarget(std::nullopt);
    if (m_editingScheduleID == id)
        setEditing(std::nullopt, false);
    runDelete(m_viewModel, *id);
}

void SchedulesPageState::cancelDelete()
{
    setDeleteTarget(std::nullopt);
}

// Takes the model by shared pointer and does not touch the page, so the delete can finish after
// the page is destroyed.
QCoro::Task<> SchedulesPageState::runDelete(std::shared_ptr<SchedulesViewModel> model, QString id)
{
    if (!model)
        co_return;
    QCoro::Task<bool> deleting = model->deleteSchedule(std::move(id));
    co_await deleting;
}

// Opens a new session with the first example as placeholder text and with automatic sending off.
void SchedulesPageState::createInChat()
{
    NewSessionPayload payload;
    const QList<SuggestionPrompts::LocalizedText> &examples = SuggestionPrompts::scheduleExamples();
    if (!examples.isEmpty())
        payload.placeholder = examples.first().resolved();
    payload.autoSend = false;
    Q_EMIT platform::AppNotifications::shared().vdNewSession(QVariant::fromValue(payload));
}

void SchedulesPageState::saveNew(const QVariant &agent, const QString &cron, const QString &prompt,
                                 bool stateful, const QVariant &broadcast)
{
    // Create is disabled while the model saves; a create asked for anyway
    // would be dropped by the model, so the sheet keeps the values.
    if (m_viewModel->isSaving())
        return;
    CreateScheduleRequest request;
    request.agent = textOrNone(agent);
    request.cron = cron;
    request.prompt = prompt;
    request.stateful = stateful;
    request.broadcast = textOrNone(broadcast);
    request.createdFromSource = u"webview"_qs;
    setCreateError({});
    // Set before the coroutine starts, because it runs at once up to its first suspension and an
    // error raised there must already find its way to the sheet through announceError.
    m_creating = true;
    runCreate(this, m_viewModel, std::move(request));
}

// The guarded pointer tells whether the page survived the wait, while the shared pointer keeps the
// model alive for the request. If the page is gone, the result is dropped and no signal is sent.
QCoro::Task<> SchedulesPageState::runCreate(QPointer<SchedulesPageState> self,
                                            std::shared_ptr<SchedulesViewModel> model,
                                            CreateScheduleRequest request)
{
    if (!model)
        co_return;
    QCoro::Task<std::optional<Schedule>> creating = model->createSchedule(std::move(request));
    const std::optional<Schedule> created = co_await creating;
    if (!self)
        co_return;
    self->m_creating = false;
    // A failure leaves the sheet up with what was typed and why it failed.
    // The schedule made is the one the detail shows, as any selection
    // would, so an inline editor with unsaved changes asks first.
    if (created) {
        self->setAddingNew(false);
        self->requestSelection(created->id);
    }
    Q_EMIT self->saveEnded(created.has_value());
}

// Does nothing without an open editor or while another save runs. m_savingInline is raised before
// the request, so a selection made from now on waits in holdSwitchWhileSaving.
void SchedulesPageState::saveInline(const QString &cron, const QString &prompt, bool stateful,
                                    const QVariant &broadcast)
{
    const std::optional<QString> id = m_editingScheduleID;
    if (!id || m_viewModel->isSaving())
        return;
    m_savingInline = true;
    UpdateScheduleRequest request;
    request.cron = cron;
    request.prompt = prompt;
    request.stateful = stateful;
    request.broadcast = textOrNone(broadcast);
    runUpdate(this, m_viewModel, *id, std::move(request));
}

QCoro::Task<> SchedulesPageState::runUpdate(QPointer<SchedulesPageState> self,
                                            std::shared_ptr<SchedulesViewModel> model, QString id,
                                            UpdateScheduleRequest request)
{
    if (!model)
        co_return;
    // Taken before the wait, since the page may no longer be there to ask for its toast manager.
    QPointer<design::ToastManager> toast = self ? self->m_toast : nullptr;
    // Copied now because the request is moved into the model's call below.
    KeptEdit edit {id, request.cron.value_or(QString()), request.prompt.value_or(QString()),
                   request.stateful.value_or(false), request.broadcast};
    QCoro::Task<bool> updating = model->updateSchedule(id, std::move(request));
    const bool updated = co_await updating;
    if (!self) {
        // Left while it saved: the refusal is told where the person is now,
        // and what they typed waits for the page to show again.
        if (!updated) {
            keptEdit() = std::move(edit);
            // A destroyed page no longer receives the model's error signal, so the message is
            // shown and cleared here in place of announceError.
            if (toast && model->error())
                toast->showError(model->errorPresentation(*model->error()));
            model->setError(std::nullopt);
        }
        co_return;
    }
    // The editor closes once the engine took the change; on failure it
    // stays with the values typed.
    self->m_savingInline = false;
    // Another schedule's editor may be open by now; only the saved schedule's own editor is
    // closed.
    if (updated && self->m_editingScheduleID == id)
        self->setEditing(std::nullopt, false);
    // The flag is lowered as it is read, so it covers this save and not the next.
    if (std::exchange(self->m_switchAfterSave, false)) {
        if (updated)
            self->switchToPending();
        else
            self->setPending(std::nullopt, false);
    }
    Q_EMIT self->saveEnded(updated);
}

// Drops what was typed without asking.
void SchedulesPageState::cancelInline()
{
    setEditing(std::nullopt, false);
}

void SchedulesPageState::toggle(const QString &id)
{
    m_viewModel->startToggleSchedule(id);
}

// The model can only flip the state, so a switch that merely reports the value already held must
// be ignored: enabled and true does nothing, enabled and false toggles.
void SchedulesPageState::setEnabledFromSwitch(bool enabled)
{
    const std::optional<Schedule> schedule = selectedSchedule();
    if (!schedule || schedule->enabled == enabled || m_viewModel->isSaving())
        return;
    m_viewModel->toggleSchedule(*schedule);
}

void SchedulesPageState::refreshSessions()
{
    m_viewModel->startLoadSessions();
}

// Looks the session up for its agent and title; an id that is not in the current list opens
// nothing. The environment's openTask, when set, takes the place of the shared coordinator.
void SchedulesPageState::openSession(const QString &sessionID)
{
    for (const DaemonSession &session : m_viewModel->sessions()) {
        if (session.id != sessionID)
            continue;
        const TaskWindowRequest request = TaskWindowRequest::resumeSession(
                session.id, SessionScope::fromAgent(session.agent), session.title);
        if (m_env.openTask)
            m_env.openTask(request);
        else
            TaskWindowCoordinator::shared().open(request);
        return;
    }
}

// ---- Messages.

void SchedulesPageState::announceSaveMessage()
{
    // Clearing the message below signals again, and that second call ends at this check.
    const std::optional<QString> &message = m_viewModel->saveMessage();
    if (!message)
        return;
    if (m_toast)
        m_toast->show(*message);
    QPointer<SchedulesViewModel> model(m_viewModel.get());
    // Cleared on a later event loop turn, so other listeners to the same signal can still read the
    // message. The model is the timer's context, so the call is dropped if it dies first.
    QTimer::singleShot(0, model, [model] {
        if (model)
            model->setSaveMessage(std::nullopt);
    });
}

void SchedulesPageState::announceError()
{
    const std::optional<QString> &error = m_viewModel->error();
    if (!error)
        return;
    // The sheet's create fails where it was asked for: in the sheet, above
    // what was typed (a toast would sit behind the sheet).
    if (m_creating && m_isAddingNew)
        setCreateError(*error);
    else if (m_toast)
        m_toast->showError(m_viewModel->errorPresentation(*error));
    // Cleared later, as the save message is. The sheet's failure text is a copy and stays visible.
    QPointer<SchedulesViewModel> model(m_viewModel.get());
    QTimer::singleShot(0, model, [model] {
        if (model)
            model->setError(std::nullopt);
    });
}

// ---- Tasks.

void SchedulesPageState::start()
{
    if (m_started)
        return;
    // Raised before the two calls, because restartSessions does nothing while the page is not
    // started.
    m_started = true;
    restartStart();
    restartSessions();
}

// Setting the token makes a suspended runStart quit at its next check. The page can be started
// again afterwards, as restartStart makes a new token.
void SchedulesPageState::stop()
{
    *m_startToken = true;
    if (m_started)
        m_viewModel->cancelEventSubscription();
    m_started = false;
}

void SchedulesPageState::restartStart()
{
    *m_startToken = true;
    // A new token and not a reset one: the old run still holds the old pointer, and setting that
    // back to false would revive it beside the new run.
    m_startToken = std::make_shared<bool>(false);
    runStart(this, m_startToken);
}

void SchedulesPageState::restartSessions()
{
    // The model keeps only the newest sessions load, so a new selection
    // replaces the one before.
    if (m_started)
        m_viewModel->startLoadSessions();
}

// A stream from the environment wins over the manager's. Null means neither is there, and runStart
// then goes on without live events.
EventStreamClient *SchedulesPageState::eventStream() const
{
    if (m_env.eventStream)
        return m_env.eventStream;
    if (m_daemonManager)
        return &m_daemonManager->eventStream();
    return nullptr;
}

QCoro::Task<bool> SchedulesPageState::waitForEngine(double seconds)
{
    if (m_env.readiness)
        return m_env.readiness(seconds);
    QPointer<DaemonManager> manager = m_daemonManager;
    // The manager is passed as a parameter so that it lives in the coroutine's frame, and it is
    // guarded because it can be destroyed before the wait begins. Without a manager the answer is
    // false.
    return [](QPointer<DaemonManager> manager, double seconds) -> QCoro::Task<bool> {
        if (!manager)
            co_return false;
        QCoro::Task<bool> waiting = manager->waitUntilReady(seconds);
        co_return co_await waiting;
    }(manager, seconds);
}

// Subscribes, waits for the engine, loads the schedules, reopens a kept edit and loads the
// sessions, in that order. The page and the token are checked again after each wait, so a run
// replaced by a new cloud key or ended by stop goes no further.
QCoro::Task<> SchedulesPageState::runStart(QPointer<SchedulesPageState> self,
                                           std::shared_ptr<bool> token)
{
    if (!self || *token)
        co_return;
    // Subscribing comes before the first wait, so events can already arrive while the load is
    // under way.
    if (EventStreamClient *stream = self->eventStream())
        self->m_viewModel->startEventSubscription(*stream);
    {
        // Loading goes ahead whether or not the engine answered in time.
        QCoro::Task<bool> waiting = self->waitForEngine(3.0);
        co_await waiting;
    }
    if (!self || *token)
        co_return;
    QPointer<SchedulesViewModel> model(self->m_viewModel.get());
    {
        QCoro::Task<> loading = model->load();
        co_await loading;
    }
    if (!self || *token || !model)
        co_return;
    self->reopenKeptEdit();
    {
        QCoro::Task<> sessions = model->loadSessions();
        co_await sessions;
    }
    // A cancelled run ends silently; startEnded is sent for the current run only.
    if (self && !*token)
        Q_EMIT self->startEnded();
}

} // namespace vantor::app
