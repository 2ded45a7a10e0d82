/*
 * Drives DaemonClient's skill upload, official skill and marketplace calls against a stub engine,
 * and checks both sides: what the client returns or throws, and what the stub recorded of the
 * request. One stub and one client serve the whole run; before each test the stub is reset and its
 * marketplace seeded again, so tests don't depend on each other's installs. Where a test needs a
 * special answer, it queues a canned reply or holds the route before it makes the call. The upload
 * body and the stale header are also checked through static helpers, without a request.
 */
#include "engine/client/DaemonClient.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/SkillRecords.h"
#include "support/StubEngineProcess.h"
#include "support/ZipBuilder.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include "RouteTestText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::compact;
using vantor::test::failureOf;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

// Lets Qt Test data tables carry the enum as a column, as marketplaceQuery_data() does. The macro
// has to stand outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(vantor::MarketplaceSort)

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// Builds one marketplace entry in the engine's JSON form. Stars run against downloads (70
// downloads give 30 stars), so sorting by one reverses the order of the other.
QJsonObject listing(const QString &slug, qint64 downloads, bool blocked = false)
{
    QJsonObject out {{u"slug"_qs, slug},
                     {u"name"_qs, slug},
                     {u"description"_qs, QString(u"About "_qs + slug)},
                     {u"author"_qs, u"someone"_qs},
                     {u"downloads"_qs, downloads},
                     {u"stars"_qs, 100 - downloads},
                     {u"security"_qs, QJsonObject {{u"virustotal"_qs, u"benign"_qs}}}};
    if (blocked)
        out.insert(u"blocked", true);
    return out;
}

// The boundary of a recorded multipart request.
QString boundaryOf(const QJsonObject &request)
{
    // A Content-Type that doesn't start with this exact prefix gives a null string, which then
    // fails the UUID pattern in uploadInstallsAndClashes().
    const QString type = headerOf(request, u"Content-Type"_qs);
    const QString prefix = u"multipart/form-data; boundary="_qs;
    return type.startsWith(prefix) ? type.mid(prefix.size()) : QString();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a partner named after it plus _data
// runs once per row of that table. The stub and the client are members because they outlive single
// tests.
class TestSkillStoreRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase(), since the port is asked for only once the stub has started.
    // Declared after the stub, so it is destroyed first, while the stub still exists.
    std::unique_ptr<DaemonClient> m_client;

    // Seeds the stub with 44 entries: skill-00 to skill-40 with downloads 0 to 40, then three
    // special ones. `stale` and `size` steer the stub's replies; left at their defaults they go
    // out as JSON null, and the tests then expect no stale mark and the page size they asked for.
    void seedMarketplace(const QJsonValue &stale = QJsonValue::Null, int size = -1)
    {
        QJsonArray entries;
        for (int i = 0; i < 41; ++i)
            entries.append(listing(u"skill-%1"_qs.arg(i, 2, 10, QChar(u'0')), i));
        // A space and plus signs need encoding in a URL, and the blocked entry is refused on
        // install. Downloads of 50, 60 and 70 rank these three above the numbered ones.
        entries.append(listing(u"pdf tools"_qs, 50));
        entries.append(listing(u"c++"_qs, 60));
        entries.append(listing(u"risky"_qs, 70, true));
        QJsonObject body {{u"marketplace"_qs, entries}, {u"stale"_qs, stale}};
        body.insert(u"size", size < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(size));
        m_stub.controlCall("POST", u"/control/skills/store"_qs, compact(body));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip the test functions, so none of them
        // meets a null client.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    void init()
    {
        // Reset comes first: it clears what the previous test left, and a seed sent before it
        // could be wiped as well.
        m_stub.reset();
        seedMarketplace();
    }

    // ---- Upload.

    void uploadBodyIsExact()
    {
        // A fixed boundary and file name make the whole body predictable, so it can be compared
        // byte for byte, down to the closing boundary with its two extra dashes.
        const QByteArray body = DaemonClient::skillUploadBody("B", "<bytes>", u"x.zip"_qs);
        QCOMPARE(body,
                 QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"x.zip\"\r\nContent-Type: application/zip\r\n\r\n"
                            "<bytes>\r\n--B--\r\n"));
        // An empty archive keeps every line.
        QCOMPARE(DaemonClient::skillUploadBody("B", {}, u"e.zip"_qs),
                 QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"e.zip\"\r\nContent-Type: application/zip\r\n\r\n"
                            "\r\n--B--\r\n"));
    }

    // `given` is the name passed in, `sent` the text expected between the quotes of the filename
    // parameter.
    void uploadFileNameCannotForgeHeaders_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("plain") << u"skill.zip"_qs << QByteArray("skill.zip");
        QTest::newRow("path: base name only")
                << u"/home/u/Downloads/a.zip"_qs << QByteArray("a.zip");
        QTest::newRow("quote") << u"a\".zip"_qs << QByteArray("a%22.zip");
        // Only the two line-end characters change; the colon and the space stay. What follows them
        // is therefore still part of the file name and not a header line of its own.
        QTest::newRow("CR LF") << u"a\r\nX-Evil: 1.zip"_qs << QByteArray("a%0D%0AX-Evil: 1.zip");
        // The accented letter goes out as the two bytes C3 A9. The escapes end in the right place
        // because s and the dot are not hex digits; a letter from a to f right after one would be
        // read into it.
        QTest::newRow("non-ASCII") << u"résumé.zip"_qs << QByteArray("r\xc3\xa9sum\xc3\xa9.zip");
    }

    void uploadFileNameCannotForgeHeaders()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, sent);
        const QByteArray body = DaemonClient::skillUploadBody("B", "z", given);
        QVERIFY2(body.contains(QByteArray("filename=\"" + sent + "\"\r\n")), body.constData());
        // The layout has six line ends: opening boundary, two headers, blank line, content and
        // closing boundary. A seventh would mean that the file name had brought one in.
        QCOMPARE(body.count("\r\n"), 6);
    }

    void uploadInstallsAndClashes()
    {
        const QByteArray zip = test::skillZip(u"weekly-notes"_qs, u"Notes every week"_qs);
        const SkillSummary installed = wait(m_client->uploadSkill(zip, u"notes.zip"_qs));
        // The engine names the skill from the archive, not from the file.
        QCOMPARE(installed.name, u"weekly-notes"_qs);
        QCOMPARE(installed.description, u"Notes every week"_qs);
        QJsonObject request = m_stub.lastRequest(u"/skills/upload"_qs);
        QCOMPARE(request[u"method"_qs].toString(), u"POST"_qs);
        // Without `force` no query is sent at all, not even force=false.
        QCOMPARE(request[u"query"_qs].toString(), QString());
        const QString first = boundaryOf(request);
        // The boundary is an upper-case UUID without braces.
        QVERIFY(QRegularExpression(
                        u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs)
                        .match(first)
                        .hasMatch());
        const QJsonArray uploads =
                QJsonDocument::fromJson(m_stub.controlCall("GET", u"/control/skills/uploads"_qs))
                        .array();
        // The stub lists the uploads it received. A size equal to the archive's shows that no
        // bytes were added or lost on the way.
        QCOMPARE(uploads.last()[u"size"_qs].toInt(), zip.size());
        QCOMPARE(uploads.last()[u"filename"_qs].toString(), u"notes.zip"_qs);
        QCOMPARE(uploads.last()[u"content_type"_qs].toString(), u"application/zip"_qs);

        // The same name again clashes, with both versions as their SKILL.md
        // files give them, also from a compressed archive.
        const SkillAlreadyExistsError clash = failureOf<SkillAlreadyExistsError>(
                m_client->uploadSkill(test::skillZip(u"weekly-notes"_qs, u"Newer"_qs,
                                                     u"# Notes\n\nWrite the week up."_qs,
                                                     test::ZipMethod::Deflated),
                                      u"notes-2.zip"_qs));
        QCOMPARE(clash.existingName, u"weekly-notes"_qs);
        QCOMPARE(clash.existingDescription, u"Notes every week"_qs);
        // The first archive was built without a prompt argument, so this text is not one that the
        // test passed in.
        QCOMPARE(clash.existingPrompt, u"Do the thing."_qs);
        QCOMPARE(clash.newDescription, u"Newer"_qs);
        QCOMPARE(clash.newPrompt, u"# Notes\n\nWrite the week up."_qs);
        // A fresh boundary every time.
        QVERIFY(boundaryOf(m_stub.lastRequest(u"/skills/upload"_qs)) != first);

        // Forced, it replaces the installed one.
        const SkillSummary replaced = wait(m_client->uploadSkill(
                test::skillZip(u"weekly-notes"_qs, u"Newer"_qs), u"notes-2.zip"_qs, true));
        // The description has changed although the name is taken, so the forced upload replaced
        // the first one instead of clashing.
        QCOMPARE(replaced.description, u"Newer"_qs);
        QCOMPARE(m_stub.lastRequest(u"/skills/upload"_qs)[u"query"_qs].toString(),
                 u"force=true"_qs);
    }

    // `kind` names the handler a row should end in, and `text` is what that handler compares: the
    // existing name for clash, the error message for server, the skill's name for ok. Decode rows
    // leave it empty.
    void uploadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("409 with more keys") << 409
                                            << j("{'existing_name':'n','existing_description':'d',"
                                                 "'existing_prompt':'p','new_description':'nd',"
                                                 "'new_prompt':'np','error':'exists','x':1}")
                                            << u"clash"_qs << u"n"_qs;
        // A 409 counts as a clash only when its record is complete. One missing key makes it a
        // decode error instead of a clash with blank fields.
        QTest::newRow("409 without new_prompt")
                << 409
                << j("{'existing_name':'n','existing_description':'d','existing_prompt':'p',"
                     "'new_description':'nd'}")
                << u"decode"_qs << QString();
        QTest::newRow("409 without existing_name")
                << 409
                << j("{'existing_description':'d','existing_prompt':'p','new_description':'nd',"
                     "'new_prompt':'np'}")
                << u"decode"_qs << QString();
        QTest::newRow("422") << 422 << j("{'error':'no SKILL.md'}") << u"server"_qs
                             << u"no SKILL.md"_qs;
        QTest::newRow("413") << 413 << j("{'error':'too big'}") << u"server"_qs << u"too big"_qs;
        // A success status is not enough, the body has to hold a skill record. The next row shows
        // that 201 is accepted like 200.
        QTest::newRow("200 empty body") << 200 << QByteArray() << u"decode"_qs << QString();
        QTest::newRow("201 record") << 201 << j("{'name':'z','description':'d','source':'user'}")
                                    << u"ok"_qs << u"z"_qs;
    }

    void uploadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // The reply comes from the table, so the bytes sent need not be a real archive.
        m_stub.failNext(u"POST"_qs, u"/skills/upload"_qs, status, body);
        // Handlers are tried from top to bottom, so the specific types stand before
        // DaemonClientError. If the call succeeds although the row expects an error, the
        // comparison with ok fails.
        try {
            const SkillSummary done = wait(m_client->uploadSkill("zip", u"x.zip"_qs));
            QCOMPARE(kind, u"ok"_qs);
            QCOMPARE(done.name, text);
        } catch (const SkillAlreadyExistsError &e) {
            QCOMPARE(kind, u"clash"_qs);
            QCOMPARE(e.existingName, text);
            QCOMPARE(e.newPrompt, u"np"_qs);
        } catch (const json::DecodeError &) {
            QCOMPARE(kind, u"decode"_qs);
        } catch (const DaemonClientError &e) {
            QCOMPARE(kind, u"server"_qs);
            QCOMPARE(e.status(), status);
            QCOMPARE(e.text(), text);
        }
    }

    void uploadCancelAbortsTheTransfer()
    {
        // Holding the route keeps the reply back, so the upload is still under way when cancel()
        // is called. Otherwise it could finish first and leave nothing to abort.
        m_stub.hold(u"upload"_qs, u"POST"_qs, u"/skills/upload"_qs);
        auto delegate = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        // A QCoro task starts running as soon as it is called, so the upload begins here although
        // nothing awaits it yet.
        QCoro::Task<SkillSummary> sending = m_client->uploadSkill(
                test::skillZip(u"held"_qs, u"d"_qs), u"held.zip"_qs, false, delegate);
        // Runs the event loop until the stub has recorded the request, for up to 20 seconds.
        // Cancelling before that would exercise the early case at the end of this test instead.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills/upload"_qs).size(), 1, 20000);
        delegate->cancel();
        // The task can't be copied, so it is moved into failureOf().
        const DaemonTransportError error = failureOf<DaemonTransportError>(std::move(sending));
        QCOMPARE(error.networkError(), QNetworkReply::OperationCanceledError);
        m_stub.release(u"upload"_qs);
        // A delegate cancelled before the send stops it too.
        auto early = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        early->cancel();
        QCOMPARE(failureOf<DaemonTransportError>(
                         m_client->uploadSkill("z", u"e.zip"_qs, false, early))
                         .networkError(),
                 QNetworkReply::OperationCanceledError);
    }

    // ---- Official skills.

    void officialSkills()
    {
        QList<DownloadableSkill> skills = wait(m_client->listDownloadableSkills());
        QCOMPARE(skills.size(), 3);
        QCOMPARE(skills.first().name, u"pdf"_qs);
        QVERIFY(!skills.first().installed);

        const SkillSummary installed = wait(m_client->installSkill(u"pdf"_qs));
        QCOMPARE(installed.name, u"pdf"_qs);
        QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/skills/install/pdf"_qs);
        // Installing sends no body, yet the JSON content type is still set.
        QCOMPARE(request[u"body"_qs].toString(), QString());
        QCOMPARE(headerOf(request, u"Content-Type"_qs), u"application/json"_qs);
        QVERIFY(wait(m_client->listDownloadableSkills()).first().installed);
        // A second install is the engine's 409, a plain server error.
        QCOMPARE(failureOf<DaemonClientError>(m_client->installSkill(u"pdf"_qs)).status(), 409);
        // The slash goes out as %2F, which keeps the name in one path segment; sent bare, it would
        // address a different path. No such skill exists, hence the 404.
        QCOMPARE(failureOf<DaemonClientError>(m_client->installSkill(u"a b/c"_qs)).status(), 404);
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(), u"/skills/install/a%20b%2Fc"_qs);
        // Dot segments never leave the client.
        const int before = m_stub.requests().size();
        // As a path segment, two dots would be resolved away and lead to another route. The client
        // throws instead, and the unchanged request count below shows that nothing was sent.
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->installSkill(u".."_qs)));
        QVERIFY_THROWS_EXCEPTION(DaemonClientError,
                                 wait(m_client->installMarketplaceSkill(u"."_qs)));
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->marketplaceEntry(u".."_qs)));
        QCOMPARE(m_stub.requests().size(), before);

        // One entry without "installed" is left out; the others list.
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 200,
                        j("{'skills':[{'name':'a','description':'d','installed':true},"
                          "{'name':'b','description':'d'}]}"));
        // The round brackets around the record are needed: the preprocessor doesn't treat braces
        // as grouping, so the commas inside would split QCOMPARE's arguments.
        QCOMPARE(wait(m_client->listDownloadableSkills()),
                 QList<DownloadableSkill> {(DownloadableSkill {u"a"_qs, u"d"_qs, true})});
        // Equality covers every field.
        QVERIFY(!(DownloadableSkill {u"a"_qs, u"d"_qs, true}
                  == DownloadableSkill {u"a"_qs, u"d"_qs, false}));
    }

    // ---- Marketplace.

    void marketplaceQuery_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<MarketplaceSort>("sort");
        QTest::addColumn<QString>("query"); // "-" for none
        QTest::addColumn<QString>("sent");
        QTest::newRow("all four") << qint64(2) << qint64(20) << MarketplaceSort::stars << u"pdf"_qs
                                  << u"page=2&size=20&sort=stars&q=pdf"_qs;
        // An empty search text and an absent one come out alike: the q item is left out, rather
        // than sent with nothing after it.
        QTest::newRow("empty query") << qint64(1) << qint64(20) << MarketplaceSort::downloads
                                     << QString() << u"page=1&size=20&sort=downloads"_qs;
        QTest::newRow("no query") << qint64(1) << qint64(50) << MarketplaceSort::name << u"-"_qs
                                  << u"page=1&size=50&sort=name"_qs;
        // A bare plus can be read as a space and a bare ampersand starts a new item, so both are
        // encoded.
        QTest::newRow("plus and ampersand")
                << qint64(1) << qint64(20) << MarketplaceSort::downloads << u"c++ & go"_qs
                << u"page=1&size=20&sort=downloads&q=c%2B%2B%20%26%20go"_qs;
    }

    void marketplaceQuery()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, size);
        QFETCH(MarketplaceSort, sort);
        QFETCH(QString, query);
        QFETCH(QString, sent);
        // The dash becomes an absent value, while an empty text stays present but empty, so the
        // two rows reach the client as different arguments.
        const std::optional<QString> q =
                query == u"-" ? std::nullopt : std::optional<QString>(query);
        wait(m_client->listMarketplace(page, size, sort, q));
        // The target as sent: items in order, still encoded.
        const QString target =
                m_stub.lastRequest(u"/skills/marketplace"_qs)[u"target"_qs].toString();
        QCOMPARE(target, QString(u"/skills/marketplace?"_qs + sent));
    }

    void marketplacePages()
    {
        MarketplaceListResult result =
                wait(m_client->listMarketplace(3, 20, MarketplaceSort::downloads));
        // 44 entries in pages of 20 leave 4 on page 3, while the total still counts the whole
        // result.
        QCOMPARE(result.payload.total, 44);
        QCOMPARE(result.payload.page, 3);
        QCOMPARE(result.payload.skills.size(), 4);
        QVERIFY(!result.isCacheStale);
        // "c++" arrives as it was typed.
        result = wait(m_client->listMarketplace(1, 20, MarketplaceSort::downloads, u"c++"_qs));
        QCOMPARE(result.payload.total, 1);
        QCOMPARE(result.payload.skills.first().slug, u"c++"_qs);
        QCOMPARE(result.payload.skills.first().security->virustotal, u"benign"_qs);

        // The engine's own page size comes back as it answered.
        seedMarketplace(u"TRUE"_qs, 50);
        result = wait(m_client->listMarketplace(1, 20, MarketplaceSort::downloads));
        // The call asks for 20 but the stub is set to 50, so the 44 entries fit on page 1 and the
        // result reports the engine's size, not the one asked for.
        QCOMPARE(result.payload.size, 50);
        QCOMPARE(result.payload.skills.size(), 44);
        QVERIFY(result.isCacheStale);
        seedMarketplace(u"1"_qs);
        QVERIFY(!wait(m_client->listMarketplace(1, 20, MarketplaceSort::downloads)).isCacheStale);

        // A bad listing is left out of its page; a page that is not one is
        // not returned at all.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 200,
                        j("{'total':1,'page':1,'size':20,'skills':[{'slug':'s'}]}"));
        // The only entry has just a slug, so it is dropped and the page comes back empty without
        // an error.
        QVERIFY(wait(m_client->listMarketplace(1, 20, MarketplaceSort::name))
                        .payload.skills.isEmpty());
        // One seeded with a count that is no number: the others come, in
        // their order, without it.
        QJsonObject odd = listing(u"odd"_qs, 0);
        odd.insert(u"downloads", u"lots"_qs);
        m_stub.controlCall("POST", u"/control/skills/store"_qs,
                           compact(QJsonObject {{u"marketplace"_qs,
                                                 QJsonArray {listing(u"low"_qs, 1), odd,
                                                             listing(u"high"_qs, 9)}}}));
        QStringList slugs;
        for (const MarketplaceEntry &entry :
             wait(m_client->listMarketplace(1, 20, MarketplaceSort::downloads)).payload.skills)
            slugs.append(entry.slug);
        // The order is by downloads, highest first: 9, then 1. The round brackets again protect
        // the comma from the macro.
        QCOMPARE(slugs, (QStringList {u"high"_qs, u"low"_qs}));
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 200,
                        j("{'total':1,'page':1,'size':20}"));
        // Without the skills key there is no list to drop entries from, so the whole reply is
        // refused.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 wait(m_client->listMarketplace(1, 20, MarketplaceSort::name)));
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 503, j("{'error':'offline'}"));
        QCOMPARE(failureOf<DaemonClientError>(
                         m_client->listMarketplace(1, 20, MarketplaceSort::name))
                         .status(),
                 503);
    }

    void cacheStaleHeader_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("stale");
        QTest::newRow("true") << QByteArray("X-Cache-Stale") << QByteArray("true") << true;
        QTest::newRow("TRUE, name lower case")
                << QByteArray("x-cache-stale") << QByteArray("TRUE") << true;
        QTest::newRow("1") << QByteArray("X-Cache-Stale") << QByteArray("1") << false;
        QTest::newRow("yes") << QByteArray("X-Cache-Stale") << QByteArray("yes") << false;
        // The value is compared as it stands: case doesn't matter, but a leading space isn't
        // trimmed away.
        QTest::newRow("space before")
                << QByteArray("X-Cache-Stale") << QByteArray(" true") << false;
        QTest::newRow("empty") << QByteArray("X-Cache-Stale") << QByteArray() << false;
        QTest::newRow("other header") << QByteArray("X-Cache") << QByteArray("true") << false;
    }

    void cacheStaleHeader()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, stale);
        // The header list is passed in directly, so no HTTP layer can trim the value or change the
        // name's case on the way.
        QCOMPARE(DaemonClient::isCacheStale(Headers {{name, value}}), stale);
        QVERIFY(!DaemonClient::isCacheStale({}));
    }

    void marketplaceEntryAndInstall()
    {
        const MarketplaceEntryDetail detail = wait(m_client->marketplaceEntry(u"pdf tools"_qs));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/skills/marketplace/entry/pdf%20tools"_qs);
        QCOMPARE(detail.preview, u"# pdf tools"_qs);
        QVERIFY(!detail.installed);

        const SkillSummary installed = wait(m_client->installMarketplaceSkill(u"pdf tools"_qs));
        QCOMPARE(installed.marketplaceSlug, u"pdf tools"_qs);
        QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"method"_qs].toString(), u"POST"_qs);
        QCOMPARE(request[u"target"_qs].toString(), u"/skills/marketplace/install/pdf%20tools"_qs);
        QCOMPARE(request[u"body"_qs].toString(), QString());
        QCOMPARE(headerOf(request, u"Content-Type"_qs), u"application/json"_qs);
        // The entry reports the install made above; the same install is what makes the second
        // attempt below a 409.
        QVERIFY(wait(m_client->marketplaceEntry(u"pdf tools"_qs)).installed);

        // The entry is in the seed but marked as blocked, so the install is refused with 403 and
        // not with 404.
        QCOMPARE(failureOf<DaemonClientError>(m_client->installMarketplaceSkill(u"risky"_qs))
                         .status(),
                 403);
        QCOMPARE(failureOf<DaemonClientError>(m_client->installMarketplaceSkill(u"pdf tools"_qs))
                         .status(),
                 409);
        QCOMPARE(failureOf<DaemonClientError>(m_client->marketplaceEntry(u"a/b"_qs)).status(), 404);
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/skills/marketplace/entry/a%2Fb"_qs);
    }
};

// Runs with a QCoreApplication: the client needs an event loop but no GUI. The .moc include has to
// follow because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSkillStoreRoutes)
#include "tst_skill_store_routes.moc"
