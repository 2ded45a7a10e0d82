// The published files' actions: safe and free names, the cache's evictions,
// downloads with their notices (twice the same name, 404, a folder that
// cannot be written, an address of another scheme), the reveal through a
// FileManager1 mock, copy and open, and the preview window's cache against
// orlo-stub (four files, a second look, the size limits, two quick clicks,
// a file from the download folder, leaving mid-transfer).

#include "app/published/PublishedFileActions.h"
#include "app/published/PublishedFileQuickLookController.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "platform/Defaults.h"
#include "platform/FileManager.h"
#include "platform/Paths.h"
#include "platform/WorkerPool.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace vantor;
using app::PublishedFileActions;
namespace work = app::PublishedFileWork;

namespace {

// The content type is text/csv whatever the file name, so a report.pdf made here is declared as
// CSV too. The size is just what the upload claims; it does not depend on what the stub sends.
PublishedUpload makeUpload(const QString &id, const QString &url, const QString &filename,
                           qint64 size = 10)
{
    PublishedUpload upload;
    upload.id = id;
    upload.url = url;
    upload.filename = filename;
    upload.contentType = u"text/csv"_qs;
    upload.size = size;
    upload.createdAt = QDateTime::currentDateTimeUtc();
    return upload;
}

// A web view that does nothing.
struct QuietWebDriver : app::PublishedFileWebDriver
{
    void load(const QUrl &) override { }
    void reload() override { }
    void stop() override { }
    void blank() override { }
};

// Hidden files are listed too, so a leftover with a leading dot would show up. The result is
// sorted by name: "report 2.pdf" comes before "report.pdf" because a space sorts before a dot. A
// folder that does not exist also gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// One stub engine serves all the tests, while init() gives each test a new temporary folder, a new
// toast manager and empty recorders. makeActions() wires the actions to these, so a test runs an
// action and then checks the files on disk, the notices, the recorded calls and the number of
// requests the stub saw. Work that ends later is awaited through signal spies, which have to exist
// before the work starts.
class TestPublishedFileActions : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;
    // Replaced in init(), which deletes the previous test's folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The actions get a plain pointer to this, so it has to outlive them. They are locals of a
    // test function and are gone before init() replaces it.
    std::unique_ptr<design::ToastManager> m_toast;
    // The hooks from makeActions() append to this list and the two below instead of reaching the
    // desktop.
    QStringList m_revealed;
    QList<QUrl> m_opened;
    QStringList m_copied;

    // The path is only named, not created: the download tests start without the folder and expect
    // the download to make it.
    QString downloads() const { return m_dir->filePath(u"Downloads"_qs); }
    QString cacheRoot() const { return m_dir->filePath(u"cache/QuickLook"_qs); }

    // The hooks capture this test object and record their argument. The byte limit is a parameter
    // so that a test can go past it with a small file.
    std::unique_ptr<PublishedFileActions>
    makeActions(qint64 byteLimit = PublishedFileActions::quickLookCacheByteLimit)
    {
        PublishedFileActions::Environment env;
        env.downloadsFolder = downloads();
        env.cacheRoot = cacheRoot();
        env.reveal = [this](const QString &path) { m_revealed.append(path); };
        env.openURL = [this](const QUrl &url) { m_opened.append(url); };
        env.copyText = [this](const QString &text) { m_copied.append(text); };
        env.byteLimit = byteLimit;
        auto actions = std::make_unique<PublishedFileActions>(std::move(env));
        actions->setToast(m_toast.get());
        return actions;
    }
    // The address holds both id and name: "u1" and "report.pdf" give /files/u1/report.pdf below
    // the stub's base address. The size is the declared one and may differ from the body on
    // purpose.
    PublishedUpload served(const QString &id, const QString &name, qint64 size = 10) const
    {
        return makeUpload(id, m_stub.baseUrl().toString() + u"/files/"_qs + id + u'/' + name, name,
                          size);
    }
    // Oldest first, so last() is the newest notice.
    QStringList toastTexts() const
    {
        QStringList out;
        for (const design::ToastItem &item : m_toast->items())
            out.append(item.message);
        return out;
    }
    // Counts file transfers and leaves out the stub's other requests, such as the page asking for
    // its uploads.
    qsizetype fileRequests()
    {
        qsizetype count = 0;
        for (const QJsonValue &r : m_stub.requests())
            count += r[u"path"_qs].toString().startsWith(u"/files/") ? 1 : 0;
        return count;
    }
    // The spy is created before the start because a run may end inside startQuickLook() itself, as
    // it can for an address that is refused at once.
    static void runQuickLook(PublishedFileActions &actions, const PublishedUpload &upload)
    {
        QSignalSpy ended(&actions, &PublishedFileActions::quickLookRunEnded);
        actions.startQuickLook(upload);
        // wait() returns true only for a signal that arrives after it is called, so an end already
        // counted has to be accepted first. The same pattern is used for the other spies below.
        QVERIFY(ended.count() > 0 || ended.wait(60000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare notices word for word, so the language is fixed to English before any
        // notice is made.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
    }
    void init()
    {
        // The tests compare request counts with fixed numbers, so what an earlier test asked for
        // must not count.
        m_stub.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_toast = std::make_unique<design::ToastManager>();
        // Notices that follow each other quickly with the same text must stay separate entries,
        // because the tests count them.
        m_toast->setDedupeWindow(0);
        m_revealed.clear();
        m_opened.clear();
        m_copied.clear();
    }

    // ---- Names and evictions.

    void sanitizedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // The outer spaces are trimmed and each separator becomes a dash.
        QTest::newRow("separators") << u" a/b:c "_qs << u"a-b-c"_qs;
        // Characters are replaced one by one, not as a run: two colons give two dashes.
        QTest::newRow("two colons") << u"x::y"_qs << u"x--y"_qs;
        // Nothing is left after trimming, so the fallback name takes over.
        QTest::newRow("spaces only") << u"   "_qs << u"download"_qs;
        QTest::newRow("bell") << u"a\u0007b"_qs << u"ab"_qs;
        // U+202E is dropped as well. Left in, it would show the rest of the name backwards, so
        // that this .exe reads as "invoiceexe.pdf".
        QTest::newRow("right-to-left override")
                << u"invoice\u202Efdp.exe"_qs << u"invoicefdp.exe"_qs;
        // Eight characters give eight dashes; with the slash and the colon of the first row that
        // makes ten that are replaced.
        QTest::newRow("all ten") << u"\\?%*|\"<>"_qs << u"--------"_qs;
        // As a file name ".." would mean the parent folder, so it gets the fallback name too.
        QTest::newRow("dots only") << u".."_qs << u"download"_qs;
        QTest::newRow("plain") << u"report.pdf"_qs << u"report.pdf"_qs;
    }
    void sanitizedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(work::sanitizedFileName(name), safe);
    }

    // Walks through the order in which names are tried: the name itself, then a number from 2
    // upwards before the suffix, and a random name once the numbers are used up.
    void freeDestinations()
    {
        const QString folder = m_dir->filePath(u"free"_qs);
        QVERIFY(QDir().mkpath(folder));
        const auto touch = [&](const QString &name) {
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        QCOMPARE(QFileInfo(work::uniqueDestination(folder, u"report.pdf"_qs)).fileName(),
                 u"report.pdf"_qs);
        touch(u"report.pdf"_qs);
        QCOMPARE(QFileInfo(work::uniqueDestination(folder, u"report.pdf"_qs)).fileName(),
                 u"report 2.pdf"_qs);
        // Takes every numbered name up to "report 999.pdf", so the next call has to leave the
        // numbering.
        for (int n = 2; n <= 999; ++n)
            touch(u"report %1.pdf"_qs.arg(n));
        const QString last =
                QFileInfo(work::uniqueDestination(folder, u"report.pdf"_qs)).fileName();
        // The 36 characters are a UUID without braces, 32 upper-case hex digits and 4 dashes,
        // joined to the base name by a dash instead of a space.
        QVERIFY2(QRegularExpression(u"^report-[0-9A-F-]{36}\\.pdf$"_qs).match(last).hasMatch(),
                 qPrintable(last));
        // Without a suffix the number goes to the very end.
        touch(u"README"_qs);
        QCOMPARE(QFileInfo(work::uniqueDestination(folder, u"README"_qs)).fileName(),
                 u"README 2"_qs);
        // Only the last suffix is split off, so the number lands between "data.tar" and ".gz".
        touch(u"data.tar.gz"_qs);
        QCOMPARE(QFileInfo(work::uniqueDestination(folder, u"data.tar.gz"_qs)).fileName(),
                 u"data.tar 2.gz"_qs);
    }

    // The order column runs from the oldest entry to the newest, and evictions are expected from
    // its front.
    void evictions_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<int>("entryLimit");
        QTest::addColumn<QStringList>("evicted");
        const qint64 mib = 1024 * 1024;
        const QStringList four {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        // Four entries against a limit of three: dropping the oldest is enough, and the bytes play
        // no part.
        QTest::newRow("four small")
                << four << QList<qint64> {10, 10, 10, 10} << 3 << QStringList {u"A"_qs};
        // The count is fine, but 200 + 200 = 400 MiB is over the byte limit. Dropping A leaves 200
        // MiB, which fits.
        QTest::newRow("two of 200 MiB")
                << QStringList {u"A"_qs, u"B"_qs} << QList<qint64> {200 * mib, 200 * mib} << 3
                << QStringList {u"A"_qs};
        // With no entries allowed even the newest one has to go.
        QTest::newRow("entry limit 0") << four << QList<qint64> {10, 10, 10, 10} << 0 << four;
        QTest::newRow("within both")
                << QStringList {u"A"_qs, u"B"_qs} << QList<qint64> {10, 10} << 3 << QStringList {};
        // The sum is 400 MiB; without A it is 300, still too much, and without B it is 200.
        // Eviction therefore has to repeat until the rest fits, not stop after one entry.
        QTest::newRow("one large evicts two") << QStringList {u"A"_qs, u"B"_qs, u"C"_qs}
                                              << QList<qint64> {100 * mib, 100 * mib, 200 * mib}
                                              << 3 << QStringList {u"A"_qs, u"B"_qs};
    }
    void evictions()
    {
        QFETCH(QStringList, order);
        QFETCH(QList<qint64>, sizes);
        QFETCH(int, entryLimit);
        QFETCH(QStringList, evicted);
        // The hash has no order of its own, so the age of the entries comes from the separate
        // list.
        QHash<QString, qint64> byID;
        for (qsizetype i = 0; i < order.size(); ++i)
            byID.insert(order[i], sizes[i]);
        QCOMPARE(work::quickLookEvictions(order, byID, entryLimit,
                                          PublishedFileActions::quickLookCacheByteLimit),
                 evicted);
    }

    // ---- Downloads.

    void twoDownloadsOfOneNameGetTwoFiles()
    {
        auto actions = makeActions();
        const PublishedUpload upload = served(u"u1"_qs, u"report.pdf"_qs);
        // A QCoro task starts running when it is called, so this download is already registered as
        // running when the next line asks for the same id.
        QCoro::Task<> first = actions->download(upload);
        // A second click while the first runs does nothing.
        QCoro::Task<> ignored = actions->download(upload);
        // The ignored call is awaited first, as it has nothing to transfer; the first download is
        // awaited after it. The third call then finds the id free again and has to pick a second
        // name.
        test::wait(std::move(ignored));
        test::wait(std::move(first));
        test::wait(actions->download(upload));
        QCOMPARE(filesIn(downloads()), (QStringList {u"report 2.pdf"_qs, u"report.pdf"_qs}));
        // The map keeps one path per id, and the later download has replaced the earlier one.
        QCOMPARE(actions->downloadedFilesByID().value(u"u1"_qs),
                 QDir(downloads()).filePath(u"report 2.pdf"_qs));
        // At most three notices at a time: the first has gone.
        QCOMPARE(toastTexts(),
                 (QStringList {u"Saved “report.pdf” to Downloads"_qs, u"Downloading…"_qs,
                               u"Saved “report 2.pdf” to Downloads"_qs}));
        QVERIFY(actions->downloadingIds().isEmpty());
        // Three calls but two requests: the ignored click never reached the stub.
        QCOMPARE(fileRequests(), 2);
    }

    void failedDownloadsLeaveNoFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("unusableFolder");
        QTest::addColumn<QString>("notice");
        QTest::newRow("404")
                << u"missing"_qs << false
                << u"Download failed: The server answered with an error (HTTP 404)."_qs;
        // The download folder's place holds a file (permissions would not
        // stop a test run as root).
        QTest::newRow("unusable folder")
                << u"u1"_qs << true
                << u"Download failed: The folder for the file could not be made."_qs;
    }
    // A failure must leave no finished file, no partial file, no entry for the id and no running
    // state, and must end in an error notice.
    void failedDownloadsLeaveNoFile()
    {
        QFETCH(QString, id);
        QFETCH(bool, unusableFolder);
        QFETCH(QString, notice);
        if (unusableFolder) {
            QFile blocker(downloads());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            // The folder is made beforehand so that the empty listing below speaks of an existing
            // folder.
            QVERIFY(QDir().mkpath(downloads()));
        }
        auto actions = makeActions();
        test::wait(actions->download(served(id, u"report.csv"_qs)));
        // In the other case the path is a plain file, so there is no folder to list.
        if (!unusableFolder)
            QCOMPARE(filesIn(downloads()), QStringList());
        // Partial files are written to the temp folder with ".part" in their name, not into
        // Downloads.
        QCOMPARE(filesIn(platform::Paths::tempDir()).filter(u".part"_qs), QStringList());
        QVERIFY(actions->downloadedFilesByID().isEmpty());
        QVERIFY(actions->downloadingIds().isEmpty());
        // One notice for the start and one for the failure.
        QCOMPARE(m_toast->items().size(), 2);
        QVERIFY2(m_toast->items().last().style == design::ToastStyle::error
                         && m_toast->items().last().message.startsWith(notice),
                 qPrintable(m_toast->items().last().message));
    }

    // The download says why it refuses, while opening and previewing stay silent: the notice count
    // is still one after all three.
    void otherSchemesAreNeitherFetchedNorOpened()
    {
        auto actions = makeActions();
        const PublishedUpload upload = makeUpload(u"u1"_qs, u"file:///etc/passwd"_qs, u"x"_qs);
        test::wait(actions->download(upload));
        QCOMPARE(toastTexts(),
                 QStringList {u"This file has no address that can be downloaded."_qs});
        actions->openInBrowser(upload);
        QVERIFY(m_opened.isEmpty());
        runQuickLook(*actions, upload);
        QVERIFY(!actions->quickLookController()->isVisible());
        QCOMPARE(m_toast->items().size(), 1);

        // The same id with an http address goes through, so it was the scheme that was refused.
        const PublishedUpload web = served(u"u1"_qs, u"a.csv"_qs);
        actions->openInBrowser(web);
        QCOMPARE(m_opened, QList<QUrl> {QUrl(web.url)});
        actions->copyLink(web);
        QCOMPARE(m_copied, QStringList {web.url});
        QCOMPARE(toastTexts().last(), u"Link copied"_qs);
    }

    void revealDownloadsFirstThenSelects()
    {
        auto actions = makeActions();
        const PublishedUpload upload = served(u"u1"_qs, u"report.pdf"_qs);
        test::wait(actions->revealInFileManager(upload));
        const QString saved = QDir(downloads()).filePath(u"report.pdf"_qs);
        QCOMPARE(m_revealed, QStringList {saved});
        // The download's own two notices, start and saved; the reveal adds none.
        QCOMPARE(m_toast->items().size(), 2);
        test::wait(actions->revealInFileManager(upload));
        QCOMPARE(m_revealed, (QStringList {saved, saved}));
        // The second reveal finds the saved path under the id and sends no further request.
        QCOMPARE(fileRequests(), 1);
        // A failed download reveals nothing.
        test::wait(actions->revealInFileManager(served(u"missing"_qs, u"x.csv"_qs)));
        // Still the two entries from before.
        QCOMPARE(m_revealed.size(), 2);
    }

    // The real file manager call: ShowItems with the saved file.
    void revealCallsTheFileManager()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "the test runs on a private session bus");
        const QString log = m_dir->filePath(u"calls.log"_qs);
        QProcess mock;
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The three names after the log file are the bus name, the object path and the main
        // interface the mock takes on.
        mock.start(u"/usr/bin/python3"_qs,
                   {u"-m"_qs, u"dbusmock"_qs, u"--logfile"_qs, log,
                    u"org.freedesktop.FileManager1"_qs, u"/org/freedesktop/FileManager1"_qs,
                    u"org.freedesktop.FileManager1"_qs});
        QVERIFY(mock.waitForStarted());
        // A started process does not own its bus name yet; a call sent before that would find no
        // service.
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                         u"org.freedesktop.FileManager1"_qs),
                                 10000);
        QDBusMessage add = QDBusMessage::createMethodCall(
                u"org.freedesktop.FileManager1"_qs, u"/org/freedesktop/FileManager1"_qs,
                u"org.freedesktop.DBus.Mock"_qs, u"AddMethod"_qs);
        // An empty interface means the mock's main one. The signature "ass" is an array of
        // strings, the file addresses, followed by one string, the startup id. The last two are
        // the return signature and the code to run, both empty here.
        add << QString() << u"ShowItems"_qs << u"ass"_qs << QString() << QString();
        QCOMPARE(QDBusConnection::sessionBus().call(add).type(), QDBusMessage::ReplyMessage);

        // The reveal hook stays unset, unlike in makeActions(), so the call goes out over the
        // session bus to the mock.
        PublishedFileActions::Environment env;
        env.downloadsFolder = downloads();
        env.cacheRoot = cacheRoot();
        PublishedFileActions actions(std::move(env));
        test::wait(actions.revealInFileManager(served(u"u1"_qs, u"report.pdf"_qs)));
        // The log is searched for the fully encoded file address, since ShowItems takes addresses
        // and not paths.
        const QString url = QUrl::fromLocalFile(QDir(downloads()).filePath(u"report.pdf"_qs))
                                    .toString(QUrl::FullyEncoded);
        // The lambda reads the log anew on each try; a log that does not exist yet counts as not
        // found.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QFile file(log);
                    return file.open(QIODevice::ReadOnly)
                            && QString::fromUtf8(file.readAll()).contains(url);
                }(),
                20000);
        mock.terminate();
        QVERIFY(mock.waitForFinished(5000));
    }

    // ---- The preview window's cache.

    void fourLooksKeepThreeAndTheFolderGoesWithThePage()
    {
        auto actions = makeActions();
        app::PublishedFileQuickLookController *window = actions->quickLookController();
        const QStringList ids {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        for (const QString &id : ids)
            runQuickLook(*actions, served(id, id + u".csv"_qs));
        const QString folder = actions->namespaceFolder(actions->quickLookCacheNamespace());
        // Cached files are named id, dash, file name, so uploads that share a file name do not
        // collide. A was the oldest of four and has been evicted.
        QCOMPARE(filesIn(folder), (QStringList {u"B-B.csv"_qs, u"C-C.csv"_qs, u"D-D.csv"_qs}));
        QCOMPARE(actions->quickLookCacheOrder(), (QStringList {u"B"_qs, u"C"_qs, u"D"_qs}));
        QCOMPARE(window->previewURL(), QUrl::fromLocalFile(QDir(folder).filePath(u"D-D.csv"_qs)));
        QCOMPARE(fileRequests(), 4);
        // Qt reports the owner's rights and the current user's rights as separate flags, so both
        // sets appear. The exact comparison also rules out any right for group or others, which
        // amounts to mode 0700.
        QVERIFY(QFileInfo(folder).permissions()
                == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                    | QFile::WriteUser | QFile::ExeUser));

        // A second look needs no request and makes B the newest.
        QSignalSpy loaded(window, &app::PublishedFileQuickLookController::contentLoaded);
        runQuickLook(*actions, served(u"B"_qs, u"B.csv"_qs));
        QCOMPARE(actions->quickLookCacheOrder(), (QStringList {u"C"_qs, u"D"_qs, u"B"_qs}));
        QCOMPARE(fileRequests(), 4);
        QCOMPARE(window->previewURL(), QUrl::fromLocalFile(QDir(folder).filePath(u"B-B.csv"_qs)));
        // The content is read after the run has ended, so it needs its own wait before kind, rows
        // and text are checked.
        QVERIFY(loaded.count() > 0 || loaded.wait(60000));
        // A CSV reads as a table; its text stays.
        QCOMPARE(window->kind(), u"table"_qs);
        app::PublishedTableRowListModel *table = window->tableRows();
        const QAbstractItemModelTester tester(
                table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first line of the CSV is row 0 and serves as the header, as the role checks below
        // confirm.
        QCOMPARE(table->rows(),
                 (QList<app::PublishedTableRow> {{0, {u"name"_qs, u"stage"_qs}},
                                                 {1, {u"Acme"_qs, u"won"_qs}}}));
        QVERIFY(table->index(0).data(app::PublishedTableRowListModel::IsHeaderRole).toBool());
        QVERIFY(!table->index(1).data(app::PublishedTableRowListModel::IsHeaderRole).toBool());
        QCOMPARE(window->text(), u"name,stage\nAcme,won\n"_qs);

        // Kept for comparison, because tearDown() switches to a new namespace; later looks then
        // cannot land in the folder that is being removed.
        const QString oldNamespace = actions->quickLookCacheNamespace();
        QSignalSpy removed(actions.get(), &PublishedFileActions::namespaceRemoved);
        actions->tearDown();
        QVERIFY(!window->isVisible());
        QVERIFY(actions->quickLookCacheOrder().isEmpty());
        QVERIFY(actions->quickLookCacheNamespace() != oldNamespace);
        // The folder is removed in the background, so its absence can be checked only after this
        // signal.
        QVERIFY(removed.count() > 0 || removed.wait(60000));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void tables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<QString>("rows"); // rows by "/", cells by "|"; "-" none
        QTest::newRow("plain") << u"a,b\n1,2"_qs << false << u"a|b/1|2"_qs;
        // Doubled quotes inside a quoted cell become one, so the cell reads x,"y" with its comma
        // kept. The line break inside quotes stays in the cell, while the CR LF outside them ends
        // the row.
        QTest::newRow("quoted separator, quote and line break")
                << u"a,b\r\n\"x,\"\"y\"\"\",\"two\nlines\"\n"_qs << false
                << u"a|b/x,\"y\"|two\nlines"_qs;
        QTest::newRow("tabs") << u"a\tb\n1\t2\n"_qs << true << u"a|b/1|2"_qs;
        QTest::newRow("blank lines skipped") << u"a,b\n\n1,2\n\n"_qs << false << u"a|b/1|2"_qs;
        // A single column gives no table at all, which is how plain text stays text.
        QTest::newRow("one column is no table") << u"a\n1\n"_qs << false << u"-"_qs;
        QTest::newRow("empty") << QString() << false << u"-"_qs;
    }
    void tables()
    {
        QFETCH(QString, text);
        QFETCH(bool, tab);
        QFETCH(QString, rows);
        // The result is empty when the text is no table, which the comparison below writes as "-".
        const std::optional<QList<QStringList>> table =
                app::PublishedFileQuickLookController::tableOf(text, tab);
        QStringList described;
        if (table)
            for (const QStringList &row : *table)
                described.append(row.join(u'|'));
        QCOMPARE(table ? described.join(u'/') : u"-"_qs, rows);
    }

    // A large table stops at its limits.
    void tableLimits()
    {
        QString text;
        // 600 rows of 50 cells reach both limits, so the sizes must come out exactly at the
        // limits.
        for (int r = 0; r < 600; ++r) {
            QStringList cells;
            for (int c = 0; c < 50; ++c)
                cells.append(QString::number(c));
            text += cells.join(u',') + u'\n';
        }
        const auto table = app::PublishedFileQuickLookController::tableOf(text, false);
        QVERIFY(table);
        QCOMPARE(table->size(), app::PublishedFileQuickLookController::tableRowLimit);
        QCOMPARE(table->first().size(), app::PublishedFileQuickLookController::tableColumnLimit);
    }

    void aDownloadedFileIsPreviewedWithoutRequest()
    {
        auto actions = makeActions();
        const PublishedUpload upload = served(u"u1"_qs, u"report.csv"_qs);
        test::wait(actions->download(upload));
        runQuickLook(*actions, upload);
        // The one request is the download's; the preview reads the saved file in place and adds
        // nothing to the cache.
        QCOMPARE(fileRequests(), 1);
        QVERIFY(actions->quickLookCacheByID().isEmpty());
        QCOMPARE(actions->quickLookController()->previewURL(),
                 QUrl::fromLocalFile(QDir(downloads()).filePath(u"report.csv"_qs)));
    }

    void sizeLimits()
    {
        auto actions = makeActions();
        const qint64 limit = PublishedFileActions::quickLookCacheByteLimit;
        // One byte over the limit is refused from the declared size alone, before any request.
        runQuickLook(*actions, served(u"big"_qs, u"big.csv"_qs, limit + 1));
        QCOMPARE(fileRequests(), 0);
        QCOMPARE(toastTexts(),
                 QStringList {u"Download failed: The file is larger than 256 MB."_qs});
        // The limit itself is still allowed, so this one is fetched and cached.
        runQuickLook(*actions, served(u"edge"_qs, u"edge.csv"_qs, limit));
        QCOMPARE(fileRequests(), 1);
        QVERIFY(actions->quickLookCacheByID().contains(u"edge"_qs));

        // A declared size that lies: the transfer stops past the limit.
        auto small = makeActions(8);
        // The declared 4 bytes pass the limit of 8, so the transfer starts and has to be stopped
        // by counting what really arrives. Nothing may remain in the cache or its folder.
        runQuickLook(*small, served(u"liar"_qs, u"liar.csv"_qs, 4));
        QCOMPARE(toastTexts().last(), u"Download failed: The file is larger than 256 MB."_qs);
        QVERIFY(small->quickLookCacheByID().isEmpty());
        QVERIFY(small->downloadingIds().isEmpty());
        QCOMPARE(filesIn(small->namespaceFolder(small->quickLookCacheNamespace())), QStringList());
        QVERIFY(!small->quickLookController()->isVisible());
    }

    void twoQuickClicksStartOneRun()
    {
        auto actions = makeActions();
        const PublishedUpload upload = served(u"u1"_qs, u"a.csv"_qs);
        QSignalSpy ended(actions.get(), &PublishedFileActions::quickLookRunEnded);
        actions->startQuickLook(upload);
        actions->startQuickLook(upload);
        QVERIFY(ended.count() > 0 || ended.wait(60000));
        // Lets anything still queued run first, so that a second run would show up in the counts
        // below.
        test::runQueuedWork();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(fileRequests(), 1);
        QVERIFY(!actions->hasQuickLookRun(u"u1"_qs));
    }

    void leavingMidTransferShowsNothing()
    {
        auto actions = makeActions();
        const PublishedUpload slow = served(u"slow1"_qs, u"slow.bin"_qs);
        QSignalSpy ended(actions.get(), &PublishedFileActions::quickLookRunEnded);
        QSignalSpy removed(actions.get(), &PublishedFileActions::namespaceRemoved);
        actions->startQuickLook(slow);
        // Waits until the stub has seen the request, so that the transfer is really under way
        // before the page is left.
        QTRY_COMPARE_WITH_TIMEOUT(fileRequests(), 1, 20000);
        // A finished look while the slow one still runs: it creates the shared folder that the
        // checks below watch.
        runQuickLook(*actions, served(u"A"_qs, u"A.csv"_qs));
        const QString folder = actions->namespaceFolder(actions->quickLookCacheNamespace());
        QVERIFY(QFileInfo::exists(folder));
        actions->tearDown();
        // The run is forgotten at once, although its transfer has yet to wind down and report its
        // end.
        QVERIFY(!actions->hasQuickLookRun(u"slow1"_qs));
        // The folder goes only after the run that could write into it.
        QVERIFY(QFileInfo::exists(folder));
        // The first end belongs to A, so the slow run's end is the second.
        QVERIFY(ended.count() > 1 || ended.wait(60000));
        QVERIFY(removed.count() == 1 || removed.wait(60000));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!actions->quickLookController()->isVisible());
        // A transfer given up by leaving is not an error and raises no notice.
        QVERIFY(m_toast->items().isEmpty());
        QVERIFY(actions->downloadingIds().isEmpty());
        QVERIFY(actions->quickLookCacheByID().isEmpty());
        QCOMPARE(filesIn(platform::Paths::tempDir()).filter(u".part"_qs), QStringList());
    }

    // The whole page against orlo-stub's uploads and files, with the
    // desktop's folders of the test's HOME.
    void thePageDownloadsAndPreviewsTheEngineFiles()
    {
        QJsonArray uploads;
        for (const QString &name :
             {u"report.pdf"_qs, u"a.csv"_qs, u"b.csv"_qs, u"c.csv"_qs, u"d.csv"_qs}) {
            // baseName() stops at the first dot, so "report.pdf" gets the id "up-report".
            const QString id = u"up-"_qs + QFileInfo(name).baseName();
            // The address has no host, unlike the ones from served(), so the downloads below work
            // only if it is resolved against the engine.
            uploads.append(QJsonObject {{u"id"_qs, id},
                                        {u"url"_qs, QString(u"/files/"_qs + id + u'/' + name)},
                                        {u"filename"_qs, name},
                                        {u"content_type"_qs, u"text/csv"_qs},
                                        {u"size"_qs, 30},
                                        {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}});
        }
        // The list has to be in the stub before the page appears, since the page loads its uploads
        // then.
        m_stub.controlCall("POST", u"/control/uploads"_qs,
                           QJsonDocument(uploads).toJson(QJsonDocument::Compact));
        QTemporaryDir settings;
        platform::Defaults defaults(settings.filePath(u"defaults.ini"_qs));
        app::PublishedFilesPageState::Environment env;
        env.client = DaemonClient(m_stub.port());
        env.defaults = &defaults;
        env.openTask = [](const app::TaskWindowRequest &) {};
        env.webDriver = [](QObject *) { return std::make_unique<QuietWebDriver>(); };
        // Only the reveal is replaced. Download folder and cache root stay at their defaults,
        // which the checks below rely on.
        env.actions.reveal = [this](const QString &path) { m_revealed.append(path); };
        app::PublishedFilesPageState page(std::move(env));
        page.setToast(m_toast.get());
        test::wait(page.appearTask());
        QCOMPARE(page.rows().size(), 5);

        const QString downloadsFolder =
                QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Makes sure the default folder lies inside the HOME of the test run before anything is
        // written there.
        QVERIFY(downloadsFolder.startsWith(QDir::homePath()));
        QSignalSpy downloading(page.actions(), &PublishedFileActions::downloadingIdsChanged);
        page.download(u"up-report"_qs);
        // The id is listed as soon as download() returns, without the event loop running in
        // between.
        QVERIFY(page.downloadingIds().contains(u"up-report"_qs));
        QVERIFY(page.rows().constFirst().isDownloading);
        QTRY_VERIFY_WITH_TIMEOUT(page.downloadingIds().isEmpty(), 10000);
        page.download(u"up-report"_qs);
        // Each download changes the set twice, once when it starts and once when it ends, so two
        // downloads give four signals.
        QTRY_VERIFY_WITH_TIMEOUT(page.downloadingIds().isEmpty() && downloading.count() == 4,
                                 10000);
        QCOMPARE(filesIn(downloadsFolder), (QStringList {u"report 2.pdf"_qs, u"report.pdf"_qs}));
        // Two files were saved for this id, and the newer one is revealed.
        page.revealInFinder(u"up-report"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_revealed,
                                  QStringList {QDir(downloadsFolder).filePath(u"report 2.pdf"_qs)},
                                  20000);

        QSignalSpy ended(page.actions(), &PublishedFileActions::quickLookRunEnded);
        for (const QString &id : {u"up-a"_qs, u"up-b"_qs, u"up-c"_qs, u"up-d"_qs}) {
            // Each look is awaited before the next starts, so the age order is fixed and up-a is
            // the one evicted.
            const qsizetype before = ended.count();
            page.startQuickLook(id);
            QTRY_VERIFY_WITH_TIMEOUT(ended.count() > before, 10000);
        }
        const QString folder =
                page.actions()->namespaceFolder(page.actions()->quickLookCacheNamespace());
        QVERIFY(folder.startsWith(platform::Paths::cacheDir() + u"/QuickLook/"));
        QCOMPARE(filesIn(folder),
                 (QStringList {u"up-b-b.csv"_qs, u"up-c-c.csv"_qs, u"up-d-d.csv"_qs}));
        QVERIFY(page.quickLook()->isVisible());
        QSignalSpy removed(page.actions(), &PublishedFileActions::namespaceRemoved);
        page.tearDown();
        QVERIFY(!page.quickLook()->isVisible());
        QVERIFY(removed.count() > 0 || removed.wait(60000));
        QVERIFY(!QFileInfo::exists(folder));
        // Downloads stay with the page instance.
        QCOMPARE(page.actions()->downloadedFilesByID().size(), 1);
    }

    // The page goes while the transfer runs: nothing of it is touched later.
    void destroyedMidTransfer()
    {
        auto actions = makeActions();
        actions->startQuickLook(served(u"slow2"_qs, u"slow.bin"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(fileRequests(), 1, 20000);
        // Asked for now, because the object that knows the path is gone after the reset.
        const QString folder = actions->namespaceFolder(actions->quickLookCacheNamespace());
        actions.reset();
        // The aborted transfer deletes its partial file and the folder goes
        // after it, both on the worker pool: waited for, then checked again
        // once the pool and the event queue are empty (nothing comes back).
        const auto partials = [] {
            return filesIn(platform::Paths::tempDir()).filter(u".part"_qs);
        };
        // Folder and partial file disappear at different moments, so both conditions are polled
        // together.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder) && partials().isEmpty(), 20000);
        // Waits first for the pool and then for the event queue, because finished pool work may
        // still have posted events.
        QVERIFY(platform::workerPool().waitForDone(30000));
        test::runQueuedWork();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(partials(), QStringList());
    }
};

// QTest runs the private slots in the order they are declared, with init() before each test. The
// class with Q_OBJECT is defined in a source file, so moc's output has to be included after it.
QTEST_MAIN(TestPublishedFileActions)
#include "tst_published_file_actions.moc"
