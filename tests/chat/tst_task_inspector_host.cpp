// The chat screen's task inspector host: the panel's inputs from the
// screen, the resize handle's width rules, and the resource actions (copy,
// open at the source, show in the file manager, paste into the composer,
// side chat, close).
#include "chat/ChatModelFixture.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/TaskInspectorHost.h"
#include "design/feedback/ToastManager.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotimer.h>

#include <chrono>

// Lets a SessionResource be a column of a Qt Test table. The macro specialises a Qt template, so
// it has to stand outside every namespace and name the type in full.
Q_DECLARE_METATYPE(vantor::SessionResource)

using namespace vantor;
using namespace std::chrono_literals;
using chattest::Fixture;
using Kind = SessionResource::Kind;
using Source = SessionResource::Source;

namespace {

// The URL and the path are independent of each other: a deliverable here has a path and an empty
// URL, a link a URL and no path. The tests depend on which of the two is present.
SessionResource res(const QString &id, Kind kind, Source source, const QString &url,
                    std::optional<QString> path = std::nullopt)
{
    SessionResource r;
    r.id = id;
    r.kind = kind;
    r.source = source;
    r.url = url;
    r.filePath = std::move(path);
    return r;
}

// Encodes a real image, so that what the fake downloader returns can be decoded as a picture.
// QBuffer writes straight into the byte array, which is complete once save returns.
QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The order of the members matters. The view takes pointers to the fixture's model and defaults,
// so the fixture comes first, and the host comes after the view and the caches. Destruction runs
// the other way round, so the host goes before the view it was given.
struct Screen
{
    Fixture f;
    DaemonChatView view {&f.model, &f.defaults};
    design::ToastManager toast;
    ResourceThumbnailCache images;
    DeliverableThumbnailCache files;
    TaskInspectorHost host;
    QList<QUrl> opened;
    QStringList revealed;
    QStringList copied;

    explicit Screen(double width = 1200)
    {
        view.setScreenWidth(width);
        view.setToast(&toast);
        view.setResourceCaches(&images, &files);
        // Recorders take the place of the desktop calls, so no browser, file manager or clipboard
        // is involved. They capture this, so a Screen must not be copied or moved.
        InspectorDesktop desktop;
        desktop.openURL = [this](const QUrl &u) { opened.append(u); };
        desktop.revealFile = [this](const QString &p) { revealed.append(p); };
        desktop.copyText = [this](const QString &t) { copied.append(t); };
        host.setDesktop(desktop);
        host.setView(&view);
    }
    // The messages in the order the toast manager holds them; the tests compare them with text
    // keys such as "Resources.Toast.URLCopied".
    QStringList toasts() const
    {
        QStringList out;
        for (const design::ToastItem &item : toast.items())
            out.append(item.message);
        return out;
    }
};

// The desktop's file manager on the test's private session bus.
class MockFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per call, so the size counts the calls and each entry holds the URIs of one of
    // them.
    QList<QStringList> shown;

public Q_SLOTS:
    // The slot is the D-Bus method itself: its name, its arguments and the interface named above
    // have to match what a caller sends, or the call does not arrive.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

} // namespace

// Each test builds its own Screen, so widths, toasts and recorded calls start out empty. Results
// that arrive through the event loop are waited for with a limit of 20 s.
class TestTaskInspectorHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows lie around a floor of 280 and a maximum of 380. A stored 200 starts the drag at 280
    // and a stored 500 at 380, so the handle moves from the width on screen. Proposals of 900 and
    // 100 end at 380 and 280.
    void widths_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("proposed");
        QTest::addColumn<double>("clamped");
        QTest::newRow("stored below the floor") << 200.0 << 280.0 << 300.0 << 300.0;
        QTest::newRow("stored above the maximum") << 500.0 << 380.0 << 900.0 << 380.0;
        QTest::newRow("proposed below the floor") << 340.0 << 340.0 << 100.0 << 280.0;
    }
    void widths()
    {
        QFETCH(double, stored);
        QFETCH(double, origin);
        QFETCH(double, proposed);
        QFETCH(double, clamped);
        // A 760-point screen leaves the inspector 380 at most.
        Screen s(760);
        // The stored width may lie outside the limits. Reading the drag origin brings it into
        // range without writing it back, which the storage check further down depends on.
        s.view.setInspectorWidthStorage(stored);
        QCOMPARE(s.host.dragOrigin(), origin);
        QCOMPARE(s.host.clamp(proposed), clamped);
        // Sets the live width only, so the storage is not written on every movement.
        s.host.updateWidth(s.host.clamp(proposed));
        // Not stored until the release.
        QCOMPARE(s.view.inspectorWidthStorage(), stored);
        // The release writes the live width to the storage and then clears it, so the view goes
        // back to the stored value.
        s.host.commit();
        QCOMPARE(s.view.inspectorWidthStorage(), clamped);
        QCOMPARE(s.view.liveInspectorWidth(), std::nullopt);
    }
    // With no updateWidth before it, commit has no live width to write. The key has to stay
    // absent, or a mere click would fix the current width as the person's choice.
    void clickWithoutMovementStoresNothing()
    {
        Screen s(760);
        s.host.commit();
        QVERIFY(!s.f.defaults.contains(QString::fromLatin1(DaemonChatView::inspectorWidthKey)));
    }

    // A resource with a path puts that on the clipboard even though it has a URL as well; the URL
    // is used when there is no path. Both show the same toast.
    void copyPutsThePathFirst()
    {
        Screen s;
        s.host.copyURL(res(u"a"_qs, Kind::image, Source::attachmentImage,
                           u"https://e.test/a.png"_qs, u"/w/a.png"_qs));
        s.host.copyURL(res(u"b"_qs, Kind::link, Source::remoteURL, u"https://e.test/b"_qs));
        QCOMPARE(s.copied, (QStringList {u"/w/a.png"_qs, u"https://e.test/b"_qs}));
        QCOMPARE(s.toasts(),
                 (QStringList {u"Resources.Toast.URLCopied"_qs, u"Resources.Toast.URLCopied"_qs}));
    }

    // Two conditions have to hold: the source is a remote URL, and its text begins with http or
    // https in lower case.
    void openAtTheSource_data()
    {
        QTest::addColumn<SessionResource>("resource");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << res(u"a"_qs, Kind::link, Source::remoteURL,
                                      u"https://e.test/x"_qs)
                               << true;
        QTest::newRow("http") << res(u"a"_qs, Kind::link, Source::remoteURL, u"http://e.test/x"_qs)
                              << true;
        // QUrl turns a scheme into lower case, so the refusal shows that the text is checked as it
        // was written, before it is parsed.
        QTest::newRow("capital scheme")
                << res(u"a"_qs, Kind::link, Source::remoteURL, u"HTTP://e.test/x"_qs) << false;
        QTest::newRow("file URL") << res(u"a"_qs, Kind::link, Source::remoteURL,
                                         u"file:///etc/passwd"_qs)
                                  << false;
        QTest::newRow("mail") << res(u"a"_qs, Kind::link, Source::remoteURL, u"mailto:a@e.test"_qs)
                              << false;
        QTest::newRow("data URL image")
                << res(u"a"_qs, Kind::image, Source::dataURL, u"data:image/png;base64,AA"_qs)
                << false;
        // The scheme alone is not enough: the same kind of address is refused when the resource is
        // an attachment.
        QTest::newRow("https, but not remote")
                << res(u"a"_qs, Kind::image, Source::attachmentImage, u"https://e.test/x"_qs)
                << false;
    }
    void openAtTheSource()
    {
        QFETCH(SessionResource, resource);
        QFETCH(bool, opens);
        Screen s;
        s.host.openOriginal(resource);
        QCOMPARE(s.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(s.opened.first(), QUrl(resource.url));
    }

    // The link has no path, so nothing is revealed and its URL is not used in place of one. Only
    // the deliverable's path is recorded.
    void showInFileManager()
    {
        Screen s;
        s.host.showInFileManager(res(u"a"_qs, Kind::link, Source::remoteURL, u"https://e.test"_qs));
        s.host.showInFileManager(
                res(u"b"_qs, Kind::file, Source::deliverable, QString(), u"/w/r.md"_qs));
        QCOMPARE(s.revealed, QStringList {u"/w/r.md"_qs});
    }

    void showInFileManagerReachesTheFileManager()
    {
        // A named connection of its own, so the mock can later be taken off the bus without
        // touching the connection the host uses.
        QDBusConnection service =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mock-file-manager"_qs);
        MockFileManager mock;
        // The object is registered before the service name, so that whoever sees the name also
        // finds the object behind it.
        QVERIFY(service.registerObject(u"/org/freedesktop/FileManager1"_qs, &mock,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(u"org.freedesktop.FileManager1"_qs));
        Screen s;
        // The standard desktop: the file manager over the session bus.
        s.host.setDesktop(InspectorDesktop::standard());
        // The blank, the "$" and the parentheses have to survive the trip: the path travels as a
        // URI and must come back unchanged from toLocalFile.
        const QString path = u"/tmp/report q3 $(x).md"_qs;
        s.host.showInFileManager(res(u"d"_qs, Kind::file, Source::deliverable, QString(), path));
        QTRY_COMPARE_WITH_TIMEOUT(mock.shown.size(), 1, 20000);
        QCOMPARE(QUrl(mock.shown[0].value(0)).toLocalFile(), path);
        // A runnable file a click would open is selected there instead.
        QTemporaryDir dir;
        // The file gets a script's name and first line but no execute permission, so being treated
        // as runnable does not hinge on that permission.
        const QString script = dir.filePath(u"setup.sh"_qs);
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        ResourcesInspectorModel &panel = *s.host.inspector();
        panel.setResources({res(u"s"_qs, Kind::file, Source::attachmentFile, QString(), script)});
        // The tap names the card by its resource id, so the resources have to be set first.
        panel.handleCardTap(u"s"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(mock.shown.size(), 2, 20000);
        QCOMPARE(QUrl(mock.shown[1].value(0)).toLocalFile(), script);
        // The mock is a local object. The name is given up and the connection closed, so that
        // later calls do not look for it there.
        service.unregisterService(u"org.freedesktop.FileManager1"_qs);
        QDBusConnection::disconnectFromBus(u"mock-file-manager"_qs);
    }

    void pastesStoreInCompletionOrder()
    {
        Screen s;
        // The first image arrives after the second.
        s.images.setDownloader([](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            // The address is taken by value and the lambda captures nothing. The coroutine goes on
            // after its wait, when a reference to the caller's string, or a capture of a lambda
            // already gone, might no longer be valid.
            const bool slow = url.contains(u"slow");
            co_await QCoro::sleepFor(slow ? 150ms : 10ms);
            co_return png(slow ? 4 : 2);
        });
        s.view.toggleInspector();
        QVERIFY(s.view.showResourcesInspector());
        // Created before the first paste, so that neither of the two signals can be missed.
        QSignalSpy injections(&s.view, &DaemonChatView::pendingImageInjectionChanged);
        s.host.pasteToComposer(
                res(u"slow"_qs, Kind::image, Source::remoteURL, u"https://e.test/slow.png"_qs));
        // The paste closes the inspector at once, without waiting for the download.
        QVERIFY(!s.view.showResourcesInspector());
        s.host.pasteToComposer(
                res(u"fast"_qs, Kind::image, Source::remoteURL, u"https://e.test/p/fast.JPG"_qs));
        // The fast image arrives after about 10 ms and the slow one after about 150 ms, although
        // slow was asked for first. Each injection replaces the one before, so the test has to
        // wait for both before it looks at the result.
        QTRY_COMPARE_WITH_TIMEOUT(injections.size(), 2, 20000);
        // The slower paste came last and stays.
        QCOMPARE(s.view.pendingImageInjection()->filename, u"slow.png"_qs);
        QCOMPARE(s.view.pendingImageInjection()->mimeType, u"image/png"_qs);
        QVERIFY(s.view.composerFocused());
        QVERIFY(s.toasts().isEmpty());
    }

    void pasteFailures()
    {
        Screen s;
        s.images.setDownloader(
                [](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; });
        s.view.toggleInspector();
        // Not an image: nothing, and the inspector stays.
        s.host.pasteToComposer(res(u"l"_qs, Kind::link, Source::remoteURL, u"https://e.test"_qs));
        // A link is turned away before anything is changed, whereas an image closes the inspector
        // as soon as it is pasted.
        QVERIFY(s.view.showResourcesInspector());
        s.host.pasteToComposer(
                res(u"i"_qs, Kind::image, Source::remoteURL, u"https://e.test/gone.png"_qs));
        // The download fails later, in the event loop, so the toast is waited for. Once it has
        // appeared, the two checks below can no longer be overtaken by a late image.
        QTRY_COMPARE_WITH_TIMEOUT(s.toasts(), QStringList {u"Resources.Preview.LoadFailed"_qs},
                                  20000);
        QCOMPARE(s.view.pendingImageInjection(), std::nullopt);
        // The focus moves to the composer only with an image that arrived.
        QVERIFY(!s.view.composerFocused());
    }

    void panelFollowsTheScreen()
    {
        Screen s;
        ResourcesInspectorModel &panel = *s.host.inspector();
        // Without a session or messages there is nothing to branch off from, so the panel starts
        // with side chat unavailable.
        QVERIFY(!panel.canOpenSideChat());
        s.f.model.setSupportsConversationContextActions(true);
        s.f.model.setCurrentSessionID(u"S"_qs);
        s.f.model.setMessages({chattest::message(u"S-0"_qs, u"Hello"_qs)});
        // Waited for, since the panel may take over the model's changes only on a later pass of
        // the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(panel.canOpenSideChat(), 20000);
        // A preview asked for by the screen reaches the panel once it shows.
        s.view.previewResource(u"nothing"_qs);
        // Showing the panel takes the request from the view and clears it, even though no resource
        // here has the id "nothing". A request left behind would come up again the next time.
        panel.setShown(true);
        QCOMPARE(s.view.pendingPreviewResourceID(), std::nullopt);
        // Side chat and close go through the screen's state machine.
        QVERIFY(s.view.showResourcesInspector());
        // The side chat takes the inspector's place, and going back brings the inspector up again.
        // The view remembers where it came from, so the host only passes the wish on.
        s.host.openSideChat();
        QVERIFY(s.view.showSideChat());
        QVERIFY(!s.view.showResourcesInspector());
        s.view.sideChatBack();
        QVERIFY(s.view.showResourcesInspector());
        // Closing from the inspector itself leaves nothing to return to, so it stays hidden.
        s.host.close();
        QVERIFY(!s.view.showResourcesInspector());
    }
};

// This test builds the chat screen and its image caches, so it starts a full application, not the
// one without a GUI.
QTEST_MAIN(TestTaskInspectorHost)
#include "tst_task_inspector_host.moc"
