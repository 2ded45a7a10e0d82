/*
 * Exercises the records, strict decoders and target digest that stand behind confirming a risky
 * action. The cases start from one valid fixture, change a single detail and compare the resulting
 * error as text, with "none" meaning that nothing was thrown. The order of checks is tested as
 * well: some inputs break two rules at once, and the expected text shows which must be reported
 * first. The target's digest covers its canonical JSON, so the exact spelling of numbers, strings
 * and members is pinned down separately. Times are measured against a fixed clock from the
 * fixtures, which keeps results independent of the day of the run.
 */
#include "RiskFixtures.h"

#include "engine/computeruse/RiskConfirmationCodec.h"
#include "engine/computeruse/RiskTargetDigest.h"
#include "engine/computeruse/StrictJSONScanner.h"

#include <QCryptographicHash>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using namespace risktest;
using WireError = ComputerUseRiskConfirmationWireError;
using ServiceError = ComputerUseRiskConfirmationServiceError;
using Target = ConsequentialRiskTargetV1;
using Decision = ConsequentialRiskDecisionRequestV1::Decision;
namespace Codec = ComputerUseRiskConfirmationCodec;

// The rule table stores a function in each row, and a test column needs a type known to Qt's
// meta-type system. The alias Change used there names this same type, so this one declaration
// serves it.
Q_DECLARE_METATYPE(std::function<void(vantor::ConsequentialRiskTargetV1 &)>)

namespace {

// Gives a time relative to the fixed clock in the one form the expiry check accepts: whole seconds
// and a capital Z. The Z in the format is a quoted literal and converts nothing, so toUTC() has to
// come first.
QString after(qint64 seconds)
{
    return kNow.addSecs(seconds).toUTC().toString(u"yyyy-MM-ddTHH:mm:ss'Z'"_qs);
}

// A detail built by hand that passes each check. Its kind is Send and only the send part is
// filled, which is what the tagged union demands. Tests take a new copy for each case, so one
// change cannot leak into the next.
ConsequentialRiskDetailV1 validDetail()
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

// Agrees with validDetail() in kind, intent ID and expiry. Changing one of these on either side is
// enough for a markerMismatch.
ConsequentialRiskMarkerV1 marker()
{
    return {1, true, ConsequentialRiskKindV1::Send, kIntent, kExpiry};
}

// `text` with its first `from` replaced by `to`.
QByteArray with(QByteArray text, const char *from, const char *to)
{
    // Only the first match is replaced, so a caller has to pass enough text to hit the right
    // member: "'x': 0," finds the source pixel and "'x': 100.0" the quartz point. Spaces count as
    // well. The assertion stops a row whose pattern no longer occurs, which would otherwise test
    // something other than its name says.
    const qsizetype at = text.indexOf(js(from));
    Q_ASSERT(at >= 0);
    return text.replace(at, qsizetype(js(from).size()), js(to));
}

// Decodes against the standard marker and clock. Cases that need another kind in the marker, such
// as a purchase, have to call the decoder themselves.
QString decodeDetailOutcome(const QByteArray &bytes)
{
    return outcome([&] { Codec::decodeDetail(bytes, marker(), kNow); });
}

} // namespace

// Slots ending in _data supply rows for the slot of the same name. Where a row expects the word
// "reader", the exact message is not fixed; the test then asks only for an invalidJSON error that
// is not about differing keys.
class TestConsequentialRisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorsCompareByCaseAndPayload()
    {
        QCOMPARE(WireError::invalidField(u"a"_qs), WireError::invalidField(u"a"_qs));
        QVERIFY(!(WireError::invalidField(u"a"_qs) == WireError::invalidField(u"b"_qs)));
        // The same payload under another case must not be equal, so comparing the text alone would
        // be too weak.
        QVERIFY(!(WireError::invalidField(u"a"_qs) == WireError::invalidJSON(u"a"_qs)));
        QVERIFY(!(WireError::unsupportedSchemaVersion(2)
                  == WireError::unsupportedSchemaVersion(3)));
        QVERIFY(WireError::expired() == WireError::expired());
        QVERIFY(!(WireError::expired() == WireError::expiryTooFar()));
        QVERIFY(ServiceError::responseTooLarge(70000, 65536)
                == ServiceError::responseTooLarge(70000, 65536));
        QVERIFY(!(ServiceError::responseTooLarge(70000, 65536)
                  == ServiceError::responseTooLarge(70001, 65536)));
        QVERIFY(ServiceError::serviceFailure(500, u"busy"_qs)
                == ServiceError::serviceFailure(500, u"busy"_qs));
        // A failure without a message differs from one with a message, even when the status is the
        // same.
        QVERIFY(!(ServiceError::serviceFailure(500, u"busy"_qs)
                  == ServiceError::serviceFailure(500, std::nullopt)));
        QVERIFY(!(ServiceError::intentNotFound() == ServiceError::intentUnavailable()));
        QCOMPARE(ServiceError::intentExpired().kind(), ServiceError::Kind::IntentExpired);
    }

    void intentIDs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("canonical") << kIntent << true;
        // After the prefix come 22 characters of URL-safe base64. They hold 132 bits, four more
        // than 16 bytes need, so the last character must have its low four bits clear. That leaves
        // A, Q, g and w.
        QTest::newRow("last character A") << u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs << true;
        QTest::newRow("url-safe characters") << u"cri_-_-_-_-_-_-_-_-_-_-_-w"_qs << true;
        // The letter h has the value 33, binary 100001, so a spare bit is set. A lenient decoder
        // would read the same bytes as for g (32), and one intent would then have two spellings.
        QTest::newRow("non-canonical last character") << u"cri_WlpaWlpaWlpaWlpaWlpaWh"_qs << false;
        QTest::newRow("other prefix") << u"crx_WlpaWlpaWlpaWlpaWlpaWg"_qs << false;
        QTest::newRow("21 characters") << u"cri_WlpaWlpaWlpaWlpaWlpaW"_qs << false;
        QTest::newRow("23 characters") << u"cri_WlpaWlpaWlpaWlpaWlpaWgA"_qs << false;
        // Plus and slash belong to the ordinary base64 alphabet; only minus and underscore take
        // their place here.
        QTest::newRow("plus") << u"cri_+lpaWlpaWlpaWlpaWlpaWg"_qs << false;
        QTest::newRow("slash") << u"cri_/lpaWlpaWlpaWlpaWlpaWg"_qs << false;
        QTest::newRow("padding") << u"cri_WlpaWlpaWlpaWlpaWlpa=g"_qs << false;
        // The accented letter counts as one character, so the length is still 22 and the alphabet
        // check has to refuse it.
        QTest::newRow("non-ASCII") << u"cri_WlpaWlpaWlpaWlpaWlpa\u00e9g"_qs << false;
    }
    void intentIDs()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        // The free function and the factory must agree on each ID. A request made with create()
        // therefore cannot hold a malformed one.
        QCOMPARE(outcome([&] { validateRiskIntentID(id); }),
                 valid ? u"none"_qs : u"invalidIntentID"_qs);
        QCOMPARE(outcome([&] { ConsequentialRiskDecisionRequestV1::create(id, Decision::Allow); }),
                 valid ? u"none"_qs : u"invalidIntentID"_qs);
    }

    void expiries_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<qint64>("window");
        QTest::addColumn<QString>("error");
        // The form is judged before the clock. 30 February 2025 lies well in the past, yet the row
        // expects the form error and not "expired".
        const QString form = u"invalidField(expires_at)"_qs;
        QTest::newRow("fraction") << u"2025-06-15T12:04:00.5Z"_qs << qint64(300) << form;
        QTest::newRow("lower-case z") << u"2025-06-15T12:04:00z"_qs << qint64(300) << form;
        QTest::newRow("lower-case t") << u"2025-06-15t12:04:00Z"_qs << qint64(300) << form;
        QTest::newRow("zone offset") << u"2025-06-15T12:04:00+00:00"_qs << qint64(300) << form;
        QTest::newRow("30 February") << u"2025-02-30T12:04:00Z"_qs << qint64(300) << form;
        // ISO 8601 has allowed 24:00:00 for midnight at the end of a day, and some date parsers
        // accept it. It is refused here, as is second 60, so that a moment has one spelling.
        QTest::newRow("hour 24") << u"2025-06-15T24:00:00Z"_qs << qint64(300) << form;
        QTest::newRow("leap second") << u"2025-06-15T12:03:60Z"_qs << qint64(300) << form;
        QTest::newRow("sign in a digit") << u"2025-06-15T12:0-:00Z"_qs << qint64(300) << form;
        // The valid range leaves out the present and includes the far end: now < expiry <= now +
        // window. With a window of 300, an expiry at 0 s is expired, 300 s passes and 301 s is too
        // far.
        QTest::newRow("equal to now") << after(0) << qint64(300) << u"expired"_qs;
        QTest::newRow("in the past") << after(-1) << qint64(300) << u"expired"_qs;
        QTest::newRow("300 s ahead") << after(300) << qint64(300) << u"none"_qs;
        QTest::newRow("301 s ahead") << after(301) << qint64(300) << u"expiryTooFar"_qs;
        // The same check serves grants with a shorter window, so the limit is a parameter: 10 s
        // passes and 11 s does not.
        QTest::newRow("grant 10 s ahead") << after(10) << qint64(10) << u"none"_qs;
        QTest::newRow("grant 11 s ahead") << after(11) << qint64(10) << u"expiryTooFar"_qs;
        // This date exists because 2024 is a leap year. It gets past the calendar check and fails
        // only on the clock, which tells the two checks apart.
        QTest::newRow("29 February of a leap year")
                << u"2024-02-29T12:00:00Z"_qs << qint64(300) << u"expired"_qs;
    }
    void expiries()
    {
        QFETCH(QString, expiry);
        QFETCH(qint64, window);
        QFETCH(QString, error);
        QCOMPARE(outcome([&] { validateRiskExpiry(expiry, kNow, window); }), error);
    }

    void frameTimestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Unlike an expiry, a frame time may carry a fraction. It needs at least one digit and at
        // most nine, so a bare point and ten digits are both refused.
        QTest::newRow("whole seconds") << u"2025-06-15T12:10:00Z"_qs << true;
        QTest::newRow("nine digits") << u"2025-06-15T12:10:00.123456789Z"_qs << true;
        QTest::newRow("ten digits") << u"2025-06-15T12:10:00.1234567890Z"_qs << false;
        QTest::newRow("point without digits") << u"2025-06-15T12:10:00.Z"_qs << false;
        QTest::newRow("zone offset") << u"2025-06-15T12:10:00+01:00"_qs << false;
        QTest::newRow("31 April") << u"2025-04-31T12:10:00Z"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void frameTimestamps()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The parser takes no field name and reports this fixed path itself, whereas
        // parseRiskTimestamp() is given the path by its caller.
        QCOMPARE(outcome([&] { parseFrameTimestamp(text); }),
                 valid ? u"none"_qs
                       : u"invalidField(target.coordinate_authority.frame_expires_at)"_qs);
    }

    // Nine fraction digits order correctly, also past the millisecond.
    void frameTimestampsKeepNanoseconds()
    {
        // These two times differ by one nanosecond. QDateTime keeps only milliseconds, so going
        // through it would make them equal.
        QVERIFY(parseFrameTimestamp(u"2025-06-15T12:10:00.000000002Z")
                > parseFrameTimestamp(u"2025-06-15T12:10:00.000000001Z"));
        // A short fraction is filled up with zeros on the right: .5 means 500000000 ns, not 5 ns.
        QVERIFY(parseFrameTimestamp(u"2025-06-15T12:10:00.5Z")
                == parseFrameTimestamp(u"2025-06-15T12:10:00.500000000Z"));
        // Both parsers return values that can be compared with each other, which is needed to hold
        // an intent's expiry against that of its frame.
        QVERIFY(parseRiskTimestamp(u"2025-06-15T12:10:01Z", u"p"_qs)
                > parseFrameTimestamp(u"2025-06-15T12:10:00.999999999Z"));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"Mail"_qs << true;
        QTest::newRow("interior space") << u"Ann Lee"_qs << true;
        QTest::newRow("empty") << QString() << false;
        // White space is refused at either end, and the Unicode kinds count too: no-break space,
        // line separator and next line. A space inside the label is fine.
        QTest::newRow("trailing space") << u"Mail "_qs << false;
        QTest::newRow("leading no-break space") << u"\u00a0Mail"_qs << false;
        QTest::newRow("trailing line separator") << u"Mail\u2028"_qs << false;
        QTest::newRow("trailing next line") << u"Mail\u0085"_qs << false;
        // Control characters are refused at any position, not only at the ends.
        QTest::newRow("tab inside") << u"Ma\til"_qs << false;
        QTest::newRow("DEL inside") << u"Ma\u007fil"_qs << false;
        QTest::newRow("128 scalars") << QString(128, u'a') << true;
        QTest::newRow("129 scalars") << QString(129, u'a') << false;
        // The limit counts Unicode scalars. This emoji takes two UTF-16 units, so 128 of them give
        // a QString of size 256 that is still valid; checking size() against 128 would refuse it.
        QTest::newRow("128 scalars beyond the BMP")
                << QString(u"\U0001F600"_qs).repeated(128) << true;
        QTest::newRow("129 scalars beyond the BMP")
                << QString(u"\U0001F600"_qs).repeated(129) << false;
    }
    void labels()
    {
        QFETCH(QString, label);
        QFETCH(bool, valid);
        QCOMPARE(outcome([&] { validateRiskLabel(label, u"send.destination_label"_qs); }),
                 valid ? u"none"_qs : u"invalidField(send.destination_label)"_qs);
    }

    // The fourteen target rules, in order; each row breaks one.
    void targetRules_data()
    {
        using Change = std::function<void(Target &)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("error");
        // Taking the lambda as a Change converts it to std::function before it is streamed. The
        // type streamed into a row has to match the type of the column.
        const auto row = [](const char *name, Change change, const char *error) {
            QTest::newRow(name) << change << QString::fromLatin1(error);
        };
        row(
                "valid", [](Target &) {}, "none");
        row(
                "bundle id with _", [](Target &t) { t.bundleID = u"com.ex_ample"_qs; },
                "invalidField(target.bundle_id)");
        // The ID passes its own rule, but the stored digest was made for the old one. In this
        // table targetDigestMismatch therefore means that the field rules passed, since the digest
        // is compared after them.
        row(
                "bundle id of 255", [](Target &t) { t.bundleID = QString(255, u'a'); },
                "targetDigestMismatch");
        row(
                "bundle id of 256", [](Target &t) { t.bundleID = QString(256, u'a'); },
                "invalidField(target.bundle_id)");
        row(
                "app name trailing space", [](Target &t) { t.appName = u"Mail "_qs; },
                "invalidField(target.app_name)");
        // The process ID must fit a signed 32-bit integer and be positive, so 1 to 2147483647. The
        // window ID shares the same error, which is why both names appear in it.
        row(
                "pid 2147483648", [](Target &t) { t.pid = 2147483648; },
                "invalidField(target.pid/window_id)");
        row(
                "pid 0", [](Target &t) { t.pid = 0; }, "invalidField(target.pid/window_id)");
        row(
                "window id 0", [](Target &t) { t.windowID = 0; },
                "invalidField(target.pid/window_id)");
        row(
                "state id upper-case", [](Target &t) { t.stateID = u"s_0123456789ABCDEF"_qs; },
                "invalidField(target.state_id)");
        row(
                "action kind", [](Target &t) { t.actionKind = u"tap"_qs; },
                "invalidField(target.action_kind)");
        row(
                "execution path", [](Target &t) { t.executionPath = u"keyboard"_qs; },
                "invalidField(target.execution_path)");
        // Path, action and authority depend on each other. An accessibility action must not carry
        // a coordinate authority, since it does not act by position; the fixture still has one
        // here.
        row(
                "accessibility with authority",
                [](Target &t) { t.executionPath = u"accessibility"_qs; },
                "invalidField(target.execution_path/coordinate_authority)");
        // The other half of that rule: a synthetic action needs an authority and may not be a
        // press. Both breaches give the same error, so the next row expects this text as well.
        row(
                "synthetic press", [](Target &t) { t.actionKind = u"press"_qs; },
                "invalidField(target.execution_path/action_kind)");
        row(
                "synthetic without authority", [](Target &t) { t.coordinateAuthority.reset(); },
                "invalidField(target.execution_path/action_kind)");
        // The path has to lead to something beneath the window, so the root alone fails. The next
        // row has a proper child but starts at window[1], which is refused too.
        row(
                "element path",
                [](Target &t) { t.coordinateAuthority->elementPath = u"window[0]"_qs; },
                "invalidField(target.coordinate_authority.element_path)");
        row(
                "element path of another root",
                [](Target &t) { t.coordinateAuthority->elementPath = u"window[1]/AXButton[0]"_qs; },
                "invalidField(target.coordinate_authority.element_path)");
        // The prefix must be followed by at least one character. The frame ID and the image hash
        // share one error.
        row(
                "frame id prefix alone",
                [](Target &t) { t.coordinateAuthority->frameID = u"frame-"_qs; },
                "invalidField(target.coordinate_authority.frame/image)");
        row(
                "image hash upper-case",
                [](Target &t) { t.coordinateAuthority->finalImageSHA256 = QString(64, u'A'); },
                "invalidField(target.coordinate_authority.frame/image)");
        row(
                "frame expiry of ten digits",
                [](Target &t) {
                    t.coordinateAuthority->frameExpiresAt = u"2025-06-15T12:10:00.1234567890Z"_qs;
                },
                "invalidField(target.coordinate_authority.frame_expires_at)");
        // The boot ID may contain a colon, as the fixture's "boot:7" does, but may not start with
        // one.
        row(
                "helper boot id", [](Target &t) { t.coordinateAuthority->helperBootID = u":x"_qs; },
                "invalidField(target.coordinate_authority)");
        row(
                "display id 0", [](Target &t) { t.coordinateAuthority->displayID = 0; },
                "invalidField(target.coordinate_authority)");
        // Pixel coordinates run from 0 to 2147483647. The valid fixture already uses both ends, so
        // these two rows step just outside them.
        row(
                "source pixel x -1", [](Target &t) { t.coordinateAuthority->sourcePixel.x = -1; },
                "invalidField(target.coordinate_authority)");
        row(
                "source pixel y 2147483648",
                [](Target &t) { t.coordinateAuthority->sourcePixel.y = 2147483648; },
                "invalidField(target.coordinate_authority)");
        // A quartz point may be fractional but has to be finite: NaN has no JSON form, so no
        // canonical text could stand for it.
        row(
                "quartz point NaN",
                [](Target &t) {
                    t.coordinateAuthority->quartzPoint.x = std::numeric_limits<double>::quiet_NaN();
                },
                "invalidField(target.coordinate_authority)");
        row(
                "element ref e alone", [](Target &t) { t.elementRef = u"e"_qs; },
                "invalidField(target.element_ref)");
        row(
                "element ref E0", [](Target &t) { t.elementRef = u"E0"_qs; },
                "invalidField(target.element_ref)");
        row(
                "element ref e1a", [](Target &t) { t.elementRef = u"e1a"_qs; },
                "invalidField(target.element_ref)");
        // This character is a digit to QChar::isDigit(), so the rule has to compare with 0 to 9
        // directly.
        row(
                "element ref with an Arabic-Indic digit",
                [](Target &t) { t.elementRef = u"e\u0661"_qs; },
                "invalidField(target.element_ref)");
        // Leading zeros are allowed. The form passes and only the digest, made for another
        // reference, disagrees.
        row(
                "element ref of several digits", [](Target &t) { t.elementRef = u"e0123"_qs; },
                "targetDigestMismatch");
        row(
                "role AX alone", [](Target &t) { t.role = u"AX"_qs; }, "invalidField(target.role)");
        // The limit of 64 bytes includes the AX prefix: 2 + 63 makes 65.
        row(
                "role of 65 bytes", [](Target &t) { t.role = u"AX"_qs + QString(63, u'a'); },
                "invalidField(target.role)");
        row(
                "fingerprint", [](Target &t) { t.fingerprint = u"axf_0"_qs; },
                "invalidField(target.fingerprint)");
        // A digest in capitals is refused for its form before any comparison, so it is never
        // matched regardless of case.
        row(
                "digest upper-case", [](Target &t) { t.targetDigest = t.targetDigest.toUpper(); },
                "invalidField(target.target_digest)");
        row(
                "digest of another target",
                [](Target &t) { t.targetDigest = u"tdv1_"_qs + QString(64, u'0'); },
                "targetDigestMismatch");
        // The new generation is valid in itself. The row shows that a value nested deep in the
        // authority is covered by the digest.
        row(
                "generation changed",
                [](Target &t) { t.coordinateAuthority->topologyReference.generation = 1; },
                "targetDigestMismatch");
        row(
                "pid changed", [](Target &t) { t.pid = 2; }, "targetDigestMismatch");
    }
    void targetRules()
    {
        QFETCH(std::function<void(Target &)>, change);
        QFETCH(QString, error);
        // The change is applied to a new fixture for each row, so rows cannot affect one another.
        Target target = syntheticTarget();
        change(target);
        QCOMPARE(outcome([&] { target.validate(); }), error);
    }

    // The canonical text byte for byte, and the digest over the tag and that
    // text (computed independently of this code).
    void canonicalTextAndDigest()
    {
        Target accessible = syntheticTarget();
        accessible.appName = u"Mail <&> / \u00e9\u001f\u2028"_qs;
        accessible.pid = 4242;
        accessible.windowID = 77;
        accessible.actionKind = u"press"_qs;
        accessible.executionPath = u"accessibility"_qs;
        accessible.elementRef = u"e12"_qs;
        // Without an authority the text still ends in "coordinate_authority":null. Leaving the
        // member out would give different bytes and so a different digest.
        accessible.coordinateAuthority.reset();
        QCOMPARE(accessible.canonicalText(),
                 QByteArray("{\"bundle_id\":\"com.example.mail\",\"app_name\":\"Mail "
                            "\\u003c\\u0026\\u003e / \xc3\xa9\\u001f\\u2028\",\"pid\":4242,"
                            "\"window_id\":77,\"state_id\":\"s_0123456789abcdef\","
                            "\"action_kind\":\"press\",\"execution_path\":\"accessibility\","
                            "\"element_ref\":\"e12\",\"role\":\"AXButton\",\"fingerprint\":\"")
                         + kFingerprint.toLatin1() + "\",\"coordinate_authority\":null}");
        // The digest is the tdv1_ prefix and 64 lower-case hex digits. As it is taken over bytes,
        // reordering members or adding a space to the canonical text would change it.
        QCOMPARE(accessible.computeDigest(),
                 u"tdv1_d35165834edeb8d3d2c28273cdcb390d15df1b4e54569a9e06315aaaa4a0b17a"_qs);

        const Target synthetic = syntheticTarget();
        // The generation is the largest unsigned 64-bit number and must appear in full; passing it
        // through a double would round it. The quartz values show the short forms: 100 without a
        // fraction, and 1.5e-7.
        QCOMPARE(authority().canonicalJSON().toUtf8(),
                 QByteArray("{\"element_path\":\"window[0]/AXGroup[1]/AXButton[3]\","
                            "\"frame_id\":\"frame-abc.1\","
                            "\"frame_expires_at\":\"2025-06-15T12:10:00.123456789Z\","
                            "\"final_image_sha256\":\"fedcba9876543210fedcba9876543210"
                            "fedcba9876543210fedcba9876543210\",\"topology_ref\":{\"topology_id\":"
                            "\"topo-1\",\"generation\":18446744073709551615},\"helper_boot_id\":"
                            "\"boot:7\",\"display_id\":69733382,\"source_pixel\":{\"x\":0,"
                            "\"y\":2147483647},\"quartz_point\":{\"x\":100,\"y\":1.5e-7}}"));
        // The authority's own text is embedded unchanged as the last member, so its canonical form
        // has to be right on its own as well.
        QVERIFY(synthetic.canonicalText().endsWith(
                QByteArray(QByteArray(",\"coordinate_authority\":")
                           + authority().canonicalJSON().toUtf8() + "}")));
        QCOMPARE(synthetic.computeDigest(), kSyntheticDigest);
        // sizeof counts the zero byte that ends the array, at index 35, so the tag is 36 bytes
        // long with it. Turning the array into a pointer would make sizeof give the size of the
        // pointer.
        QCOMPARE(sizeof(kRiskTargetDigestTag), size_t(36));
        QCOMPARE(kRiskTargetDigestTag[35], '\0');
    }

    // A target reads "coordinate_authority" whether null or not, but the
    // member must be there.
    void targetNeedsTheAuthorityMember()
    {
        Target target = syntheticTarget();
        target.actionKind = u"press"_qs;
        target.executionPath = u"accessibility"_qs;
        target.coordinateAuthority.reset();
        // The digest depends on the other fields, so it has to be computed after the last of them
        // is set.
        target.targetDigest = target.computeDigest();
        const QByteArray text =
                js("{'bundle_id':'com.example.mail','app_name':'Mail','pid':1,"
                   "'window_id':4294967295,'state_id':'s_0123456789abcdef','action_kind':'press',"
                   "'execution_path':'accessibility','element_ref':'e0','role':'AXButton',"
                   "'fingerprint':'%f','coordinate_authority':null,'target_digest':'%d'}")
                        .replace("%f", kFingerprint.toLatin1())
                        .replace("%d", target.targetDigest.toLatin1());
        QCOMPARE(Target::fromJson(json::parseObject(text)), target);
        // Taking the member out leaves eleven keys against twelve expected, and the message lists
        // both sets in sorted order. Without this check, a missing authority could pass for a null
        // one.
        QCOMPARE(outcome([&] {
                     Target::fromJson(json::parseObject(
                             QByteArray(text).replace("\"coordinate_authority\":null,", "")));
                 }),
                 u"invalidJSON(target keys differ: expected [\"action_kind\", \"app_name\", "
                 "\"bundle_id\", \"coordinate_authority\", \"element_ref\", "
                 "\"execution_path\", \"fingerprint\", \"pid\", \"role\", \"state_id\", "
                 "\"target_digest\", \"window_id\"], got [\"action_kind\", \"app_name\", "
                 "\"bundle_id\", \"element_ref\", \"execution_path\", \"fingerprint\", "
                 "\"pid\", \"role\", \"state_id\", \"target_digest\", \"window_id\"])"_qs);
    }

    // The engine writes a negative zero as "-0", and its sign is part of the
    // digest: the detail reads it as negative zero.
    void negativeZeroQuartzCoordinate()
    {
        Target target = syntheticTarget();
        target.coordinateAuthority->quartzPoint = {-0.0, 1.5e-7};
        const QByteArray digest = target.computeDigest().toLatin1();
        QVERIFY(digest != kSyntheticDigest.toLatin1());
        // The digest field is replaced in the record and then in the JSON text, so that decoding
        // fails only if the sign gets lost on the way.
        target.targetDigest = QString::fromLatin1(digest);
        const QByteArray bytes = with(detailJson(), "'x': 100.0", "'x': -0")
                                         .replace(kSyntheticDigest.toLatin1(), digest);
        QList<qsizetype> zeroes;
        // The scanner is given the paths of both quartz members and fills the list with byte
        // offsets of negative zeros. Only x is written as -0; y is 1.5e-7, so exactly one offset
        // is expected.
        StrictJSONScanner::scanDocument(bytes, true,
                                        {u"target.coordinate_authority.quartz_point.x"_qs,
                                         u"target.coordinate_authority.quartz_point.y"_qs},
                                        {}, &zeroes);
        QCOMPARE(zeroes, QList<qsizetype> {bytes.indexOf("-0,")});
        QCOMPARE(decodeDetailOutcome(bytes), u"none"_qs);
        const auto read = Codec::decodeDetail(bytes, marker(), kNow);
        // An ordinary comparison holds -0.0 and 0.0 equal, so the sign bit has to be examined by
        // itself.
        QVERIFY(std::signbit(read.target.coordinateAuthority->quartzPoint.x));
        QCOMPARE(read.target, target);
    }

    void canonicalNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("100") << 100.0 << u"100"_qs;
        QTest::newRow("0.5") << 0.5 << u"0.5"_qs;
        QTest::newRow("-12.25") << -12.25 << u"-12.25"_qs;
        // Plain notation reaches down to 0.000001; the next power, 1e-7, switches to an exponent.
        // At the other end 1e20 is written out in full and 1e21 becomes 1e+21, with a plus sign.
        QTest::newRow("1e-6") << 1e-6 << u"0.000001"_qs;
        QTest::newRow("1e-7") << 1e-7 << u"1e-7"_qs;
        QTest::newRow("1.5e-7") << 1.5e-7 << u"1.5e-7"_qs;
        QTest::newRow("1e21") << 1e21 << u"1e+21"_qs;
        QTest::newRow("1e20") << 1e20 << u"100000000000000000000"_qs;
        QTest::newRow("123456789e13") << 1.23456789e21 << u"1.23456789e+21"_qs;
        QTest::newRow("5e-324") << 5e-324 << u"5e-324"_qs;
        QTest::newRow("max") << std::numeric_limits<double>::max() << u"1.7976931348623157e+308"_qs;
        QTest::newRow("0.1") << 0.1 << u"0.1"_qs;
        // The text has just enough digits to read back as the same double: sixteen for a third,
        // but only one for 0.1.
        QTest::newRow("1/3") << 1.0 / 3 << u"0.3333333333333333"_qs;
        QTest::newRow("123.456") << 123.456 << u"123.456"_qs;
        // The magnitude is 1.234e-6, just above the lower limit, so a negative number stays plain
        // too.
        QTest::newRow("-0.000001234") << -0.000001234 << u"-0.000001234"_qs;
        QTest::newRow("0") << 0.0 << u"0"_qs;
        // The sign of zero is kept. Dropping it would give two different values the same text and
        // the same digest.
        QTest::newRow("-0") << -0.0 << u"-0"_qs;
    }
    void canonicalNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(canonicalJSONNumber(value), text);
    }

    void canonicalStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("empty") << QString() << u"\"\""_qs;
        QTest::newRow("html characters") << u"a<b&c/d>"_qs << u"\"a\\u003cb\\u0026c/d\\u003e\""_qs;
        QTest::newRow("short escapes") << u"\b\t\n\f\r\"\\"_qs << u"\"\\b\\t\\n\\f\\r\\\"\\\\\""_qs;
        // Controls without a short escape take four lower-case hex digits; capitals would be other
        // bytes.
        QTest::newRow("other controls")
                << u"\u0001\u001b\u001f"_qs << u"\"\\u0001\\u001b\\u001f\""_qs;
        // DEL and characters beyond ASCII go in unescaped. The two separators in the next row are
        // the exception.
        QTest::newRow("DEL, no-break space, accents and emoji")
                << u"\u007f\u00a0\u00e9\U0001F600"_qs << u"\"\u007f\u00a0\u00e9\U0001F600\""_qs;
        QTest::newRow("line and paragraph separators")
                << u"\u2028\u2029"_qs << u"\"\\u2028\\u2029\""_qs;
    }
    void canonicalStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalJSONString(text), canonical);
    }

    void hexBytes()
    {
        // The length is given because the data contains a zero byte, at which a plain C string
        // would end. Each byte gives two digits, so 0x0a becomes "0a" and not "a".
        QCOMPARE(hexByteStrings(QByteArray("\x0a\xff\x00\x10", 4)),
                 (QStringList {u"0a"_qs, u"ff"_qs, u"00"_qs, u"10"_qs}));
        const QByteArray sha = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
        QCOMPARE(hexByteStrings(sha).join(QString()), QString::fromLatin1(sha.toHex()));
    }

    void exactKeySetMessage()
    {
        // One key is missing and one is unknown. The x stands second in the text but last in the
        // message, since the keys are reported sorted.
        const QByteArray send =
                js("{'destination_kind':'recipient','x':1,'destination_label':'A'}");
        QCOMPARE(decodeDetailOutcome(with(detailJson(),
                                          "{'destination_kind': 'recipient', 'destination_label': "
                                          "'Ann', 'payload_kind': 'current_composer'}",
                                          send.constData())),
                 u"invalidJSON(send keys differ: expected [\"destination_kind\", "
                 "\"destination_label\", \"payload_kind\"], got [\"destination_kind\", "
                 "\"destination_label\", \"x\"])"_qs);
    }

    // The detail against the clock and the marker, after the structure.
    void detailRules()
    {
        QCOMPARE(outcome([] { validDetail().validate(kNow, marker()); }), u"none"_qs);
        // Without a marker the comparison with it is skipped, and the clock and structure are
        // still checked.
        QCOMPARE(outcome([] { validDetail().validate(kNow, std::nullopt); }), u"none"_qs);
        auto d = validDetail();
        // Send and purchase are now both filled. Exactly the part named by the kind may be
        // present; the next case fills none and fails the same way.
        d.purchaseDetail = ConsequentialPurchaseDetailV1 {u"Shop"_qs, u"Item"_qs, 1, u"EUR"_qs};
        QCOMPARE(outcome([&] { d.validate(kNow, marker()); }), u"invalidTaggedUnion"_qs);
        d = validDetail();
        d.sendDetail.reset();
        QCOMPARE(outcome([&] { d.validateStructure(); }), u"invalidTaggedUnion"_qs);
        d = validDetail();
        // Both the version and the request ID are wrong, and the version must be the one reported.
        // The case after it repairs the version, and the request ID comes to light.
        d.schemaVersion = 2;
        d.requestID = u"-bad"_qs;
        QCOMPARE(outcome([&] { d.validateStructure(); }), u"unsupportedSchemaVersion(2)"_qs);
        d = validDetail();
        d.requestID = u"-bad"_qs;
        QCOMPARE(outcome([&] { d.validateStructure(); }), u"invalidField(request_id)"_qs);
        // The frame expires at 12:10:00.123456789: an intent one second
        // beyond it is refused, whatever the clock says.
        d = validDetail();
        // The frame now ends one nanosecond before the intent's 12:04:00. The digest is computed
        // again on the next line; otherwise its mismatch would be reported instead.
        d.target.coordinateAuthority->frameExpiresAt = u"2025-06-15T12:03:59.999999999Z"_qs;
        d.target.targetDigest = d.target.computeDigest();
        QCOMPARE(outcome([&] { d.validate(kNow, std::nullopt); }),
                 u"invalidField(target.coordinate_authority.frame_expires_at)"_qs);
        // Equal times are accepted, so the intent may last as long as its frame but no longer.
        d.target.coordinateAuthority->frameExpiresAt = u"2025-06-15T12:04:00Z"_qs;
        d.target.targetDigest = d.target.computeDigest();
        QCOMPARE(outcome([&] { d.validate(kNow, std::nullopt); }), u"none"_qs);
        // This marker is valid in itself and differs only in its expiry, so the error can come
        // only from comparing the two.
        auto other = marker();
        other.expiresAt = after(200);
        QCOMPARE(outcome([&] { validDetail().validate(kNow, other); }), u"markerMismatch"_qs);
        other = marker();
        other.kind = ConsequentialRiskKindV1::Delete;
        QCOMPARE(outcome([&] { validDetail().validate(kNow, other); }), u"markerMismatch"_qs);
        // After 240 seconds the intent's own expiry has been reached, although marker and detail
        // still agree.
        QCOMPARE(outcome([] { validDetail().validate(kNow.addSecs(240), marker()); }),
                 u"expired"_qs);
    }

    void markerRules()
    {
        QCOMPARE(outcome([] {
                     // The version and the required flag are both wrong; the version is reported
                     // first. The next case corrects it, and the flag is refused.
                     ConsequentialRiskMarkerV1::create(2, false, ConsequentialRiskKindV1::Send,
                                                       kIntent, kExpiry, kNow);
                 }),
                 u"unsupportedSchemaVersion(2)"_qs);
        QCOMPARE(outcome([] {
                     ConsequentialRiskMarkerV1::create(1, false, ConsequentialRiskKindV1::Send,
                                                       kIntent, kExpiry, kNow);
                 }),
                 u"invalidField(required)"_qs);
        QCOMPARE(ConsequentialRiskMarkerV1::create(1, true, ConsequentialRiskKindV1::Purchase,
                                                   kIntent, kExpiry, kNow)
                         .kind,
                 ConsequentialRiskKindV1::Purchase);
        QCOMPARE(outcome([] { marker().validate(kNow.addSecs(240)); }), u"expired"_qs);
    }

    // Stage one (scan), stage two (structure, exact keys, field rules), stage
    // three (clock and marker), and the first failure wins.
    void decodeDetail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray base = detailJson();
        const auto row = [&](const char *name, const char *from, const char *to,
                             const char *error) {
            // Each row edits the valid document in one place, so whatever error follows belongs to
            // that edit.
            QTest::newRow(name) << with(base, from, to) << QString::fromUtf8(error);
        };
        QTest::newRow("valid") << base << u"none"_qs;
        // The quartz point may have a fraction, so 100.25 gets through the scan and the field
        // rules, and only the digest notices the change.
        row("quartz x with a fraction", "'x': 100.0", "'x': 100.25", "targetDigestMismatch");
        row("source pixel x with a fraction", "'x': 0,", "'x': 12.5,",
            "invalidJSON(invalid or non-integer primitive)");
        // 1e3 equals a whole number, but integer members must also be written as integers, without
        // a fraction or an exponent.
        row("display id 1e3", "69733382", "1e3", "invalidJSON(invalid or non-integer primitive)");
        // As an integer -1 passes the scan and fails the field rule. The error names source_pixel,
        // while validating a finished target names only the authority: the nested record is
        // checked as it is read.
        row("source pixel x -1", "'x': 0,", "'x': -1,",
            "invalidField(target.coordinate_authority.source_pixel)");
        row("quartz point with a third member", "'y': 1.5e-7}", "'y': 1.5e-7, 'z': 1}",
            "invalidJSON(target.coordinate_authority.quartz_point keys differ: expected [\"x\", "
            "\"y\"], got [\"x\", \"y\", \"z\"])");
        row("generation 0", "18446744073709551615", "0",
            "invalidField(target.coordinate_authority.topology_ref)");
        row("topology id starting with -", "'topo-1'", "'-topo'",
            "invalidField(target.coordinate_authority.topology_ref)");
        // One more than the largest unsigned 64-bit number. It must be refused and not wrapped to
        // 0 or rounded.
        row("generation beyond 64 bits", "18446744073709551615", "18446744073709551616", "reader");
        row("window id beyond 32 bits", "4294967295", "4294967296", "reader");
        row("detail with an extra member", "'request_id'", "'x': 1, 'request_id'",
            "invalidJSON(detail keys differ: expected [\"delete\", \"expires_at\", \"intent_id\", "
            "\"kind\", \"purchase\", \"request_id\", \"schema_version\", \"send\", \"target\"], "
            "got [\"delete\", \"expires_at\", \"intent_id\", \"kind\", \"purchase\", "
            "\"request_id\", \"schema_version\", \"send\", \"target\", \"x\"])");
        // The parts that do not apply must be present as null. Leaving one out is a key error and
        // not another way to write null.
        row("detail without purchase", ", 'purchase': null", "",
            "invalidJSON(detail keys differ: expected [\"delete\", \"expires_at\", \"intent_id\", "
            "\"kind\", \"purchase\", \"request_id\", \"schema_version\", \"send\", \"target\"], "
            "got [\"delete\", \"expires_at\", \"intent_id\", \"kind\", \"request_id\", "
            "\"schema_version\", \"send\", \"target\"])");
        // The digest covers the target only, so changing the detail's version leaves it right and
        // the version check is reached.
        row("schema 2 with the right digest", "'schema_version': 1", "'schema_version': 2",
            "unsupportedSchemaVersion(2)");
        // With both wrong the digest is reported: the target is validated while it is being read,
        // before the detail looks at its own version.
        QTest::newRow("schema 2 and a wrong digest") << with(
                with(base, "'schema_version': 1", "'schema_version': 2"), "'tdv1_95", "'tdv1_96")
                                                     << u"targetDigestMismatch"_qs;
        row("destination kind in another case", "'recipient'", "'Recipient'",
            "invalidField(send.destination_kind)");
        row("payload kind", "'current_composer'", "'clipboard'", "invalidField(send.payload_kind)");
        // The tab is written as a JSON escape, which is legal text. It becomes a control character
        // only once decoded, and the label rule then refuses it.
        row("destination label with a tab", "'Ann'", "'A\\tn'",
            "invalidField(send.destination_label)");
        row("kind outside the raw values", "'kind': 'send'", "'kind': 'post'", "reader");
        // The purchase is valid in itself and send is still there, so only the rule of a single
        // part can fail.
        row("kind send with a purchase", "'purchase': null",
            "'purchase': {'merchant_label':'Shop','item_label':'Item','amount_minor':1,"
            "'currency':'EUR'}",
            "invalidTaggedUnion");
        row("expiry with a fraction", "'expires_at': '2025-06-15T12:04:00Z'",
            "'expires_at': '2025-06-15T12:04:00.0Z'", "invalidField(expires_at)");
        // 12:03 is well formed and lies within the time window, so the disagreement with the
        // marker is the only fault.
        row("expiry other than the marker's", "'expires_at': '2025-06-15T12:04:00Z'",
            "'expires_at': '2025-06-15T12:03:00Z'", "markerMismatch");
        row("request id", "'req-1'", "'_req'", "invalidField(request_id)");
        row("string for an integer", "'pid': 1", "'pid': '1'", "reader");
        row("null for a required member", "'pid': 1", "'pid': null", "reader");
        // The repeated value is the same, yet the member is refused. JSON parsers differ on which
        // duplicate they keep, so two readers could see different documents.
        row("duplicate member", "'role': 'AXButton'", "'role': 'AXButton', 'role': 'AXButton'",
            "invalidJSON(duplicate object member: role)");
        QTest::newRow("trailing byte") << base + "x" << u"invalidJSON(trailing JSON data)"_qs;
    }
    void decodeDetail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString got = decodeDetailOutcome(bytes);
        // Excluding "keys differ" keeps a row meant for a bad value from passing because of a
        // wrong set of members.
        if (error == u"reader")
            QVERIFY2(got.startsWith(u"invalidJSON(") && !got.contains(u"keys differ"),
                     qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    void purchaseAndDeleteDetails_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("error");
        // The placeholders are filled in after js() has run, so the amount goes in without quotes,
        // as a JSON number.
        const auto purchase = [](const char *amount, const char *currency, const char *merchant) {
            return js("'purchase': {'merchant_label':'%m','item_label':'Item','amount_minor':%a,"
                      "'currency':'%c'}")
                    .replace("%a", amount)
                    .replace("%c", currency)
                    .replace("%m", merchant);
        };
        // Amounts run from 1 to 9999999999999. The rows on either side of that range, 0 and
        // 10000000000000, fail the same field rule.
        QTest::newRow("largest amount") << purchase("9999999999999", "EUR", "Shop") << u"none"_qs;
        QTest::newRow("amount 0") << purchase("0", "EUR", "Shop")
                                  << u"invalidField(purchase.amount_minor)"_qs;
        QTest::newRow("amount too large") << purchase("10000000000000", "EUR", "Shop")
                                          << u"invalidField(purchase.amount_minor)"_qs;
        QTest::newRow("lower-case currency")
                << purchase("1", "eur", "Shop") << u"invalidField(purchase.currency)"_qs;
        QTest::newRow("four-letter currency")
                << purchase("1", "EURO", "Shop") << u"invalidField(purchase.currency)"_qs;
        QTest::newRow("merchant with a trailing space")
                << purchase("1", "EUR", "Shop ") << u"invalidField(purchase.merchant_label)"_qs;
        const auto deletion = [](const char *kind, const char *scope) {
            return js("'delete': {'object_kind':'%k','object_label':'Note','scope':'%s'}")
                    .replace("%k", kind)
                    .replace("%s", scope);
        };
        // The object kind and the scope are closed lists: "album" and "all" are refused even
        // though the rest of the part is valid.
        QTest::newRow("delete a file") << deletion("file", "single_visible_object") << u"none"_qs;
        QTest::newRow("delete an album") << deletion("album", "single_visible_object")
                                         << u"invalidField(delete.object_kind)"_qs;
        QTest::newRow("delete everything")
                << deletion("other", "all") << u"invalidField(delete.scope)"_qs;
    }
    // Kind-specific details are checked while they are read, before the
    // detail's tagged union.
    void purchaseAndDeleteDetails()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, error);
        const bool purchase = member.startsWith("\"purchase\"");
        // Turning the send fixture into another kind takes three edits: the kind, send set to
        // null, and the new part in place of its null. Missing one would end in an
        // invalidTaggedUnion or a different error.
        QByteArray bytes = with(detailJson(), "'kind': 'send'",
                                purchase ? "'kind': 'purchase'" : "'kind': 'delete'");
        bytes = with(bytes,
                     "'send': {'destination_kind': 'recipient', 'destination_label': 'Ann',"
                     " 'payload_kind': 'current_composer'}",
                     "'send': null");
        bytes = with(bytes, purchase ? "'purchase': null" : "'delete': null", member.constData());
        // The marker must name the same kind, or a valid purchase or deletion would end in
        // markerMismatch.
        auto m = marker();
        m.kind = purchase ? ConsequentialRiskKindV1::Purchase : ConsequentialRiskKindV1::Delete;
        QCOMPARE(outcome([&] { Codec::decodeDetail(bytes, m, kNow); }), error);
    }

    void decodeMarker_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray wire = markerJson();
        QTest::newRow("wire names") << wire << u"none"_qs;
        // The camel-case names are accepted as a complete set. The next row mixes one of them into
        // the other set and is refused.
        QTest::newRow("camel-case names")
                << js("{'schemaVersion':1,'required':true,'kind':'send','intentId':'%i',"
                      "'expiresAt':'2025-06-15T12:04:00Z'}")
                           .replace("%i", kIntent.toLatin1())
                << u"none"_qs;
        QTest::newRow("mixed spellings")
                << QByteArray(wire).replace("intent_id", "intentId")
                << u"invalidJSON(marker keys differ: got [\"expires_at\", \"intentId\", \"kind\", "
                   "\"required\", \"schema_version\"])"_qs;
        QTest::newRow("sixth member")
                << QByteArray(wire).replace("{", "{\"x\":1,")
                << u"invalidJSON(marker keys differ: got [\"expires_at\", \"intent_id\", \"kind\", "
                   "\"required\", \"schema_version\", \"x\"])"_qs;
        QTest::newRow("without kind")
                << QByteArray(wire).replace("\"kind\":\"send\",", "")
                << u"invalidJSON(marker keys differ: got [\"expires_at\", \"intent_id\", "
                   "\"required\", \"schema_version\"])"_qs;
        // 1.0 equals 1 but is not written as an integer, so it fails before the version is looked
        // at.
        QTest::newRow("schema 1.0") << QByteArray(wire).replace(":1,", ":1.0,")
                                    << u"invalidJSON(invalid or non-integer primitive)"_qs;
        QTest::newRow("schema 2") << markerJson(kExpiry, 2) << u"unsupportedSchemaVersion(2)"_qs;
        QTest::newRow("not required")
                << QByteArray(wire).replace("true", "false") << u"invalidField(required)"_qs;
        QTest::newRow("bad intent")
                << QByteArray(wire).replace("cri_", "crx_") << u"invalidIntentID"_qs;
        // A marker may lie at most 300 seconds ahead, the same limit as for the intent; 400 is
        // beyond it.
        QTest::newRow("400 s ahead") << markerJson(after(400)) << u"expiryTooFar"_qs;
        QTest::newRow("expired") << markerJson(after(0)) << u"expired"_qs;
        QTest::newRow("fractional expiry")
                << markerJson(u"2025-06-15T12:04:00.5Z"_qs) << u"invalidField(expires_at)"_qs;
        QTest::newRow("an array") << QByteArray("[]") << u"reader"_qs;
    }
    void decodeMarker()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString got = outcome([&] { Codec::decodeMarker(bytes, kNow); });
        if (error == u"reader")
            QVERIFY2(got.startsWith(u"invalidJSON("), qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    void decodeMarkerKindOutsideRawValues()
    {
        // The members are complete and only the value of the kind is unknown, so the error must
        // concern the value and not the set of keys.
        const QString got = outcome([] {
            Codec::decodeMarker(QByteArray(markerJson()).replace("send", "post"), kNow);
        });
        QVERIFY2(got.startsWith(u"invalidJSON(") && !got.contains(u"keys differ"), qPrintable(got));
        const auto read = Codec::decodeMarker(markerJson(), kNow);
        QCOMPARE(read, marker());
        // What toJson() writes has to be accepted by the strict decoder and give the same marker.
        QCOMPARE(Codec::decodeMarker(read.toJson(), kNow), read);
    }

    void decodeDecisionResponse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Kept as an int so that the enum needs no meta-type declaration; the test casts it back.
        QTest::addColumn<int>("posted"); // Decision
        QTest::addColumn<QString>("error");
        // Builds an answer from its four members. The grant is inserted as raw JSON, so a caller
        // passes either null or a text with its own quotes.
        const auto response = [](const char *decision, const QByteArray &grant, int schema = 1,
                                 const QString &intent = kIntent) {
            return js("{'schema_version':%s,'intent_id':'%i','decision':'%d',"
                      "'grant_expires_at':%g}")
                    .replace("%s", QByteArray::number(schema))
                    .replace("%i", intent.toLatin1())
                    .replace("%d", decision)
                    .replace("%g", grant);
        };
        // Ten seconds ahead is the furthest a grant may reach, so the valid row also tests that
        // limit.
        const QByteArray grant = '"' + after(10).toLatin1() + '"';
        const int allow = int(Decision::Allow), deny = int(Decision::Deny);
        QTest::newRow("allowed with a grant") << response("allowed", grant) << allow << u"none"_qs;
        QTest::newRow("denied without a grant") << response("denied", "null") << deny << u"none"_qs;
        // Allowed and a grant belong together: allowing without one is a mismatch, and so is
        // denying with one.
        QTest::newRow("allowed without a grant")
                << response("allowed", "null") << allow << u"decisionMismatch"_qs;
        QTest::newRow("denied with a grant")
                << response("denied", grant) << deny << u"decisionMismatch"_qs;
        QTest::newRow("allowed when deny was posted")
                << response("allowed", "null") << deny << u"decisionMismatch"_qs;
        // The decision is unknown and the intent is another one. Decoding the text comes first, so
        // the comparison with the expected intent is never reached.
        QTest::newRow("unknown decision text")
                << response("bogus-but-valid", "null", 1, u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs) << allow
                << u"reader"_qs;
        // The answer also denies where allow was posted, but the foreign intent is reported first.
        QTest::newRow("another intent, before the decision")
                << response("denied", "null", 1, u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs) << allow
                << u"markerMismatch"_qs;
        QTest::newRow("grant 11 s ahead") << response("allowed", '"' + after(11).toLatin1() + '"')
                                          << allow << u"expiryTooFar"_qs;
        QTest::newRow("grant with a fraction") << response("allowed", "'2025-06-15T12:00:05.5Z'")
                                               << allow << u"invalidField(expires_at)"_qs;
        // Here the unknown decision wins over the wrong version, because the whole response is
        // read before its version is judged. The request decoder does the reverse.
        QTest::newRow("schema 2 and an unknown decision")
                << response("maybe", "null", 2) << allow << u"reader"_qs;
        QTest::newRow("schema 2") << response("denied", "null", 2) << deny
                                  << u"unsupportedSchemaVersion(2)"_qs;
        // The intent ID "x" is invalid as well, but the set of keys is checked before any value.
        QTest::newRow("without a grant member")
                << js("{'schema_version':1,'intent_id':'x','decision':'denied'}") << deny
                << u"invalidJSON(decision response keys differ: expected [\"decision\", "
                   "\"grant_expires_at\", \"intent_id\", \"schema_version\"], got [\"decision\", "
                   "\"intent_id\", \"schema_version\"])"_qs;
        // The ID is malformed and also differs from the expected one; the malformed form is
        // reported first.
        QTest::newRow("malformed intent id")
                << response("denied", "null", 1, u"cri_x"_qs) << deny << u"invalidIntentID"_qs;
    }
    void decodeDecisionResponse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, posted);
        QFETCH(QString, error);
        // Some rows give the grant in apostrophes, and it is inserted after js() has run, so the
        // quotes are put right here.
        bytes.replace('\'', '"');
        const QString got = outcome(
                [&] { Codec::decodeDecisionResponse(bytes, kIntent, Decision(posted), kNow); });
        if (error == u"reader")
            QVERIFY2(got.startsWith(u"invalidJSON(") && !got.contains(u"keys differ"),
                     qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    // The request decoder checks its schema version as soon as it is read.
    void decisionRequests()
    {
        const auto request = ConsequentialRiskDecisionRequestV1::create(kIntent, Decision::Allow);
        const QByteArray bytes = Codec::encodeDecisionRequest(request);
        // The bytes are compared exactly: no spaces, and the members in this order.
        QCOMPARE(bytes,
                 "{\"schema_version\":1,\"intent_id\":\"" + kIntent.toLatin1()
                         + "\",\"decision\":\"allow\"}");
        QCOMPARE(ConsequentialRiskDecisionRequestV1::fromJson(json::parseObject(bytes)), request);
        // Filling the struct directly goes around the check in create(), so the encoder has to
        // validate again. Cutting the ID to 25 characters removes its last one.
        const ConsequentialRiskDecisionRequestV1 bad {1, kIntent.left(25), Decision::Deny};
        QCOMPARE(outcome([&] { Codec::encodeDecisionRequest(bad); }), u"invalidIntentID"_qs);
        QCOMPARE(outcome([] {
                     // The intent ID and the decision are invalid too, yet only the version is
                     // reported, as nothing after it is examined.
                     ConsequentialRiskDecisionRequestV1::fromJson(json::parseObject(
                             js("{'schema_version':2,'intent_id':'x','decision':'maybe'}")));
                 }),
                 u"unsupportedSchemaVersion(2)"_qs);
    }

    void activityRiskMember_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // The fraction in "n" is deliberate: numbers outside the marker are free, while those
        // inside it must be integers.
        const QByteArray head = js("{'lease_id':'l','n':1.5,'consequential_risk':");
        QTest::newRow("live marker") << head + markerJson() + "}" << u"none"_qs;
        QTest::newRow("null marker") << head + "null}" << u"none"_qs;
        // An activity without a marker is normal and valid, as is one whose marker is null.
        QTest::newRow("no marker") << js("{'lease_id':'l','n':[1.5,2e3]}") << u"none"_qs;
        // The string "null" is not the value null, so it must not be taken for a missing marker.
        QTest::newRow("marker as a string") << head + "\"null\"}" << u"reader"_qs;
        QTest::newRow("marker 400 s ahead")
                << head + markerJson(after(400)) + "}" << u"expiryTooFar"_qs;
        QTest::newRow("fraction inside the marker")
                << head + QByteArray(markerJson()).replace(":1,", ":1.0,") + "}"
                << u"invalidJSON(invalid or non-integer primitive)"_qs;
        // The member is counted at any depth: one sits inside "o" and one at the top. Both are
        // null, so it is the number of them that is refused.
        QTest::newRow("two markers")
                << js("{'o':{'consequential_risk':null},'consequential_risk':null}")
                << u"invalidJSON(multiple consequential_risk members)"_qs;
        QTest::newRow("trailing byte") << head + "null}x" << u"invalidJSON(trailing JSON data)"_qs;
    }
    void activityRiskMember()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString got = outcome([&] { Codec::validateActivityRiskMemberJSON(bytes, kNow); });
        if (error == u"reader")
            QVERIFY2(got.startsWith(u"invalidJSON(") && !got.contains(u"keys differ"),
                     qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    // Any input ends in a result or the one wire error, never another
    // exception: truncations of a valid detail at every byte.
    void truncationsGiveTheWireError()
    {
        const QByteArray bytes = detailJson();
        // Runs from the empty input up to all but the last byte. The whole document is left out
        // because it would decode.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            try {
                Codec::decodeDetail(bytes.left(n), marker(), kNow);
                // QFAIL ends the test when a cut document is accepted. An exception other than
                // WireError is not caught here and fails the test as well.
                QFAIL("a truncated detail decoded");
            } catch (const WireError &) {
            }
        }
    }
};

// Starts the tests with a core application only, so they also run on a machine without a display.
QTEST_GUILESS_MAIN(TestConsequentialRisk)
#include "tst_consequential_risk.moc"
