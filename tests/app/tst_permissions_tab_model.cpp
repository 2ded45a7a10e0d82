// The Permissions pane as a whole against scripted engine answers and a
// manual clock: the accessibility row's status over the engine and this
// application's trust, the Grant buttons' guard, the appearance task's
// order, re-activation during a probe, and a pane that goes mid-Grant.

#include "app/settings/PermissionsTabModel.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"

#include <QCoroTimer>
#include <QTest>

#include <deque>

using namespace vantor;
using namespace vantor::app;

namespace {

// The engine as the pane sees it: every call in order, the statuses and
// request answers it gives, and a request that waits for the test.
struct PaneEngine
{
    QStringList calls;
    PermissionsStatus status {u"denied"_qs, u"granted"_qs, u"granted"_qs};
    bool down = false;
    QString requestAnswer = u"granted"_qs;
    std::shared_ptr<bool> requestHeld = std::make_shared<bool>(false);
    bool trusted = true;
    int trustPrompts = 0;

    [[noreturn]] static void refuse() { throw DaemonClientError::serverError(0, u"down"_qs); }

    PermissionsTabModel *make(platform::Clock &clock)
    {
        auto *engine = new PermissionsSheetModel(
                [this]() -> QCoro::Task<PermissionsStatus> {
                    calls.append(u"GET /permissions"_qs);
                    if (down)
                        refuse();
                    co_return status;
                },
                [this](QString permission) -> QCoro::Task<PermissionResult> {
                    calls.append(u"POST "_qs + permission);
                    const auto held = requestHeld;
                    while (*held) {
                        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(5));
                        co_await pause;
                    }
                    if (down)
                        refuse();
                    co_return PermissionResult {permission, requestAnswer, QString()};
                },
                clock);
        auto *computerUse = new ComputerUsePermissionModel(
                [this]() -> QCoro::Task<GlobalConfig> {
                    calls.append(u"GET /config"_qs);
                    co_return GlobalConfig {};
                },
                [](bool) -> QCoro::Task<> { co_return; },
                [this]() -> QCoro::Task<ComputerUseAppPolicySnapshot> {
                    calls.append(u"GET policy"_qs);
                    co_return ComputerUseAppPolicySnapshot {1, 1, {}};
                },
                [](QString) -> QCoro::Task<ComputerUseAppPolicySnapshot> {
                    co_return ComputerUseAppPolicySnapshot {1, 1, {}};
                });
        return new PermissionsTabModel(
                engine, computerUse, [this] { return trusted; },
                [this] {
                    calls.append(u"trust prompt"_qs);
                    ++trustPrompts;
                });
    }
};

} // namespace

class TestPermissionsTabModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessibilityStatus_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both granted") << u"granted"_qs << true << u"granted"_qs;
        QTest::newRow("application untrusted") << u"granted"_qs << false << u"unknown"_qs;
        QTest::newRow("engine denied") << u"denied"_qs << true << u"unknown"_qs;
        QTest::newRow("engine not determined") << u"not_determined"_qs << true << u"unknown"_qs;
    }

    void accessibilityStatus()
    {
        QFETCH(QString, engine);
        QFETCH(bool, trusted);
        QFETCH(QString, shown);
        platform::ManualClock clock;
        PaneEngine script;
        script.status.accessibility = engine;
        script.trusted = trusted;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        // Nothing read yet: "unknown" and a Grant button.
        QCOMPARE(model->accessibilityStatus(), u"unknown"_qs);
        QCoro::waitFor(model->appear());
        QCOMPARE(model->appAccessibility(), trusted ? u"granted"_qs : u"denied"_qs);
        QCOMPARE(model->accessibilityStatus(), shown);
    }

    // On appearance, in order: local trust, the probe, the always-allow
    // setting, the saved blocks.
    void appearanceRunsInOrder()
    {
        platform::ManualClock clock;
        PaneEngine script;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        QCoro::waitFor(model->appear());
        QCOMPARE(script.calls,
                 (QStringList {u"GET /permissions"_qs, u"GET /config"_qs, u"GET policy"_qs}));
    }

    // Grant: "Requesting…" at once, a second press does nothing, the name
    // leaves the set when the request ends; other rows stay usable.
    void grantIsGuarded()
    {
        platform::ManualClock clock;
        PaneEngine script;
        *script.requestHeld = true;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        model->grant(u"screen_recording"_qs);
        QVERIFY(model->isRequesting(u"screen_recording"_qs));
        model->grant(u"screen_recording"_qs);
        QVERIFY(!model->isRequesting(u"accessibility"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(script.calls.count(u"POST screen_recording"_qs), 1, 20000);
        *script.requestHeld = false;
        QTRY_VERIFY_WITH_TIMEOUT(!model->isRequesting(u"screen_recording"_qs), 20000);
        QCOMPARE(script.calls.count(u"POST screen_recording"_qs), 1);
        QCOMPARE(model->engine()->screenRecording(), u"granted"_qs);
    }

    // Accessibility's Grant: the trust prompt, the trust read again, then
    // the engine's request; the check mark waits for both.
    void accessibilityGrantAsksForTrustFirst()
    {
        platform::ManualClock clock;
        PaneEngine script;
        script.trusted = false;
        script.status.accessibility = u"denied"_qs;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        QCoro::waitFor(model->appear());
        script.calls.clear();
        model->grant(u"accessibility"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isRequesting(u"accessibility"_qs), 20000);
        QCOMPARE(script.calls, (QStringList {u"trust prompt"_qs, u"POST accessibility"_qs}));
        QCOMPARE(model->engine()->accessibility(), u"granted"_qs);
        QCOMPARE(model->accessibilityStatus(), u"unknown"_qs);
        // The person allowed it in the settings and came back.
        script.trusted = true;
        script.status.accessibility = u"granted"_qs;
        model->applicationBecameActive();
        QCOMPARE(model->accessibilityStatus(), u"granted"_qs);
    }

    // Coming back while the engine is down and being probed: the local
    // trust and the setting are read again, no second probe starts.
    void activationDuringAProbe()
    {
        platform::ManualClock clock;
        PaneEngine script;
        script.down = true;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        model->appeared();
        QVERIFY(model->engine()->isProbing());
        script.trusted = false;
        model->applicationBecameActive();
        QCOMPARE(model->appAccessibility(), u"denied"_qs);
        QCOMPARE(script.calls.count(u"GET /permissions"_qs), 1);
        QCOMPARE(script.calls.count(u"GET /config"_qs), 1);
        clock.advance(1000);
        clock.advance(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!model->engine()->isProbing(), 20000);
        QCOMPARE(script.calls.count(u"GET /permissions"_qs), 3);
        QCOMPARE(model->engine()->errorMessageText(),
                 u"Engine not reachable — start it first, then refresh"_qs);
        // The appearance task went on after its probe.
        QTRY_COMPARE_WITH_TIMEOUT(script.calls.count(u"GET policy"_qs), 1, 20000);
    }

    // The pane goes while a Grant and the appearance probe run: their
    // tasks end without touching it (AddressSanitizer checks the rest).
    void paneLeftMidGrant()
    {
        platform::ManualClock clock;
        PaneEngine script;
        script.down = true;
        *script.requestHeld = true;
        std::unique_ptr<PermissionsTabModel> model(script.make(clock));
        model->appeared();
        model->grant(u"accessibility"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(script.calls.count(u"POST accessibility"_qs), 1, 20000);
        model.reset();
        *script.requestHeld = false;
        QTest::qWait(30);
        clock.advance(5000);
        test::runQueuedWork();
        QCOMPARE(script.calls.count(u"GET /config"_qs), 0);
    }
};

QTEST_GUILESS_MAIN(TestPermissionsTabModel)
#include "tst_permissions_tab_model.moc"
