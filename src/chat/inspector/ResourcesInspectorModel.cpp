/*
 * Holds the inspector panel's state: the resources, the grid rows made from them, the task
 * overview and two selections. Most setters return early on an equal value, and otherwise store
 * it, update what depends on it and signal. Selections are kept as IDs and looked up in the
 * current list on every read, so they can stop resolving when the list changes. Opening a resource
 * runs from its ID through the planner's action to act(), which either selects it or hands it to
 * the desktop. Requests the panel cannot serve itself go out through optional callbacks in
 * m_actions.
 */
#include "chat/inspector/ResourcesInspectorModel.h"

#include "chat/inspector/ResourceCardPresentation.h"
#include "platform/RelativeTimeTicker.h"

#include <algorithm>
#include <cmath>

namespace vantor {

QString inspectorSectionRawValue(InspectorSection section)
{
    switch (section) {
    case InspectorSection::artifacts:
        return u"artifacts"_qs;
    case InspectorSection::sources:
        return u"sources"_qs;
    case InspectorSection::overview:
        break;
    }
    // Outside the switch, so that a value that is none of the enumerators also gives a usable
    // name.
    return u"overview"_qs;
}

// The match is exact, including case; other text gives nullopt, which leaves the choice of a
// fallback to the caller.
std::optional<InspectorSection> inspectorSectionFromRawValue(QStringView raw)
{
    if (raw == u"overview")
        return InspectorSection::overview;
    if (raw == u"artifacts")
        return InspectorSection::artifacts;
    if (raw == u"sources")
        return InspectorSection::sources;
    return std::nullopt;
}

// ---- The grid's rows.

InspectorGridModel::InspectorGridModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int InspectorGridModel::columnsFor(double width)
{
    constexpr double minimum = 120;
    constexpr double spacing = 8;
    // Written as a negation so that a NaN width gives one column too.
    if (!(width > minimum))
        return 1;
    // n columns need n * 120 + (n - 1) * 8, so one spacing is added before dividing: a width of
    // 376 gives 384 / 128 = 3 columns, while 375 gives just under 3 and so 2.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

void InspectorGridModel::setColumns(int columns)
{
    // rebuild() advances by m_columns from row to row; a step of 0 would never end its loop.
    columns = std::max(1, columns);
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

void InspectorGridModel::setLists(const QList<SessionResource> &deliverables,
                                  const QList<SessionResource> &referenced)
{
    m_deliverables = deliverables;
    m_referenced = referenced;
    rebuild();
}

void InspectorGridModel::rebuild()
{
    // Rows, resources and card models are replaced together inside the reset, because the rows
    // hold positions in m_resources and the card models are indexed by row.
    beginResetModel();
    // Delegates of the old rows may still hold their cards until they go.
    for (const QPointer<InspectorCardModel> &cards : std::as_const(m_cardModels))
        if (cards)
            cards->deleteLater();
    m_cardModels.clear();
    m_rows.clear();
    // Deliverables come first in the joined list, so the referenced resources start at position
    // m_deliverables.size().
    m_resources = m_deliverables + m_referenced;
    const auto addCards = [this](qsizetype first, qsizetype count) {
        // Seven cards in three columns become rows of 3, 3 and 1, starting at first, first + 3 and
        // first + 6.
        for (qsizetype at = 0; at < count; at += m_columns)
            m_rows.append({QString(), first + at, std::min<qsizetype>(m_columns, count - at)});
    };
    if (!m_deliverables.isEmpty()) {
        // A count of 0 is what marks a header: data() tells the two row kinds apart by it, and
        // addCards() never makes an empty row.
        m_rows.append({qtTrId("Resources.Section.Deliverables"), 0, 0});
        addCards(0, m_deliverables.size());
    }
    if (!m_referenced.isEmpty()) {
        // Referenced resources get a title only to set them apart from deliverables above; on
        // their own they are listed without one.
        if (!m_deliverables.isEmpty())
            m_rows.append({qtTrId("Resources.Section.Referenced"), 0, 0});
        addCards(m_deliverables.size(), m_referenced.size());
    }
    // One empty slot for each row, headers included, so that a row number indexes both lists.
    // data() fills a slot when its cards are first asked for.
    m_cardModels.resize(m_rows.size());
    endResetModel();
}

int InspectorGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InspectorGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RowKindRole:
        return row.count == 0 ? u"header"_qs : u"cards"_qs;
    case TitleRole:
        return row.title;
    case CardsRole: {
        if (row.count == 0)
            return QVariant::fromValue<InspectorCardModel *>(nullptr);
        // A reference into the cache, so the model made below is kept and later reads of the row
        // return the same object until the next rebuild. Rows a view never asks for cost no card
        // states.
        QPointer<InspectorCardModel> &cards = m_cardModels[index.row()];
        if (!cards) {
            QList<ResourceCardState> states;
            for (qsizetype i = row.first; i < row.first + row.count; ++i) {
                states.append(ResourceCardPresentation::cardState(m_resources.at(i)));
                ++m_cardValuesMade;
            }
            // The grid owns it: QML only borrows a row's cards.
            cards = new InspectorCardModel(const_cast<InspectorGridModel *>(this));
            cards->setRows(std::move(states));
        }
        return QVariant::fromValue(cards.data());
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> InspectorGridModel::roleNames() const
{
    return {{RowKindRole, "rowKind"}, {TitleRole, "title"}, {CardsRole, "cards"}};
}

QStringList InspectorGridModel::rowIDs(int row) const
{
    QStringList ids;
    if (row < 0 || row >= m_rows.size())
        return ids;
    const Row &r = m_rows.at(row);
    // A header has a count of 0, so it gives an empty list just as a row out of range does.
    for (qsizetype i = r.first; i < r.first + r.count; ++i)
        ids.append(m_resources.at(i).id);
    return ids;
}

QString InspectorGridModel::rowTitle(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).title : QString();
}

// ---- The panel.

ResourcesInspectorModel::ResourcesInspectorModel(QObject *parent)
    : QObject(parent)
    , m_preview(std::make_unique<DeliverablePreviewModel>())
    , m_grid(std::make_unique<InspectorGridModel>())
{
    refreshOverview();
    // The plan's "updated 2 minutes ago" moves on while it shows.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            [this] {
                // Without a plan, or without an update text in it, a tick rebuilds nothing.
                if (m_overview.plan && !m_overview.plan->updateText.isEmpty())
                    refreshOverview();
            });
}

ResourcesInspectorModel::~ResourcesInspectorModel()
{
    // The preview's view may still report; the model it reports to goes
    // first, cleanly.
    m_preview->teardown();
}

void ResourcesInspectorModel::setResources(QList<SessionResource> resources)
{
    if (m_resources == resources)
        return;
    m_resources = std::move(resources);
    // The grid is brought up to date before the signals, so that a listener finds it matching the
    // new list.
    m_grid->setLists(deliverables(), referencedResources());
    Q_EMIT resourcesChanged();
    // The selected IDs are unchanged, but what they resolve to may have new contents or be gone,
    // so readers of the selection must look again.
    Q_EMIT selectionChanged();
    followSelectedDeliverable();
}

void ResourcesInspectorModel::setContext(TaskInspectorContext context)
{
    if (m_context == context)
        return;
    m_context = std::move(context);
    refreshOverview();
}

void ResourcesInspectorModel::setDecisions(QList<TaskInspectorDecision> decisions)
{
    m_decisionRows.setRows(std::move(decisions));
}

void ResourcesInspectorModel::setSources(QList<TaskInspectorSource> sources)
{
    m_sourceRows.setRows(std::move(sources));
}

void ResourcesInspectorModel::setWorkPlan(std::optional<DaemonWorkPlan> plan)
{
    if (m_workPlan == plan)
        return;
    m_workPlan = std::move(plan);
    refreshOverview();
}

void ResourcesInspectorModel::setCanOpenSideChat(bool can)
{
    if (m_canOpenSideChat == can)
        return;
    m_canOpenSideChat = can;
    Q_EMIT canOpenSideChatChanged();
}

void ResourcesInspectorModel::refreshOverview()
{
    // m_now, when set, takes the place of the system clock for the relative times.
    m_overview = InspectorOverview::make(m_context, m_workPlan,
                                         m_now ? m_now() : QDateTime::currentDateTimeUtc());
    // State and plan steps are both derived from the new overview before overviewChanged(), so
    // that a listener never reads them from different versions.
    m_overviewState = m_overview.state();
    m_planStepRows.setRows(m_overview.plan ? m_overview.plan->steps
                                           : QList<InspectorOverview::PlanStep>());
    Q_EMIT overviewChanged();
}

void ResourcesInspectorModel::setPreviewTargetID(std::optional<QString> id)
{
    if (m_previewTargetID == id)
        return;
    m_previewTargetID = std::move(id);
    Q_EMIT previewTargetIDChanged();
    // While the panel is hidden the target just waits; setShown(true) consumes it later.
    if (m_shown)
        consumePreviewTarget();
}

void ResourcesInspectorModel::setPreviewTargetIDText(const QString &id)
{
    // The text form has no null, so an empty string stands for no ID. The two selection setters
    // that take text follow the same rule.
    setPreviewTargetID(id.isEmpty() ? std::nullopt : std::optional(id));
}

void ResourcesInspectorModel::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown)
        consumePreviewTarget();
}

void ResourcesInspectorModel::setSelectedSection(InspectorSection section)
{
    if (m_section == section)
        return;
    m_section = section;
    Q_EMIT selectedSectionChanged();
}

void ResourcesInspectorModel::setSelectedSectionText(const QString &raw)
{
    // Unknown text is ignored and the current section stays.
    if (const std::optional<InspectorSection> section = inspectorSectionFromRawValue(raw))
        setSelectedSection(*section);
}

void ResourcesInspectorModel::setSelectedResourceID(std::optional<QString> id)
{
    if (m_selectedResourceID == id)
        return;
    m_selectedResourceID = std::move(id);
    Q_EMIT selectionChanged();
}

void ResourcesInspectorModel::setSelectedDeliverableID(std::optional<QString> id)
{
    if (m_selectedDeliverableID == id)
        return;
    m_selectedDeliverableID = std::move(id);
    Q_EMIT selectionChanged();
    // Comes after the signal and compares with the deliverable last followed, so a repeated call
    // for the same one does nothing.
    followSelectedDeliverable();
}

void ResourcesInspectorModel::setSelectedResourceIDText(const QString &id)
{
    setSelectedResourceID(id.isEmpty() ? std::nullopt : std::optional(id));
}

void ResourcesInspectorModel::setSelectedDeliverableIDText(const QString &id)
{
    setSelectedDeliverableID(id.isEmpty() ? std::nullopt : std::optional(id));
}

void ResourcesInspectorModel::followSelectedDeliverable()
{
    // A preview that ends (back, another selection, the file leaving the
    // list) releases its view; the pane loads the next one when it shows.
    const std::optional<SessionResource> shown = selectedDeliverable();
    // Taken from the resolved deliverable, not from the selected ID: when the file leaves the list
    // this becomes empty although m_selectedDeliverableID is still set, and it resolves again if
    // the file returns.
    const std::optional<QString> id = shown ? std::optional(shown->id) : std::nullopt;
    if (id == m_shownDeliverableID)
        return;
    // Only the step from a file to none tears the preview down here; from one file to another just
    // the remembered ID moves on.
    if (m_shownDeliverableID && !id)
        m_preview->teardown();
    m_shownDeliverableID = id;
}

// Keeps the order of m_resources, which selectedImageIndex() also counts in, so a position means
// the same in both.
QList<SessionResource> ResourcesInspectorModel::images() const
{
    QList<SessionResource> list;
    for (const SessionResource &r : m_resources) {
        if (r.kind == SessionResource::Kind::image)
            list.append(r);
    }
    return list;
}

QList<SessionResource> ResourcesInspectorModel::deliverables() const
{
    QList<SessionResource> list;
    for (const SessionResource &r : m_resources) {
        if (r.source == SessionResource::Source::deliverable)
            list.append(r);
    }
    return list;
}

QList<SessionResource> ResourcesInspectorModel::referencedResources() const
{
    QList<SessionResource> list;
    for (const SessionResource &r : m_resources) {
        // The exact opposite of the test in deliverables(), so each resource lands in one of the
        // grid's two sections and never in both.
        if (r.source != SessionResource::Source::deliverable)
            list.append(r);
    }
    return list;
}

std::optional<SessionResource> ResourcesInspectorModel::selectedImage() const
{
    if (!m_selectedResourceID)
        return std::nullopt;
    for (const SessionResource &r : m_resources) {
        // The kind is part of the match, so the ID of a resource that is no image selects nothing.
        if (r.kind == SessionResource::Kind::image && r.id == *m_selectedResourceID)
            return r;
    }
    return std::nullopt;
}

std::optional<SessionResource> ResourcesInspectorModel::selectedDeliverable() const
{
    if (!m_selectedDeliverableID)
        return std::nullopt;
    for (const SessionResource &r : m_resources) {
        // The first resource with this ID settles it: if that one is not a deliverable the answer
        // is none, and the search does not go on.
        if (r.id == *m_selectedDeliverableID)
            return r.source == SessionResource::Source::deliverable ? std::optional(r)
                                                                    : std::nullopt;
    }
    return std::nullopt;
}

QVariant ResourcesInspectorModel::selectedImageValue() const
{
    const std::optional<SessionResource> image = selectedImage();
    // The invalid QVariant reaches QML as undefined, which a binding can test for.
    return image ? QVariant(ResourceCardPresentation::cardValues(*image)) : QVariant();
}

QVariant ResourcesInspectorModel::selectedDeliverableValue() const
{
    const std::optional<SessionResource> file = selectedDeliverable();
    return file ? QVariant(ResourceCardPresentation::cardValues(*file)) : QVariant();
}

// Counts images only: in a list of file, image, file, image, the last one has index 1. The result
// is -1 when nothing is selected or the ID is not that of an image.
int ResourcesInspectorModel::selectedImageIndex() const
{
    if (!m_selectedResourceID)
        return -1;
    int index = 0;
    for (const SessionResource &r : m_resources) {
        if (r.kind != SessionResource::Kind::image)
            continue;
        if (r.id == *m_selectedResourceID)
            return index;
        ++index;
    }
    return -1;
}

int ResourcesInspectorModel::imageCount() const
{
    return int(std::count_if(m_resources.begin(), m_resources.end(), [](const SessionResource &r) {
        return r.kind == SessionResource::Kind::image;
    }));
}

std::optional<SessionResource> ResourcesInspectorModel::resource(const QString &id) const
{
    // A linear search in which the first match wins; the caller gets a copy that stays valid when
    // the list is replaced.
    for (const SessionResource &r : m_resources) {
        if (r.id == id)
            return r;
    }
    return std::nullopt;
}

QVariant ResourcesInspectorModel::resourceValue(const QString &id) const
{
    const std::optional<SessionResource> found = resource(id);
    return found ? QVariant(ResourceCardPresentation::cardValues(*found)) : QVariant();
}

// clearOther separates the two callers: openResource() ends the other kind of selection, while a
// card tap leaves it as it is. Opening outside changes neither selection.
void ResourcesInspectorModel::act(const ResourcePreviewPlanner::Action &action, const QString &id,
                                  bool clearOther)
{
    using Kind = ResourcePreviewPlanner::Action::Kind;
    switch (action.kind) {
    case Kind::openExternally:
        ResourceOpening::openOutside(m_desktop, action.url);
        return;
    case Kind::previewImage:
        // Cleared before the new selection is set, so that no selectionChanged() on the way shows
        // an image and a deliverable selected at once.
        if (clearOther)
            setSelectedDeliverableID(std::nullopt);
        setSelectedResourceID(id);
        return;
    case Kind::previewDeliverable:
        if (clearOther)
            setSelectedResourceID(std::nullopt);
        setSelectedDeliverableID(id);
        return;
    case Kind::none:
        return;
    }
}

void ResourcesInspectorModel::openResource(const QString &id)
{
    const std::optional<SessionResource> found = resource(id);
    if (!found)
        return;
    // The section changes for any known resource, even when its action turns out to be none; an
    // unknown ID leaves the panel as it was.
    setSelectedSection(InspectorSection::artifacts);
    act(ResourcePreviewPlanner::action(*found), id, true);
}

void ResourcesInspectorModel::consumePreviewTarget()
{
    if (!m_previewTargetID)
        return;
    // A copy, because listeners to the signals sent during openResource() may change
    // m_previewTargetID while the ID is still in use.
    const QString id = *m_previewTargetID;
    openResource(id);
    // Cleared even when no resource had this ID, so a target is tried once. It also lets the same
    // ID be set again later, as setPreviewTargetID() ignores a value equal to the current one.
    m_previewTargetID.reset();
    Q_EMIT previewTargetIDChanged();
    if (m_actions.previewTargetConsumed)
        m_actions.previewTargetConsumed();
}

void ResourcesInspectorModel::handleCardTap(const QString &id)
{
    if (const std::optional<SessionResource> found = resource(id))
        act(ResourcePreviewPlanner::action(*found), id, false);
}

void ResourcesInspectorModel::stepImage(int delta)
{
    const QList<SessionResource> list = images();
    if (list.isEmpty() || !m_selectedResourceID)
        return;
    const auto found = std::find_if(list.begin(), list.end(), [this](const SessionResource &r) {
        return r.id == *m_selectedResourceID;
    });
    // The selected ID may belong to no image in the list any more; there is then no position to
    // step from.
    if (found == list.end())
        return;
    const qsizetype n = list.size();
    const qsizetype i = found - list.begin();
    // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the added
    // n: with 5 images, stepping by -1 from 0 gives -1, then 4, and stepping by 1 from 4 gives 5 %
    // 5 = 0.
    const qsizetype next = ((i + delta) % n + n) % n;
    setSelectedResourceID(list.at(next).id);
}

void ResourcesInspectorModel::openLocalFile(const QString &id)
{
    const std::optional<SessionResource> found = resource(id);
    // Only a resource with a file path qualifies; its web address is not used instead.
    // openOutside() still decides between opening the file and revealing it.
    if (found && found->filePath)
        ResourceOpening::openOutside(m_desktop, QUrl::fromLocalFile(*found->filePath));
}

void ResourcesInspectorModel::openSelectedDeliverableExternally()
{
    if (const std::optional<SessionResource> file = selectedDeliverable())
        openLocalFile(file->id);
}

// openOutside() by itself would also take local file addresses, so the address is tested before
// the call and a citation that points to a file does nothing.
void ResourcesInspectorModel::openSource(int index)
{
    const QList<TaskInspectorSource> &sources = m_sourceRows.rows();
    if (index < 0 || index >= sources.size())
        return;
    const QUrl &url = sources.at(index).url;
    // Sources are the agent's citations: only web and mail addresses go out.
    if (ResourceOpening::isOpenableAddress(url))
        ResourceOpening::openOutside(m_desktop, url);
}

// Loading happens on this call and not on selection; with no deliverable that resolves, the
// preview is left alone.
void ResourcesInspectorModel::loadSelectedDeliverable()
{
    if (const std::optional<SessionResource> file = selectedDeliverable())
        m_preview->load(*file);
}

void ResourcesInspectorModel::jumpToMessage(const QString &messageID)
{
    // Each callback in m_actions may be unset, and the request then does nothing; the methods
    // below test theirs in the same way.
    if (m_actions.jumpToMessage)
        m_actions.jumpToMessage(messageID);
}

void ResourcesInspectorModel::jumpToResourceMessage(const QString &id)
{
    if (const std::optional<SessionResource> found = resource(id))
        jumpToMessage(found->messageID);
}

void ResourcesInspectorModel::copyURL(const QString &id)
{
    // The callback receives the whole resource as it is in the list now, so an ID that has left
    // the list ends here without a call.
    if (const std::optional<SessionResource> found = resource(id); found && m_actions.copyURL)
        m_actions.copyURL(*found);
}

void ResourcesInspectorModel::openOriginal(const QString &id)
{
    if (const std::optional<SessionResource> found = resource(id); found && m_actions.openOriginal)
        m_actions.openOriginal(*found);
}

void ResourcesInspectorModel::showInFileManager(const QString &id)
{
    if (const std::optional<SessionResource> found = resource(id);
        found && m_actions.showInFileManager)
        m_actions.showInFileManager(*found);
}

void ResourcesInspectorModel::pasteToComposer(const QString &id)
{
    if (const std::optional<SessionResource> found = resource(id);
        found && m_actions.pasteToComposer)
        m_actions.pasteToComposer(*found);
}

void ResourcesInspectorModel::openSideChat()
{
    if (m_actions.openSideChat)
        m_actions.openSideChat();
}

void ResourcesInspectorModel::close()
{
    // Only passes the request on: m_shown changes through setShown() alone.
    if (m_actions.close)
        m_actions.close();
}

} // namespace vantor
