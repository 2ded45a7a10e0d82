#pragma once

#include "core/Capabilities.h"
#include "core/SuggestionPrompts.h"
#include "engine/records/DaemonStatus.h"
#include "engine/rpc/CalendarRecords.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vantor::app {

class IntegrationsViewModel;

// One suggestion card of the home dashboard: something still to set up, a
// feature to try or a prompt that shows what an agent can do.
struct DashboardCard
{
    enum class Kind { setup, feature, capability };
    enum class Badge { beta, connected, enabled, needsSetup };
    enum class SheetKind { claudeImport, episodicMemory };
    enum class Tint { accent, success, warning, muted, brand };

    struct CardIcon
    {
        enum class Case { sfSymbol, asset };
        Case kind = Case::sfSymbol;
        QString name;
        Tint tint = Tint::accent; // symbols only

        static CardIcon sfSymbol(QString name, Tint tint) { return {Case::sfSymbol, name, tint}; }
        static CardIcon asset(QString name) { return {Case::asset, name, Tint::accent}; }
        // Where an asset's artwork is compiled in ("qrc:/.../SlackIcon.svg").
        static QUrl assetUrl(const QString &name);
        bool operator==(const CardIcon &) const = default;
    };

    struct Action
    {
        enum class Case { navigate, startTask, openSheet, deepLink, openPublicSkills };
        Case kind = Case::openPublicSkills;
        // navigate: the raw value of the main window's section ("Connectors");
        // the navigation shell, which depends on this area, turns it into
        // its ShellSection.
        QString section;
        SuggestionPrompts::LocalizedText prompt;   // startTask
        SheetKind sheet = SheetKind::claudeImport; // openSheet
        QUrl url;                                  // deepLink

        static Action navigate(QString section);
        static Action startTask(SuggestionPrompts::LocalizedText prompt);
        static Action openSheet(SheetKind sheet);
        static Action deepLink(QUrl url);
        static Action openPublicSkills();
        bool operator==(const Action &) const = default;
    };

    QString id;
    Kind kind = Kind::feature;
    qint64 priority = 0;
    CardIcon icon;
    SuggestionPrompts::LocalizedText title;
    std::optional<SuggestionPrompts::LocalizedText> subtitle;
    std::optional<Badge> staticBadge;
    // Main thread, no side effects, cheap: read at every refresh and draw.
    std::function<std::optional<Badge>()> badgeProvider;
    std::function<bool()> isVisible;
    Action action;

    // The provider's badge when it gives one, else the static one.
    std::optional<Badge> resolvedBadge() const;

    // What the integration predicates read. Each reader is called only
    // when its rule gets to it.
    struct Integrations
    {
        std::function<bool()> hasSlackWorkspaces;
        std::function<bool()> hasWeComInstalls;
        std::function<bool()> hasTeamsInstalls;
        std::function<bool()> hasEnabledTeamsMappings;
        std::function<bool()> isPlaywrightConfigured;

        // Readers of a shared model; a model that is gone reads as nothing
        // connected.
        static Integrations of(IntegrationsViewModel *model);
    };

    // The page's state, read afresh by the cards at every evaluation.
    struct Inputs
    {
        Integrations integrations;
        // The engine's memory status as the supervisor last saw it.
        std::function<std::optional<MemoryStatus>()> memoryStatus;
        // Episodic memory is switched on in the engine's configuration.
        std::function<bool()> memoryEnabled;
        std::function<bool()> claudeHomeExists;
        std::function<bool()> claudeMigrateDismissed;
        // Absent while not known yet.
        std::function<std::optional<bool>()> computerUseAlwaysAllowed;
        // The application's calendar consent.
        std::function<CalendarPermissionStatus()> calendarStatus;
        // Whether this machine can run episodic memory and meeting capture.
        std::function<CapabilityStatus(Capability)> capabilityStatus;
        // The process environment (qEnvironmentVariable by default).
        std::function<std::optional<QString>(const char *)> environment;
    };

    // The fourteen cards, in catalogue order (the tie-break of equal
    // priorities). Built once by the page; the pools' first entries are
    // copied when it is built.
    static QList<DashboardCard> catalog(Inputs inputs);

    static constexpr qint64 kSetupPriority = 100;
    static constexpr qint64 kFeaturePriority = 60;
    static constexpr qint64 kCapabilityPriority = 40;
};

QString rawValue(DashboardCard::Badge badge);

} // namespace vantor::app
