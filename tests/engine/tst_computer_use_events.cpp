// Computer-use activity events from the stand-in engine through the global
// event stream, and the risk target digest as the stand-in computes it.

#include "RiskFixtures.h"

#include "engine/computeruse/RiskTargetDigest.h"
#include "engine/computeruse/WireJsonWriter.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "support/StubEngineProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace vantor;
using namespace risktest;
using vantor::test::StubEngineProcess;

namespace {

// Milliseconds. The QTRY macros return as soon as the condition holds, so the bound costs time
// only when a test fails.
constexpr int kWait = 10000;

// Emits `data` as the event's text, byte for byte.
void emitRaw(StubEngineProcess &stub, const QByteArray &data)
{
    // The event's text travels as a JSON string inside the control request. That is what lets
    // malformed text, such as an object followed by an extra "x", reach the stream unchanged.
    const QJsonObject body {{u"event"_qs, u"computer_use.activity"_qs},
                            {u"data"_qs, QString::fromUtf8(data)}};
    stub.controlCall("POST", u"/control/events/emit"_qs,
                     QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Assembled as text because QJsonObject could not carry the largest revision: 18446744073709551615
// has no exact double. An empty `risk` leaves the member out, while "null" writes it with a null
// value.
QByteArray activityEvent(quint64 revision, const QByteArray &risk = {})
{
    QByteArray text = js("{'schema_version':1,'coordinator_instance_id':'c1','revision':%r,"
                         "'lease_id':'l1','session_id':'s1','lease_state':'active',"
                         "'action_phase':'acting','ts':'2025-06-15T12:00:00Z'")
                              .replace("%r", QByteArray::number(revision));
    if (!risk.isEmpty())
        text += ",\"consequential_risk\":" + risk;
    return text + "}";
}

QByteArray targetJson(const ConsequentialRiskTargetV1 &t)
{
    WireJsonObject out;
    out.string(u"bundle_id", t.bundleID)
            .string(u"app_name", t.appName)
            .int64(u"pid", t.pid)
            .uint64(u"window_id", t.windowID)
            .string(u"state_id", t.stateID)
            .string(u"action_kind", t.actionKind)
            .string(u"execution_path", t.executionPath)
            .string(u"element_ref", t.elementRef)
            .string(u"role", t.role)
            .string(u"fingerprint", t.fingerprint);
    if (const auto &a = t.coordinateAuthority) {
        const QByteArray ref = WireJsonObject()
                                       .string(u"topology_id", a->topologyReference.topologyID)
                                       .uint64(u"generation", a->topologyReference.generation)
                                       .toJson();
        const QByteArray pixel = WireJsonObject()
                                         .int64(u"x", a->sourcePixel.x)
                                         .int64(u"y", a->sourcePixel.y)
                                         .toJson();
        // The point's coordinates are doubles and go through number(), while the source pixel
        // above holds integers. The y member is written last, on which the replacement in
        // digestAgreesWithTheStandIn() relies.
        const QByteArray point = WireJsonObject()
                                         .number(u"x", a->quartzPoint.x)
                                         .number(u"y", a->quartzPoint.y)
                                         .toJson();
        out.raw(u"coordinate_authority",
                WireJsonObject()
                        .string(u"element_path", a->elementPath)
                        .string(u"frame_id", a->frameID)
                        .string(u"frame_expires_at", a->frameExpiresAt)
                        .string(u"final_image_sha256", a->finalImageSHA256)
                        .raw(u"topology_ref", ref)
                        .string(u"helper_boot_id", a->helperBootID)
                        .uint64(u"display_id", a->displayID)
                        .raw(u"source_pixel", pixel)
                        .raw(u"quartz_point", point)
                        .toJson());
    } else {
        // Without coordinates the member is still written, as an explicit null.
        out.raw(u"coordinate_authority", "null");
    }
    return out.toJson();
}

} // namespace

class TestComputerUseEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A live marker arrives as an activity; an expired marker, two risk
    // members or a trailing byte arrive as the invalid event, in order.
    void activityEventsThroughTheStream()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        // The client and the marker times below share this clock, so whether a marker is live does
        // not depend on how long the test takes.
        platform::ManualClock clock;
        EventStreamClient client(stub.baseUrl(), u"device-1"_qs, clock);
        client.setJitterSource([] { return 0; });
        // The spy and the subscription are in place before start(), so that neither the opening
        // nor an early event can be missed.
        QSignalSpy opened(&client, &EventStreamClient::streamOpened);
        std::unique_ptr<EventStreamSubscription> sub(client.subscribe());
        QList<DaemonEvent> events;
        connect(sub.get(), &EventStreamSubscription::eventsAvailable, this,
                [&] { events += sub->takeAll(); });
        client.start();
        // Events are emitted only once the stream is open. One emitted earlier might have no
        // listener.
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kWait);

        const auto at = [&](qint64 seconds) {
            return clock.now().addSecs(seconds).toUTC().toString(u"yyyy-MM-ddTHH:mm:ss'Z'"_qs);
        };
        const QByteArray live = markerJson(at(120));
        emitRaw(stub, activityEvent(18446744073709551615ull, live));
        emitRaw(stub, activityEvent(2, markerJson(at(-5))));
        // Puts another object with its own "consequential_risk" before the lease. The name then
        // occurs twice in the event at different depths, and that alone makes it invalid although
        // the marker itself is live.
        emitRaw(stub,
                activityEvent(3, live).replace("\"lease_id\"",
                                               "\"o\":{\"consequential_risk\":null},"
                                               "\"lease_id\""));
        emitRaw(stub, activityEvent(4) + "x");
        // A null marker counts as no marker, so this last event is a valid activity again.
        emitRaw(stub, activityEvent(5, "null"));
        // Five events for five emits: an invalid one is delivered as such and does not end the
        // stream or vanish.
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 5, kWait);

        const auto *first = events[0].as<DaemonEvent::ComputerUseActivity>();
        QVERIFY(first);
        QCOMPARE(first->event.revision, 18446744073709551615ull);
        QVERIFY(first->event.activity.consequentialRisk);
        QCOMPARE(first->event.activity.consequentialRisk->intentID, kIntent);
        QCOMPARE(first->event.activity.actionPhase.value(), ComputerUseActionPhase::Case::Acting);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(events[i].kind(), DaemonEvent::Kind::ComputerUseActivityInvalid);
        QCOMPARE(events[4].kind(), DaemonEvent::Kind::ComputerUseActivity);
        client.stop();
    }

    // The stand-in writes the canonical text with code of its own: equal
    // digests prove the form byte for byte, escapes and numbers included.
    void digestAgreesWithTheStandIn()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        QList<ConsequentialRiskTargetV1> targets {syntheticTarget()};
        auto t = syntheticTarget();
        t.appName = u"Mail <&> / \u00e9\u001f\u2028\u2029 \u007f \U0001F600 \"q\" \\"_qs;
        t.coordinateAuthority->quartzPoint = {0.1, -0.0};
        targets << t;
        // Magnitudes at which number writers commonly change between plain and exponent notation,
        // with the smallest and the largest finite double among them. Together with the other
        // entries the list holds 1 + 1 + 4 + 1 = 7 targets.
        for (const auto &[x, y] :
             {std::pair {1e21, 5e-324}, std::pair {123.456, 1e-7},
              std::pair {-1.5e-7, std::numeric_limits<double>::max()}, std::pair {1e-6, 100.0}}) {
            t.coordinateAuthority->quartzPoint = {x, y};
            targets << t;
        }
        // Only the coordinates and the path change here; the app name with its special characters
        // stays, so it is also digested next to a null authority.
        t.coordinateAuthority.reset();
        t.executionPath = u"accessibility"_qs;
        targets << t;
        // The pattern for the sign includes the closing brace, so it matches a negative zero only
        // as the last member of an object. That is y: "y":-0} becomes "y":-0.0}.
        for (const auto &target : targets) {
            // "-0" would read as the integer 0 on the other side; "-0.0"
            // keeps the sign.
            const QByteArray body = targetJson(target).replace(":-0}", ":-0.0}");
            const QByteArray answer =
                    stub.controlCall("POST", u"/control/risk/target-digest"_qs, body);
            QCOMPARE(QJsonDocument::fromJson(answer)[u"target_digest"].toString(),
                     target.computeDigest());
        }
    }
};

// The stub's HTTP calls and the stream need an event loop, hence a core application, but no GUI.
QTEST_GUILESS_MAIN(TestComputerUseEvents)
#include "tst_computer_use_events.moc"
