// The preview pages in a real web view: the sandbox page served through the
// preview scheme, the pinned libraries reached from the sandboxed frame, and
// what the policy refuses (scripts from elsewhere, forms).
#include "chat/ResourceServer.h"
#include "chat/inspector/DeliverablePreviewPages.h"
#include "chat/inspector/DeliverablePreviewSchemeHandler.h"
#include "platform/WebEngine.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace vantor;
namespace Pages = DeliverablePreviewPages;

namespace {

// Keeps the console lines of every frame.
class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // One entry for each console message, in order of arrival. QStringList::contains compares
    // whole entries, so a search for part of a message has to join the lines first.
    QStringList lines;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        lines.append(message);
    }
};

} // namespace

class TestDeliverablePreviewWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libraryAddresses()
    {
        QCOMPARE(DeliverablePreviewSchemeHandler::libraryResource(QUrl(
                         u"vantor-lib://scripts/npm/markdown-it@14/dist/markdown-it.min.js"_qs)),
                 u":/Vantor/Chat/PreviewLibraries/npm/markdown-it@14/dist/markdown-it.min.js"_qs);
        // Each address breaks one rule: a path that climbs out with "..", another host, a query,
        // another scheme, and a path that names no file. An empty result is the refusal.
        for (const char *refused :
             {"vantor-lib://scripts/npm/markdown-it@14/dist/../../../x",
              "vantor-lib://elsewhere/npm/markdown-it@14/dist/markdown-it.min.js",
              "vantor-lib://scripts/npm/markdown-it@14/dist/markdown-it.min.js?x=1",
              "https://scripts/npm/markdown-it@14/dist/markdown-it.min.js",
              "vantor-lib://scripts/"})
            QVERIFY2(DeliverablePreviewSchemeHandler::libraryResource(
                             QUrl(QString::fromLatin1(refused)))
                             .isEmpty(),
                     refused);
        // Every library the pages name is compiled in.
        const PreviewOrigins origins = PreviewOrigins::standard();
        // The origins end without a slash and the paths begin with one, so joining them gives a
        // complete address. Checking that the resource exists catches a library whose version was
        // changed in the page but not in the resources.
        for (const QString &path : {u"/npm/markdown-it@14/dist/markdown-it.min.js"_qs,
                                    u"/npm/mammoth@1.6.0/mammoth.browser.min.js"_qs,
                                    u"/npm/xlsx@0.18.5/dist/xlsx.full.min.js"_qs})
            QVERIFY(QFile::exists(DeliverablePreviewSchemeHandler::libraryResource(
                    QUrl(origins.scriptOrigin + path))));
        QVERIFY(QFile::exists(DeliverablePreviewSchemeHandler::libraryResource(
                QUrl(origins.moduleOrigin + origins.presentationModulePath))));
    }
    void publishedPagesAreBounded()
    {
        DeliverablePreviewSchemeHandler handler;
        const QUrl first = handler.publish(u"a"_qs);
        QCOMPARE(first.scheme(), u"vantor-preview"_qs);
        // Five pages are published in total, but the handler holds at most four, so the oldest
        // one, "a", is dropped.
        for (int i = 0; i < 4; ++i)
            handler.publish(u"b"_qs);
        QCOMPARE(handler.pageCount(), 4);
        // Withdrawing a page that was already dropped must change nothing; in particular it must
        // not remove one of the four still held.
        handler.withdraw(first);
        QCOMPARE(handler.pageCount(), 4);
    }
    void sandboxedFrameUsesOnlyTheLibraries()
    {
        // A real server, so that the refusal can be told from a script that merely failed to load:
        // the route would answer, and the server counts the requests for it.
        ResourceServer elsewhere;
        elsewhere.setRoute(u"/evil.js"_qs, {200, "console.log('evil ran')"});
        QWebEngineProfile profile;
        DeliverablePreviewSchemeHandler handler;
        QVERIFY(handler.install(&profile));
        // The page is declared after its profile and so is destroyed before it, as Qt WebEngine
        // requires.
        ConsolePage page(&profile);
        const PreviewOrigins origins = PreviewOrigins::standard();
        // The probe logs one line per question. Classic scripts run in document order, so by the
        // time the inline script logs anything, the script from elsewhere has either run or been
        // refused. The module import is asynchronous and logs last, whether it succeeds or fails.
        const QString inner = u"<!DOCTYPE html><html><body><p>a &amp; b</p>"
                              "<script src=\""_qs
                + origins.scriptOrigin
                + u"/npm/markdown-it@14/dist/markdown-it.min.js\"></script>"
                  "<script src=\""_qs
                + origins.scriptOrigin
                + u"/npm/xlsx@0.18.5/dist/xlsx.full.min.js\"></script>"
                  "<script src=\""_qs
                + elsewhere.url(u"/evil.js"_qs)
                + u"\"></script>"
                  "<script>console.log('md:' + typeof window.markdownit);"
                  "console.log('xlsx:' + typeof XLSX);"
                  "console.log('origin:' + window.origin);"
                  "console.log('text:' + document.querySelector('p').textContent);"
                  "import('"_qs
                + origins.moduleOrigin + origins.presentationModulePath
                + u"').then(function(m){console.log('pptx:' + typeof m.PptxViewer.open);},"
                  "function(e){console.log('pptx failed:' + e);});"
                  "</script></body></html>"_qs;
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(handler.publish(Pages::sandboxedPreviewPage(inner, u"probe.html"_qs, origins)));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 120000);
        QVERIFY(loaded.first().first().toBool());
        // The import can settle after loadFinished, so its line is waited for separately.
        // Accepting the failure line too ends the wait early, and the check for "pptx:function"
        // below then fails without the full timeout.
        QTRY_VERIFY_WITH_TIMEOUT(page.lines.contains(u"pptx:function"_qs)
                                         || page.lines.join(u'\n').contains(u"pptx failed"_qs),
                                 60000);
        QVERIFY2(page.lines.contains(u"md:function"_qs), qPrintable(page.lines.join(u'\n')));
        QVERIFY(page.lines.contains(u"xlsx:object"_qs));
        QVERIFY(page.lines.contains(u"pptx:function"_qs));
        // A sandboxed frame without same-origin rights has an opaque origin, which scripts see as
        // "null".
        QVERIFY(page.lines.contains(u"origin:null"_qs));
        // The inner page is escaped to go into the frame and must be unescaped exactly once. One
        // time too few would show "a &amp; b" as the text.
        QVERIFY(page.lines.contains(u"text:a & b"_qs));
        QVERIFY(!page.lines.contains(u"evil ran"_qs));
        // Zero requests shows that the policy stopped the script before it was fetched, not merely
        // before it ran.
        QCOMPARE(elsewhere.hits(u"/evil.js"_qs), 0);
    }
    void markdownPageRendersOffline()
    {
        QWebEngineProfile profile;
        DeliverablePreviewSchemeHandler handler;
        QVERIFY(handler.install(&profile));
        ConsolePage page(&profile);
        const PreviewOrigins origins = PreviewOrigins::standard();
        // The rendered article reports itself through the console.
        QString markdown =
                Pages::markdownPreviewPage(u"# Title\n\nsee https://e.test & <b>x</b>"_qs, origins);
        // The probe goes in ahead of the wrapping, because sandboxedPreviewPage escapes the inner
        // page and the closing tags could not be found afterwards. Placed last in the body, it
        // runs after the scripts that precede it.
        markdown.replace(u"</body></html>"_qs,
                         u"<script>var o=document.getElementById('out');"
                         "console.log('h1:'+o.querySelectorAll('h1').length+' "
                         "a:'+o.querySelectorAll('a').length"
                         "+' b:'+o.querySelectorAll('b').length);</script></body></html>"_qs);
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(handler.publish(Pages::sandboxedPreviewPage(markdown, u"notes.md"_qs, origins)));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 120000);
        // The page goes by the file's name.
        QCOMPARE(page.title(), u"notes.md"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.lines.join(u'\n').contains(u"h1:"_qs), 60000);
        // One heading, one link made from the bare address, and no bold element: HTML written in
        // the markdown is shown as text and does not become part of the page.
        QVERIFY2(page.lines.contains(u"h1:1 a:1 b:0"_qs), qPrintable(page.lines.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine takes custom schemes only before it starts, and the shared context attribute
    // has to be set before the application object exists, so both come ahead of QGuiApplication.
    DeliverablePreviewSchemeHandler::registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestDeliverablePreviewWeb test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_deliverable_preview_web.moc"
