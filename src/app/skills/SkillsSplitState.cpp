/*
 * Keeps the selection, search text and detail records behind a page that lists installed,
 * marketplace and official skills, and fills the row models its views read. Changes in the three
 * view models arrive as signals; each handler announces the change and moves the selection when
 * the listed keys differ. A new installed or marketplace selection starts a coroutine that reads
 * the full record, while an official skill is shown from its list record. The change signals of
 * this class are also wired to its own row refreshes, so emitting one rebuilds the matching rows.
 * Coroutines outlive the calls that start them, so after waiting they check that the object still
 * exists and, where a newer request can replace them, that their token is not cancelled.
 */
#include "app/skills/SkillsSplitState.h"

#include "core/SuggestionPrompts.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/Log.h"

namespace vantor::app {

VANTOR_DEFINE_LOG(skillsSplitLog, "skills")

namespace {

// Answers false for a manager that is already gone. The QPointer is taken by value so that it
// lives in the coroutine's frame rather than in the caller's.
QCoro::Task<bool> waitForManager(QPointer<DaemonManager> manager, double seconds)
{
    if (!manager)
        co_return false;
    QCoro::Task<bool> waiting = manager->waitUntilReady(seconds);
    co_return co_await waiting;
}

// Keeps list order and duplicates, so comparing two results with == detects a reordering as well
// as an added or removed item.
template<typename T, typename Key>
QStringList keysOf(const QList<T> &list, Key key)
{
    QStringList out;
    out.reserve(list.size());
    for (const T &item : list)
        out.append(key(item));
    return out;
}

} // namespace

// The returned function holds a QPointer, so it can be called after the manager is destroyed and
// then yields false.
EngineReadiness engineReadiness(QPointer<DaemonManager> manager)
{
    return [manager](double seconds) { return waitForManager(manager, seconds); };
}

// Holds references to the three view models, so they must outlive this object. No selection is
// made here; that starts with shown() or a change of section, search or list.
SkillsSplitState::SkillsSplitState(SkillsViewModel &skills, SkillStoreViewModel &store,
                                   OfficialSkillsViewModel &official, EngineReadiness readiness,
                                   Actions actions, QObject *parent)
    : QObject(parent)
    , m_skills(skills)
    , m_store(store)
    , m_official(official)
    , m_readiness(std::move(readiness))
    , m_actions(std::move(actions))
{
    // The starting keys are recorded so that the first change signal is compared with what the
    // lists held at construction, and a signal without new keys leaves the selection alone.
    m_installedNames =
            keysOf(m_skills.installedSkills(), [](const SkillSummary &s) { return s.name; });
    m_storeSlugs = keysOf(m_store.entries(), [](const MarketplaceEntry &e) { return e.slug; });
    m_officialNames =
            keysOf(m_official.skills(), [](const DownloadableSkill &s) { return s.name; });

    // List changes pass through the MaybeChanged handlers, which may move the selection. The other
    // signals alter only how the present rows and pane look, so they are forwarded directly.
    connect(&m_skills, &SkillsViewModel::installedSkillsChanged, this,
            &SkillsSplitState::installedNamesMaybeChanged);
    connect(&m_skills, &SkillsViewModel::isLoadingChanged, this,
            &SkillsSplitState::installedViewChanged);
    connect(&m_skills, &SkillsViewModel::loadFailureChanged, this,
            &SkillsSplitState::installedViewChanged);
    connect(&m_skills, &SkillsViewModel::uninstallingSkillChanged, this,
            &SkillsSplitState::installedViewChanged);
    connect(&m_store, &SkillStoreViewModel::entriesChanged, this,
            &SkillsSplitState::storeSlugsMaybeChanged);
    connect(&m_store, &SkillStoreViewModel::installingSlugsChanged, this,
            &SkillsSplitState::storePaneChanged);
    // The inline record is read again when an install of its slug ends, so
    // it never offers "Install" for a skill that is now installed.
    connect(&m_store, &SkillStoreViewModel::installEnded, this,
            &SkillsSplitState::refreshStoreDetail);
    connect(&m_official, &OfficialSkillsViewModel::skillsChanged, this,
            &SkillsSplitState::officialNamesMaybeChanged);
    connect(&m_official, &OfficialSkillsViewModel::installingNamesChanged, this,
            &SkillsSplitState::officialPaneChanged);
    connect(&m_official, &OfficialSkillsViewModel::isLoadingChanged, this,
            &SkillsSplitState::officialPaneChanged);
    connect(&m_official, &OfficialSkillsViewModel::loadFailedChanged, this,
            &SkillsSplitState::officialPaneChanged);
    // The braced list works because these signals share one member pointer type; a signal with
    // other parameters needs its own connect.
    for (auto signal :
         {&SkillStoreViewModel::entriesChanged, &SkillStoreViewModel::totalChanged,
          &SkillStoreViewModel::pageChanged, &SkillStoreViewModel::pageSizeChanged,
          &SkillStoreViewModel::isLoadingChanged, &SkillStoreViewModel::loadFailedChanged,
          &SkillStoreViewModel::installingSlugsChanged})
        connect(&m_store, signal, this, &SkillsSplitState::storeListChanged);
    // A pane change implies a list change, which rebuilds the rows. The chain runs one way:
    // emitting storePaneChanged from a storeListChanged handler would loop forever.
    connect(this, &SkillsSplitState::storePaneChanged, this, &SkillsSplitState::storeListChanged);
    connect(this, &SkillsSplitState::storeListChanged, this, &SkillsSplitState::refreshStoreRows);
    connect(this, &SkillsSplitState::installedViewChanged, this,
            &SkillsSplitState::refreshInstalledRows);
    connect(this, &SkillsSplitState::officialPaneChanged, this,
            &SkillsSplitState::refreshOfficialRows);
    connect(this, &SkillsSplitState::storePaneChanged, this,
            [this] { m_storeDetailFacts.setRows(storeDetailForView().facts); });
    // The connections above act on later signals only, so the models are filled once by hand with
    // what the view models already hold.
    refreshStoreRows();
    refreshInstalledRows();
    refreshOfficialRows();
    m_storeDetailFacts.setRows(storeDetailForView().facts);
}

// Running coroutines share ownership of their tokens, so the flag can still be read after this
// object is gone. They are not waited for; they find their QPointer null and stop.
SkillsSplitState::~SkillsSplitState()
{
    for (auto *slot : {&m_detailTask, &m_storeDetailTask, &m_storeRefreshTask, &m_firstLoadTask})
        if (*slot)
            (*slot)->cancelled = true;
}

// Cancels the slot's previous request and opens a new one. Cancelling sets a flag and does not
// abort the read: the older coroutine runs on, sees its own token cancelled and discards its
// answer. It holds a shared pointer, so replacing the slot does not free the token under it.
std::shared_ptr<SkillsSplitState::Token> SkillsSplitState::renew(std::shared_ptr<Token> &slot)
{
    if (slot)
        slot->cancelled = true;
    slot = std::make_shared<Token>();
    return slot;
}

// ---- Inputs.

void SkillsSplitState::setSelectedSection(int section)
{
    if (section == m_selectedSection)
        return;
    m_selectedSection = section;
    // Emitted before the selection is brought in line, so listeners still see the selection as it
    // was before the switch.
    Q_EMIT selectedSectionChanged();
    sectionChanged();
}

void SkillsSplitState::sectionChanged()
{
    switch (m_selectedSection) {
    case 0:
        // Passing true keeps an installed skill selected even if the search hides it, so coming
        // back to this section does not swap the open detail.
        syncInstalledSelection(true);
        break;
    case 1:
        syncStoreSelection();
        break;
    case 2:
        syncOfficialSelection();
        break;
    default:
        break;
    }
    // Called for every section, including 0, which has no first load: renewing the token there
    // stops a first load still waiting for the section just left.
    startFirstLoad();
}

// Installed and official lists are filtered here at once. The marketplace query is not touched: it
// is handed over when that section is chosen, in selectSection() or browseMarketplace().
void SkillsSplitState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT installedViewChanged();
    Q_EMIT officialPaneChanged();
    syncInstalledSelection(true);
    // The official selection is left alone while another section shows; sectionChanged() catches
    // up when section 2 is opened.
    if (m_selectedSection == 2)
        syncOfficialSelection();
}

void SkillsSplitState::installedNamesMaybeChanged()
{
    const QStringList names =
            keysOf(m_skills.installedSkills(), [](const SkillSummary &s) { return s.name; });
    // Emitted even when the names are the same, since a description, secret or enabled flag may
    // have changed and the rows must follow.
    Q_EMIT installedViewChanged();
    if (names == m_installedNames)
        return;
    m_installedNames = names;
    // Passing false lets the selection move. If "a" is selected and the list goes from "a", "b" to
    // "b", then "b" is selected; a skill hidden by the search is also given up for the first
    // match.
    syncInstalledSelection(false);
}

void SkillsSplitState::storeSlugsMaybeChanged()
{
    const QStringList slugs =
            keysOf(m_store.entries(), [](const MarketplaceEntry &e) { return e.slug; });
    Q_EMIT storePaneChanged();
    if (slugs == m_storeSlugs)
        return;
    // Recorded in every section, although the selection follows only in section 1;
    // sectionChanged() does the rest when the marketplace is opened.
    m_storeSlugs = slugs;
    if (m_selectedSection == 1)
        syncStoreSelection();
}

void SkillsSplitState::officialNamesMaybeChanged()
{
    // The kept copy follows its record while that stays listed: a copy taken
    // before an install would otherwise offer "Install" once it has ended.
    if (m_selectedOfficialSkill) {
        for (const DownloadableSkill &skill : m_official.skills()) {
            if (skill.name == m_selectedOfficialSkill->name) {
                // Emits and replaces only if the record differs in some field. A skill that has
                // left the list keeps its old copy until syncOfficialSelection() runs.
                setSelectedOfficialSkill(skill);
                break;
            }
        }
    }
    const QStringList names =
            keysOf(m_official.skills(), [](const DownloadableSkill &s) { return s.name; });
    Q_EMIT officialPaneChanged();
    if (names == m_officialNames)
        return;
    m_officialNames = names;
    if (m_selectedSection == 2)
        syncOfficialSelection();
}

// ---- Derived values.

QList<SkillSummary> SkillsSplitState::filteredInstalledSkills() const
{
    const QString query = SkillsPresentation::trimmedQuery(m_searchText);
    // A shortcut with the same result as the loop, since an empty query matches everything. A
    // search of blanks trims to empty and lists all skills.
    if (query.isEmpty())
        return m_skills.installedSkills();
    QList<SkillSummary> out;
    for (const SkillSummary &skill : m_skills.installedSkills())
        if (SkillsPresentation::matches(query, skill.name, skill.description))
            out.append(skill);
    return out;
}

QList<DownloadableSkill> SkillsSplitState::filteredOfficialSkills() const
{
    const QString query = SkillsPresentation::trimmedQuery(m_searchText);
    if (query.isEmpty())
        return m_official.skills();
    QList<DownloadableSkill> out;
    for (const DownloadableSkill &skill : m_official.skills())
        if (SkillsPresentation::matches(query, skill.name, skill.description))
            out.append(skill);
    return out;
}

// Searches the whole installed list, not the filtered one, so a selected skill hidden by the
// search is still found. Yields nothing once the named skill is no longer installed.
std::optional<SkillSummary> SkillsSplitState::selectedSkill() const
{
    if (!m_selectedName)
        return std::nullopt;
    for (const SkillSummary &skill : m_skills.installedSkills())
        if (skill.name == *m_selectedName)
            return skill;
    return std::nullopt;
}

// A reload while skills are held does not count, so the rows stay on screen instead of giving way
// to the loading state.
bool SkillsSplitState::showsInitialLoading() const
{
    return m_skills.isLoading() && m_skills.installedSkills().isEmpty();
}

// Needs a query that is not blank; an empty list without a search belongs to the empty or failure
// state instead.
bool SkillsSplitState::showsNoMatches() const
{
    return !showsInitialLoading() && filteredInstalledSkills().isEmpty()
            && !SkillsPresentation::trimmedQuery(m_searchText).isEmpty();
}

// The conditions keep this apart from loading, from a failed load and from a search without
// matches, so the invitation to install a first skill appears only when there are none.
bool SkillsSplitState::showsEmptyState() const
{
    return !hasSelectedSkill() && !showsInitialLoading() && m_skills.installedSkills().isEmpty()
            && SkillsPresentation::trimmedQuery(m_searchText).isEmpty() && !showsLoadFailure();
}

// Installed skills that could not be read are no skills installed: the list
// says so, with a way to try again, rather than offer to install a first.
bool SkillsSplitState::showsLoadFailure() const
{
    // A failure while skills are still held is not reported here, because the rows remain usable.
    return !showsInitialLoading() && m_skills.installedSkills().isEmpty()
            && m_skills.loadFailure().has_value();
}

QString SkillsSplitState::loadFailureText() const
{
    // The dereference relies on showsLoadFailure() having checked that a failure is present.
    return showsLoadFailure() ? *m_skills.loadFailure() : QString();
}

void SkillsSplitState::retryInstalled()
{
    m_skills.startLoad();
}

// Rebuilds all rows from the filtered list. Selection and uninstall progress are part of each row,
// so a change in either must emit installedViewChanged to be seen.
void SkillsSplitState::refreshInstalledRows()
{
    QList<InstalledSkillRow> rows;
    const QString uninstalling = m_skills.uninstallingSkillText();
    for (const SkillSummary &skill : filteredInstalledSkills()) {
        const InstalledSkillDetail view = SkillsPresentation::installedSkillForView(skill);
        const InstalledSkillCategory category = SkillsViewModel::installedCategory(skill);
        // With no selection, the empty optional equals no name and no row is marked. The
        // uninstalling text counts only while uninstallingSkill() holds a value.
        rows.append({
                .name = skill.name,
                .description = skill.description,
                .category = view.category,
                .tint = view.tint,
                .secretsStatus = view.secretsStatus,
                .enabled = view.enabled,
                .menu = SkillsPresentation::menuForView(SkillsPresentation::installedMenu(
                        category, SkillsPresentation::secretsStatus(skill))),
                .isSelected = m_selectedName == skill.name,
                .isUninstalling =
                        m_skills.uninstallingSkill().has_value() && uninstalling == skill.name,
        });
    }
    m_installedRows.setRows(std::move(rows));
}

InstalledSkillDetail SkillsSplitState::selectedSkillForView() const
{
    const std::optional<SkillSummary> skill = selectedSkill();
    return skill ? SkillsPresentation::installedSkillForView(*skill) : InstalledSkillDetail {};
}

QString SkillsSplitState::installedGradient() const
{
    const std::optional<SkillSummary> skill = selectedSkill();
    if (!skill)
        return u"green"_qs;
    switch (SkillsViewModel::installedCategory(*skill)) {
    case InstalledSkillCategory::marketplaceManaged:
        return u"amber"_qs;
    case InstalledSkillCategory::bundled:
        return u"lavender"_qs;
    // Local skills share the fallback colour below with the case of no selection.
    case InstalledSkillCategory::localUserCreated:
        break;
    }
    return u"green"_qs;
}

// Gives a default record while nothing is loaded, which also empties the facts rows fed from it.
StoreSkillDetail SkillsSplitState::storeDetailForView() const
{
    return m_inlineStoreDetail
            ? SkillsPresentation::storeDetailForView(*m_inlineStoreDetail, m_locale)
            : StoreSkillDetail {};
}

bool SkillsSplitState::storeIsInstalling() const
{
    return m_selectedStoreSlug && m_store.installingSlugs().contains(*m_selectedStoreSlug);
}

OfficialSkillDetail SkillsSplitState::officialSkillForView() const
{
    return m_selectedOfficialSkill
            ? SkillsPresentation::officialSkillForView(*m_selectedOfficialSkill)
            : OfficialSkillDetail {};
}

bool SkillsSplitState::officialIsInstalling() const
{
    return m_selectedOfficialSkill
            && m_official.installingNames().contains(m_selectedOfficialSkill->name);
}

// Marks the selected row by name rather than by whole record, so the mark holds even if the kept
// copy differs from the listed one.
void SkillsSplitState::refreshOfficialRows()
{
    QList<OfficialSkillRow> rows;
    for (const DownloadableSkill &skill : filteredOfficialSkills())
        rows.append({skill.name, skill.description, skill.installed,
                     m_selectedOfficialSkill && m_selectedOfficialSkill->name == skill.name});
    m_officialRows.setRows(std::move(rows));
}

QStringList SkillsSplitState::skillExamples() const
{
    QStringList out;
    for (const SuggestionPrompts::LocalizedText &example : SuggestionPrompts::skillExamples())
        out.append(example.resolved());
    return out;
}

// ---- The marketplace and official list columns.

int SkillsSplitState::storeListState() const
{
    // The view receives the enumerator's position: loading 0, failed 1, rows 2, noMatches 3, empty
    // 4. Reordering ListState changes these numbers for whoever compares them.
    return int(SkillsPresentation::storeListState(m_store.isLoading(), m_store.loadFailed(),
                                                  !m_store.entries().isEmpty()));
}

void SkillsSplitState::refreshStoreRows()
{
    QList<StoreSkillRow> rows;
    rows.reserve(m_store.entries().size());
    for (const MarketplaceEntry &entry : m_store.entries())
        rows.append({entry, m_store.installingSlugs().contains(entry.slug),
                     m_selectedStoreSlug && *m_selectedStoreSlug == entry.slug});
    m_storeRows.setRows(std::move(rows));
}

SkillsPresentation::Pager SkillsSplitState::storePager() const
{
    return SkillsPresentation::pager(m_store.page(), m_store.totalPages(), m_locale);
}

int SkillsSplitState::officialListState() const
{
    // The full and the filtered list are both reported, to tell an official list without skills
    // (empty) from one whose skills the search hides (noMatches).
    return int(SkillsPresentation::officialListState(
            m_official.isLoading(), m_official.loadFailed(), !m_official.skills().isEmpty(),
            !filteredOfficialSkills().isEmpty()));
}

void SkillsSplitState::retryStore()
{
    // Starts over at the first page, whichever page failed.
    m_store.loadPage(1);
}

void SkillsSplitState::previousStorePage()
{
    // Checked here as well as in the view, so a call that comes when there is no earlier page
    // requests nothing.
    if (storePager().previousEnabled)
        m_store.loadPage(m_store.page() - 1);
}

void SkillsSplitState::nextStorePage()
{
    if (storePager().nextEnabled)
        m_store.loadPage(m_store.page() + 1);
}

void SkillsSplitState::retryOfficial()
{
    m_official.load(false);
}

// ---- Selections.

void SkillsSplitState::setSelectedName(std::optional<QString> name)
{
    // Choosing the same name again reloads nothing. Callers that need a fresh record, such as
    // skillSaved(), call loadInstalledDetail() themselves.
    if (name == m_selectedName)
        return;
    // Stored before the signals so that the rows rebuilt by installedViewChanged mark the new
    // skill. The previous detail is still held during both signals; loadInstalledDetail() then
    // drops it.
    m_selectedName = std::move(name);
    Q_EMIT selectedNameChanged();
    Q_EMIT installedViewChanged();
    loadInstalledDetail();
}

void SkillsSplitState::setSelectedStoreSlug(std::optional<QString> slug)
{
    if (slug == m_selectedStoreSlug)
        return;
    m_selectedStoreSlug = std::move(slug);
    Q_EMIT storePaneChanged();
    loadStoreDetail();
}

// Compares the whole record, so a skill of the same name with a changed installed flag counts as
// new. There is nothing to load: the pane shows this copy.
void SkillsSplitState::setSelectedOfficialSkill(std::optional<DownloadableSkill> skill)
{
    if (skill == m_selectedOfficialSkill)
        return;
    m_selectedOfficialSkill = std::move(skill);
    Q_EMIT officialPaneChanged();
}

// Keeps a selection that is among the visible skills, otherwise takes the first visible one, or
// none. With "alpha" and "beta" installed, "alpha" selected and a search that matches only "beta",
// keepHidden true leaves "alpha" open and false moves to "beta".
void SkillsSplitState::syncInstalledSelection(bool keepHidden)
{
    const QList<SkillSummary> candidates = filteredInstalledSkills();
    for (const SkillSummary &skill : candidates)
        if (skill.name == m_selectedName)
            return;
    // A skill found here is installed but filtered out; an uninstalled one is not found and falls
    // through to a new choice.
    if (keepHidden && selectedSkill())
        return;
    setSelectedName(candidates.isEmpty() ? std::nullopt : std::optional(candidates.first().name));
}

// Works on the entries of the loaded page, so turning to a page without the selected slug selects
// that page's first entry.
void SkillsSplitState::syncStoreSelection()
{
    const QList<MarketplaceEntry> &entries = m_store.entries();
    for (const MarketplaceEntry &entry : entries)
        if (entry.slug == m_selectedStoreSlug)
            return;
    setSelectedStoreSlug(entries.isEmpty() ? std::nullopt : std::optional(entries.first().slug));
}

// Has no keepHidden choice: an official skill that the search hides loses the selection to the
// first match.
void SkillsSplitState::syncOfficialSelection()
{
    const QList<DownloadableSkill> candidates = filteredOfficialSkills();
    if (m_selectedOfficialSkill) {
        for (const DownloadableSkill &skill : candidates)
            if (skill.name == m_selectedOfficialSkill->name)
                return;
    }
    setSelectedOfficialSkill(candidates.isEmpty() ? std::nullopt
                                                  : std::optional(candidates.first()));
}

void SkillsSplitState::shown()
{
    // The loads come first because setSelectedName() ignores an unchanged name, and a kept
    // selection would otherwise show its old record. If the sync then picks another skill, its
    // load cancels this one.
    loadInstalledDetail();
    loadStoreDetail();
    syncInstalledSelection(false);
    startFirstLoad();
}

void SkillsSplitState::skillSaved(const QString &name)
{
    // The name has not changed, so selecting it again would do nothing; the record is read anew
    // directly.
    if (m_selectedName == name)
        loadInstalledDetail();
}

void SkillsSplitState::selectSection(int index)
{
    // The query is handed over before the switch, so the store already holds it when
    // setSelectedSection() starts a first load. This also happens when section 1 is already open.
    if (index == 1 && m_store.query() != m_searchText)
        m_store.setQuery(m_searchText);
    setSelectedSection(index);
}

void SkillsSplitState::selectInstalled(const QString &name)
{
    setSelectedName(name);
}

void SkillsSplitState::selectStoreEntry(const QString &slug)
{
    setSelectedStoreSlug(slug);
}

void SkillsSplitState::selectOfficial(const QString &name)
{
    // Looks through the unfiltered list; an unknown name leaves the selection as it is.
    for (const DownloadableSkill &skill : m_official.skills()) {
        if (skill.name == name) {
            setSelectedOfficialSkill(skill);
            return;
        }
    }
}

// ---- Record loads.

void SkillsSplitState::loadInstalledDetail()
{
    // Renewed even when nothing is selected, so a load still running for the previous skill cannot
    // write its record into the cleared pane.
    const std::shared_ptr<Token> token = renew(m_detailTask);
    if (!m_selectedName) {
        m_detail.reset();
        m_detailError.reset();
        m_detailIsLoading = false;
        Q_EMIT installedDetailChanged();
        return;
    }
    // The loading state is set before the coroutine starts, because a QCoro task runs at once up
    // to its first suspension and may finish within the call. Dropping the returned task does not
    // stop it.
    m_detailIsLoading = true;
    m_detailError.reset();
    m_detail.reset();
    Q_EMIT installedDetailChanged();
    runInstalledDetail(QPointer<SkillsSplitState>(this), *m_selectedName, token);
}

// Name and token are parameters by value, since the caller's variables are gone or changed when
// the read returns.
QCoro::Task<> SkillsSplitState::runInstalledDetail(QPointer<SkillsSplitState> self, QString name,
                                                   std::shared_ptr<Token> token)
{
    // Holding the client through its own shared pointer keeps it alive during the read, even if
    // this object is destroyed meanwhile.
    const std::shared_ptr<DaemonClient> client = self->m_skills.client();
    std::optional<SkillDetail> detail;
    std::exception_ptr failure;
    try {
        // Tasks are named before they are awaited: GCC 12 mishandles
        // temporaries in co_await expressions.
        QCoro::Task<SkillDetail> reading = client->skillDetail(name);
        detail = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A load that a newer selection replaced reports nothing: neither its
    // record nor its failure belongs to what is shown now.
    if (token->cancelled || self->m_selectedName != name) {
        // The end is announced, but m_detailIsLoading is left alone: it now belongs to the newer
        // load. The token also catches a reload of the same skill, which the name comparison would
        // miss.
        Q_EMIT self->detailLoadEnded();
        co_return;
    }
    if (detail) {
        self->m_detail = std::move(detail);
    } else if (!isCancelledRequest(failure)) {
        // A cancelled request sets no error and reports no failure, but still ends the loading
        // state below. The name is compared again after setFailure(), as its listeners may have
        // moved the selection.
        self->m_skills.setFailure(describeError(failure), failure);
        if (self->m_selectedName == name)
            self->m_detailError = qtTrId("Skills.Detail.LoadFailed");
    }
    if (self->m_selectedName == name)
        self->m_detailIsLoading = false;
    Q_EMIT self->installedDetailChanged();
    Q_EMIT self->detailLoadEnded();
}

void SkillsSplitState::loadStoreDetail()
{
    const std::shared_ptr<Token> token = renew(m_storeDetailTask);
    // A quiet refresh of the same slug could answer after this load and would pass the slug check,
    // so it is cancelled here.
    if (m_storeRefreshTask)
        m_storeRefreshTask->cancelled = true;
    if (!m_selectedStoreSlug) {
        m_inlineStoreDetail.reset();
        m_storeDetailIsLoading = false;
        m_storeDetailLoadFailed = false;
        Q_EMIT storePaneChanged();
        return;
    }
    m_storeDetailIsLoading = true;
    m_storeDetailLoadFailed = false;
    m_inlineStoreDetail.reset();
    Q_EMIT storePaneChanged();
    runStoreDetail(QPointer<SkillsSplitState>(this), *m_selectedStoreSlug, token, false);
}

// Reads the record again without clearing the pane or showing a loading state, so the old record
// stays visible until the new one arrives.
void SkillsSplitState::refreshStoreDetail(const QString &slug)
{
    // While a load of the selected entry runs, its answer is the fresh one.
    if (m_selectedStoreSlug != slug || m_storeDetailIsLoading)
        return;
    // Uses its own token slot: two refreshes in a row leave only the later one to write, and
    // m_storeDetailTask is not disturbed.
    runStoreDetail(QPointer<SkillsSplitState>(this), slug, renew(m_storeRefreshTask), true);
}

QCoro::Task<> SkillsSplitState::runStoreDetail(QPointer<SkillsSplitState> self, QString slug,
                                               std::shared_ptr<Token> token, bool quietly)
{
    const std::shared_ptr<DaemonClient> client = self->m_store.client();
    std::optional<MarketplaceEntryDetail> detail;
    try {
        QCoro::Task<MarketplaceEntryDetail> reading = client->marketplaceEntry(slug);
        detail = co_await reading;
    } catch (const std::exception &e) {
        // The failure is logged, and the empty detail carries it on: a normal load turns it into
        // m_storeDetailLoadFailed below.
        qCInfo(skillsSplitLog) << "skills: marketplace entry not loaded" << describeError(e);
    }
    if (!self)
        co_return;
    // Only the selected slug's own load writes: a late answer for an earlier
    // slug never shows under the new one.
    if (token->cancelled || self->m_selectedStoreSlug != slug) {
        Q_EMIT self->storeDetailLoadEnded();
        co_return;
    }
    // A quiet refresh that failed keeps the record already shown and raises no failure.
    if (quietly) {
        if (detail)
            self->m_inlineStoreDetail = std::move(detail);
    } else {
        self->m_inlineStoreDetail = std::move(detail);
        // Tests the member and not detail, because an optional that has been moved from still
        // counts as holding a value.
        self->m_storeDetailLoadFailed = !self->m_inlineStoreDetail;
        self->m_storeDetailIsLoading = false;
    }
    Q_EMIT self->storePaneChanged();
    Q_EMIT self->storeDetailLoadEnded();
}

// Loads a list only when its section is open, it holds nothing and no load is running. The token
// is renewed in every case, so an earlier first load that is still waiting gives up.
void SkillsSplitState::startFirstLoad()
{
    const std::shared_ptr<Token> token = renew(m_firstLoadTask);
    if (m_selectedSection == 1 && m_store.entries().isEmpty() && !m_store.isLoading())
        runStoreFirstLoad(QPointer<SkillsSplitState>(this), token, m_readiness);
    else if (m_selectedSection == 2 && m_official.skills().isEmpty() && !m_official.isLoading())
        runOfficialFirstLoad(QPointer<SkillsSplitState>(this), token, m_readiness);
}

// The readiness function is passed by value, so it survives the wait even if this object does not.
QCoro::Task<> SkillsSplitState::runStoreFirstLoad(QPointer<SkillsSplitState> self,
                                                  std::shared_ptr<Token> token,
                                                  EngineReadiness readiness)
{
    if (readiness) {
        QCoro::Task<bool> waiting = readiness(3.0);
        // Waits up to the given 3 seconds; the answer is not used, so the page is requested even
        // if the engine is not ready and the store reports the outcome.
        co_await waiting;
    }
    // The list left the screen meanwhile: its task ended with it.
    if (!self || token->cancelled)
        co_return;
    // The page load is not awaited here, so firstLoadEnded follows the request rather than the
    // arrival of the entries.
    self->m_store.loadPage(1);
    Q_EMIT self->firstLoadEnded();
}

QCoro::Task<> SkillsSplitState::runOfficialFirstLoad(QPointer<SkillsSplitState> self,
                                                     std::shared_ptr<Token> token,
                                                     EngineReadiness readiness)
{
    if (readiness) {
        QCoro::Task<bool> waiting = readiness(3.0);
        co_await waiting;
    }
    // The token is checked before the fetch only; once started, the fetch runs to its end even if
    // the section changes.
    if (!self || token->cancelled)
        co_return;
    QPointer<OfficialSkillsViewModel> official(&self->m_official);
    QCoro::Task<> loading = official->fetch(false);
    co_await loading;
    // Unlike the marketplace case, this comes after the awaited fetch, during which the object may
    // have been destroyed.
    if (self)
        Q_EMIT self->firstLoadEnded();
}

// ---- Actions.

void SkillsSplitState::editSkill(const QString &name)
{
    // The loaded record is reused when it is the skill to edit. A row other than the selected one
    // has no record here, so runEdit() reads it first.
    if (m_detail && m_detail->name == name) {
        if (m_actions.onEdit)
            m_actions.onEdit(*m_detail);
        return;
    }
    runEdit(QPointer<SkillsSplitState>(this), name);
}

// Carries no token: the request to edit stands even if another skill is selected while the record
// is read.
QCoro::Task<> SkillsSplitState::runEdit(QPointer<SkillsSplitState> self, QString name)
{
    const std::shared_ptr<DaemonClient> client = self->m_skills.client();
    std::optional<SkillDetail> detail;
    std::exception_ptr failure;
    try {
        QCoro::Task<SkillDetail> reading = client->skillDetail(name);
        detail = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (detail) {
        if (self->m_actions.onEdit)
            self->m_actions.onEdit(*detail);
    } else if (!isCancelledRequest(failure)) {
        self->m_skills.setFailure(describeError(failure), failure);
    }
}

void SkillsSplitState::startUninstall(const QString &name)
{
    runUninstallRequest(QPointer<SkillsSplitState>(this), name);
}

QCoro::Task<> SkillsSplitState::runUninstallRequest(QPointer<SkillsSplitState> self, QString name)
{
    // Nothing of this object is touched after the wait, so no check of self follows it.
    QPointer<SkillsViewModel> skills(&self->m_skills);
    QCoro::Task<> asking = skills->requestUninstall(name);
    co_await asking;
}

void SkillsSplitState::setSkillEnabled(const QString &name, bool enabled)
{
    m_skills.setEnabledForDefaultAgent(name, enabled);
}

void SkillsSplitState::configureSecrets(const QString &name)
{
    for (const SkillSummary &skill : m_skills.installedSkills()) {
        if (skill.name == name) {
            if (m_actions.onConfigureSecrets)
                m_actions.onConfigureSecrets(skill);
            return;
        }
    }
}

void SkillsSplitState::viewMarketplaceDetails()
{
    const std::optional<SkillSummary> skill = selectedSkill();
    if (!skill || !m_actions.onViewMarketplaceDetails)
        return;
    // The entry is looked up by slug: the name finds nothing whenever the two
    // differ.
    const QString slug = skill->marketplaceSlug && !skill->marketplaceSlug->isEmpty()
            ? *skill->marketplaceSlug
            : skill->name;
    // With the name "notes" and the slug "notes-plus", "notes-plus" is passed on; with an absent
    // or empty slug, "notes" is.
    m_actions.onViewMarketplaceDetails(slug);
}

void SkillsSplitState::installStoreEntry()
{
    if (m_selectedStoreSlug)
        m_store.install(*m_selectedStoreSlug);
}

void SkillsSplitState::cancelStoreInstall()
{
    if (m_selectedStoreSlug)
        m_store.cancelInstall(*m_selectedStoreSlug);
}

void SkillsSplitState::uninstallStoreEntry()
{
    // Goes by the loaded record's name, since uninstalling takes a skill name and not a slug.
    // Until the record has arrived this does nothing.
    if (m_inlineStoreDetail)
        startUninstall(m_inlineStoreDetail->name);
}

void SkillsSplitState::retryStoreDetail()
{
    loadStoreDetail();
}

void SkillsSplitState::installOfficialSkill()
{
    if (!m_selectedOfficialSkill)
        return;
    m_official.install(m_selectedOfficialSkill->name, m_actions.onInstalled);
}

void SkillsSplitState::browseMarketplace()
{
    // Same order as in selectSection(): the store gets the search text before the switch can start
    // its first load.
    if (m_store.query() != m_searchText)
        m_store.setQuery(m_searchText);
    setSelectedSection(1);
}

void SkillsSplitState::createInChat()
{
    if (m_actions.onCreateInChat)
        m_actions.onCreateInChat();
}

void SkillsSplitState::createManually()
{
    if (m_actions.onCreateManually)
        m_actions.onCreateManually();
}

void SkillsSplitState::skillUninstalled(const QString &name)
{
    // Matched by name but read again by slug. The refresh is quiet, so the pane stays in place
    // while its record catches up with the uninstall.
    if (m_inlineStoreDetail && m_inlineStoreDetail->name == name)
        refreshStoreDetail(m_inlineStoreDetail->slug);
}

} // namespace vantor::app
