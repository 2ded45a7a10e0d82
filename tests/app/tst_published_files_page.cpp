// The published files page's operations against orlo-stub: the first
// appearance with its automatic preview, paging and the local filter,
// selecting and closing, the delete with its confirmation, the empty later
// page, opening a file's task, and the engine down when the page appears.

#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using app::PublishedFileListModel;
using app::PublishedFileListRow;
using app::PublishedFilesPageState;
using app::TaskWindowRequest;

namespace {

// Builds one upload record as the stub serves it. Types other than PDF and CSV get the html
// extension. QString::arg fills both %1 places at once, so upload(1, "application/pdf") gives id
// u1, url /files/u1/file-1.pdf and size 1001; the tests rely on these derived ids and names.
QJsonObject upload(int i, const QString &type = u"text/html"_qs)
{
    const QString ext = type == u"application/pdf" ? u"pdf"_qs
            : type == u"text/csv"                  ? u"csv"_qs
                                                   : u"html"_qs;
    return QJsonObject {{u"id"_qs, u"u%1"_qs.arg(i)},
                        {u"url"_qs, u"/files/u%1/file-%1.%2"_qs.arg(i).arg(ext)},
                        {u"filename"_qs, u"file-%1.%2"_qs.arg(i).arg(ext)},
                        {u"content_type"_qs, type},
                        {u"size"_qs, 1000 + i},
                        {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}};
}

// A fake web view that only records what it is asked.
struct NullDriver : app::PublishedFileWebDriver
{
    // Borrowed: it points at the test object's m_webLog, so the record survives the driver and
    // runs on across several drivers.
    QStringList *log;
    explicit NullDriver(QStringList *sink)
        : log(sink)
    {
    }
    // Only the path is kept, so expected entries don't depend on the port the stub happens to
    // listen on.
    void load(const QUrl &url) override { log->append(u"load "_qs + url.path()); }
    void reload() override { log->append(u"reload"_qs); }
    void stop() override { log->append(u"stop"_qs); }
    void blank() override { log->append(u"blank"_qs); }
};

} // namespace

// The slots share one stub process, one temporary directory and the two record lists. init()
// resets the stub and clears the lists before each test function and each data row, so a test
// seeds its own files first and then makes its page.
class TestPublishedFilesPage : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;
    QTemporaryDir m_dir;
    // Pages hold only a raw pointer to this, so a page must be gone before init() replaces the
    // object. Each test keeps its page in a local variable, which ensures that.
    std::unique_ptr<platform::Defaults> m_defaults;
    QStringList m_webLog;
    // Filled by the openTask callback in place of a real window, so a test can count the requests
    // and look into them.
    QList<TaskWindowRequest> m_opened;

    // Without a port the page talks to the stub; theEngineDownWhenThePageAppears passes one that
    // nothing listens on. The callbacks capture this, and each web view the page asks for gets a
    // fresh NullDriver writing to the same log.
    std::unique_ptr<PublishedFilesPageState> makePage(std::optional<int> port = {})
    {
        PublishedFilesPageState::Environment env;
        env.client = DaemonClient(port.value_or(m_stub.port()));
        env.defaults = m_defaults.get();
        env.openTask = [this](const TaskWindowRequest &request) { m_opened.append(request); };
        env.webDriver = [this](QObject *) { return std::make_unique<NullDriver>(&m_webLog); };
        return std::make_unique<PublishedFilesPageState>(std::move(env));
    }
    // Sends the whole list to the stub's control endpoint. A later call replaces the earlier list
    // rather than adding to it: anEmptyLaterPageGoesBack seeds 45 files, then 30, and expects only
    // 30 to be left.
    void seed(const QJsonArray &uploads)
    {
        m_stub.controlCall("POST", u"/control/uploads"_qs,
                           QJsonDocument(uploads).toJson(QJsonDocument::Compact));
    }
    // Every third file, starting at u1, is a PDF and the others are HTML: u1, u4, u7 and so on,
    // which makes u22, u25 and u28 PDFs on the second page. The filter tests depend on this
    // pattern.
    void seedNumbered(int count)
    {
        QJsonArray all;
        for (int i = 0; i < count; ++i)
            all.append(upload(i, i % 3 == 1 ? u"application/pdf"_qs : u"text/html"_qs));
        seed(all);
    }
    // The paths with their queries of the list requests the stub has recorded, so a test can check
    // both how often the page fetched and with which limit and offset.
    QStringList listTargets()
    {
        QStringList out;
        for (const QJsonValue &r : m_stub.requests(u"/uploads"_qs))
            out.append(r[u"target"_qs].toString());
        return out;
    }
    static QStringList rowIDs(const PublishedFilesPageState &page)
    {
        QStringList out;
        for (const PublishedFileListRow &row : page.rows())
            out.append(row.id);
        return out;
    }
    // Gives an empty string when nothing is previewed, so a test can compare against QString()
    // without touching an empty optional.
    static QString previewID(const PublishedFilesPageState &page)
    {
        const auto &previewing = page.viewModel()->previewing();
        return previewing ? previewing->id : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare visible text such as "Page 1" and "50 per page", so the language has
        // to be fixed before a page is made.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_dir.isValid());
        // Must succeed before the first makePage(), which reads the stub's port.
        QVERIFY(m_stub.start());
    }
    void init()
    {
        m_stub.reset();
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        m_webLog.clear();
        m_opened.clear();
    }

    void appearingOpensTheFirstFileOnce()
    {
        seedNumbered(45);
        auto page = makePage();
        test::wait(page->appearTask());
        // A page holds 20 files by default, so 45 files fill the first page and leave more behind
        // it, which is why the pagination shows.
        QCOMPARE(page->rows().size(), 20);
        QCOMPARE(page->contentState(), int(PublishedFilesPageState::ListState));
        QVERIFY(page->showsPagination());
        QCOMPARE(previewID(*page), u"u0"_qs);
        QVERIFY(page->didAutoOpenInitialPreview());
        page->loadPreview();
        QCOMPARE(m_webLog, QStringList {u"load /files/u0/file-0.html"_qs});

        // Away and back: the rows are kept, nothing is loaded, nothing opens,
        // even with the panel closed.
        // One web view serves every file while the page is shown.
        page->select(u"u3"_qs);
        page->loadPreview();
        page->closePreview();
        page->select(u"u5"_qs);
        page->loadPreview();
        QCOMPARE(page->previewModel()->webViewsCreated(), 1);

        // Closing first and then clearing the log leaves only what tearDown() asks of the view:
        // stop, then blank.
        page->closePreview();
        m_webLog.clear();
        page->tearDown();
        QVERIFY(!page->viewModel()->previewing());
        QCOMPARE(m_webLog, (QStringList {u"stop"_qs, u"blank"_qs}));
        // Counted just before the second appearance, so an equal count afterwards proves that the
        // kept rows were reused without another fetch.
        const qsizetype requests = listTargets().size();
        test::wait(page->appearTask());
        QCOMPARE(listTargets().size(), requests);
        QCOMPARE(previewID(*page), QString());
        // After the tear-down the next file gets a new view.
        page->select(u"u3"_qs);
        page->loadPreview();
        QCOMPARE(page->previewModel()->webViewsCreated(), 2);
    }

    void anEmptyFirstAppearanceOpensNothing()
    {
        // An empty list leaves the automatic preview unused: didAutoOpenInitialPreview() stays
        // false, so a later appearance that finds files may still open the first one.
        seed({});
        auto page = makePage();
        test::wait(page->appearTask());
        QCOMPARE(page->contentState(), int(PublishedFilesPageState::EmptyState));
        QVERIFY(!page->showsPagination());
        QVERIFY(!page->didAutoOpenInitialPreview());
        page->tearDown();
        // The next appearance finds files and opens the first one.
        seedNumbered(2);
        test::wait(page->appearTask());
        QCOMPARE(previewID(*page), u"u0"_qs);
    }

    void pagingAndTheLocalFilter()
    {
        seedNumbered(45);
        auto page = makePage();
        test::wait(page->appearTask());
        QCOMPARE(page->pageText(), u"Page 1"_qs);
        QVERIFY(!page->previousEnabled());
        QVERIFY(page->nextEnabled());

        // Drops the request of the first appearance, so that the exact comparison below sees only
        // the one for the second page, with offset 20.
        m_stub.clearRequests();
        page->nextPage();
        QTRY_COMPARE_WITH_TIMEOUT(listTargets(), QStringList {u"/uploads?limit=20&offset=20"_qs},
                                  20000);
        // The stub records the request before the page has applied the answer, so the rows need a
        // wait of their own. value(0) yields an empty string for an empty list, which keeps the
        // polling within bounds.
        QTRY_COMPARE_WITH_TIMEOUT(rowIDs(*page).value(0), u"u20"_qs, 20000);
        QCOMPARE(page->pageText(), u"Page 2"_qs);

        // "pdf" narrows the page in memory; typing neither.
        m_stub.clearRequests();
        page->chooseFilter(u"pdf"_qs);
        page->setSearchText(u"FILE-2"_qs);
        // Lets the queued filter work run before the checks. Without it, an empty request list
        // would only show that nothing had happened yet.
        test::runQueuedWork();
        QCOMPARE(listTargets(), QStringList());
        // The second page holds u20 to u39. Its PDFs are u22, u25, u28, u31, u34 and u37, and
        // "FILE-2" matches file-22, file-25 and file-28 regardless of case.
        QCOMPARE(rowIDs(*page), (QStringList {u"u22"_qs, u"u25"_qs, u"u28"_qs}));
        QVERIFY(page->showsPagination());
        page->setSearchText(u"nothing like it"_qs);
        QCOMPARE(page->contentState(), int(PublishedFilesPageState::FilteredEmptyState));
        // Pagination follows the 45 files on the server, not the rows left by the filter, so the
        // user can still leave a page on which nothing matches.
        QVERIFY(page->showsPagination());
    }

    // The filter and page-size menus list every choice in order, the current
    // one selected; a choice moves the selection without remaking the rows.
    void theMenusMarkTheCurrentChoice()
    {
        seedNumbered(5);
        auto page = makePage();
        test::wait(page->appearTask());
        // The testers stay attached for the rest of the function and check every model change made
        // below; in QtTest mode a broken model rule fails the test.
        QAbstractItemModelTester filterTester(
                page->filterItemRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sizeTester(page->pageSizeItemRows(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads the option values in row order, or only those marked as selected. Comparing the
        // selected ones with a one-element list also proves that no second row is marked.
        const auto values = [](const design::OptionListModel *model, bool selectedOnly) {
            QStringList out;
            for (const design::PickerOption &row : model->rows())
                if (!selectedOnly || row.isSelected)
                    out.append(row.value);
            return out;
        };
        QCOMPARE(values(page->filterItemRows(), false),
                 (QStringList {u"all"_qs, u"sessionShare"_qs, u"html"_qs, u"image"_qs, u"pdf"_qs,
                               u"other"_qs}));
        QCOMPARE(values(page->filterItemRows(), true), QStringList {u"all"_qs});
        QCOMPARE(values(page->pageSizeItemRows(), false),
                 (QStringList {u"20"_qs, u"50"_qs, u"100"_qs}));
        QCOMPARE(values(page->pageSizeItemRows(), true), QStringList {u"20"_qs});
        QCOMPARE(page->pageSizeItemRows()->rows().value(1).title, u"50 per page"_qs);

        // Attached before the choices are made. No removal may be seen by the end, because the
        // selection has to move within the existing rows.
        QSignalSpy removed(page->filterItemRows(), &QAbstractItemModel::rowsRemoved);
        page->chooseFilter(u"pdf"_qs);
        page->choosePageSize(50);
        test::runQueuedWork();
        QCOMPARE(values(page->filterItemRows(), true), QStringList {u"pdf"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(values(page->pageSizeItemRows(), true), QStringList {u"50"_qs},
                                  20000);
        QCOMPARE(removed.size(), 0);
    }

    void nextStopsAtTheTotal()
    {
        // An exact multiple of the page size is the edge case: after 20 + 20 files a third page
        // would be empty, so next must be disabled on a full second page.
        seedNumbered(40);
        auto page = makePage();
        test::wait(page->appearTask());
        QVERIFY(page->nextEnabled());
        page->nextPage();
        // page() counts from zero while the visible text counts from one, so 1 here is the second
        // page.
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->page(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rowIDs(*page).value(0), u"u20"_qs, 20000);
        QVERIFY(!page->nextEnabled());
        QVERIFY(page->previousEnabled());
    }

    void selectingAndTheBodyByKind()
    {
        // One file for each case: u0 and u2 are plain HTML, u1 is a CSV that has no preview, u3
        // has an address that does not parse, and u4 has a valid address with the file scheme.
        QJsonArray uploads {upload(0), upload(1, u"text/csv"_qs), upload(2)};
        QJsonObject broken = upload(3);
        broken[u"url"_qs] = u"http://exa mple/%zz"_qs;
        uploads.append(broken);
        QJsonObject local = upload(4);
        local[u"url"_qs] = u"file:///etc/hosts"_qs;
        uploads.append(local);
        seed(uploads);
        auto page = makePage();
        test::wait(page->appearTask());
        page->loadPreview();
        // NullDriver never reports that a load has finished, so this one stays open until the page
        // itself stops it, as the next selection must do.
        QVERIFY(page->previewModel()->isLoading());

        // A file that cannot be shown stops what the view still loads.
        page->select(u"u1"_qs);
        QCOMPARE(m_webLog.last(), u"stop"_qs);
        QVERIFY(!page->previewModel()->isLoading());
        QCOMPARE(page->preview().id, u"u1"_qs);
        QCOMPARE(page->preview().isSupported, false);

        // An address that does not parse, or is not on the web, is not
        // loaded; the body still follows the kind.
        for (const QString &id : {u"u3"_qs, u"u4"_qs}) {
            page->select(id);
            page->loadPreview();
            // Blanked too: the view would otherwise show the previous file.
            QCOMPARE(m_webLog.mid(m_webLog.size() - 2), (QStringList {u"stop"_qs, u"blank"_qs}));
            QVERIFY(!page->previewModel()->isLoading());
            QCOMPARE(page->preview().kind, u"html"_qs);
        }
        // The whole log still holds the single load from the start, so none of the later
        // selections loaded the first file again.
        QCOMPARE(m_webLog.count(u"load /files/u0/file-0.html"_qs), 1);

        // Closed: the panel reads the empty preview while it slides out.
        page->closePreview();
        QCOMPARE(page->preview(), PublishedFilePreview());
    }

    // The arrow keys on a row preview the file listed beside it, in the
    // list's order (the local filter's), and nothing past either end.
    void selectingBeside_data()
    {
        // The test first selects u3, so a row expecting u3 means that the key changed nothing. The
        // step counts from the row in "from", not from the previewed file: "down" goes from u1 to
        // u2 although u3 is being previewed.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("previewed");
        QTest::newRow("down") << u"all"_qs << u"u1"_qs << 1 << u"u2"_qs;
        QTest::newRow("up") << u"all"_qs << u"u1"_qs << -1 << u"u0"_qs;
        QTest::newRow("up on the first") << u"all"_qs << u"u0"_qs << -1 << u"u3"_qs;
        QTest::newRow("down on the last") << u"all"_qs << u"u4"_qs << 1 << u"u3"_qs;
        QTest::newRow("not listed") << u"all"_qs << u"u9"_qs << 1 << u"u3"_qs;
        // With the filter on, the neighbour of u1 is u4, because u2 and u3 are not listed.
        QTest::newRow("down past a filtered file") << u"pdf"_qs << u"u1"_qs << 1 << u"u4"_qs;
    }
    void selectingBeside()
    {
        QFETCH(QString, filter);
        QFETCH(QString, from);
        QFETCH(int, step);
        QFETCH(QString, previewed);
        // u1 and u4 are PDFs.
        seedNumbered(5);
        auto page = makePage();
        test::wait(page->appearTask());
        page->chooseFilter(filter);
        test::runQueuedWork();
        const QStringList listed = filter == u"pdf"
                ? QStringList {u"u1"_qs, u"u4"_qs}
                : QStringList {u"u0"_qs, u"u1"_qs, u"u2"_qs, u"u3"_qs, u"u4"_qs};
        QCOMPARE(rowIDs(*page), listed);
        page->select(u"u3"_qs);
        // A file hidden by the filter can still be selected but has no row: u3 is an HTML file, so
        // its index is 3 in the full list and -1 under "pdf".
        QCOMPARE(page->rowIndexOf(u"u3"_qs), filter == u"pdf" ? -1 : 3);
        page->selectBeside(from, step);
        QCOMPARE(previewID(*page), previewed);
    }

    // The list is a model whose rows change where they are: selecting
    // changes two rows, the filter removes and gives back rows, the delete
    // removes one; never a reset, so the list keeps its delegates.
    void listRowsChangeInPlace()
    {
        seedNumbered(3);
        // Declared before the page, so it is destroyed after it and the pointer handed to
        // setToast() stays valid for the page's whole life.
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        test::wait(page->appearTask());
        PublishedFileListModel *rows = page->rowsModel();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads through the model's index and roles, the way a list view does, instead of through
        // page->rows().
        const auto at = [rows](int row, PublishedFileListModel::Role role) {
            return rows->index(row).data(role);
        };
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(at(0, PublishedFileListModel::FileIDRole).toString(), u"u0"_qs);
        QCOMPARE(at(1, PublishedFileListModel::DisplayTitleRole).toString(),
                 page->rows()[1].displayTitle);
        QVERIFY(at(0, PublishedFileListModel::IsSelectedRole).toBool());
        QVERIFY(!at(1, PublishedFileListModel::ShowsDownloadRole).toBool());

        // The spies start after the first load, so filling the list is not counted.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        // Takes the first row of each dataChanged signal and sorts them, so the order in which the
        // old and the new selection are announced does not matter. Two entries also mean exactly
        // two signals.
        const auto changedRows = [&changed] {
            QList<int> out;
            for (const QList<QVariant> &args : std::as_const(changed))
                out.append(args.at(0).value<QModelIndex>().row());
            std::sort(out.begin(), out.end());
            return out;
        };

        page->select(u"u1"_qs);
        QCOMPARE(changedRows(), (QList<int> {0, 1}));
        QVERIFY(!at(0, PublishedFileListModel::IsSelectedRole).toBool());
        QVERIFY(at(1, PublishedFileListModel::IsSelectedRole).toBool());
        QCOMPARE(inserted.size() + removed.size(), 0);

        page->chooseFilter(u"pdf"_qs);
        test::runQueuedWork();
        QCOMPARE(rowIDs(*page), QStringList {u"u1"_qs});
        // The spy counts signals, not rows. u0 and u2 lie on either side of the kept u1, so they
        // cannot go as one range and two removals are expected; giving them back takes two
        // insertions for the same reason.
        QCOMPARE(removed.size(), 2);
        page->chooseFilter(u"all"_qs);
        test::runQueuedWork();
        QCOMPARE(rowIDs(*page), (QStringList {u"u0"_qs, u"u1"_qs, u"u2"_qs}));
        QCOMPARE(inserted.size(), 2);

        page->requestDelete(u"u2"_qs);
        page->confirmDelete();
        // Checked without waiting: the row goes as soon as the delete is confirmed, before the
        // engine has answered.
        QCOMPARE(rowIDs(*page), (QStringList {u"u0"_qs, u"u1"_qs}));
        // Waits for the delete to finish, so that the reset count below covers its outcome too and
        // no request is pending when the page goes.
        QTRY_VERIFY_WITH_TIMEOUT(page->viewModel()->deletingIds().isEmpty(), 20000);
        QCOMPARE(resets.size(), 0);
    }

    void deletingWithTheConfirmation()
    {
        seedNumbered(3);
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        test::wait(page->appearTask());
        page->loadPreview();
        QCOMPARE(previewID(*page), u"u0"_qs);

        // Asking to delete the previewed file stops and closes the preview.
        page->requestDelete(u"u0"_qs);
        QCOMPARE(m_webLog.last(), u"stop"_qs);
        QVERIFY(!page->viewModel()->previewing());
        QVERIFY(page->hasPendingDelete());
        QCOMPARE(page->pendingDeleteFilename(), u"file-0.html"_qs);
        // Cancelling drops the pending delete and keeps all three rows, but it does not bring back
        // the preview that the request closed.
        page->cancelDelete();
        QVERIFY(!page->hasPendingDelete());
        QVERIFY(!page->viewModel()->previewing());
        QCOMPARE(rowIDs(*page).size(), 3);

        page->requestDelete(u"u0"_qs);
        page->confirmDelete();
        QVERIFY(!page->hasPendingDelete());
        QCOMPARE(rowIDs(*page), (QStringList {u"u1"_qs, u"u2"_qs}));
        // The toast is polled for because it arrives only after the event loop has run. The size
        // check also guards constFirst() on the next line, which needs a non-empty list.
        QTRY_COMPARE_WITH_TIMEOUT(toasts.items().size(), 1, 20000);
        QVERIFY(toasts.items().constFirst().message.contains(u"file-0.html"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(page->viewModel()->deletingIds().isEmpty(), 20000);
    }

    void anEmptyLaterPageGoesBack()
    {
        seedNumbered(45);
        auto page = makePage();
        test::wait(page->appearTask());
        // The second call does not wait for the first page change to load; both must count, which
        // leads to index 2, where 45 files leave 5 rows.
        page->nextPage();
        page->nextPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->page(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), 5, 20000);

        // Files went elsewhere: page 3 is empty now, but 30 files remain.
        seedNumbered(30);
        page->retry();
        // Index 2 would start at offset 40, past the 30 files, so the page steps back to index 1,
        // which holds the last ten, u20 to u29.
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->page(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), 10, 20000);
        QVERIFY(page->showsPagination());
    }

    void openingTheTask_data()
    {
        // Scope travels as an int and is compared with the scope's kind. In the rows that open
        // nothing its 0 is only a filler, since the test returns before reading it.
        QTest::addColumn<QJsonValue>("metadata");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("scope");
        // The session id is trimmed and the agent name is matched without regard to case, so " s1
        // " with "DEFAULT" opens s1 in the default scope.
        QTest::newRow("default in capitals") << QJsonValue(
                QJsonObject {{u"session_id"_qs, u" s1 "_qs}, {u"agent"_qs, u"DEFAULT"_qs}})
                                             << true << int(SessionScope::Case::default_);
        QTest::newRow("no agent") << QJsonValue(QJsonObject {{u"session_id"_qs, u"s1"_qs}}) << true
                                  << int(SessionScope::Case::unknown);
        // A named agent is trimmed but keeps its capitals: " Analyst " must come out as "Analyst".
        QTest::newRow("named") << QJsonValue(
                QJsonObject {{u"session_id"_qs, u"s1"_qs}, {u"agent"_qs, u" Analyst "_qs}})
                               << true << int(SessionScope::Case::named);
        QTest::newRow("no session")
                << QJsonValue(QJsonObject {{u"agent"_qs, u"Analyst"_qs}}) << false << 0;
        QTest::newRow("blank session")
                << QJsonValue(QJsonObject {{u"session_id"_qs, u"  "_qs}}) << false << 0;
    }
    void openingTheTask()
    {
        QFETCH(QJsonValue, metadata);
        QFETCH(bool, opens);
        QFETCH(int, scope);
        QJsonObject file = upload(0);
        file[u"metadata"_qs] = metadata;
        seed({file});
        auto page = makePage();
        test::wait(page->appearTask());
        page->openTask(u"u0"_qs);
        // Needs no wait, because openTask() calls the callback directly. A missing or blank
        // session id must leave the list empty.
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
        if (!opens)
            return;
        const TaskWindowRequest &request = m_opened.constFirst();
        QCOMPARE(request.intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(request.sessionID, std::optional(u"s1"_qs));
        QCOMPARE(request.sessionTitle, std::nullopt);
        QCOMPARE(int(request.sessionScope.kind()), scope);
        // Only the named scope carries an agent name, so it is asked for in that case alone.
        if (scope == int(SessionScope::Case::named))
            QCOMPARE(request.sessionScope.agentName(), u"Analyst"_qs);
    }

    void theEngineDownWhenThePageAppears()
    {
        int closedPort = 0;
        {
            // Listening without a port lets the system pick a free one. The server closes at the
            // end of this block, so the number then belongs to a port that refuses connections,
            // without a fixed number in the test.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            closedPort = server.serverPort();
        }
        auto page = makePage(closedPort);
        test::wait(page->appearTask());
        QCOMPARE(page->contentState(), int(PublishedFilesPageState::ErrorState));
        QVERIFY(!page->errorMessage().isEmpty());
        QVERIFY(!page->showsPagination());
        // A failed first load must not use up the automatic preview, just as an empty one does
        // not.
        QVERIFY(!page->didAutoOpenInitialPreview());
    }
};

// Creates the application object before any slot runs, which initTestCase() needs when it
// dereferences QCoreApplication::instance(). The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPublishedFilesPage)
#include "tst_published_files_page.moc"
