/*
 * Drives the risk-confirmation view model from creation and loading to a decision, an expiry or an
 * invalidation, against a scripted service and a clock moved by hand. Fixture ties these together:
 * the model reads the fixture's clock, and the service's answers are dated by the clock the model
 * hands over, so a test decides how much time passes between a question and its reply. A gate in
 * the service keeps replies back while a test acts in between. The order for that is
 * holdReplies(), start the call, act, release(), then wait for the task. Rules with several cases
 * are tables, with one row for each outcome.
 */
#include "RiskFixtures.h"

#include "engine/computeruse/ComputerUseRiskConfirmationServing.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

using namespace vantor;
using namespace risktest;
using Status = ComputerUseRiskConfirmationStatus;
using Decision = ConsequentialRiskDecisionRequestV1::Decision;
using ServiceError = ComputerUseRiskConfirmationServiceError;

namespace {

// The Z is written as plain text, so the conversion to UTC has to come first, or a local time
// would be labelled as UTC. Milliseconds are dropped.
QString utc(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_qs);
}

// Fields not set here keep their defaults, which the model accepts; creation() overwrites the
// schema version and the required flag to get refusals.
ConsequentialRiskMarkerV1 marker(const QString &expires = kExpiry)
{
    ConsequentialRiskMarkerV1 m;
    m.kind = ConsequentialRiskKindV1::Send;
    m.intentID = kIntent;
    m.expiresAt = expires;
    return m;
}

// Agrees with marker() in intent, kind and expiry, so a load that answers with it ends ready.
// Tests that need a bad detail start from this one and change as little as possible.
ConsequentialRiskDetailV1 sendDetail()
{
    ConsequentialRiskDetailV1 d;
    d.intentID = kIntent;
    d.requestID = u"req-1"_qs;
    d.kind = ConsequentialRiskKindV1::Send;
    d.expiresAt = kExpiry;
    d.target = syntheticTarget();
    d.sendDetail = ConsequentialSendDetailV1 {u"recipient"_qs, u"Ann"_qs, u"current_composer"_qs};
    return d;
}

// The intent is the marker's own, so a test varies just the decision and the grant; nullopt stands
// for a reply without a grant.
ConsequentialRiskDecisionResponseV1 response(ConsequentialRiskDecisionResponseV1::Decision decision,
                                             std::optional<QString> grant)
{
    ConsequentialRiskDecisionResponseV1 r;
    r.intentID = kIntent;
    r.decision = decision;
    r.grantExpiresAt = std::move(grant);
    return r;
}

// Answers when `hold` opens (at once without one), with what the answer
// functions say at that moment.
class FakeService : public ComputerUseRiskConfirmationServing
{
public:
    // The service's methods are const, so what they record has to be mutable.
    mutable int fetches = 0;
    mutable QList<Decision> decisions;
    std::function<ConsequentialRiskDetailV1()> fetchAnswer = [] { return sendDetail(); };
    std::function<ConsequentialRiskDecisionResponseV1(Decision, const QDateTime &)> submitAnswer;
    // Read once at the start of each call: a gate set later does not hold a call that is already
    // running.
    std::shared_ptr<platform::AsyncGate> hold;

    QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1,
                                                           QDateTime) const override
    {
        ++fetches;
        // The coroutine keeps its own share of the gate, so the gate outlives the suspension even
        // if the test replaces `hold` meanwhile.
        std::shared_ptr<platform::AsyncGate> gate = hold;
        if (gate)
            co_await *gate;
        // Runs after the gate, inside the coroutine, so an answer function that throws makes the
        // awaited fetch fail rather than the call that started it.
        co_return fetchAnswer();
    }
    QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString, Decision decision, std::function<QDateTime()> clock) const override
    {
        // Recorded before the gate and before the answer, so a decision still counts while its
        // reply is held and when the answer throws.
        decisions.append(decision);
        std::shared_ptr<platform::AsyncGate> gate = hold;
        if (gate)
            co_await *gate;
        // The clock is read after the gate opens. A grant of 5 seconds is therefore 5 seconds
        // ahead of the reply, even when 241 seconds went by while it was held.
        co_return submitAnswer(decision, clock());
    }
};

struct Fixture
{
    // Declared before the model, so it is destroyed after it; the model's clock function reads it
    // through `this`, which also ties the model to this very Fixture object.
    platform::ManualClock clock {kNow};
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    std::unique_ptr<ComputerUseRiskConfirmationViewModel> model;

    explicit Fixture(const ConsequentialRiskMarkerV1 &m = marker())
    {
        // An allow gets a grant 5 seconds ahead, which the model accepts; a denial carries no
        // grant.
        service->submitAnswer = [](Decision decision, const QDateTime &now) {
            return decision == Decision::Allow
                    ? response(ConsequentialRiskDecisionResponseV1::Decision::Allowed,
                               utc(now.addSecs(5)))
                    : response(ConsequentialRiskDecisionResponseV1::Decision::Denied, std::nullopt);
        };
        model = ComputerUseRiskConfirmationViewModel::create(
                m, u"com.example.mail"_qs, u"Mail"_qs, service, [this] { return clock.now(); });
    }
    // Has to come before the load or the decision it should hold, and installs a fresh gate each
    // time.
    void holdReplies() { service->hold = std::make_shared<platform::AsyncGate>(); }
    // Needs a holdReplies() before it, since the gate is used without a check. Events are
    // processed twice so that work queued by the opening can run, and then work queued by that in
    // turn.
    void release()
    {
        service->hold->open();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Lets the marker lapse (it expires at 12:04:00).
    void lapse() { clock.advance(241'000); }
    void loadReady()
    {
        QCoro::waitFor(model->load());
        QCOMPARE(model->status(), Status::ready);
    }
};

// Gives the error as text, or "none" when creation succeeds. Time stands still at kNow, so the
// expiry's distance is exactly the one in the table.
QString creationOutcome(const ConsequentialRiskMarkerV1 &m, const QString &bundle,
                        const QString &app)
{
    return outcome([&] {
        ComputerUseRiskConfirmationViewModel::create(
                m, bundle, app, std::make_shared<FakeService>(), [] { return kNow; });
    });
}

} // namespace

class TestRiskConfirmationViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creation_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<bool>("required");
        QTest::addColumn<int>("aheadSeconds");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("valid") << 1 << true << 240 << u"Mail"_qs << u"none"_qs;
        QTest::newRow("schema 2") << 2 << true << 240 << u"Mail"_qs
                                  << u"unsupportedSchemaVersion(2)"_qs;
        QTest::newRow("not required")
                << 1 << false << 240 << u"Mail"_qs << u"invalidField(required)"_qs;
        // An expiry 240 seconds ahead passes and one 301 seconds ahead does not, so the limit lies
        // between the two.
        QTest::newRow("301 s ahead") << 1 << true << 301 << u"Mail"_qs << u"expiryTooFar"_qs;
        // With 0 seconds ahead the expiry is the current moment at the latest, and that already
        // counts as expired.
        QTest::newRow("already past") << 1 << true << 0 << u"Mail"_qs << u"expired"_qs;
        // One error covers both the bundle ID and the app name, so its text names the two fields
        // together.
        QTest::newRow("empty app name")
                << 1 << true << 240 << QString()
                << u"invalidField(activity.target_bundle_id/target_app_name)"_qs;
    }
    void creation()
    {
        QFETCH(int, schema);
        QFETCH(bool, required);
        QFETCH(int, aheadSeconds);
        QFETCH(QString, appName);
        QFETCH(QString, expected);
        ConsequentialRiskMarkerV1 m = marker(utc(kNow.addSecs(aheadSeconds)));
        m.schemaVersion = schema;
        m.required = required;
        QCOMPARE(creationOutcome(m, u"com.example.mail"_qs, appName), expected);
    }

    void lapsedWhileIdleExpiresWithoutFetching()
    {
        Fixture f;
        // A denial needs no detail and is open before any load; an allow has to wait for the
        // loaded detail.
        QVERIFY(f.model->canDeny());
        QVERIFY(!f.model->canAllow());
        f.lapse();
        // The clock alone turns this false: nothing was called on the model since the lapse.
        QVERIFY(!f.model->canDeny());
        QCoro::waitFor(f.model->load());
        QCOMPARE(f.model->status(), Status::expired);
        QCOMPARE(f.service->fetches, 0);
        QVERIFY(!f.model->canAllow() && !f.model->canDeny());
    }

    void loadsOnce()
    {
        Fixture f;
        QSignalSpy status(f.model.get(), &ComputerUseRiskConfirmationViewModel::statusChanged);
        f.loadReady();
        // A second load() on a ready model does nothing: there is still one fetch, and the two
        // status signals both stem from the first load.
        QCoro::waitFor(f.model->load());
        QCOMPARE(f.service->fetches, 1);
        QCOMPARE(status.count(), 2); // loading, ready
        QVERIFY(f.model->canAllow() && f.model->canDeny());
        // The summary takes the recipient's kind and name from the detail, but not its third
        // value, the composer.
        const ConsequentialRiskPresentation expected {
                u"Mail"_qs, ConsequentialRiskKindV1::Send,
                ConsequentialRiskPresentation::Summary::send(u"recipient"_qs, u"Ann"_qs)};
        QCOMPARE(*f.model->presentation(), expected);
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("lapses");
        QTest::addColumn<Status>("expected");
        // 0: another app's detail; 1: 410; 2: server failure; 3: 409.
        QTest::newRow("other app") << 0 << false << Status::failed;
        QTest::newRow("intent unavailable") << 1 << false << Status::expired;
        QTest::newRow("server failure") << 2 << false << Status::failed;
        // The same failure as in the row above; only the time of its arrival turns failed into
        // expired.
        QTest::newRow("server failure after the expiry") << 2 << true << Status::expired;
        QTest::newRow("mismatch") << 3 << false << Status::failed;
    }
    void loadFailures()
    {
        QFETCH(int, failure);
        QFETCH(bool, lapses);
        QFETCH(Status, expected);
        Fixture f;
        f.service->fetchAnswer = [failure]() -> ConsequentialRiskDetailV1 {
            switch (failure) {
            case 0: {
                ConsequentialRiskDetailV1 d = sendDetail();
                d.target.bundleID = u"com.example.other"_qs;
                // Recomputed so that the changed target is consistent in itself, which leaves the
                // foreign bundle ID as the reason for the failure.
                d.target.targetDigest = d.target.computeDigest();
                return d;
            }
            case 1:
                throw ServiceError::intentUnavailable();
            case 2:
                throw ServiceError::serviceFailure(500, std::nullopt);
            default:
                throw ServiceError::intentMismatch();
            }
        };
        // Held so that the clock can move between the request and its answer.
        f.holdReplies();
        QCoro::Task<> loading = f.model->load();
        QCOMPARE(f.model->status(), Status::loading);
        if (lapses)
            f.lapse();
        f.release();
        QCoro::waitFor(std::move(loading));
        QCOMPARE(f.model->status(), expected);
        QVERIFY(!f.model->presentation());
        // Unverified details are never confirmed, but they can always be
        // refused; an expired confirmation sends nothing.
        QVERIFY(!f.model->canAllow());
        QCOMPARE(f.model->canDeny(), expected == Status::failed);
        // Called in both cases on purpose: after a failed load it sends exactly one Deny, after an
        // expiry it returns without sending and leaves the status alone.
        QCoro::waitFor(f.model->deny());
        if (expected == Status::failed) {
            QCOMPARE(f.model->status(), Status::denied);
            QCOMPARE(f.service->decisions, QList<Decision> {Decision::Deny});
        } else {
            QCOMPARE(f.model->status(), expected);
            QVERIFY(f.service->decisions.isEmpty());
        }
    }

    void denyWhileLoadingDropsTheDetail()
    {
        Fixture f;
        f.holdReplies();
        QCoro::Task<> loading = f.model->load();
        // Load and denial now wait at the same gate. The detail that arrives once it opens must
        // neither bring the model back to ready nor leave a presentation behind.
        QCoro::Task<> denying = f.model->deny();
        QCOMPARE(f.model->status(), Status::submitting);
        f.release();
        QCoro::waitFor(std::move(loading));
        QCoro::waitFor(std::move(denying));
        QCOMPARE(f.model->status(), Status::denied);
        QCOMPARE(f.model->terminalDecision(), ComputerUseRiskTerminalDecision::denied);
        QVERIFY(!f.model->presentation());
        QCOMPARE(f.service->decisions, QList<Decision> {Decision::Deny});
    }

    void allowNeedsReadyAndALiveMarker()
    {
        Fixture f;
        f.holdReplies();
        QCoro::Task<> loading = f.model->load();
        // This returns although the gate is closed, because allow() sends nothing while the detail
        // is still loading.
        QCoro::waitFor(f.model->allow());
        QCOMPARE(f.model->status(), Status::loading);
        f.release();
        QCoro::waitFor(std::move(loading));
        QCOMPARE(f.model->status(), Status::ready);

        f.lapse();
        // No load or expiry check comes in between: allow() itself looks at the clock, moves the
        // model from ready to expired and sends nothing.
        QCoro::waitFor(f.model->allow());
        QCOMPARE(f.model->status(), Status::expired);
        QVERIFY(f.service->decisions.isEmpty());
    }

    void allowAnswers_data()
    {
        QTest::addColumn<int>("grantSeconds"); // -1: no grant
        QTest::addColumn<bool>("saysDenied");
        QTest::addColumn<Status>("expected");
        QTest::newRow("grant 5 s ahead") << 5 << false << Status::allowed;
        // The grant's length has a limit of its own, between 5 and 11 seconds; a longer one fails
        // the confirmation instead of being shortened.
        QTest::newRow("grant 11 s ahead") << 11 << false << Status::failed;
        QTest::newRow("grant already past") << 0 << false << Status::expired;
        QTest::newRow("no grant") << -1 << false << Status::failed;
        // A reply that contradicts the decision sent is a failure, not a denial.
        QTest::newRow("says denied") << -1 << true << Status::failed;
    }
    void allowAnswers()
    {
        QFETCH(int, grantSeconds);
        QFETCH(bool, saysDenied);
        QFETCH(Status, expected);
        Fixture f;
        f.service->submitAnswer = [=](Decision, const QDateTime &now) {
            return response(saysDenied ? ConsequentialRiskDecisionResponseV1::Decision::Denied
                                       : ConsequentialRiskDecisionResponseV1::Decision::Allowed,
                            grantSeconds < 0 ? std::nullopt
                                             : std::optional(utc(now.addSecs(grantSeconds))));
        };
        f.loadReady();
        QCoro::waitFor(f.model->allow());
        QCOMPARE(f.model->status(), expected);
        // Only an accepted allow leaves a terminal decision, while the presentation is gone after
        // each of these outcomes.
        QCOMPARE(f.model->terminalDecision().has_value(), expected == Status::allowed);
        QVERIFY(!f.model->presentation());
    }

    // The engine took the decision just before the marker's expiry: the
    // reply decides, not the clock while it is on its way.
    void submittingDoesNotExpire()
    {
        Fixture f;
        f.loadReady();
        f.holdReplies();
        QCoro::Task<> allowing = f.model->allow();
        QCOMPARE(f.model->status(), Status::submitting);
        f.lapse();
        // The marker ran out 241 seconds on, yet an expiry check during a submission changes
        // nothing. The held reply then brings a grant dated from the late clock, so it is still
        // valid and the model ends allowed.
        f.model->expireIfNeeded();
        QCOMPARE(f.model->status(), Status::submitting);
        f.release();
        QCoro::waitFor(std::move(allowing));
        QCOMPARE(f.model->status(), Status::allowed);
        QCOMPARE(f.model->terminalDecision(), ComputerUseRiskTerminalDecision::allowed);
        f.model->expireIfNeeded();
        QCOMPARE(f.model->status(), Status::allowed);
    }

    // A refused decision after the expiry still ends expired.
    void failedSubmissionAfterTheExpiryIsExpired()
    {
        Fixture f;
        f.loadReady();
        // The return type is spelled out because the body only throws; it would otherwise be
        // deduced as void and not fit the std::function.
        f.service->submitAnswer = [](Decision,
                                     const QDateTime &) -> ConsequentialRiskDecisionResponseV1 {
            throw ServiceError::serviceFailure(503, std::nullopt);
        };
        f.holdReplies();
        QCoro::Task<> denying = f.model->deny();
        f.lapse();
        f.release();
        QCoro::waitFor(std::move(denying));
        QCOMPARE(f.model->status(), Status::expired);
    }

    void invalidation()
    {
        Fixture f;
        f.loadReady();
        f.holdReplies();
        QCoro::Task<> allowing = f.model->allow();
        // The allow is already with the service here; its good reply comes later and must not undo
        // the invalidation or record a decision.
        f.model->invalidate();
        f.release();
        QCoro::waitFor(std::move(allowing));
        QCOMPARE(f.model->status(), Status::invalidated);
        QVERIFY(!f.model->terminalDecision());

        Fixture decided;
        decided.loadReady();
        QCoro::waitFor(decided.model->allow());
        QCOMPARE(decided.model->status(), Status::allowed);
        // Once decided, invalidation comes too late: status and decision both stay.
        decided.model->invalidate();
        QCOMPARE(decided.model->status(), Status::allowed);
        QCOMPARE(decided.model->terminalDecision(), ComputerUseRiskTerminalDecision::allowed);
        QVERIFY(!decided.model->presentation());
    }

    void presentations()
    {
        ConsequentialRiskDetailV1 purchase = sendDetail();
        purchase.kind = ConsequentialRiskKindV1::Purchase;
        // The kind and the filled-in detail belong together, so the send part goes when the kind
        // becomes a purchase.
        purchase.sendDetail.reset();
        purchase.purchaseDetail =
                ConsequentialPurchaseDetailV1 {u"Shop"_qs, u"Lamp"_qs, 4999, u"EUR"_qs};
        QCOMPARE(ConsequentialRiskPresentation::fromDetail(purchase).summary,
                 ConsequentialRiskPresentation::Summary::purchase(u"Shop"_qs, u"Lamp"_qs, 4999,
                                                                  u"EUR"_qs));
        // A purchase with neither detail set: the kind promises a part that is absent, so no
        // presentation can be made.
        ConsequentialRiskDetailV1 missing = purchase;
        missing.purchaseDetail.reset();
        QCOMPARE(outcome([&] { ConsequentialRiskPresentation::fromDetail(missing); }),
                 u"invalidTaggedUnion"_qs);
    }
};

// Creates a QCoreApplication without a GUI, which the event processing in release() relies on.
QTEST_GUILESS_MAIN(TestRiskConfirmationViewModel)
#include "tst_risk_confirmation_view_model.moc"
