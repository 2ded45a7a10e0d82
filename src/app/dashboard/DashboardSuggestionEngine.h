#pragma once

#include "app/dashboard/DashboardCardPick.h"
#include "app/dashboard/DashboardListModels.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The suggestion cards the user closed, kept in the settings as one sorted,
// comma-joined list under "dashboard.dismissedCards". Nothing removes an
// entry again. Main thread.
class DismissedCardStore
{
public:
    static constexpr char key[] = "dashboard.dismissedCards";

    static DismissedCardStore &shared();
    explicit DismissedCardStore(platform::Defaults &defaults);

    // Read at each call; a missing or unreadable value is the empty set.
    // Empty pieces are dropped, the others kept exactly (no trimming, case
    // kept).
    QSet<QString> dismissedIDs() const;
    // Adds `id` and writes the whole list back in its tidy form.
    void dismiss(const QString &id);

    platform::Defaults &defaults() const { return m_defaults; }

private:
    platform::Defaults &m_defaults;
};

// Turns the card catalogue into the row the home page shows (setup cards
// first, then a rotating pick of the best other cards, never a dismissed
// one) and the list of every offered setup card. Computes nothing until
// refresh(). Main thread.
class DashboardSuggestionEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard page makes its suggestion engine")
    Q_PROPERTY(QList<vantor::app::DashboardCardRow> visibleCards READ visibleCardRows NOTIFY
                       cardsChanged)
    Q_PROPERTY(
            QList<vantor::app::DashboardCardRow> setupCards READ setupCardRows NOTIFY cardsChanged)
    Q_PROPERTY(bool hasMoreSetupCards READ hasMoreSetupCards NOTIFY cardsChanged)

public:
    static constexpr qsizetype rowSize = 3;
    static constexpr qsizetype candidateWindow = 9;

    DashboardSuggestionEngine(QList<DashboardCard> catalog, DismissedCardStore &dismissStore,
                              DashboardRandomIndex random = systemRandomIndex(),
                              QObject *parent = nullptr);

    const QList<DashboardCard> &catalog() const { return m_catalog; }
    DismissedCardStore &dismissStore() const { return m_store; }
    const QList<DashboardCard> &visibleCards() const { return m_visible; }
    const QList<DashboardCard> &setupCards() const { return m_setup; }
    bool hasMoreSetupCards() const;
    // The visible row, followed by the setup cards outside it when
    // `withAllSetup` is true, without repeats.
    QList<DashboardCard> shownCards(bool withAllSetup) const;
    std::optional<DashboardCard> card(const QString &id) const;

    // Filters, orders and picks anew; both lists change together.
    Q_INVOKABLE void refresh();
    // Records the dismissal, then refreshes.
    Q_INVOKABLE void dismiss(const QString &id);

    QList<DashboardCardRow> visibleCardRows() const;
    QList<DashboardCardRow> setupCardRows() const;
    // The card as its tile shows it: iconKind "symbol" or "asset", tint a
    // colour token name or "brand", badge its raw value or "".
    static DashboardCardRow cardRow(const DashboardCard &card);

Q_SIGNALS:
    void cardsChanged();

private:
    QList<DashboardCard> m_catalog;
    DismissedCardStore &m_store;
    DashboardRandomIndex m_random;
    QList<DashboardCard> m_visible;
    QList<DashboardCard> m_setup;
};

} // namespace vantor::app
