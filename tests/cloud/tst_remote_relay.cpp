// The relay calls and the run-event stream of a controlling device, end to
// end against morvane-stub over HTTPS, and their faults: refusals, bodies
// that do not read, ids that would re-route, streams that break off, stall,
// flood or overflow.

#include "cloud/client/MorvaneClient.h"
#include "cloud/client/RemoteEventStream.h"

#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/TimeBudget.h"
#include "support/WaitTask.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vantor;
using ErrorCase = MorvaneClientError::Case;
using test::failureOf;
using test::StubCloudProcess;
using test::wait;

// The optionals travel through QTest::addColumn and QFETCH as meta types in relayedPaths. The
// declarations specialise a Qt template, so they have to stand at global scope and ahead of the
// first use of these types as a column.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Takes a QString because the stub reports request bodies as text. Comparing parsed objects
// ignores member order and spacing. Text that is not a JSON object comes out as an empty object.
QJsonObject parsed(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Every event of a sequence until it ends, and how it ended.
struct Drained
{
    // Events that arrived before a failure stay here next to the error, so a test can check both
    // what was delivered and how the sequence ended.
    QList<RemoteRunEvent> events;
    // Null when the sequence ended by itself, and also when drain() stopped at its limit; a test
    // that cares about the difference has to look at the number of events.
    std::exception_ptr error;
};

// Works on a reference and does not cancel the sequence, so one sequence can be drained in stages:
// the end-to-end test takes three events, acts on them, and then takes two more. At the limit the
// loop stops before asking for another event, which on an open stream could wait for a long time.
Drained drain(RemoteEventSequence &sequence, int atMost = 100000)
{
    Drained out;
    // The coroutine refers to the locals of drain() by reference. That holds because waitFor below
    // does not return until the coroutine has finished, so neither the locals nor the lambda can
    // go away under it.
    auto body = [&]() -> QCoro::Task<> {
        try {
            while (out.events.size() < atMost) {
                auto event = co_await sequence.next();
                if (!event)
                    break;
                out.events.append(std::move(*event));
            }
        } catch (...) {
            // The error is stored and not passed on, as letting it out would lose the events
            // collected so far.
            out.error = std::current_exception();
        }
    };
    QCoro::waitFor(body());
    return out;
}

// Returns the stored error as type E for further checks. It has to return an E and so cannot use
// QVERIFY, which returns nothing; a missing error or one of another type therefore ends the whole
// test program through qFatal. Calls that ignore the result still check the type.
template<typename E>
E errorOf(const Drained &drained)
{
    if (!drained.error)
        qFatal("the sequence did not fail");
    try {
        std::rethrow_exception(drained.error);
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        qFatal("unexpected error: %s", other.what());
    }
    qFatal("unreachable");
}

// The smallest event the buffer tests need: the type decides whether it may be dropped. The id
// that matters for resuming is handed to yieldRetainingCritical separately.
RemoteRunEvent runEvent(QString type, std::optional<QString> id = {})
{
    RemoteRunEvent e;
    e.hostId = u"h"_qs;
    e.type = std::move(type);
    e.id = std::move(id);
    return e;
}

} // namespace

// All tests share one stub process, started in initTestCase and cleared before each test by
// init(). Each test makes its own clients, so tokens and resume ids do not carry over, while the
// account key in m_key is created once and used throughout.
class TestRemoteRelay : public QObject
{
    Q_OBJECT

private:
    StubCloudProcess m_stub;
    QString m_key;

    // Every call makes a fresh manager. Setting the token is asynchronous, so it is awaited here;
    // otherwise the first request could go out before the token is in place.
    std::shared_ptr<AuthManager> auth()
    {
        auto holder = std::make_shared<AuthManager>();
        wait(holder->setBearerToken(m_key));
        return holder;
    }
    // The default base address has a path on purpose. Calls must resolve against the root of the
    // host, so "/prefix/ignored" must not turn up in any request target; the end-to-end test
    // checks this on the hosts call.
    MorvaneClient client(const QString &path = u"/prefix/ignored"_qs)
    {
        QUrl base = m_stub.baseUrl();
        base.setPath(path);
        return MorvaneClient(base, auth());
    }
    // `lastEventID` seeds the resume id that the client's later sequences share. The idle limit is
    // a minute unless a test is about silence, so that a slow machine does not cause a timeout in
    // the others.
    RemoteEventStreamClient streams(std::optional<QString> lastEventID = {},
                                    std::chrono::milliseconds idle = std::chrono::seconds(60))
    {
        return RemoteEventStreamClient(m_stub.baseUrl(), auth(),
                                       RemoteEventStreamClient::streamSession(), lastEventID,
                                       u"phone-1"_qs, idle);
    }
    QJsonObject last(const QString &path) { return m_stub.lastRequest(path); }
    // The script is a copy, so the host can be added without touching the caller's object. It
    // applies to host "h1", and a test has to open its stream for that host to get the scripted
    // answer. Set it before calling events().
    void scriptStream(QJsonObject script)
    {
        script.insert(u"host_id", u"h1"_qs);
        m_stub.controlCall("POST", u"/control/remote/events/script"_qs,
                           QJsonDocument(script).toJson(QJsonDocument::Compact));
    }
    // Counts the streams from the stub's side. This is how the tests see that the client really
    // closed its connection and did not just stop reading.
    int openStreams()
    {
        return QJsonDocument::fromJson(m_stub.controlCall("GET", u"/control/remote/events/open"_qs))
                .object()
                .value(u"open")
                .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        // Has to be set before the tests open their HTTPS connections, as it names the certificate
        // file of a stub whose certificate no system store knows.
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(u"ann@example.test"_qs, u"pw"_qs);
        // Without a key every later request would be refused. A failure in initTestCase makes
        // QtTest skip the remaining tests, which points at the cause and not at a row of 401
        // errors.
        QVERIFY(!m_key.isEmpty());
    }

    // QtTest calls this before each test function, and before each data row too. Clearing the
    // request log is what lets tests count requests from zero; the relay's hosts, runs and scripts
    // are cleared by the separate DELETE.
    void init()
    {
        m_stub.reset();
        m_stub.controlCall("DELETE", u"/control/remote"_qs);
    }

    // ---- Paths and bodies, without a network

    void relayedPaths_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<std::optional<QString>>("agent");
        QTest::addColumn<bool>("timeline");
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<std::optional<qint64>>("limit");
        QTest::addColumn<QString>("path");
        // Typed empties, because QTest checks the type of each streamed value against its column
        // and a bare std::nullopt has a type of its own.
        const std::optional<QString> none;
        const std::optional<qint64> noLimit;
        // An empty `before` and a limit of 0 count as not given and leave no parameter in the
        // query. The space in the session id becomes %20.
        QTest::newRow("timeline, empty before, limit 0")
                << u"s 1"_qs << none << true << std::optional(u""_qs) << std::optional<qint64>(0)
                << u"/sessions/s%201?view=remote_timeline"_qs;
        QTest::newRow("timeline with before and limit")
                << u"s 1"_qs << none << true << std::optional(u"c1"_qs) << std::optional<qint64>(20)
                << u"/sessions/s%201?view=remote_timeline&before=c1&limit=20"_qs;
        // before and limit belong to the timeline view, so without it the path has no query at all
        // even though both are set.
        QTest::newRow("no timeline ignores before and limit")
                << u"s 1"_qs << none << false << std::optional(u"c1"_qs)
                << std::optional<qint64>(20) << u"/sessions/s%201"_qs;
        QTest::newRow("agent trimmed, first")
                << u"s"_qs << std::optional(u" bot "_qs) << true << none << noLimit
                << u"/sessions/s?agent=bot&view=remote_timeline"_qs;
        // Every part has to survive as data. The slash becomes %2F or it would open a new path
        // segment, & becomes %26 or it would start a new parameter, and + becomes %2B as many
        // readers take a plain one for a space. The leading space of `before` is kept as %20, and
        // the negative limit is dropped.
        QTest::newRow("before is not trimmed, query values encoded")
                << u"a/b"_qs << std::optional(u"a&b+c"_qs) << true << std::optional(u" x="_qs)
                << std::optional<qint64>(-1)
                << u"/sessions/a%2Fb?agent=a%26b%2Bc&view=remote_timeline&before=%20x%3D"_qs;
    }

    void relayedPaths()
    {
        QFETCH(QString, session);
        QFETCH(std::optional<QString>, agent);
        QFETCH(bool, timeline);
        QFETCH(std::optional<QString>, before);
        QFETCH(std::optional<qint64>, limit);
        QFETCH(QString, path);
        QCOMPARE(MorvaneClient::remoteSessionPath(session, agent, timeline, before, limit), path);
    }

    void sessionsRelayPath()
    {
        QCOMPARE(MorvaneClient::remoteSessionsPath(std::nullopt), u"/sessions"_qs);
        // An agent made of blanks is trimmed to nothing and then treated as no agent, so the query
        // is left out and not sent as "agent=".
        QCOMPARE(MorvaneClient::remoteSessionsPath(u"  "_qs), u"/sessions"_qs);
        QCOMPARE(MorvaneClient::remoteSessionsPath(u" bot \n"_qs), u"/sessions?agent=bot"_qs);
    }

    void uploadNamesAndTypes()
    {
        // The name ends up between quotes in a header line, so quotes, slashes, backslashes and
        // control characters each become an underscore after trimming, and a blank name becomes
        // "upload". The limit is 255 characters, not code units: the last sample keeps the
        // accented letter whole and gives 256 code units.
        const std::pair<QString, QString> names[] = {
                {u"   "_qs, u"upload"_qs},
                {u"a\"b/c\\d"_qs, u"a_b_c_d"_qs},
                {u" n.txt\n"_qs, u"n.txt"_qs},
                {u"a\u0001b\u007fc"_qs, u"a_b_c"_qs},
                {QString(300, u'x'), QString(255, u'x')},
                // A letter with a combining accent is one character.
                {QString(300, u'x').replace(0, 1, u"e\u0301"_qs),
                 u"e\u0301"_qs + QString(254, u'x')}};
        for (const auto &[in, out] : names)
            QCOMPARE(MorvaneClient::remoteUploadFilename(in), out);
        // After trimming, the text must be exactly one type and one subtype in ASCII. Parameters,
        // a missing half or a second slash are not repaired; the whole type is replaced by
        // application/octet-stream.
        const std::pair<QString, QString> types[] = {
                {u" image/png "_qs, u"image/png"_qs},
                {u"image/"_qs, u"application/octet-stream"_qs},
                {u"/png"_qs, u"application/octet-stream"_qs},
                {u"text/plain; charset=utf-8"_qs, u"application/octet-stream"_qs},
                {u"a/b/c"_qs, u"application/octet-stream"_qs},
                {u"application/vnd.x+json"_qs, u"application/vnd.x+json"_qs},
                {u"t\u00e9xt/plain"_qs, u"application/octet-stream"_qs}};
        for (const auto &[in, out] : types)
            QCOMPARE(MorvaneClient::remoteUploadContentType(in), out);
        // Compared byte for byte because multipart readers depend on the CR LF pairs. The blank
        // line ends the part's headers, and the line break before the closing --B-- belongs to the
        // boundary and not to the file, so "hi" stays two bytes long.
        QCOMPARE(MorvaneClient::remoteUploadBody(u"B"_qs, "hi", u"n.txt"_qs, u"text/plain"_qs),
                 QByteArray(
                         "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                         "filename=\"n.txt\"\r\nContent-Type: text/plain\r\n\r\nhi\r\n--B--\r\n"));
    }

    // ---- Against the stand-in

    void controllingDeviceEndToEnd()
    {
        // The steps form a chain and cannot be reordered: the approval needs the run id from the
        // create call and the request id from the event stream, and the resumed stream needs the
        // id of the last event taken before.
        MorvaneClient cloud = client();
        const RemoteHostsResponse hosts = wait(cloud.listRemoteHosts());
        QCOMPARE(hosts.hosts.size(), 1);
        QVERIFY(hosts.hosts[0].supportsRemoteSessionTimeline());
        // Resolved at the root of the base address; no device id.
        QJsonObject request = last(u"/api/v1/remote/hosts"_qs);
        QCOMPARE(request.value(u"target").toString(), u"/api/v1/remote/hosts"_qs);
        // Listing hosts takes no device id, so the header must be absent and not sent empty. A GET
        // without a body must not state a content type either.
        QVERIFY(!test::requestHeaders(request).contains(u"x-vantor-remote-controller-device-id"));
        QVERIFY(!test::requestHeaders(request).contains(u"content-type"));
        QCOMPARE(test::requestHeaders(request).value(u"authorization").toString(),
                 u"Bearer "_qs + m_key);

        // The stub must know the code before it is claimed. The claim below leaves platform and
        // app version unset, and the body check makes sure that they are left out and not sent as
        // null.
        m_stub.controlCall("POST", u"/control/remote/pairing-codes"_qs,
                           R"({"code":"123456","host_id":"h1"})");
        const RemotePairingClaimResponse claim = wait(cloud.claimRemotePairing(
                u"123456"_qs, u"phone-1"_qs, u"Phone"_qs, std::nullopt, std::nullopt));
        QCOMPARE(claim.host.id, u"h1"_qs);
        QCOMPARE(claim.controller->controllerDeviceId, u"phone-1"_qs);
        request = last(u"/api/v1/remote/pairings/claim"_qs);
        QVERIFY(!test::requestHeaders(request).contains(u"x-vantor-remote-controller-device-id"));
        QCOMPARE(parsed(request.value(u"body").toString()),
                 parsed(uR"({"code":"123456","controller_device_id":"phone-1",)"
                        uR"("controller_display_name":"Phone"})"_qs));

        // The relay passes the call on to the host: the outer request goes to the host's rpc
        // address with the device id in a header, and the real method and path, GET /agents,
        // travel in its JSON body.
        const RemoteAgentsResponse agents = wait(cloud.listRemoteAgents(u"h1"_qs, u"phone-1"_qs));
        QCOMPARE(agents.agents.size(), 2);
        QVERIFY(agents.agents[1].isOverride);
        request = last(u"/api/v1/remote/hosts/h1/rpc"_qs);
        QCOMPARE(test::requestHeaders(request)
                         .value(u"x-vantor-remote-controller-device-id")
                         .toString(),
                 u"phone-1"_qs);
        QCOMPARE(test::requestHeaders(request).value(u"content-type").toString(),
                 u"application/json"_qs);
        QCOMPARE(parsed(request.value(u"body").toString()),
                 parsed(uR"({"method":"GET","path":"/agents"})"_qs));
        // An empty device id counts as none, so the header is missing from this request. The
        // agent's blanks are trimmed before it enters the relayed path.
        const RemoteSessionsResponse sessions =
                wait(cloud.listRemoteSessions(u"h1"_qs, u" bot "_qs, u""_qs));
        QCOMPARE(sessions.sessions.first().id, u"s 1"_qs);
        request = last(u"/api/v1/remote/hosts/h1/rpc"_qs);
        QVERIFY(!test::requestHeaders(request).contains(u"x-vantor-remote-controller-device-id"));
        QCOMPARE(parsed(request.value(u"body").toString()).value(u"path").toString(),
                 u"/sessions?agent=bot"_qs);
        // The limit is 0 and `before` is unset, so neither reaches the query. The second message
        // holds a list of blocks, which description() prints with sorted member names.
        const RemoteDaemonSessionDetail detail = wait(cloud.fetchRemoteSession(
                u"h1"_qs, u"s 1"_qs, std::nullopt, true, std::nullopt, 0, u"phone-1"_qs));
        QCOMPARE(detail.id, u"s 1"_qs);
        QCOMPARE(detail.messages.size(), 2);
        QCOMPARE(detail.messages[1].content.description(), uR"([{"text":"hi","type":"text"}])"_qs);

        // The given name has a leading blank and a quote; after cleaning it is "notes_.txt", and
        // the type loses its blanks. The size of 10 is the number of bytes in "file bytes".
        const RemoteRunFileAttachment file = wait(cloud.uploadRemoteEphemeralFile(
                "file bytes", u" notes\".txt"_qs, u" text/plain "_qs));
        QCOMPARE(file.name, u"notes_.txt"_qs);
        QCOMPARE(file.mimetype, u"text/plain"_qs);
        QCOMPARE(file.size, 10);
        QVERIFY(file.url.startsWith(m_stub.baseUrl().toString()));
        request = last(u"/api/v1/uploads/ephemeral"_qs);
        QVERIFY(!test::requestHeaders(request).contains(u"x-vantor-remote-controller-device-id"));
        // The boundary is new for each upload, so its form is matched and not its value: an
        // upper-case UUID without braces, which cannot plausibly occur inside the file.
        const QString type = test::requestHeaders(request).value(u"content-type").toString();
        QVERIFY2(
                QRegularExpression(
                        u"^multipart/form-data; boundary=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs)
                        .match(type)
                        .hasMatch(),
                qPrintable(type));

        // Follow the host's events while the run goes.
        RemoteEventStreamClient stream = streams();
        // The stream is opened before the run is created, because the checks below expect the
        // run's very first event, run_started, at index 0.
        auto sequence = stream.events(u"h1"_qs);
        const QString runId =
                wait(cloud.createRemoteRun(u"h1"_qs, u"hi"_qs, std::nullopt, std::nullopt, true,
                                           u"m1"_qs, {}, {file}, u"phone-1"_qs));
        request = last(u"/api/v1/remote/hosts/h1/runs"_qs);
        const QJsonObject runBody = parsed(request.value(u"body").toString());
        // No content blocks were given, so the key must be missing. The file returned by the
        // upload goes into the run unchanged, which the next check confirms against its own JSON
        // form.
        QVERIFY(!runBody.contains(u"content"));
        QCOMPARE(runBody.value(u"files").toArray().first().toObject(), file.toJson());
        QCOMPARE(runBody.value(u"client_message_id").toString(), u"m1"_qs);

        // Exactly three are taken: at that point the run waits for an approval, and asking for a
        // fourth event would block until someone answers.
        const Drained first = drain(*sequence, 3);
        QCOMPARE(first.events.size(), 3);
        QCOMPARE(first.events[0].type, u"run_started"_qs);
        QCOMPARE(first.events[0].runId, std::optional(runId));
        QCOMPARE(first.events[0].hostId, u"h1"_qs);
        QCOMPARE(first.events[2].type, u"approval_required"_qs);
        const QString requestId = *first.events[2].requestId;
        // The resume id is the id of the last event taken from the sequence, kept as text, here
        // the third event's number in decimal. The request below has no last_event_id since
        // nothing had been taken when it was sent.
        QCOMPARE(stream.lastEventID(), std::optional(QString::number(*first.events[2].eventId)));
        const QJsonObject streamRequest = last(u"/api/v1/remote/events"_qs);
        QCOMPARE(streamRequest.value(u"target").toString(), u"/api/v1/remote/events?host_id=h1"_qs);
        QCOMPARE(test::requestHeaders(streamRequest).value(u"accept").toString(),
                 u"text/event-stream"_qs);
        QCOMPARE(test::requestHeaders(streamRequest)
                         .value(u"x-vantor-remote-controller-device-id")
                         .toString(),
                 u"phone-1"_qs);

        // Answers the request announced by the third event. The run goes back to "running" and the
        // stub queues approval_resolved, which the second drain picks up.
        const RemoteApprovalResolveResponse resolved = wait(cloud.resolveRemoteApproval(
                runId, requestId, RemoteApprovalDecision::allow, u"phone-1"_qs));
        QCOMPARE(resolved.approval->decision, std::optional(u"allow"_qs));
        QCOMPARE(wait(cloud.fetchRemoteRunStatus(runId, u"phone-1"_qs)).run.status, u"running"_qs);
        wait(cloud.cancelRemoteRun(runId, u"phone-1"_qs));
        request = last(u"/api/v1/remote/runs/"_qs + runId + u"/cancel");
        // A cancel is sent with an empty body, so it must not announce a content type either. The
        // revoke at the end follows the same rule.
        QVERIFY(!test::requestHeaders(request).contains(u"content-type"));
        QCOMPARE(request.value(u"body").toString(), QString());
        const RemoteRunStatus status = wait(cloud.fetchRemoteRunStatus(runId, {})).run;
        QCOMPARE(status.status, u"cancelled"_qs);
        QVERIFY(status.terminalPayload->objectValue());

        const Drained second = drain(*sequence, 2);
        QCOMPARE(second.events[0].type, u"approval_resolved"_qs);
        QCOMPARE(second.events[1].type, u"done"_qs);
        // The consumer ends the sequence: the connection closes.
        sequence->cancel();
        // Closing is asynchronous, so the stub is polled. The 20 seconds are an upper limit for
        // slow machines; the check passes as soon as the count reaches 0.
        QTRY_COMPARE_WITH_TIMEOUT(openStreams(), 0, 20000);

        // A new sequence resumes after the last event taken.
        const QString resumeFrom = *stream.lastEventID();
        // The second sequence comes from the same client, which remembers the resume id across its
        // sequences and adds it to the query by itself.
        auto resumed = stream.events(u"h1"_qs);
        // The new stream must be open at the stub before the run is cancelled again, so that the
        // target checked next belongs to it and the resulting "done" event has a stream to go to.
        QTRY_COMPARE_WITH_TIMEOUT(openStreams(), 1, 20000);
        QCOMPARE(last(u"/api/v1/remote/events"_qs).value(u"target").toString(),
                 u"/api/v1/remote/events?host_id=h1&last_event_id="_qs + resumeFrom);
        wait(cloud.cancelRemoteRun(runId, {}));
        const Drained after = drain(*resumed, 1);
        QCOMPARE(after.events.first().type, u"done"_qs);
        resumed->cancel();

        const RemotePairingClaimResponse revoked = wait(cloud.revokeRemoteHost(u"h1"_qs, {}));
        QVERIFY(!revoked.host.remoteEnabled);
        QVERIFY(!test::requestHeaders(last(u"/api/v1/remote/hosts/h1/revoke"_qs))
                         .contains(u"content-type"));
    }

    void idsThatWouldReRouteAreRefused()
    {
        MorvaneClient cloud = client();
        // Takes any task type, as the refused calls return different results. Status 0 means that
        // there was no HTTP answer: the client itself turned the call down.
        const auto refused = [&](auto task, const QString &message) {
            const auto error = failureOf<MorvaneClientError>(std::move(task));
            QCOMPARE(error.errorCase(), ErrorCase::httpError);
            QCOMPARE(error.status(), 0);
            QCOMPARE(error.text(), message);
        };
        // Percent-encoding does not help with these three. "." and ".." are dot segments, which
        // URL handling resolves away: /hosts/../rpc would become /rpc. An empty id leaves an empty
        // segment.
        for (const QString id : {u""_qs, u"."_qs, u".."_qs}) {
            refused(cloud.listRemoteAgents(id, {}),
                    u"Invalid URL: /api/v1/remote/hosts/"_qs + id + u"/rpc");
            // The session id belongs to the relayed path inside the body, not to the outer
            // address, so the message names /sessions/. It has to be checked there too, even
            // though the outer URL is fine.
            refused(cloud.fetchRemoteSession(u"h1"_qs, id, {}, false, {}, {}, {}),
                    u"Invalid URL: /sessions/"_qs + id);
            refused(cloud.cancelRemoteRun(id, {}),
                    u"Invalid URL: /api/v1/remote/runs/"_qs + id + u"/cancel");
            refused(cloud.resolveRemoteApproval(u"r"_qs, id, RemoteApprovalDecision::deny, {}),
                    u"Invalid URL: /api/v1/remote/runs/r/approvals/"_qs + id);
        }
        // The errors alone do not show that nothing was sent; the empty log does. This relies on
        // init() having cleared the log before the test.
        QVERIFY(m_stub.requests().isEmpty());
        // Other characters stay inside their one segment.
        wait(cloud.cancelRemoteRun(u"a/b c\u00e9"_qs, {})
                     .then([] {}, [](const std::exception &) {}));
        // The slash, the space and the two UTF-8 bytes of the accented letter are all escaped, so
        // the id remains one segment. Whether the stub accepts the cancel does not matter here,
        // which is why both outcomes are swallowed above.
        QCOMPARE(m_stub.lastRequest().value(u"target").toString(),
                 u"/api/v1/remote/runs/a%2Fb%20c%C3%A9/cancel"_qs);
        failureOf<MorvaneClientError>(cloud.listRemoteAgents(u"a/b c\u00e9"_qs, {}));
        QCOMPARE(m_stub.lastRequest().value(u"target").toString(),
                 u"/api/v1/remote/hosts/a%2Fb%20c%C3%A9/rpc"_qs);
    }

    void refusalsAndBodies()
    {
        MorvaneClient cloud = client();
        // A refusal keeps the status and, for a body that is plain text, the body as the error's
        // text.
        m_stub.script(u"GET"_qs, u"/api/v1/remote/hosts"_qs, 404, "nope");
        auto error = failureOf<MorvaneClientError>(cloud.listRemoteHosts());
        QCOMPARE(error.status(), 404);
        QCOMPARE(error.text(), u"nope"_qs);
        m_stub.script(u"GET"_qs, u"/api/v1/remote/hosts"_qs, 500, "{\"error\":\"boom\"}");
        QCOMPARE(failureOf<MorvaneClientError>(cloud.listRemoteHosts()).status(), 500);
        // A 429 with this code in its body is reported as a case of its own, quotaExceeded, so
        // callers can tell a used-up quota from other failures without reading the text.
        m_stub.script(u"GET"_qs, u"/api/v1/remote/runs/r"_qs, 429,
                      "{\"code\":\"daily_limit_reached\",\"error\":\"Daily limit reached\"}");
        QCOMPARE(failureOf<MorvaneClientError>(cloud.fetchRemoteRunStatus(u"r"_qs, {})).errorCase(),
                 ErrorCase::quotaExceeded);
        MorvaneClient anonymous(m_stub.baseUrl(), std::make_shared<AuthManager>());
        QCOMPARE(failureOf<MorvaneClientError>(anonymous.listRemoteHosts()).status(), 401);

        // An approval answered 200 with nothing has no approval; "oops" fails.
        m_stub.script(u"POST"_qs, u"/api/v1/remote/runs/r/approvals/q"_qs, 200, "");
        QCOMPARE(wait(cloud.resolveRemoteApproval(u"r"_qs, u"q"_qs, RemoteApprovalDecision::deny,
                                                  {}))
                         .approval,
                 std::nullopt);
        QCOMPARE(parsed(last(u"/api/v1/remote/runs/r/approvals/q"_qs).value(u"body").toString()),
                 parsed(uR"({"decision":"deny"})"_qs));
        // An empty 200 is accepted as "no approval", but a body that is present has to be JSON.
        // The failure is a DecodeError and not a MorvaneClientError, since the server did accept
        // the request.
        m_stub.script(u"POST"_qs, u"/api/v1/remote/runs/r/approvals/q"_qs, 200, "oops");
        failureOf<json::DecodeError>(
                cloud.resolveRemoteApproval(u"r"_qs, u"q"_qs, RemoteApprovalDecision::deny, {}));
        // A cancel never reads its body.
        m_stub.script(u"POST"_qs, u"/api/v1/remote/runs/r/cancel"_qs, 200, "oops");
        wait(cloud.cancelRemoteRun(u"r"_qs, {}));
        // The one host lacks the required `online`. RemoteHost::fromJson would throw for it, as
        // tst_remote_records.cpp checks, but one bad entry must not cost the user the rest of the
        // list.
        m_stub.script(
                u"GET"_qs, u"/api/v1/remote/hosts"_qs, 200,
                R"({"hosts":[{"id":"x","remote_control_supported":true,"remote_enabled":true}]})");
        // A host that cannot be read is left out of the list.
        QVERIFY(wait(cloud.listRemoteHosts()).hosts.isEmpty());
        // An upload answer with an empty name and type keeps the caller's, uncleaned.
        m_stub.script(u"POST"_qs, u"/api/v1/uploads/ephemeral"_qs, 201,
                      R"({"url":"u","filename":"","size":2,"content_type":""})");
        const RemoteRunFileAttachment file =
                wait(cloud.uploadRemoteEphemeralFile("hi", u" a/b "_qs, u"text/plain; x"_qs));
        // The fallback is the caller's own text, so " a/b " comes back with its blanks and slash
        // although the cleaned "a_b" is what such a name becomes in the upload itself. The type
        // keeps its parameter in the same way.
        QCOMPARE(file.name, u" a/b "_qs);
        QCOMPARE(file.mimetype, u"text/plain; x"_qs);
    }

    // ---- The event stream

    void streamQueryAndResumeId()
    {
        RemoteEventStreamClient stream = streams(u"41"_qs);
        // An empty id passed explicitly means "start without one": it overrides the stored 41 and
        // leaves last_event_id out of the query. Leaving the argument away, as the third stream
        // does, uses the stored id.
        QCOMPARE(stream.eventsURL(u"h1"_qs, u""_qs).toString(QUrl::FullyEncoded),
                 m_stub.baseUrl().toString() + u"/api/v1/remote/events?host_id=h1");
        auto empty = stream.events(u"h1"_qs, u""_qs);
        // events() returns before its request has reached the stub, so the count is polled. The
        // next stream waits for a count of 2, otherwise last() could still return this first
        // request.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/api/v1/remote/events"_qs).size(), 1, 20000);
        QCOMPARE(last(u"/api/v1/remote/events"_qs).value(u"target").toString(),
                 u"/api/v1/remote/events?host_id=h1"_qs);
        empty->cancel();
        auto stored = stream.events(u"h 1&x"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/api/v1/remote/events"_qs).size(), 2, 20000);
        QCOMPARE(last(u"/api/v1/remote/events"_qs).value(u"target").toString(),
                 u"/api/v1/remote/events?host_id=h%201%26x&last_event_id=41"_qs);
        stored->cancel();
        // A base address without a host cannot give a stream URL. events() still returns a
        // sequence and the error comes from taking its first event, so callers handle it in the
        // same place as any other stream failure.
        RemoteEventStreamClient broken(QUrl(u"relative"_qs), auth());
        const auto error = errorOf<MorvaneClientError>(drain(*broken.events(u"h1"_qs)));
        QCOMPARE(error.text(), u"Invalid remote events URL"_qs);
    }

    void streamMessagesBecomeEvents()
    {
        RemoteEventStreamClient stream = streams();
        scriptStream(
                {{u"writes"_qs,
                  QJsonArray {
                          u"id: 1\ndata: plain words\n\n"_qs, u"id: 2\ndata: 42\n\n"_qs,
                          u"id: 3\nevent: e\ndata: {\"event\":\"run_started\",\"run_id\":\"r1\"}\n\n"_qs,
                          u"data: {\"run_id\":\"r2\",\"event_id\":12.9}\n\n"_qs,
                          u"data: {\"host_id\":\"hx\",\"type\":\"\"}\n\n"_qs,
                          u"data: {\"event_id\":\"-5\",\"eventId\":3}\n\n"_qs,
                          u"data: {\"event_id\":-3,\"eventId\":\"7\",\"payload\":null}\n\n"_qs,
                          u"data: {\"type\":\"last\"}"_qs}}});
        const Drained got = drain(*stream.events(u"h1"_qs));
        QVERIFY(!got.error);
        // Eight messages are written and seven events arrive: "plain words" is not JSON and is
        // skipped without ending the stream.
        QCOMPARE(got.events.size(), 7);
        QCOMPARE(got.events[0].type, u"message"_qs);
        QCOMPARE(got.events[0].hostId, u"h1"_qs);
        // JSON that is not an object becomes the payload as a whole. The event then gets its host
        // from the stream, its id from the message and the default type "message".
        QCOMPARE(got.events[0].payload, std::optional(RemoteJSONValue::number(42)));
        QCOMPARE(got.events[0].id, std::optional(u"2"_qs));
        // The type comes from the "event" member of the JSON and not from the SSE line "event: e".
        // As there is no "payload" member, the payload is the whole object, hence the two members.
        QCOMPARE(got.events[1].type, u"run_started"_qs);
        QCOMPARE(got.events[1].runId, std::optional(u"r1"_qs));
        QCOMPARE(got.events[1].payload->objectValue()->size(), 2);
        QCOMPARE(got.events[2].eventId, std::optional<quint64>(12));
        QCOMPARE(got.events[2].type, u"message"_qs);
        QCOMPARE(got.events[3].hostId, u"hx"_qs);
        // A type that is present but empty is kept as it is; the default "message" is for an event
        // that names none, like the one before it.
        QCOMPARE(got.events[3].type, QString());
        // The text "-5" ends the search with no id even though eventId holds 3. The next event has
        // the number -3, which is merely passed over, so the text "7" under the second key is
        // used.
        QCOMPARE(got.events[4].eventId, std::nullopt);
        QCOMPARE(got.events[5].eventId, std::optional<quint64>(7));
        // An explicit null payload is kept as a JSON null, so the optional has a value. It does
        // not fall back to the whole object.
        QVERIFY(got.events[5].payload->isNull());
        // The last event without its blank line arrives when the body ends.
        QCOMPARE(got.events[6].type, u"last"_qs);
        // The skipped message stored no id.
        QCOMPARE(stream.lastEventID(), std::optional(u"3"_qs));
    }

    void firstUnsignedValue()
    {
        // The two keys are tried in the order given. The parsed value is a temporary that lives
        // until the end of the full expression, which is long enough for the members pointer to be
        // used in the call.
        const auto read = [](const char *json) {
            return RemoteEventStreamClient::firstUnsignedValue(
                    *RemoteJSONValue::parse(QByteArray(json)).objectMembers(),
                    {u"event_id", u"eventId"});
        };
        // A number is cut off and not rounded: 12.9 gives 12. This is more lenient than
        // RemoteRunEvent::fromJson, which refuses a fraction.
        QCOMPARE(read(R"({"event_id":12.9})"), std::optional<quint64>(12));
        QCOMPARE(read(R"({"event_id":"7"})"), std::optional<quint64>(7));
        QCOMPARE(read(R"({"event_id":"+7"})"), std::optional<quint64>(7));
        QCOMPARE(read(R"({"event_id":"-0"})"), std::optional<quint64>(0));
        // A text under a key settles the matter. If it does not read as an unsigned 64-bit number,
        // whether negative, empty or, as 2^64 below, one too large, the result is nothing and the
        // second key is not tried.
        QCOMPARE(read(R"({"event_id":"-5","eventId":1})"), std::nullopt);
        QCOMPARE(read(R"({"event_id":"","eventId":1})"), std::nullopt);
        QCOMPARE(read(R"({"event_id":"18446744073709551616","eventId":1})"), std::nullopt);
        // A number that does not fit is treated differently from a text: -3 and 1e30 are skipped
        // and the second key supplies 4. Booleans and null are skipped as well.
        QCOMPARE(read(R"({"event_id":-3,"eventId":4})"), std::optional<quint64>(4));
        QCOMPARE(read(R"({"event_id":1e30,"eventId":4})"), std::optional<quint64>(4));
        QCOMPARE(read(R"({"event_id":true,"eventId":null})"), std::nullopt);
        // As a text, 2^64 - 1 is read exactly. The same digits held as a double would round up to
        // 2^64 and fall out of range.
        QCOMPARE(read(R"({"eventId":"18446744073709551615"})"),
                 std::optional<quint64>(18446744073709551615u));
    }

    void streamFaults()
    {
        // One client serves all the cases in turn, so its resume id carries over from one to the
        // next: 9 after the second case, then 10.
        RemoteEventStreamClient stream = streams();
        // A refusal: its status, no message, its body unread.
        scriptStream({{u"status"_qs, 401}});
        auto error = errorOf<MorvaneClientError>(drain(*stream.events(u"h1"_qs)));
        QCOMPARE(error.status(), 401);
        QCOMPARE(error.text(), QString());

        // One byte per write, a split UTF-8 character among them.
        scriptStream(
                {{u"writes"_qs,
                  QJsonArray {
                          u"id: 9\ndata: {\"type\":\"t\",\"host_id\":\"h\",\"payload\":\"caf\u00e9\"}\n\n"_qs}},
                 {u"one_byte_per_write"_qs, true}});
        // The accented letter is two bytes in UTF-8 and they arrive in separate writes, so
        // decoding has to wait for a complete line and not work on each chunk.
        Drained got = drain(*stream.events(u"h1"_qs));
        QVERIFY(!got.error);
        QCOMPARE(got.events.size(), 1);
        QCOMPARE(got.events[0].payload->stringValue(), std::optional(u"caf\u00e9"_qs));

        // A drop mid-event: a transport failure, the finished events kept.
        scriptStream(
                {{u"writes"_qs, QJsonArray {u"id: 10\ndata: {\"type\":\"a\"}\n\ndata: {\"ty"_qs}},
                 {u"end"_qs, u"drop"_qs}});
        got = drain(*stream.events(u"h1"_qs));
        QCOMPARE(got.events.size(), 1);
        // The connection broke inside the second event. That half must be discarded and not
        // parsed, while the first event and its id 10 remain, so a new stream can resume from
        // there.
        errorOf<CloudTransportError>(got);
        QCOMPARE(stream.lastEventID(), std::optional(u"10"_qs));

        // A 9 MB line ends the sequence.
        scriptStream({{u"writes"_qs, QJsonArray {u"data: {\"type\":\"ok\"}\n\ndata: "_qs}},
                      {u"repeat"_qs, 9},
                      {u"repeat_write"_qs, QString(1000000, u'x')}});
        // Nine writes of a million characters without a newline form one endless line. The parser
        // must give up at some size below that, or a server could make it use memory without
        // bound. The small event in front of the line is still delivered.
        got = drain(*stream.events(u"h1"_qs));
        QCOMPARE(got.events.size(), 1);
        // The parser's own error type reaches the consumer unchanged. The client also hangs up by
        // itself, which the count of open streams confirms.
        QCOMPARE(QString::fromUtf8(errorOf<SSEParser::EventTooLargeError>(got).what()),
                 u"event too large"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(openStreams(), 0, 20000);
    }

    void silenceEndsTheStream()
    {
        // The stub sends one event and then keeps the connection open in silence, so nothing but
        // the idle limit of 800 ms can end the sequence.
        RemoteEventStreamClient stream = streams({}, std::chrono::milliseconds(800));
        scriptStream({{u"writes"_qs, QJsonArray {u"data: {\"type\":\"a\"}\n\n"_qs}},
                      {u"end"_qs, u"stay"_qs}});
        QElapsedTimer timer;
        timer.start();
        const Drained got = drain(*stream.events(u"h1"_qs));
        QCOMPARE(got.events.size(), 1);
        QVERIFY(errorOf<CloudTransportError>(got).isTimeout());
        // A lower bound, so that a stream ending at once does not pass for a timeout. It is 100 ms
        // below the limit to allow for timer inaccuracy.
        QVERIFY(timer.elapsed() >= 700);
        QTRY_COMPARE_WITH_TIMEOUT(openStreams(), 0, 20000);
    }

    // A consumer that takes nothing while 5,000 events arrive holds at most
    // 1024; the critical ones stay, in order; the resume id skips nothing.
    void slowConsumerIsBounded()
    {
        RemoteEventStreamClient stream = streams();
        // The script holds 5,001 events whose ids equal their positions. Three are critical:
        // run_started first, approval_required at 4000 and done at the end. The other 4,998 are
        // deltas and may be dropped.
        QJsonArray writes {u"id: 1\ndata: {\"type\":\"run_started\"}\n\n"_qs};
        for (int i = 2; i <= 5000; ++i)
            writes.append(u"id: %1\ndata: {\"type\":\"%2\"}\n\n"_qs.arg(i).arg(
                    i == 4000 ? u"approval_required"_qs : u"delta"_qs));
        writes.append(u"id: 5001\ndata: {\"type\":\"done\"}\n\n"_qs);
        scriptStream({{u"writes"_qs, writes}});
        auto sequence = stream.events(u"h1"_qs);
        // Waits for the sequence to finish without taking anything. Finished means that no more
        // events will come in; those already buffered can still be taken.
        QTRY_VERIFY_WITH_TIMEOUT(sequence->isFinished(), 20000);
        // 5,001 arrived and 1,024 remain, so 3,977 deltas were shed: the buffer ends up with the
        // three critical events and 1,021 deltas.
        QCOMPARE(sequence->bufferedCount(), 1024);
        QCOMPARE(stream.lastEventID(),
                 std::nullopt); // nothing taken yet; run_started still buffered
        const Drained got = drain(*sequence);
        QVERIFY(!got.error);
        QCOMPARE(got.events.size(), 1024);
        QCOMPARE(got.events.first().type, u"run_started"_qs);
        QCOMPARE(got.events.last().type, u"done"_qs);
        QCOMPARE(std::count_if(
                         got.events.cbegin(), got.events.cend(),
                         [](const RemoteRunEvent &e) { return e.type == u"approval_required"; }),
                 1);
        QCOMPARE(stream.lastEventID(), std::optional(u"5001"_qs));
    }

    // The drop policy on its own: deltas shed in place (the critical event
    // keeps its place), overflow only with no droppable event buffered, and
    // the resume id moving only past events taken or shed.
    void dropPolicy()
    {
        // The resume point is shared by the three sequences below, and its id carries over from
        // one to the next. The sequences are fed directly, so neither a network nor timing plays a
        // part.
        auto resume = std::make_shared<RemoteResumePoint>();
        RemoteEventSequence sequence(resume);
        QVERIFY(sequence.yieldRetainingCritical(runEvent(u"approval"_qs), u"1"_qs));
        for (int i = 2; i <= 1024; ++i)
            QVERIFY(sequence.yieldRetainingCritical(runEvent(u"DELTA"_qs), QString::number(i)));
        // The approval and 1,023 deltas fill the 1,024 places, so this event forces one out: the
        // oldest delta, id "2". The deltas are spelled DELTA on purpose, as the type is matched
        // without regard to case.
        QVERIFY(sequence.yieldRetainingCritical(runEvent(u"done"_qs), u"1025"_qs));
        QCOMPARE(sequence.bufferedCount(), 1024);
        // The shed delta "2" sat behind "approval": nothing is stored until it is taken.
        QCOMPARE(resume->lastEventID, std::nullopt);
        QCOMPARE(sequence.take()->type, u"approval"_qs);
        // Taking the approval, id "1", moves the resume id straight to "2", because the shed delta
        // came right after it and can no longer be delivered. Moving it at the time of shedding
        // would have skipped the approval if the stream broke off before it was taken.
        QCOMPARE(resume->lastEventID, std::optional(u"2"_qs));
        QCOMPARE(sequence.take()->type, u"DELTA"_qs);
        QCOMPARE(resume->lastEventID, std::optional(u"3"_qs));

        RemoteEventSequence critical(resume);
        for (int i = 0; i < 1024; ++i)
            QVERIFY(critical.yieldRetainingCritical(runEvent(u"c"_qs), {}));
        // A delta into a buffer of critical events is shed itself.
        QVERIFY(critical.yieldRetainingCritical(runEvent(u"tool_status"_qs), u"x"_qs));
        QVERIFY(!critical.isFinished());
        // With 1,024 critical events buffered nothing may be dropped, so one more is refused with
        // false and ends the sequence. Losing it unnoticed would be worse: a consumer could wait
        // for an approval that never shows.
        QVERIFY(!critical.yieldRetainingCritical(runEvent(u"c"_qs), {}));
        const Drained got = drain(critical);
        // The buffered events are still handed out before the error, so an overflow costs none of
        // those already accepted.
        QCOMPARE(got.events.size(), 1024);
        QCOMPARE(errorOf<MorvaneClientError>(got).text(),
                 u"Remote event buffer overflowed with critical events"_qs);
        // The shed tool_status had the id "x" and stood behind the whole buffer, so its id is
        // stored once everything before it has been taken. The critical events have no id and
        // leave the stored one as it is.
        QCOMPARE(resume->lastEventID, std::optional(u"x"_qs));

        // A delta through a full buffer costs O(1).
        RemoteEventSequence full(resume);
        // Critical events and deltas alternate, so the oldest delta is not at the front of the
        // buffer. That is the costly case for a design that searches for it or shifts the events
        // behind it.
        for (int i = 0; i < 1024; ++i)
            full.yieldRetainingCritical(runEvent(i % 2 ? u"delta"_qs : u"c"_qs), {});
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 200000; ++i)
            full.yieldRetainingCritical(runEvent(u"delta"_qs), {});
        // Scanning a buffer of 1,024 for each of 200,000 events could take some 200 million steps.
        // The time limit catches a return to that, and the factor stretches it for slow builds.
        QVERIFY2(timer.elapsed() < 2000 * test::timeBudgetFactor,
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(full.bufferedCount(), 1024);
    }
};

// The QCoreApplication created here supplies the event loop that wait(), drain() and the QTRY
// macros run while requests and streams are under way.
QTEST_GUILESS_MAIN(TestRemoteRelay)
#include "tst_remote_relay.moc"
