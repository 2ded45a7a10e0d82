// The engine's computer-use routes: their reply checks on hand-made answers,
// then every route against the stand-in engine, with its faults.

#include "RiskFixtures.h"

#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace vantor;
using namespace risktest;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

using PreviewKind = ComputerUsePreviewWireError::Kind;
using RiskService = ComputerUseRiskConfirmationServiceError;
using ControlWire = ComputerUseControlWireError;
using Headers = QList<std::pair<QByteArray, QByteArray>>;

// The same lease appears in the query of kPreviewURL and in previewHeaders(). The three have to
// agree, or the valid rows fail as mismatches.
const QString kLease = u"lease-1"_qs;
const QByteArray kFrameID = "0123456789abcdef0123456789abcdef";

// The size has to equal the width and height headers of the answer it is put into;
// previewHeaders() declares 4 x 2.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a call failed with, in a form tables can compare: "none",
// "preview:<kind>", "risk:<kind>[:status[:code]]", "wire:<kind>[:text]",
// "service:<status>:<code>:<message>", "transport", "decode", "client:<status>:<message>".
QString outcomeOf(const std::function<void()> &call)
{
    // Handlers are tried from top to bottom, so an error type derived from another one listed here
    // has to stand above its base. A type without a handler leaves the function and fails the
    // test.
    try {
        call();
        return u"none"_qs;
    } catch (const ComputerUsePreviewWireError &e) {
        // Kinds appear as numbers, and the expected texts are built from the same enumerators, so
        // reordering an enum does not disturb the tables.
        return u"preview:%1"_qs.arg(int(e.kind()));
    } catch (const RiskService &e) {
        QString text = u"risk:%1"_qs.arg(int(e.kind()));
        // The status and code are added for a service failure only, with "-" for no code: a 500
        // without one ends in ":500:-". A reply that is too large ends in the actual size and the
        // maximum instead, such as ":70000:65536".
        if (e.kind() == RiskService::Kind::ServiceFailure)
            text += u":%1:%2"_qs.arg(e.statusCode()).arg(e.code().value_or(u"-"_qs));
        if (e.kind() == RiskService::Kind::ResponseTooLarge)
            text += u":%1:%2"_qs.arg(e.actual()).arg(e.maximum());
        return text;
    } catch (const ComputerUseRiskConfirmationWireError &e) {
        return u"riskwire:"_qs + describe(e);
    } catch (const ComputerUseAppPolicyWireError &e) {
        // The refused identifier is part of the outcome, so a test can tell which text was
        // rejected.
        return e.kind() == ComputerUseAppPolicyWireError::Kind::InvalidBundleID
                ? u"policy:invalidBundleID:"_qs + e.text()
                : u"policy:"_qs + e.message();
    } catch (const ControlWire &e) {
        // Parts are added only when they are filled. A mismatched lease thus ends in
        // ":lease-1:lease-2", the expected one first, and an invalid revision is the bare kind.
        // The version is added by kind and not by value, so version 0 shows up as ":0".
        QString text = u"wire:%1"_qs.arg(int(e.kind()));
        if (!e.text().isEmpty())
            text += u':' + e.text();
        if (!e.actual().isEmpty())
            text += u':' + e.actual();
        if (e.kind() == ControlWire::Kind::UnsupportedSchemaVersion)
            text += u":%1"_qs.arg(e.version());
        return text;
    } catch (const ComputerUseControlServiceError &e) {
        return u"service:%1:%2:%3"_qs.arg(e.statusCode())
                .arg(e.code().value_or(u"-"_qs), e.message());
    } catch (const DaemonTransportError &e) {
        // A passed deadline has an outcome of its own, "timeout", apart from the "transport" of a
        // broken connection; brokenBodies() relies on the difference.
        return e.isTimeout() ? u"timeout"_qs : u"transport"_qs;
    } catch (const DaemonClientError &e) {
        return u"client:%1:%2"_qs.arg(e.status()).arg(e.text());
    } catch (const json::DecodeError &) {
        return u"decode"_qs;
    } catch (const ComputerUseDisplayTopologyInvalid &e) {
        return u"topology:"_qs + e.error().description();
    }
}

// The resident size of this process, in bytes.
qint64 residentBytes()
{
    // Linux reports the value in kibibytes, as in "VmRSS: 5120 kB", which gives 5120 * 1024 =
    // 5242880 bytes. Where the file cannot be opened, the result is 0.
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    return 0;
}

// Builds the text that outcomeOf() gives for a preview error of this kind. The two formats have to
// change together.
QString preview(PreviewKind kind)
{
    return u"preview:%1"_qs.arg(int(kind));
}
// Covers the kinds without details. Callers append the rest themselves, such as ":500:busy" for a
// service failure.
QString risk(RiskService::Kind kind)
{
    return u"risk:%1"_qs.arg(int(kind));
}

// Nothing is requested from these two addresses. They act as the requested URL, which the checks
// compare with the one the hand-made answer claims to come from.
const QUrl kPreviewURL(u"http:/"_qs
                       + u"/127.0.0.1:9/local/computer-use/preview?lease_id=lease-1"_qs);
const QUrl
        kRiskURL(u"http:/"_qs
                 + u"/127.0.0.1:9/local/computer-use/risk-intents/cri_WlpaWlpaWlpaWlpaWlpaWg"_qs);

// A complete set for the lease "lease-1" and the image png(4, 2), without a cursor. Table rows
// change one entry of it by with().
Headers previewHeaders()
{
    return {{"Content-Type", "image/png"},
            {"Cache-Control", "no-store"},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Vantor-Computer-Use-Lease-ID", "lease-1"},
            {"X-Vantor-Computer-Use-Frame-ID", kFrameID},
            {"X-Vantor-Computer-Use-Revision", "3"},
            {"X-Vantor-Computer-Use-Width", "4"},
            {"X-Vantor-Computer-Use-Height", "2"}};
}

// `headers` with `name` set to `value`, or removed when `value` is null.
Headers with(Headers headers, const QByteArray &name, const char *value)
{
    // Drops the header under any spelling of its name before adding the new value, so the list
    // never holds both. The new entry goes to the end, which is harmless as the checks look
    // headers up by name.
    headers.removeIf(
            [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (value)
        headers.append({name, value});
    return headers;
}

// `url` is the address the answer came from in the end. Checks that do not compare addresses are
// given an empty one.
EngineAnswer answer(int status, Headers headers, QByteArray body, QUrl url)
{
    EngineAnswer a;
    a.body = std::move(body);
    a.response.url = std::move(url);
    a.response.isHttp = true;
    a.response.statusCode = status;
    a.response.headers = std::move(headers);
    return a;
}

// A valid active activity at a fixed time. The state is taken as raw text, so "parked" gives an
// unknown state instead of an error, and the validation has to deal with it.
ComputerUseActivity activity(const char *leaseState = "active")
{
    ComputerUseActivity a;
    a.leaseId = kLease;
    a.sessionId = u"s1"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(leaseState));
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

} // namespace

// The alias is needed here as well as handy: the full type contains a comma, which the macro would
// read as the start of a second argument.
Q_DECLARE_METATYPE(Headers)
Q_DECLARE_METATYPE(vantor::ComputerUseActivitySnapshot)

class TestComputerUseRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase(), when the stub's port is known. As it is declared after m_stub, it
    // is destroyed first, while the engine still runs.
    std::unique_ptr<DaemonClient> m_client;

    void script(const QJsonObject &rule)
    {
        m_stub.controlCall("POST", u"/control/computer-use/reply"_qs,
                           QJsonDocument(rule).toJson(QJsonDocument::Compact));
    }
    QJsonArray requestsTo(const QString &path) { return m_stub.requests(path); }
    // What reached the stand-in, without the client's one-time check that
    // the engine is the one on its port.
    QJsonArray engineRequests()
    {
        // Leaving out the check keeps the counts exact: it is sent once per client, so which test
        // sees it depends on the order in which the tests run.
        QJsonArray out;
        for (const QJsonValue &r : m_stub.requests())
            if (r.toObject().value(u"path").toString() != u"/health")
                out.append(r);
        return out;
    }

private Q_SLOTS:
    // ---- The checks on hand-made answers.

    void controlFamilyCheck_data()
    {
        QTest::addColumn<bool>("http");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QString failed = u"computer-use control failed"_qs;
        QTest::newRow("200") << true << 200 << QByteArray("{}") << u"none"_qs;
        QTest::newRow("204") << true << 204 << QByteArray() << u"none"_qs;
        QTest::newRow("404 with code and error")
                << true << 404 << js("{'code':'no_lease','error':'No lease'}")
                << u"service:404:no_lease:No lease"_qs;
        // The body holds neither a code nor an error, so the outcome shows "-" and the fixed
        // message. Text that is not JSON, in the next row, ends the same way.
        QTest::newRow("404 empty") << true << 404 << QByteArray() << u"service:404:-:"_qs + failed;
        QTest::newRow("500 not JSON")
                << true << 500 << QByteArray("oops") << u"service:500:-:"_qs + failed;
        // Redirects are never followed, so they cannot pass as a reply.
        QTest::newRow("304") << true << 304 << QByteArray() << u"service:304:-:"_qs + failed;
        QTest::newRow("307") << true << 307 << QByteArray() << u"service:307:-:"_qs + failed;
        QTest::newRow("no HTTP reply")
                << false << 0 << QByteArray()
                << u"service:0:-:computer-use control returned no HTTP response"_qs;
    }
    void controlFamilyCheck()
    {
        QFETCH(bool, http);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // The URL is empty because this check does not take one. With isHttp false the status is
        // not an HTTP status at all, and the error reports 0.
        EngineAnswer a = answer(status, {}, body, {});
        a.response.isHttp = http;
        QCOMPARE(outcomeOf([&] { DaemonClient::checkComputerUseControlResponse(a); }), expected);
    }

    void activitySnapshot_data()
    {
        QTest::addColumn<ComputerUseActivitySnapshot>("snapshot");
        QTest::addColumn<QString>("expected");
        // The revision is 0 in every snapshot of this table, which makes the valid rows also show
        // that a snapshot may have revision 0. A control or heartbeat reply may not.
        const auto snap = [](std::optional<ComputerUseActivity> active, qint64 schema = 1,
                             const char *instance = "c1") {
            return ComputerUseActivitySnapshot {schema, QString::fromLatin1(instance), 0,
                                                std::move(active)};
        };
        // Applies one change to an otherwise valid activity, so the outcome can only come from
        // that change.
        const auto edit = [](std::function<void(ComputerUseActivity &)> change) {
            ComputerUseActivity a = activity();
            change(a);
            return a;
        };
        QTest::newRow("idle, revision 0") << snap(std::nullopt) << u"none"_qs;
        QTest::newRow("active") << snap(activity()) << u"none"_qs;
        QTest::newRow("schema 2") << snap(activity(), 2)
                                  << u"wire:%1:2"_qs.arg(
                                             int(ControlWire::Kind::UnsupportedSchemaVersion));
        QTest::newRow("no instance") << snap(std::nullopt, 1, "")
                                     << u"wire:%1:coordinator_instance_id"_qs.arg(
                                                int(ControlWire::Kind::MissingAuthority));
        // The lease and the session share one error text, so the outcome does not say which of
        // them was empty.
        QTest::newRow("no session")
                << snap(edit([](auto &a) { a.sessionId.clear(); }))
                << u"wire:%1:active lease/session"_qs.arg(int(ControlWire::Kind::MissingAuthority));
        const QString invalidState =
                u"wire:%1"_qs.arg(int(ControlWire::Kind::InvalidSnapshotState));
        // "terminal" is a state of its own and "parked" is an unknown one, yet both are refused in
        // the same way: an active entry needs a state that still allows activity.
        QTest::newRow("terminal") << snap(activity("terminal")) << invalidState;
        QTest::newRow("unknown lease state") << snap(activity("parked")) << invalidState;
        QTest::newRow("fractional ts")
                << snap(edit([](auto &a) { a.timestamp = u"2025-06-15T12:00:00.5Z"_qs; }))
                << u"none"_qs;
        // Differs from the accepted form in two ways, a blank in place of the "T" and no zone. The
        // fraction of a second in the row above is allowed.
        QTest::newRow("ts with a blank and no zone")
                << snap(edit([](auto &a) { a.timestamp = u"2025-06-15 12:00:00"_qs; }))
                << u"wire:%1:ts"_qs.arg(int(ControlWire::Kind::InvalidTimestamp));
        // The marker is complete and live until `change` alters it. It is copied into the activity
        // after the change, so the order of these lines matters.
        const auto marker = [](std::function<void(ConsequentialRiskMarkerV1 &)> change) {
            ComputerUseActivity a = activity();
            ConsequentialRiskMarkerV1 m {1, true, ConsequentialRiskKindV1::Send, kIntent, kExpiry};
            change(m);
            a.consequentialRisk = m;
            return a;
        };
        QTest::newRow("live marker") << snap(marker([](auto &) {})) << u"none"_qs;
        QTest::newRow("marker not required") << snap(marker([](auto &m) { m.required = false; }))
                                             << u"riskwire:invalidField(required)"_qs;
        // Judged against kNow, 11:59:59 is already past. In the next row 12:05:01 lies beyond the
        // longest time a marker may run, so an expiry has a limit on both sides.
        QTest::newRow("expired marker")
                << snap(marker([](auto &m) { m.expiresAt = u"2025-06-15T11:59:59Z"_qs; }))
                << u"riskwire:expired"_qs;
        QTest::newRow("marker too far")
                << snap(marker([](auto &m) { m.expiresAt = u"2025-06-15T12:05:01Z"_qs; }))
                << u"riskwire:expiryTooFar"_qs;
    }
    void activitySnapshot()
    {
        QFETCH(ComputerUseActivitySnapshot, snapshot);
        QFETCH(QString, expected);
        // The current time is an argument, so expiry is measured against the fixed kNow and not
        // against the machine's clock.
        QCOMPARE(outcomeOf([&] { DaemonClient::validateActivitySnapshot(snapshot, kNow); }),
                 expected);
    }

    void controlAndHeartbeatReplies()
    {
        using K = ControlWire::Kind;
        // The state goes through fromRawValue(), so "gone" and "Paused" become unknown states that
        // still carry their text into the error.
        const auto control = [](const char *lease, quint64 revision, const char *state) {
            return ComputerUseControlResponse {
                    true, false, QString::fromLatin1(lease), revision,
                    ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state))};
        };
        const auto checkControl = [&](const ComputerUseControlResponse &r) {
            return outcomeOf([&] { DaemonClient::validateControlResponse(r, kLease); });
        };
        QCOMPARE(checkControl(control("lease-1", 1, "paused")), u"none"_qs);
        // An empty lease is reported as absent authority and not as a mismatch with the requested
        // lease.
        QCOMPARE(checkControl(control("", 1, "paused")),
                 u"wire:%1:lease_id"_qs.arg(int(K::MissingAuthority)));
        // This reply has three faults: another lease, revision 0 and an unknown state. Reporting
        // the lease shows that it is compared before the other two are looked at.
        QCOMPARE(checkControl(control("lease-2", 0, "gone")),
                 u"wire:%1:lease-1:lease-2"_qs.arg(int(K::MismatchedLease)));
        QCOMPARE(checkControl(control("lease-1", 0, "paused")),
                 u"wire:%1"_qs.arg(int(K::InvalidRevision)));
        QCOMPARE(checkControl(control("lease-1", 2, "Paused")),
                 u"wire:%1:Paused"_qs.arg(int(K::UnknownLeaseState)));

        const auto heartbeat = [](std::function<void(ComputerUseHeartbeatResponse &)> change) {
            // The base reply is valid: the requested lease, revision 4, and an expiry 30.5 seconds
            // after the heartbeat, which also shows that a fraction is accepted in one time and
            // absent in the other.
            ComputerUseHeartbeatResponse r {1,
                                            u"c1"_qs,
                                            4,
                                            kLease,
                                            ComputerUseLeaseState::Case::Active,
                                            u"2025-06-15T12:00:00Z"_qs,
                                            u"2025-06-15T12:00:30.5Z"_qs};
            change(r);
            return outcomeOf([&] { DaemonClient::validateHeartbeatResponse(r, kLease); });
        };
        QCOMPARE(heartbeat([](auto &) {}), u"none"_qs);
        // Zero is refused like any other version but 1, and the error carries it along.
        QCOMPARE(heartbeat([](auto &r) { r.schemaVersion = 0; }),
                 u"wire:%1:0"_qs.arg(int(K::UnsupportedSchemaVersion)));
        QCOMPARE(heartbeat([](auto &r) { r.coordinatorInstanceId.clear(); }),
                 u"wire:%1:coordinator_instance_id"_qs.arg(int(K::MissingAuthority)));
        QCOMPARE(heartbeat([](auto &r) { r.leaseId = u"other"_qs; }),
                 u"wire:%1:lease-1:other"_qs.arg(int(K::MismatchedLease)));
        QCOMPARE(heartbeat([](auto &r) { r.revision = 0; }),
                 u"wire:%1"_qs.arg(int(K::InvalidRevision)));
        QCOMPARE(heartbeat([](auto &r) { r.leaseState = ComputerUseLeaseState::unknown(u"x"_qs); }),
                 u"wire:%1:x"_qs.arg(int(K::UnknownLeaseState)));
        QCOMPARE(heartbeat([](auto &r) { r.heartbeatAt = u"2025-06-15T12:00:00"_qs; }),
                 u"wire:%1:heartbeat_at"_qs.arg(int(K::InvalidTimestamp)));
        QCOMPARE(heartbeat([](auto &r) { r.expiresAt = u"soon"_qs; }),
                 u"wire:%1:expires_at"_qs.arg(int(K::InvalidTimestamp)));
        // The expiry has to lie strictly after the heartbeat. Equal times are well formed, so
        // reading them succeeds and only this check refuses them.
        QCOMPARE(heartbeat([](auto &r) { r.expiresAt = r.heartbeatAt; }),
                 u"wire:%1"_qs.arg(int(K::InvalidExpiryOrder)));
    }

    void previewReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const Headers h = previewHeaders();
        const QByteArray image = png(4, 2);
        const QString http = preview(PreviewKind::InvalidHTTPResponse);
        const QString metadata = preview(PreviewKind::InvalidMetadata);
        const QString cursor = preview(PreviewKind::InvalidCursor);
        QTest::newRow("valid") << 200 << h << image << u"none"_qs;
        // No headers and no body, and still StaleLease: the status is judged before anything else
        // in the answer is required. The same holds for 404 in the next row.
        QTest::newRow("409 without headers")
                << 409 << Headers() << QByteArray() << preview(PreviewKind::StaleLease);
        QTest::newRow("404") << 404 << Headers() << QByteArray()
                             << preview(PreviewKind::Unavailable);
        // The headers and the image are complete here, so the refusal can only come from the
        // status.
        QTest::newRow("500") << 500 << h << image << http;
        QTest::newRow("307") << 307 << h << image << http;
        // The header is a list of directives. "no-store" is found in any position, with blanks
        // around it and in any case.
        QTest::newRow("private, No-Store")
                << 200 << with(h, "Cache-Control", "private,   No-Store") << image << u"none"_qs;
        QTest::newRow("no-cache only")
                << 200 << with(h, "Cache-Control", "no-cache") << image << http;
        QTest::newRow("no cache control")
                << 200 << with(h, "Cache-Control", nullptr) << image << http;
        QTest::newRow("no nosniff")
                << 200 << with(h, "X-Content-Type-Options", nullptr) << image << http;
        // The type is compared without regard to case, and what follows the semicolon is ignored.
        QTest::newRow("type in capitals with charset")
                << 200 << with(h, "Content-Type", "IMAGE/PNG;charset=x") << image << u"none"_qs;
        // The blank stays part of the type, so "image/png " is no accepted name. The fault is one
        // of metadata, unlike the cache and nosniff headers, whose faults make the whole HTTP
        // response invalid.
        QTest::newRow("space before the parameter")
                << 200 << with(h, "Content-Type", "image/png ;charset=x") << image << metadata;
        // Header names ignore case, but the lease in the value has to match exactly.
        QTest::newRow("lease in another case")
                << 200 << with(h, "X-Vantor-Computer-Use-Lease-ID", "LEASE-1") << image << metadata;
        QTest::newRow("no frame id")
                << 200 << with(h, "X-Vantor-Computer-Use-Frame-ID", nullptr) << image << metadata;
        // A leading plus is accepted in numbers: "+3" reads as 3. "+0" in the next row is read as
        // well and then refused for being 0.
        QTest::newRow("revision with plus")
                << 200 << with(h, "X-Vantor-Computer-Use-Revision", "+3") << image << u"none"_qs;
        QTest::newRow("revision +0")
                << 200 << with(h, "X-Vantor-Computer-Use-Revision", "+0") << image << metadata;
        // One more than the largest 64-bit value. It has to fail and must not wrap round to 0 or
        // stop at the maximum.
        QTest::newRow("revision overflow")
                << 200 << with(h, "X-Vantor-Computer-Use-Revision", "18446744073709551616") << image
                << metadata;
        // A sign and leading zeros still give 4, the width of the image. The row below shows that
        // a leading blank is not skipped.
        QTest::newRow("width with zeros")
                << 200 << with(h, "X-Vantor-Computer-Use-Width", "+0004") << image << u"none"_qs;
        QTest::newRow("width with a space")
                << 200 << with(h, "X-Vantor-Computer-Use-Width", " 4") << image << metadata;
        QTest::newRow("width 4.0")
                << 200 << with(h, "X-Vantor-Computer-Use-Width", "4.0") << image << metadata;
        // Built up in two steps. With only X and Y the set is incomplete, which is an error and
        // not a frame without a cursor; the same list is valid once the kind is added.
        Headers withCursor = h;
        withCursor.append(
                std::pair<QByteArray, QByteArray>("X-Vantor-Computer-Use-Cursor-X", "0.5"));
        withCursor.append(std::pair<QByteArray, QByteArray>("X-Vantor-Computer-Use-Cursor-Y", "1"));
        QTest::newRow("cursor without kind") << 200 << withCursor << image << cursor;
        withCursor.append(
                std::pair<QByteArray, QByteArray>("X-Vantor-Computer-Use-Cursor-Kind", "arrow"));
        QTest::newRow("cursor") << 200 << withCursor << image << u"none"_qs;
        QTest::newRow("cursor y 1.5")
                << 200 << with(withCursor, "X-Vantor-Computer-Use-Cursor-Y", "1.5") << image
                << cursor;
        QTest::newRow("cursor x with a blank")
                << 200 << with(withCursor, "X-Vantor-Computer-Use-Cursor-X", " 0.5") << image
                << cursor;
        // Both the width and the body are unusable. The metadata error shows that the headers are
        // read to the end before the image is decoded.
        QTest::newRow("header fault before the image")
                << 200 << with(h, "X-Vantor-Computer-Use-Width", "x") << QByteArray("junk")
                << metadata;
        // The headers are in order, so the refusal comes from the bytes, which are no image of any
        // size.
        QTest::newRow("random bytes") << 200 << h << QByteArray(300, '\x17')
                                      << preview(PreviewKind::ImageDimensionsMismatch);
        QTest::newRow("png declared as jpeg")
                << 200 << with(h, "Content-Type", "image/jpeg") << image << u"none"_qs;
    }
    void previewReply()
    {
        QFETCH(int, status);
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const EngineAnswer a = answer(status, headers, body, kPreviewURL);
        // The answer's URL equals the requested one in every row, which leaves the status, headers
        // and body to decide.
        QCOMPARE(outcomeOf([&] { DaemonClient::previewFrame(a, kPreviewURL, kLease); }), expected);
    }

    void previewFromAnotherURL()
    {
        // Only the query differs, and the headers still name lease-1. The comparison therefore
        // covers the whole URL, not just host and path.
        QUrl other = kPreviewURL;
        other.setQuery(u"lease_id=lease-2"_qs);
        const EngineAnswer a = answer(200, previewHeaders(), png(4, 2), other);
        QCOMPARE(outcomeOf([&] { DaemonClient::previewFrame(a, kPreviewURL, kLease); }),
                 preview(PreviewKind::InvalidHTTPResponse));
        // The flag says that reading was cut off at the bound. It is enough to refuse the answer
        // although its status, headers and URL are right.
        EngineAnswer exceeded = answer(200, previewHeaders(), {}, kPreviewURL);
        exceeded.bodyExceeded = true;
        QCOMPARE(outcomeOf([&] { DaemonClient::previewFrame(exceeded, kPreviewURL, kLease); }),
                 preview(PreviewKind::InvalidHTTPResponse));
    }

    void riskReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The content type carries a charset, so the valid row also shows that a parameter after
        // the JSON type is accepted.
        const Headers ok {{"Content-Type", "application/json; charset=utf-8"},
                          {"Cache-Control", "no-store"}};
        using K = RiskService::Kind;
        const QByteArray coded = js("{'code':'busy','error':'Busy'}");
        QTest::newRow("200") << 200 << ok << QByteArray("{}") << u"none"_qs;
        QTest::newRow("200 without cache control")
                << 200 << with(ok, "Cache-Control", nullptr) << QByteArray("{}")
                << risk(K::InvalidHTTPResponse);
        QTest::newRow("200 as text") << 200 << with(ok, "Content-Type", "text/plain")
                                     << QByteArray("{}") << risk(K::InvalidHTTPResponse);
        // The body is empty and the status is 500, yet the size is reported: the declared length
        // is checked before the status is interpreted. The numbers in the outcome are the declared
        // 70000 and the limit of 65536.
        QTest::newRow("declared 70000")
                << 500 << with(ok, "Content-Length", "70000") << QByteArray()
                << risk(K::ResponseTooLarge) + u":70000:65536"_qs;
        // Without a declared length the real size counts. One byte above 65536 is refused, even
        // though the status is 200.
        QTest::newRow("body of 65537") << 200 << ok << QByteArray(65537, ' ')
                                       << risk(K::ResponseTooLarge) + u":65537:65536"_qs;
        // These three statuses have kinds of their own and need neither headers nor body to be
        // recognised.
        QTest::newRow("404") << 404 << Headers() << QByteArray() << risk(K::IntentNotFound);
        QTest::newRow("409") << 409 << Headers() << QByteArray() << risk(K::IntentMismatch);
        QTest::newRow("410") << 410 << Headers() << QByteArray() << risk(K::IntentUnavailable);
        QTest::newRow("500 with code")
                << 500 << ok << coded << risk(K::ServiceFailure) + u":500:busy"_qs;
        QByteArray padded = coded;
        // Blanks after the opening brace bring the body to exactly 5000 bytes while it stays valid
        // JSON with the same code. The outcome has "-" for the code, so an error body of this
        // length is not searched for one.
        padded.insert(1, QByteArray(5000 - coded.size(), ' '));
        QTest::newRow("500 with 5000 bytes")
                << 500 << ok << padded << risk(K::ServiceFailure) + u":500:-"_qs;
        // The body does hold a code, but without the JSON and no-store headers it is not used.
        QTest::newRow("500 without headers")
                << 500 << Headers() << coded << risk(K::ServiceFailure) + u":500:-"_qs;
        QTest::newRow("307") << 307 << Headers {{"Location", "/elsewhere"}} << QByteArray()
                             << risk(K::ServiceFailure) + u":307:-"_qs;
    }
    void riskReply()
    {
        QFETCH(int, status);
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const EngineAnswer a = answer(status, headers, body, kRiskURL);
        QCOMPARE(outcomeOf([&] { DaemonClient::checkRiskResponse(a, kRiskURL); }), expected);
    }

    // ---- Against the stand-in engine.

    void initTestCase()
    {
        // Set before the engine process is started and the client is made, so that both can find
        // it in the environment. The value itself is arbitrary test text.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }
    void init()
    {
        // Runs before each test function and each table row. It clears the recorded requests and
        // the scripted state, without which the exact request counts below would depend on earlier
        // tests.
        m_stub.reset();
        m_stub.controlCall("DELETE", u"/control/computer-use"_qs);
    }

    void everyRouteAnswers()
    {
        const ComputerUseDisplayTopology topology = wait(m_client->computerUseTopology());
        QCOMPARE(topology.topologyId, u"topo-1"_qs);
        QCOMPARE(topology.displays.size(), 1);
        QCOMPARE(topology.displays.first().quartzBounds.width, 1440.0);
        // At rest the engine operates nothing; then an agent starts to.
        QVERIFY(!wait(m_client->computerUseActivity(kNow)).active);
        // Replaces the coordinator's state without sending an event. The time has a fraction of a
        // second, so this valid path covers that form too.
        m_stub.controlCall("POST", u"/control/computer-use/coordinator"_qs,
                           js("{'revision':7,'emit':false,'activity':{'lease_id':'lease-1',"
                              "'session_id':'session-1','lease_state':'active','action_phase':"
                              "'acting','action_kind':'click','ts':'2025-06-15T12:00:00.250Z'}}"));
        const auto snapshot = wait(m_client->computerUseActivity(kNow));
        QCOMPARE(snapshot.revision, quint64(7));
        QCOMPARE(snapshot.active->leaseId, kLease);
        const auto control = wait(m_client->computerUseControl(
                {kLease, ComputerUseControlAction::TakeOver, u"key-1"_qs}));
        QCOMPARE(control.leaseState.rawValue(), u"paused"_qs);
        QVERIFY(control.accepted);
        const auto heartbeat = wait(m_client->computerUseHeartbeat(kLease));
        QCOMPARE(heartbeat.leaseId, kLease);
        wait(m_client->setComputerUseAlwaysAllow(true));
        wait(m_client->setComputerUseAlwaysAllow(false));
        const auto frame = wait(m_client->computerUsePreview(kLease));
        QCOMPARE(frame.width(), qint64(4));
        QCOMPARE(frame.cursor()->kind(), u"arrow"_qs);

        // The presence header on every route but the topology's.
        const QJsonArray all = engineRequests();
        // One topology, two activity, one control, one heartbeat, two always-allow and one preview
        // request make 8. A call added above changes this number.
        QCOMPARE(all.size(), 8);
        for (const QJsonValue &request : all) {
            const QJsonObject r = request.toObject();
            const QJsonObject headers = r.value(u"headers").toObject();
            const bool isTopology = r.value(u"path").toString().endsWith(u"/topology");
            // Checked in both directions: the header has to be there on the other routes and has
            // to be absent on the topology's, so sending it everywhere would fail as well.
            QCOMPARE(headers.contains(u"X-Vantor-Local-Presence"_qs), !isTopology);
            QCOMPARE(headers.contains(u"Accept"_qs), !isTopology);
        }
        const QJsonArray control2 = requestsTo(u"/local/computer-use/control"_qs);
        // Compared as bytes, because a parsed comparison would not notice a change in member
        // order.
        QCOMPARE(control2.first().toObject().value(u"body").toString().toUtf8(),
                 js("{'lease_id':'lease-1','action':'take_over','idempotency_key':'key-1'}"));
        const QJsonArray grants = requestsTo(u"/permissions/always-allow"_qs);
        QCOMPARE(grants.size(), 2);
        // Requests are listed in the order of arrival, so the second one belongs to the call with
        // false. It is a DELETE that still has a body to name the tool.
        QCOMPARE(grants[1].toObject().value(u"method").toString(), u"DELETE"_qs);
        QCOMPARE(grants[1].toObject().value(u"body").toString(), u"{\"tool\":\"computer_use\"}"_qs);
    }

    // A request is listed once it has arrived whole: its body is there while
    // its answer is still on its way (it was listed empty until the route
    // had answered, and a test that waited for the request read no body).
    void aSlowAnswerIsListedWithItsBody()
    {
        // The delay of 3 seconds keeps the answer back long enough to look at the request list in
        // between.
        script(QJsonObject {{u"method"_qs, u"POST"_qs},
                            {u"path"_qs, u"/local/computer-use/control"_qs},
                            {u"delay_ms"_qs, 3000},
                            {u"body"_qs,
                             QJsonObject {{u"accepted"_qs, true},
                                          {u"quiesced"_qs, true},
                                          {u"lease_id"_qs, kLease},
                                          {u"revision"_qs, 8},
                                          {u"lease_state"_qs, u"paused"_qs}}}});
        // The task is kept and not waited for, which would block until the answer. It makes
        // progress while the QTRY macro below runs the event loop.
        auto control = m_client->computerUseControl(
                {kLease, ComputerUseControlAction::TakeOver, u"key-2"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(!requestsTo(u"/local/computer-use/control"_qs).isEmpty(), 20000);
        // Without this check the test could pass on a list that was filled only after the answer
        // had been sent.
        QVERIFY(!control.isReady());
        QCOMPARE(requestsTo(u"/local/computer-use/control"_qs)
                         .first()
                         .toObject()
                         .value(u"body")
                         .toString()
                         .toUtf8(),
                 js("{'lease_id':'lease-1','action':'take_over','idempotency_key':'key-2'}"));
        // The task is moved into wait(), so `control` must not be used after this line.
        QVERIFY(wait(std::move(control)).accepted);
    }

    void appPolicy()
    {
        const auto before = wait(m_client->computerUseAppPolicy());
        QCOMPARE(before.schemaVersion, qint64(1));
        const auto updated = wait(m_client->setComputerUseAppPolicy(
                u"com.example.mail"_qs, ComputerUseAppPolicyDecision::Blocked));
        // Compared as greater and not as plus one, so the engine is free in how it counts.
        QVERIFY(updated.revision > before.revision);
        QCOMPARE(updated.entries.size(), before.entries.size() + 1);
        // The built-in entry is still the last one although the list has grown by one, so the new
        // entry stands before it and is not appended.
        QCOMPARE(updated.entries.last(),
                 (ComputerUseAppPolicyEntry {u"org.example.keychain"_qs,
                                             ComputerUseAppPolicyDecision::Blocked,
                                             ComputerUseAppPolicySource::BuiltIn}));
        const auto removed = wait(m_client->removeComputerUseAppPolicy(u"com.example.mail"_qs));
        // Compares the entries alone. The revision is left out, as a removal is a change of its
        // own and need not bring the old number back.
        QCOMPARE(removed.entries, before.entries);
        const QJsonArray sent = requestsTo(u"/local/computer-use/app-policy"_qs);
        // One read, one update and one removal, in that order. The failed calls of other tests are
        // not among them because init() resets the list.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[1].toObject().value(u"body").toString().toUtf8(),
                 js("{'schema_version':1,'bundle_id':'com.example.mail','decision':'blocked'}"));
        QCOMPARE(sent[2].toObject().value(u"method").toString(), u"DELETE"_qs);
        // The removal names the application in a body and not in the path, without a decision. The
        // content type is checked too, since a DELETE does not usually carry a body.
        QCOMPARE(sent[2].toObject().value(u"body").toString().toUtf8(),
                 js("{'schema_version':1,'bundle_id':'com.example.mail'}"));
        QCOMPARE(sent[2].toObject().value(u"headers").toObject().value(u"Content-Type").toString(),
                 u"application/json"_qs);
    }

    void appPolicyFaults()
    {
        // An invalid identifier is refused before anything is sent.
        QCOMPARE(outcomeOf([&] {
                     wait(m_client->setComputerUseAppPolicy(u"Com.Example"_qs,
                                                            ComputerUseAppPolicyDecision::Ask));
                 }),
                 u"policy:invalidBundleID:Com.Example"_qs);
        // A single label without a dot is no valid identifier, just as capitals are not in the
        // case above.
        QCOMPARE(outcomeOf([&] { wait(m_client->removeComputerUseAppPolicy(u"com"_qs)); }),
                 u"policy:invalidBundleID:com"_qs);
        QCOMPARE(requestsTo(u"/local/computer-use/app-policy"_qs).size(), 0);
        // The engine's answer passes the same strict read.
        script({{u"method"_qs, u"GET"_qs},
                {u"path"_qs, u"/local/computer-use/app-policy"_qs},
                {u"body"_qs,
                 u"{\"schema_version\":1,\"revision\":2,\"entries\":[{\"bundle_id\":"
                 "\"Com.Example\",\"decision\":\"blocked\",\"source\":\"user\"}]}"_qs}});
        // The reply is well formed and has status 200. The same identifier that is refused on the
        // way out is refused when the engine sends it, and the whole policy fails with it.
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUseAppPolicy()); }),
                 u"policy:invalidBundleID:Com.Example"_qs);
    }

    void alwaysAllowStatusWord()
    {
        // "added" is a word the engine might well use, but not as the answer to a removal. Status
        // 200 alone does not count as success, so the client error carries that status together
        // with the unexpected word.
        script({{u"method"_qs, u"DELETE"_qs},
                {u"path"_qs, u"/permissions/always-allow"_qs},
                {u"body"_qs, u"{\"status\":\"added\"}"_qs}});
        QCOMPARE(outcomeOf([&] { wait(m_client->setComputerUseAlwaysAllow(false)); }),
                 u"client:200:unexpected Computer Use permission status: added"_qs);
    }

    void controlFaults()
    {
        script({{u"method"_qs, u"POST"_qs},
                {u"path"_qs, u"/local/computer-use/heartbeat"_qs},
                {u"body"_qs,
                 u"{\"schema_version\":1,\"coordinator_instance_id\":\"c\",\"revision\":2,"
                 "\"lease_id\":\"lease-9\",\"lease_state\":\"active\",\"heartbeat_at\":"
                 "\"2025-06-15T12:00:00Z\",\"expires_at\":\"2025-06-15T12:01:00Z\"}"_qs}});
        // The heartbeat is valid in itself but belongs to another lease. This shows that the route
        // passes the requested lease on to the reply check.
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUseHeartbeat(kLease)); }),
                 u"wire:%1:lease-1:lease-9"_qs.arg(int(ControlWire::Kind::MismatchedLease)));
        script({{u"method"_qs, u"POST"_qs},
                {u"path"_qs, u"/local/computer-use/control"_qs},
                {u"status"_qs, 204}});
        // 204 passes the status check of this family, as controlFamilyCheck_data() shows, but
        // there is no body to read a control response from. The failure is therefore one of
        // decoding.
        QCOMPARE(outcomeOf([&] {
                     wait(m_client->computerUseControl(
                             {kLease, ComputerUseControlAction::Stop, u"k"_qs}));
                 }),
                 u"decode"_qs);
        script({{u"method"_qs, u"GET"_qs},
                {u"path"_qs, u"/local/computer-use/activity"_qs},
                {u"status"_qs, 409},
                {u"body"_qs, u"{\"code\":\"stale\",\"error\":\"Stale\"}"_qs}});
        // The activity route uses the same service error as the control route: status, code and
        // message all come from the reply.
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUseActivity(kNow)); }),
                 u"service:409:stale:Stale"_qs);
        // A terminal active lease is refused, never taken as a cleared activity.
        script({{u"method"_qs, u"GET"_qs},
                {u"path"_qs, u"/local/computer-use/activity"_qs},
                {u"body"_qs,
                 u"{\"schema_version\":1,\"coordinator_instance_id\":\"c\",\"revision\":3,"
                 "\"active\":{\"lease_id\":\"l\",\"session_id\":\"s\",\"lease_state\":"
                 "\"terminal\",\"action_phase\":\"idle\",\"ts\":\"2025-06-15T12:00:00Z\"}}"_qs}});
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUseActivity(kNow)); }),
                 u"wire:%1"_qs.arg(int(ControlWire::Kind::InvalidSnapshotState)));
    }

    // The topology route's own failures: the common status check, decoding
    // and validation, in that order.
    void topologyFaults()
    {
        // Called again for the same route within one test, so the newest rule has to win over the
        // one before.
        const auto topologyScript = [&](int status, const QString &body) {
            script({{u"method"_qs, u"GET"_qs},
                    {u"path"_qs, u"/local/computer-use/topology"_qs},
                    {u"status"_qs, status},
                    {u"body"_qs, body}});
        };
        const auto topology = [&] { wait(m_client->computerUseTopology()); };
        topologyScript(500, u"{\"error\":\"down\"}"_qs);
        // Only the beginning is compared, which leaves the wording of the message after the status
        // open.
        QVERIFY(outcomeOf(topology).startsWith(u"client:500"_qs));
        const QString empty = u"{\"schema_version\":1,\"topology_id\":\"t\","
                              "\"helper_boot_id\":\"b\",\"generation\":1,\"captured_at\":"
                              "\"2025-06-15T12:00:00Z\",\"main_display_id\":1,\"displays\":[]}"_qs;
        // This text decodes without error. It is the validation afterwards that refuses a topology
        // without displays.
        topologyScript(200, empty);
        QCOMPARE(outcomeOf(topology), u"topology:noDisplays"_qs);
        // The copy still has no displays and now a negative generation as well. "decode" is
        // reported, so decoding comes before the validation. The copy is needed because replace()
        // changes the string it is called on.
        topologyScript(200,
                       QString(empty).replace(u"\"generation\":1"_qs, u"\"generation\":-1"_qs));
        QCOMPARE(outcomeOf(topology), u"decode"_qs);
    }

    // A redirect is answered by the route itself; nothing reaches its target.
    void redirectsAreNotFollowed()
    {
        const QString target = m_stub.baseUrl().toString() + u"/redirect-target"_qs;
        for (const auto &[method, path] :
             {std::pair(u"GET"_qs, u"/local/computer-use/preview"_qs),
              std::pair(u"GET"_qs, QString(u"/local/computer-use/risk-intents/"_qs + kIntent)),
              std::pair(u"POST"_qs, u"/local/computer-use/control"_qs)})
            script({{u"method"_qs, method},
                    {u"path"_qs, path},
                    {u"status"_qs, 307},
                    {u"headers"_qs, QJsonObject {{u"Location"_qs, target}}}});
        // The same 307 gives three errors here, since each family of routes has its own: an
        // invalid HTTP response, a risk service failure and a control service error.
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUsePreview(kLease)); }),
                 preview(PreviewKind::InvalidHTTPResponse));
        const ConsequentialRiskMarkerV1 marker {1, true, ConsequentialRiskKindV1::Send, kIntent,
                                                kExpiry};
        QCOMPARE(outcomeOf([&] { wait(m_client->fetchRiskIntent(marker, kNow)); }),
                 risk(RiskService::Kind::ServiceFailure) + u":307:-"_qs);
        QVERIFY(outcomeOf([&] {
                    wait(m_client->computerUseControl(
                            {kLease, ComputerUseControlAction::Pause, u"k"_qs}));
                }).startsWith(u"service:307:"));
        // The error texts alone would not prove that the target was left alone; the empty list
        // does.
        QCOMPARE(requestsTo(u"/redirect-target"_qs).size(), 0);
    }

    void riskIntentEndToEnd()
    {
        // The stand-in computes the target digest itself, with the shared
        // tag, in place of the wrong one sent. The intent goes as text: Qt's
        // JSON would turn its largest integers into doubles.
        QByteArray intent = detailJson();
        intent.replace(kSyntheticDigest.toLatin1(), "tdv1_not_the_digest");
        m_stub.controlCall("POST", u"/control/computer-use/risk-intent"_qs,
                           "{\"intent\":" + intent + "}");
        const ConsequentialRiskMarkerV1 marker {1, true, ConsequentialRiskKindV1::Send, kIntent,
                                                kExpiry};
        const auto detail = wait(m_client->fetchRiskIntent(marker, kNow));
        QCOMPARE(detail.target.targetDigest, kSyntheticDigest);
        const QJsonObject sent = requestsTo(u"/local/computer-use/risk-intents/"_qs + kIntent)
                                         .first()
                                         .toObject()
                                         .value(u"headers")
                                         .toObject();
        // The request also asks caches not to store or reuse the detail, in addition to the
        // no-store that is demanded of the reply.
        QCOMPARE(sent.value(u"Cache-Control").toString(), u"no-store"_qs);
        QCOMPARE(sent.value(u"Pragma").toString(), u"no-cache"_qs);

        // A marker of another kind than the intent: the intent does not fit it.
        const ConsequentialRiskMarkerV1 other {1, true, ConsequentialRiskKindV1::Delete, kIntent,
                                               kExpiry};
        // The identifier and the expiry are the same as above, so the kind alone causes the
        // mismatch. The outcome equals that of a 409 from the engine.
        QCOMPARE(outcomeOf([&] { wait(m_client->fetchRiskIntent(other, kNow)); }),
                 risk(RiskService::Kind::IntentMismatch));
    }

    void riskDecisionReadsTheClockAfterTheReply()
    {
        // The clock given to the client records how often it is read and how many decisions had
        // arrived by then. The start value of -1 keeps "never read" apart from "read before
        // anything was sent", which would give 0.
        int clockReads = 0;
        qsizetype postedBeforeClock = -1;
        const auto clock = [&] {
            ++clockReads;
            postedBeforeClock =
                    requestsTo(u"/local/computer-use/risk-intents/"_qs + kIntent + u"/decision"_qs)
                            .size();
            return kNow;
        };
        const auto response = wait(m_client->submitRiskDecision(
                kIntent, ConsequentialRiskDecisionRequestV1::Decision::Allow, clock));
        QCOMPARE(clockReads, 1);
        // One decision had already reached the engine when the clock was read. A grant that runs
        // for only a few seconds is thus judged by the time after the round trip and not by the
        // time before it.
        QCOMPARE(postedBeforeClock, 1);
        QCOMPARE(response.grantExpiresAt, std::optional(u"2025-06-15T12:00:05Z"_qs));
        const QJsonObject request =
                requestsTo(u"/local/computer-use/risk-intents/"_qs + kIntent + u"/decision"_qs)
                        .first()
                        .toObject();
        QCOMPARE(request.value(u"body").toString().toUtf8(),
                 js("{'schema_version':1,'intent_id':'cri_WlpaWlpaWlpaWlpaWlpaWg',"
                    "'decision':'allow'}"));
    }

    void riskChecksBeforeSending()
    {
        // A marker that has run out is reported as an expired intent, while one that reaches too
        // far ahead is an error of the marker itself, with another type. Callers have to handle
        // both.
        const ConsequentialRiskMarkerV1 lapsed {1, true, ConsequentialRiskKindV1::Send, kIntent,
                                                u"2025-06-15T11:59:00Z"_qs};
        QCOMPARE(outcomeOf([&] { wait(m_client->fetchRiskIntent(lapsed, kNow)); }),
                 risk(RiskService::Kind::IntentExpired));
        const ConsequentialRiskMarkerV1 far {1, true, ConsequentialRiskKindV1::Send, kIntent,
                                             u"2025-06-15T12:06:00Z"_qs};
        QCOMPARE(outcomeOf([&] { wait(m_client->fetchRiskIntent(far, kNow)); }),
                 u"riskwire:expiryTooFar"_qs);
        QCOMPARE(outcomeOf([&] {
                     // The identifier is refused before the clock is of use, so what the function
                     // returns does not matter here.
                     wait(m_client->submitRiskDecision(
                             u"cri_short"_qs, ConsequentialRiskDecisionRequestV1::Decision::Deny,
                             [] { return kNow; }));
                 }),
                 u"riskwire:invalidIntentID"_qs);
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUsePreview(QString())); }),
                 preview(PreviewKind::InvalidMetadata));
        // Holds for the four calls above together. The client's one-time check is not counted, as
        // it may or may not have been sent already.
        QCOMPARE(engineRequests().size(), 0);
    }

    void declaredRiskLengthFailsBeforeTheBody()
    {
        // 70 chunks of 1000 bytes at 200 ms each would take about 14 seconds. The outcome names
        // 70000, which is the full length and not the number of bytes read when the limit was
        // passed, so it comes from the declared length.
        script({{u"path"_qs, QString(u"/local/computer-use/risk-intents/"_qs + kIntent)},
                {u"repeat_bytes"_qs, 70000},
                {u"chunk_delay_ms"_qs, 200},
                {u"chunk_bytes"_qs, 1000}});
        const ConsequentialRiskMarkerV1 marker {1, true, ConsequentialRiskKindV1::Send, kIntent,
                                                kExpiry};
        QCOMPARE(outcomeOf([&] { wait(m_client->fetchRiskIntent(marker, kNow)); }),
                 risk(RiskService::Kind::ResponseTooLarge) + u":70000:65536"_qs);
    }

    // A gigabyte preview: reading stops just past the frame bound.
    void hugePreviewIsCutShort()
    {
        script({{u"path"_qs, u"/local/computer-use/preview"_qs},
                {u"headers"_qs,
                 QJsonObject {{u"Cache-Control"_qs, u"no-store"_qs},
                              {u"X-Content-Type-Options"_qs, u"nosniff"_qs}}},
                {u"content_type"_qs, u"image/png"_qs},
                {u"repeat_bytes"_qs, 1024.0 * 1024 * 1024}});
        // Taken just before the call, so that memory used by earlier tests is not counted.
        const qint64 before = residentBytes();
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUsePreview(kLease)); }),
                 preview(PreviewKind::InvalidHTTPResponse));
        // The reply is 1 GiB, so a client that collected the body before checking its size would
        // exceed these 32 MiB many times over.
        QVERIFY2(residentBytes() - before < 32 * 1024 * 1024,
                 qPrintable(QString::number(residentBytes() - before)));
        QTest::qWait(200);
        const QJsonObject sent =
                QJsonDocument::fromJson(
                        m_stub.controlCall("GET", u"/control/computer-use/bytes-sent"_qs))
                        .object();
        // The stand-in's socket buffers hold a few megabytes more than were read.
        QVERIFY2(sent.value(u"bytes").toDouble() < 64.0 * 1024 * 1024,
                 qPrintable(QString::number(sent.value(u"bytes").toDouble())));
    }

    void previewWithRandomBytes()
    {
        QJsonObject headers;
        // The type is passed to the rule by a key of its own, so it is left out here and not sent
        // twice.
        for (const auto &[name, value] : previewHeaders())
            if (name != "Content-Type")
                headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        script({{u"path"_qs, u"/local/computer-use/preview"_qs},
                {u"headers"_qs, headers},
                {u"content_type"_qs, u"image/png"_qs},
                {u"body_base64"_qs, QString::fromLatin1(QByteArray(200, '\x42').toBase64())}});
        // The headers pass, and 200 equal bytes are no image. The outcome is the same as for the
        // hand-made answer, now over a real connection.
        QCOMPARE(outcomeOf([&] { wait(m_client->computerUsePreview(kLease)); }),
                 preview(PreviewKind::ImageDimensionsMismatch));
    }

    // Bodies that trickle past a session's total deadline or stop midway.
    void brokenBodies()
    {
        // Both sessions keep their usual settings apart from the total time, which is cut to 1.5
        // seconds to keep the test short. The client is a separate one, so m_client keeps its own
        // limits.
        TransferSession::Config quick = TransferSession::controlConfig();
        quick.totalTimeout = std::chrono::milliseconds(1500);
        auto control = std::make_shared<TransferSession>(quick);
        TransferSession::Config capture = TransferSession::captureConfig();
        capture.totalTimeout = std::chrono::milliseconds(1500);
        auto captureSession = std::make_shared<TransferSession>(capture);
        const DaemonClient client =
                DaemonClient::withSessions(m_stub.baseUrl(), captureSession, control);
        // 40 bytes at one per 100 ms take about 4 seconds. Data keeps arriving all the while, so
        // it is the total limit of 1.5 seconds that ends the call and not a pause in the transfer.
        script({{u"method"_qs, u"POST"_qs},
                {u"path"_qs, u"/local/computer-use/heartbeat"_qs},
                {u"repeat_bytes"_qs, 40},
                {u"chunk_bytes"_qs, 1},
                {u"chunk_delay_ms"_qs, 100}});
        QCOMPARE(outcomeOf([&] { wait(client.computerUseHeartbeat(kLease)); }), u"timeout"_qs);
        script({{u"path"_qs, u"/local/computer-use/preview"_qs},
                {u"headers"_qs,
                 QJsonObject {{u"Cache-Control"_qs, u"no-store"_qs},
                              {u"X-Content-Type-Options"_qs, u"nosniff"_qs}}},
                {u"repeat_bytes"_qs, 40},
                {u"chunk_bytes"_qs, 1},
                {u"chunk_delay_ms"_qs, 100}});
        QCOMPARE(outcomeOf([&] { wait(client.computerUsePreview(kLease)); }), u"timeout"_qs);
        // The connection closes after 2000 of 4000 bytes. Such a body counts as a transport
        // failure and is neither decoded as far as it came nor reported as a timeout.
        script({{u"path"_qs, u"/local/computer-use/activity"_qs},
                {u"repeat_bytes"_qs, 4000},
                {u"chunk_bytes"_qs, 1000},
                {u"close_after_bytes"_qs, 2000}});
        QCOMPARE(outcomeOf([&] { wait(client.computerUseActivity(kNow)); }), u"transport"_qs);
    }
};

// The client and the stub need an event loop, which the core application gives them. QImage does
// its encoding and decoding without a GUI application.
QTEST_GUILESS_MAIN(TestComputerUseRoutes)
#include "tst_computer_use_routes.moc"
