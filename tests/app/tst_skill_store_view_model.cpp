/*
 * Runs the marketplace and official skills view models against a stub engine process and checks
 * both what they show and which requests they send. The process starts once in initTestCase(), and
 * init() resets and reseeds it, so a test can count requests from zero. A typical test calls a
 * model, waits for its fetchEnded or installEnded signal, then compares lists, flags and errors
 * with what the stub recorded. Where answers must arrive in a set order, the stub holds a request
 * under a label until the test releases it. The search tests move a manual clock by hand instead
 * of waiting in real time.
 */
#include "app/shell/AppSetup.h"
#include "app/skills/OfficialSkillsViewModel.h"
#include "app/skills/SkillStoreViewModel.h"
#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

// Makes the enum known to Qt's meta-type system, which storeError_data() relies on to carry it in
// the errorCase column and storeError() to fetch it back.
Q_DECLARE_METATYPE(vantor::app::SkillStoreError::Case)

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The name repeats the slug, so a search text that matches one matches the other. The blocked key
// is written only when true; the "risky" listing carries it, and installRefusals() expects that
// install to be refused with the security message.
QJsonObject listing(const QString &slug, bool blocked = false)
{
    QJsonObject out {{u"slug"_qs, slug},
                     {u"name"_qs, slug},
                     {u"description"_qs, QString(u"About "_qs + slug)},
                     {u"author"_qs, u"someone"_qs},
                     {u"downloads"_qs, 1}};
    if (blocked)
        out.insert(u"blocked", true);
    return out;
}

// Keeps the order of the entries, so a comparison with an expected list checks the sorting as well
// as the contents.
QStringList slugsOf(const QList<MarketplaceEntry> &entries)
{
    QStringList out;
    for (const MarketplaceEntry &e : entries)
        out.append(e.slug);
    return out;
}

QStringList namesOf(const QList<DownloadableSkill> &skills)
{
    QStringList out;
    for (const DownloadableSkill &s : skills)
        out.append(s.name);
    return out;
}

} // namespace

class TestSkillStoreViewModel : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Shared by the models and by the tests' own direct reads. It is built in initTestCase()
    // because the port is known only once the stub has started.
    std::shared_ptr<DaemonClient> m_client;

    // Replaces the stub's store contents through a control call. An empty `official` is left out
    // of the body altogether, so passing no official skills is not a request for an empty official
    // list.
    void seedStore(const QJsonArray &listings, const QJsonArray &official = {})
    {
        QJsonObject body {{u"marketplace"_qs, listings},
                          {u"stale"_qs, QJsonValue::Null},
                          {u"size"_qs, QJsonValue::Null}};
        if (!official.isEmpty())
            body.insert(u"official", official);
        m_stub.controlCall("POST", u"/control/skills/store"_qs, compact(body));
    }

    // An answer of `path` scripted, after `delayMs`.
    void lateAnswer(const QString &path, const QByteArray &body, int delayMs,
                    const QJsonObject &query = {})
    {
        // The rule is for a single GET. A non-empty `query` narrows it to requests with those
        // parameters, which lets olderSearchNeverReplacesNewer() answer the search for "pdf" while
        // the one for "s0" stays held. The body travels as a JSON string, hence the conversion
        // from UTF-8.
        QJsonObject rule {{u"method"_qs, u"GET"_qs}, {u"path"_qs, path},
                          {u"status"_qs, 200},       {u"body"_qs, QString::fromUtf8(body)},
                          {u"delay_ms"_qs, delayMs}, {u"count"_qs, 1}};
        if (!query.isEmpty())
            rule.insert(u"query", query);
        m_stub.controlCall("POST", u"/control/fail"_qs, compact(rule));
    }

    QJsonArray marketplaceRequests() { return m_stub.requests(u"/skills/marketplace"_qs); }

private Q_SLOTS:
    void initTestCase()
    {
        // English is installed before any test runs, since several of them compare literal texts
        // such as "Install failed" as well as texts looked up by key.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        m_client = std::make_shared<DaemonClient>(m_stub.port());
    }

    // Seeds 25 + 2 = 27 listings. With pages of 20 that makes one full page and a second page of
    // 7, and the tests count on both figures. They also count on the order given here: s00 to s05
    // are looked for on page 1, "pdf tools" on page 2.
    void init()
    {
        m_stub.reset();
        QJsonArray listings;
        // The number is padded to two digits, so i = 3 gives "s03" and the slugs all have the same
        // length.
        for (int i = 0; i < 25; ++i)
            listings.append(listing(u"s%1"_qs.arg(i, 2, 10, QChar(u'0'))));
        // The space in this slug is deliberate test data: the install and entry routes put the
        // slug in the path, and the tests find the request again under the path with a plain
        // space.
        listings.append(listing(u"pdf tools"_qs));
        listings.append(listing(u"risky"_qs, true));
        seedStore(listings,
                  {QJsonObject {{u"name"_qs, u"pdf"_qs}, {u"description"_qs, u"PDF"_qs}},
                   QJsonObject {{u"name"_qs, u"Docx"_qs}, {u"description"_qs, u"Word"_qs}},
                   QJsonObject {{u"name"_qs, u"csv"_qs}, {u"description"_qs, u"Tables"_qs}}});
        // Replacing the skills by an empty list clears what an earlier test installed. Without it
        // an install expected to be new could meet a skill that is already there and get the 409
        // answer.
        m_stub.controlCall("POST", u"/control/skills"_qs,
                           compact({{u"replace"_qs, true}, {u"skills"_qs, QJsonArray()}}));
    }

    // ---- The error type and the paging figures.

    void storeError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<SkillStoreError::Case>("errorCase");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("400") << 400 << SkillStoreError::Case::invalidName
                             << QByteArray("Skills.Toast.Error.InvalidName");
        QTest::newRow("403") << 403 << SkillStoreError::Case::securityBlocked
                             << QByteArray("Skills.Toast.Error.SecurityBlocked");
        QTest::newRow("404") << 404 << SkillStoreError::Case::notInCatalog
                             << QByteArray("Skills.Toast.Error.NotInCatalog");
        QTest::newRow("422") << 422 << SkillStoreError::Case::malformed
                             << QByteArray("Skills.Toast.Error.Malformed");
        QTest::newRow("500") << 500 << SkillStoreError::Case::internalError
                             << QByteArray("Skills.Toast.Error.InternalError");
        QTest::newRow("502") << 502 << SkillStoreError::Case::upstreamFailure
                             << QByteArray("Skills.Toast.Error.UpstreamFailure");
        QTest::newRow("503") << 503 << SkillStoreError::Case::registryOffline
                             << QByteArray("Skills.Toast.Error.RegistryOffline");
        // An empty key marks the one row without a translated text. A status outside the known
        // ones becomes `other`, which shows the engine's own words.
        QTest::newRow("418") << 418 << SkillStoreError::Case::other << QByteArray();
    }

    void storeError()
    {
        QFETCH(int, status);
        QFETCH(SkillStoreError::Case, errorCase);
        QFETCH(QByteArray, key);
        // The same engine text goes in for each status. For 403 the message must still be the
        // translated one, so the text is ignored; for 418 the message must be "engine text"
        // itself.
        const SkillStoreError error = SkillStoreError::fromStatus(status, u"engine text"_qs);
        QCOMPARE(error.errorCase, errorCase);
        QCOMPARE(error.message(), key.isEmpty() ? u"engine text"_qs : qtTrId(key.constData()));
        // Only `other` compares its text.
        QCOMPARE(error == SkillStoreError::fromStatus(status, u"different"_qs), !key.isEmpty());
    }

    // A part page counts as a page: 41 entries in 20s are 20 + 20 + 1, so 3. Nothing at all still
    // gives 1 page, so a pager can show a valid figure. A size of 0 or below gives 1 as well,
    // instead of a division by zero or a negative count.
    void totalPages_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("pages");
        QTest::newRow("41 in 20s") << qint64(41) << qint64(20) << qint64(3);
        QTest::newRow("20 in 20s") << qint64(20) << qint64(20) << qint64(1);
        QTest::newRow("21 in 20s") << qint64(21) << qint64(20) << qint64(2);
        QTest::newRow("none") << qint64(0) << qint64(20) << qint64(1);
        QTest::newRow("size 0") << qint64(41) << qint64(0) << qint64(1);
        QTest::newRow("size negative") << qint64(41) << qint64(-5) << qint64(1);
    }

    void totalPages()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, size);
        QFETCH(qint64, pages);
        QCOMPARE(SkillStoreViewModel::totalPages(total, size), pages);
    }

    // ---- Marketplace pages.

    void searchIsDebounced()
    {
        // Time moves only through advance(), so the 300 ms the search waits for can be tested to
        // the millisecond.
        platform::ManualClock clock;
        SkillStoreViewModel model(m_client, clock);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        // Three quick steps send one request, for page 1, with the last text.
        model.setQuery(u"p"_qs);
        clock.advance(100);
        model.setQuery(u"pd"_qs);
        clock.advance(100);
        model.setQuery(u"pdf"_qs);
        // The texts are set at 0, 100 and 200 ms, and each one starts the wait afresh. This step
        // ends at 499 ms, one short of 200 + 300, so nothing may have been sent although the first
        // text is long past its own 300 ms.
        clock.advance(299);
        // Gives work that is already queued its chance to run. Without this a request sent too
        // early could still be waiting in the event loop, and the count of 0 would prove nothing.
        test::runQueuedWork();
        QCOMPARE(marketplaceRequests().size(), 0);
        clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        QCOMPARE(marketplaceRequests().size(), 1);
        // The target holds path and query string together, so this fixes the order of the
        // parameters as well as their values.
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"target"_qs].toString(),
                 u"/skills/marketplace?page=1&size=20&sort=downloads&q=pdf"_qs);
        QCOMPARE(slugsOf(model.entries()), QStringList {u"pdf tools"_qs});

        // The same text again postpones the load; clearing sends no "q".
        model.setQuery(u"pdf"_qs);
        clock.advance(200);
        model.setQuery(u"pdf"_qs);
        clock.advance(200);
        test::runQueuedWork();
        // Still one request: the text was set again 200 ms ago, and the earlier call, 400 ms ago,
        // lost its turn. The next 100 ms complete the wait of the second call.
        QCOMPARE(marketplaceRequests().size(), 1);
        clock.advance(100);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 2, 20000);
        model.setQuery(QString());
        clock.advance(300);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 3, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"target"_qs].toString(),
                 u"/skills/marketplace?page=1&size=20&sort=downloads"_qs);
        QCOMPARE(model.total(), 27);
        // 27 listings in pages of 20 round up to 2.
        QCOMPARE(model.totalPages(), 2);
    }

    void engineReportsPageAndSize()
    {
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        // The answer disagrees with the request on purpose: page 2 of size 20 is asked for, page 3
        // of size 50 is reported. The model has to take over the reported figures.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 200,
                        "{\"total\":120,\"page\":3,\"size\":50,\"skills\":[]}");
        model.loadPage(2);
        QVERIFY(model.isLoading() || fetched.size() == 0);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"query"_qs].toString(),
                 u"page=2&size=20&sort=downloads"_qs);
        QCOMPARE(model.page(), 3);
        QCOMPARE(model.pageSize(), 50);
        // The next fetch asks for the engine's size.
        model.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 2, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"query"_qs].toString(),
                 u"page=1&size=50&sort=downloads"_qs);
    }

    void failedLoads()
    {
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        // Page 2 holds entries 21 to 27 of the seeded store, hence the 7 below. Starting from page
        // 2 also makes it visible later that a failed load of page 1 does not move the page.
        model.loadPage(2);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        QCOMPARE(model.entries().size(), 7);
        // A silent refresh that fails changes nothing.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 500, "{\"error\":\"x\"}");
        // The second argument makes the fetch silent. Waiting on the coroutine itself ensures the
        // failure has been handled before the checks. This fetch emits fetchEnded too, so the next
        // load is counted as the third.
        wait(model.fetchPage(2, true));
        QCOMPARE(model.entries().size(), 7);
        QVERIFY(!model.loadFailed());
        // A non-silent one empties the list and keeps page and size.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 500, "{\"error\":\"x\"}");
        model.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 3, 20000);
        QVERIFY(model.entries().isEmpty());
        QCOMPARE(model.total(), 0);
        QVERIFY(model.loadFailed());
        QVERIFY(!model.isLoading());
        // Page 1 was asked for, but the page stays at 2: page and size change with an answer, not
        // with a request.
        QCOMPARE(model.page(), 2);
        QCOMPARE(model.pageSize(), 20);
        // A failed load is told through loadFailed(). lastError() stays empty, which keeps list
        // failures apart from install failures.
        QVERIFY(!model.lastError());

        // The engine down: the same.
        SkillStoreViewModel down(std::make_shared<DaemonClient>(vantor::test::closedPort()));
        // A second model whose client points at a port nobody listens on, so the request fails in
        // the connection and not with an HTTP status.
        QSignalSpy downFetched(&down, &SkillStoreViewModel::fetchEnded);
        down.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(downFetched.size(), 1, 20000);
        QVERIFY(down.loadFailed());
        QVERIFY(!down.isLoading());
    }

    void olderSearchNeverReplacesNewer()
    {
        platform::ManualClock clock;
        SkillStoreViewModel model(m_client, clock);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        // The answer for "s0" comes late, after the one for "pdf": the "s0"
        // request is held until the "pdf" one (answered by a scripted
        // answer, which goes before the hold) has been applied.
        m_stub.hold(u"s0"_qs, u"GET"_qs, u"/skills/marketplace"_qs);
        model.setQuery(u"s0"_qs);
        clock.advance(300);
        // The "s0" request must have reached the stub before the next text is set. Otherwise the
        // newer search could replace it while it waits for its 300 ms, and there would be no older
        // answer to drop.
        QTRY_COMPARE_WITH_TIMEOUT(marketplaceRequests().size(), 1, 20000);
        lateAnswer(u"/skills/marketplace"_qs,
                   "{\"total\":1,\"page\":1,\"size\":20,\"skills\":[{\"slug\":\"pdf tools\","
                   "\"name\":\"pdf tools\",\"description\":\"About pdf tools\","
                   "\"author\":\"someone\",\"installed\":false}]}",
                   0, {{u"q"_qs, u"pdf"_qs}});
        model.setQuery(u"pdf"_qs);
        clock.advance(300);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000); // the "pdf" answer
        QCOMPARE(slugsOf(model.entries()), QStringList {u"pdf tools"_qs});
        // No longer loading although the "s0" request is still open: the flag belongs to the
        // newest fetch.
        QVERIFY(!model.isLoading());
        m_stub.release(u"s0"_qs);
        // A dropped answer still ends its fetch with the signal, which gives the test a moment at
        // which the late answer is known to have been handled.
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 2, 10000); // the late one, dropped
        QCOMPARE(slugsOf(model.entries()), QStringList {u"pdf tools"_qs});
        QVERIFY(!model.isLoading());
    }

    // ---- Marketplace installs.

    void installMarksAndRefreshes()
    {
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        QSignalSpy ended(&model, &SkillStoreViewModel::installEnded);
        // "pdf tools" is the 26th listing, so it is on page 2. The page has to be loaded for its
        // row to be marked installed.
        model.loadPage(2);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        // Read through the client and not through the model, so the stub counts one entry request
        // that the model did not make; the check further down allows for it.
        MarketplaceEntryDetail open = wait(m_client->marketplaceEntry(u"pdf tools"_qs));
        model.setSelectedDetail(open);
        model.install(u"pdf tools"_qs);
        // The slug is marked as installing within the call, before any answer, so a view can react
        // at once.
        QVERIFY(model.installingSlugs().contains(u"pdf tools"_qs));
        // Once installEnded arrives the row, the open detail and the silent refresh are done,
        // which is why the checks after it need no further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QVERIFY(!model.installingSlugs().contains(u"pdf tools"_qs));
        QVERIFY(!model.hasInstallTask(u"pdf tools"_qs));
        QVERIFY(model.selectedDetail()->installed);
        const auto entry = std::find_if(model.entries().cbegin(), model.entries().cend(),
                                        [](const auto &e) { return e.slug == u"pdf tools"; });
        QVERIFY(entry->installed);
        // The test's own read, then the model's refetch of the open detail.
        QCOMPARE(m_stub.requests(u"/skills/marketplace/entry/pdf tools"_qs).size(), 2);
        QCOMPARE(fetched.size(), 2); // the silent refresh
        QVERIFY(!model.lastError());

        // Installed already: the engine's 409 counts as success.
        model.install(u"pdf tools"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.lastError());
    }

    // Each row gives the text a person sees. The translated one is looked up here, which works
    // because data functions run after initTestCase() has installed the translations.
    void installRefusals_data()
    {
        QTest::addColumn<int>("status"); // 0: the stand-in decides
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("shown");
        QTest::newRow("security scan")
                << 0 << u"risky"_qs << qtTrId("Skills.Toast.Error.SecurityBlocked");
        QTest::newRow("unknown status") << 418 << u"s00"_qs << u"teapot"_qs;
        // The code in the scripted body makes the difference: this 400 is a validation error and
        // ends in the general "Install failed", not in the invalid-name text that
        // storeError_data() lists for a plain 400.
        QTest::newRow("validation") << 400 << u"s01"_qs << u"Install failed"_qs;
    }

    void installRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, slug);
        QFETCH(QString, shown);
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        QSignalSpy ended(&model, &SkillStoreViewModel::installEnded);
        model.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        if (status == 418)
            m_stub.failNext(u"POST"_qs, u"/skills/marketplace/install/"_qs + slug, 418,
                            "{\"error\":\"teapot\"}");
        else if (status == 400) // a validation error, not a server error
            m_stub.failNext(u"POST"_qs, u"/skills/marketplace/install/"_qs + slug, 400,
                            "{\"error\":\"bad\",\"code\":\"display_name_bad\"}");
        // A copy of the whole list, compared after the refusal, so any change to any row would
        // show and not just one to the refused slug.
        const QList<MarketplaceEntry> before = model.entries();
        model.install(slug);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(model.lastError()->message(), shown);
        QCOMPARE(model.entries(), before);
        QVERIFY(!model.installingSlugs().contains(slug));

        // The engine down: "Install failed".
        SkillStoreViewModel down(std::make_shared<DaemonClient>(vantor::test::closedPort()));
        QSignalSpy downEnded(&down, &SkillStoreViewModel::installEnded);
        down.install(slug);
        QTRY_COMPARE_WITH_TIMEOUT(downEnded.size(), 1, 20000);
        // For the `other` case equality includes the text, so this checks the wording too.
        QCOMPARE(down.lastError(), SkillStoreError::other(u"Install failed"_qs));
    }

    void cancelAndReplaceInstalls()
    {
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        QSignalSpy ended(&model, &SkillStoreViewModel::installEnded);
        model.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        const QString path = u"/skills/marketplace/install/s02"_qs;
        m_stub.hold(u"install"_qs, u"POST"_qs, path);
        model.install(u"s02"_qs);
        // Waits until the install is under way at the engine. Cancelled sooner, the run might send
        // nothing, and there would be no answer to handle.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(path).size(), 1, 20000);
        // Meanwhile the engine comes to hold the skill (it went on with the
        // install, or it was there already).
        m_stub.controlCall(
                "POST", u"/control/skills"_qs,
                compact({{u"skills"_qs,
                          QJsonArray {QJsonObject {{u"name"_qs, u"s02"_qs},
                                                   {u"description"_qs, u"x"_qs},
                                                   {u"marketplace_slug"_qs, u"s02"_qs},
                                                   {u"install_source"_qs, u"marketplace"_qs}}}}}));
        // The slug and its task are gone as soon as the call returns, while the request itself is
        // still held at the stub.
        model.cancelInstall(u"s02"_qs);
        QVERIFY(!model.installingSlugs().contains(u"s02"_qs));
        QVERIFY(!model.hasInstallTask(u"s02"_qs));
        // The request is left to answer (409: the skill was there), nothing
        // is taken back, and the page read again shows the engine's state
        // of the skill.
        m_stub.release(u"install"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        // One fetch from loadPage(1) and one made after the cancelled run got its answer.
        QCOMPARE(fetched.size(), 2);
        const auto entry = std::find_if(model.entries().cbegin(), model.entries().cend(),
                                        [](const auto &e) { return e.slug == u"s02"; });
        QVERIFY(entry != model.entries().cend());
        QVERIFY(entry->installed);
        QVERIFY(!model.lastError());
        // No request for the skill itself, so no DELETE. The 409 says the skill was there without
        // this run's doing, and removing it would destroy something the run did not create.
        QVERIFY(m_stub.requests(u"/skills/s02"_qs).isEmpty());

        // A second run replaces the first; the first ending leaves the slug
        // installing while the second goes on.
        const QString other = u"/skills/marketplace/install/s03"_qs;
        // The rule has a delay but no status or body, so the stub itself carries out the first
        // install 300 ms late. That leaves time to start the second run while the first is still
        // open.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           compact({{u"method"_qs, u"POST"_qs},
                                    {u"path"_qs, other},
                                    {u"delay_ms"_qs, 300},
                                    {u"count"_qs, 1}}));
        model.install(u"s03"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(other).size(), 1, 20000);
        // Set after the first request has arrived, so it catches the second one.
        m_stub.hold(u"second"_qs, u"POST"_qs, other);
        model.install(u"s03"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(other).size(), 2, 20000);
        // The count includes the cancelled "s02" run from above: that one is 1, the replaced "s03"
        // run is 2.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000); // the first, replaced
        QVERIFY(model.installingSlugs().contains(u"s03"_qs));
        QVERIFY(model.hasInstallTask(u"s03"_qs));
        QVERIFY(!model.lastError());
        m_stub.release(u"second"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 3, 20000);
        QVERIFY(!model.installingSlugs().contains(u"s03"_qs));
        QVERIFY(!model.hasInstallTask(u"s03"_qs));
        QVERIFY(!model.lastError()); // the second met the first's install: 409
    }

    // A cancelled install the engine carries out all the same: the skill
    // that run installed is uninstalled again, unless the person installs
    // the slug anew before the answer; nothing is reported either way and
    // the row shows what the engine holds.
    void cancelledInstallTakenBack_data()
    {
        // With false the cancelled install is taken back by a DELETE; with true the new install of
        // the same slug claims the skill, so the DELETE must not be sent.
        QTest::addColumn<bool>("installedAnew");
        QTest::newRow("cancelled") << false;
        QTest::newRow("installed anew meanwhile") << true;
    }
    void cancelledInstallTakenBack()
    {
        QFETCH(bool, installedAnew);
        SkillStoreViewModel model(m_client);
        QSignalSpy fetched(&model, &SkillStoreViewModel::fetchEnded);
        QSignalSpy ended(&model, &SkillStoreViewModel::installEnded);
        model.loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        const QString path = u"/skills/marketplace/install/s05"_qs;
        m_stub.hold(u"install"_qs, u"POST"_qs, path);
        model.install(u"s05"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(path).size(), 1, 20000);
        model.cancelInstall(u"s05"_qs);
        QVERIFY(!model.installingSlugs().contains(u"s05"_qs));
        if (installedAnew) {
            model.install(u"s05"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(path).size(), 2, 20000);
        }
        m_stub.release(u"install"_qs);
        // Starting anew makes two runs for one slug, and both end with the signal, the cancelled
        // one as well.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), installedAnew ? 2 : 1, 20000);
        // The signal of the cancelled run may come while another run for the slug is still going,
        // so the task itself is waited for before requests are counted.
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasInstallTask(u"s05"_qs), 20000);
        const QJsonArray removals = m_stub.requests(u"/skills/s05"_qs);
        QCOMPARE(removals.size(), installedAnew ? 0 : 1);
        if (!installedAnew)
            QCOMPARE(removals.first()[u"method"_qs].toString(), u"DELETE"_qs);
        QStringList held;
        // Asks the engine directly. The model's flags alone could not show whether the skill is
        // really there.
        for (const SkillSummary &skill : wait(m_client->listSkills()))
            held.append(skill.name);
        QCOMPARE(held.contains(u"s05"_qs), installedAnew);
        const auto entry = std::find_if(model.entries().cbegin(), model.entries().cend(),
                                        [](const auto &e) { return e.slug == u"s05"; });
        QVERIFY(entry != model.entries().cend());
        QTRY_COMPARE_WITH_TIMEOUT(entry->installed, installedAnew, 20000);
        QVERIFY(!model.lastError());
    }

    // The slug is on no loaded page and matches only the open detail. The detail must be marked
    // all the same, and no entry may be added to the list for it.
    void setInstalledFindsFirst()
    {
        SkillStoreViewModel model(m_client);
        MarketplaceEntryDetail detail;
        detail.slug = u"elsewhere"_qs;
        model.setSelectedDetail(detail);
        model.setInstalled(u"elsewhere"_qs, true);
        QVERIFY(model.selectedDetail()->installed);
        QVERIFY(model.entries().isEmpty());
    }

    // Both calls only queue their work. Destroying the model before the event loop runs must leave
    // nothing sent, so the stub's request count, which does not include control calls, stays 0.
    void discardedStoreModel()
    {
        auto model = std::make_unique<SkillStoreViewModel>(m_client);
        model->install(u"s04"_qs);
        model->loadPage(1);
        model.reset();
        test::runQueuedWork();
        QCOMPARE(m_stub.requests().size(), 0);
        // Mid-request: the answers find no model and change nothing.
        m_stub.hold(u"list"_qs, u"GET"_qs, u"/skills/marketplace"_qs);
        model = std::make_unique<SkillStoreViewModel>(m_client);
        model->loadPage(1);
        QTRY_COMPARE_WITH_TIMEOUT(marketplaceRequests().size(), 1, 20000);
        model.reset();
        m_stub.release(u"list"_qs);
        // Lets the released answer arrive while the test can still notice a crash: the coroutine
        // resumes after its model has gone.
        QTest::qWait(50);
    }

    // ---- Official skills.

    void officialLoads()
    {
        OfficialSkillsViewModel model(m_client);
        QSignalSpy fetched(&model, &OfficialSkillsViewModel::fetchEnded);
        model.load();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        // The seeded order is pdf, Docx, csv. The expected one puts the capital D before the small
        // letters, so the comparison is case-sensitive.
        QCOMPARE(namesOf(model.skills()), (QStringList {u"Docx"_qs, u"csv"_qs, u"pdf"_qs}));
        QVERIFY(!model.loadFailed());

        // A silent failure changes nothing; a non-silent one empties the list.
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 500, "{\"error\":\"x\"}");
        wait(model.fetch(true));
        QCOMPARE(model.skills().size(), 3);
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 500, "{\"error\":\"x\"}");
        wait(model.fetch(false));
        QVERIFY(model.skills().isEmpty());
        QVERIFY(model.loadFailed());
        QVERIFY(!model.isLoading());
        QVERIFY(!model.lastError());

        // The engine down: a silent load keeps the list, a non-silent one
        // empties it.
        OfficialSkillsViewModel down(std::make_shared<DaemonClient>(vantor::test::closedPort()));
        QSignalSpy downFetched(&down, &OfficialSkillsViewModel::fetchEnded);
        down.load(true);
        QTRY_COMPARE_WITH_TIMEOUT(downFetched.size(), 1, 20000);
        QVERIFY(!down.loadFailed());
        down.load(false);
        QTRY_COMPARE_WITH_TIMEOUT(downFetched.size(), 2, 20000);
        QVERIFY(down.loadFailed());
        QVERIFY(!down.isLoading());

        // An empty list is no failure.
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 200, "{\"skills\":[]}");
        wait(model.fetch(false));
        QVERIFY(model.skills().isEmpty());
        QVERIFY(!model.loadFailed());

        // Two loads in a row: the first one's late answer is not applied. The
        // first is held until the second has been answered (by a scripted
        // answer, which goes before the hold), whatever the machine's speed.
        m_stub.hold(u"first"_qs, u"GET"_qs, u"/skills/downloadable"_qs);
        model.load();
        // The fifth request: the first load, the silent failure, the failure shown and the empty
        // answer came before it. It has to be at the stub before the next answer is scripted, or
        // it would use that answer up.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills/downloadable"_qs).size(), 5, 20000);
        m_stub.failNext(
                u"GET"_qs, u"/skills/downloadable"_qs, 200,
                "{\"skills\":[{\"name\":\"pdf\",\"description\":\"PDF\",\"installed\":false},"
                "{\"name\":\"Docx\",\"description\":\"Word\",\"installed\":false},"
                "{\"name\":\"csv\",\"description\":\"Tables\",\"installed\":false}]}");
        model.load();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 5, 20000); // the second load, answered first
        QCOMPARE(namesOf(model.skills()), (QStringList {u"Docx"_qs, u"csv"_qs, u"pdf"_qs}));
        // Changes the store before the release, so the held request is answered with a list
        // holding "late". If the model applied that answer, the comparison below would see it.
        seedStore({}, {QJsonObject {{u"name"_qs, u"late"_qs}, {u"description"_qs, QString()}}});
        m_stub.release(u"first"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 6, 20000); // the first one's late answer, dropped
        QCOMPARE(namesOf(model.skills()), (QStringList {u"Docx"_qs, u"csv"_qs, u"pdf"_qs}));
        QVERIFY(!model.isLoading());
    }

    void officialInstallMarksBeforeQuietReload()
    {
        OfficialSkillsViewModel model(m_client);
        QSignalSpy fetched(&model, &OfficialSkillsViewModel::fetchEnded);
        QSignalSpy ended(&model, &OfficialSkillsViewModel::installEnded);
        model.load();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 1, 20000);
        m_stub.hold(u"reload"_qs, u"GET"_qs, u"/skills/downloadable"_qs);
        bool markedWhenCalled = false;
        bool stillInstalling = false;
        // The callback is a coroutine that runs inside the install, before installEnded. It
        // captures locals by reference, which holds because the test waits for that signal before
        // it goes on. last() is "pdf", the end of the sorted list.
        model.install(u"pdf"_qs, [&]() -> QCoro::Task<> {
            markedWhenCalled = model.skills().last().installed;
            stillInstalling = model.installingNames().contains(u"pdf"_qs);
            co_return;
        });
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        // Marked installed while the quiet reload is still held.
        QVERIFY(markedWhenCalled);
        QVERIFY(stillInstalling);
        // Still the first load alone: installEnded does not wait for the quiet reload, unlike the
        // marketplace model, whose signal comes after its refresh.
        QCOMPARE(fetched.size(), 1);
        QVERIFY(!model.installingNames().contains(u"pdf"_qs));
        m_stub.release(u"reload"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(fetched.size(), 2, 20000);
        QVERIFY(model.skills().last().installed);
        QVERIFY(!model.isLoading());

        // Again: the engine's 409 is success, and nothing is reported.
        model.install(u"pdf"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.lastError());
        // A refusal leaves the list as it was.
        m_stub.failNext(u"POST"_qs, u"/skills/install/csv"_qs, 403, "{\"error\":\"no\"}");
        const QList<DownloadableSkill> before = model.skills();
        model.install(u"csv"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 3, 20000);
        // The engine's text plays no part in comparing a 403, so an empty one equals the "no" that
        // was sent.
        QCOMPARE(model.lastError(), SkillStoreError::fromStatus(403, {}));
        QCOMPARE(model.skills(), before);
        // A name that is not in the list changes nothing and adds nothing.
        model.setInstalled(u"nowhere"_qs, true);
        QCOMPARE(model.skills(), before);
    }

    void officialReplacedRunKeepsName()
    {
        OfficialSkillsViewModel model(m_client);
        QSignalSpy ended(&model, &OfficialSkillsViewModel::installEnded);
        const QString path = u"/skills/install/Docx"_qs;
        // The first run is answered with an error after 300 ms, by which time the second has
        // replaced it. An error taken from a replaced run would show in lastError().
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           compact({{u"method"_qs, u"POST"_qs},
                                    {u"path"_qs, path},
                                    {u"status"_qs, 500},
                                    {u"body"_qs, u"{\"error\":\"x\"}"_qs},
                                    {u"delay_ms"_qs, 300},
                                    {u"count"_qs, 1}}));
        model.install(u"Docx"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(path).size(), 1, 20000);
        m_stub.hold(u"second"_qs, u"POST"_qs, path);
        model.install(u"Docx"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        // The replaced run reports nothing and leaves the name installing.
        QVERIFY(!model.lastError());
        QVERIFY(model.installingNames().contains(u"Docx"_qs));
        QVERIFY(model.hasInstallTask(u"Docx"_qs));
        m_stub.release(u"second"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.installingNames().contains(u"Docx"_qs));

        // A model discarded before its install task runs sends nothing (the
        // ended run's own follow-up requests may still be arriving, so only
        // the discarded model's route is counted).
        const QString briefPath = u"/skills/install/csv"_qs;
        // Counts what this route has received so far, so the check is for no increase and not for
        // an absolute number.
        const qsizetype before = m_stub.requests(briefPath).size();
        auto brief = std::make_unique<OfficialSkillsViewModel>(m_client);
        brief->install(u"csv"_qs);
        brief.reset();
        test::runQueuedWork();
        QCOMPARE(m_stub.requests(briefPath).size(), before);
    }
};

// Runs on a QCoreApplication without a GUI, which is enough because the tests touch models and no
// window.
QTEST_GUILESS_MAIN(TestSkillStoreViewModel)
#include "tst_skill_store_view_model.moc"
