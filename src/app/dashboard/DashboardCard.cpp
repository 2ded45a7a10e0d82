/*
 * Builds the dashboard's list of cards, each with its texts, icon, priority, action and the
 * callbacks that decide whether it is shown and which badge it wears. The catalog takes a set of
 * optional reader functions and hands them to those callbacks, which run them anew on each call. A
 * card made once therefore follows later changes of state without being rebuilt. A reader that was
 * not given is replaced by a default chosen where it is used, and that default decides whether the
 * card shows.
 */
#include "app/dashboard/DashboardCard.h"

#include "app/connectors/IntegrationsViewModel.h"

#include <QPointer>

namespace vantor::app {

using SuggestionPrompts::LocalizedText;

// Like the other factories with a parameter, this sets the kind and the one field that belongs to
// it; the remaining fields keep their defaults, so a reader of an Action should look at `kind`
// first.
DashboardCard::Action DashboardCard::Action::navigate(QString section)
{
    Action action;
    action.kind = Case::navigate;
    action.section = std::move(section);
    return action;
}

DashboardCard::Action DashboardCard::Action::startTask(LocalizedText prompt)
{
    Action action;
    action.kind = Case::startTask;
    action.prompt = std::move(prompt);
    return action;
}

DashboardCard::Action DashboardCard::Action::openSheet(SheetKind sheet)
{
    Action action;
    action.kind = Case::openSheet;
    action.sheet = sheet;
    return action;
}

DashboardCard::Action DashboardCard::Action::deepLink(QUrl url)
{
    Action action;
    action.kind = Case::deepLink;
    action.url = std::move(url);
    return action;
}

// Has no payload and sets no kind: the result is whatever a default-made Action is, so changing
// the default of `kind` changes what this returns.
DashboardCard::Action DashboardCard::Action::openPublicSkills()
{
    return Action {};
}

// The name goes into the path unchanged, so it must match the resource's file name without the
// suffix: "SlackIcon" gives "qrc:/Vantor/App/dashboard/icons/SlackIcon.svg".
QUrl DashboardCard::CardIcon::assetUrl(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/Vantor/App/dashboard/icons/") + name + QStringLiteral(".svg"));
}

// The provider is asked first, on every call. When there is none, or it has no badge to give, the
// static badge applies, which may itself be empty.
std::optional<DashboardCard::Badge> DashboardCard::resolvedBadge() const
{
    if (badgeProvider)
        if (const std::optional<Badge> badge = badgeProvider())
            return badge;
    return staticBadge;
}

QString rawValue(DashboardCard::Badge badge)
{
    switch (badge) {
    case DashboardCard::Badge::beta:
        return QStringLiteral("beta");
    case DashboardCard::Badge::connected:
        return QStringLiteral("connected");
    case DashboardCard::Badge::enabled:
        return QStringLiteral("enabled");
    case DashboardCard::Badge::needsSetup:
        return QStringLiteral("needsSetup");
    }
    return {};
}

// The readers hold the model weakly and do not keep it alive. With a null model, or once the model
// is destroyed, each of them answers false, which the setup cards below take as "not connected
// yet" and so stay on offer.
DashboardCard::Integrations DashboardCard::Integrations::of(IntegrationsViewModel *model)
{
    const QPointer<IntegrationsViewModel> held(model);
    Integrations readers;
    readers.hasSlackWorkspaces = [held] { return held && !held->workspaces().isEmpty(); };
    readers.hasWeComInstalls = [held] { return held && !held->weComInstalls().isEmpty(); };
    readers.hasTeamsInstalls = [held] { return held && !held->teamsInstalls().isEmpty(); };
    readers.hasEnabledTeamsMappings = [held] {
        return held && !held->enabledTeamsMappings().isEmpty();
    };
    readers.isPlaywrightConfigured = [held] { return held && held->isPlaywrightConfigured(); };
    return readers;
}

namespace {

// The English text is decoded as UTF-8 because some of it goes beyond ASCII, such as the dash in
// the meeting card's subtitle.
LocalizedText cardText(const char *key, const char *english)
{
    return {QByteArray(key), QString::fromUtf8(english)};
}

// The priority follows from the kind alone, so a card cannot be given one of its own here. Badges
// are not among the parameters; a card that wants one has it set on the returned value.
DashboardCard makeCard(const char *id, DashboardCard::Kind kind, DashboardCard::CardIcon icon,
                       LocalizedText title, std::optional<LocalizedText> subtitle,
                       std::function<bool()> isVisible, DashboardCard::Action action)
{
    DashboardCard out;
    out.id = QString::fromLatin1(id);
    out.kind = kind;
    switch (kind) {
    case DashboardCard::Kind::setup:
        out.priority = DashboardCard::kSetupPriority;
        break;
    case DashboardCard::Kind::feature:
        out.priority = DashboardCard::kFeaturePriority;
        break;
    case DashboardCard::Kind::capability:
        out.priority = DashboardCard::kCapabilityPriority;
        break;
    }
    out.icon = std::move(icon);
    out.title = std::move(title);
    out.subtitle = std::move(subtitle);
    out.isVisible = std::move(isVisible);
    out.action = std::move(action);
    return out;
}

// Gives cards without a condition a real function for `isVisible`, so it can be called without
// testing it first.
bool alwaysOffered()
{
    return true;
}

// Calls a reader, with its default when none was given.
template<typename T, typename F, typename... Args>
T readOr(const F &reader, T fallback, Args &&...args)
{
    // An empty std::function tests as false, and calling it would throw, hence the test before the
    // call. The type of `fallback` also fixes the type of the result.
    return reader ? reader(std::forward<Args>(args)...) : fallback;
}

// A given environment reader replaces the process environment altogether: when it answers nothing,
// the real variable is not looked up. A variable that is set but empty comes back as an empty
// string, distinct from an unset one.
std::optional<QString> environmentValue(const DashboardCard::Inputs &inputs, const char *name)
{
    if (inputs.environment)
        return inputs.environment(name);
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

} // namespace

QList<DashboardCard> DashboardCard::catalog(Inputs inputs)
{
    using Icon = CardIcon;
    // The callbacks outlive this call, so those that need the inputs share ownership of one
    // constant copy, and copying a card copies only the pointer. `inputs` is moved from here and
    // must not be read further down.
    const auto shared = std::make_shared<const Inputs>(std::move(inputs));
    // A reference into the shared inputs, for use during this call. The callbacks below copy the
    // single readers they need out of it rather than capture the reference.
    const Integrations &integrations = shared->integrations;
    // first() needs a list that is not empty, so each of these four pools must hold at least one
    // suggestion.
    const SuggestionPrompts::Suggestion schedule = SuggestionPrompts::schedulePool().first();
    const SuggestionPrompts::Suggestion research = SuggestionPrompts::deepResearchPool().first();
    const SuggestionPrompts::Suggestion swarm = SuggestionPrompts::swarmPool().first();
    const SuggestionPrompts::Suggestion control = SuggestionPrompts::computerControlPool().first();

    // Every card is made, hidden or not: visibility is left for the caller to ask, and nothing is
    // sorted here. The order of appending already runs from setup through feature to capability.
    QList<DashboardCard> cards;
    cards << makeCard(
            "setup.claudeImport", Kind::setup, Icon::asset(QStringLiteral("ClaudeIcon")),
            cardText("ClaudeMigrate.Onboarding.Title", "Bring your Claude Code workflow?"),
            cardText("ClaudeMigrate.Onboarding.Detail",
                     "We found Claude Code on this computer. Import your skills, agents, and "
                     "MCP setup."),
            [shared] {
                // Both defaults are false, so without a reader for the home folder the card stays
                // hidden, while without one for the dismissal it counts as not dismissed.
                return readOr(shared->claudeHomeExists, false)
                        && !readOr(shared->claudeMigrateDismissed, false);
            },
            Action::openSheet(SheetKind::claudeImport));
    // The engine reaches the calendars over the desktop RPC channel, which
    // "0" switches off; only that exact value does.
    cards << makeCard(
            "setup.calendar", Kind::setup, Icon::sfSymbol(QStringLiteral("calendar"), Tint::accent),
            cardText("QuickStart.Calendar.Title", "Calendar access"),
            cardText("QuickStart.Calendar.Subtitle",
                     "Let Vantor read your schedule and create, move, or cancel events in "
                     "your calendars"),
            [shared] {
                const std::optional<QString> rpc = environmentValue(*shared, "VANTOR_DADEZIZ_RPC");
                // An unset variable is an empty optional, which does not equal any string, so the
                // check goes on to the permission. Values such as "" or "00" do the same.
                if (rpc == QStringLiteral("0"))
                    return false;
                // Only an undecided permission shows the card; once the user has answered, either
                // way, it goes. With no reader the permission counts as undecided.
                return readOr(shared->calendarStatus, CalendarPermissionStatus::notDetermined)
                        == CalendarPermissionStatus::notDetermined;
            },
            Action::deepLink(QUrl(QStringLiteral("quillmar://settings/permissions/calendar"))));
    // Kept in a variable because its badge has to be set before it is appended: the list stores a
    // copy, which later changes to `memory` would not reach.
    DashboardCard memory = makeCard(
            "setup.episodicMemory", Kind::setup,
            Icon::sfSymbol(QStringLiteral("brain"), Tint::brand),
            cardText("QuickStart.Memory.Title", "Episodic Memory"),
            cardText("QuickStart.Memory.Subtitle",
                     "Vantor remembers the people, projects, and decisions that matter across "
                     "your conversations"),
            [shared] {
                // The capability is checked first: where it is unavailable the card is hidden
                // whatever the memory setting says. With no reader it counts as available.
                if (!readOr(shared->capabilityStatus, CapabilityStatus::available(),
                            Capability::episodicMemory)
                             .isAvailable())
                    return false;
                // Memory that is switched off is reason enough to offer the card, so the status is
                // not read.
                if (!readOr(shared->memoryEnabled, false))
                    return true;
                const std::optional<MemoryStatus> status =
                        readOr(shared->memoryStatus, std::optional<MemoryStatus>());
                // Switched on is not yet working. Provider "enabled" with no reason counts as
                // active and hides the card; the same provider with a reason, another provider or
                // no status at all keeps it on offer.
                const bool active =
                        status && status->provider == u"enabled" && !status->reason.has_value();
                return !active;
            },
            Action::openSheet(SheetKind::episodicMemory));
    memory.staticBadge = Badge::beta;
    cards << memory;
    // The callback copies just the reader it needs. A missing reader counts as false, so the card
    // is then shown; the browser and WeCom cards work alike.
    cards << makeCard(
            "setup.slack", Kind::setup, Icon::asset(QStringLiteral("SlackIcon")),
            cardText("QuickStart.Slack.Title", "Slack"),
            cardText("QuickStart.Slack.Subtitle",
                     "Mention @Vantor in Slack to trigger tasks anytime; results are pushed "
                     "back to your channels"),
            [slack = integrations.hasSlackWorkspaces] { return !readOr(slack, false); },
            Action::navigate(QStringLiteral("Connectors")));
    cards << makeCard(
            "setup.browser", Kind::setup, Icon::asset(QStringLiteral("ChromeIcon")),
            cardText("QuickStart.Browser.Title", "Browser Automation"),
            cardText("QuickStart.Browser.Subtitle",
                     "Let Vantor open web pages, run analyses, scrape data, and more"),
            [playwright = integrations.isPlaywrightConfigured] {
                return !readOr(playwright, false);
            },
            Action::navigate(QStringLiteral("Browser")));
    cards << makeCard(
            "setup.weCom", Kind::setup, Icon::asset(QStringLiteral("WeComIcon")),
            cardText("QuickStart.WeCom.Title", "WeCom"),
            cardText("QuickStart.WeCom.Subtitle",
                     "Register a WeCom bot to receive messages and trigger Vantor tasks from "
                     "your team"),
            [wecom = integrations.hasWeComInstalls] { return !readOr(wecom, false); },
            Action::navigate(QStringLiteral("Connectors")));
    cards << makeCard(
            "setup.teams", Kind::setup, Icon::asset(QStringLiteral("TeamsIcon")),
            cardText("QuickStart.Teams.Title", "Microsoft Teams"),
            cardText("QuickStart.Teams.Subtitle",
                     "Connect a Teams conversation to trigger Vantor tasks from chats and "
                     "channels"),
            [mappings = integrations.hasEnabledTeamsMappings,
             installs = integrations.hasTeamsInstalls] {
                // The mappings first; with one enabled the installs are not read.
                if (readOr(mappings, false))
                    return false;
                // Reached only when no mapping is enabled. An install alone also hides the card,
                // so it shows only when both readers say false or are missing.
                return !readOr(installs, false);
            },
            Action::navigate(QStringLiteral("Connectors")));
    cards << makeCard(
            "feature.meetingRecording", Kind::feature,
            Icon::sfSymbol(QStringLiteral("mic.badge.plus"), Tint::accent),
            cardText("Dashboard.Feature.MeetingRecording.Title", "Record a meeting"),
            cardText("Dashboard.Feature.MeetingRecording.Subtitle",
                     "Capture a call and get structured notes — on-device."),
            [shared] {
                // Asks about this one capability; with no reader it counts as available and the
                // card is shown.
                return readOr(shared->capabilityStatus, CapabilityStatus::available(),
                              Capability::meetingCapture)
                        .isAvailable();
            },
            Action::deepLink(QUrl(QStringLiteral("quillmar://meeting"))));
    cards << makeCard(
            "feature.buildAgent", Kind::feature,
            Icon::sfSymbol(QStringLiteral("person.crop.circle.badge.plus"), Tint::accent),
            cardText("Dashboard.Feature.BuildAgent.Title", "Build a custom agent"),
            cardText("Dashboard.Feature.BuildAgent.Subtitle",
                     "Create a specialized agent with a defined role, tools, and instructions."),
            alwaysOffered, Action::navigate(QStringLiteral("Agents")));
    // Only the prompt comes from the suggestion pool; the title and subtitle are the card's own.
    cards << makeCard(
            "feature.scheduleTask", Kind::feature,
            Icon::sfSymbol(QStringLiteral("clock.arrow.circlepath"), Tint::accent),
            cardText("Dashboard.Feature.ScheduleTask.Title", "Schedule a recurring task"),
            cardText("Dashboard.Feature.ScheduleTask.Subtitle",
                     "Let Vantor run a prompt on a cron schedule and notify you with results."),
            alwaysOffered, Action::startTask(schedule.prompt));
    cards << makeCard("feature.skillStore", Kind::feature,
                      Icon::sfSymbol(QStringLiteral("bag"), Tint::accent),
                      cardText("Dashboard.Feature.SkillStore.Title", "Browse Public Skills"),
                      cardText("Dashboard.Feature.SkillStore.Subtitle",
                               "One-click install community-built skills that extend Vantor's "
                               "capabilities."),
                      alwaysOffered, Action::openPublicSkills());
    // The capability cards take their title as well as their prompt from the same suggestion, so
    // the two match, and they have no subtitle.
    cards << makeCard("capability.deepResearch", Kind::capability,
                      Icon::sfSymbol(QStringLiteral("doc.text.magnifyingglass"), Tint::accent),
                      research.title, std::nullopt, alwaysOffered,
                      Action::startTask(research.prompt));
    cards << makeCard("capability.swarm", Kind::capability,
                      Icon::sfSymbol(QStringLiteral("person.3"), Tint::accent), swarm.title,
                      std::nullopt, alwaysOffered, Action::startTask(swarm.prompt));
    DashboardCard computer =
            makeCard("capability.computerControl", Kind::capability,
                     Icon::sfSymbol(QStringLiteral("keyboard"), Tint::accent), control.title,
                     std::nullopt, alwaysOffered, Action::startTask(control.prompt));
    // Runs whenever the badge is resolved, so the badge follows the permission as it changes; the
    // card itself stays visible either way.
    computer.badgeProvider = [shared]() -> std::optional<Badge> {
        const std::optional<bool> allowed =
                readOr(shared->computerUseAlwaysAllowed, std::optional<bool>());
        // Compares the value inside the optional: only a known false gives the badge. An empty
        // optional is unequal to false, so an unknown state gives none, whereas `!allowed` would
        // be true for exactly that state.
        if (allowed == false)
            return Badge::needsSetup;
        return std::nullopt;
    };
    cards << computer;
    return cards;
}

} // namespace vantor::app
