// The chat screen's small views behind their QML: the sub-agent counter, the
// browser pill's polling and toggle, the work-plan card, the toolbar's title
// and agent button, and the quota and credit banners' texts and actions.
#include "ChatModelFixture.h"

#include "app/shell/AppSetup.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/status/AgentElapsed.h"
#include "chat/status/BrowserPill.h"
#include "chat/status/WorkPlanCard.h"
#include "core/RelativeDate.h"
#include "platform/AppNotifications.h"
#include "platform/RelativeTimeTicker.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using namespace vantor::chattest;

namespace {

// Fills a plan whose step texts come from their positions, "Step 1" upwards, while the statuses
// are taken over word for word, so odd ones such as "Completed" or an empty string reach the card.
// Two plans built here share the text at each position they both have, which lets the step model
// recognise a row from one revision to the next.
DaemonWorkPlan plan(const QString &id, quint64 revision, const QStringList &statuses,
                    const QString &lifecycle = u"active"_qs)
{
    DaemonWorkPlan p;
    p.planId = id;
    p.revision = revision;
    p.lifecycle = lifecycle;
    for (qsizetype i = 0; i < statuses.size(); ++i)
        p.steps.append({u"Step %1"_qs.arg(i + 1), statuses.at(i)});
    return p;
}

// The designated initialisers must keep the order in which the struct declares its fields, or this
// does not compile.
AgentElapsedSpan subAgent(const QString &status, const QDateTime &started, const QDateTime &last)
{
    return {.status = status, .startedAt = started, .lastUpdate = last};
}

} // namespace

class TestChatStatusViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The texts compared below are English, so a slot that
    // installs another language has to put English back before it ends.
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    // From one minute on, the seconds take two digits and the minutes grow without limit.
    void formatAgentElapsed_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0s"_qs;
        QTest::newRow("under a minute") << 42.0 << u"42s"_qs;
        // Rounding would turn 59.9 into 60 and the text into 1m00s.
        QTest::newRow("truncated, not rounded") << 59.9 << u"59s"_qs;
        QTest::newRow("one minute") << 60.0 << u"1m00s"_qs;
        QTest::newRow("seconds padded") << 187.0 << u"3m07s"_qs;
        // 3725 is 62 * 60 + 5, and the minutes are not carried into hours.
        QTest::newRow("no hours") << 3725.0 << u"62m05s"_qs;
        QTest::newRow("negative") << -12.5 << u"0s"_qs;
        // NaN compares false with any number, so a check for values below zero would not catch it.
        QTest::newRow("not a number") << std::nan("") << u"0s"_qs;
        // Infinity counts as no value at all and gives zero, unlike the huge finite number below,
        // which is clamped to an upper bound.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"0s"_qs;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << u"0s"_qs;
        // Beyond the integer range: clamped, never undefined.
        QTest::newRow("huge") << 1e300 << u"18325193796m16s"_qs;
    }
    void formatAgentElapsed()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        // The namespace is spelled out because the slot has the same name and would be found first
        // inside the class.
        QCOMPARE(vantor::formatAgentElapsed(seconds), text);
    }

    // Counts each second from the sub-agent's start; frozen once complete.
    void subAgentCounter()
    {
        // Time moves here through advance(), so whole seconds can pass without any real waiting.
        platform::ManualClock clock;
        AgentElapsedCounter counter;
        // The clock goes in before the agent, so that the first text is already measured against
        // manual time.
        counter.setClock(&clock);
        // 187 seconds are 3 * 60 + 7, hence 3m07s below.
        const QDateTime started = clock.now().addSecs(-187);
        counter.setAgent(subAgent(u"started"_qs, started, started));
        QCOMPARE(counter.text(), u"3m07s"_qs);
        QVERIFY(counter.isCounting());
        clock.advance(1000);
        // No event loop runs between the advance and this check, so the text has to be right as
        // soon as advance() returns.
        QCOMPARE(counter.text(), u"3m08s"_qs);

        // A complete agent is measured from its start to its last update, here 200 seconds or
        // 3m20s. The clock would give 188 seconds, so the two sources can be told apart.
        counter.setAgent(subAgent(u"complete"_qs, started, started.addSecs(200)));
        QCOMPARE(counter.text(), u"3m20s"_qs);
        QVERIFY(!counter.isCounting());
        clock.advance(5000);
        QCOMPARE(counter.text(), u"3m20s"_qs);

        // A last update before the start; "Complete" is not the word.
        counter.setAgent(subAgent(u"complete"_qs, started, started.addSecs(-30)));
        // The span is -30 seconds and is held at zero, as in the negative row of the formatting
        // data.
        QCOMPARE(counter.text(), u"0s"_qs);
        // The status is compared with its case, so the capitalised word leaves the counter
        // running.
        counter.setAgent(subAgent(u"Complete"_qs, started, started));
        QVERIFY(counter.isCounting());
    }

    // Polls on placement and every 2 s until the browser runs; a failed
    // hide shows its reason and the next toggle clears it.
    void browserPill()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        // The port is published before the fixture is built, so that anything reading the variable
        // while the model is constructed already finds the stub.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        Fixture f;
        // Declared after the fixture and therefore destroyed before it. The pill is handed
        // pointers to the fixture's clock and model, and they have to outlive it.
        auto pill = std::make_unique<BrowserPill>();
        // Setting the view model starts the polling, so the clock has to be in place first.
        pill->setClock(&f.clock);
        pill->setViewModel(&f.model);
        QVERIFY(pill->isPolling());
        // The first request goes out without any advance of the clock. The wait is in real time
        // because the answer comes from another process, while the poll interval runs on the
        // manual clock.
        QTRY_COMPARE_WITH_TIMEOUT(stub.requests(u"/chrome/status"_qs).size(), 1, 20000);
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/chrome/status"_qs).size(), 1);
        QVERIFY(!pill->isChromeRunning());
        // One millisecond short of the interval must send nothing; the single millisecond added
        // below completes it and brings the second request.
        f.clock.advance(BrowserPill::pollIntervalMs - 1);
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/chrome/status"_qs).size(), 1);
        f.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(stub.requests(u"/chrome/status"_qs).size(), 2, 20000);

        // This changes the stub's state alone. The pill learns of it with its next poll, which is
        // the third request.
        stub.controlCall("POST", u"/control/chrome"_qs, "{\"running\":true,\"visible\":true}");
        f.clock.advance(BrowserPill::pollIntervalMs);
        QTRY_VERIFY_WITH_TIMEOUT(pill->isChromeRunning(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!pill->isPolling(), 20000);
        QVERIFY(pill->isBrowserVisible());
        // Three intervals would bring three more requests if polling went on. The count stays at
        // 3: one on placement and one for each of the two completed intervals.
        f.clock.advance(BrowserPill::pollIntervalMs * 3);
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/chrome/status"_qs).size(), 3);

        // The failure is set for the next hide alone, so the second toggle below gets through.
        stub.failNext(u"POST"_qs, u"/chrome/hide"_qs, 500, "{\"error\":\"window is busy\"}");
        pill->toggle();
        QTRY_VERIFY_WITH_TIMEOUT(!pill->toggleError().isEmpty(), 20000);
        QVERIFY(pill->toggleError().contains(u"window is busy"_qs));
        // The failed hide leaves the visible state as it was, which is why the next toggle asks to
        // hide again instead of to show.
        QVERIFY(pill->isBrowserVisible());
        pill->toggle();
        QTRY_VERIFY_WITH_TIMEOUT(!pill->isBrowserVisible(), 20000);
        QVERIFY(pill->toggleError().isEmpty());
        // Hiding the window does not end the browser: running and visible are separate states.
        QVERIFY(pill->isChromeRunning());

        // A pill that goes while its request runs asks no more.
        stub.controlCall("POST", u"/control/chrome"_qs, "{\"running\":false}");
        // The model still holds the running state from above, and a pill stops polling once the
        // browser runs. It is reset by hand so that the second pill has a reason to ask.
        f.model.browserStatus()->setIsChromeRunning(false);
        // The count below starts from zero here. The first pill is still alive, so that count
        // covers both.
        stub.clearRequests();
        auto second = std::make_unique<BrowserPill>();
        second->setClock(&f.clock);
        second->setViewModel(&f.model);
        // The pill goes before the event loop has run again, so the answer to its first request
        // arrives when it no longer exists.
        second.reset();
        // Real time for the request to reach the stub and for the answer to come back; the manual
        // clock does not help here.
        QTest::qWait(100);
        f.clock.advance(BrowserPill::pollIntervalMs * 2);
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/chrome/status"_qs).size(), 1);
        stub.controlCall("POST", u"/control/chrome"_qs, "{\"running\":false}");
        // The environment belongs to the whole process, and a fixture built by a later slot would
        // otherwise see the port of a stub that has ended.
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // Plans are stored in the model under a session id, and the card shows the one that belongs to
    // the current session. The updates below therefore go to "s1", which is made current first.
    void workPlanCard()
    {
        Fixture f;
        Model &m = f.model;
        m.setCurrentSessionID(u"s1"_qs);
        WorkPlanCard card;
        card.setViewModel(&m);
        QVERIFY(!card.hasPlan());

        // Marks by exact status words; the summary names the first step in progress.
        m.workPlans()->applyWorkPlanUpdate(plan(u"p1"_qs, 1,
                                                {u"completed"_qs, u"in_progress"_qs,
                                                 u"in_progress"_qs, u"Completed"_qs, u""_qs}),
                                           u"s1"_qs);
        QVERIFY(card.hasPlan());
        // The capitalised "Completed" is not counted, so one of five steps is done and the
        // progress is 1 / 5 = 0.2.
        QCOMPARE(card.completed(), 1);
        QCOMPARE(card.total(), 5);
        QCOMPARE(card.progress(), 0.2);
        // The reference is taken once and used to the end. The card must keep this same model
        // through new revisions and new plans, or the spies and the tester would watch the wrong
        // one.
        WorkPlanStepModel &steps = *card.steps();
        // Checks the model's row and index rules on the signals of all the updates that follow,
        // and fails the test at the first breach.
        const QAbstractItemModelTester tester(
                &steps, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto column = [&steps](WorkPlanStepModel::Role role) {
            QStringList values;
            for (int row = 0; row < steps.rowCount(); ++row)
                values.append(steps.index(row).data(role).toString());
            return values;
        };
        // A status that is neither of the known words, the empty one included, falls back to
        // pending.
        QCOMPARE(column(WorkPlanStepModel::MarkRole),
                 (QStringList {u"completed"_qs, u"inProgress"_qs, u"inProgress"_qs, u"pending"_qs,
                               u"pending"_qs}));
        // The spoken text joins the mark's wording and the step's content, while the status role
        // below still gives the raw word.
        QCOMPARE(steps.index(1).data(WorkPlanStepModel::AccessibleTextRole).toString(),
                 u"In progress: Step 2"_qs);
        QCOMPARE(steps.index(1).data(WorkPlanStepModel::StatusRole).toString(), u"in_progress"_qs);
        // Steps 2 and 3 are both in progress; the first of them is named.
        QCOMPARE(card.summary(), u"Work plan, 1 of 5 steps complete, In progress: Step 2"_qs);

        // A revision that finishes one step changes its row where it is.
        QSignalSpy resets(&steps, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&steps, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&steps, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&steps, &QAbstractItemModel::rowsRemoved);
        // Compared with revision 1 only the second step's status differs, so one change signal for
        // row 1 is expected and no row comes or goes.
        m.workPlans()->applyWorkPlanUpdate(plan(u"p1"_qs, 2,
                                                {u"completed"_qs, u"completed"_qs,
                                                 u"in_progress"_qs, u"Completed"_qs, u""_qs}),
                                           u"s1"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(steps.index(1).data(WorkPlanStepModel::MarkRole).toString(), u"completed"_qs);
        QVERIFY(inserted.isEmpty());
        QVERIFY(removed.isEmpty());

        // A step put in before the others keeps theirs; two steps of one
        // text stay two rows.
        DaemonWorkPlan reworded = plan(u"p1"_qs, 3, {u"pending"_qs, u"pending"_qs, u"pending"_qs});
        // The new contents are "Step 0", "Step 1" and "Step 1", against old rows "Step 1" to "Step
        // 5".
        reworded.steps[0].content = u"Step 0"_qs;
        reworded.steps[1].content = u"Step 1"_qs;
        reworded.steps[2].content = u"Step 1"_qs;
        changed.clear();
        m.workPlans()->applyWorkPlanUpdate(reworded, u"s1"_qs);
        QCOMPARE(column(WorkPlanStepModel::ContentRole),
                 (QStringList {u"Step 0"_qs, u"Step 1"_qs, u"Step 1"_qs}));
        QCOMPARE(column(WorkPlanStepModel::MarkRole),
                 (QStringList {u"pending"_qs, u"pending"_qs, u"pending"_qs}));
        // One old row reads "Step 1" and can be kept for one of the two new ones. "Step 0" and the
        // other "Step 1" have to be inserted, which makes two.
        QCOMPARE(inserted.size(), 2);
        // The spy has been counting since before revision 2, so neither update may fall back on a
        // model reset.
        QCOMPARE(resets.size(), 0);

        // Expanded by default; the user's choice survives a new revision,
        // a new plan starts from the default again.
        QVERIFY(!card.collapsed());
        QSignalSpy collapsed(&card, &WorkPlanCard::collapsedChanged);
        card.toggleCollapsed();
        QVERIFY(card.collapsed());
        QVERIFY(collapsed.count() >= 1);
        // Same plan id with a higher revision: the collapsed state stays. With no step in progress
        // the summary ends after the count.
        m.workPlans()->applyWorkPlanUpdate(plan(u"p1"_qs, 4, {u"completed"_qs, u"completed"_qs}),
                                           u"s1"_qs);
        QVERIFY(card.collapsed());
        QCOMPARE(card.summary(), u"Work plan, 2 of 2 steps complete"_qs);
        // The plan id decides what a new plan is. Its revision 1 is lower than the 4 shown before
        // and is accepted all the same.
        m.workPlans()->applyWorkPlanUpdate(plan(u"p2"_qs, 1, {}), u"s1"_qs);
        QVERIFY(!card.collapsed());
        QCOMPARE(card.total(), 0);
        QCOMPARE(steps.rowCount(), 0);
        // Without steps the share would be 0 / 0, so zero has to be given explicitly.
        QCOMPARE(card.progress(), 0.0);
        QCOMPARE(card.summary(), u"Work plan, 0 of 0 steps complete"_qs);

        // Another session without a plan: no plan on the card.
        m.setCurrentSessionID(u"s2"_qs);
        QVERIFY(!card.hasPlan());
    }

    // The title is a variant because it has three states: invalid for not known yet, valid but
    // empty, and a text. The order tried is the session's title, the agent's name, then the word
    // "Agent".
    void toolbarTitle_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<bool>("hasAgent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("session title")
                << true << QVariant(u"Plan the trip"_qs) << true << u"Plan the trip"_qs;
        // A known empty title is still a title and does not give way to the agent's name.
        QTest::newRow("empty session title stays") << true << QVariant(u""_qs) << true << u""_qs;
        QTest::newRow("title not yet known") << true << QVariant() << true << u"Writer"_qs;
        // A title left over without a session is ignored.
        QTest::newRow("title without a session")
                << false << QVariant(u"Old"_qs) << true << u"Writer"_qs;
        QTest::newRow("nothing") << false << QVariant() << false << u"Agent"_qs;
    }
    void toolbarTitle()
    {
        QFETCH(bool, hasSession);
        QFETCH(QVariant, title);
        QFETCH(bool, hasAgent);
        QFETCH(QString, expected);
        const auto session = hasSession ? std::optional(u"s1"_qs) : std::nullopt;
        // An empty string is a valid variant. Testing the text for emptiness instead would merge
        // the empty title with the unknown one.
        const auto sessionTitle = title.isValid() ? std::optional(title.toString()) : std::nullopt;
        const auto selected =
                hasAgent ? std::optional(agent(u"writer"_qs, u"Writer"_qs)) : std::nullopt;
        QCOMPARE(DaemonChatView::toolbarTitleFor(session, sessionTitle, selected), expected);
    }

    // The gear needs an agent with an id; the banners' buttons open the
    // Plans & Billing page and their crosses clear only their own error.
    void toolbarAndBannerActions()
    {
        Fixture f;
        // The view gets the addresses of the fixture's members, so the fixture is declared first
        // and goes last.
        DaemonChatView view(&f.model, &f.defaults);
        QVERIFY(!view.showsConfigureAgentButton());
        QCOMPARE(view.toolbarTitle(), u"Agent"_qs);
        QVERIFY(!view.toolbarAgentValue().isSet());

        // This agent has a name but no id. The button's signal carries the id, so there would be
        // nothing to open.
        Model::AgentItem unnamed = agent(u"writer"_qs, u"Writer"_qs);
        unnamed.id.clear();
        f.model.setSelectedAgent(unnamed);
        QVERIFY(!view.showsConfigureAgentButton());
        f.model.setSelectedAgent(agent(u"writer"_qs, u"Writer"_qs));
        QVERIFY(view.showsConfigureAgentButton());
        QCOMPARE(view.toolbarAgentValue().id(), u"writer"_qs);
        QSignalSpy configure(&view, &DaemonChatView::configureAgentRequested);
        view.configureAgent();
        QCOMPARE(configure.size(), 1);
        QCOMPARE(configure.at(0).at(0).toString(), u"writer"_qs);

        QSignalSpy chrome(&view, &DaemonChatView::chromeChanged);
        // Both values are needed, because a title counts only together with a session.
        f.model.setCurrentSessionID(u"s1"_qs);
        f.model.setCurrentSessionTitle(u"Trip"_qs);
        QVERIFY(!chrome.isEmpty());
        QCOMPARE(view.toolbarTitle(), u"Trip"_qs);

        QuotaError quota;
        quota.code = u"quota_exceeded"_qs;
        quota.message = u"Monthly quota used up"_qs;
        f.model.setQuotaError(quota);
        CreditsError credits {CreditsError::errorCode, false, 0};
        // Both errors stand at the same time, so that dismissing one can be seen to leave the
        // other alone.
        f.model.setCreditsError(credits);
        QVERIFY(view.showsQuotaBanner());
        QCOMPARE(view.quotaMessage(), quota.message);
        // No reset date was set, which gives an empty text instead of a made-up one.
        QCOMPARE(view.quotaResetText(), QString());

        QSignalSpy settings(&platform::AppNotifications::shared(),
                            &platform::AppNotifications::vdOpenSettings);
        view.openPlansPage();
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings.at(0).at(0), QVariant(3));
        // Opening the page does not dismiss the error.
        QVERIFY(view.showsQuotaBanner());

        view.dismissQuotaError();
        QVERIFY(!view.showsQuotaBanner());
        QVERIFY(view.showsCreditsBanner());
        view.dismissCreditsError();
        QVERIFY(!view.showsCreditsBanner());
    }

    void quotaResetText()
    {
        // The present moment is passed in, so the result does not depend on when the test runs.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
        QuotaError quota;
        // 10859 seconds are three hours and 59 seconds; the rest is dropped and not rounded up.
        quota.resetAt = now.addSecs(3 * 3600 + 59);
        QCOMPARE(DaemonChatView::quotaResetTextFor(quota, now, QLocale(QLocale::English)),
                 u"Resets in 3 hours"_qs);
        // A language is switched in two places, the installed translations and the locale
        // argument. Changing one without the other could mix two languages in a text.
        app::installTranslations(*QCoreApplication::instance(), {u"ja"_qs});
        QCOMPARE(DaemonChatView::quotaResetTextFor(quota, now, QLocale(QLocale::Japanese)),
                 u"3 時間後にリセット"_qs);
        app::installTranslations(*QCoreApplication::instance(), {u"zh-Hans"_qs});
        QCOMPARE(DaemonChatView::quotaResetTextFor(quota, now, QLocale(QLocale::Chinese)),
                 u"3小时后重置"_qs);
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
    }

    // The banner's reset date moves on while it shows ("in 3 hours" an hour
    // later reads "in 2 hours"): each tick of the relative-time clock tells
    // it again, and none does once the banner has gone or has no date.
    void quotaResetTextMovesOn()
    {
        Fixture f;
        DaemonChatView view(&f.model, &f.defaults);
        QSignalSpy told(&view, &DaemonChatView::quotaResetTextChanged);
        auto &ticker = platform::RelativeTimeTicker::shared();
        QuotaError quota;
        quota.code = u"quota_exceeded"_qs;
        quota.message = u"Monthly quota used up"_qs;
        // This slot uses the real clock. Three and a half hours leave 30 minutes before the text
        // would fall to 2 hours, so a slow run does not change it.
        quota.resetAt = QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 1800);
        f.model.setQuotaError(quota);
        QVERIFY(!told.isEmpty());
        QCOMPARE(view.quotaResetText(), u"Resets in 3 hours"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(ticker.isRunning(), 10000);
        // Setting the error has already told the text once. Clearing the spy leaves the tick sent
        // by hand as the one thing counted.
        told.clear();
        Q_EMIT ticker.ticked();
        QCOMPARE(told.size(), 1);

        // Without a reset date, or dismissed: the ticks tell it no more.
        quota.resetAt.reset();
        f.model.setQuotaError(quota);
        QCOMPARE(view.quotaResetText(), QString());
        // Replacing the error may itself signal a change, so the spy is emptied after it and
        // before the tick.
        told.clear();
        Q_EMIT ticker.ticked();
        QCOMPARE(told.size(), 0);
        // This error has a date again, so that it is the dismissal and not a lacking date that
        // silences the ticks.
        quota.resetAt = QDateTime::currentDateTimeUtc().addSecs(600);
        f.model.setQuotaError(quota);
        view.dismissQuotaError();
        told.clear();
        Q_EMIT ticker.ticked();
        QCOMPARE(told.size(), 0);
    }

    // Positive seconds lie ahead and negative ones behind. The largest unit that fits is taken,
    // and its count is cut towards zero.
    void relativeDate_data()
    {
        using L = RelativeDate::Language;
        // The language travels as an int and is cast back where the row is used, which spares the
        // enum a meta-type declaration.
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        const qint64 day = 86400;
        QTest::newRow("en now") << int(L::english) << qint64(0) << u"now"_qs;
        QTest::newRow("en seconds") << int(L::english) << qint64(45) << u"in 45 seconds"_qs;
        QTest::newRow("en one minute") << int(L::english) << qint64(61) << u"in 1 minute"_qs;
        // 7300 / 3600 is a little over 2, so two hours.
        QTest::newRow("en hours ago") << int(L::english) << qint64(-7300) << u"2 hours ago"_qs;
        // A day is 86400 seconds of distance, not a calendar day: no present moment is passed to
        // the function.
        QTest::newRow("en tomorrow") << int(L::english) << day + 10 << u"tomorrow"_qs;
        QTest::newRow("en yesterday") << int(L::english) << -day << u"yesterday"_qs;
        QTest::newRow("en days") << int(L::english) << 3 * day << u"in 3 days"_qs;
        // 8 / 7 gives one whole week, which has a wording of its own; 15 / 7 gives two and is
        // counted.
        QTest::newRow("en next week") << int(L::english) << 8 * day << u"next week"_qs;
        QTest::newRow("en weeks") << int(L::english) << 15 * day << u"in 2 weeks"_qs;
        QTest::newRow("en months") << int(L::english) << 70 * day << u"in 2 months"_qs;
        QTest::newRow("en last year") << int(L::english) << -400 * day << u"last year"_qs;
        QTest::newRow("ja hours") << int(L::japanese) << qint64(3 * 3600) << u"3 時間後"_qs;
        QTest::newRow("ja minutes ago") << int(L::japanese) << qint64(-300) << u"5 分前"_qs;
        QTest::newRow("ja tomorrow") << int(L::japanese) << day << u"明日"_qs;
        QTest::newRow("ja now") << int(L::japanese) << qint64(0) << u"今"_qs;
        QTest::newRow("zh hours") << int(L::chinese) << qint64(3 * 3600) << u"3小时后"_qs;
        QTest::newRow("zh days ago") << int(L::chinese) << -3 * day << u"3天前"_qs;
        QTest::newRow("zh next month") << int(L::chinese) << 31 * day << u"下个月"_qs;
    }
    void relativeDate()
    {
        QFETCH(int, language);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(RelativeDate::format(seconds, RelativeDate::Language(language)), text);
    }

    void relativeDateLanguage()
    {
        QCOMPARE(RelativeDate::languageOf(QLocale(u"ja_JP"_qs)), RelativeDate::Language::japanese);
        QCOMPARE(RelativeDate::languageOf(QLocale(u"zh_CN"_qs)), RelativeDate::Language::chinese);
        // A language without phrases of its own falls back to English.
        QCOMPARE(RelativeDate::languageOf(QLocale(u"de_DE"_qs)), RelativeDate::Language::english);
    }
};

// Runs with a core application and no window system, so the slots of this class must not create
// windows or Quick items.
QTEST_GUILESS_MAIN(TestChatStatusViews)
#include "tst_chat_status_views.moc"
