// The billing coordinator end to end against morvane-stub on a manual clock,
// each case with its own settings file and a recording opener: the refresh
// and its folding, the catalogue, the optimistic plan switch with its
// restore and reconcile loop, the notices, browser flows and activations,
// plan-change outcomes, the return-link fallback, credit purchase and its
// confirmation, automatic refill, the customer portal, return links, the
// sign-out and the coordinator going away while its timers wait.

#include "app/billing/BillingCoordinator.h"
#include "app/shell/ShellCommands.h"
#include "cloud/client/MorvaneClient.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"
#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using Kind = PendingBillingFlowKind;
using Reason = BillingRefreshReason;

// QTest::addColumn and QFETCH carry column values through the meta-type system, so the optional
// and enum types used as columns below are declared to it. The macro specialises a Qt template and
// therefore has to stand outside the anonymous namespace that follows.
Q_DECLARE_METATYPE(std::optional<vantor::PlanTier>)
Q_DECLARE_METATYPE(std::optional<vantor::app::PendingBillingFlowKind>)
Q_DECLARE_METATYPE(vantor::app::PendingBillingFlowKind)

namespace {

// The account whose bearer token the whole run uses. The paths after it are the ones the cases
// script answers for and count requests on, so they have to match what the client sends.
const QString kEmail = u"payer@example.test"_qs;
const QString kMe = u"/api/v1/auth/me"_qs;
const QString kCheckout = u"/api/v1/billing/checkout"_qs;
const QString kCredits = u"/api/v1/billing/credits/checkout"_qs;
const QString kPortal = u"/api/v1/billing/portal"_qs;
const QString kRefill = u"/api/v1/billing/credits/auto-refill"_qs;
const QString kPlans = u"/api/v1/billing/plans"_qs;

// Takes the browser's place: an address handed over is kept in order and nothing is launched.
// Cases read the list to tell that a page opened, and that a refused or dropped one did not.
class RecordingOpener final : public URLOpening
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// QJsonObject keeps its keys sorted, so equal objects give equal bytes. That is what lets a case
// compare a whole request body with a literal and so prove that no extra field was sent.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The stub's record of a request holds the body as text under "body". A missing body or one that
// is not JSON gives an empty object, so a check on a field then fails by comparison and not by a
// crash.
QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

} // namespace

class TestBillingCoordinator : public QObject
{
    Q_OBJECT

    test::StubCloudProcess m_stub;
    // Set once in initTestCase() and reused by each client made later, so it has to outlive the
    // m_stub.reset() that init() runs before a case.
    QString m_key;

    // The folder, settings, clock and opener are made anew in init(), so no stored switch,
    // purchase record or elapsed time passes from one case to the next.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Coordinators get the settings and the clock as plain pointers. In the cases they are local
    // variables, gone before init() replaces these two.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<platform::ManualClock> m_clock;
    // Shared with the coordinator's environment, while the test keeps its own hold to read what
    // was opened.
    std::shared_ptr<RecordingOpener> m_opener;

    // Setting the token is a coroutine, so it is waited for before the client is built. Otherwise
    // the first request could go out without the credential and be answered as a refusal.
    std::shared_ptr<MorvaneClient> client()
    {
        auto auth = std::make_shared<AuthManager>();
        test::wait(auth->setBearerToken(m_key));
        return std::make_shared<MorvaneClient>(m_stub.baseUrl(), std::move(auth));
    }
    // A closed loopback port: the cloud is down.
    std::shared_ptr<MorvaneClient> downClient()
    {
        // No token is set here: the cases using this client want a connection that fails, and a
        // request that gets no answer has no use for one. Its requests never show in the stub's
        // counts either.
        return std::make_shared<MorvaneClient>(QUrl(u"https://127.0.0.1:9"_qs),
                                               std::make_shared<AuthManager>());
    }
    // Stored state is read while the coordinator is built, so a case about restored values has to
    // write its settings before calling this. Without a client nothing is asked of the cloud yet.
    std::unique_ptr<BillingCoordinator> coordinator()
    {
        return std::make_unique<BillingCoordinator>(
                BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener});
    }
    // Setting the client does not by itself ask for the account unless a stored switch is pending,
    // which is why the cases can count reads from zero after this call.
    std::unique_ptr<BillingCoordinator> connected()
    {
        auto billing = coordinator();
        billing->setClient(client());
        return billing;
    }
    // Changes what the cloud will report from now on; a coordinator learns of it at its next
    // refresh.
    void setAccount(const char *tier, std::optional<qint64> balance = std::nullopt)
    {
        QJsonObject body {{u"tier"_qs, QString::fromLatin1(tier)}};
        // The balance is sent even when there is none, as an explicit null. setAccount("max") thus
        // replaces the 1000 cents from init() and does not leave them standing.
        body.insert(u"balance_cents"_qs, balance ? QJsonValue(*balance) : QJsonValue());
        m_stub.controlCall("POST", u"/control/billing"_qs, compact(body));
    }
    // Sets the outcome the stub gives to a plan request as part of its billing state.
    // m_stub.script() is used instead where a case needs a particular HTTP status or a raw body.
    void scriptCheckout(const QJsonObject &answer)
    {
        m_stub.controlCall("POST", u"/control/billing"_qs,
                           compact(QJsonObject {{u"checkout"_qs, answer}}));
    }
    // Counts the requests the stub has seen on a path since its reset in init(). Cases compare it
    // with a total, or with a value taken beforehand when earlier steps have already asked.
    int reads(const QString &path = kMe) { return int(m_stub.requests(path).size()); }
    // Moves the clock in steps, letting answers arrive in between.
    void advance(qint64 ms)
    {
        // A loop that wakes sets its next sleep only once events have run, so one big jump would
        // pass over sleeps not yet begun. For 1900 ms the steps are 500, 500, 500 and 400. Events
        // are processed but the network is not waited for, so a case expecting an answer follows
        // with QTRY.
        for (qint64 done = 0; done < ms; done += 500) {
            m_clock->advance(std::min<qint64>(500, ms - done));
            QCoreApplication::processEvents();
        }
    }
    // Seconds with a fraction, on the manual clock. The stored timestamps use the same unit, so
    // subtracting 301 makes a record exactly 301 s old to the coordinator.
    double nowSeconds() const { return double(m_clock->now().toMSecsSinceEpoch()) / 1000.0; }
    // Lists what billing has left in the settings. The keys are sorted for comparison with a
    // literal list, and userPlanTier stays out because it lacks the prefix: the last known plan is
    // kept apart from the switch and purchase records.
    QStringList billingKeys() const
    {
        QStringList keys;
        for (const QString &key : m_defaults->keys())
            if (key.startsWith(u"billing."))
                keys.append(key);
        keys.sort();
        return keys;
    }

private Q_SLOTS:
    // The stub has to run before it is asked for its certificate file, and the variable has to be
    // set before a client is made, since init() and the cases assume that clients can reach the
    // stub from the start.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // Gives each case the same start: no recorded requests or scripted answers, a Pro account with
    // 1000 cents, empty settings and a new clock. Many expected values below, such as a
    // pre-purchase balance of 1000, come from here.
    void init()
    {
        m_stub.reset();
        // The stub's billing state is reset by a call of its own, and before setAccount(), which
        // would otherwise be wiped again.
        m_stub.controlCall("POST", u"/control/billing"_qs, R"({"reset":true})");
        setAccount("pro", 1000);
        m_folder = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<platform::Defaults>(m_folder->filePath(u"defaults.ini"_qs));
        m_clock = std::make_unique<platform::ManualClock>();
        m_opener = std::make_shared<RecordingOpener>();
    }

    // Loops and timers of the coordinators gone run out and free themselves.
    void cleanup()
    {
        // The real waits let answers in flight arrive and coroutines reach their next sleep; the
        // 60 s on the clock then wake them so they can end. The second round is for work that woke
        // in the first and slept again. It has to happen here, before init() puts another clock in
        // place.
        QTest::qWait(20);
        m_clock->advance(60'000);
        QTest::qWait(20);
        m_clock->advance(60'000);
    }

    // ---- Refreshing and the catalogue.

    // The shell's start: account and plans asked for together, both folded in.
    void accountAndPlansTogether()
    {
        auto billing = connected();
        // A QCoro task runs up to its first suspension when it is called, so both requests are
        // under way before either is waited for. That is why isLoading() can be checked straight
        // after.
        QCoro::Task<> info = billing->refreshBillingInfo(Reason::standard, false);
        QCoro::Task<> plans = billing->loadPlanCatalog();
        QVERIFY(billing->isLoading());
        test::wait(std::move(info));
        test::wait(std::move(plans));
        QVERIFY(!billing->isLoading());
        QCOMPARE(billing->billingInfo()->plan, PlanTier::pro);
        QCOMPARE(billing->billingInfo()->credits->balanceCents, 1000);
        // The fetched plan is also written to the settings. The next refresh compares with this
        // word to decide whether a plan change is worth a notice.
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs), std::optional(u"pro"_qs));
        QCOMPARE(billing->planCatalog().plans.size(), 3);
        // One request on each path: running the two together makes neither repeat the other's
        // work.
        QCOMPARE(reads(), 1);
        QCOMPARE(reads(kPlans), 1);
    }

    // Stored plan and fetched plan give the notice.
    void refreshNotices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("fetched");
        QTest::addColumn<QString>("notice");
        QTest::newRow("upgrade") << u"pro"_qs << QByteArray("max") << u"Upgraded to Max"_qs;
        QTest::newRow("downgrade") << u"pro"_qs << QByteArray("free") << u"Plan changed to Free"_qs;
        QTest::newRow("same plan") << u"pro"_qs << QByteArray("pro") << QString();
        // With nothing stored there is no change to speak of, so the first fetch on a new
        // installation is silent. The "gold" row shows that a stored word naming no known tier is
        // treated the same way.
        QTest::newRow("nothing stored") << QString() << QByteArray("max") << QString();
        QTest::newRow("unknown stored word") << u"gold"_qs << QByteArray("max") << QString();
    }
    void refreshNotices()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, fetched);
        QFETCH(QString, notice);
        if (!stored.isEmpty())
            m_defaults->setValue(u"userPlanTier"_qs, stored);
        setAccount(fetched.constData());
        auto billing = connected();
        // A flow is begun so that its end can be observed: a refresh that sees the plan change
        // closes it, and one that gives no notice leaves it open.
        billing->beginBillingFlow(Kind::checkout);
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->successToastText(), notice);
        // A change seen ends the flow.
        QCOMPARE(billing->billingFlowPending(), notice.isEmpty());
        // Written whether or not there was a notice. In the "gold" row this replaces the
        // unreadable word with max, so later refreshes have something to compare with.
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs),
                 std::optional(QString::fromLatin1(fetched)));
    }

    // Faults: the cloud down keeps the data and says so only when not quiet;
    // no client changes nothing; a refresh while one runs returns at once.
    void refreshFaults()
    {
        // A good refresh comes first, so the failures below have data they could wrongly wipe.
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        const std::optional<BillingInfo> before = billing->billingInfo();
        QVERIFY(before);

        billing->setClient(downClient());
        // The second argument makes the refresh quiet: the failure ends the loading state but
        // leaves no error text. The same call without it, just below, does report.
        test::wait(billing->refreshBillingInfo(Reason::standard, true));
        QCOMPARE(billing->billingInfo(), before);
        QVERIFY(!billing->isLoading());
        QCOMPARE(billing->loadError(), std::nullopt);
        test::wait(billing->refreshBillingInfo());
        QVERIFY(billing->loadError());
        // Loading has to end on the failing path too, since a refresh called while it is still set
        // returns at once and the page could not be refreshed again.
        QVERIFY(!billing->isLoading());
        QCOMPARE(billing->billingInfo(), before);

        // Said in words a person reads, not the network layer's.
        QCOMPARE(billing->loadErrorText(), u"Couldn't connect to server"_qs);

        // Without a client the refresh returns before it touches any state. The signal count
        // proves that loading did not flicker, and the error of the earlier attempt is still
        // there.
        billing->setClient(nullptr);
        QSignalSpy loading(billing.get(), &BillingCoordinator::isLoadingChanged);
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(loading.count(), 0);
        QVERIFY(billing->loadError()); // untouched

        billing->setClient(client());
        // The delay keeps the first refresh open while the second is called. The second returns
        // without a request of its own and without waiting for the first, so isLoading() is still
        // true after it.
        m_stub.delayNext(u"GET"_qs, kMe, 300);
        QCoro::Task<> first = billing->refreshBillingInfo();
        test::wait(billing->refreshBillingInfo());
        QVERIFY(billing->isLoading());
        test::wait(std::move(first));
        QVERIFY(!billing->isLoading());
        // The attempts against the closed port did not reach the stub, and the refused second call
        // made no request, which leaves two.
        QCOMPARE(reads(), 2); // the first attempt and the one that ran
    }

    // "Couldn't connect to server" is true until the cloud answers again:
    // the next call that gets through takes it away, a quiet refresh or the
    // catalogue too. An error that is still true (a refusal) stays until a
    // reporting refresh, as before.
    void unreachableGoesWithTheNextAnswer()
    {
        auto billing = connected();
        billing->setClient(downClient());
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->loadErrorText(), u"Couldn't connect to server"_qs);
        billing->setClient(client());
        test::wait(billing->refreshBillingInfo(Reason::standard, true));
        QCOMPARE(billing->loadError(), std::nullopt);

        billing->setClient(downClient());
        // An action meeting the dead cloud leaves the same text as a refresh does, so the clearing
        // has to work whichever call said it.
        test::wait(billing->selectPlan(PlanTier::max));
        QCOMPARE(billing->loadErrorText(), u"Couldn't connect to server"_qs);
        billing->setClient(client());
        // The catalogue load says nothing about the account, yet its answer proves the cloud
        // reachable, and that is enough to take the text away.
        test::wait(billing->loadPlanCatalog());
        QCOMPARE(billing->loadError(), std::nullopt);

        // A 400 is an answer, so "account on hold" is not about being unreachable. The quiet
        // refresh and the catalogue load that follow both get through and still leave it standing.
        m_stub.failNext(u"GET"_qs, kMe, 400, R"({"message":"account on hold"})");
        test::wait(billing->refreshBillingInfo());
        test::wait(billing->refreshBillingInfo(Reason::standard, true));
        test::wait(billing->loadPlanCatalog());
        QCOMPARE(billing->loadErrorText(), u"account on hold"_qs);
    }

    // A cloud that could not serve is asked again, quietly and less often
    // each time, until it answers: the account shows then (Home's figures
    // with it) and what said it could not be reached goes, with nothing
    // pressed. A failure that is still true (a refusal) is not asked again.
    void theCloudComingBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("askedAgain");
        // 502 and 503 count as a cloud that could not serve and start the repeated asking. The 400
        // row is the counterpart: asking again would bring the same refusal.
        QTest::newRow("unavailable") << 503 << true;
        QTest::newRow("bad gateway") << 502 << true;
        QTest::newRow("refused") << 400 << false;
    }
    void theCloudComingBack()
    {
        QFETCH(int, status);
        QFETCH(bool, askedAgain);
        auto billing = connected();
        // The last argument makes the answer hold for two requests. The first read and the first
        // try again both fail, and the third read gets the stub's ordinary account.
        m_stub.script(u"GET"_qs, kMe, status, R"({"message":"Portal temporarily unavailable"})", 0,
                      {}, 2);
        test::wait(billing->refreshBillingInfo());
        QVERIFY(!billing->hasBillingInfo());
        // The text is meant for a person, so the status line must not leak into it.
        QVERIFY(!billing->loadErrorText().contains(u"HTTP"));
        QCOMPARE(billing->isWaitingForCloud(), askedAgain);
        QCOMPARE(reads(), 1);
        // Still down at the first try again, a while later.
        advance(BillingCoordinator::kRecoveryFirstPauseMs - 500);
        // Still 500 ms short of the first pause, so nothing may have been asked. The next step of
        // 500 ms reaches it exactly.
        QCOMPARE(reads(), 1);
        advance(500);
        QTRY_COMPARE(reads(), askedAgain ? 2 : 1);
        if (!askedAgain) {
            // Four of the longest pauses go by without a request, which rules out a slow retry as
            // well as a quick one.
            advance(BillingCoordinator::kRecoveryLongestPauseMs * 4);
            QCOMPARE(reads(), 1);
            QVERIFY(!billing->loadErrorText().isEmpty());
            return;
        }
        // The next pause begins once this failure has been taken in. Moving the clock earlier
        // would spend time the new sleep does not count, and the third read would then come late.
        QTRY_VERIFY(!billing->isLoading());
        QVERIFY(!billing->hasBillingInfo());
        QVERIFY(billing->loadError());
        // Back by the next: twice as long later.
        advance(2 * BillingCoordinator::kRecoveryFirstPauseMs);
        QTRY_VERIFY(billing->hasBillingInfo());
        QCOMPARE(reads(), 3);
        QCOMPARE(billing->loadError(), std::nullopt);
        // The waiting state ends a little after the account appears, because the loop has to
        // resume first; hence QTRY here and a plain check for the error.
        QTRY_VERIFY(!billing->isWaitingForCloud());
        // Nothing more is asked once it answered.
        advance(BillingCoordinator::kRecoveryLongestPauseMs * 2);
        QCOMPARE(reads(), 3);
    }

    // An answer for an account that has signed out meanwhile is dropped: no
    // page waits for the next one, and no failure is shown to it.
    void answersOfTheAccountThatLeft()
    {
        // Free, so that the plan request is answered with a checkout page and not with a direct
        // change on a stored card.
        setAccount("free");
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // The page is shown when the action starts and left before the answer comes. Without the
        // sign-out that would end in a waiting page, so its absence below shows that the sign-out
        // dropped the answer.
        billing->setPageShown(true);
        m_stub.script(u"POST"_qs, kCheckout, 0, {}, 300);
        QCoro::Task<> running = billing->selectPlan(PlanTier::max);
        billing->setPageShown(false);
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        test::wait(std::move(running));
        QVERIFY(!billing->hasWaitingPage());
        QVERIFY(m_opener->opened.isEmpty());
        // Dropping an answer still has to clear the plan marked as in progress, or its button
        // would stay busy for the next account.
        QCOMPARE(billing->pendingActionPlan(), std::nullopt);

        // The same for a failure: the 500 arrives after the sign-out and must not become an error
        // shown to whoever signs in next.
        m_stub.script(u"POST"_qs, kPortal, 500, R"({"message":"down"})", 300);
        running = billing->openCustomerPortal();
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        test::wait(std::move(running));
        QCOMPARE(billing->loadError(), std::nullopt);
    }

    // A catalogue that does not read keeps the one shown: one that is no
    // catalogue, and one whose plans all fail (tiers this version does not
    // know). A downgrade notice that does not read leaves the plans shown.
    void catalogueFaults()
    {
        // Nothing has been loaded yet, so the catalogue being kept is the built-in fallback. The
        // spy proves that a faulty answer does not even signal a change.
        auto billing = connected();
        QSignalSpy changed(billing.get(), &BillingCoordinator::planCatalogChanged);
        for (const QByteArray &body :
             {QByteArray(R"({"plans":{}})"),
              QByteArray(R"({"plans":[{"tier":"gold","display_name":"Gold",)"
                         R"("monthly_price_cents":1}]})")}) {
            m_stub.script(u"GET"_qs, kPlans, 200, body);
            test::wait(billing->loadPlanCatalog());
            QCOMPARE(billing->planCatalog(), PlanCatalog::fallback());
            QCOMPARE(changed.count(), 0);
        }
        // Here the plan list reads and the notice beside it does not. The one-plan catalogue is
        // taken over without a pending downgrade, so a fault in the lesser part does not cost the
        // whole answer.
        m_stub.script(u"GET"_qs, kPlans, 200,
                      R"({"plans":[{"tier":"pro","display_name":"Pro",)"
                      R"("monthly_price_cents":900}],"pending_downgrade":{"plan":"pro",)"
                      R"("effective_at":"2025-01-31T12:00:00.250Z"}})");
        test::wait(billing->loadPlanCatalog());
        QCOMPARE(billing->planCatalog().plans.size(), 1);
        QCOMPARE(billing->planCatalog().pendingDowngrade, std::nullopt);
    }

    // ---- The plan switch.

    // A stored switch at start-up, the server still on pro.
    void restoredSwitch_data()
    {
        // A stored switch is trusted for 300 s. The rows on either side of that limit show it kept
        // and dropped; the others are stored values that cannot be used.
        QTest::addColumn<QVariant>("target");
        QTest::addColumn<QVariant>("age"); // seconds, or a text stored as is
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("keysKept");
        QTest::newRow("100 s") << QVariant(u"max"_qs) << QVariant(100) << true << true;
        QTest::newRow("301 s") << QVariant(u"max"_qs) << QVariant(301) << false << false;
        // An unknown target is ignored at start-up but its keys stay, unlike an expired or
        // unreadable timestamp, which removes both.
        QTest::newRow("unknown word") << QVariant(u"gold"_qs) << QVariant(100) << false << true;
        // "zero" is a marker that the test turns into a stored 0.0. A plain number in this column
        // is taken as an age in seconds.
        QTest::newRow("timestamp 0")
                << QVariant(u"max"_qs) << QVariant(u"zero"_qs) << false << false;
        QTest::newRow("timestamp abc")
                << QVariant(u"max"_qs) << QVariant(u"abc"_qs) << false << false;
        // Too large to be a time, in milliseconds beyond a 64-bit integer.
        QTest::newRow("timestamp 1e300")
                << QVariant(u"max"_qs) << QVariant(u"1e300"_qs) << false << false;
        QTest::newRow("timestamp inf")
                << QVariant(u"max"_qs) << QVariant(u"inf"_qs) << false << false;
        // 9007199254740992 s is about 9.007e18 ms, just under the 64-bit limit of about 9.223e18.
        // It converts without overflow and still has to be dropped, so an overflow check alone is
        // not enough.
        QTest::newRow("timestamp 2^53")
                << QVariant(u"max"_qs) << QVariant(u"9007199254740992"_qs) << false << false;
    }
    void restoredSwitch()
    {
        QFETCH(QVariant, target);
        QFETCH(QVariant, age);
        QFETCH(bool, pending);
        QFETCH(bool, keysKept);
        // Written before the coordinator is built, because that is when the stored switch is read.
        m_defaults->setValue(u"billing.planSwitchTarget"_qs, target);
        if (age.typeId() == QMetaType::Int)
            m_defaults->setValue(u"billing.planSwitchTimestamp"_qs, nowSeconds() - age.toInt());
        else
            m_defaults->setValue(u"billing.planSwitchTimestamp"_qs,
                                 age.toString() == u"zero" ? QVariant(0.0) : age);
        // The account's own limit, unlike any plan's in the catalogue: a
        // switch still trusted shows the target plan's instead.
        m_stub.controlCall("POST", u"/control/billing"_qs,
                           R"({"profile":{"quotas":{"monthly_tokens":1000000,"monthly_usage":0,)"
                           R"("daily_tokens":null,"daily_usage":0,"overage_tokens":0,)"
                           R"("grace_tokens_used":0}}})");
        auto billing = coordinator();
        // Checked with no client set: judging the record and removing a stale one need no answer
        // from the cloud.
        QCOMPARE(billing->planSwitchState().isPending(), pending);
        QCOMPARE(billingKeys().size(), keysKept ? 2 : 0);
        // Setting a client starts the reconcile loop for a restored switch by itself, and its
        // first refresh follows without a pause. With nothing pending no request is made, so the
        // test asks for the account itself.
        billing->setClient(client());
        QCOMPARE(billing->isReconciling(), pending);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), pending ? 1 : 0, 20000);
        if (!pending)
            test::wait(billing->refreshBillingInfo());
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // The cloud says pro in both cases. While the switch is trusted the target is laid over
        // the answer, with the plan, the limit and the stored tier moving together; otherwise
        // 1,000,000 from the account shows instead of Max's 100,000,000.
        QCOMPARE(billing->billingInfo()->plan, pending ? PlanTier::max : PlanTier::pro);
        QCOMPARE(billing->billingInfo()->quotas.monthlyLimit,
                 std::optional<qint64>(pending ? 100'000'000 : 1'000'000));
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs),
                 std::optional(pending ? u"max"_qs : u"pro"_qs));
        // Takes the account's own limit out again, so that limits come from the plans once more.
        m_stub.controlCall("POST", u"/control/billing"_qs, R"({"profile":{"quotas":null}})");
    }

    // Trusted for 300 s: at 301 s a refresh drops it.
    void switchExpires()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // Marks the switch without starting the loop, so the refreshes in this case are the ones
        // the test makes.
        billing->setPlanSwitchPending(PlanTier::max);
        advance(100'000);
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->billingInfo()->plan, PlanTier::max);
        // With the 100 s before, the switch is now 301 s old, one second past the limit.
        advance(201'000);
        // The age is judged when the state is asked for, so it already reads as empty before a
        // refresh has run. The refresh after it then shows the cloud's plan and clears the stored
        // keys.
        QCOMPARE(billing->activePlanSwitch(), PlanSwitchState());
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->billingInfo()->plan, PlanTier::pro);
        QVERIFY(billingKeys().isEmpty());
        QVERIFY(!billing->planSwitchState().isPending());
    }

    // "updated": the switch shows at once, is written and reconciled, 2 s
    // apart, until the cloud reports the plan at the third refresh.
    void directChangeReconciles()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // "updated" means the cloud changed the plan directly and there is no page to open. The
        // account the stub reports is left on pro, as if the change had not come through yet.
        scriptCheckout({{u"status"_qs, u"updated"_qs}, {u"plan"_qs, u"max"_qs}});
        test::wait(billing->selectPlan(PlanTier::max));
        QCOMPARE(billing->successToastText(),
                 u"Switched to Max — the prorated difference was charged to your card"_qs);
        // No refresh has confirmed this yet: Max and its limit are laid over the known account.
        // The limit comes from the fallback catalogue, as this case loads none.
        QCOMPARE(billing->billingInfo()->plan, PlanTier::max);
        QCOMPARE(billing->billingInfo()->quotas.monthlyLimit, std::optional<qint64>(100'000'000));
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs), std::optional(u"max"_qs));
        QCOMPARE(billingKeys(),
                 (QStringList {u"billing.planSwitchTarget"_qs, u"billing.planSwitchTimestamp"_qs}));
        QCOMPARE(billing->pendingActionPlan(), std::nullopt);
        QVERIFY(billing->isReconciling());
        // Read 1 was the test's own and read 2 is the loop's first, which does not wait. Reads 3
        // and 4 follow after 2 s each.
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 2, 20000);
        // The loop starts its sleep after the answer, so the clock may move only when loading is
        // over; otherwise the 1900 ms would not be measured from the start of the sleep.
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        advance(1900);
        QCOMPARE(reads(), 2);
        advance(100);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // Set before the clock moves, so the read that this wakes already finds the plan and ends
        // the loop.
        setAccount("max");
        advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 4, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isReconciling(), 20000);
        QVERIFY(billingKeys().isEmpty());
        advance(10'000);
        QCOMPARE(reads(), 4);
        // One notice in all. The stored tier became max with the optimistic switch, so the refresh
        // that confirms it sees no change and does not add "Upgraded to Max".
        QCOMPARE(billing->toastGeneration(), 1);
    }

    // A cloud that never changes: five refreshes and the switch stays.
    void reconcileGivesUp()
    {
        auto billing = connected();
        billing->setPlanSwitchPending(PlanTier::max);
        billing->startReconcile(PlanTier::max);
        // The loop asks at once and then after each 2 s, up to five times. The advance after the
        // fifth would wake a sixth if the loop went on.
        for (int n = 1; n <= 5; ++n) {
            QTRY_COMPARE_WITH_TIMEOUT(reads(), n, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
            advance(2000);
        }
        QVERIFY(!billing->isReconciling());
        QCOMPARE(reads(), 5);
        // Giving up ends the asking, not the trust: the switch still shows until its 300 s are
        // over.
        QVERIFY(billing->planSwitchState().isPending());

        // A second loop while one sleeps: the first ends at its sleep.
        billing->startReconcile(PlanTier::max);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 6, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // Started while the loop of read 6 sleeps. The new one asks at once, which is read 7.
        // After 2 s both wake: the old one finds itself replaced and ends, the new one makes read
        // 8. Two live loops would have reached 9.
        billing->startReconcile(PlanTier::max);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 7, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 8, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        advance(300);
        QCOMPARE(reads(), 8);
    }

    // A switch survives a restart and is reconciled once a client is set.
    void switchSurvivesRestart()
    {
        {
            // The inner block ends the first coordinator, as quitting would, while its loop is
            // asleep and the switch is unconfirmed.
            auto billing = connected();
            test::wait(billing->refreshBillingInfo());
            billing->applyDirectPlanChange(PlanTier::max);
            QTRY_COMPARE_WITH_TIMEOUT(reads(), 2, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        }
        // A second Defaults opened on the same file shows that the switch reached the disk and not
        // just the object in memory.
        m_defaults->sync();
        platform::Defaults reread(m_defaults->filePath());
        QCOMPARE(reread.string(u"billing.planSwitchTarget"_qs), std::optional(u"max"_qs));
        // Lets the sleeping loop of the first coordinator wake and end before reads are counted.
        // The switch is then 10 s old, well inside its 300 s.
        advance(10'000);
        auto billing = coordinator();
        QCOMPARE(billing->planSwitchState().target, std::optional(PlanTier::max));
        const int before = reads();
        setAccount("max");
        billing->setClient(client());
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isReconciling(), 20000);
        QVERIFY(billingKeys().isEmpty());
        // The tier was stored as max before the restart, so the confirming refresh has no change
        // to announce.
        QCOMPARE(billing->successToast(), std::nullopt);
    }

    // ---- Plan-change outcomes.

    void outcomes_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        // An empty value means that the case runs with no billing info at all, which is different
        // from a Free account.
        QTest::addColumn<std::optional<PlanTier>>("current"); // billing info's plan
        QTest::addColumn<PlanTier>("requested");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("opened");
        // Requested and current plan are both Free here, yet the notice names Pro and Max: the
        // fields of the answer come before what the client knows.
        QTest::newRow("downgrade scheduled")
                << QJsonObject {{u"status"_qs, u"downgrade_scheduled"_qs},
                                {u"scheduled_plan"_qs, u"pro"_qs},
                                {u"current_plan"_qs, u"max"_qs}}
                << std::optional(PlanTier::free) << PlanTier::free
                << u"Downgrade to Pro scheduled — you stay on Max until your current period ends"_qs
                << QString() << false;
        // With nothing in the answer the requested plan stands in for the scheduled one, and with
        // no account either, the current plan is given as Max.
        QTest::newRow("downgrade scheduled, no fields, no account")
                << QJsonObject {{u"status"_qs, u"downgrade_scheduled"_qs}}
                << std::optional<PlanTier>() << PlanTier::pro
                << u"Downgrade to Pro scheduled — you stay on Max until your current period ends"_qs
                << QString() << false;
        QTest::newRow("downgrade cancelled, no fields")
                << QJsonObject {{u"status"_qs, u"downgrade_cancelled"_qs}}
                << std::optional(PlanTier::max) << PlanTier::max
                << u"Downgrade cancelled — staying on Max"_qs << QString() << false;
        // "gold" names no known plan, so the text falls back on the requested Pro, not on the
        // account's Free.
        QTest::newRow("already subscribed, unknown word")
                << QJsonObject {{u"status"_qs, u"already_subscribed"_qs}, {u"plan"_qs, u"gold"_qs}}
                << std::optional(PlanTier::free) << PlanTier::pro
                << u"You're already on the Pro plan"_qs << QString() << false;
        // An outcome that says checkout but brings no address is a broken answer and is reported
        // as one; an outcome nobody knows gets the general text in the next row.
        QTest::newRow("checkout without address")
                << QJsonObject {{u"status"_qs, u"checkout"_qs}} << std::optional(PlanTier::free)
                << PlanTier::pro << QString()
                << u"Received an invalid billing response from the server."_qs << false;
        QTest::newRow("unknown outcome without address")
                << QJsonObject {{u"status"_qs, u"weird"_qs}} << std::optional(PlanTier::free)
                << PlanTier::pro << QString()
                << u"We couldn't complete that just now. Please try again later."_qs << false;
        // An address is enough to go on: the page opens as a checkout although the status word is
        // unknown.
        QTest::newRow("unknown outcome with address")
                << QJsonObject {{u"status"_qs, u"weird"_qs},
                                {u"checkout_url"_qs, u"https://pay.example/x"_qs}}
                << std::optional(PlanTier::free) << PlanTier::pro << QString() << QString() << true;
        // An answer with an address and no status is also taken as a checkout, and its address
        // goes through the same check as any other, which file: does not pass.
        QTest::newRow("checkout to a non-web address")
                << QJsonObject {{u"checkout_url"_qs, u"file:///etc/passwd"_qs}}
                << std::optional(PlanTier::free) << PlanTier::pro << QString()
                << u"Received an invalid billing URL from the server."_qs << false;
    }
    void outcomes()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(std::optional<PlanTier>, current);
        QFETCH(PlanTier, requested);
        QFETCH(QString, notice);
        QFETCH(QString, error);
        QFETCH(bool, opened);
        auto billing = connected();
        if (current) {
            // Billing info is put in directly, with no refresh, so that the row alone decides
            // which plan is known.
            BillingInfo info;
            info.plan = *current;
            billing->setBillingInfo(info);
        }
        scriptCheckout(answer);
        QSignalSpy pendingPlan(billing.get(), &BillingCoordinator::pendingActionPlanChanged);
        test::wait(billing->selectPlan(requested));
        // Two changes, set and cleared, in each row. The failing outcomes have to clear the plan
        // in progress as well.
        QCOMPARE(pendingPlan.count(), 2);
        QCOMPARE(billing->pendingActionPlan(), std::nullopt);
        QCOMPARE(billing->successToastText(), notice);
        QCOMPARE(billing->loadErrorText(), error);
        QCOMPARE(m_opener->opened.size(), opened ? 1 : 0);
        // A flow is pending exactly when a page was opened. A refused address or a plain notice
        // leaves nothing to wait for.
        QCOMPARE(billing->billingFlowPending(), opened);
        if (opened)
            QCOMPARE(billing->pendingFlowKind(), std::optional(Kind::checkout));
        // Notices are followed by a refresh and a catalogue load.
        if (!notice.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(reads(kPlans), 1, 20000);
    }

    // A checkout page: opened under the request's kind; a refused return
    // link falls back to the plan request without links, the same text with
    // 422 is passed on; the legacy flow ends at the second unchanged activation.
    // A Free account has no card on file, so its move up is a checkout.
    // The page the cloud answers an action with opens while the person is
    // still on Plans & Billing, or back on it. Once they have left it waits
    // there, said by one notice, and opens from there as the action would
    // have; a new action or a sign-out drops it.
    void answersAfterThePersonLeft_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("where");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("notice");
        const QString checkout = u"Your checkout page is ready in Plans & Billing."_qs;
        const QString credits = u"Your credit purchase page is ready in Plans & Billing."_qs;
        const QString portal = u"Your subscription page is ready in Plans & Billing."_qs;
        // Three actions by three whereabouts, nine rows. The notice column matters in the "left"
        // rows, the ones that get one.
        for (const QString where : {u"stays"_qs, u"left"_qs, u"back"_qs}) {
            QTest::addRow("plan, %s", qPrintable(where))
                    << u"plan"_qs << where << Kind::checkout << checkout;
            QTest::addRow("credits, %s", qPrintable(where))
                    << u"credits"_qs << where << Kind::creditCheckout << credits;
            QTest::addRow("portal, %s", qPrintable(where))
                    << u"portal"_qs << where << Kind::portal << portal;
        }
    }
    void answersAfterThePersonLeft()
    {
        QFETCH(QString, action);
        QFETCH(QString, where);
        QFETCH(Kind, kind);
        QFETCH(QString, notice);
        // The plan action needs a Free account to be answered with a checkout page; credits and
        // the portal run on Pro.
        setAccount(action == u"plan" ? "free" : "pro", 1500);
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        QSignalSpy waiting(billing.get(), &BillingCoordinator::pageWaiting);
        billing->setPageShown(true);
        // Calling this sends the request at once and hands back the unfinished task, so the page
        // can be left or shown again before the answer is taken in.
        const auto start = [&] {
            if (action == u"plan")
                return billing->selectPlan(PlanTier::max);
            if (action == u"credits")
                return billing->buyCredits(2500);
            return billing->openCustomerPortal();
        };
        // The answer is on its way when the person moves.
        QCoro::Task<> running = start();
        if (where != u"stays")
            billing->setPageShown(false);
        // Left and back again before the answer: what counts is whether the page is shown when the
        // answer arrives, so this ends like "stays".
        if (where == u"back")
            billing->setPageShown(true);
        test::wait(std::move(running));
        QCOMPARE(billing->loadError(), std::nullopt);
        if (where != u"left") {
            QCOMPARE(m_opener->opened.size(), 1);
            QVERIFY(!billing->hasWaitingPage());
            QCOMPARE(waiting.count(), 0);
            return;
        }
        QVERIFY(m_opener->opened.isEmpty());
        // No browser page has opened, so no flow has begun; activating the application now has
        // nothing to refresh for.
        QVERIFY(!billing->billingFlowPending());
        QCOMPARE(billing->waitingPageKind(), std::optional(kind));
        QCOMPARE(waiting.count(), 1);
        QCOMPARE(waiting.first().first().toString(), notice);
        QVERIFY(!billing->waitingPageText().isEmpty());

        // Opening from the waiting state does what the action would have done: the address goes to
        // the browser, the flow begins under the same kind, and the waiting page is used up.
        billing->openWaitingPage();
        QCOMPARE(m_opener->opened.size(), 1);
        QVERIFY(m_opener->opened[0].toString().startsWith(m_stub.baseUrl().toString()));
        QCOMPARE(billing->pendingFlowKind(), std::optional(kind));
        QVERIFY(!billing->hasWaitingPage());

        // Back, and away again: the next answer waits; a new action drops it
        // before it asks, a sign-out at once.
        billing->setPageShown(true);
        QCoro::Task<> again = start();
        billing->setPageShown(false);
        test::wait(std::move(again));
        QVERIFY(billing->hasWaitingPage());
        billing->setPageShown(true);
        QCoro::Task<> another = start();
        billing->setPageShown(false);
        // Looked at before the new answer has been waited for. The old page is gone by then, so it
        // cannot be opened by mistake while the new request runs.
        QVERIFY(!billing->hasWaitingPage());
        test::wait(std::move(another));
        QVERIFY(billing->hasWaitingPage());
        // The drop happens inside the signal, so the check after it needs no wait.
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        QVERIFY(!billing->hasWaitingPage());
        // Still the one page opened by hand: neither the replaced page nor the one dropped at
        // sign-out reached the browser.
        QCOMPARE(m_opener->opened.size(), 1);
    }

    // The failure of an action shows on the page; when it comes after the
    // person left Plans & Billing it is also told quietly, with why, and
    // waits on the page for their return: the refresh of the page shown
    // again keeps it, the next one (Try Again) clears it.
    void failuresAfterThePersonLeft_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("left");
        // The %1 is filled with the error shown on the page, so the quiet notice and the page give
        // the same reason.
        QTest::addColumn<QString>("notice");
        for (const bool left : {false, true}) {
            const char *where = left ? "left" : "stays";
            QTest::addRow("plan, %s", where)
                    << u"plan"_qs << left << u"Your plan change did not go through: %1"_qs;
            QTest::addRow("credits, %s", where)
                    << u"credits"_qs << left
                    << u"Your credit purchase page could not be opened: %1"_qs;
            QTest::addRow("portal, %s", where)
                    << u"portal"_qs << left << u"Your subscription page could not be opened: %1"_qs;
        }
    }
    void failuresAfterThePersonLeft()
    {
        QFETCH(QString, action);
        QFETCH(bool, left);
        QFETCH(QString, notice);
        setAccount(action == u"plan" ? "free" : "pro", 1500);
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        QSignalSpy waiting(billing.get(), &BillingCoordinator::pageWaiting);
        billing->setPageShown(true);
        const QString path = action == u"plan" ? kCheckout
                : action == u"credits"         ? kCredits
                                               : kPortal;
        m_stub.script(u"POST"_qs, path, 500, R"({"message":"payment provider down"})");
        QCoro::Task<> running = action == u"plan" ? billing->selectPlan(PlanTier::max)
                : action == u"credits"            ? billing->buyCredits(2500)
                                                  : billing->openCustomerPortal();
        if (left)
            billing->setPageShown(false);
        test::wait(std::move(running));
        QVERIFY(m_opener->opened.isEmpty());
        QVERIFY(billing->loadError());
        // Copied now, because the checks below compare later states of the error with it after
        // further refreshes.
        const QString why = *billing->loadError();
        // In plain words: the cloud could not serve, not its status and
        // its detail.
        QCOMPARE(why, u"Something went wrong on our end"_qs);
        if (!left) {
            // Someone still on the page sees the error there, so a notice as well would say it
            // twice.
            QCOMPARE(waiting.count(), 0);
            return;
        }
        QCOMPARE(waiting.count(), 1);
        QCOMPARE(waiting.first().first().toString(), notice.arg(why));
        // Away, a refresh keeps it; back, the page's own refresh too.
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->loadError(), std::optional(why));
        // Showing the page marks the return. The first reporting refresh after it would normally
        // clear the error; it is held back this once, or the page's own refresh would wipe the
        // text before it could be read.
        billing->setPageShown(true);
        test::wait(billing->refreshBillingInfo());
        QCOMPARE(billing->loadError(), std::optional(why));
        // Read, it goes with the next refresh.
        test::wait(billing->refreshBillingInfo());
        // The second refresh after the return is an ordinary one again and clears it.
        QCOMPARE(billing->loadError(), std::nullopt);
    }

    // A credential the cloud refuses is the session's end, said once by the
    // root view: the page shows no status of its own, whichever call met it.
    void expiredSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("account") << QString(kMe) << false;
        QTest::newRow("account, quiet") << QString(kMe) << true;
        QTest::newRow("checkout") << QString(kCheckout) << false;
    }
    void expiredSession()
    {
        QFETCH(QString, path);
        QFETCH(bool, quiet);
        setAccount("free");
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // The notifications object is shared by the process, so the spy starts after the first
        // refresh and counts just what the 401 causes.
        QSignalSpy expired(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        // The method has to match the call under test: the account is read with GET, the checkout
        // asked for with POST. The 401 is given once.
        m_stub.failNext(path == kMe ? u"GET"_qs : u"POST"_qs, path, 401,
                        R"({"error":"unauthorized","message":"Session expired"})");
        if (path == kMe)
            test::wait(billing->refreshBillingInfo(Reason::standard, quiet));
        else
            test::wait(billing->selectPlan(PlanTier::max));
        // Exactly one announcement, also for the quiet refresh: quiet keeps errors off the page
        // but does not hide the end of a session.
        QCOMPARE(expired.count(), 1);
        QCOMPARE(billing->loadError(), std::nullopt);
        QVERIFY(!billing->isLoading());
        QCOMPARE(billing->pendingActionPlan(), std::nullopt);
        QVERIFY(m_opener->opened.isEmpty());
    }

    void checkoutAndItsFallback()
    {
        setAccount("free");
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        test::wait(billing->selectPlan(PlanTier::max));
        QCOMPARE(m_opener->opened.size(), 1);
        QVERIFY(m_opener->opened[0].toString().startsWith(m_stub.baseUrl().toString()));
        QCOMPARE(billing->pendingFlowKind(), std::optional(Kind::checkout));
        // The plan and its two return links. The fallback below is recognised by sending the plan
        // alone.
        QCOMPARE(bodyOf(m_stub.requests(kCheckout).last()).keys().size(), 3);

        // The text of a refused link but with 422: the request is not repeated, so the count stays
        // at two, and the cloud's words are shown.
        m_stub.script(u"POST"_qs, kCheckout, 422, R"({"message":"REDIRECT_URL_NOT_ALLOWED"})");
        test::wait(billing->selectPlan(PlanTier::max));
        QCOMPARE(m_stub.requests(kCheckout).size(), 2);
        QCOMPARE(billing->loadErrorText(), u"REDIRECT_URL_NOT_ALLOWED"_qs);

        m_stub.script(u"POST"_qs, kCheckout, 400, R"({"message":"REDIRECT_URL_NOT_ALLOWED"})");
        test::wait(billing->selectPlan(PlanTier::max));
        const QJsonArray sent = m_stub.requests(kCheckout);
        // Two earlier requests, then the one refused with 400 and its repeat without links.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(compact(bodyOf(sent.last())), QByteArray(R"({"plan":"max"})"));
        // The flow gets a kind of its own because no link will bring the person back; it can end
        // only through what activations find. The refusal itself is not shown, as the repeat
        // succeeded.
        QCOMPARE(billing->pendingFlowKind(), std::optional(Kind::legacyCheckoutFallback));
        QCOMPARE(billing->loadError(), std::nullopt);

        const int before = reads();
        billing->applicationDidBecomeActive();
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // The first activation that finds the same plan leaves the flow open and counts one. The
        // second ends it, so a checkout given up in the browser does not cause refreshes for good.
        QVERIFY(billing->billingFlowPending());
        QCOMPARE(billing->legacyFallbackNoChangeActivationCount(), 1);
        billing->applicationDidBecomeActive();
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->billingFlowPending(), 20000);
        // With the flow over, an activation asks for nothing. Queued work is run first, so that a
        // refresh merely waiting its turn would be counted.
        billing->applicationDidBecomeActive();
        test::runQueuedWork();
        QCOMPARE(reads(), before + 2);

        // A normal checkout flow keeps refreshing on activation.
        billing->beginBillingFlow(Kind::checkout);
        // Three activations without a change, one more than ends the legacy flow, and this one is
        // still pending: the limit applies to flows that have no return link.
        for (int n = 1; n <= 3; ++n) {
            billing->applicationDidBecomeActive();
            QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 2 + n, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        }
        QVERIFY(billing->billingFlowPending());
    }

    // The application's state going to active is an activation.
    void applicationStateIsAnActivation()
    {
        auto billing = connected();
        billing->beginBillingFlow(Kind::portal);
        // The signal is invoked on the application object directly, as a test run cannot count on
        // a window being activated. It needs a real QGuiApplication, which main() provides.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "applicationStateChanged",
                                  Qt::DirectConnection,
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 1, 20000);
    }

    void isReturnLinkRejected_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rejected");
        // The text is searched without regard to case and may stand inside a longer message. The
        // status has to be 400: the same words with 422 do not count.
        QTest::newRow("success host") << 400 << u"success_url host not allowed"_qs << true;
        QTest::newRow("cancel host, capitals") << 400 << u"Cancel_URL host NOT allowed"_qs << true;
        QTest::newRow("redirect") << 400 << u"x redirect_url_not_allowed y"_qs << true;
        QTest::newRow("422") << 422 << u"redirect_url_not_allowed"_qs << false;
        QTest::newRow("other 400") << 400 << u"bad plan"_qs << false;
    }
    void isReturnLinkRejected()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, rejected);
        QCOMPARE(BillingCoordinator::isReturnLinkRejected(
                         MorvaneClientError::httpError(status, text)),
                 rejected);
        // The same text in an error that is not an HTTP answer is no refused link, so it must not
        // lead to a second request.
        QVERIFY(!BillingCoordinator::isReturnLinkRejected(MorvaneClientError::oauthFailed(text)));
    }

    // Addresses the browser is given.
    void openBillingURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://pay.example/c/1?x=y"_qs << true;
        // Plain http is accepted for this machine and refused elsewhere in the next row.
        QTest::newRow("http to this machine") << u"http://127.0.0.1:5000/pay"_qs << true;
        QTest::newRow("http elsewhere") << u"http://pay.example/c"_qs << false;
        QTest::newRow("not an address") << u"not a url"_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("relative") << u"/pay/c"_qs << false;
        // The address is https and otherwise valid; the user name and password in it are what get
        // it refused.
        QTest::newRow("credentials") << u"https://user:pw@pay.example/"_qs << false;
    }
    void openBillingURL()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        auto billing = coordinator();
        try {
            billing->openBillingURL(text, Kind::portal);
            // Reached when the call did not throw, so a row that should be refused fails here.
            QVERIFY(opens);
            QCOMPARE(m_opener->opened, QList<QUrl> {QUrl(text)});
            QVERIFY(billing->billingFlowPending());
        } catch (const BillingCoordinatorError &error) {
            QVERIFY(!opens);
            QCOMPARE(error.code(), BillingCoordinatorError::invalidURL);
            QCOMPARE(error.message(), u"Received an invalid billing URL from the server."_qs);
            QVERIFY(m_opener->opened.isEmpty());
            // The check comes before any change of state: a refused address leaves no flow that
            // activations would keep refreshing for.
            QVERIFY(!billing->billingFlowPending());
        }
    }

    void noClient()
    {
        auto billing = coordinator();
        const QString connecting = u"Billing is still connecting. Please try again."_qs;
        // Each lambda has a type of its own; wrapping them in std::function gives the list one
        // element type.
        for (const auto &action :
             {std::function([&] { return billing->selectPlan(PlanTier::pro); }),
              std::function([&] { return billing->buyCredits(1000); }),
              std::function([&] { return billing->openCustomerPortal(); }),
              std::function([&] { return billing->cancelScheduledDowngrade(); })}) {
            billing->dismissSuccessToast();
            test::wait(action());
            QCOMPARE(billing->loadErrorText(), connecting);
        }
        QSignalSpy errors(billing.get(), &BillingCoordinator::creditsErrorChanged);
        // Unlike the four actions above, this one says nothing without a client: the credits error
        // does not even signal.
        test::wait(billing->updateAutoRefill(true, 1000));
        QCOMPARE(errors.count(), 0);
        // A client but no account: cancelling a downgrade still waits.
        billing->setClient(client());
        // Staying on the current plan means naming it to the cloud, and that is unknown until the
        // account has been loaded.
        test::wait(billing->cancelScheduledDowngrade());
        QCOMPARE(billing->loadErrorText(), connecting);
        QCOMPARE(m_stub.requests(kCheckout).size(), 0);
    }

    // ---- Credits.

    // Bought, returned through the running instance's hand-over, confirmed
    // when the balance grows.
    void creditPurchaseConfirms()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        test::wait(billing->buyCredits(2500));
        QVERIFY(!billing->isBuyingCredits());
        QCOMPARE(m_opener->opened.size(), 1);
        QCOMPARE(billing->pendingFlowKind(), std::optional(Kind::creditCheckout));
        // The balance before the purchase is kept in memory and in the settings, so that growth
        // can be recognised on return, even after a restart.
        QCOMPARE(billing->prePurchaseBalanceCents(), std::optional<qint64>(1000));
        QCOMPARE(m_defaults->integer(u"billing.prePurchaseBalanceCents"_qs), 1000);
        // The link back says that it is about credits, so a return can be read correctly even when
        // no flow is known any more.
        QCOMPARE(bodyOf(m_stub.requests(kCredits).last()).value(u"success_url").toString(),
                 u"quillmar://billing/success?flow=credits"_qs);

        // Does the shell's part: billing links arriving through the shared notifications are
        // passed to the coordinator. The coordinator is the context object, so the connection
        // would end with it.
        QMetaObject::Connection routed = connect(&platform::AppNotifications::shared(),
                                                 &platform::AppNotifications::vdDeepLink,
                                                 billing.get(), [&](const QUrl &url) {
                                                     if (url.host() == u"billing")
                                                         billing->handleDeepLink(url);
                                                 });
        const int before = reads();
        // What a second instance started with the link would hand over: program name, then
        // address. The link has no flow=credits, so it is the pending credit flow that marks it as
        // a purchase.
        ShellCommands::shared().handleInstanceMessage(
                ShellCommands::instanceMessage({u"vantor"_qs, u"quillmar://billing/success"_qs}));
        // The window comes forward first, then the link is routed.
        QTRY_VERIFY_WITH_TIMEOUT(!billing->billingFlowPending(), 20000);
        // Cut before the wait goes on, as the lambda holds references to this function's locals.
        disconnect(routed);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // The balance is still 1000, equal to the record, so this refresh confirms nothing and the
        // loop sleeps for 2 s.
        QCOMPARE(billing->successToast(), std::nullopt);
        // One cent more is enough: the check is for growth over the record, not for the amount
        // bought.
        setAccount("pro", 1001);
        advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(billing->successToastText(), u"Credits added to your balance"_qs,
                                  20000);
        QCOMPARE(reads(), before + 2);
        // Confirmed, the stored balance and its timestamp are removed; left behind, they could
        // confirm a later purchase by mistake.
        QVERIFY(billingKeys().isEmpty());
    }

    // A balance that never grows: five refreshes after four waits of 2 s.
    void creditPurchaseUnchanged()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // Stands in for a purchase begun earlier; it writes two keys, the balance and its
        // timestamp.
        billing->recordPrePurchaseBalance(1000);
        const int before = reads();
        billing->handleDeepLink(QUrl(u"quillmar://billing/success?flow=credits"_qs));
        for (int n = 1; n <= 5; ++n) {
            QTRY_COMPARE_WITH_TIMEOUT(reads(), before + n, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
            // The record stays until the fifth refresh has been seen.
            QCOMPARE(billingKeys().size(), n < 5 ? 2 : 0);
            // Four waits lie between five refreshes. No advance follows the fifth, which shows
            // that the record goes with that answer and not after another pause.
            if (n < 5)
                advance(2000);
        }
        QCOMPARE(billing->successToast(), std::nullopt);
        QCOMPARE(billing->prePurchaseBalanceCents(), std::nullopt);
        advance(4000);
        QCOMPARE(reads(), before + 5);
    }

    // The persisted record after a restart: used at 1800 s, removed at 1801 s.
    void persistedRecord_data()
    {
        QTest::addColumn<int>("age");
        // Three cases in one column: an invalid value means that the age is used, an integer
        // stores a timestamp of 0, and a text stores no timestamp at all.
        QTest::addColumn<QVariant>("stamp"); // none: the age applies
        QTest::addColumn<std::optional<qint64>>("balance");
        // The limit itself still counts: 1800 s is accepted, 1801 s is not.
        QTest::newRow("1800 s") << 1800 << QVariant() << std::optional<qint64>(400);
        QTest::newRow("1801 s") << 1801 << QVariant() << std::optional<qint64>();
        QTest::newRow("timestamp 0") << 0 << QVariant(0) << std::optional<qint64>();
        QTest::newRow("no timestamp") << 0 << QVariant(u"none"_qs) << std::optional<qint64>();
    }
    void persistedRecord()
    {
        QFETCH(int, age);
        QFETCH(QVariant, stamp);
        QFETCH(std::optional<qint64>, balance);
        m_defaults->setValue(u"billing.prePurchaseBalanceCents"_qs, 400);
        if (!stamp.isValid())
            m_defaults->setValue(u"billing.prePurchaseBalanceTimestamp"_qs, nowSeconds() - age);
        else if (stamp.typeId() == QMetaType::Int)
            m_defaults->setValue(u"billing.prePurchaseBalanceTimestamp"_qs, 0.0);
        auto billing = coordinator();
        // Loading also tidies up: a record too old or without a usable timestamp is removed from
        // the settings, while a good one stays.
        QCOMPARE(billing->loadPersistedPrePurchaseBalance(), balance);
        QCOMPARE(billingKeys().size(), balance ? 2 : 0);
        // The value is returned and not put into the coordinator's own state, so asking for it has
        // no effect on a purchase under way.
        QCOMPARE(billing->prePurchaseBalanceCents(), std::nullopt);
    }

    // Buying without a credits record stores none; a refused link falls
    // back to a checkout without links; a failure clears the record.
    void buyingFallbacksAndFailures()
    {
        setAccount("pro", std::nullopt);
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        m_stub.script(u"POST"_qs, kCredits, 400, R"({"message":"redirect_url_not_allowed"})");
        test::wait(billing->buyCredits(2500));
        // The repeat carries the pack alone, with the return links left out, just as the plan
        // fallback does.
        QCOMPARE(compact(bodyOf(m_stub.requests(kCredits).last())),
                 QByteArray(R"({"pack_cents":2500})"));
        QCOMPARE(billing->pendingFlowKind(), std::optional(Kind::legacyCreditCheckoutFallback));
        // Without a known balance there is nothing to compare with later, so no record is written,
        // even though the checkout itself opened.
        QVERIFY(billingKeys().isEmpty());

        setAccount("pro", 900);
        test::wait(billing->refreshBillingInfo());
        // This time there is a balance of 900 to record. The failed request must leave no trace of
        // it, as no purchase will ever confirm it.
        m_stub.script(u"POST"_qs, kCredits, 500, R"({"message":"down"})");
        test::wait(billing->buyCredits(2500));
        QCOMPARE(billing->loadErrorText(), u"Something went wrong on our end"_qs);
        QCOMPARE(billing->prePurchaseBalanceCents(), std::nullopt);
        QVERIFY(billingKeys().isEmpty());
        QVERIFY(!billing->isBuyingCredits());
    }

    void autoRefill_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        // The status decides: a 200 is a success even though its body cannot be read as JSON.
        QTest::newRow("accepted, not JSON") << 200 << QByteArray("fine") << QString();
        QTest::newRow("no saved card")
                << 400 << QByteArray(R"({"message":"No saved payment method"})")
                << u"A saved card is required. Complete a credit purchase first to enable "
                   "auto-refill."_qs;
        // The friendly text is tied to the exact wording of the cloud. In lower case it does not
        // match, and the message is passed on as it came.
        QTest::newRow("lower case") << 400 << QByteArray(R"({"message":"no saved payment method"})")
                                    << u"no saved payment method"_qs;
    }
    void autoRefill()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        auto billing = connected();
        m_stub.script(u"PATCH"_qs, kRefill, status, answer);
        // With no pack given the field is left out of the body altogether and not sent as null, as
        // the comparison below shows.
        test::wait(billing->updateAutoRefill(false, std::nullopt));
        QCOMPARE(compact(bodyOf(m_stub.requests(kRefill).last())),
                 QByteArray(R"({"enabled":false})"));
        // Refill errors have a place of their own, apart from loadError().
        QCOMPARE(billing->creditsErrorText(), error);
        // Reloaded only after success.
        QCOMPARE(reads(), error.isEmpty() ? 1 : 0);
    }

    // ---- The portal and return links.

    void portal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        // Status 0 marks the row in which nothing is scripted, so the stub gives its own portal
        // answer.
        QTest::newRow("opens") << 0 << QByteArray() << QString();
        QTest::newRow("no billing account")
                << 400 << QByteArray(R"({"message":"No Billing Account"})")
                << u"No billing account is linked to this subscription. Please contact support."_qs;
        // The same message as the row before, but the hint about a missing billing account is tied
        // to 400. With 500 the general text shows and the detail is dropped.
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"No Billing Account"})")
                             << u"Something went wrong on our end"_qs;
        QTest::newRow("not a web address")
                << 200 << QByteArray("{\"url\":\"ftp://x/y\"}")
                << u"Received an invalid billing URL from the server."_qs;
    }
    void portal()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        auto billing = connected();
        if (status)
            m_stub.script(u"POST"_qs, kPortal, status, answer);
        test::wait(billing->openCustomerPortal());
        QCOMPARE(billing->loadErrorText(), error);
        QCOMPARE(m_opener->opened.size(), error.isEmpty() ? 1 : 0);
        // A flow of the portal kind begins when the page opens, not when it is asked for, so the
        // failing rows leave nothing pending.
        QCOMPARE(billing->pendingFlowKind(),
                 error.isEmpty() ? std::optional(Kind::portal) : std::nullopt);
        QCOMPARE(bodyOf(m_stub.requests(kPortal).last()).value(u"return_url").toString(),
                 u"quillmar://billing/portal-return"_qs);
    }

    void deepLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<Kind>>("pending");
        QTest::addColumn<QString>("reading"); // "credits", "plan", "end" or "ignored"
        // The query alone is enough, which matters after a restart, when the pending flow has been
        // forgotten.
        QTest::newRow("credits by query, nothing pending")
                << u"quillmar://billing/success?flow=credits"_qs << std::optional<Kind>()
                << u"credits"_qs;
        QTest::newRow("plain success, legacy credits pending")
                << u"quillmar://billing/success"_qs
                << std::optional(Kind::legacyCreditCheckoutFallback) << u"credits"_qs;
        // An unknown flow value does not overrule the pending credit flow, so the return is still
        // read as a purchase.
        QTest::newRow("other flow value, credits pending")
                << u"quillmar://billing/success?flow=plan"_qs << std::optional(Kind::creditCheckout)
                << u"credits"_qs;
        QTest::newRow("plain success, nothing pending")
                << u"quillmar://billing/success"_qs << std::optional<Kind>() << u"plan"_qs;
        QTest::newRow("cancelled")
                << u"quillmar://billing/cancelled"_qs << std::optional(Kind::checkout) << u"end"_qs;
        QTest::newRow("portal return") << u"quillmar://billing/portal-return"_qs
                                       << std::optional(Kind::portal) << u"end"_qs;
        // The path has to match exactly; a trailing slash, an empty path or a similar host makes
        // the link count for nothing.
        QTest::newRow("trailing slash") << u"quillmar://billing/success/"_qs
                                        << std::optional(Kind::checkout) << u"ignored"_qs;
        QTest::newRow("empty path")
                << u"quillmar://billing"_qs << std::optional(Kind::checkout) << u"ignored"_qs;
        QTest::newRow("other host") << u"quillmar://billings/success"_qs
                                    << std::optional(Kind::checkout) << u"ignored"_qs;
    }
    void deepLinks()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<Kind>, pending);
        QFETCH(QString, reading);
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        // A record of 1000 is in place in each row, and the account later holds 1500. A credits
        // reading will confirm it, an end discards it and an ignored link leaves it alone.
        billing->recordPrePurchaseBalance(1000);
        // A failed refresh leaves its text, which only reporting refreshes
        // clear (one that said the cloud could not be reached goes with the
        // next answer: refreshFaults).
        m_stub.failNext(u"GET"_qs, kMe, 400, R"({"message":"account on hold"})");
        test::wait(billing->refreshBillingInfo());
        const QString failed = billing->loadErrorText();
        QCOMPARE(failed, u"account on hold"_qs);
        if (pending)
            billing->beginBillingFlow(*pending);
        const int before = reads();
        setAccount("pro", 1500);
        billing->handleDeepLink(QUrl(link));
        if (reading == u"ignored") {
            // Anything the link might have queued gets its turn before the count is compared.
            test::runQueuedWork();
            QCOMPARE(reads(), before);
            QVERIFY(billing->billingFlowPending());
            QCOMPARE(billing->prePurchaseBalanceCents(), std::optional<qint64>(1000));
            return;
        }
        // A link that is understood ends the flow at once, before the refresh it starts has been
        // answered.
        QVERIFY(!billing->billingFlowPending());
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        if (reading == u"end") {
            // Coming back without a purchase drops the record, and the one refresh that follows
            // reports, so it also clears the old error.
            QCOMPARE(billing->prePurchaseBalanceCents(), std::nullopt);
            QCOMPARE(billing->loadError(), std::nullopt); // refreshed with reporting
            return;
        }
        // Quiet confirmations: the old text stays.
        QCOMPARE(billing->loadErrorText(), failed);
        // In the "plan" rows the balance has grown as well, yet no notice appears: growth is
        // looked for only when the return is about credits.
        QCOMPARE(billing->successToastText(),
                 reading == u"credits" ? u"Credits added to your balance"_qs : QString());
        if (reading == u"plan") {
            // The plan never changes: five refreshes in all.
            for (int n = 2; n <= 5; ++n) {
                // The first refresh was counted above, so four more waits make five, as in the
                // other loops.
                advance(2000);
                QTRY_COMPARE_WITH_TIMEOUT(reads(), before + n, 20000);
                QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
            }
            advance(4000);
            QCOMPARE(reads(), before + 5);
        }
    }

    // A plan checkout's success stops at the first refresh that sees the change.
    void planCheckoutConfirms()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        const int before = reads();
        billing->handleDeepLink(QUrl(u"quillmar://billing/success"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(reads(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // The first refresh still saw pro. The second finds max and gives the notice, and the 10 s
        // after it show that the remaining tries are given up.
        setAccount("max");
        advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(billing->successToastText(), u"Upgraded to Max"_qs, 20000);
        advance(10'000);
        QCOMPARE(reads(), before + 2);
    }

    // ---- The notice.

    void noticeGenerations()
    {
        auto billing = coordinator();
        // A notice lasts 3 s. "one" starts at 0 and "two" at 2000, so the timer of "one" runs out
        // at 3000 while "two" is showing. The generation number tells that timer it is out of
        // date.
        billing->showSuccessToast(u"one"_qs);
        advance(2000);
        billing->showSuccessToast(u"two"_qs);
        QCOMPARE(billing->toastGeneration(), 2);
        advance(1000);
        QCOMPARE(billing->successToastText(), u"two"_qs);
        // 1000 and 1999 make 2999 ms since "two" appeared, one short of its end; the next
        // millisecond takes it away.
        advance(1999);
        QCOMPARE(billing->successToastText(), u"two"_qs);
        advance(1);
        QCOMPARE(billing->successToast(), std::nullopt);
        billing->showSuccessToast(u"three"_qs);
        billing->dismissSuccessToast();
        QCOMPARE(billing->successToast(), std::nullopt);
        // Dismissing clears the text without counting up; the number moves when a notice is shown.
        QCOMPARE(billing->toastGeneration(), 3);
    }

    // ---- The account going, and the coordinator going.

    void signOutForgetsTheAccount()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        billing->recordPrePurchaseBalance(1000);
        billing->applyDirectPlanChange(PlanTier::max);
        billing->beginBillingFlow(Kind::checkout);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // Two keys of the switch and two of the purchase record, so the sign-out below has
        // something of both kinds to remove.
        QCOMPARE(billingKeys().size(), 4);
        // The checks that follow run without a wait, so everything has to be forgotten within the
        // signal. The reconcile loop asleep at this moment must not ask again, which the 10 s at
        // the end prove.
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        QVERIFY(billingKeys().isEmpty());
        QVERIFY(!billing->isReconciling());
        QVERIFY(!billing->billingFlowPending());
        QCOMPARE(billing->billingInfo(), std::nullopt);
        QCOMPARE(billing->prePurchaseBalanceCents(), std::nullopt);
        const int before = reads();
        advance(10'000);
        QCOMPARE(reads(), before);
    }

    // An answer asked for by the account that signed out is dropped.
    void signOutDropsTheAnswerInFlight()
    {
        auto billing = connected();
        // The delay keeps the answer under way across the sign-out. The request has already gone
        // out, so it is counted, but its result may not be stored.
        m_stub.delayNext(u"GET"_qs, kMe, 300);
        QCoro::Task<> refresh = billing->refreshBillingInfo();
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        test::wait(std::move(refresh));
        QCOMPARE(reads(), 1);
        QCOMPARE(billing->billingInfo(), std::nullopt);
        QVERIFY(!billing->isLoading());
        // The tier is checked as well as the account: written now, it would be compared with the
        // next account's plan and cause a false notice.
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs), std::nullopt);
    }

    // The cloud server changes while a refresh and a catalogue load wait on
    // the old one: their answers are dropped, and the refresh runs again
    // against the new server.
    void serverChangeDropsTheOldAnswers()
    {
        auto billing = connected();
        // The old server's answers must still be on their way when the server
        // changes, however slowly this machine gets there.
        m_stub.delayNext(u"GET"_qs, kMe, 3000);
        // The catalogue answer is recognisable by its "Old server" name, so taking it over by
        // mistake would show as a changed catalogue below.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           compact({{u"method"_qs, u"GET"_qs},
                                    {u"path"_qs, kPlans},
                                    {u"status"_qs, 200},
                                    {u"delay_ms"_qs, 3000},
                                    {u"count"_qs, 1},
                                    {u"body"_qs,
                                     u"{\"plans\":[{\"tier\":\"free\",\"display_name\":"
                                     u"\"Old server\",\"monthly_tokens\":1,"
                                     u"\"monthly_price_cents\":0}]}"_qs}}));
        QCoro::Task<> refresh = billing->refreshBillingInfo();
        QCoro::Task<> plans = billing->loadPlanCatalog();
        // Both requests have to have reached the old server before the client is replaced;
        // otherwise the case would test calls that had not started.
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(reads(kPlans), 1, 20000);
        const PlanCatalog before = billing->planCatalog();
        billing->setClient(downClient());
        // The task ends after the repeat against the new server too, so the error and the loading
        // state can be checked without another wait.
        test::wait(std::move(refresh));
        test::wait(std::move(plans));
        // The old server's pro was dropped and the new one gave nothing, so neither the account
        // nor the stored tier may be set.
        QCOMPARE(billing->billingInfo(), std::nullopt);
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs), std::nullopt);
        QCOMPARE(billing->planCatalog(), before);
        // The new server was asked: it is down.
        QVERIFY(!billing->loadErrorText().isEmpty());
        QVERIFY(!billing->isLoading());
    }

    // Destroyed while the reconcile loop and a notice timer wait: nothing
    // is written afterwards.
    void destroyedWhileWaiting()
    {
        auto billing = connected();
        test::wait(billing->refreshBillingInfo());
        billing->applyDirectPlanChange(PlanTier::max);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 20000);
        // The link starts a refresh whose answer is 200 ms away, so the coordinator goes with a
        // request in flight as well as with sleeping timers.
        m_stub.delayNext(u"GET"_qs, kMe, 200);
        billing->handleDeepLink(QUrl(u"quillmar://billing/success"_qs));
        billing.reset();
        // Attached after the coordinator is gone, so that it counts just what is written from now
        // on.
        QSignalSpy writes(m_defaults.get(), &platform::Defaults::changed);
        advance(10'000);
        // 400 ms of real time covers the delayed answer. The advance before it wakes what was
        // asleep, and the one after it wakes anything that slept again once the answer came.
        QTest::qWait(400);
        advance(10'000);
        QCOMPARE(writes.count(), 0);
    }
};

int main(int argc, char **argv)
{
    // A GUI application and not a core one, because the activation case invokes
    // applicationStateChanged on the instance. It is made before the test object, whose members
    // already need it.
    QGuiApplication application(argc, argv);
    TestBillingCoordinator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_billing_coordinator.moc"
