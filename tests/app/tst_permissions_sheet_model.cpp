// The first-run permissions sheet's model against a scripted engine and a
// manual clock: the wait for the engine, the requests with their retries
// and follow-up probe, the screen-recording hint, re-activation and a sheet
// that goes while its tasks run.

#include "app/settings/PermissionsSheetModel.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Clock.h"
#include "support/WaitTask.h"

#include <QTest>

#include <deque>

using namespace vantor;
using namespace vantor::app;

namespace {

// One scripted answer: a status, or none for an unreachable engine.
struct ScriptedPermissions
{
    // Answers are taken from the front. A queued nullopt is one failed call, which differs from an
    // empty queue: then the fallback decides.
    std::deque<std::optional<PermissionsStatus>> statuses;
    std::deque<std::optional<QString>> results;
    int statusCalls = 0;
    int requestCalls = 0;
    // Starts unset, so a script nobody fills behaves like an engine that is down.
    std::optional<PermissionsStatus> fallback;
};

// The script is taken by value, so the coroutine's own frame keeps it alive after the model and
// its lambdas are gone.
QCoro::Task<PermissionsStatus> answerStatus(std::shared_ptr<ScriptedPermissions> script)
{
    // Counted before the outcome is known, so failed attempts count too. The retry tests rely on
    // this.
    ++script->statusCalls;
    std::optional<PermissionsStatus> next = script->fallback;
    if (!script->statuses.empty()) {
        // Copies the whole optional, so a queued nullopt also overrides a fallback that is set.
        next = script->statuses.front();
        script->statuses.pop_front();
    }
    if (!next)
        throw DaemonClientError::serverError(0, u"engine down"_qs);
    co_return *next;
}

// Requests have no fallback: once the results run out, each further request fails as if the engine
// were unreachable.
QCoro::Task<PermissionResult> answerRequest(std::shared_ptr<ScriptedPermissions> script,
                                            QString permission)
{
    ++script->requestCalls;
    std::optional<QString> next;
    if (!script->results.empty()) {
        next = script->results.front();
        script->results.pop_front();
    }
    if (!next)
        throw DaemonClientError::serverError(0, u"engine down"_qs);
    co_return PermissionResult {permission, *next, u"ignored"_qs};
}

PermissionsStatus status(const char *screen, const char *access)
{
    return {QString::fromLatin1(screen), QString::fromLatin1(access), u"granted"_qs};
}

} // namespace

class TestPermissionsSheetModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<ScriptedPermissions> m_script;
    // Declared after the clock it is given, so it is destroyed before that clock.
    std::unique_ptr<PermissionsSheetModel> m_model;

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<platform::ManualClock>();
        m_script = std::make_shared<ScriptedPermissions>();
        // A local copy for the lambdas to capture: they share ownership of the script instead of
        // reaching it through the test object.
        auto script = m_script;
        m_model = std::make_unique<PermissionsSheetModel>(
                [script] { return answerStatus(script); },
                [script](QString permission) { return answerRequest(script, permission); },
                *m_clock);
    }

    void cleanup()
    {
        // The order matters: with the model gone first, advancing by a minute wakes tasks still
        // waiting on the clock, so they end in the test that began them.
        m_model.reset();
        m_clock->advance(60'000);
    }

    // Engine down: 15 attempts one second apart, then the message.
    void engineNeverComes()
    {
        m_model->shown();
        QVERIFY(m_model->waitingForEngine());
        // The first attempt runs at 0 s without waiting, so attempts at 0 to 13 s make 14. The
        // fifteenth, at 14 s, is the last, and its failure brings the message at once.
        m_clock->advance(13'000);
        QCOMPARE(m_script->statusCalls, 14);
        QVERIFY(!m_model->errorMessage());
        m_clock->advance(1000);
        QCOMPARE(m_script->statusCalls, 15);
        QVERIFY(!m_model->waitingForEngine());
        QCOMPARE(m_model->errorMessageText(),
                 u"Engine not reachable — start it first, then refresh"_qs);
        QCOMPARE(m_model->screenRecording(), u"unknown"_qs);
    }

    void engineAnswersOnTheThirdAttempt()
    {
        // Failures at 0 s and 1 s, then an answer at 2 s.
        m_script->statuses = {std::nullopt, std::nullopt, status("granted", "granted")};
        m_model->shown();
        m_clock->advance(2000);
        QCOMPARE(m_script->statusCalls, 3);
        QVERIFY(!m_model->waitingForEngine());
        QVERIFY(!m_model->errorMessage());
        QVERIFY(m_model->allGranted());
    }

    // The sheet goes during the wait: no further attempt and no message.
    void hiddenDuringTheWait()
    {
        m_model->shown();
        m_model->hidden();
        m_clock->advance(20'000);
        QCOMPARE(m_script->statusCalls, 1);
        QVERIFY(!m_model->waitingForEngine());
        QVERIFY(!m_model->errorMessage());
    }

    // An empty probeScreen means no follow-up probe is expected. "requires_settings" differs by
    // permission: for screen recording it shows the hint without a probe, for accessibility it
    // leads to a probe without a hint.
    void requests_data()
    {
        QTest::addColumn<QString>("permission");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("probeScreen");
        QTest::addColumn<int>("probes");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("access");
        QTest::newRow("screen granted") << u"screen_recording"_qs << u"granted"_qs << u""_qs << 0
                                        << false << u"granted"_qs << u"denied"_qs;
        QTest::newRow("screen requires settings")
                << u"screen_recording"_qs << u"requires_settings"_qs << u""_qs << 0 << true
                << u"denied"_qs << u"denied"_qs;
        QTest::newRow("screen other, still denied")
                << u"screen_recording"_qs << u"pending"_qs << u"denied"_qs << 1 << true
                << u"denied"_qs << u"denied"_qs;
        QTest::newRow("accessibility requires settings")
                << u"accessibility"_qs << u"requires_settings"_qs << u"denied"_qs << 1 << false
                << u"denied"_qs << u"denied"_qs;
        QTest::newRow("accessibility granted") << u"accessibility"_qs << u"granted"_qs << u""_qs
                                               << 0 << false << u"denied"_qs << u"granted"_qs;
    }

    void requests()
    {
        QFETCH(QString, permission);
        QFETCH(QString, answer);
        QFETCH(QString, probeScreen);
        QFETCH(int, probes);
        QFETCH(bool, hint);
        QFETCH(QString, screen);
        QFETCH(QString, access);
        m_script->statuses = {status("denied", "denied")};
        test::wait(m_model->refresh());
        // The baseline read above is not part of the result, so the count starts again and holds
        // follow-up probes alone.
        m_script->statusCalls = 0;
        m_script->results = {answer};
        if (!probeScreen.isEmpty())
            m_script->statuses = {PermissionsStatus {probeScreen, u"denied"_qs, {}}};
        m_model->grant(permission);
        // The follow-up probe is due 3000 ms after the answer: none at 2999 ms, and one more
        // millisecond starts it.
        m_clock->advance(2999);
        QCOMPARE(m_script->statusCalls, 0);
        m_clock->advance(1);
        QCOMPARE(m_script->statusCalls, probes);
        QCOMPARE(m_model->hintVisible(), hint);
        QCOMPARE(m_model->screenRecording(), screen);
        QCOMPARE(m_model->accessibility(), access);
        QVERIFY(!m_model->isProbing());
    }

    void requestWhileEngineDown()
    {
        // With no results queued, requests fail at 0, 1 and 2 s. The message waits for the third
        // failure.
        m_model->grant(u"screen_recording"_qs);
        QCOMPARE(m_script->requestCalls, 1);
        m_clock->advance(1000);
        QCOMPARE(m_script->requestCalls, 2);
        QVERIFY(!m_model->errorMessage());
        m_clock->advance(1000);
        QCOMPARE(m_script->requestCalls, 3);
        QCOMPARE(m_model->errorMessageText(),
                 u"Failed to request permission — engine not reachable"_qs);
        QCOMPARE(m_model->screenRecording(), u"unknown"_qs);
    }

    // The hint goes once a probe reads "granted" and stays gone.
    void hintClearedByAGrantedProbe()
    {
        m_script->results = {u"requires_settings"_qs};
        // This answer leads to no follow-up probe, so the task ends without the clock being moved.
        test::wait(m_model->requestPermission(u"screen_recording"_qs));
        QVERIFY(m_model->hintVisible());
        // The second read is denied again on purpose: a denied status alone must not bring the
        // hint back.
        m_script->statuses = {status("granted", "denied"), status("denied", "denied")};
        test::wait(m_model->refresh());
        QVERIFY(!m_model->hintVisible());
        test::wait(m_model->refresh());
        QCOMPARE(m_model->screenRecording(), u"denied"_qs);
        QVERIFY(!m_model->hintVisible());
    }

    void activationRefreshesOnlyWhenIdle()
    {
        m_model->shown();
        // The wait for the engine is still running, so activation adds no call to the one shown()
        // made. The retry at 1 s is the second, and the activation after it the third.
        m_model->applicationBecameActive();
        QCOMPARE(m_script->statusCalls, 1);
        m_script->fallback = status("granted", "granted");
        m_clock->advance(1000);
        QVERIFY(!m_model->waitingForEngine());
        m_model->applicationBecameActive();
        QCOMPARE(m_script->statusCalls, 3);
    }

    // Kept after it closes, the sheet asks the engine nothing when the
    // application becomes active; shown again, it does.
    void activationAsksOnlyWhileShown()
    {
        m_script->fallback = status("denied", "denied");
        m_model->applicationBecameActive();
        QCOMPARE(m_script->statusCalls, 0);
        m_model->shown();
        QCOMPARE(m_script->statusCalls, 1);
        m_model->hidden();
        // Each round waits 5 s, longer than the 1 s retry and the 3 s follow-up probe, so a
        // delayed call would be counted as well.
        for (int i = 0; i < 3; ++i) {
            m_model->applicationBecameActive();
            m_clock->advance(5000);
        }
        QCOMPARE(m_script->statusCalls, 1);
        m_model->shown();
        QCOMPARE(m_script->statusCalls, 2);
        m_model->applicationBecameActive();
        QCOMPARE(m_script->statusCalls, 3);
    }

    // "Grant" pressed twice, then the sheet goes: both tasks end, nothing
    // is written to a model that is gone.
    void grantTwiceThenGone()
    {
        m_script->results = {u"pending"_qs, u"pending"_qs};
        m_model->grant(u"accessibility"_qs);
        m_model->grant(u"accessibility"_qs);
        QCOMPARE(m_script->requestCalls, 2);
        // Each "pending" answer would lead to a probe after 3 s. The model goes before that, so
        // advancing 10 s must leave the status count at zero.
        m_model.reset();
        m_clock->advance(10'000);
        QCOMPARE(m_script->statusCalls, 0);
    }
};

QTEST_GUILESS_MAIN(TestPermissionsSheetModel)
#include "tst_permissions_sheet_model.moc"
