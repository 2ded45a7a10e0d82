// Every cloud call end to end against morvane-stub over HTTPS, and the
// client's faults: the cloud down, too slow, refusing, redirecting, untrusted.

#include "cloud/client/MorvaneClient.h"

#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using ErrorCase = MorvaneClientError::Case;
using test::failureOf;
using test::StubCloudProcess;
using test::wait;

namespace {

// Bodies are compared as parsed objects, so key order and white space in the sent JSON do not
// matter. Text that is not a JSON object gives an empty object, which fails a comparison with a
// filled one.
QJsonObject parsed(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The stub files uploads under the bare lower-case id, while QUuid::toString() puts braces round
// it by default. The hyphens stay.
QString lowerId(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

} // namespace

// All tests share one stub process, started in initTestCase() with one account. init() resets it
// before each test, so request logs, scripted answers and transcription options do not leak from
// one test into the next, while the account has to outlive the reset because m_key is fetched
// once. A typical test calls the client, waits for the answer, then reads from the stub's log what
// really went over the wire.
class TestMorvaneClient : public QObject
{
    Q_OBJECT

private:
    StubCloudProcess m_stub;
    // The key addAccount() returned. Tests present it either as a bearer token or as an API key.
    QString m_key;
    // Holds the generated audio files and is removed, with its contents, when the test object is
    // destroyed.
    QTemporaryDir m_files;

    // Waits for the token to be stored before handing the manager out, so the first request of a
    // client built on it already carries the credential.
    std::shared_ptr<AuthManager> bearerAuth(const QString &token)
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(token));
        return auth;
    }
    // The path becomes the path of the base URL. With "/prefix", a call resolved at the root still
    // reaches "/api/v1/...", while one that appends to the base arrives under
    // "/prefix/api/v1/...", so the log shows which rule a call follows.
    MorvaneClient client(const QString &path = {})
    {
        QUrl base = m_stub.baseUrl();
        base.setPath(path);
        return MorvaneClient(base, bearerAuth(m_key));
    }
    QJsonObject lastRequest(const QString &path)
    {
        // The log is filtered by path, so later requests to other paths do not hide the wanted
        // one. When nothing arrived the result is an empty object, and the caller's comparison
        // fails instead of last() being called on an empty array.
        const QJsonArray all = m_stub.requests(path);
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }
    // A file of `size` bytes and its SHA-256 in hexadecimal.
    std::pair<QString, QString> audioFile(const QString &name, qint64 size)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        // The helper returns a value, so QVERIFY, which leaves with a plain return, cannot be used
        // here.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // The bytes follow a pattern that repeats every 251 positions: index 0 gives 7, index 1
        // gives 38, index 8 gives 255 % 251 = 4. Since 251 is prime, blocks of a power-of-two size
        // differ from their neighbours, and a lost or swapped block changes the digest.
        QByteArray chunk(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            chunk[i] = char((i * 31 + 7) % 251);
        // The data may still sit in the file's buffer after this call. QFile closes and flushes it
        // when the helper returns, before any upload opens the path.
        file.write(chunk);
        return {path,
                QString::fromLatin1(
                        QCryptographicHash::hash(chunk, QCryptographicHash::Sha256).toHex())};
    }
    // The file name and type are fixed and need not match the file on disk, but size and sha256
    // must describe the bytes uploaded later. The empty last argument arrives at the stub as an
    // empty "keyterms" array.
    MeetingTranscriptionUpload createJob(MorvaneClient &cloud, const QString &sha256, qint64 size)
    {
        return wait(cloud.createMeetingTranscription(u"local-job"_qs, u"meeting.m4a"_qs,
                                                     u"audio/mp4"_qs, size, sha256, {}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The stub has to run before it can be asked for an account. If this check fails, QtTest
        // runs none of the tests.
        QVERIFY(m_stub.start());
        // The one way the client trusts the stand-in's certificate.
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(u"ann@example.test"_qs, u"secret pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // QtTest calls this before each test function and each data row. The empty options undo those
    // set by checksumInTheQueryLeavesTheHeaderOut() and uploadWithoutAddress().
    void init()
    {
        m_stub.reset();
        m_stub.setTranscriptionOptions({});
    }

    // The client holds a valid bearer token and a base with a path, so the test can show that
    // login uses neither.
    void loginSendsNoCredential()
    {
        MorvaneClient cloud = client(u"/prefix"_qs);
        const AuthLoginResponse answer = wait(cloud.login(u"ann@example.test"_qs, u"secret pw"_qs));
        QCOMPARE(answer.apiKey, std::optional(m_key));
        QCOMPARE(answer.user->email, u"ann@example.test"_qs);
        QVERIFY(!answer.accessToken.isEmpty());
        // Resolved at the root, with the holder's credential left out.
        const QJsonObject request = lastRequest(u"/api/v1/auth/login"_qs);
        QCOMPARE(request.value(u"method").toString(), u"POST"_qs);
        QVERIFY(!test::requestHeaders(request).contains(u"authorization"));
        QVERIFY(!test::requestHeaders(request).contains(u"x-api-key"));
        QCOMPARE(test::requestHeaders(request).value(u"content-type").toString(),
                 u"application/json"_qs);
        QCOMPARE(parsed(request.value(u"body").toString()),
                 (QJsonObject {{u"email"_qs, u"ann@example.test"_qs},
                               {u"password"_qs, u"secret pw"_qs}}));

        // The description joins the status and the server's own message: 401 and "Invalid email or
        // password" become "HTTP 401: Invalid email or password".
        const auto refused =
                failureOf<MorvaneClientError>(cloud.login(u"ann@example.test"_qs, u"wrong"_qs));
        QCOMPARE(refused.errorCase(), ErrorCase::httpError);
        QCOMPARE(refused.status(), 401);
        QCOMPARE(refused.errorDescription(), u"HTTP 401: Invalid email or password"_qs);
    }

    // The same code is sent twice. The stub answers with the same user both times and reports it
    // as new the first time alone, so the test sees both values of the optional flag.
    void googleRegistration()
    {
        MorvaneClient cloud = client();
        const auto first =
                wait(cloud.registerWithGoogle(u"code-1"_qs, u"http://127.0.0.1:8000/cb"_qs));
        QCOMPARE(first.isNewUser, std::optional(true));
        const auto again =
                wait(cloud.registerWithGoogle(u"code-1"_qs, u"http://127.0.0.1:8000/cb"_qs));
        QCOMPARE(again.isNewUser, std::optional(false));
        QCOMPARE(again.userId, first.userId);
        const QJsonObject request = lastRequest(u"/api/v1/auth/register"_qs);
        QCOMPARE(parsed(request.value(u"body").toString()),
                 (QJsonObject {{u"provider"_qs, u"google"_qs},
                               {u"code"_qs, u"code-1"_qs},
                               {u"redirect_uri"_qs, u"http://127.0.0.1:8000/cb"_qs}}));
        QVERIFY(!test::requestHeaders(request).contains(u"authorization"));
    }

    void catalogue()
    {
        MorvaneClient cloud = client();
        QList<QString> ids;
        for (const ModelInfo &model : wait(cloud.fetchModels()))
            ids.append(model.id);
        // QList compares element by element, so this fixes the order of the models as well as
        // their ids.
        QCOMPARE(ids, (QList<QString> {u"quill-large"_qs, u"quill-small"_qs, u"open-mini"_qs}));

        const QList<Agent> agents = wait(cloud.fetchAgents());
        QVERIFY(agents.size() >= 2);
        QCOMPARE(agents.first().id, u"agent-writer"_qs);
        const Agent researcher = wait(cloud.fetchAgent(u"agent-researcher"_qs));
        QCOMPARE(researcher.avatarURL->toString(),
                 u"https://static.example.test/researcher.png"_qs);
        QCOMPARE(failureOf<MorvaneClientError>(cloud.fetchAgent(u"nobody"_qs)).status(), 404);

        // The 404 for "nobody" came later but has another path, so this still finds the
        // researcher's request.
        const QJsonObject request = lastRequest(u"/api/v1/agents/agent-researcher"_qs);
        QCOMPARE(test::requestHeaders(request).value(u"authorization").toString(),
                 u"Bearer "_qs + m_key);
        // A GET has no body, so it must not announce a content type.
        QVERIFY(!test::requestHeaders(request).contains(u"content-type"));
    }

    // The space in the channel name is deliberate: it has to be escaped in the URL and come back
    // unescaped in the message.
    void channelMessages()
    {
        MorvaneClient cloud = client();
        const Message sent = wait(cloud.sendMessage(u"hello there"_qs, u"team room"_qs));
        QCOMPARE(sent.content, u"hello there"_qs);
        QCOMPARE(sent.channelID, u"team room"_qs);
        const QList<Message> listed = wait(cloud.fetchMessages(u"team room"_qs));
        QCOMPARE(listed.size(), 1);
        // The same message parsed from the answer to the POST and from the list must agree in id
        // and timestamp.
        QCOMPARE(listed.first().id, sent.id);
        QCOMPARE(listed.first().timestamp, sent.timestamp);

        // The stub logs the decoded path for lookup and keeps the raw request line under "target",
        // which is where the %20 can be seen. The POST was sent first, so it is the first entry.
        const QJsonArray requests = m_stub.requests(u"/api/v1/channels/team room/messages"_qs);
        QCOMPARE(requests.size(), 2);
        const QJsonObject post = requests.first().toObject();
        QCOMPARE(post.value(u"target").toString(), u"/api/v1/channels/team%20room/messages"_qs);
        QCOMPARE(parsed(post.value(u"body").toString()),
                 (QJsonObject {{u"content"_qs, u"hello there"_qs}}));
        QCOMPARE(test::requestHeaders(post).value(u"content-type").toString(),
                 u"application/json"_qs);
    }

    // One client is kept throughout, and the credential changes behind it in the shared
    // AuthManager. This proves that the headers are chosen for each request and not when the
    // client is built.
    void credentialChangesApplyToTheNextRequest()
    {
        auto auth = std::make_shared<AuthManager>();
        MorvaneClient cloud(m_stub.baseUrl(), auth);
        // Without a credential the request is still sent, and the refusal comes from the server.
        // That is why the log has an entry to inspect.
        const auto refused = failureOf<MorvaneClientError>(cloud.fetchModels());
        QCOMPARE(refused.status(), 401);
        const QJsonObject anonymous = lastRequest(u"/v1/llm-models"_qs);
        QVERIFY(!test::requestHeaders(anonymous).contains(u"authorization"));
        QVERIFY(!test::requestHeaders(anonymous).contains(u"x-api-key"));

        // An API key travels in x-api-key, unlike setBearerToken(), whose value goes into the
        // authorization header.
        wait(auth->setAPIKey(m_key));
        QCOMPARE(wait(cloud.fetchModels()).size(), 3);
        QCOMPARE(test::requestHeaders(lastRequest(u"/v1/llm-models"_qs))
                         .value(u"x-api-key")
                         .toString(),
                 m_key);
    }

    void onboarding()
    {
        const QString fresh = m_stub.addAccount(u"new@example.test"_qs, u"pw"_qs);
        MorvaneClient cloud(m_stub.baseUrl(), bearerAuth(fresh));
        // The answer has three states. An account that has no such field gives an empty optional,
        // which is not the same as false.
        QCOMPARE(wait(cloud.fetchOnboarding()), std::optional<bool>());

        // The third argument adds fields to the account, here the flag already set.
        const QString flat = m_stub.addAccount(u"flat@example.test"_qs, u"pw"_qs,
                                               {{u"onboarding_completed"_qs, true}});
        QCOMPARE(wait(MorvaneClient(m_stub.baseUrl(), bearerAuth(flat)).fetchOnboarding()),
                 std::optional(true));

        // The values go out as given: the empty custom role is sent as "" and not dropped, and "
        // more " keeps its spaces. The caller passes no completion flag, yet the request below
        // carries onboarding_completed as true.
        wait(cloud.updateOnboarding(u"engineer"_qs, QString(), {u"code"_qs, u"research"_qs},
                                    u" more "_qs));
        const QJsonObject patch = lastRequest(u"/api/v1/auth/me"_qs);
        QCOMPARE(patch.value(u"method").toString(), u"PATCH"_qs);
        QCOMPARE(test::requestHeaders(patch).value(u"content-type").toString(),
                 u"application/json"_qs);
        QCOMPARE(parsed(patch.value(u"body").toString()),
                 (QJsonObject {{u"role"_qs, u"engineer"_qs},
                               {u"role_custom"_qs, QString()},
                               {u"use_cases"_qs, QJsonArray {u"code"_qs, u"research"_qs}},
                               {u"use_cases_custom"_qs, u" more "_qs},
                               {u"onboarding_completed"_qs, true}}));
        // Reads the state back, which also makes this GET the last request on the path. The next
        // check therefore looks at the GET and not at the PATCH.
        QCOMPARE(wait(cloud.fetchOnboarding()), std::optional(true));
        QVERIFY(!test::requestHeaders(lastRequest(u"/api/v1/auth/me"_qs))
                         .contains(u"content-type"));

        // A 429 with this code becomes quotaExceeded, and its description is the bare message
        // without the "HTTP 429: " prefix that an httpError would have.
        m_stub.script(u"GET"_qs, u"/api/v1/auth/me"_qs, 429,
                      "{\"code\":\"daily_limit_reached\",\"error\":\"Daily limit reached\"}");
        const auto limited = failureOf<MorvaneClientError>(cloud.fetchOnboarding());
        QCOMPARE(limited.errorCase(), ErrorCase::quotaExceeded);
        QCOMPARE(limited.errorDescription(), u"Daily limit reached"_qs);
    }

    void appendedPathsKeepTheBasePrefix()
    {
        MorvaneClient cloud = client(u"/prefix"_qs);
        // The stub serves nothing under "/prefix", so the 404 is expected. What counts is the path
        // it logged, in contrast to login, which ignores the prefix.
        QCOMPARE(failureOf<MorvaneClientError>(cloud.fetchOnboarding()).status(), 404);
        QCOMPARE(m_stub.requests(u"/prefix/api/v1/auth/me"_qs).size(), 1);
    }

    void avatarUpload()
    {
        MorvaneClient cloud = client();
        // The image contains a line break followed by two hyphens, the way a multipart delimiter
        // begins, so the body holds bytes that resemble the framing.
        const QByteArray image = QByteArrayLiteral("\x89PNG\r\n\x1a\nfake image\r\n--bytes");
        const QString first = wait(cloud.uploadAvatar(image, u"image/png"_qs));
        QVERIFY2(first.startsWith(m_stub.baseUrl().toString() + u"/uploads/"), qPrintable(first));
        const QString second = wait(cloud.uploadAvatar(image, u"image/png"_qs));
        // Uploading the same bytes twice gives two addresses, so an address cannot be taken as a
        // key for the content.
        QVERIFY(first != second);

        // The boundary must be an upper-case UUID with hyphens and no quotes. The anchors reject
        // any further parameter after it.
        static const QRegularExpression boundary(
                u"^multipart/form-data; boundary=([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"_qs);
        QStringList boundaries;
        for (const auto &entry : m_stub.requests(u"/api/v1/uploads"_qs)) {
            const auto match = boundary.match(
                    test::requestHeaders(entry.toObject()).value(u"content-type").toString());
            QVERIFY(match.hasMatch());
            boundaries.append(match.captured(1));
        }
        QCOMPARE(boundaries.size(), 2);
        // A boundary is made afresh for each upload and not reused by the client.
        QVERIFY(boundaries.first() != boundaries.last());

        // A line break or a quote in the type would change the header of the part it is written
        // into. Status 0 means that no HTTP answer was involved, and the count below, still 2,
        // shows that neither request left the client.
        for (const QString &type : {u"image/png\r\nX-Injected: 1"_qs, u"image/png\"; x=\""_qs}) {
            const auto refused = failureOf<MorvaneClientError>(cloud.uploadAvatar(image, type));
            QCOMPARE(refused.status(), 0);
        }
        QCOMPARE(m_stub.requests(u"/api/v1/uploads"_qs).size(), 2);
    }

    // Walks one job through its whole life: create, upload, confirm, fetch, delete. Each step uses
    // the id or the upload address from the first answer, so the order cannot be changed. The base
    // has a prefix, yet the calls arrive at the root.
    void meetingTranscription()
    {
        MorvaneClient cloud = client(u"/prefix"_qs);
        const auto [path, sha256] = audioFile(u"meeting.m4a"_qs, 200000);
        const MeetingTranscriptionUpload upload = createJob(cloud, sha256, 200000);
        QCOMPARE(upload.state, CloudMeetingTranscriptionState::uploadPending);
        // Both are optional and are dereferenced further down, so the test stops here if either is
        // missing.
        QVERIFY(upload.uploadUrl && upload.uploadHeaders);
        const QJsonObject create = lastRequest(u"/api/v1/meeting/transcriptions"_qs);
        QCOMPARE(parsed(create.value(u"body").toString()),
                 (QJsonObject {{u"client_job_id"_qs, u"local-job"_qs},
                               {u"filename"_qs, u"meeting.m4a"_qs},
                               {u"content_type"_qs, u"audio/mp4"_qs},
                               {u"expected_bytes"_qs, 200000},
                               {u"sha256"_qs, sha256},
                               {u"keyterms"_qs, QJsonArray()}}));

        // The PUT goes to the address the cloud handed out, with the headers that came with it.
        // The account's credential must stay out of it, as the checks below show.
        wait(cloud.uploadMeetingAudio(path, upload));
        const QString id = lowerId(upload.id);
        const QJsonObject put = lastRequest(u"/storage/"_qs + id);
        QCOMPARE(put.value(u"method").toString(), u"PUT"_qs);
        QCOMPARE(put.value(u"body_bytes").toInteger(), qint64(200000));
        QVERIFY(!test::requestHeaders(put).contains(u"authorization"));
        QCOMPARE(test::requestHeaders(put).value(u"x-amz-checksum-sha256").toString(),
                 upload.uploadHeaders->value(u"x-amz-checksum-sha256"_qs));
        QCOMPARE(test::requestHeaders(put).value(u"content-type").toString(), u"audio/mp4"_qs);

        const CloudMeetingTranscriptionJob confirmed =
                wait(cloud.confirmMeetingTranscription(upload.id));
        QCOMPARE(confirmed.id, upload.id);
        QCOMPARE(confirmed.state, CloudMeetingTranscriptionState::processing);
        const QJsonObject confirm =
                lastRequest(u"/api/v1/meeting/transcriptions/"_qs + id + u"/confirm");
        QCOMPARE(confirm.value(u"method").toString(), u"POST"_qs);
        // Confirming is a POST without a body, so it has no content type either.
        QVERIFY(!test::requestHeaders(confirm).contains(u"content-type"));
        QCOMPARE(confirm.value(u"body").toString(), QString());

        // The stub reports the job as completed on the first fetch after the confirmation, so no
        // polling loop is needed.
        const CloudMeetingTranscriptionJob done = wait(cloud.getMeetingTranscription(upload.id));
        QCOMPARE(done.state, CloudMeetingTranscriptionState::completed);
        QCOMPARE(done.utterances->size(), 2);
        // The channel is an optional string, not a number.
        QCOMPARE(done.utterances->first().channel, std::optional(u"1"_qs));
        QCOMPARE(done.utterances->first().words->size(), 2);
        QCOMPARE(done.utterances->last().end, qint64(3500));

        // Once deleted, the id is unknown to the cloud, and fetching it fails with 404 instead of
        // returning a last state.
        wait(cloud.deleteMeetingTranscription(upload.id));
        QCOMPARE(failureOf<MorvaneClientError>(cloud.getMeetingTranscription(upload.id)).status(),
                 404);
    }

    // The job's answer lists the checksum among the headers although the upload address already
    // has it in its query. The client must drop that one header and pass on the others, here
    // x-amz-meta-job.
    void checksumInTheQueryLeavesTheHeaderOut()
    {
        m_stub.setTranscriptionOptions(
                {{u"checksum_in_query"_qs, true},
                 {u"extra_upload_headers"_qs, QJsonObject {{u"x-amz-meta-job"_qs, u"7"_qs}}}});
        MorvaneClient cloud = client();
        const auto [path, sha256] = audioFile(u"query.m4a"_qs, 1000);
        const auto upload = createJob(cloud, sha256, 1000);
        QVERIFY(upload.uploadHeaders->contains(u"x-amz-checksum-sha256"_qs));
        // The stand-in refuses the checksum given twice.
        wait(cloud.uploadMeetingAudio(path, upload));
        const QJsonObject put = lastRequest(u"/storage/"_qs + lowerId(upload.id));
        QVERIFY(!test::requestHeaders(put).contains(u"x-amz-checksum-sha256"));
        QCOMPARE(test::requestHeaders(put).value(u"x-amz-meta-job").toString(), u"7"_qs);
    }

    // Without an address the upload fails before any request, with an error type of its own that
    // carries the job's id and state. The empty storage log confirms that nothing was sent.
    void uploadWithoutAddress()
    {
        m_stub.setTranscriptionOptions({{u"omit_upload_url"_qs, true}});
        MorvaneClient cloud = client();
        const auto [path, sha256] = audioFile(u"none.m4a"_qs, 10);
        const auto upload = createJob(cloud, sha256, 10);
        QVERIFY(!upload.uploadUrl);
        const auto missing =
                failureOf<MeetingTranscriptionUploadError>(cloud.uploadMeetingAudio(path, upload));
        QCOMPARE(missing.id(), upload.id);
        QCOMPARE(missing.state(), CloudMeetingTranscriptionState::uploadPending);
        QCOMPARE(m_stub.requests(u"/storage/"_qs + lowerId(upload.id)).size(), 0);
    }

    void storageRefusalCarriesItsXml()
    {
        MorvaneClient cloud = client();
        const auto [path, sha256] = audioFile(u"refused.m4a"_qs, 100);
        const auto upload = createJob(cloud, sha256, 100);
        const QByteArray xml = "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code>"
                               "<Message>Request has expired</Message></Error>";
        m_stub.script(u"PUT"_qs, u"/storage/"_qs + lowerId(upload.id), 403, xml, 0,
                      {{u"Content-Type"_qs, u"application/xml"_qs}});
        const auto refused = failureOf<MorvaneClientError>(cloud.uploadMeetingAudio(path, upload));
        QCOMPARE(refused.errorCase(), ErrorCase::httpError);
        QCOMPARE(refused.status(), 403);
        // The body is XML, so there is no JSON "error" field to take a message from, and text()
        // holds the whole body unchanged.
        QCOMPARE(refused.text(), QString::fromUtf8(xml));
    }

    // Each row spoils one thing. The first two have a harmless header and a refused address; the
    // third has an https address, so the header value alone causes the refusal.
    void unsafeUploadsAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("headerValue");
        QTest::newRow("plain http to a remote cloud") << u"http://127.0.0.1:9/o"_qs << u"v"_qs;
        QTest::newRow("a file address") << u"file:///etc/hostname"_qs << u"v"_qs;
        QTest::newRow("header with a line break")
                << u"https://127.0.0.1:9/o"_qs << u"v\r\nInjected: 1"_qs;
    }
    void unsafeUploadsAreRefused()
    {
        QFETCH(QString, url);
        QFETCH(QString, headerValue);
        // The base is a remote https host and not the stub, and the upload is filled in by hand,
        // so no job has to be created first.
        MorvaneClient cloud(QUrl(u"https://cloud.example.test"_qs), bearerAuth(m_key));
        const auto [path, sha256] = audioFile(u"unsafe.m4a"_qs, 10);
        MeetingTranscriptionUpload upload;
        upload.uploadUrl = QUrl(url);
        upload.uploadHeaders = QMap<QString, QString> {{u"x-amz-meta"_qs, headerValue}};
        const auto refused = failureOf<MorvaneClientError>(cloud.uploadMeetingAudio(path, upload));
        // Status 0 marks a refusal made by the client itself. A failed connection would surface as
        // CloudTransportError, as in cloudDown(), so the error type shows that the upload stopped
        // earlier.
        QCOMPARE(refused.status(), 0);
    }

    // sendChannelRequest() returns the body as raw bytes and leaves parsing to the caller, so the
    // test compares the exact text. The method, query and optional JSON body decide what is sent,
    // and a content type appears with a body alone.
    void channelRequests()
    {
        MorvaneClient cloud = client(u"/prefix"_qs);
        // The path is built segment by segment and resolved at the root, so "/prefix" does not
        // show up in the scripted address.
        const UrlPath channels =
                UrlPath(u"/api/v1/channels/slack/installs") / u"AB-12"_qs / u"channels"_qs;
        m_stub.script(u"GET"_qs, u"/api/v1/channels/slack/installs/AB-12/channels"_qs, 200,
                      "{\"channels\":[],\"truncated\":false}");
        const QByteArray answer =
                wait(cloud.sendChannelRequest(channels, {{u"refresh"_qs, u"true"_qs}}, "GET"));
        QCOMPARE(answer, QByteArray("{\"channels\":[],\"truncated\":false}"));
        const QJsonObject get = lastRequest(u"/api/v1/channels/slack/installs/AB-12/channels"_qs);
        QCOMPARE(get.value(u"query").toString(), u"refresh=true"_qs);
        QCOMPARE(test::requestHeaders(get).value(u"authorization").toString(),
                 u"Bearer "_qs + m_key);
        QVERIFY(!test::requestHeaders(get).contains(u"content-type"));

        const UrlPath mappings(u"/api/v1/channels");
        m_stub.script(u"POST"_qs, u"/api/v1/channels"_qs, 201, "{}");
        wait(cloud.sendChannelRequest(mappings, {}, "POST",
                                      QJsonObject {{u"agent_name"_qs, u"a"_qs}}));
        const QJsonObject post = lastRequest(u"/api/v1/channels"_qs);
        QCOMPARE(test::requestHeaders(post).value(u"content-type").toString(),
                 u"application/json"_qs);
        QCOMPARE(parsed(post.value(u"body").toString()),
                 (QJsonObject {{u"agent_name"_qs, u"a"_qs}}));

        // An empty error body leaves the text empty, and the description ends after the colon and
        // space.
        m_stub.script(u"DELETE"_qs, u"/api/v1/channels"_qs, 400, "", 0, {}, 1);
        const auto empty =
                failureOf<MorvaneClientError>(cloud.sendChannelRequest(mappings, {}, "DELETE"));
        QCOMPARE(empty.errorDescription(), u"HTTP 400: "_qs);
        // Unlike the 429 in onboarding(), this 402 stays a plain httpError. The body has a code
        // but no "error" field, so text() falls back to the raw JSON.
        m_stub.script(u"GET"_qs, u"/api/v1/channels"_qs, 402, "{\"code\":\"credits_exhausted\"}");
        const auto limit =
                failureOf<MorvaneClientError>(cloud.sendChannelRequest(mappings, {}, "GET"));
        QCOMPARE(limit.errorCase(), ErrorCase::httpError);
        QCOMPARE(limit.text(), u"{\"code\":\"credits_exhausted\"}"_qs);

        // Counts requests on all paths, because a ".." segment could resolve to another one:
        // "/api/v1/channels/.." would mean "/api/v1/". The client refuses it, and the unchanged
        // count shows that no DELETE went out.
        const int before = m_stub.requests().size();
        const auto invalid = failureOf<MorvaneClientError>(
                cloud.sendChannelRequest(mappings / u".."_qs, {}, "DELETE"));
        QCOMPARE(invalid.text(), u"Invalid URL: /api/v1/channels/.."_qs);
        QCOMPARE(m_stub.requests().size(), before);
    }

    // An empty location means that no Location header is sent. The outcome is either the captured
    // address or the description of the error, so rows that succeed and rows that fail share one
    // column.
    void redirectCapture_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("redirect") << 302 << u"https://slack.example.test/consent?state=1"_qs
                                  << u"https://slack.example.test/consent?state=1"_qs;
        QTest::newRow("no location")
                << 302 << QString() << u"OAuth failed: Expected redirect, got HTTP 302"_qs;
        QTest::newRow("no redirect")
                << 200 << QString() << u"OAuth failed: Expected redirect, got HTTP 200"_qs;
        QTest::newRow("refused") << 403 << QString() << u"HTTP 403: nope"_qs;
    }
    void redirectCapture()
    {
        QFETCH(int, status);
        QFETCH(QString, location);
        QFETCH(QString, outcome);
        MorvaneClient cloud = client();
        QJsonObject headers;
        if (!location.isEmpty())
            headers.insert(u"Location"_qs, location);
        m_stub.script(u"GET"_qs, u"/api/v1/channels/slack/oauth/start"_qs, status,
                      status == 403 ? "{\"error\":\"nope\"}" : "", 0, headers);
        // The query is set on the finished URL, since appendedURL() is given the path alone.
        QUrl start = cloud.appendedURL(u"/api/v1/channels/slack/oauth/start");
        start.setQuery(u"team=T1"_qs);
        QString result;
        // Some rows return and others throw, so failureOf() does not fit. Both results are reduced
        // to one string.
        try {
            result = wait(cloud.captureRedirect(start)).toString();
        } catch (const MorvaneClientError &error) {
            result = error.errorDescription();
        }
        QCOMPARE(result, outcome);
        const QJsonArray requests = m_stub.requests();
        // One request in each row: a refusal or a missing Location is not tried again.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(test::requestHeaders(requests.first().toObject())
                         .value(u"authorization")
                         .toString(),
                 u"Bearer "_qs + m_key);
    }

    void redirectsStayOnTheirOrigin()
    {
        MorvaneClient cloud = client();
        // Same origin: followed, with the credential.
        m_stub.script(u"GET"_qs, u"/api/v1/agents/moved"_qs, 307, "", 0,
                      {{u"Location"_qs, u"/api/v1/agents/agent-writer"_qs}});
        // The agent asked for is "moved", but the id is that of the redirect's target, which
        // proves that the relative Location was followed.
        QCOMPARE(wait(cloud.fetchAgent(u"moved"_qs)).id, u"agent-writer"_qs);
        QCOMPARE(test::requestHeaders(lastRequest(u"/api/v1/agents/agent-writer"_qs))
                         .value(u"authorization")
                         .toString(),
                 u"Bearer "_qs + m_key);

        // Another origin (the same server under another name): not followed.
        m_stub.clearRequests();
        // Scheme and port stay the same and the host name alone changes, which is enough to make
        // it another origin.
        QUrl elsewhere = m_stub.baseUrl();
        elsewhere.setHost(u"localhost"_qs);
        elsewhere.setPath(u"/api/v1/agents/agent-writer"_qs);
        m_stub.script(u"GET"_qs, u"/api/v1/agents/away"_qs, 307, "", 0,
                      {{u"Location"_qs, elsewhere.toString()}});
        // Any error of the client will do, so the base class is caught. QFAIL records the failure
        // and returns, so the handler does not hide it.
        try {
            wait(cloud.fetchAgent(u"away"_qs));
            QFAIL("a redirect to another origin was followed");
        } catch (const vantor::Error &) {
        }
        // The target is served by this same stub, so a followed redirect would have shown up as a
        // second request.
        QCOMPARE(m_stub.requests().size(), 1);
    }

    void cloudDown()
    {
        QUrl closed = m_stub.baseUrl();
        // Nothing is expected to listen on port 1, so the connection is refused at once. With no
        // HTTP answer there is no status, and the failure is a CloudTransportError.
        closed.setPort(1);
        MorvaneClient down(closed, bearerAuth(m_key));
        const auto error = failureOf<CloudTransportError>(down.fetchModels());
        QCOMPARE(error.networkError(), QNetworkReply::ConnectionRefusedError);
        QVERIFY(!error.isTimeout());
    }

    void answerSlowerThanTheTimeLimit()
    {
        // Shortens the request limit to 300 ms and leaves the other limits at their defaults. The
        // session is named explicitly because the limits come after it in the argument list.
        MorvaneClient::Timeouts quick;
        quick.request = std::chrono::milliseconds(300);
        MorvaneClient cloud(m_stub.baseUrl(), bearerAuth(m_key), MorvaneClient::sharedSession(),
                            quick);
        // The answer would come after 30 s: a timeout is the limit's.
        m_stub.script(u"GET"_qs, u"/v1/llm-models"_qs, 0, {}, 30000);
        const auto error = failureOf<CloudTransportError>(cloud.fetchModels());
        QVERIFY(error.isTimeout());
    }

    void tenRequestsInFlightFinishOutOfOrder()
    {
        MorvaneClient cloud = client();
        // Registers ten agents, each with a rule for its own path. The delay falls by 150 ms per
        // step: slow-0 waits 100 + 9 * 150 = 1450 ms and slow-9 waits 100 ms. The shared gate
        // holds all answers until ten requests have arrived, so a client that kept some back until
        // others were answered would never finish.
        for (int i = 0; i < 10; ++i) {
            const QString id = u"slow-%1"_qs.arg(i);
            m_stub.controlCall("POST", u"/control/agents"_qs,
                               QJsonDocument(QJsonObject {{u"id"_qs, id},
                                                          {u"name"_qs, id},
                                                          {u"role"_qs, u"r"_qs},
                                                          {u"isEnabled"_qs, true},
                                                          {u"connectedApps"_qs, QJsonArray()}})
                                       .toJson());
            // No answer before all ten have arrived; then the first asked
            // answers last.
            const QJsonObject rule {{u"method"_qs, u"GET"_qs},
                                    {u"path"_qs, QString(u"/api/v1/agents/"_qs + id)},
                                    {u"delay_ms"_qs, 100 + (9 - i) * 150},
                                    {u"gate"_qs, u"ten"_qs},
                                    {u"gate_count"_qs, 10},
                                    {u"count"_qs, 1}};
            m_stub.controlCall("POST", u"/control/fail"_qs, QJsonDocument(rule).toJson());
        }
        QStringList finished;
        // The id is taken by value so that it lives in the coroutine's frame; a reference to the
        // caller's temporary would dangle after the first suspension. The captures are references,
        // so the lambda, the client and the list must outlive the tasks, and they are declared
        // before them.
        auto fetch = [&](QString id) -> QCoro::Task<> {
            const Agent agent = co_await cloud.fetchAgent(id);
            finished.append(agent.id);
        };
        std::vector<QCoro::Task<>> inFlight;
        // A QCoro task starts running when it is called and stops at its co_await, so all ten
        // requests are issued before the first wait. Waiting inside this loop would leave the gate
        // closed.
        for (int i = 0; i < 10; ++i)
            inFlight.push_back(fetch(u"slow-%1"_qs.arg(i)));
        // The tasks are awaited in the order they were started, but the list is filled as each one
        // finishes, so it records the order of the answers.
        for (auto &task : inFlight)
            wait(std::move(task));
        QStringList expected;
        for (int i = 9; i >= 0; --i)
            expected.append(u"slow-%1"_qs.arg(i));
        QCOMPARE(finished, expected);
    }

    void untrustedCertificateIsRefused()
    {
        // A second stub has its own certificate, while VANTOR_CLOUD_TEST_CA still names the
        // authority of the first.
        StubCloudProcess stranger;
        QVERIFY(stranger.start());
        MorvaneClient cloud(stranger.baseUrl(), bearerAuth(m_key));
        const auto error = failureOf<CloudTransportError>(cloud.fetchModels());
        QCOMPARE(error.networkError(), QNetworkReply::SslHandshakeFailedError);
        // The handshake fails before any HTTP is sent, so the bearer token does not reach the
        // unknown server.
        QCOMPARE(stranger.requests().size(), 0);
    }
};

// The client needs an event loop for its network replies but no window system. As the class with
// Q_OBJECT lives in a .cpp file, its moc output is included below.
QTEST_GUILESS_MAIN(TestMorvaneClient)
#include "tst_morvane_client.moc"
