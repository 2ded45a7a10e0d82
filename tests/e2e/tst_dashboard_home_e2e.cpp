// The home page in the main window, against the stand-in engine that the
// application's own supervisor starts: the greeting, the agent and schedule
// counts, lanes from the engine's global events, the setup cards; a
// capability card that starts a task whose prompt reaches the engine; an
// activity row that resumes its session; a dismissed card that stays away
// when the page is made anew.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/dashboard/DashboardSuggestionEngine.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "core/SuggestionPrompts.h"
#include "platform/Defaults.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::ShellSection;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 20000;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject scheduleJson(const QString &id)
{
    return {{u"id"_qs, id},
            {u"agent"_qs, QString()},
            {u"cron"_qs, u"0 9 * * *"_qs},
            {u"prompt"_qs, u"Run"_qs},
            {u"enabled"_qs, true},
            {u"sync_status"_qs, u"synced"_qs},
            {u"created_at"_qs, u"2026-01-02T09:00:00Z"_qs}};
}

// Walks depth first and lists a parent before its children, so the first entry is the outermost
// match. A hidden child ends the walk into its branch. An empty prefix matches every visible item,
// which the row search below uses. Items scrolled out of view still count, since only visibility
// is asked.
void collect(QQuickItem *from, const QString &prefix, QList<QQuickItem *> &out)
{
    if (from->isVisible() && from->objectName().startsWith(prefix))
        out << from;
    for (QQuickItem *child : from->childItems())
        if (child->isVisible())
            collect(child, prefix, out);
}

} // namespace

class TestDashboardHomeE2E : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    // Borrowed from m_main: set once the launch has succeeded, and cleared before m_main closes
    // the window.
    QQuickWindow *m_window = nullptr;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }
    // The pointers are good only for the moment: the page makes its rows and cards anew, so
    // callers ask again on each poll instead of keeping a list.
    QList<QQuickItem *> items(const QString &prefix)
    {
        QList<QQuickItem *> out;
        collect(m_window->contentItem(), prefix, out);
        return out;
    }
    // Scrolls the page's column until `target` is on screen, then clicks it.
    // The column may still be growing (lanes, cards): the scroll is redone
    // until the target stays in view.
    void click(QQuickItem *target)
    {
        // A failed check in this helper marks the test as failed but by default returns only from
        // the helper, so the caller still runs on to its next check.
        QVERIFY(target);
        const QRect window(QPoint(0, 0), m_window->size());
        QQuickItem *scroll = item(u"dashboardScroll"_qs);
        // Without a scroll area, or with a target outside its content, the scrolling is skipped
        // and the target is clicked where it stands.
        auto *content = scroll ? scroll->property("contentItem").value<QQuickItem *>() : nullptr;
        if (content && content->isAncestorOf(target)) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                // Measured against the content, not the window, so the value does not change with
                // the scroll position. With a view 600 high and a target 100 high at y 900, room
                // is 500 and contentY becomes 650, which puts the target 250 below the top edge.
                // At y 100 the result would be -150, held at 0.
                const double y = target->mapToItem(content, QPointF(0, 0)).y();
                const double room = std::max(0.0, scroll->height() - target->height());
                scroll->setProperty("contentY", std::max(0.0, y - room / 2));
                QTest::qWait(150);
                if (window.contains(centreOf(target)))
                    break;
            }
        }
        // Taken again after the loop, as the layout may have moved since the last pass. The loop
        // can also run out after 20 passes of 150 ms, hence the check before the click.
        const QPoint point = centreOf(target);
        QVERIFY2(window.contains(point),
                 qPrintable(u"outside the window: %1,%2"_qs.arg(point.x()).arg(point.y())));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, point);
    }
    // Gives an empty string while the box or its value is not shown yet, so a polling comparison
    // simply tries again.
    QString figure(const QString &name)
    {
        QQuickItem *box = item(name);
        if (!box)
            return {};
        QList<QQuickItem *> values;
        collect(box, u"figureValue"_qs, values);
        return values.isEmpty() ? QString() : values.first()->property("text").toString();
    }
    // Shows Home anew, so that its start-up task runs again.
    void reopenHome()
    {
        shell().jumpToSection(ShellSection::agents);
        // The old page must be gone first, or the wait for the new one could be met by the page
        // being left.
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"dashboardPage"_qs), kUiTimeoutMs);
        shell().jumpToSection(ShellSection::dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"dashboardPage"_qs), kUiTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        // Every setup and feature card put away, so the row holds the three
        // capability cards.
        QStringList dismissed {u"setup.claudeImport"_qs,   u"setup.calendar"_qs,
                               u"setup.episodicMemory"_qs, u"setup.slack"_qs,
                               u"setup.browser"_qs,        u"setup.weCom"_qs,
                               u"setup.teams"_qs,          u"feature.meetingRecording"_qs,
                               u"feature.buildAgent"_qs,   u"feature.scheduleTask"_qs,
                               u"feature.skillStore"_qs};
        dismissed.sort();
        // Written before the launch, so that the list is in place when the first home page is
        // made. It is one comma-joined string under the same key that the dismissal test reads
        // back.
        platform::Defaults::standard().setValue(u"dashboard.dismissedCards"_qs,
                                                dismissed.join(u','));
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        // Later tests compare against the model's agents and send a message, so none starts before
        // an agent is selected.
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), kUiTimeoutMs);
    }

    void cleanupTestCase()
    {
        m_main.delegate->applicationWillTerminate();
        // The port falling silent shows that the engine has stopped. Only then are the window and
        // the delegate let go.
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    void homeShowsGreetingCountsAndCards()
    {
        // Posted before Home is reopened, because the page's start-up task has to run with both
        // schedules already in the engine.
        m_engine.controlCall(
                "POST", u"/control/schedules"_qs,
                compact({{u"schedules"_qs,
                          QJsonArray {scheduleJson(u"a"_qs), scheduleJson(u"b"_qs)}}}));
        reopenHome();
        QQuickItem *greeting = item(u"heroGreeting"_qs);
        QVERIFY(greeting);
        // Only the end is compared, so the greeting may have other words before it.
        QVERIFY(greeting->property("text").toString().endsWith(u"Welcome to Vantor"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"figureSchedules"_qs), u"2"_qs, kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"figureAgents"_qs),
                                  QString::number(model().agents().size()), kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(items(u"suggestionCard_capability."_qs).size(), 3, kUiTimeoutMs);
        // Checked after the three capability cards have appeared; on a page still without cards it
        // would pass at once and prove nothing.
        QVERIFY(items(u"suggestionCard_setup."_qs).isEmpty());
    }

    void lanesFromEngineEvents()
    {
        // The session has to exist before the events: the reply below names s-home, and the next
        // test expects its row to open that session.
        m_engine.controlCall("POST", u"/control/sessions"_qs,
                             compact({{u"id"_qs, u"s-home"_qs},
                                      {u"title"_qs, u"Weekly report"_qs},
                                      {u"agent"_qs, QString()},
                                      {u"msg_count"_qs, 2},
                                      {u"created_at"_qs, u"2026-01-02T09:00:00Z"_qs}}));
        const QJsonArray events {
                QJsonObject {{u"event"_qs, u"approval_request"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"request_id"_qs, u"r-1"_qs},
                                           {u"session_id"_qs, u"s-a"_qs},
                                           {u"agent"_qs, u"writer"_qs},
                                           {u"tool"_qs, u"shell"_qs},
                                           {u"title"_qs, u"Run the build"_qs},
                                           {u"source"_qs, u"slack"_qs},
                                           {u"args"_qs, u"{}"_qs}}}},
                QJsonObject {{u"event"_qs, u"agent_reply"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"agent"_qs, QString()},
                                           {u"source"_qs, u"wecom"_qs},
                                           {u"session_id"_qs, u"s-home"_qs},
                                           {u"text"_qs, u"The weekly report is ready"_qs}}}}};
        m_engine.controlCall("POST", u"/control/events/emit"_qs, compact({{u"events"_qs, events}}));
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"figureAwaiting"_qs), u"1"_qs, kUiTimeoutMs);
        // One row for each of the two events is the least; other activity may add more.
        QTRY_VERIFY_WITH_TIMEOUT(items(u"laneRow_"_qs).size() >= 2, kUiTimeoutMs);
    }

    void activityRowResumesItsSession()
    {
        // The reply's row in the results lane.
        const auto findRow = [&]() -> QQuickItem * {
            QQuickItem *row = nullptr;
            for (QQuickItem *candidate : items(u"laneRow_"_qs)) {
                QList<QQuickItem *> texts;
                collect(candidate, QString(), texts);
                // The match is case sensitive: "The weekly report is ready" fits, while the
                // session's title "Weekly report" does not. Items without a text property read as
                // empty. With several matches the last row wins.
                for (QQuickItem *text : std::as_const(texts))
                    if (text->property("text").toString().contains(u"weekly report"_qs))
                        row = candidate;
            }
            return row;
        };
        // The lanes are made again as the engine's events and counts come
        // in: the row is clicked once the same row has stayed in place.
        QQuickItem *row = nullptr;
        QPoint at;
        // The lambda runs on each poll and compares with the row and centre kept from the pass
        // before. A first sighting never counts; if row A is replaced by row B at the same point,
        // the pointers differ and B needs another pass. The old pointer is only compared, not
        // dereferenced, since its item may be gone.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QQuickItem *now = findRow();
                    const QPoint centre = now ? centreOf(now) : QPoint();
                    const bool settled = now && now == row && centre == at;
                    row = now;
                    at = centre;
                    QTest::qWait(150);
                    return settled;
                }(),
                kUiTimeoutMs);
        click(row);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::messages, kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(model().currentSessionID(), std::optional<QString>(u"s-home"_qs),
                                  kUiTimeoutMs);
        shell().jumpToSection(ShellSection::dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"dashboardPage"_qs), kUiTimeoutMs);
    }

    void capabilityCardStartsATask()
    {
        QTRY_VERIFY_WITH_TIMEOUT(item(u"suggestionCard_capability.deepResearch"_qs), kUiTimeoutMs);
        // Drops the messages of earlier steps, so that the wait below can be met only by one sent
        // from here on.
        m_engine.clearRequests();
        click(item(u"suggestionCard_capability.deepResearch"_qs));
        const QString prompt = SuggestionPrompts::deepResearchPool().first().prompt.resolved();
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.requests(u"/message"_qs).isEmpty(), kUiTimeoutMs);
        const QJsonObject sent = m_engine.lastRequest(u"/message"_qs);
        // The search runs over serialised JSON, where quotes, backslashes and line breaks are
        // escaped, so the prompt's first 40 characters must hold none of these.
        QVERIFY2(QJsonDocument(sent).toJson().contains(prompt.left(40).toUtf8()),
                 QJsonDocument(sent).toJson().constData());
        shell().jumpToSection(ShellSection::dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"dashboardPage"_qs), kUiTimeoutMs);
    }

    void dismissedCardStaysAway()
    {
        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = item(u"suggestionCard_capability.swarm"_qs)),
                                 kUiTimeoutMs);
        QList<QQuickItem *> buttons;
        // Searched inside this card only, since other cards may have a dismiss button of the same
        // name.
        collect(card, u"cardDismiss"_qs, buttons);
        QVERIFY(!buttons.isEmpty());
        click(buttons.first());
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"suggestionCard_capability.swarm"_qs), kUiTimeoutMs);
        QVERIFY(platform::Defaults::standard()
                        .string(u"dashboard.dismissedCards"_qs)
                        .value_or(QString())
                        .contains(u"capability.swarm"_qs));
        reopenHome();
        // Three cards less the dismissed one. Waiting for the other two first gives the absence
        // check below a filled row to look at.
        QTRY_COMPARE_WITH_TIMEOUT(items(u"suggestionCard_capability."_qs).size(), 2, kUiTimeoutMs);
        QVERIFY(!item(u"suggestionCard_capability.swarm"_qs));
    }
};

// The test class is defined in this source file, so its meta-object code has to be included after
// it.
VANTOR_WEB_VIEW_TEST_MAIN(TestDashboardHomeE2E)
#include "tst_dashboard_home_e2e.moc"
