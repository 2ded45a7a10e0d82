#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardCard.h"
#include "app/navigation/ShellSection.h"

#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

using Card = DashboardCard;

// The page's state as the cards read it; every field can be changed
// between evaluations.
struct State
{
    std::optional<QString> rpc;
    CalendarPermissionStatus calendar = CalendarPermissionStatus::notDetermined;
    bool memoryEngine = true;
    bool meetingCapture = true;
    bool memoryEnabled = false;
    std::optional<MemoryStatus> memoryStatus;
    bool claudeHome = false;
    bool claudeDismissed = false;
    std::optional<bool> computerUseAllowed;
    int teamsInstallReads = 0;
};

Card::Inputs inputs(State &state, IntegrationsViewModel *model)
{
    Card::Inputs in;
    in.integrations = Card::Integrations::of(model);
    const auto installs = in.integrations.hasTeamsInstalls;
    in.integrations.hasTeamsInstalls = [&state, installs] {
        ++state.teamsInstallReads;
        return installs();
    };
    in.memoryStatus = [&state] { return state.memoryStatus; };
    in.memoryEnabled = [&state] { return state.memoryEnabled; };
    in.claudeHomeExists = [&state] { return state.claudeHome; };
    in.claudeMigrateDismissed = [&state] { return state.claudeDismissed; };
    in.computerUseAlwaysAllowed = [&state] { return state.computerUseAllowed; };
    in.calendarStatus = [&state] { return state.calendar; };
    in.capabilityStatus = [&state](Capability capability) {
        const bool ok = capability == Capability::episodicMemory ? state.memoryEngine
                                                                 : state.meetingCapture;
        return ok ? CapabilityStatus::available() : CapabilityStatus::unavailable(u"no"_qs);
    };
    in.environment = [&state](const char *name) {
        return QByteArrayView(name) == "VANTOR_DADEZIZ_RPC" ? state.rpc : std::nullopt;
    };
    return in;
}

const Card &byID(const QList<Card> &cards, const QString &id)
{
    for (const Card &card : cards)
        if (card.id == id)
            return card;
    qFatal("no card %s", qPrintable(id));
}

} // namespace

class TestDashboardCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue()
    {
        State state;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        QStringList ids;
        for (const Card &card : cards)
            ids << card.id;
        QCOMPARE(ids,
                 (QStringList {u"setup.claudeImport"_qs, u"setup.calendar"_qs,
                               u"setup.episodicMemory"_qs, u"setup.slack"_qs, u"setup.browser"_qs,
                               u"setup.weCom"_qs, u"setup.teams"_qs, u"feature.meetingRecording"_qs,
                               u"feature.buildAgent"_qs, u"feature.scheduleTask"_qs,
                               u"feature.skillStore"_qs, u"capability.deepResearch"_qs,
                               u"capability.swarm"_qs, u"capability.computerControl"_qs}));
        for (const Card &card : cards) {
            const qint64 priority = card.kind == Card::Kind::setup ? 100
                    : card.kind == Card::Kind::feature             ? 60
                                                                   : 40;
            QCOMPARE(card.priority, priority);
            QCOMPARE(card.subtitle.has_value(), card.kind != Card::Kind::capability);
            QCOMPARE(card.staticBadge.has_value(), card.id == u"setup.episodicMemory");
            QCOMPARE(bool(card.badgeProvider), card.id == u"capability.computerControl");
            QVERIFY(card.isVisible);
        }
        QCOMPARE(byID(cards, u"setup.calendar"_qs).action,
                 Card::Action::deepLink(QUrl(u"quillmar://settings/permissions/calendar"_qs)));
        QCOMPARE(byID(cards, u"feature.meetingRecording"_qs).action,
                 Card::Action::deepLink(QUrl(u"quillmar://meeting"_qs)));
        QCOMPARE(byID(cards, u"setup.browser"_qs).action,
                 Card::Action::navigate(shellsection::rawValue(ShellSection::browser)));
        QCOMPARE(byID(cards, u"setup.slack"_qs).action,
                 Card::Action::navigate(shellsection::rawValue(ShellSection::connectors)));
        QCOMPARE(byID(cards, u"feature.buildAgent"_qs).action,
                 Card::Action::navigate(shellsection::rawValue(ShellSection::agents)));
        // Every section a card navigates to is one the shell knows.
        for (const Card &card : cards)
            if (card.action.kind == Card::Action::Case::navigate)
                QVERIFY(shellsection::fromRawValue(card.action.section));
        QCOMPARE(byID(cards, u"feature.skillStore"_qs).action, Card::Action::openPublicSkills());
        QCOMPARE(byID(cards, u"feature.scheduleTask"_qs).action,
                 Card::Action::startTask(SuggestionPrompts::schedulePool().first().prompt));
        QCOMPARE(byID(cards, u"capability.swarm"_qs).title,
                 SuggestionPrompts::swarmPool().first().title);
        // Cards 9 to 14 are always offered.
        for (qsizetype i = 8; i < cards.size(); ++i)
            QVERIFY(cards.at(i).isVisible());
    }

    void calendarCard_data()
    {
        QTest::addColumn<std::optional<QString>>("rpc");
        QTest::addColumn<CalendarPermissionStatus>("status");
        QTest::addColumn<bool>("offered");
        const auto undetermined = CalendarPermissionStatus::notDetermined;
        QTest::newRow("not asked") << std::optional<QString>() << undetermined << true;
        QTest::newRow("channel off") << std::optional<QString>(u"0"_qs) << undetermined << false;
        QTest::newRow("two zeros") << std::optional<QString>(u"00"_qs) << undetermined << true;
        QTest::newRow("empty value") << std::optional<QString>(u""_qs) << undetermined << true;
        QTest::newRow("granted") << std::optional<QString>() << CalendarPermissionStatus::granted
                                 << false;
        QTest::newRow("denied") << std::optional<QString>() << CalendarPermissionStatus::denied
                                << false;
    }

    void calendarCard()
    {
        QFETCH(std::optional<QString>, rpc);
        QFETCH(CalendarPermissionStatus, status);
        QFETCH(bool, offered);
        State state;
        state.rpc = rpc;
        state.calendar = status;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        QCOMPARE(byID(cards, u"setup.calendar"_qs).isVisible(), offered);
    }

    void memoryCard_data()
    {
        QTest::addColumn<bool>("engineBuild");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<MemoryStatus>>("status");
        QTest::addColumn<bool>("offered");
        const MemoryStatus active {u"enabled"_qs, std::nullopt, std::nullopt};
        const MemoryStatus troubled {u"enabled"_qs, u"index rebuilding"_qs, std::nullopt};
        const MemoryStatus other {u"disabled"_qs, std::nullopt, std::nullopt};
        QTest::newRow("no engine build")
                << false << false << std::optional<MemoryStatus>() << false;
        QTest::newRow("switched off") << true << false << std::optional(active) << true;
        QTest::newRow("on and active") << true << true << std::optional(active) << false;
        QTest::newRow("on with a reason") << true << true << std::optional(troubled) << true;
        QTest::newRow("on, other provider") << true << true << std::optional(other) << true;
        QTest::newRow("on, no status") << true << true << std::optional<MemoryStatus>() << true;
    }

    void memoryCard()
    {
        QFETCH(bool, engineBuild);
        QFETCH(bool, enabled);
        QFETCH(std::optional<MemoryStatus>, status);
        QFETCH(bool, offered);
        State state;
        state.memoryEngine = engineBuild;
        state.memoryEnabled = enabled;
        state.memoryStatus = status;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        const Card &card = byID(cards, u"setup.episodicMemory"_qs);
        QCOMPARE(card.isVisible(), offered);
        QCOMPARE(card.resolvedBadge(), Card::Badge::beta);
    }

    // The predicates read the state afresh at every evaluation.
    void integrationCards()
    {
        State state;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        const Card &slack = byID(cards, u"setup.slack"_qs);
        const Card &browser = byID(cards, u"setup.browser"_qs);
        const Card &wecom = byID(cards, u"setup.weCom"_qs);
        const Card &teams = byID(cards, u"setup.teams"_qs);
        for (const Card *card : {&slack, &browser, &wecom, &teams})
            QVERIFY(card->isVisible());

        model.setWorkspaces({SlackWorkspace {}});
        model.setWeComInstalls({WeComInstall {}});
        QVERIFY(!slack.isVisible());
        QVERIFY(!wecom.isVisible());

        MCPServerItem playwright;
        playwright.name = u"playwright"_qs;
        playwright.disabled = true;
        model.setMcpServers({playwright});
        QVERIFY(browser.isVisible());
        playwright.disabled = false;
        model.setMcpServers({playwright});
        QVERIFY(!browser.isVisible());

        // An enabled Teams mapping hides the card before the installs are read.
        ChannelMapping mapping;
        mapping.type = u"teams"_qs;
        mapping.enabled = true;
        state.teamsInstallReads = 0;
        model.setChannelMappings({mapping});
        QVERIFY(!teams.isVisible());
        QCOMPARE(state.teamsInstallReads, 0);
        mapping.enabled = false;
        model.setChannelMappings({mapping});
        QVERIFY(teams.isVisible());
        QCOMPARE(state.teamsInstallReads, 1);
        model.setTeamsInstalls({TeamsInstall {}});
        QVERIFY(!teams.isVisible());
    }

    void claudeImportAndMeetingCards()
    {
        State state;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        const Card &claude = byID(cards, u"setup.claudeImport"_qs);
        const Card &meeting = byID(cards, u"feature.meetingRecording"_qs);
        QVERIFY(!claude.isVisible());
        state.claudeHome = true;
        QVERIFY(claude.isVisible());
        state.claudeDismissed = true;
        QVERIFY(!claude.isVisible());
        QVERIFY(meeting.isVisible());
        state.meetingCapture = false;
        QVERIFY(!meeting.isVisible());
    }

    void computerControlBadge()
    {
        State state;
        IntegrationsViewModel model;
        const QList<Card> cards = Card::catalog(inputs(state, &model));
        const Card &card = byID(cards, u"capability.computerControl"_qs);
        QCOMPARE(card.resolvedBadge(), std::nullopt);
        state.computerUseAllowed = false;
        QCOMPARE(card.resolvedBadge(), Card::Badge::needsSetup);
        state.computerUseAllowed = true;
        QCOMPARE(card.resolvedBadge(), std::nullopt);
    }

    // A model that is gone reads as nothing connected.
    void integrationsGone()
    {
        State state;
        auto model = std::make_unique<IntegrationsViewModel>();
        model->setWorkspaces({SlackWorkspace {}});
        const QList<Card> cards = Card::catalog(inputs(state, model.get()));
        QVERIFY(!byID(cards, u"setup.slack"_qs).isVisible());
        model.reset();
        QVERIFY(byID(cards, u"setup.slack"_qs).isVisible());
    }
};

QTEST_MAIN(TestDashboardCards)
#include "tst_dashboard_cards.moc"
