// The published files model against orlo-stub: paging, engine and local
// filters, search, typed load errors, replaced and silent loads, and the
// optimistic deletion with its notices.

#include "app/published/PublishedFilesViewModel.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/DaemonClientError.h"
#include "support/StubEngineProcess.h"
#include "support/ToastTexts.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using app::PublishedFileFilter;
using app::PublishedFilesLoadError;
using app::PublishedFilesViewModel;
using vantor::test::toastTexts;
using LoadCase = PublishedFilesLoadError::Case;

namespace {

// Builds one upload as the JSON the stub is seeded with. Size, creation time and the metadata
// title are the same for every upload, so rows differ by id, file name, type and kind alone. The
// shared title "Quarterly report" lets the search test prove that titles are not searched.
QJsonObject upload(const QString &id, const QString &filename,
                   const QString &type = u"text/html"_qs, const QString &kind = {})
{
    QJsonObject o {{u"id"_qs, id},
                   {u"url"_qs, QString(u"https://files.example/"_qs + id)},
                   {u"filename"_qs, filename},
                   {u"content_type"_qs, type},
                   {u"size"_qs, 100},
                   {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}};
    // An upload without a kind leaves the key out altogether instead of sending an empty string.
    if (!kind.isEmpty())
        o.insert(u"kind", kind);
    o.insert(u"metadata", QJsonObject {{u"title"_qs, u"Quarterly report"_qs}});
    return o;
}

// Keeps the order of the list, so a comparison against the result checks the sequence of rows as
// well as which rows are there.
QStringList ids(const QList<PublishedUpload> &uploads)
{
    QStringList out;
    for (const PublishedUpload &u : uploads)
        out.append(u.id);
    return out;
}

} // namespace

// One stub process serves the whole class, while each test seeds its own uploads and builds its
// own model. The tests compare two sides: the state the model exposes and the requests the stub
// recorded. Counting the requests is how they prove that a step stayed local.
class TestPublishedFilesViewModel : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;

    // The port is read when the model is made, so this must run after initTestCase has started the
    // stub.
    std::unique_ptr<PublishedFilesViewModel> makeModel()
    {
        return std::make_unique<PublishedFilesViewModel>(DaemonClient(m_stub.port()));
    }
    // Hands the uploads straight to the stub's control endpoint, past the model. That request has
    // a path of its own and does not count among listTargets().
    void seed(const QJsonArray &uploads)
    {
        m_stub.controlCall("POST", u"/control/uploads"_qs,
                           QJsonDocument(uploads).toJson(QJsonDocument::Compact));
    }
    // The number in an id is the row's offset in the full list: with pages of 20, page 2 starts at
    // u40. Tests read from the first id which page they got.
    void seedNumbered(int count)
    {
        QJsonArray all;
        for (int i = 0; i < count; ++i)
            all.append(upload(u"u%1"_qs.arg(i), u"file-%1.html"_qs.arg(i)));
        seed(all);
    }
    // The targets with their query strings, in the order they were requested. Deletions go to
    // /uploads/<id> and are not among them; refusedDeletionComesBack relies on this when it counts
    // two list requests around one DELETE.
    QStringList listTargets()
    {
        QStringList out;
        for (const QJsonValue &r : m_stub.requests(u"/uploads"_qs))
            out.append(r[u"target"_qs].toString());
        return out;
    }

private Q_SLOTS:
    // Translations come first because qtTrId returns the bare id when it finds no text. QTest
    // calls the _data functions after this one, so the messages they build with qtTrId are the
    // English texts too.
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
    }
    // Runs before every data row as well as every plain test, so request counts start from zero
    // and no seeded upload is carried over.
    void init() { m_stub.reset(); }

    // ---- Paging.

    void pagesThroughTheEngine()
    {
        // 45 uploads in pages of 20 make pages of 20, 20 and 5 rows. Page 1 ends at row 40 of 45
        // and still has a next page; page 2 starts at offset 40 and has none.
        seedNumbered(45);
        auto model = makeModel();
        test::wait(model->load());
        QCOMPARE(listTargets(), QStringList {u"/uploads?limit=20&offset=0"_qs});
        QCOMPARE(model->uploads().size(), 20);
        QCOMPARE(model->totalCount(), 45);
        QVERIFY(model->hasNextPage());
        test::wait(model->goToPage(1));
        QVERIFY(model->hasNextPage());
        test::wait(model->goToPage(2));
        QCOMPARE(listTargets().last(), u"/uploads?limit=20&offset=40"_qs);
        QCOMPARE(ids(model->uploads()),
                 (QStringList {u"u40"_qs, u"u41"_qs, u"u42"_qs, u"u43"_qs, u"u44"_qs}));
        QVERIFY(!model->hasNextPage());
        // A negative page is clamped to 0. Coming from page 2 this is a real change and sends the
        // fourth request; repeated, it lands on the current page and sends none.
        test::wait(model->goToPage(-3));
        QCOMPARE(model->page(), 0);
        QCOMPARE(listTargets().last(), u"/uploads?limit=20&offset=0"_qs);
        test::wait(model->goToPage(-3)); // already there
        // Neither a size of 30 nor the size already in use sends a request, so the count stays at
        // four: the load, page 1, page 2 and the return to page 0.
        test::wait(model->setPageSize(30));
        test::wait(model->setPageSize(20));
        QCOMPARE(listTargets().size(), 4);
        test::wait(model->goToPage(3));
        // A page index has meaning only for the size it was counted with, so a new size starts
        // over at page 0. All 45 uploads fit into the one page of 50.
        test::wait(model->setPageSize(50));
        QCOMPARE(model->page(), 0);
        QCOMPARE(model->pageSize(), 50);
        QCOMPARE(listTargets().last(), u"/uploads?limit=50&offset=0"_qs);
        QCOMPARE(model->uploads().size(), 45);
        QVERIFY(!model->isLoading());
    }

    // ---- Filters and search.

    void filtersNarrowLocallyOrAskTheEngine()
    {
        // The types are awkward on purpose: one in capitals, one with a charset parameter. The PDF
        // and HTML filters have to match both. s1 is an HTML file and a session share at once, so
        // it shows under either filter.
        seed({upload(u"p1"_qs, u"Paper.pdf"_qs, u"APPLICATION/PDF"_qs),
              upload(u"h1"_qs, u"page.html"_qs, u"text/html; charset=utf-8"_qs),
              upload(u"i1"_qs, u"chart.png"_qs, u"image/png"_qs),
              upload(u"s1"_qs, u"shared.html"_qs, u"text/html"_qs, u"session_share"_qs)});
        auto model = makeModel();
        test::wait(model->load());
        test::wait(model->goToPage(0));
        QCOMPARE(listTargets().size(), 1);
        // PDF, image and HTML narrow the rows already loaded, and the request count stays at 1.
        // visibleUploads() is the narrowed list; uploads() is the page as loaded.
        test::wait(model->setFilter(PublishedFileFilter::pdf));
        QCOMPARE(listTargets().size(), 1);
        QCOMPARE(ids(model->visibleUploads()), QStringList {u"p1"_qs});
        test::wait(model->setFilter(PublishedFileFilter::image));
        QCOMPARE(ids(model->visibleUploads()), QStringList {u"i1"_qs});
        test::wait(model->setFilter(PublishedFileFilter::html));
        QCOMPARE(ids(model->visibleUploads()), (QStringList {u"h1"_qs, u"s1"_qs}));
        QCOMPARE(listTargets().size(), 1);

        // Session shares are selected by the engine: the filter becomes a kind parameter and the
        // list is fetched again from offset 0.
        test::wait(model->setFilter(PublishedFileFilter::sessionShare));
        QCOMPARE(listTargets().last(), u"/uploads?limit=20&offset=0&kind=session_share"_qs);
        QCOMPARE(ids(model->visibleUploads()), QStringList {u"s1"_qs});
        // Choosing the current filter again sends nothing. Going back to all drops the kind
        // parameter and has to fetch, which makes three requests: the load, session_share and the
        // plain list.
        test::wait(model->setFilter(PublishedFileFilter::sessionShare));
        test::wait(model->setFilter(PublishedFileFilter::all));
        QCOMPARE(listTargets().size(), 3);
        QCOMPARE(listTargets().last(), u"/uploads?limit=20&offset=0"_qs);
        test::wait(model->setFilter(PublishedFileFilter::other));
        QCOMPARE(listTargets().last(), u"/uploads?limit=20&offset=0&kind=other"_qs);
    }

    // The visible column holds the ids that should remain of a, b and c, in list order.
    void searchLooksAtFileNamesOnly_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("empty") << QString() << QStringList {u"a"_qs, u"b"_qs, u"c"_qs};
        QTest::newRow("capitals") << u"REPORT"_qs << QStringList {u"a"_qs};
        // The query is not trimmed. A single space is a search of its own and finds "my
        // notes.txt", the one name with a blank in it.
        QTest::newRow("blanks kept") << u" "_qs << QStringList {u"b"_qs};
        // Every upload carries the title "Quarterly report" and c has the type image/png, yet
        // neither word is part of a file name, so nothing matches.
        QTest::newRow("not the title") << u"Quarterly"_qs << QStringList {};
        QTest::newRow("not the type") << u"image"_qs << QStringList {};
    }
    void searchLooksAtFileNamesOnly()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, visible);
        seed({upload(u"a"_qs, u"annual-report.html"_qs), upload(u"b"_qs, u"my notes.txt"_qs),
              upload(u"c"_qs, u"x.png"_qs, u"image/png"_qs)});
        auto model = makeModel();
        test::wait(model->load());
        model->setSearchQuery(query);
        QCOMPARE(ids(model->visibleUploads()), visible);
        // Typing a query filters what is loaded; the one request is the load before it.
        QCOMPARE(listTargets().size(), 1);
    }

    void filterTitles()
    {
        for (const PublishedFileFilter filter : app::PublishedFileFilters::all()) {
            const QString title = app::PublishedFileFilters::title(filter);
            // A missing translation would come back as its own id, which starts with
            // "PublishedFiles.", so the prefix check catches a filter added without a text.
            QVERIFY(!title.isEmpty() && !title.startsWith(u"PublishedFiles."));
            // The raw value must lead back to the same filter, otherwise a choice passed around as
            // a string would select something else.
            QCOMPARE(app::PublishedFileFilters::fromRawValue(
                             app::PublishedFileFilters::rawValue(filter)),
                     filter);
        }
        // Raw values are compared with their exact capitals; an unknown one gives no filter
        // instead of falling back to a default.
        QCOMPARE(app::PublishedFileFilters::fromRawValue(u"All"), std::nullopt);
    }

    // ---- Load errors.

    void loadErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<PublishedFilesLoadError>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"no"})")
                             << PublishedFilesLoadError::of(LoadCase::unauthorized)
                             << qtTrId("PublishedFiles.Error.Unauthorized");
        // A 503 stands for two cases, told apart by the error text in the body. The capitals here
        // check that the comparison ignores case.
        QTest::newRow("503 not configured")
                << 503 << QByteArray(R"({"error":"Cloud NOT CONFIGURED"})")
                << PublishedFilesLoadError::of(LoadCase::cloudNotConfigured)
                << qtTrId("PublishedFiles.Error.NotConfigured");
        QTest::newRow("503 other") << 503 << QByteArray(R"({"error":"down"})")
                                   << PublishedFilesLoadError::of(LoadCase::cloudUnavailable)
                                   << qtTrId("PublishedFiles.Error.CloudUnavailable");
        // A status without a case of its own becomes the generic error, which carries the engine's
        // message and puts it into the format text.
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"boom"})")
                             << PublishedFilesLoadError::generic(u"boom"_qs)
                             << qtTrId("PublishedFiles.Error.GenericFormat").arg(u"boom"_qs);
    }
    void loadErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(PublishedFilesLoadError, expected);
        QFETCH(QString, message);
        // Rows are loaded before the failure, so the checks for an empty list and a zero count
        // show that the failing load cleared them and not that they were never filled.
        seedNumbered(3);
        auto model = makeModel();
        test::wait(model->load());
        // The failure is used up by the next matching request, which is why the silent load
        // further down gets through.
        m_stub.failNext(u"GET"_qs, u"/uploads"_qs, status, body);
        test::wait(model->load());
        QCOMPARE(model->loadError(), expected);
        QCOMPARE(model->loadErrorMessage(), message);
        QVERIFY(model->uploads().isEmpty());
        QCOMPARE(model->totalCount(), 0);
        QVERIFY(!model->isLoading());
        // A silent load that succeeds clears the error.
        test::wait(model->load(true));
        QCOMPARE(model->loadError(), std::nullopt);
        QCOMPARE(model->uploads().size(), 3);
    }

    void failingSilentLoadChangesNothing()
    {
        seedNumbered(3);
        auto model = makeModel();
        test::wait(model->load());
        // The spies are attached after the first load, so they count nothing but what the two
        // silent loads emit.
        QSignalSpy uploads(model.get(), &PublishedFilesViewModel::uploadsChanged);
        QSignalSpy errors(model.get(), &PublishedFilesViewModel::loadErrorChanged);
        m_stub.failNext(u"GET"_qs, u"/uploads"_qs, 500, R"({"error":"boom"})");
        test::wait(model->load(true));
        QCOMPARE(model->uploads().size(), 3);
        QVERIFY(!model->loadError());
        // The same list again notifies nobody either.
        test::wait(model->load(true));
        QCOMPARE(uploads.size(), 0);
        QCOMPARE(errors.size(), 0);
    }

    // ---- Replaced loads.

    void onlyTheLastLoadApplies()
    {
        seedNumbered(45);
        auto model = makeModel();
        // The delays are bound to the offset, not to the order of arrival: the first page answers
        // after 300 ms and the second after 700 ms. The older load is therefore over well before
        // the newer one.
        m_stub.delayNext(u"GET"_qs, u"/uploads"_qs, 300, {{u"offset"_qs, u"0"_qs}});
        m_stub.delayNext(u"GET"_qs, u"/uploads"_qs, 700, {{u"offset"_qs, u"20"_qs}});
        // Both loads are started before either is waited for, so goToPage replaces a load that is
        // still running.
        QCoro::Task<> first = model->load();
        QCoro::Task<> second = model->goToPage(1);
        test::wait(std::move(first));
        // The end of the replaced load must neither fill the list nor lower the indicator, which
        // by now belongs to the newer load.
        QVERIFY(model->uploads().isEmpty());
        QVERIFY(model->isLoading());
        test::wait(std::move(second));
        QCOMPARE(model->uploads().value(0).id, u"u20"_qs);
        QVERIFY(!model->isLoading());
        // A finished load also lets go of its task.
        QVERIFY(!model->hasLoadTask());
    }

    void silentLoadLowersTheIndicatorItTookOver()
    {
        seedNumbered(3);
        auto model = makeModel();
        m_stub.delayNext(u"GET"_qs, u"/uploads"_qs, 500);
        QCoro::Task<> visible = model->load();
        // Waits until the indicator is up, so that the silent load really finds one to take over.
        QTRY_VERIFY_WITH_TIMEOUT(model->isLoading(), 20000);
        test::wait(model->load(true));
        // The replaced load no longer reports its end, so the silent one has to lower the
        // indicator although it did not raise it. Otherwise the page would show loading forever.
        QVERIFY(!model->isLoading());
        QCOMPARE(model->uploads().size(), 3);
        test::wait(std::move(visible));
        QVERIFY(!model->isLoading());
    }

    void releasedModelLoadsNothing()
    {
        auto model = makeModel();
        // The task is kept outside the model and outlives it. Waiting for it after the reset shows
        // that it still finishes and that no request went out for a model already gone.
        QCoro::Task<> queued = model->load();
        model.reset();
        test::wait(std::move(queued));
        QVERIFY(m_stub.requests(u"/uploads"_qs).isEmpty());
    }

    // ---- Deletion.

    void evictionMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("minutes");
        // Seconds are rounded up to whole minutes with a minimum of one: 61 becomes 2, 120 stays
        // 2, 121 becomes 3 and 0 becomes 1.
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("61") << qint64(61) << qint64(2);
        QTest::newRow("120") << qint64(120) << qint64(2);
        QTest::newRow("121") << qint64(121) << qint64(3);
    }
    void evictionMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, minutes);
        QCOMPARE(PublishedFilesViewModel::evictionMinutes(seconds), minutes);
    }

    void deletesOptimistically()
    {
        seedNumbered(5);
        auto model = makeModel();
        design::ToastManager toasts;
        model->setToast(&toasts);
        test::wait(model->load());
        // Without a pending upload, confirming ends at once and sends no DELETE.
        test::wait(model->confirmDelete()); // nothing pending
        QVERIFY(m_stub.requests(u"/uploads/u0"_qs).isEmpty());

        const PublishedUpload first = model->uploads().at(0);
        const PublishedUpload third = model->uploads().at(2);
        // Asking to delete the previewed upload closes its preview, while asking for another
        // leaves it open. The second request also replaces the first as the pending one, so u0 is
        // never deleted.
        model->setPreviewing(third);
        model->requestDelete(first);
        QCOMPARE(model->previewing(), third); // another upload's preview stays
        model->requestDelete(third);
        QCOMPARE(model->previewing(), std::nullopt);
        QCOMPARE(model->pendingDelete(), third);

        // The delay holds the deletion in flight while the checks below read the state in between.
        m_stub.delayNext(u"DELETE"_qs, u"/uploads/u2"_qs, 300);
        QCoro::Task<> deleting = model->confirmDelete();
        // Nothing has been waited for yet: confirmDelete clears the pending upload, marks the id
        // as deleting, and takes the row and its count away before it first suspends.
        QCOMPARE(model->pendingDelete(), std::nullopt);
        QVERIFY(model->deletingIds().contains(u"u2"_qs));
        QCOMPARE(ids(model->uploads()), (QStringList {u"u0"_qs, u"u1"_qs, u"u3"_qs, u"u4"_qs}));
        QCOMPARE(model->totalCount(), 4);
        test::wait(std::move(deleting));
        QVERIFY(model->deletingIds().isEmpty());
        QCOMPARE(m_stub.lastRequest(u"/uploads/u2"_qs)[u"method"_qs].toString(), u"DELETE"_qs);
        QCOMPARE(toastTexts(toasts),
                 QStringList {qtTrId("PublishedFiles.Delete.SuccessFormat")
                                      .arg(u"file-2.html"_qs, u"5"_qs)});
        // A deletion that succeeds and leaves rows on the page needs no fetch; the list was
        // already right.
        QCOMPARE(listTargets().size(), 1); // no reload
    }

    void refusedDeletionComesBack()
    {
        seedNumbered(5);
        auto model = makeModel();
        design::ToastManager toasts;
        model->setToast(&toasts);
        test::wait(model->load());
        model->requestDelete(model->uploads().at(2));
        m_stub.failNext(u"DELETE"_qs, u"/uploads/u2"_qs, 404, R"({"error":"gone"})");
        // Holds back the reload that follows the refusal, so the row put back by the model itself
        // can be seen before the engine's list arrives.
        m_stub.delayNext(u"GET"_qs, u"/uploads"_qs, 200);
        QCoro::Task<> deleting = model->confirmDelete();
        // The row returns to its old index 2 and is not added at the end.
        QTRY_COMPARE_WITH_TIMEOUT(ids(model->uploads()).value(2), u"u2"_qs,
                                  20000); // back third, before the reload
        QCOMPARE(model->totalCount(), 5);
        QVERIFY(model->deletingIds().contains(u"u2"_qs)); // until the reload ends
        test::wait(std::move(deleting));
        QVERIFY(model->deletingIds().isEmpty());
        QCOMPARE(toastTexts(toasts), QStringList {qtTrId("PublishedFiles.Delete.Error.NotFound")});
        QCOMPARE(listTargets().size(), 2); // the silent reload
        QVERIFY(!model->isLoading());
    }

    void twoDeletionsOneRefused()
    {
        seedNumbered(4);
        auto model = makeModel();
        design::ToastManager toasts;
        model->setToast(&toasts);
        test::wait(model->load());
        // u0 is accepted but slow and u3 is refused at once, so the deletion started second ends
        // first.
        m_stub.delayNext(u"DELETE"_qs, u"/uploads/u0"_qs, 400);
        m_stub.failNext(u"DELETE"_qs, u"/uploads/u3"_qs, 503, R"({"error":"busy"})");
        model->requestDelete(model->uploads().at(0));
        QCoro::Task<> a = model->confirmDelete();
        // u0 has already left the list, so the last row is u3. A new request is possible while the
        // first deletion runs, because confirming has emptied the pending slot.
        model->requestDelete(model->uploads().last());
        QCoro::Task<> b = model->confirmDelete();
        QCOMPARE(model->deletingIds().size(), 2);
        test::wait(std::move(b));
        // Each deletion removes its own id from the set; the refusal of u3 must not release u0,
        // which is still on its way.
        QCOMPARE(model->deletingIds(), QSet<QString> {u"u0"_qs});
        test::wait(std::move(a));
        QVERIFY(model->deletingIds().isEmpty());
        // The refusal's notice stands first because u3 finished first.
        QCOMPARE(toastTexts(toasts).first(),
                 qtTrId("PublishedFiles.Delete.Error.CloudUnavailable"));
        QCOMPARE(toastTexts(toasts).size(), 2);
        // The stand-in has u1..u3 now; the list shows at most what the reload saw.
        QVERIFY(model->uploads().size() >= 3);
    }

    void deleteErrorTexts_data()
    {
        // The errors travel as exception pointers, the form deleteErrorMessage takes, so no row
        // has to throw.
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        const auto refusal = [](int status, const QString &message) {
            return std::make_exception_ptr(DaemonClientError::serverError(status, message));
        };
        // For 401, 404 and 503 the text is fixed and the engine's message "x" does not appear in
        // it.
        QTest::newRow("401") << refusal(401, u"x"_qs)
                             << qtTrId("PublishedFiles.Delete.Error.Unauthorized");
        QTest::newRow("404") << refusal(404, u"x"_qs)
                             << qtTrId("PublishedFiles.Delete.Error.NotFound");
        QTest::newRow("503") << refusal(503, u"x"_qs)
                             << qtTrId("PublishedFiles.Delete.Error.CloudUnavailable");
        // The message itself contains a percent sign and "%1". It must come out unchanged, so it
        // may not pass through another arg() once it is in the text.
        QTest::newRow("500") << refusal(500, u"50% %1 off"_qs)
                             << qtTrId("PublishedFiles.Delete.Error.Format").arg(u"50% %1 off"_qs);
    }
    void deleteErrorTexts()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(PublishedFilesViewModel::deleteErrorMessage(error), text);
    }

    // The last row of a later page goes: the last page with rows shows.
    void emptiedPageGoesBack()
    {
        // With 21 uploads the second page holds u20 alone. Deleting it leaves 20, and offset 20
        // has no rows any more, so the model is back on page 0 with its 20 rows by the time the
        // deletion's task ends.
        seedNumbered(21);
        auto model = makeModel();
        test::wait(model->load());
        test::wait(model->goToPage(1));
        QCOMPARE(ids(model->uploads()), QStringList {u"u20"_qs});
        model->requestDelete(model->uploads().at(0));
        test::wait(model->confirmDelete());
        QCOMPARE(model->page(), 0);
        QCOMPARE(model->uploads().size(), 20);
        QCOMPARE(model->totalCount(), 20);
    }
};

// Runs on a plain QCoreApplication, so nothing in this class may need a window or a QML view.
QTEST_GUILESS_MAIN(TestPublishedFilesViewModel)
#include "tst_published_files_view_model.moc"
