// The deliverable preview's model against a fake web view: what it loads
// for each kind of file, the limits, the missing and unreadable states,
// the view's reports, tear-down and a view attached late.
#include "chat/inspector/DeliverablePreviewModel.h"
#include "support/QueuedWork.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;

namespace {

// Stands in for the web view by recording what the model asks of it. Nothing is loaded, so no
// report comes back by itself and a test has to call navigationFinished or navigationFailed on the
// model.
struct FakeSurface : DeliverablePreviewSurface
{
    QList<QUrl> files;
    QStringList pages;
    int stops = 0;
    void loadFile(const QUrl &url) override { files.append(url); }
    void loadHtml(const QString &html) override { pages.append(html); }
    void stop() override { ++stops; }
    // Counts the empty page of a tear-down as a load too, since that arrives through loadHtml like
    // the others.
    int loads() const { return int(files.size() + pages.size()); }
};

// With no path the url is left empty as well, which is the state missingFiles starts from. The id
// is what the model later gives back as its loadedKey.
SessionResource deliverable(const QString &id, std::optional<QString> path,
                            const QString &title = QString())
{
    SessionResource r;
    r.id = id;
    r.kind = SessionResource::Kind::file;
    r.source = SessionResource::Source::deliverable;
    r.filePath = path;
    r.url = path ? QUrl::fromLocalFile(*path).toString() : QString();
    if (!title.isEmpty())
        r.title = title;
    return r;
}

// Opening with WriteOnly truncates, so a name used again replaces the earlier file. The QFile
// closes as it goes out of scope, which flushes the bytes before the caller hands the path to a
// model.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

} // namespace

// One temporary directory serves every test function and data row, so files written by earlier
// rows are still there. Each test makes its own model and view, which keeps keys, errors and
// counts from carrying over.
class TestDeliverablePreviewModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void loadsEachKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<QString>("marker");

        QTest::newRow("markdown") << u"r.md"_qs << QByteArray("# Title\n") << false << u"Title"_qs;
        // The text is escaped twice: "&" becomes "&amp;" in the inner page, and that page is
        // escaped again when it is put into the frame, giving "&amp;amp;".
        QTest::newRow("text") << u"notes.txt"_qs << QByteArray("plain & simple") << false
                              << u"plain &amp;amp; simple"_qs;
        QTest::newRow("html") << u"page.html"_qs << QByteArray("<p>hi</p>") << false << u"hi"_qs;
        // A spreadsheet travels inside the page as base64. The eight bytes here become
        // "UEsDBHhsc3g=", which HTML escaping leaves unchanged, so the marker can be searched for
        // as it is.
        QTest::newRow("spreadsheet")
                << u"t.xlsx"_qs << QByteArray("PK\x03\x04xlsx") << false
                << QString::fromLatin1(QByteArray("PK\x03\x04xlsx").toBase64());
        QTest::newRow("pdf") << u"a.pdf"_qs << QByteArray("%PDF-1.4") << true << QString();
    }
    void loadsEachKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asFile);
        QFETCH(QString, marker);
        const QString path = write(m_dir, name, bytes);
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"d"_qs, path));
        // The view has its request by the time load returns, but the load counts as running until
        // the view reports. The key is set at once, which is what makes the repeated load below a
        // no-op even while the first is under way.
        QVERIFY(model.isLoading());
        QCOMPARE(model.loadError(), std::nullopt);
        QCOMPARE(model.loadedKey(), u"d"_qs);
        if (asFile) {
            // The file itself, nothing around it.
            QCOMPARE(view.files, QList<QUrl> {QUrl::fromLocalFile(path)});
            QVERIFY(view.pages.isEmpty());
        } else {
            QCOMPARE(view.pages.size(), 1);
            QVERIFY2(view.pages.first().contains(marker), qPrintable(view.pages.first().left(400)));
        }
        // The same deliverable again loads nothing.
        model.load(deliverable(u"d"_qs, path));
        QCOMPARE(view.loads(), 1);
        model.navigationFinished();
        // The report takes effect on a later turn of the event loop, so the end of the load is
        // waited for rather than checked directly.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
    }

    // In the dark appearance the pages are made dark (light text, a dark
    // canvas, inside and around the sandboxed frame), and a change of
    // appearance makes the page on show again; a file's own HTML keeps its
    // look inside the frame, and a PDF is loaded as it is.
    void pagesFollowTheAppearance_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // How often the dark rule must occur in the page: once in the page around the frame, and
        // once more inside it when the application builds the inner page too. Hence 2 for markdown
        // and text, and 1 for a file's own HTML.
        QTest::addColumn<int>("darkRules");
        QTest::newRow("markdown") << u"r.md"_qs << QByteArray("# Title\n") << 2;
        QTest::newRow("text") << u"notes.txt"_qs << QByteArray("plain") << 2;
        QTest::newRow("own html") << u"page.html"_qs << QByteArray("<p>hi</p>") << 1;
    }
    void pagesFollowTheAppearance()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, darkRules);
        const QString rule = u":root{color-scheme:dark}"_qs;
        const QString path = write(m_dir, name, bytes);
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"d"_qs, path));
        QCOMPARE(view.pages.size(), 1);
        QVERIFY(!view.pages.last().contains(rule));
        // Around the frame and, for the application's own pages, inside it
        // (the rule has nothing that escaping the inner page changes).
        model.setDark(true);
        // The change of appearance alone sends the page again, without a call to load and with the
        // key kept. Setting the same value a second time must send nothing, or the count would go
        // to 3 too early.
        QCOMPARE(view.pages.size(), 2);
        QCOMPARE(view.pages.last().count(rule), darkRules);
        QCOMPARE(model.loadedKey(), u"d"_qs);
        model.setDark(true);
        QCOMPARE(view.pages.size(), 2);
        model.setDark(false);
        QCOMPARE(view.pages.size(), 3);
        QVERIFY(!view.pages.last().contains(rule));

        const QString pdf = write(m_dir, u"a.pdf"_qs, QByteArray("%PDF-1.4"));
        // The model is light again at this point, so setDark(true) is a real change. The PDF is
        // therefore loaded twice from the same address, once by load and once by the change.
        model.load(deliverable(u"p"_qs, pdf));
        model.setDark(true);
        QCOMPARE(view.files, (QList<QUrl> {QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(pdf)}));
    }

    void limitsAndBadText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unreadable");

        QTest::newRow("invalid UTF-8") << u"bad.txt"_qs << QByteArray("ok \xff\xfe no") << true;
        // The byte C3 opens a two-byte UTF-8 sequence whose second byte is not there. Text that
        // ends in the middle of a character is refused like text with invalid bytes, not shown
        // with a replacement character.
        QTest::newRow("truncated UTF-8") << u"cut.md"_qs << QByteArray("caf\xc3") << true;
        // The limit is inclusive: 4194304 bytes still load and one byte more is unreadable.
        QTest::newRow("text of exactly 4 MiB")
                << u"big.txt"_qs << QByteArray(4 * 1024 * 1024, 'a') << false;
        QTest::newRow("text over 4 MiB")
                << u"huge.txt"_qs << QByteArray(4 * 1024 * 1024 + 1, 'a') << true;
        // Spreadsheets and documents are read into the page, so they have a limit as well; these
        // rows show that 6 MiB is over it, not where it lies. A PDF of the same size passes
        // because the view is given its address instead of its contents.
        QTest::newRow("6 MiB spreadsheet")
                << u"big.xlsx"_qs << QByteArray(6 * 1024 * 1024, 'x') << true;
        QTest::newRow("6 MiB document")
                << u"big.docx"_qs << QByteArray(6 * 1024 * 1024, 'x') << true;
        QTest::newRow("6 MiB PDF") << u"big.pdf"_qs << QByteArray(6 * 1024 * 1024, 'x') << false;
    }
    void limitsAndBadText()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unreadable);
        const QString path = write(m_dir, name, bytes);
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"d"_qs, path));
        if (unreadable) {
            QCOMPARE(model.loadError(), DeliverablePreviewError::unreadable);
            QCOMPARE(model.loadErrorText(), u"unreadable"_qs);
            // A file refused while being read leaves no key, unlike a failure reported by the
            // view, which keeps it (see navigationReports). Nothing reaches the view in this case,
            // not even an empty page.
            QCOMPARE(model.loadedKey(), std::nullopt);
            QVERIFY(!model.isLoading());
            QCOMPARE(view.loads(), 0);
        } else {
            QCOMPARE(model.loadError(), std::nullopt);
            QCOMPARE(view.loads(), 1);
        }
    }

    void missingFiles()
    {
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        // No path at all: the key stays.
        model.load(deliverable(u"none"_qs, std::nullopt));
        QCOMPARE(model.loadError(), DeliverablePreviewError::missing);

        // Deleted while shown: the next load reads as missing; restored, it loads.
        const QString path = write(m_dir, u"gone.md"_qs, "# here");
        model.load(deliverable(u"a"_qs, path));
        QCOMPARE(view.loads(), 1);
        // Without the tear-down the key "a" would still be set, and the next load would return
        // early without noticing that the file is gone.
        model.teardown();
        QFile::remove(path);
        model.load(deliverable(u"a"_qs, path));
        QCOMPARE(model.loadError(), DeliverablePreviewError::missing);
        QCOMPARE(model.loadErrorText(), u"missing"_qs);
        QCOMPARE(model.loadedKey(), std::nullopt);
        write(m_dir, u"gone.md"_qs, "# back");
        // No tear-down is needed this time: the missing state left no key, so the same id is tried
        // afresh and the error is cleared.
        model.load(deliverable(u"a"_qs, path));
        QCOMPARE(model.loadError(), std::nullopt);
        QVERIFY(view.pages.last().contains(u"back"_qs));
    }

    void navigationReports()
    {
        const QString path = write(m_dir, u"n.md"_qs, "x");
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"n"_qs, path));
        // Cancellations (stopped, or net error -3) change nothing.
        model.navigationFailed(1, 0);
        // The first argument is the same 3 as in the real failure below; it is the -3 that makes
        // this one a cancellation.
        model.navigationFailed(3, -3);
        // Reports are deferred, so the queue has to be run before checking that nothing changed.
        // Otherwise the checks would pass even if a cancellation were about to end the load.
        test::runQueuedWork();
        QVERIFY(model.isLoading());
        QCOMPARE(model.loadError(), std::nullopt);
        // A real failure is unreadable and keeps the key.
        QSignalSpy errors(&model, &DeliverablePreviewModel::loadErrorChanged);
        model.navigationFailed(3, -105);
        QVERIFY(model.isLoading()); // deferred to the event loop
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
        QCOMPARE(model.loadError(), DeliverablePreviewError::unreadable);
        QVERIFY(!model.isLoading());
        QCOMPARE(model.loadedKey(), u"n"_qs);
        // Because the key was kept, asking for the same deliverable again does not retry the
        // failed load. The count stays at 1.
        model.load(deliverable(u"n"_qs, path));
        QCOMPARE(view.loads(), 1);
    }

    // A kind of file with no preview is not an error. The model drops its key but sends the view
    // nothing and does not stop it, so the page of the earlier deliverable is left where it was.
    void unsupportedOnlyForgetsTheKey()
    {
        const QString shown = write(m_dir, u"s.txt"_qs, "shown");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "E" of "ELF" would be read as part of it.
        const QString other = write(m_dir, u"tool.bin"_qs,
                                    "\x7f"
                                    "ELF");
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"s"_qs, shown));
        model.load(deliverable(u"u"_qs, other));
        QCOMPARE(model.loadedKey(), std::nullopt);
        QCOMPARE(model.loadError(), std::nullopt);
        QCOMPARE(view.loads(), 1);
        QCOMPARE(view.stops, 0);
    }

    void teardownResets()
    {
        const QString path = write(m_dir, u"t.md"_qs, "x");
        DeliverablePreviewModel model;
        FakeSurface view;
        model.attachSurface(&view);
        model.load(deliverable(u"t"_qs, path));
        model.teardown();
        QVERIFY(!model.isLoading());
        QCOMPARE(model.loadError(), std::nullopt);
        QCOMPARE(model.loadedKey(), std::nullopt);
        QCOMPARE(view.stops, 1);
        // The view is emptied, then the same deliverable loads again.
        QCOMPARE(view.pages.last(), QString());
        model.load(deliverable(u"t"_qs, path));
        // Three pages in all: the first load, the empty page of the tear-down and the second load.
        // The last one happens because tear-down cleared the key.
        QCOMPARE(view.pages.size(), 3);
    }

    void viewAttachedLateGetsTheRequest()
    {
        const QString first = write(m_dir, u"one.md"_qs, "one");
        const QString second = write(m_dir, u"two.md"_qs, "two");
        DeliverablePreviewModel model;
        // With no view attached, load keeps the request for later. The tear-down drops the first
        // one, so attaching sends the second page alone, with no empty page before it.
        model.load(deliverable(u"1"_qs, first));
        model.teardown();
        model.load(deliverable(u"2"_qs, second));
        FakeSurface view;
        model.attachSurface(&view);
        // Only the latest request reaches the view.
        QCOMPARE(view.pages.size(), 1);
        QVERIFY(view.pages.first().contains(u"two"_qs));
    }

    // The navigation's reports take effect on a later turn of the event
    // loop: a model still there ends its load with the error, one gone by
    // then takes no step (nothing announced, nothing more asked of its view).
    void reportsAfterTheModelIsGone()
    {
        const QString path = write(m_dir, u"late.md"_qs, "x");
        DeliverablePreviewModel kept;
        FakeSurface keptView;
        kept.attachSurface(&keptView);
        kept.load(deliverable(u"k"_qs, path));
        kept.navigationFinished();
        // Both reports are made in the same turn of the event loop. The failure still counts after
        // the finish, so the load ends with the error.
        kept.navigationFailed(3, -105);
        QTRY_COMPARE_WITH_TIMEOUT(kept.loadError(),
                                  std::optional(DeliverablePreviewError::unreadable), 20000);
        QVERIFY(!kept.isLoading());

        // Held by pointer so that the model can be destroyed while its reports are still queued.
        auto model = std::make_unique<DeliverablePreviewModel>();
        FakeSurface view;
        model->attachSurface(&view);
        model->load(deliverable(u"l"_qs, path));
        const int loads = view.loads();
        const int stops = view.stops;
        // The connections use an object apart from the model as their context, so the counter
        // lives on after the model is gone.
        QObject observer;
        int announced = 0;
        for (auto signal : {&DeliverablePreviewModel::isLoadingChanged,
                            &DeliverablePreviewModel::loadErrorChanged})
            connect(model.get(), signal, &observer, [&announced] { ++announced; });
        model->navigationFinished();
        model->navigationFailed(3, -105);
        // Still zero here shows that the reports are queued, not handled inside the calls.
        // Otherwise the destruction below would test nothing.
        QCOMPARE(announced, 0);
        model.reset();
        test::runQueuedWork();
        QCOMPARE(announced, 0);
        QCOMPARE(view.loads(), loads);
        QCOMPARE(view.stops, stops);
    }
};

// The view is a fake, so an event loop without a GUI is enough, and the test needs no display.
QTEST_GUILESS_MAIN(TestDeliverablePreviewModel)
#include "tst_deliverable_preview_model.moc"
