#include "chat/transcript/VantorImageSchemeHandler.h"
#include "platform/WebEngine.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <sys/stat.h>

using namespace vantor;
using Handler = VantorImageSchemeHandler;

namespace {

// What a request heard, in order.
struct Heard
{
    // Unset until the response arrives, so an empty type that was reported can be told from no
    // response at all.
    std::optional<QByteArray> mimeType;
    std::optional<qint64> size;
    QList<QByteArray> chunks;
    int finished = 0;
    QList<Handler::RequestError> failures;
    // Goes up by one with each response, chunk, finish and failure, so one number shows whether
    // anything more was heard.
    int calls = 0;
    // When false, chunks wait in `untaken` until the test takes them.
    bool takeAtOnce = true;
    // Entries stay in the list after being called, so index i - 1 belongs to chunk i and a
    // callback can be called a second time.
    QList<std::function<void()>> untaken;

    bool ended() const { return finished > 0 || !failures.isEmpty(); }
    QByteArray bytes() const
    {
        QByteArray all;
        for (const QByteArray &chunk : chunks)
            all.append(chunk);
        return all;
    }
};

// Holds what it heard weakly: a chunk's "taken" callback kept in `untaken`
// holds the request's task, which holds this request, so a strong hold would
// keep all of them alive for ever once the test ends.
class FakeRequest : public Handler::Request
{
public:
    FakeRequest(QUrl url, const std::shared_ptr<Heard> &heard)
        : m_url(std::move(url))
        , m_heard(heard)
    {
    }
    QUrl url() const override { return m_url; }
    void didReceiveResponse(const QByteArray &mimeType, qint64 size) override
    {
        if (const auto heard = m_heard.lock()) {
            ++heard->calls;
            heard->mimeType = mimeType;
            heard->size = size;
        }
    }
    void didReceiveData(const QByteArray &chunk, std::function<void()> taken) override
    {
        const auto heard = m_heard.lock();
        if (!heard)
            return;
        ++heard->calls;
        heard->chunks.append(chunk);
        // The callback runs inside didReceiveData here, before the handler gets control back, so
        // the handler has to cope with that order. The chunk is recorded first.
        if (heard->takeAtOnce)
            taken();
        else
            heard->untaken.append(std::move(taken));
    }
    void didFinish() override
    {
        if (const auto heard = m_heard.lock()) {
            ++heard->calls;
            ++heard->finished;
        }
    }
    void didFail(Handler::RequestError error) override
    {
        if (const auto heard = m_heard.lock()) {
            ++heard->calls;
            heard->failures.append(error);
        }
    }

private:
    QUrl m_url;
    std::weak_ptr<Heard> m_heard;
};

// Makes each letter depend on its position, with a shift by one letter every 251 bytes, so chunks
// that are swapped, repeated or lost show up in a comparison. With chunks of 262144 bytes the
// first starts with 'a', the second with 'k' ((262144 * 7 + 1044) % 26 = 10) and the third with
// 'u'.
QByteArray pattern(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (qint64 i = 0; i < size; ++i)
        bytes.append(char('a' + (i * 7 + i / 251) % 26));
    return bytes;
}

} // namespace

class TestImageSchemeHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusedRegistrations_data();
    void refusedRegistrations();
    void registrationAndLookup();
    void lookupRefusals_data();
    void lookupRefusals();
    void streamsInChunks_data();
    void streamsInChunks();
    void notFound();
    void readsOneChunkAhead();
    void stopBeforeStreaming();
    void stopWhileStreaming();
    void removeAllEntriesKeepsRunningRequests();
    void imageData();
    void throughWebPage();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    std::shared_ptr<Heard> start(Handler &handler, const QString &url,
                                 std::shared_ptr<FakeRequest> *request = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder without symbolic links, which registration refuses.
    QString m_root;
};

// Qt Test calls this before each test function and again for each data row, so files and links of
// one row cannot collide with the next. Replacing the pointer deletes the previous folder.
void TestImageSchemeHandler::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The temporary path may itself lead through a link, as /var does on macOS; registering files
    // below it would then be refused.
    m_root = QFileInfo(m_dir->path()).canonicalFilePath();
}

// Returns the path even when writing failed and just logs a warning, because QVERIFY contains a
// plain return and cannot be used in a function with a result. The file is closed on return, so
// its bytes are written out before it is registered.
QString TestImageSchemeHandler::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_root + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "cannot write" << path;
    return path;
}

// The caller has to keep the returned Heard: the request refers to it weakly, and dropping it
// silences the request. The optional out parameter hands back the request, whose address stopTask
// needs. Tests that hold chunks back build the request themselves, to clear takeAtOnce before
// startTask.
std::shared_ptr<Heard> TestImageSchemeHandler::start(Handler &handler, const QString &url,
                                                     std::shared_ptr<FakeRequest> *request)
{
    auto heard = std::make_shared<Heard>();
    auto fake = std::make_shared<FakeRequest>(QUrl(url), heard);
    if (request)
        *request = fake;
    handler.startTask(fake);
    return heard;
}

void TestImageSchemeHandler::refusedRegistrations_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path"); // "@" stands for the test folder

    QTest::newRow("empty id") << ""
                              << "@/a.png";
    QTest::newRow("empty path") << "a"
                                << "";
    QTest::newRow("relative") << "a"
                              << "images/a.png";
    // Resolves to the existing a.png, so the ".." alone is what gets it refused.
    QTest::newRow("parent inside") << "a"
                                   << "@/sub/../a.png";
    QTest::newRow("parent at the end") << "a"
                                       << "@/sub/..";
    QTest::newRow("link to the file") << "a"
                                      << "@/link.png";
    // The link is a folder on the way and a.png itself is a regular file, so checking the last
    // part of the path would not be enough.
    QTest::newRow("through a linked folder") << "a"
                                             << "@/linked/a.png";
    QTest::newRow("folder") << "a"
                            << "@/sub";
    QTest::newRow("missing") << "a"
                             << "@/nothing.png";
    QTest::newRow("device") << "a"
                            << "/dev/null";
    // Opening a pipe for reading blocks until a writer appears, and none does here, so it has to
    // be refused without a blocking open.
    QTest::newRow("pipe") << "a"
                          << "@/pipe";
}

void TestImageSchemeHandler::refusedRegistrations()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    const QString &root = m_root;
    writeFile(u"a.png"_qs, "png");
    QVERIFY(QDir(root).mkpath(u"sub"_qs));
    QVERIFY(QFile::link(root + u"/a.png", root + u"/link.png"));
    QVERIFY(QFile::link(root, root + u"/linked"));
    QCOMPARE(::mkfifo(QFile::encodeName(root + u"/pipe").constData(), 0600), 0);

    Handler handler;
    path.replace(u'@', root);
    QCOMPARE(handler.registerAttachment(id, path, u"image/png"_qs), std::nullopt);
    // The file itself is accepted.
    QVERIFY(handler.registerAttachment(u"a"_qs, root + u"/a.png", u"image/png"_qs));
}

void TestImageSchemeHandler::registrationAndLookup()
{
    Handler handler;
    const QString first = writeFile(u"first.png"_qs, "1");
    const QString second = writeFile(u"second.png"_qs, "2");

    QCOMPARE(handler.registerAttachment(u"a b"_qs, first, u"image/png"_qs),
             u"vantor-image://attachment/a%20b"_qs);
    QCOMPARE(handler.lookupEntry(QUrl(u"vantor-image://attachment/a%20b"_qs)),
             Handler::Entry({first, u"image/png"_qs}));
    // Scheme and host in any case; ids with "/", "%" and non-ASCII letters.
    QCOMPARE(handler.lookupEntry(QUrl(u"VANTOR-IMAGE://Attachment/a%20b"_qs))->filePath, first);
    // The slash stays as it is, "%" becomes %25, the space %20, and the one letter outside ASCII
    // its three UTF-8 bytes E6 97 A5. Decoding has to give back the same id, and the empty type is
    // kept as given.
    const auto odd = handler.registerAttachment(u"x/y%z 日"_qs, first, QString());
    QCOMPARE(odd, u"vantor-image://attachment/x/y%25z%20%E6%97%A5"_qs);
    QCOMPARE(handler.lookupEntry(QUrl(*odd)), Handler::Entry({first, QString()}));

    // The same id again serves the second file.
    QVERIFY(handler.registerAttachment(u"a b"_qs, second, u"image/gif"_qs));
    QCOMPARE(handler.lookupEntry(QUrl(u"vantor-image://attachment/a%20b"_qs)),
             Handler::Entry({second, u"image/gif"_qs}));

    handler.removeAllEntries();
    QCOMPARE(handler.lookupEntry(QUrl(u"vantor-image://attachment/a%20b"_qs)), std::nullopt);
}

void TestImageSchemeHandler::lookupRefusals_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("other scheme") << "https://attachment/a";
    QTest::newRow("other host") << "vantor-image://other/a";
    QTest::newRow("no id") << "vantor-image://attachment/";
    QTest::newRow("unknown id") << "vantor-image://attachment/b";
    QTest::newRow("not UTF-8") << "vantor-image://attachment/%FF";
    // E3 81 are the first two bytes of a three-byte letter. A decoder that dropped the incomplete
    // tail would be left with "a", which is registered, and serve the wrong file.
    QTest::newRow("UTF-8 cut off at the end") << "vantor-image://attachment/a%E3%81";
}

void TestImageSchemeHandler::lookupRefusals()
{
    QFETCH(QString, url);
    Handler handler;
    QVERIFY(handler.registerAttachment(u"a"_qs, writeFile(u"a.png"_qs, "a"), u"image/png"_qs));
    QCOMPARE(handler.lookupEntry(QUrl(url)), std::nullopt);
}

void TestImageSchemeHandler::streamsInChunks_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("chunks");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("empty file") << qint64(0) << QList<qint64> {} << "image/png";
    QTest::newRow("one byte") << qint64(1) << QList<qint64> {1} << "image/png";
    // No empty second chunk may follow when the size is a multiple of the chunk size.
    QTest::newRow("one chunk exactly")
            << Handler::chunkSize << QList<qint64> {Handler::chunkSize} << "image/png";
    // 600000 - 2 * 262144 = 75712 bytes are left for the last chunk.
    QTest::newRow("three chunks") << qint64(600000)
                                  << QList<qint64> {Handler::chunkSize, Handler::chunkSize, 75712}
                                  << "image/jpeg";
    QTest::newRow("no type") << qint64(10) << QList<qint64> {10} << "";
}

void TestImageSchemeHandler::streamsInChunks()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, chunks);
    QFETCH(QString, mimeType);

    Handler handler;
    const QByteArray bytes = pattern(size);
    const auto url = handler.registerAttachment(u"img"_qs, writeFile(u"f"_qs, bytes), mimeType);
    QVERIFY(url);
    const auto heard = start(handler, *url);
    QTRY_VERIFY_WITH_TIMEOUT(heard->ended(), 20000);
    // An unset optional is not equal to an empty byte array, so the row without a type also proves
    // that a response came.
    QCOMPARE(heard->mimeType, mimeType.toUtf8());
    QCOMPARE(heard->size, size);
    QList<qint64> sizes;
    for (const QByteArray &chunk : heard->chunks)
        sizes.append(chunk.size());
    QCOMPARE(sizes, chunks);
    QCOMPARE(heard->bytes(), bytes);
    QCOMPARE(heard->finished, 1);
    QVERIFY(heard->failures.isEmpty());
}

void TestImageSchemeHandler::notFound()
{
    Handler handler;
    const QString path = writeFile(u"gone.png"_qs, "x");
    const QString url = *handler.registerAttachment(u"gone"_qs, path, u"image/png"_qs);
    const QString linked = writeFile(u"linked.png"_qs, "y");
    const QString linkedURL = *handler.registerAttachment(u"linked"_qs, linked, u"image/png"_qs);

    // An unknown id fails at once.
    const auto unknown = start(handler, u"vantor-image://attachment/other"_qs);
    // Checked without running the event loop: the failure is delivered inside startTask.
    QCOMPARE(unknown->failures, QList {Handler::RequestError::urlNotFound});
    QCOMPARE(unknown->calls, 1);

    // A file deleted, or turned into a link, after registration.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::remove(linked));
    // The link's target is written on the next line, so the link leads to a readable file and is
    // refused for being a link, not for being broken.
    QVERIFY(QFile::link(m_root + u"/elsewhere", linked));
    writeFile(u"elsewhere"_qs, "z");
    for (const QString &gone : {url, linkedURL}) {
        const auto heard = start(handler, gone);
        QTRY_VERIFY_WITH_TIMEOUT(heard->ended(), 20000);
        QCOMPARE(heard->failures, QList {Handler::RequestError::urlNotFound});
        QCOMPARE(heard->calls, 1);
    }
}

void TestImageSchemeHandler::readsOneChunkAhead()
{
    // Until the request takes a chunk nothing more is read, so a slow page
    // holds one chunk per image, not the file.
    Handler handler;
    const QByteArray bytes = pattern(3 * Handler::chunkSize);
    const QString url = *handler.registerAttachment(u"big"_qs, writeFile(u"big"_qs, bytes), {});
    auto heard = std::make_shared<Heard>();
    heard->takeAtOnce = false;
    // The test keeps no reference to the request, so the running task has to keep it alive.
    handler.startTask(std::make_shared<FakeRequest>(QUrl(url), heard));
    QTRY_COMPARE_WITH_TIMEOUT(heard->chunks.size(), 1, 20000);
    test::runQueuedWork();
    QCOMPARE(heard->chunks.size(), 1);
    for (int i = 1; i <= 3; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(heard->untaken.size(), i, 20000);
        heard->untaken.at(i - 1)();
        // Taking a chunk twice reads no extra chunk.
        heard->untaken.at(i - 1)();
    }
    QTRY_COMPARE_WITH_TIMEOUT(heard->finished, 1, 20000);
    QCOMPARE(heard->chunks.size(), 3);
    QCOMPARE(heard->bytes(), bytes);
}

void TestImageSchemeHandler::stopBeforeStreaming()
{
    Handler handler;
    const QString url = *handler.registerAttachment(u"a"_qs, writeFile(u"a"_qs, pattern(1000)), {});
    std::shared_ptr<FakeRequest> request;
    const auto heard = start(handler, url, &request);
    // No event loop ran since startTask, so the stop comes before anything was delivered.
    handler.stopTask(request.get());
    // Silence has no signal to wait for, so a fixed pause gives stray callbacks time to arrive.
    QTest::qWait(300);
    QCOMPARE(heard->calls, 0);
    // Stopping again, or a request never started, is harmless.
    handler.stopTask(request.get());
    handler.stopTask(nullptr);
}

void TestImageSchemeHandler::stopWhileStreaming()
{
    Handler handler;
    const QString url =
            *handler.registerAttachment(u"a"_qs, writeFile(u"a"_qs, pattern(600000)), {});
    auto heard = std::make_shared<Heard>();
    heard->takeAtOnce = false;
    auto request = std::make_shared<FakeRequest>(QUrl(url), heard);
    handler.startTask(request);
    QTRY_COMPARE_WITH_TIMEOUT(heard->chunks.size(), 1, 20000);
    const int calls = heard->calls;

    handler.stopTask(request.get());
    // The answer to a chunk can come after the stop. It must not start the next read.
    heard->untaken.first()();
    QTest::qWait(300);
    QCOMPARE(heard->calls, calls);
    QCOMPARE(heard->finished, 0);
    QVERIFY(heard->failures.isEmpty());
}

void TestImageSchemeHandler::removeAllEntriesKeepsRunningRequests()
{
    Handler handler;
    // Two chunks, 262144 and 137856 bytes, so one is still unread when the entries are removed.
    const QByteArray bytes = pattern(400000);
    const QString url = *handler.registerAttachment(u"a"_qs, writeFile(u"a"_qs, bytes), {});
    auto heard = std::make_shared<Heard>();
    heard->takeAtOnce = false;
    handler.startTask(std::make_shared<FakeRequest>(QUrl(url), heard));
    QTRY_COMPARE_WITH_TIMEOUT(heard->untaken.size(), 1, 20000);

    // The running request has to go on from what it holds itself, as its entry is gone.
    handler.removeAllEntries();
    heard->takeAtOnce = true;
    heard->untaken.first()();
    QTRY_COMPARE_WITH_TIMEOUT(heard->finished, 1, 20000);
    QCOMPARE(heard->bytes(), bytes);
    // A new request for the removed id is not found.
    const auto later = start(handler, url);
    QCOMPARE(later->failures, QList {Handler::RequestError::urlNotFound});
}

void TestImageSchemeHandler::imageData()
{
    Handler handler;
    // Sets the length without writing the bytes, which keeps files of the limit's size cheap to
    // make. The id is the file name, and dereferencing relies on the registration having
    // succeeded.
    const auto sized = [&](const QString &name, qint64 size) {
        const QString path = m_root + u"/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qWarning() << "cannot size" << path;
        return *handler.registerAttachment(name, path, {});
    };
    // The limit is inclusive: exactly imageDataLimit bytes come back whole, one byte more gives
    // nothing.
    const QString atLimit = sized(u"limit"_qs, Handler::imageDataLimit);
    const QString overLimit = sized(u"over"_qs, Handler::imageDataLimit + 1);
    const QString small = *handler.registerAttachment(u"small"_qs, writeFile(u"s"_qs, "abc"), {});

    QCOMPARE(test::wait(handler.imageData(small)), QByteArray("abc"));
    const auto whole = test::wait(handler.imageData(atLimit));
    QVERIFY(whole);
    QCOMPARE(whole->size(), Handler::imageDataLimit);
    QCOMPARE(test::wait(handler.imageData(overLimit)), std::nullopt);
    QCOMPARE(test::wait(handler.imageData(u"vantor-image://attachment/unknown"_qs)), std::nullopt);
    QCOMPARE(test::wait(handler.imageData(u"vantor-image://attachment/%zz"_qs)), std::nullopt);
    QCOMPARE(test::wait(handler.imageData(u"::not a url"_qs)), std::nullopt);

    // A file that grew past the bound since it was checked gives nothing.
    QFile grown(m_root + u"/s");
    QVERIFY(grown.open(QIODevice::ReadWrite) && grown.resize(Handler::imageDataLimit + 1));
    grown.close();
    QCOMPARE(test::wait(handler.imageData(small)), std::nullopt);
    QVERIFY(QFile::remove(m_root + u"/s"));
    QCOMPARE(test::wait(handler.imageData(small)), std::nullopt);
}

void TestImageSchemeHandler::throughWebPage()
{
    // Declared before the page so that it is destroyed after it; Qt WebEngine requires a profile
    // to outlive its pages.
    QWebEngineProfile profile;
    Handler handler;
    QVERIFY(vantor::platform::WebEngine::shared().installSchemeHandler(
            &profile, QByteArrayLiteral("vantor-image"), handler.engineHandler()));
    QWebEnginePage page(&profile);
    // The scheme is not a local one (the transcript page is compiled in), so
    // a page from a file reaches it as it reaches remote addresses.
    page.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

    // A text of three chunks, loaded as the page itself, comes back whole.
    QByteArray text;
    // Stops at 700000 bytes or just above, between two and three chunks of 262144. Numbered lines
    // make a lost or swapped chunk visible.
    for (int line = 0; text.size() < 700000; ++line)
        text.append("line " + QByteArray::number(line) + '\n');
    QVERIFY(handler.registerAttachment(u"text file"_qs, writeFile(u"t.txt"_qs, text),
                                       u"text/plain"_qs));
    // Created before load, or an early signal would be missed. It collects both page loads, hence
    // the wait for 2 further down.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl(u"vantor-image://attachment/text%20file"_qs));
    // The web engine's first start is slow on a loaded machine.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 120000);
    QVERIFY(loaded.first().first().toBool());
    std::optional<QString> shown;
    page.toPlainText([&](const QString &plain) { shown = plain; });
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    QCOMPARE(shown->trimmed(), QString::fromLatin1(text).trimmed());

    // An image in a page, and one that is not registered.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString imagePath = m_root + u"/photo.png";
    QVERIFY(image.save(imagePath, "PNG"));
    QVERIFY(handler.registerAttachment(u"photo 1"_qs, imagePath, u"image/png"_qs));
    // Each image writes its result under its own id: the natural size when loaded, "error"
    // otherwise. arg replaces the lowest-numbered marker, here %1 in both addresses, and leaves
    // the %20 in photo%201 alone, so the id decodes to "photo 1". A second arg call would take
    // that %20 for a marker.
    const QString html =
            QStringLiteral(
                    "<html><body><script>window.results = {};"
                    "function done(id, ok) { var i = document.getElementById(id);"
                    " window.results[id] = ok ? i.naturalWidth + 'x' + i.naturalHeight : 'error'; }"
                    "</script>"
                    "<img id='found' src='vantor-image:%1attachment/photo%201' "
                    "onload='done(this.id, true)' onerror='done(this.id, false)'>"
                    "<img id='missing' src='vantor-image:%1attachment/nothing' "
                    "onload='done(this.id, true)' onerror='done(this.id, false)'>"
                    "</body></html>")
                    .arg(u"//"_qs);
    writeFile(u"page.html"_qs, html.toUtf8());
    page.load(QUrl::fromLocalFile(m_root + u"/page.html"));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 60000);
    QVERIFY(loaded.last().first().toBool());
    QJsonObject results;
    // Each poll asks for the results and runs the event loop for 50 ms, as the answer comes
    // asynchronously. A late answer still lands in results, which outlives the lambda, and serves
    // the next poll.
    const auto bothSettled = [&] {
        page.runJavaScript(u"JSON.stringify(window.results)"_qs, [&](const QVariant &value) {
            results = QJsonDocument::fromJson(value.toString().toUtf8()).object();
        });
        QTest::qWait(50);
        return results.size() == 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(bothSettled(), 60000);
    QCOMPARE(results.value("found").toString(), u"300x200"_qs);
    QCOMPARE(results.value("missing").toString(), u"error"_qs);
}

int main(int argc, char **argv)
{
    // The web engine learns its schemes before the application exists.
    Handler::registerUrlScheme();
    // Has to be set before the application object is created to take effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestImageSchemeHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_image_scheme_handler.moc"
