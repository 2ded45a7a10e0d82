// The published uploads routes against the stand-in engine, and their
// records as the engine's answers read.

#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineJson.h"
#include "engine/records/UploadRecords.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QTest>

#include "RouteTestText.h"

using namespace vantor;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// The argument is spliced in unescaped, so it must hold no quote or backslash. Only the required
// members are given, and the text ends in the closing brace; optionalMembers depends on both.
QByteArray uploadJson(const char *createdAt)
{
    return QByteArray("{\"id\":\"u1\",\"url\":\"https://x.invalid/u1\",\"filename\":\"a.png\","
                      "\"content_type\":\"image/png\",\"size\":12,\"created_at\":\"")
            + createdAt + "\"}";
}

} // namespace

// One stub and one client serve the whole run, so tests stay apart only through the reset in init.
// records and optionalMembers send no request: they decode bytes directly.
class TestUploadRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Held by pointer because the port is asked for only once the stub has started. Declared after
    // m_stub, so it is destroyed first, while the stub object still exists.
    std::unique_ptr<DaemonClient> m_client;

    QString lastTarget() { return m_stub.lastRequest()[u"target"_qs].toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed QVERIFY returns here, so no client is built for a stub that did not start, and
        // Qt Test then skips the test functions.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Qt Test calls this before each test function and each data row. dotSegmentsAreNeverSent
    // needs it, since it expects an empty request log after earlier tests have sent requests.
    void init() { m_stub.reset(); }

    void listQuery_data()
    {
        // Qt Test matches cell types exactly against the column and QFETCH, hence the explicit
        // qint64 and std::optional<QString> in the rows.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<QString>("target");
        // Limit 0 is raised to 1 and offset -20 to 0. A kind that is present but empty adds no
        // parameter, just like an absent one.
        QTest::newRow("clamped up") << qint64(0) << qint64(-20) << std::optional<QString>(u""_qs)
                                    << u"/uploads?limit=1&offset=0"_qs;
        // Limit 500 is cut to 100, while offset 40 passes unchanged.
        QTest::newRow("clamped down") << qint64(500) << qint64(40) << std::optional<QString>()
                                      << u"/uploads?limit=100&offset=40"_qs;
        QTest::newRow("kind last")
                << qint64(20) << qint64(0) << std::optional<QString>(u"session_share"_qs)
                << u"/uploads?limit=20&offset=0&kind=session_share"_qs;
        // A bare & would start another parameter and a bare + may be read as a space, so they must
        // travel as %26 and %2B.
        QTest::newRow("kind encoded")
                << qint64(20) << qint64(0) << std::optional<QString>(u"a+b&c"_qs)
                << u"/uploads?limit=20&offset=0&kind=a%2Bb%26c"_qs;
    }

    void listQuery()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, offset);
        QFETCH(std::optional<QString>, kind);
        QFETCH(QString, target);
        // The page itself is dropped; waiting for it ensures the request has been made before
        // lastRequest is read.
        wait(m_client->listUploads(limit, offset, kind));
        QCOMPARE(m_stub.lastRequest()[u"method"_qs].toString(), u"GET"_qs);
        QCOMPARE(lastTarget(), target);
    }

    void listsAndDeletes()
    {
        // The two differ on purpose: the first has a slash in its id and a fraction in its time,
        // the second has a kind and metadata.
        const QJsonArray seeded {
                QJsonObject {{u"id"_qs, u"a/b"_qs},
                             {u"url"_qs, u"https://x.invalid/1"_qs},
                             {u"filename"_qs, u"one.html"_qs},
                             {u"content_type"_qs, u"text/html"_qs},
                             {u"size"_qs, 10},
                             {u"created_at"_qs, u"2026-01-02T03:04:05.678Z"_qs}},
                QJsonObject {{u"id"_qs, u"u2"_qs},
                             {u"url"_qs, u"https://x.invalid/2"_qs},
                             {u"filename"_qs, u"two"_qs},
                             {u"content_type"_qs, u"text/plain"_qs},
                             {u"size"_qs, 2},
                             {u"kind"_qs, u"session_share"_qs},
                             {u"metadata"_qs, QJsonObject {{u"session_id"_qs, u"s1"_qs}}},
                             {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}}};
        m_stub.controlCall("POST", u"/control/uploads"_qs,
                           QJsonDocument(seeded).toJson(QJsonDocument::Compact));
        const PublishedUploadsList all = wait(m_client->listUploads(20, 0));
        QCOMPARE(all.totalCount, 2);
        QCOMPARE(all.uploads.size(), 2);
        QCOMPARE(all.uploads[0].id, u"a/b"_qs);
        // The .678 of the seeded time must survive as 678 milliseconds; a parser that dropped
        // fractions would give 0.
        QCOMPARE(all.uploads[0].createdAt.toMSecsSinceEpoch() % 1000, 678);
        QCOMPARE(all.uploads[1].metadata->sessionId, u"s1"_qs);
        // The total counts the uploads of that kind, 1, and not the 2 seeded. Below, value(0)
        // gives a default upload for an empty list, so the comparison fails instead of indexing
        // out of range.
        const PublishedUploadsList shares = wait(m_client->listUploads(1, 0, u"session_share"_qs));
        QCOMPARE(shares.totalCount, 1);
        QCOMPARE(shares.uploads.value(0).id, u"u2"_qs);

        const PublishedUploadDeletion gone = wait(m_client->deleteUpload(u"a/b"_qs));
        // Taken before the next listUploads, which would replace it as the last request.
        const QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"method"_qs].toString(), u"DELETE"_qs);
        // The slash in the id is encoded to keep it one path segment; sent bare, the path would be
        // /uploads/a/b.
        QCOMPARE(request[u"target"_qs].toString(), u"/uploads/a%2Fb"_qs);
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(gone, (PublishedUploadDeletion {true, u"a/b"_qs, 300}));
        QCOMPARE(wait(m_client->listUploads(20, 0)).totalCount, 1);

        try {
            wait(m_client->deleteUpload(u"a/b"_qs));
            QFAIL("a deleted upload deleted again");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.status(), 404);
            QCOMPARE(error.text(), u"upload not found"_qs);
        }
    }

    void dotSegmentsAreNeverSent_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("dot") << u"."_qs;
        QTest::newRow("dot dot") << u".."_qs;
        QTest::newRow("empty") << QString();
    }

    // Percent-encoding leaves dots as they are, and URL normalisation resolves them: /uploads/..
    // would become the root path. Such ids therefore have to be refused before a URL is used.
    void dotSegmentsAreNeverSent()
    {
        QFETCH(QString, id);
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->deleteUpload(id)));
        // The exception alone proves little, as a refusal from the engine raises the same type;
        // the empty log shows that nothing was sent.
        QVERIFY(m_stub.requests().isEmpty());
    }

    void scriptedRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("401") << 401 << j("{'error':'unauthorized'}") << u"unauthorized"_qs;
        QTest::newRow("503") << 503 << j("{'error':'cloud not configured'}")
                             << u"cloud not configured"_qs;
        // With no JSON there is no error member to quote, so a fixed text stands in while the
        // status is kept.
        QTest::newRow("404 not json") << 404 << QByteArray("<html>") << u"Unknown error"_qs;
    }

    void scriptedRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The path is given without a query, yet it matches the list request that carries limit
        // and offset.
        m_stub.failNext(u"GET"_qs, u"/uploads"_qs, status, body);
        try {
            wait(m_client->listUploads(20, 0));
            QFAIL("a refusal read as a page");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.errorCase(), DaemonClientError::Case::serverError);
            QCOMPARE(error.status(), status);
            QCOMPARE(error.text(), text);
        }
    }

    // How many uploads each page gives; -1: the page fails. An upload that
    // cannot be read is left out of its page.
    void records_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("uploads");
        QTest::newRow("fraction") << "{\"uploads\":[" + uploadJson("2026-01-02T03:04:05.5Z")
                        + "],\"total_count\":1}"
                                  << 1;
        QTest::newRow("no fraction")
                << "{\"uploads\":[" + uploadJson("2026-01-02T03:04:05Z") + "],\"total_count\":1}"
                << 1;
        // The unreadable date costs only its own upload: two are sent, one is read, and a
        // total_count of 2 does not make the page fail.
        QTest::newRow("not a date") << "{\"uploads\":[" + uploadJson("02/01/2026") + ","
                        + uploadJson("2026-01-02T03:04:05Z") + "],\"total_count\":2}"
                                    << 1;
        // A member missing from the page itself fails the whole page, even with no uploads in it.
        QTest::newRow("no total") << "{\"uploads\":[]}"_qba << -1;
        QTest::newRow("no uploads") << "{\"total_count\":0}"_qba << -1;
        QTest::newRow("upload without size")
                << j("{'uploads':[{'id':'u','url':'x','filename':'f','content_type':'t',"
                     "'created_at':'2026-01-02T03:04:05Z'}],'total_count':1}")
                << 0;
    }

    void records()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, uploads);
        // Stays -1 if decoding throws, which no list size can equal, so a failed page differs from
        // an empty one.
        int read = -1;
        try {
            read = int(engine::decodeBody<PublishedUploadsList>(body).uploads.size());
        } catch (const Error &) {
        }
        QCOMPARE(read, uploads);
    }

    void optionalMembers()
    {
        const PublishedUpload bare =
                engine::decodeBody<PublishedUpload>(uploadJson("2026-01-02T03:04:05Z"));
        QVERIFY(!bare.kind && !bare.metadata && !bare.thumbnailUrl);
        QByteArray withEmpty = uploadJson("2026-01-02T03:04:05Z");
        // Removes the closing brace so that more members can be appended before a new one.
        withEmpty.chop(1);
        withEmpty += ",\"metadata\":{},\"thumbnail_url\":\"https://x.invalid/t.png\"}";
        const PublishedUpload upload = engine::decodeBody<PublishedUpload>(withEmpty);
        // An empty metadata object reads as present with default values, unlike the absent
        // metadata of bare.
        QCOMPARE(upload.metadata, PublishedUploadMetadata());
        QCOMPARE(upload.thumbnailUrl, u"https://x.invalid/t.png"_qs);
        // Written and read again, it is the same upload; the same instant
        // with and without a fraction of zero is equal.
        QCOMPARE(engine::decodeBody<PublishedUpload>(
                         QJsonDocument(upload.toJson()).toJson(QJsonDocument::Compact)),
                 upload);
        QCOMPARE(engine::decodeBody<PublishedUpload>(uploadJson("2026-01-02T03:04:05.000Z")), bare);
        // A deletion lacking its third value is refused, not filled in with a default.
        QVERIFY_THROWS_EXCEPTION(
                Error, engine::decodeBody<PublishedUploadDeletion>(j("{'deleted':true,'id':'x'}")));
    }
};

QTEST_GUILESS_MAIN(TestUploadRoutes)
#include "tst_upload_routes.moc"
