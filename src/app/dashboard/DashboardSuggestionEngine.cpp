/*
 * Filters a card catalogue down to what the home page may offer, and reads and writes the stored
 * list of closed cards that the filter depends on. A refresh drops the dismissed cards and those
 * that do not declare themselves visible, sorts the rest by priority and hands them to
 * pickDashboardCards() together with the IDs of the row shown before. The outcome sits in two
 * lists, the visible row and the offered setup cards, and the getters and row builders read from
 * these without computing them again.
 */
#include "app/dashboard/DashboardSuggestionEngine.h"

#include "platform/Defaults.h"

#include <QStringList>

#include <algorithm>

namespace vantor::app {

DismissedCardStore &DismissedCardStore::shared()
{
    // Built on the first call and shared from then on. It keeps a reference to the standard
    // defaults, so those must outlive it.
    static DismissedCardStore store(platform::Defaults::standard());
    return store;
}

DismissedCardStore::DismissedCardStore(platform::Defaults &defaults)
    : m_defaults(defaults)
{
}

QSet<QString> DismissedCardStore::dismissedIDs() const
{
    const QVariant value = m_defaults.value(QString::fromLatin1(key));
    // Only a stored text counts; a list or a number written by something
    // else reads as nothing dismissed.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return {};
    // Skipping empty parts makes an empty text the empty set, not a set holding one empty ID;
    // "a,,b" gives a and b. IDs must hold no comma, since it is the separator.
    const QStringList pieces = value.toString().split(u',', Qt::SkipEmptyParts);
    return QSet<QString>(pieces.begin(), pieces.end());
}

void DismissedCardStore::dismiss(const QString &id)
{
    // Starts from what is stored now, so earlier dismissals stay in the list.
    QSet<QString> ids = dismissedIDs();
    // An empty ID adds nothing, but the list is still written back below, sorted and without
    // repeats.
    if (!id.isEmpty())
        ids.insert(id);
    // A QSet has no fixed order; sorting gives the same text for the same set, so b and a are
    // stored as "a,b".
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    m_defaults.setValue(QString::fromLatin1(key), sorted.join(u','));
}

// An empty random function is replaced by systemRandomIndex(). The dismissal store is held by
// reference and must outlive the engine.
DashboardSuggestionEngine::DashboardSuggestionEngine(QList<DashboardCard> catalog,
                                                     DismissedCardStore &dismissStore,
                                                     DashboardRandomIndex random, QObject *parent)
    : QObject(parent)
    , m_catalog(std::move(catalog))
    , m_store(dismissStore)
    , m_random(random ? std::move(random) : systemRandomIndex())
{
}

bool DashboardSuggestionEngine::hasMoreSetupCards() const
{
    // With setup cards a, b, c, d and a visible row of a, b, c, it is d that makes the answer
    // true.
    QSet<QString> shown;
    for (const DashboardCard &card : m_visible)
        shown.insert(card.id);
    return std::any_of(m_setup.begin(), m_setup.end(),
                       [&](const DashboardCard &card) { return !shown.contains(card.id); });
}

QList<DashboardCard> DashboardSuggestionEngine::shownCards(bool withAllSetup) const
{
    QList<DashboardCard> out = m_visible;
    if (!withAllSetup)
        return out;
    QSet<QString> shown;
    for (const DashboardCard &card : m_visible)
        shown.insert(card.id);
    for (const DashboardCard &card : m_setup)
        if (!shown.contains(card.id))
            out << card;
    return out;
}

// Searches the whole catalogue, so a dismissed or hidden card is found too. With a repeated ID the
// first card wins.
std::optional<DashboardCard> DashboardSuggestionEngine::card(const QString &id) const
{
    for (const DashboardCard &card : m_catalog)
        if (card.id == id)
            return card;
    return std::nullopt;
}

void DashboardSuggestionEngine::refresh()
{
    // Read once for this refresh: the predicates run on this thread and
    // write nothing, so the set cannot change while they run.
    const QSet<QString> dismissed = m_store.dismissedIDs();
    // Points into m_catalog, so the catalogue must not change until the cards are copied further
    // down.
    struct Kept
    {
        qsizetype position;
        const DashboardCard *card;
    };
    QList<Kept> kept;
    for (qsizetype i = 0; i < m_catalog.size(); ++i) {
        const DashboardCard &card = m_catalog.at(i);
        if (dismissed.contains(card.id))
            continue;
        // A card without a predicate is left out, just like one whose predicate returns false.
        if (card.isVisible && card.isVisible())
            kept << Kept {i, &card};
    }
    // std::sort does not keep equal elements in order, so the catalogue position settles ties:
    // priorities 5, 9, 5 at positions 0, 1, 2 come out as positions 1, 0, 2.
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        if (a.card->priority != b.card->priority)
            return a.card->priority > b.card->priority;
        return a.position < b.position;
    });
    QList<DashboardCard> ordered;
    ordered.reserve(kept.size());
    QList<DashboardCard> setup;
    for (const Kept &entry : kept) {
        ordered << *entry.card;
        if (entry.card->kind == DashboardCard::Kind::setup)
            setup << *entry.card;
    }
    // The old row's IDs must be taken before m_visible is overwritten below.
    QSet<QString> previous;
    for (const DashboardCard &card : m_visible)
        previous.insert(card.id);
    m_setup = std::move(setup);
    m_visible = pickDashboardCards(ordered, previous, candidateWindow, rowSize, m_random);
    // Sent after both lists are in place, and also when the new row equals the old one.
    Q_EMIT cardsChanged();
}

void DashboardSuggestionEngine::dismiss(const QString &id)
{
    // The store is written first, because refresh() reads the dismissed IDs from it.
    m_store.dismiss(id);
    refresh();
}

QList<DashboardCardRow> DashboardSuggestionEngine::visibleCardRows() const
{
    QList<DashboardCardRow> out;
    for (const DashboardCard &card : m_visible)
        out << cardRow(card);
    return out;
}

QList<DashboardCardRow> DashboardSuggestionEngine::setupCardRows() const
{
    QList<DashboardCardRow> out;
    for (const DashboardCard &card : m_setup)
        out << cardRow(card);
    return out;
}

namespace {

QString tintToken(DashboardCard::Tint tint)
{
    switch (tint) {
    case DashboardCard::Tint::accent:
        return QStringLiteral("vdAccent");
    case DashboardCard::Tint::success:
        return QStringLiteral("vdSuccess");
    case DashboardCard::Tint::warning:
        return QStringLiteral("vdWarning");
    case DashboardCard::Tint::muted:
        return QStringLiteral("vdTextSecondary");
    case DashboardCard::Tint::brand:
        return QStringLiteral("brand");
    }
    // Reached only by a value outside the cases above, which then gets the accent colour.
    return QStringLiteral("vdAccent");
}

QString suggestionBadgeText(DashboardCard::Badge badge)
{
    switch (badge) {
    case DashboardCard::Badge::beta:
        return qtTrId("QuickStart.Badge.Beta");
    case DashboardCard::Badge::connected:
        return qtTrId("QuickStart.Badge.Connected");
    case DashboardCard::Badge::enabled:
        return qtTrId("QuickStart.Badge.Enabled");
    case DashboardCard::Badge::needsSetup:
        return qtTrId("Needs setup");
    }
    return {};
}

} // namespace

// Flattens a card into plain values. hasSubtitle keeps a card without a subtitle apart from one
// whose subtitle resolves to empty text, as both give an empty string.
DashboardCardRow DashboardSuggestionEngine::cardRow(const DashboardCard &card)
{
    const bool asset = card.icon.kind == DashboardCard::CardIcon::Case::asset;
    // Asked once, so the raw value and the label below come from the same answer.
    const std::optional<DashboardCard::Badge> badge = card.resolvedBadge();
    return {
            .id = card.id,
            .title = card.title.resolved(),
            .subtitle = card.subtitle ? card.subtitle->resolved() : QString(),
            .hasSubtitle = card.subtitle.has_value(),
            .iconKind = asset ? QStringLiteral("asset") : QStringLiteral("symbol"),
            .iconName = card.icon.name,
            .iconUrl = asset ? DashboardCard::CardIcon::assetUrl(card.icon.name).toString()
                             : QString(),
            .tint = tintToken(card.icon.tint),
            .badge = badge ? rawValue(*badge) : QString(),
            .badgeText = badge ? suggestionBadgeText(*badge) : QString(),
    };
}

} // namespace vantor::app
