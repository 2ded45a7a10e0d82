// What the published files screens derive from one upload: the artifact
// presentation, the preview kind, the row's tile and texts, the panel-width
// rule, and the preview's web-view loader driven through a recording driver.

#include "app/published/PublishedArtifactPresentation.h"
#include "app/published/PublishedFilePreviewKind.h"
#include "app/published/PublishedFilePreviewModel.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using app::PublishedArtifactPresentation;
using app::PublishedFileListRow;
using app::PublishedFilePreviewKind;
using app::PublishedFilePreviewModel;
using app::PublishedFilesPageState;
using Kind = PublishedFilePreviewKind;

namespace {

// Builds the upload the tests start from. Metadata and thumbnail are left untouched, so a test
// that needs them sets them itself, and leaving out `kind` gives an upload with no kind at all,
// not one with an empty kind.
PublishedUpload makeUpload(const QString &contentType, const QString &filename,
                           std::optional<QString> kind = {})
{
    PublishedUpload upload;
    upload.id = QStringLiteral("u1");
    upload.url = QStringLiteral("https://files.example/u1");
    upload.filename = filename;
    upload.contentType = contentType;
    upload.size = 100;
    upload.kind = std::move(kind);
    // Set relative to the clock, 3600 seconds back, because rowNotes expects "1 hour ago" whenever
    // the test runs. A fixed date would make that text drift.
    upload.createdAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    return upload;
}

// Records what the model asks of its web view; the test plays the view's
// reports through `ended`.
struct RecordingDriver : app::PublishedFileWebDriver
{
    // Borrowed from the Recorder, so the Recorder has to outlive the driver. The tests get this by
    // declaring the Recorder before the model.
    QStringList *log;
    explicit RecordingDriver(QStringList *sink)
        : log(sink)
    {
    }
    // The address becomes part of the entry, so the tests can compare whole strings and count how
    // often one address was loaded.
    void load(const QUrl &url) override { log->append(u"load "_qs + url.toString()); }
    void reload() override { log->append(u"reload"_qs); }
    void stop() override { log->append(u"stop"_qs); }
    void blank() override { log->append(u"blank"_qs); }
};

// Hands drivers to a model and keeps one log for all of them, so the order of calls can still be
// read after a second view was created. The factory captures `this`: a Recorder must stay in place
// and alive while a model may still call it.
struct Recorder
{
    QStringList log;
    // Plain pointers in order of creation. Ownership leaves with the returned unique_ptr, so an
    // entry is usable only as long as the receiver keeps that driver.
    QList<RecordingDriver *> drivers;
    PublishedFilePreviewModel::DriverFactory factory()
    {
        return [this](QObject *) {
            auto driver = std::make_unique<RecordingDriver>(&log);
            // The pointer is noted before the return, because returning moves the driver out of
            // this function.
            drivers.append(driver.get());
            return driver;
        };
    }
};

} // namespace

// Lets the type travel through a test-data column, which previewKind_data fills and QFETCH reads
// back. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(Kind)

class TestPublishedPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the first test. The expected texts below are English, such as "1 hour
        // ago", so the language is fixed here and not taken from the machine.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // The number texts depend on the locale as well: "1,000.0 KB" in sizeText needs the US
        // comma and point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // ---- The type chip's label.

    void typeLabel_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        // The type is compared without regard to case and without its parameters, and a known type
        // beats the extension: the name says txt, the label says PDF.
        QTest::newRow("pdf with parameter") << "APPLICATION/PDF; charset=x"
                                            << "a.txt"
                                            << ""
                                            << "PDF";
        QTest::newRow("xhtml") << "application/xhtml+xml"
                               << "x"
                               << ""
                               << "HTML";
        QTest::newRow("image with extension") << "image/png"
                                              << "a.png"
                                              << ""
                                              << "PNG";
        // With no extension to show, an image falls back to the general word.
        QTest::newRow("image without extension") << "image/png"
                                                 << "photo"
                                                 << ""
                                                 << "IMAGE";
        // The share label replaces plain text, but the next row shows that a share which is an
        // HTML page keeps HTML.
        QTest::newRow("share as text") << "text/plain"
                                       << "s.txt"
                                       << "session_share"
                                       << "SHARE";
        QTest::newRow("share as page") << "text/html"
                                       << "s"
                                       << "session_share"
                                       << "HTML";
        // The part after the last dot counts, so "data.tar.gz" gives GZ and not TAR.GZ.
        QTest::newRow("last extension only") << ""
                                             << "data.tar.gz"
                                             << ""
                                             << "GZ";
        QTest::newRow("no extension") << ""
                                      << "README"
                                      << ""
                                      << "FILE";
        // The blank is not trimmed here, so the type is not recognised as HTML, and "page" has no
        // extension to fall back on. previewKind is more lenient and accepts a type with blanks
        // around it.
        QTest::newRow("leading blank is no type") << " text/html"
                                                  << "page"
                                                  << ""
                                                  << "FILE";
        // Cutting the parameters off ";;" leaves an empty type. That must count as no type, so
        // that the extension decides.
        QTest::newRow("only separators") << ";;"
                                         << "notes.md"
                                         << ""
                                         << "MD";
    }
    void typeLabel()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, filename);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        // The column is a plain string, so an empty cell stands for an absent kind and is turned
        // into nullopt here.
        const PublishedUpload upload = makeUpload(
                contentType, filename, kind.isEmpty() ? std::nullopt : std::optional(kind));
        QCOMPARE(PublishedArtifactPresentation::make(upload).typeLabel, label);
    }

    // ---- Session, agent and the title, with the lookup asked only when
    // it matters.

    void titleSessionAndAgent()
    {
        // One upload is changed step by step through the order of title sources: the title in its
        // metadata, then the session's title from the lookup, then the file name. Each step relies
        // on what the earlier ones left in `upload`.
        PublishedUpload upload =
                makeUpload(u"text/html"_qs, u"kickoff.html"_qs, u"session_share"_qs);
        // The counter proves when the lookup is skipped, and `askedFor` proves that it gets the
        // trimmed id "s1" and not " s1 ".
        int asked = 0;
        QString askedFor;
        app::SessionTitleLookup lookup = [&](const QString &id) -> std::optional<QString> {
            ++asked;
            askedFor = id;
            return u"  Kickoff "_qs;
        };

        // The values are session, agent and title in that order. Each is padded with blanks, a tab
        // or a line break, so the checks below also cover the trimming.
        upload.metadata =
                PublishedUploadMetadata {u" s1 "_qs, u"\tAnalyst\n"_qs, u"  Q3 report \n"_qs};
        PublishedArtifactPresentation p = PublishedArtifactPresentation::make(upload, lookup);
        QCOMPARE(p.displayTitle, u"Q3 report"_qs);
        QCOMPARE(p.sessionID, std::optional(u"s1"_qs));
        QCOMPARE(p.agentName, std::optional(u"Analyst"_qs));
        // The upload has a title of its own, so the lookup must not be called although this is a
        // share with a session.
        QCOMPARE(asked, 0);

        // A title of blanks counts as none, which moves the choice on to the lookup. Its answer "
        // Kickoff " is trimmed too.
        upload.metadata->title = u"   "_qs;
        p = PublishedArtifactPresentation::make(upload, lookup);
        QCOMPARE(p.displayTitle, u"Kickoff"_qs);
        QCOMPARE(askedFor, u"s1"_qs);

        // A lookup that knows nothing, or only blanks: the file name as it is.
        upload.filename = u" kickoff.html"_qs;
        const app::SessionTitleLookup blank = [](const QString &) {
            return std::optional(u"  "_qs);
        };
        QCOMPARE(PublishedArtifactPresentation::make(upload, blank).displayTitle,
                 u" kickoff.html"_qs);
        const app::SessionTitleLookup none = [](const QString &) {
            return std::optional<QString>();
        };
        QCOMPARE(PublishedArtifactPresentation::make(upload, none).displayTitle,
                 u" kickoff.html"_qs);

        // Not a share, or a blank session: the lookup is not asked.
        asked = 0;
        // The session id is still set and the title still blank, so the missing kind is the one
        // reason left for not asking.
        upload.kind = std::nullopt;
        QCOMPARE(PublishedArtifactPresentation::make(upload, lookup).displayTitle,
                 u" kickoff.html"_qs);
        upload.kind = u"session_share"_qs;
        // Now the kind is back and the session is blank: an id that trims to nothing is reported
        // as absent, not as an empty string.
        upload.metadata->sessionId = u"  "_qs;
        p = PublishedArtifactPresentation::make(upload, lookup);
        QCOMPARE(p.sessionID, std::nullopt);
        QCOMPARE(asked, 0);
        // With no metadata at all, making the presentation must still work, and the agent is
        // absent.
        upload.metadata.reset();
        p = PublishedArtifactPresentation::make(upload, lookup);
        QCOMPARE(p.agentName, std::nullopt);
        QCOMPARE(asked, 0);
    }

    // ---- Whether and how a file is shown inline.

    void previewKind_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<Kind>("kind");
        // The name has no extension, so the type alone decides, after its case and parameters are
        // set aside.
        QTest::newRow("html in capitals") << "TEXT/HTML; charset=utf-8"
                                          << "x" << Kind::html;
        QTest::newRow("image in blanks") << " image/png "
                                         << "x" << Kind::image;
        // The extension is compared without regard to case, and it is enough when the type is
        // empty.
        QTest::newRow("PDF by extension") << ""
                                          << "SPEC.PDF" << Kind::pdf;
        // A text extension does not make a file previewable here: neither this type nor "txt"
        // leads to a kind that can be shown.
        QTest::newRow("octet-stream text") << "application/octet-stream"
                                           << "notes.txt" << Kind::unsupported;
        // Type and extension disagree on purpose. The image extension is looked at before the
        // declared type, so the order of these checks matters; the next row does the same against
        // HTML.
        QTest::newRow("image extension before pdf") << "application/pdf"
                                                    << "x.png" << Kind::image;
        QTest::newRow("image extension before html") << "text/html"
                                                     << "a.jpg" << Kind::image;
        QTest::newRow("svg whatever the type") << "text/plain"
                                               << "logo.svg" << Kind::image;
        QTest::newRow("htm whatever the type") << "text/plain"
                                               << "page.htm" << Kind::html;
        QTest::newRow("xhtml") << "application/xhtml+xml"
                               << "x" << Kind::html;
        // Nothing is left once the parameters are cut off, and "x" has no extension, so no kind
        // applies.
        QTest::newRow("only separators") << ";"
                                         << "x" << Kind::unsupported;
    }
    void previewKind()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, filename);
        QFETCH(Kind, kind);
        QCOMPARE(app::PublishedFilePreviewKinds::from(contentType, filename), kind);
    }

    // ---- The row's tile, texts and notes.

    void rowTile_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("color");
        // The tile depends on the share before the thumbnail is considered, while symbol and
        // colour still follow the content type.
        QTest::newRow("share with image and thumbnail") << "image/png"
                                                        << "a.png"
                                                        << "session_share"
                                                        << "https://cdn.example/t.png"
                                                        << "logo"
                                                        << "photo"
                                                        << "purple";
        QTest::newRow("image with thumbnail") << "image/png"
                                              << "a.png"
                                              << ""
                                              << "https://cdn.example/t.png"
                                              << "thumbnail"
                                              << "photo"
                                              << "purple";
        QTest::newRow("image without thumbnail") << "image/png"
                                                 << "a.png"
                                                 << ""
                                                 << ""
                                                 << "kind"
                                                 << "photo"
                                                 << "purple";
        // The blank in the host keeps this from being a valid address, so the row falls back to
        // the kind tile instead of an empty picture.
        QTest::newRow("thumbnail not parsing") << "image/png"
                                               << "a.png"
                                               << ""
                                               << "http://exa mple/%zz"
                                               << "kind"
                                               << "photo"
                                               << "purple";
        // This one does parse, yet it is turned down as well: a thumbnail address must not make
        // the row show something from the local disk.
        QTest::newRow("thumbnail of a local file") << "image/png"
                                                   << "a.png"
                                                   << ""
                                                   << "file:///etc/passwd"
                                                   << "kind"
                                                   << "photo"
                                                   << "purple";
        QTest::newRow("html") << "text/html"
                              << "a.html"
                              << ""
                              << ""
                              << "kind"
                              << "globe"
                              << "blue";
        QTest::newRow("pdf") << "application/pdf"
                             << "a.pdf"
                             << ""
                             << ""
                             << "kind"
                             << "doc.richtext"
                             << "red";
        // The "text/" types are matched without regard to case.
        QTest::newRow("text in capitals") << "TEXT/CSV"
                                          << "a.csv"
                                          << ""
                                          << ""
                                          << "kind"
                                          << "doc.text"
                                          << "orange";
        // As with the type chip, a leading blank is not trimmed: the type no longer matches and
        // the tile gets the general document symbol and colour.
        QTest::newRow("text with a blank") << " text/csv"
                                           << "a.csv"
                                           << ""
                                           << ""
                                           << "kind"
                                           << "doc"
                                           << "secondary";
        QTest::newRow("zip") << "application/zip"
                             << "a.zip"
                             << ""
                             << ""
                             << "kind"
                             << "doc"
                             << "secondary";
    }
    void rowTile()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, filename);
        QFETCH(QString, kind);
        QFETCH(QString, thumbnail);
        QFETCH(QString, tile);
        QFETCH(QString, symbol);
        QFETCH(QString, color);
        PublishedUpload upload = makeUpload(contentType, filename,
                                            kind.isEmpty() ? std::nullopt : std::optional(kind));
        // An empty cell sets an empty address, which the row has to treat as no thumbnail.
        upload.thumbnailUrl = thumbnail;
        // A fresh folder for each data row keeps stored settings from leaking between rows or from
        // the user's own. It is declared first, so it is removed after the objects that use the
        // file and the pointer.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        PublishedFilesPageState page({.defaults = &defaults});
        const PublishedFileListRow row = page.rowFor(upload, QDateTime::currentDateTime());
        QCOMPARE(row.tile, tile);
        QCOMPARE(row.tileSymbol, symbol);
        QCOMPARE(row.tileColor, color);
        // The address is compared just where the tile shows it; the other rows make no promise
        // about the field.
        if (tile == u"thumbnail")
            QCOMPARE(row.thumbnailUrl, QUrl(thumbnail));
    }

    void sizeText_data()
    {
        // Units are steps of 1000, not 1024, with one decimal: 48211 / 1000 = 48.211 gives "48.2
        // KB".
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // There is no unit below KB, so zero and 512 bytes are written in kilobytes too.
        QTest::newRow("zero") << qint64(0) << "0.0 KB";
        QTest::newRow("bytes are kilobytes") << qint64(512) << "0.5 KB";
        QTest::newRow("kilobytes") << qint64(48211) << "48.2 KB";
        // The unit is chosen before rounding. 999,999 is less than 1,000,000 and stays in KB, then
        // 999.999 rounds up to "1,000.0" instead of turning into "1.0 MB".
        QTest::newRow("just below a megabyte") << qint64(999'999) << "1,000.0 KB";
        QTest::newRow("megabytes") << qint64(1'500'000) << "1.5 MB";
        QTest::newRow("gigabytes") << qint64(2'000'000'000) << "2.0 GB";
        // A negative size is shown as zero.
        QTest::newRow("negative") << qint64(-5) << "0.0 KB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(PublishedFilesPageState::formatSize(bytes), text);
    }

    void rowNotes()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        PublishedFilesPageState page({.defaults = &defaults});
        PublishedUpload upload = makeUpload(u"text/csv"_qs, u"a.csv"_qs);
        PublishedFileListRow row = page.rowFor(upload, QDateTime::currentDateTime());
        QCOMPARE(row.note, QString());
        QCOMPARE(row.hasAgent, false);
        QCOMPARE(row.hasSession, false);
        QCOMPARE(row.showsDownload, true);
        // Follows from the 3600 seconds in makeUpload. That time is in UTC and the one passed in
        // is local, so the age has to be the distance between two instants, not between two clock
        // readings.
        QCOMPARE(row.ageText, u"1 hour ago"_qs);
        // A session without an agent: the two flags must be set independently, not both from the
        // mere presence of metadata.
        upload.metadata = PublishedUploadMetadata {u"s1"_qs, std::nullopt, std::nullopt};
        row = page.rowFor(upload, QDateTime::currentDateTime());
        QCOMPARE(row.hasSession, true);
        QCOMPARE(row.hasAgent, false);
    }

    // ---- The content area's state.

    void contentState_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("uploads");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("state");
        // The rows walk through the order of precedence. An error is checked first, so it shows
        // even while loading is still true.
        QTest::newRow("error wins while loading") << true << true << false << false << true
                                                  << int(PublishedFilesPageState::ErrorState);
        QTest::newRow("loading with nothing") << false << true << false << false << true
                                              << int(PublishedFilesPageState::LoadingState);
        // Loading again with rows on screen keeps the list; the loading state is for when there is
        // nothing to show yet.
        QTest::newRow("loading over rows")
                << false << true << true << true << true << int(PublishedFilesPageState::ListState);
        // There are uploads, but none is visible, which is a filter's doing even under "all".
        QTest::newRow("search hides the page") << false << false << true << false << true
                                               << int(PublishedFilesPageState::FilteredEmptyState);
        // No uploads and a filter other than "all": it counts as filtered, because files of
        // another kind may exist. The plain empty state in the next row needs "all".
        QTest::newRow("empty under pdf") << false << false << false << false << false
                                         << int(PublishedFilesPageState::FilteredEmptyState);
        QTest::newRow("empty under all") << false << false << false << false << true
                                         << int(PublishedFilesPageState::EmptyState);
    }
    void contentState()
    {
        QFETCH(bool, error);
        QFETCH(bool, loading);
        QFETCH(bool, uploads);
        QFETCH(bool, visible);
        QFETCH(bool, all);
        QFETCH(int, state);
        // Both sides are compared as int because the data column holds the state as an int.
        QCOMPARE(int(PublishedFilesPageState::contentStateFor(error, loading, uploads, visible,
                                                              all)),
                 state);
    }

    // ---- The panel's width.

    void panelWidth_data()
    {
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("width");
        // An unset width means 520, and on this page it just fits: 840 - 320 for the list = 520.
        QTest::newRow("unset") << 840.0 << QVariant() << 520.0;
        // A stored 100 is raised to the minimum of 360.
        QTest::newRow("too narrow stored") << 1400.0 << QVariant(100.0) << 360.0;
        QTest::newRow("wide page") << 1120.0 << QVariant(1000.0) << 800.0;
        // The upper limit comes from the page: 1000 - 320 = 680, so the stored 1000 is cut to 680.
        // The row above works the same way, 1120 - 320 = 800.
        QTest::newRow("list keeps 320") << 1000.0 << QVariant(1000.0) << 680.0;
        // The limits cross here: 600 - 320 = 280 is less than the minimum. The minimum wins and
        // the panel gets 360, so the order in which the two limits are applied matters.
        QTest::newRow("narrow page") << 600.0 << QVariant(700.0) << 360.0;
        QTest::newRow("negative") << 1400.0 << QVariant(-5.0) << 360.0;
        // Text is a stored value, though not a number, so it ends at the minimum of 360 and not at
        // the 520 of an unset key.
        QTest::newRow("text") << 1400.0 << QVariant(u"wide"_qs) << 360.0;
    }
    void panelWidth()
    {
        QFETCH(double, pageWidth);
        QFETCH(QVariant, stored);
        QFETCH(double, width);
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        // For the "unset" row the key must stay missing. Writing an empty value would test
        // something else.
        if (stored.isValid())
            defaults.setValue(PublishedFilesPageState::previewPanelWidthKey, stored);
        PublishedFilesPageState page({.defaults = &defaults});
        // The upper limit depends on the page's width, so it is set before the panel's width is
        // read.
        page.setPageWidth(pageWidth);
        QCOMPARE(page.panelWidth(), width);
        // The clamp is for display: the stored value stays.
        QCOMPARE(defaults.value(PublishedFilesPageState::previewPanelWidthKey), stored);
    }

    void resizeWritesOncePerDrag()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        defaults.setValue(PublishedFilesPageState::previewPanelWidthKey, 1000.0);
        PublishedFilesPageState page({.defaults = &defaults});
        page.setPageWidth(1000);
        // Created after the setup has stored 1000, so that this write is not counted.
        QSignalSpy writes(&defaults, &platform::Defaults::changed);

        // The drag starts from the stored width clamped, not the live one.
        QCOMPARE(page.dragOrigin(), 680.0);
        // With the page at 1000 the allowed range is 360 to 680: 500 passes unchanged, and 200 in
        // the next step becomes 360.
        page.updatePanelWidth(page.clampPanelWidth(500));
        page.updatePanelWidth(page.clampPanelWidth(200));
        QCOMPARE(page.panelWidth(), 360.0);
        // The origin must not move during the drag. If it followed the live width, distances
        // measured from the start of the drag would be added twice.
        QCOMPARE(page.dragOrigin(), 680.0);
        // Moves change the live width alone; storing waits for the commit.
        QCOMPARE(writes.count(), 0);
        page.commitPreviewPanelWidth();
        QCOMPARE(writes.count(), 1);
        QCOMPARE(defaults.number(PublishedFilesPageState::previewPanelWidthKey), 360.0);
        // The commit also clears the live width. That lets the second commit below see that there
        // is nothing to store.
        QCOMPARE(page.livePanelWidth(), std::nullopt);

        // A press and release without movement writes nothing.
        page.commitPreviewPanelWidth();
        QCOMPARE(writes.count(), 1);
    }

    // ---- The preview's loader.

    void loadsEachAddressOnce()
    {
        Recorder recorder;
        PublishedFilePreviewModel model(recorder.factory());
        // The view is created on the first load, not with the model.
        QVERIFY(!model.hasWebView());
        // Connected before the first load, so it would also catch a needless second signal from
        // the repeated address.
        QSignalSpy loading(&model, &PublishedFilePreviewModel::isLoadingChanged);
        model.load(QUrl(u"https://files.example/a"_qs));
        model.load(QUrl(u"https://files.example/a"_qs));
        QCOMPARE(recorder.log, QStringList {u"load https://files.example/a"_qs});
        QVERIFY(model.isLoading());
        QCOMPARE(loading.count(), 1);

        // Stopping must also forget the address. Otherwise the next load of the same one would be
        // taken for a repeat and dropped, leaving the page unloaded.
        model.stop();
        QVERIFY(!model.isLoading());
        model.load(QUrl(u"https://files.example/a"_qs));
        QCOMPARE(recorder.log.count(u"load https://files.example/a"_qs), 2);
        // The load after the stop reuses the existing view; one was created in all.
        QCOMPARE(model.webViewsCreated(), 1);
    }

    void veilFollowsTheLastAddress()
    {
        Recorder recorder;
        PublishedFilePreviewModel model(recorder.factory());
        model.load(QUrl(u"https://files.example/a"_qs));
        model.load(QUrl(u"https://files.example/b"_qs));
        // Both loads go through this one driver, so reports for either address arrive at the same
        // place and have to be told apart by the address.
        RecordingDriver *driver = recorder.drivers.constFirst();
        // The older navigation's end, cancelled or not, keeps the newer veil.
        driver->ended(u"https://files.example/a"_qs, true);
        driver->ended(u"https://files.example/a"_qs, false);
        // Reports take effect through the event loop. It has to run before the check, or the veil
        // would still be up simply because nothing was delivered yet.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(model.isLoading());
        // A failed navigation just loses its veil.
        driver->ended(u"https://files.example/b"_qs, false);
        QVERIFY(model.isLoading()); // reported through the event loop
        // The limit is generous for slow machines; the macro goes on as soon as the condition
        // holds.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);

        // Reloading raises the veil at once and keeps the last address, so an end reported for "b"
        // lowers it again.
        model.reload();
        QVERIFY(model.isLoading());
        QCOMPARE(recorder.log.last(), u"reload"_qs);
        driver->ended(u"https://files.example/b"_qs, false);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
    }

    void teardownDuringALoad()
    {
        Recorder recorder;
        // Held by pointer so that the test can destroy the model in the middle, below.
        auto model = std::make_unique<PublishedFilePreviewModel>(recorder.factory());
        model->load(QUrl(u"https://files.example/a"_qs));
        RecordingDriver *first = recorder.drivers.constFirst();
        // Copied before the teardown, since the driver may be gone afterwards and `first` must not
        // be used then. The copy plays a view that reports late.
        auto ended = first->ended;
        model->teardown();
        // Skips the load entry. The order counts: the running load is stopped first, then the page
        // is blanked.
        QCOMPARE(recorder.log.mid(1), (QStringList {u"stop"_qs, u"blank"_qs}));
        QVERIFY(!model->isLoading());
        QVERIFY(!model->hasWebView());
        QSignalSpy loading(model.get(), &PublishedFilePreviewModel::isLoadingChanged);

        // A report of the released view changes nothing, now or later.
        if (ended)
            ended(u"https://files.example/a"_qs, false);
        // The same address as before, on purpose: the late report names it too, so comparing
        // addresses is not enough to tell the old view from the new one.
        model->load(QUrl(u"https://files.example/a"_qs));
        QCOMPARE(model->webViewsCreated(), 2);
        // One change, from idle to loading. Had the late report been accepted, a second would
        // follow once the queued work runs.
        QCOMPARE(loading.count(), 1);
        // Delivers whatever the late report may have queued, so that the next check covers its
        // delayed effect as well.
        test::runQueuedWork();
        QVERIFY(model->isLoading());

        // The model goes while a report is on its way.
        recorder.drivers.last()->ended(u"https://files.example/a"_qs, false);
        // Destroyed before the event loop runs again, so the report just made is still
        // undelivered.
        model.reset();
        // Gives the loop time to deliver what is left. A report that still reached for the model
        // would do so here, within this test.
        QTest::qWait(10);
    }

    // With no view there is nothing to reload and none is created for it. The veil must stay down,
    // because no navigation would ever end and lift it.
    void reloadWithoutAView()
    {
        Recorder recorder;
        PublishedFilePreviewModel model(recorder.factory());
        model.reload();
        QVERIFY(!model.isLoading());
        QVERIFY(recorder.log.isEmpty());
    }
};

// Supplies a main function that creates the application object first; initTestCase dereferences
// it, and the queued reports need its event loop.
QTEST_MAIN(TestPublishedPresentation)
#include "tst_published_presentation.moc"
