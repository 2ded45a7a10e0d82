// The Computer Control part of the Permissions pane: the always-allow
// setting with its rollback, the user's saved app blocks and their clearing,
// against scripted engine answers.

#include "app/settings/ComputerUsePermissionModel.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "support/QueuedWork.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using vantor::app::ComputerUsePermissionModel;

namespace {

using Decision = ComputerUseAppPolicyDecision;
using Source = ComputerUseAppPolicySource;

// A scripted engine: what each call answers, and the calls in order.
struct PermissionEngine
{
    // Each callback appends its entry before it can fail, so refused calls are listed too and a
    // test can compare the exact order of requests.
    QStringList calls;
    bool configFails = false;
    QStringList alwaysAllowTools;
    bool setFails = false;
    bool policyFails = false;
    QList<ComputerUseAppPolicyEntry> entries;
    QString revokeFailsFor;
    // Only the always-allow callback looks at this; the other three run through without
    // suspending.
    bool slow = false;

    // Called inside the coroutine callbacks, so the exception is kept in the returned task and
    // comes out where the model awaits it, not where the callback is called.
    [[noreturn]] static void down()
    {
        throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs);
    }

    // The caller owns the returned model. The callbacks capture this engine by pointer, so it has
    // to outlive the model: the tests declare the engine first, and locals are destroyed in
    // reverse order. The script fields are read at each call, so a test may change them after the
    // model is made.
    ComputerUsePermissionModel *make()
    {
        return new ComputerUsePermissionModel(
                [this]() -> QCoro::Task<GlobalConfig> {
                    calls.append(u"GET /config"_qs);
                    if (configFails)
                        down();
                    GlobalConfig config;
                    PermissionsConfig permissions;
                    permissions.alwaysAllowTools = alwaysAllowTools;
                    config.permissions = permissions;
                    co_return config;
                },
                [this](bool allow) -> QCoro::Task<> {
                    calls.append(allow ? u"POST always-allow"_qs : u"DELETE always-allow"_qs);
                    if (slow) {
                        // A real suspension: the task goes back to the caller unfinished, and
                        // needs a running event loop for the timer to resume it. Without it the
                        // callback would finish before returning.
                        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(20));
                        co_await pause;
                    }
                    // Checked after the pause, so with both flags set the refusal arrives while
                    // the change is still pending.
                    if (setFails)
                        throw DaemonClientError::serverError(
                                200, u"unexpected Computer Use permission status: removed"_qs);
                    co_return;
                },
                [this]() -> QCoro::Task<ComputerUseAppPolicySnapshot> {
                    calls.append(u"GET policy"_qs);
                    if (policyFails)
                        down();
                    co_return ComputerUseAppPolicySnapshot {1, 1, entries};
                },
                [this](QString bundleID) -> QCoro::Task<ComputerUseAppPolicySnapshot> {
                    calls.append(u"DELETE "_qs + bundleID);
                    if (bundleID == revokeFailsFor)
                        down();
                    // The revoked entry leaves the script itself, so this answer and a later
                    // policy request both show only what remains.
                    entries.removeIf([&](const ComputerUseAppPolicyEntry &e) {
                        return e.bundleID == bundleID;
                    });
                    co_return ComputerUseAppPolicySnapshot {1, 2, entries};
                });
    }
};

} // namespace

class TestComputerUsePermissionModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userBlocksOnly()
    {
        // One entry qualifies; each of the others misses by one condition: c.d is blocked but
        // built in, e.f is the user's but set to Ask.
        const ComputerUseAppPolicySnapshot policy {1,
                                                   1,
                                                   {{u"a.b"_qs, Decision::Blocked, Source::User},
                                                    {u"c.d"_qs, Decision::Blocked, Source::BuiltIn},
                                                    {u"e.f"_qs, Decision::Ask, Source::User}}};
        QCOMPARE(ComputerUsePermissionModel::userBlocks(policy), QStringList {u"a.b"_qs});
    }

    void engineDown()
    {
        PermissionEngine engine;
        engine.configFails = engine.policyFails = true;
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        // waitFor rethrows what escapes a task, so these two lines also require the model to
        // handle both failures itself.
        QCoro::waitFor(model->loadPermission());
        QCoro::waitFor(model->loadSavedBlocks());
        QCOMPARE(model->errorMessageText(),
                 u"Computer Use permission unavailable — update or restart the engine"_qs);
        QVERIFY(model->savedBlocks().isEmpty());
        QVERIFY(!model->alwaysAllowed());
    }

    // A refused change, whether a failure or a wrong status word, goes back.
    void refusedChangeRollsBack()
    {
        PermissionEngine engine;
        engine.setFails = true;
        // QCoro tasks start running at once, so without a suspension the change would already be
        // rolled back when setAlwaysAllowed returns, and the state in between could not be seen.
        engine.slow = true;
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdComputerUsePermissionChanged);
        QCoro::Task<> changing = model->setAlwaysAllowed(true);
        QVERIFY(model->alwaysAllowed()); // moves at once
        QVERIFY(model->isUpdating());
        QCoro::waitFor(std::move(changing));
        QVERIFY(!model->alwaysAllowed());
        QVERIFY(!model->isUpdating());
        QCOMPARE(model->errorMessageText(), u"Could not update the Computer Use permission"_qs);
        QCOMPARE(posted.count(), 0);
    }

    void acceptedChangePostsAndRereads()
    {
        PermissionEngine engine;
        // The POST callback does not alter the scripted config, so the tool is listed beforehand
        // for the re-read to agree with the accepted change.
        engine.alwaysAllowTools = {u"computer_use"_qs};
        // The QML form listens for the notification; so does this one.
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdComputerUsePermissionChanged);
        // The notifier is shared by the whole process; with the model as context object the
        // connection ends with the model, before the captured pointer could be used by a later
        // test.
        QObject::connect(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdComputerUsePermissionChanged, model.get(),
                         [&model](bool) { model->reloadPermission(); });
        QCoro::waitFor(model->setAlwaysAllowed(true));
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted[0][0].toBool(), true);
        QCOMPARE(engine.calls, (QStringList {u"POST always-allow"_qs, u"GET /config"_qs}));
        QVERIFY(model->alwaysAllowed());
        QVERIFY(model->errorMessage() == std::nullopt);
    }

    void clearStopsAtTheFirstFailureAndRereads()
    {
        PermissionEngine engine;
        engine.entries = {{u"a.b"_qs, Decision::Blocked, Source::User},
                          {u"x.y"_qs, Decision::Blocked, Source::User}};
        engine.revokeFailsFor = u"x.y"_qs;
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        QCoro::waitFor(model->loadSavedBlocks());
        // Forgets the request made by the first load, leaving only those of the clearing to
        // compare.
        engine.calls.clear();
        QCoro::waitFor(model->clearSavedBlocks());
        QCOMPARE(engine.calls,
                 (QStringList {u"DELETE a.b"_qs, u"DELETE x.y"_qs, u"GET policy"_qs}));
        QCOMPARE(model->errorMessageText(), u"Could not clear saved Computer Use app blocks"_qs);
        // From a.b and x.y the first revoke removes a.b, the second fails, and the re-read brings
        // back x.y alone.
        QCOMPARE(model->savedBlocks(), QStringList {u"x.y"_qs});
        QVERIFY(!model->isClearing());
    }

    // The re-read after a failed clear fails too: the list shown stays, so
    // blocks the engine still holds never look cleared.
    void failedRereadKeepsTheList()
    {
        PermissionEngine engine;
        engine.entries = {{u"a.b"_qs, Decision::Blocked, Source::User}};
        engine.revokeFailsFor = u"a.b"_qs;
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        QCoro::waitFor(model->loadSavedBlocks());
        // Set only after the first load has succeeded; otherwise there would be no list to keep.
        engine.policyFails = true;
        QCoro::waitFor(model->clearSavedBlocks());
        QCOMPARE(model->savedBlocks(), QStringList {u"a.b"_qs});
        QCOMPARE(model->errorMessageText(), u"Could not clear saved Computer Use app blocks"_qs);
    }

    void clearedWithoutRereading()
    {
        PermissionEngine engine;
        engine.entries = {{u"a.b"_qs, Decision::Blocked, Source::User}};
        std::unique_ptr<ComputerUsePermissionModel> model(engine.make());
        QCoro::waitFor(model->loadSavedBlocks());
        engine.calls.clear();
        QCoro::waitFor(model->clearSavedBlocks());
        // No policy request follows when every revoke succeeds.
        QCOMPARE(engine.calls, QStringList {u"DELETE a.b"_qs});
        QVERIFY(model->savedBlocks().isEmpty());
    }

    // The pane goes while the change is on its way: the change still ends,
    // without a failure, and asks the engine nothing more.
    void paneGoneMidChange()
    {
        PermissionEngine engine;
        engine.slow = true;
        // A plain pointer, because the test deletes the model itself while the change is
        // suspended.
        auto *model = engine.make();
        QCoro::Task<> changing = model->setAlwaysAllowed(true);
        QVERIFY(!changing.isReady());
        // A copy, taken before the deletion, to compare with the list once the change has ended.
        const QStringList asked = engine.calls;
        QCOMPARE(asked.count(u"POST always-allow"_qs), 1);
        delete model;
        // Runs the event loop until the 20 ms pause is over and the task ends; an exception left
        // in the task would be rethrown here and fail the test.
        QCoro::waitFor(std::move(changing));
        test::runQueuedWork();
        QCOMPARE(engine.calls, asked);
    }
};

// No windows are needed, but the QCoreApplication made here is: the timer and waitFor depend on
// its event loop.
QTEST_GUILESS_MAIN(TestComputerUsePermissionModel)
#include "tst_computer_use_permission_model.moc"
