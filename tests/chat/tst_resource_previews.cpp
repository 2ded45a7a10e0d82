// What opening a resource means (the preview planner) and the pages the
// deliverable preview shows, byte for byte.
#include "chat/inspector/DeliverablePreviewPages.h"
#include "chat/inspector/ResourcePreviewPlanner.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using Action = ResourcePreviewPlanner::Action;
using Kind = SessionResource::Kind;
using Source = SessionResource::Source;
namespace Pages = DeliverablePreviewPages;

// Feeds hand-built resources to the preview planner and compares the action it picks, then
// compares the preview pages and their content policy with literal text. The planner test is table
// driven: planner_data() stores a resource and the expected action, and planner() fetches them by
// type, which is why both types are declared to Qt's meta-type system. The page tests pass one
// fixed set of short origins into the page builders, so each origin can be recognised in the
// output. Many of them pick lines by index, so an added or removed line in a page moves every
// later index. The last test reads the origins from a settings file of its own.
Q_DECLARE_METATYPE(ResourcePreviewPlanner::Action)
Q_DECLARE_METATYPE(SessionResource)

namespace {

// The path is optional on purpose: std::nullopt means no path at all, while an empty string is a
// path that is present, and the planner table expects different results for the two.
SessionResource make(Kind kind, Source source, std::optional<QString> path, const QString &url = {},
                     std::optional<QString> mime = std::nullopt)
{
    SessionResource r;
    r.id = u"r"_qs;
    r.kind = kind;
    r.source = source;
    r.filePath = std::move(path);
    r.url = url;
    r.mimeType = std::move(mime);
    return r;
}

// The script and module origins also stand in the policy list, as the policy has to admit the
// places the pages load code from. "S" stays out of that list, so where it turns up in the policy
// shows where static content is allowed.
PreviewOrigins testOrigins()
{
    PreviewOrigins o;
    o.scriptOrigin = u"O1"_qs;
    o.moduleOrigin = u"O2"_qs;
    o.presentationModulePath = u"/pptx.mjs"_qs;
    o.policyOrigins = {u"O1"_qs, u"O2"_qs, u"O3"_qs, u"O4"_qs};
    o.staticContentOrigin = u"S"_qs;
    return o;
}

// Empty parts are kept, so a blank line in a page counts towards the sizes and indexes the tests
// check.
QStringList lines(const QString &page)
{
    return page.split(u'\n');
}

} // namespace

class TestResourcePreviews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planner_data()
    {
        QTest::addColumn<SessionResource>("resource");
        QTest::addColumn<Action>("action");
        // Builds the expected action through QUrl::fromLocalFile, which yields an empty URL for an
        // empty path; the two "empty path" rows rely on that.
        const auto file = [](const QString &p) {
            return Action::openExternally(QUrl::fromLocalFile(p));
        };
        // The image kind decides before the source or the file ending is looked at, so even a .pdf
        // deliverable goes to the image preview.
        QTest::newRow("image deliverable that is a pdf")
                << make(Kind::image, Source::deliverable, u"/o/x.pdf"_qs) << Action::previewImage();
        QTest::newRow("image without anything")
                << make(Kind::image, Source::remoteURL, std::nullopt) << Action::previewImage();
        // One row per ending, so a failure names the ending that stopped being previewable.
        for (const char *ext : {"pdf", "html", "md", "xlsx", "docx", "pptx", "txt"})
            QTest::addRow("deliverable .%s", ext)
                    << make(Kind::file, Source::deliverable, u"/o/f."_qs + QLatin1String(ext))
                    << Action::previewDeliverable();
        QTest::newRow("deliverable zip")
                << make(Kind::file, Source::deliverable, u"/o/x.zip"_qs) << file(u"/o/x.zip"_qs);
        // The MIME type can admit a file its ending would not: the same .zip opens outside when it
        // has no MIME type.
        QTest::newRow("deliverable zip with text mime")
                << make(Kind::file, Source::deliverable, u"/o/x.zip"_qs, {}, u"text/plain"_qs)
                << Action::previewDeliverable();
        QTest::newRow("deliverable without path, web url")
                << make(Kind::file, Source::deliverable, std::nullopt, u"https://e.test/r"_qs)
                << Action::openExternally(QUrl(u"https://e.test/r"_qs));
        QTest::newRow("deliverable without path or url")
                << make(Kind::file, Source::deliverable, std::nullopt, u""_qs) << Action::none();
        // The same ending previews as a deliverable; the attachment source alone sends it outside.
        QTest::newRow("attached pdf") << make(Kind::file, Source::attachmentFile, u"/tmp/a.pdf"_qs)
                                      << file(u"/tmp/a.pdf"_qs);
        QTest::newRow("link") << make(Kind::link, Source::remoteURL, std::nullopt,
                                      u"https://e.test/p?q=1"_qs)
                              << Action::openExternally(QUrl(u"https://e.test/p?q=1"_qs));
        // The bracket opens an IPv6 host that is never closed, so QUrl finds the address invalid
        // and there is nothing to open.
        QTest::newRow("link that does not parse")
                << make(Kind::link, Source::remoteURL, std::nullopt, u"http://[bad"_qs)
                << Action::none();
        // A path that is present wins even when empty: the web URL is not used as a fallback, and
        // the result is an external open of an empty URL, not none().
        QTest::newRow("empty path, deliverable")
                << make(Kind::file, Source::deliverable, u""_qs, u"https://e.test/r"_qs)
                << file(u""_qs);
        QTest::newRow("empty path, attachment")
                << make(Kind::file, Source::attachmentFile, u""_qs, u"https://e.test/r"_qs)
                << file(u""_qs);
        QTest::newRow("tilde is not expanded")
                << make(Kind::file, Source::dataURL, u"~/a.txt"_qs) << file(u"~/a.txt"_qs);
    }
    void planner()
    {
        QFETCH(SessionResource, resource);
        QFETCH(Action, action);
        QCOMPARE(ResourcePreviewPlanner::action(resource), action);
        // Planning twice must give equal actions, so the result may not depend on an earlier call.
        QCOMPARE(ResourcePreviewPlanner::action(resource),
                 ResourcePreviewPlanner::action(resource));
    }
    void actionEquality()
    {
        // Equality covers the URL an action carries as well as its type; without that the table
        // above could not tell a wrong target from the right one.
        QVERIFY(Action::openExternally(QUrl(u"https://a"_qs))
                != Action::openExternally(QUrl(u"https://b"_qs)));
        QVERIFY(Action::previewImage() != Action::previewDeliverable());
        QVERIFY(Action::none() == Action::none());
    }

    void escaping()
    {
        QCOMPARE(Pages::htmlEscaped(u"a&<b>\"'"_qs), u"a&amp;&lt;b&gt;&quot;&#39;"_qs);
        // Text that already looks like an entity is escaped again, so the reader sees exactly the
        // characters of the file. The ampersand must be handled before the other characters, or
        // the "&" of a fresh "&lt;" would be escaped too.
        QCOMPARE(Pages::htmlEscaped(u"&amp;"_qs), u"&amp;amp;"_qs);
        QCOMPARE(Pages::htmlEscaped(QString()), QString());
    }
    void textPageExactly()
    {
        // Adjacent literals join into one string, so a line of the page ends only where "\n" is
        // written; the whole pre{...} rule is a single line.
        const QString expected = u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
                                 "<style>\n"
                                 ":root{color-scheme:light dark}\n"
                                 "body{margin:0;color:#1d1d1f}\n"
                                 "@media (prefers-color-scheme:dark){body{color:#e6e6ea}}\n"
                                 "pre{margin:0;padding:14px;font:12px/1.5 "
                                 "ui-monospace,SFMono-Regular,Menlo,monospace;white-space:pre-wrap;"
                                 "word-break:break-word}\n"
                                 "</style></head><body>\n"
                                 "<pre>a &amp; b</pre>\n"
                                 "</body></html>"_qs;
        QCOMPARE(Pages::textPreviewPage(u"a & b"_qs), expected);
        QVERIFY(lines(Pages::textPreviewPage(QString())).contains(u"<pre></pre>"_qs));
    }
    void textPageCannotBreakOut()
    {
        const QString hostile = u"</pre><script>alert(1)</script>"_qs;
        const QString inner = Pages::textPreviewPage(hostile);
        QVERIFY(!inner.contains(u"<script>"_qs));
        QVERIFY(inner.contains(u"&lt;/pre&gt;&lt;script&gt;alert(1)&lt;/script&gt;"_qs));
        // The inner page travels inside the srcdoc attribute, so its own tags must arrive escaped
        // and the frame must be the one live iframe in the outer page.
        const QString outer = Pages::sandboxedPreviewPage(inner, u"x.txt"_qs, testOrigins());
        QVERIFY(!outer.contains(u"<script"_qs));
        QCOMPARE(outer.count(u"<iframe"_qs), 1);
        // "&" escaped twice: once for the inner page, once for the attribute.
        const QString sandbox = Pages::sandboxedPreviewPage(Pages::textPreviewPage(u"&"_qs),
                                                            u"x.txt"_qs, testOrigins());
        // Traced: "&" becomes "&amp;" inside the pre, and escaping that page for the attribute
        // gives "&amp;amp;". The browser undoes one layer when it reads the attribute and the
        // other when it parses the inner page.
        QVERIFY(sandbox.contains(u"&lt;pre&gt;&amp;amp;&lt;/pre&gt;"_qs));
    }
    void policyExactly()
    {
        // "S" appears under img-src alone, so static content may supply pictures but no scripts,
        // styles or connections. 'unsafe-inline' is needed because the pages carry their scripts
        // and styles inline.
        QCOMPARE(Pages::previewContentSecurityPolicy(testOrigins()),
                 u"default-src 'none'; script-src 'unsafe-inline' O1 O2 O3 O4; style-src "
                 "'unsafe-inline' O1 O2 O3 O4; img-src data: blob: O1 O2 O3 O4 S; font-src data: "
                 "O1 O2 O3 O4; connect-src O1 O2 O3 O4; object-src 'none'; media-src 'none'; "
                 "form-action 'none'; base-uri 'none'"_qs);
    }
    void sandboxPageExactly()
    {
        // The file's name names the page and its frame, escaped like the page.
        const QString page = Pages::sandboxedPreviewPage(u"<p class=\"x\">it's</p>"_qs,
                                                         u"Q&A \"<draft>\".md"_qs, testOrigins());
        // The policy's meta tag comes before the title and style because a policy given this way
        // governs only what follows it. The sandbox grants scripts but not the same origin, so the
        // framed page runs in an opaque origin.
        const QStringList expected {
                u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">"_qs,
                u"<meta http-equiv=\"Content-Security-Policy\" content=\""_qs
                        + Pages::previewContentSecurityPolicy(testOrigins()) + u"\">"_qs,
                u"<title>Q&amp;A &quot;&lt;draft&gt;&quot;.md</title>"_qs,
                u"<style>html,body{margin:0;padding:0;height:100%;background:transparent}iframe{border:0;width:100%;height:100%}</style>"_qs,
                u"</head><body>"_qs,
                u"<iframe sandbox=\"allow-scripts\" title=\"Q&amp;A &quot;&lt;draft&gt;&quot;.md\" srcdoc=\"&lt;p class=&quot;x&quot;&gt;it&#39;s&lt;/p&gt;\"></iframe>"_qs,
                u"</body></html>"_qs};
        QCOMPARE(lines(page), expected);
    }
    void markdownPage()
    {
        const QStringList page = lines(Pages::markdownPreviewPage(u"# T & <b>"_qs, testOrigins()));
        QCOMPARE(page.size(), 23);
        // The Markdown source sits in a hidden element as escaped text, so its markup is not
        // parsed as part of the page.
        QCOMPARE(page[14], u"<div id=\"src\" style=\"display:none\"># T &amp; &lt;b&gt;</div>"_qs);
        QCOMPARE(page[16],
                 u"<script src=\"O1/npm/markdown-it@14/dist/markdown-it.min.js\"></script>"_qs);
        // The rendered result goes into innerHTML, so html:false matters: it makes markdown-it
        // show raw HTML in the source as text.
        QCOMPARE(
                page[19],
                u"try{o.innerHTML=window.markdownit({html:false,linkify:true,breaks:true}).render(s);}"_qs);
        QCOMPARE(
                page[3],
                u"body{font:14px/1.65 -apple-system,BlinkMacSystemFont,'Segoe UI',sans-serif;margin:18px;color:#1d1d1f;-webkit-text-size-adjust:100%}"_qs);
    }
    void presentationPage()
    {
        const QStringList page = lines(Pages::presentationPreviewPage(u"UEsD"_qs, testOrigins()));
        QCOMPARE(page.size(), 21);
        // The import address is the module origin followed directly by the module path, "O2" +
        // "/pptx.mjs", so the path has to bring its own leading slash.
        QCOMPARE(page[10], u"import * as Pptx from 'O2/pptx.mjs';"_qs);
        // The payload is Base64, whose alphabet has no quote or backslash, so it can stand in a
        // script string without escaping.
        QCOMPARE(page[13],
                 u"    var bin=atob(\"UEsD\"),len=bin.length,bytes=new Uint8Array(len);"_qs);
        QCOMPARE(
                page[17],
                u"  }catch(e){document.getElementById('err').textContent='Could not render presentation: '+e;}"_qs);
    }
    void officePages()
    {
        const QStringList document = lines(Pages::officePreviewPage(
                u"QUJD"_qs, DeliverablePreviewKind::document, testOrigins()));
        QCOMPARE(document.size(), 21);
        QCOMPARE(document[11],
                 u"<script src=\"O1/npm/mammoth@1.6.0/mammoth.browser.min.js\"></script>"_qs);
        QCOMPARE(document[15],
                 u"try{var bin=atob(\"QUJD\"),len=bin.length,bytes=new Uint8Array(len);"_qs);
        // The conversion is a promise, so its failure does not reach the surrounding try; it needs
        // this catch of its own to show a message.
        QCOMPARE(
                document[17],
                u"mammoth.convertToHtml({arrayBuffer:bytes.buffer}).then(function(r){out.innerHTML=r.value;}).catch(function(e){out.textContent='Could not render: '+e;});"_qs);
        // Every other kind renders a workbook.
        for (DeliverablePreviewKind kind :
             {DeliverablePreviewKind::spreadsheet, DeliverablePreviewKind::text}) {
            // The text kind stands in for kinds this builder has no branch for: it must come out
            // as the same workbook page as the spreadsheet.
            const QStringList sheet =
                    lines(Pages::officePreviewPage(u"QUJD"_qs, kind, testOrigins()));
            QCOMPARE(sheet[11],
                     u"<script src=\"O1/npm/xlsx@0.18.5/dist/xlsx.full.min.js\"></script>"_qs);
            // Sheet names come from the file and are joined into HTML, hence the esc() call around
            // each.
            QCOMPARE(
                    sheet[17],
                    u"var wb=XLSX.read(bytes,{type:'array'});var h='';wb.SheetNames.forEach(function(n){h+='<h3>'+esc(n)+'</h3>'+XLSX.utils.sheet_to_html(wb.Sheets[n]);});out.innerHTML=h;"_qs);
            QCOMPARE(sheet[18], u"}catch(e){out.textContent='Could not render: '+e;}})();"_qs);
        }
    }
    void standardOrigins()
    {
        // The settings live in a temporary file, so stored user settings cannot change the result.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        PreviewOrigins origins = PreviewOrigins::standard(defaults);
        QCOMPARE(origins.policyOrigins.size(), 4);
        // Were either origin absent from the policy list, the policy would block the scripts or
        // modules that the pages load from it.
        QVERIFY(origins.policyOrigins.contains(origins.scriptOrigin));
        QVERIFY(origins.policyOrigins.contains(origins.moduleOrigin));
        QCOMPARE(origins.staticContentOrigin, PreviewOrigins::defaultStaticContentOrigin);
        defaults.setValue(PreviewOrigins::staticContentOriginKey, u"https://cdn.example.test"_qs);
        // The origins are built anew from the settings at each call, so the override shows up
        // without any reload step.
        QCOMPARE(PreviewOrigins::standard(defaults).staticContentOrigin,
                 u"https://cdn.example.test"_qs);
        // A value that would add sources to the policy is not taken.
        defaults.setValue(PreviewOrigins::staticContentOriginKey,
                          u"https://x.test; script-src *"_qs);
        // The origin is written into the policy as plain text, where a semicolon ends a directive,
        // so this value would have added a script-src of its own.
        QCOMPARE(PreviewOrigins::standard(defaults).staticContentOrigin,
                 PreviewOrigins::defaultStaticContentOrigin);
        // The scheme is checked too: a well-formed plain http origin falls back to the default.
        defaults.setValue(PreviewOrigins::staticContentOriginKey, u"http://x.test"_qs);
        QCOMPARE(PreviewOrigins::standard(defaults).staticContentOrigin,
                 PreviewOrigins::defaultStaticContentOrigin);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include must follow, as the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestResourcePreviews)
#include "tst_resource_previews.moc"
