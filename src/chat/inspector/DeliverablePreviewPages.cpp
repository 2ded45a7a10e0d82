// The self-contained pages the deliverable preview shows, and the sandbox
// page that holds them. Their text is fixed to the byte: tests compare it.

#include "chat/inspector/DeliverablePreviewPages.h"

#include "platform/Defaults.h"

#include <string_view>

namespace vantor {

// The origins below repeat this scheme in full, and
// DeliverablePreviewSchemeHandler::libraryResource() compares a request's scheme and host with
// them. A changed host name here therefore changes what is served.
const QString PreviewOrigins::libraryScheme = u"vantor-lib"_qs;
const QString PreviewOrigins::scriptOriginConstant = u"vantor-lib://scripts"_qs;
const QString PreviewOrigins::moduleOriginConstant = u"vantor-lib://modules"_qs;
const QString PreviewOrigins::styleOriginConstant = u"vantor-lib://styles"_qs;
const QString PreviewOrigins::fontOriginConstant = u"vantor-lib://fonts"_qs;
// Must equal a key of libraryFiles() in the scheme handler, version included, or the import is
// answered as not found.
const QString PreviewOrigins::presentationModulePathConstant =
        u"/npm/vantor-pptx-viewer@1.0.0/index.mjs"_qs;
const QString PreviewOrigins::staticContentOriginKey = u"previewStaticContentOrigin"_qs;
const QString PreviewOrigins::defaultStaticContentOrigin = u"https://static.morvane.run"_qs;

PreviewOrigins PreviewOrigins::standard(platform::Defaults &defaults)
{
    PreviewOrigins origins;
    origins.scriptOrigin = scriptOriginConstant;
    origins.moduleOrigin = moduleOriginConstant;
    origins.presentationModulePath = presentationModulePathConstant;
    // previewContentSecurityPolicy() joins these in this order, so reordering them changes the
    // text of the policy.
    origins.policyOrigins = {scriptOriginConstant, moduleOriginConstant, styleOriginConstant,
                             fontOriginConstant};
    // An unset setting becomes an empty string here and falls through to the default below.
    QString stored = defaults.value(staticContentOriginKey).toString().trimmed();
    // Only an https origin can be allowed; anything else keeps the default.
    const QUrl url(stored, QUrl::StrictMode);
    // The value is put unescaped into the policy, inside a double-quoted attribute. A space would
    // add a second source, a semicolon would end the directive and start another, and a quote
    // would end the attribute. A string that does not parse has an empty scheme and is refused
    // too.
    if (stored.isEmpty() || url.scheme() != u"https" || url.host().isEmpty()
        || stored.contains(u' ') || stored.contains(u';') || stored.contains(u'"'))
        stored = defaultStaticContentOrigin;
    origins.staticContentOrigin = stored;
    return origins;
}

PreviewOrigins PreviewOrigins::standard()
{
    return standard(platform::Defaults::standard());
}

namespace DeliverablePreviewPages {

// The result can stand both as element text and inside a quoted attribute, and the pages rely on
// both uses.
QString htmlEscaped(const QString &text)
{
    // Two passes over the text, one allocation: a preview page holds up to
    // 4 MiB of text, escaped twice for the sandbox page.
    const char16_t *source = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    // Counts the characters the entities add beyond the one they replace: "&amp;" and "&#39;" add
    // 4, "&quot;" adds 5, "&lt;" and "&gt;" add 3. For a<b&c that is 3 + 4 = 7, so 5 characters
    // become the 12 of a&lt;b&amp;c.
    qsizetype extra = 0;
    for (qsizetype i = 0; i < size; ++i) {
        switch (source[i]) {
        case u'&':
        case u'\'':
            extra += 4;
            break;
        case u'"':
            extra += 5;
            break;
        case u'<':
        case u'>':
            extra += 3;
            break;
        default:
            break;
        }
    }
    // Nothing to replace: the returned string shares its data with the argument, with no new
    // buffer.
    if (extra == 0)
        return text;
    // The buffer starts with undefined content and the writes below are unchecked. The two
    // switches must agree exactly: a count too small writes past the end, one too large leaves
    // garbage at the tail.
    QString out(size + extra, Qt::Uninitialized);
    char16_t *target = reinterpret_cast<char16_t *>(out.data());
    auto put = [&target](std::u16string_view entity) {
        for (const char16_t c : entity)
            *target++ = c;
    };
    // Each source character is looked at once and the output is never scanned again, so the
    // ampersand of a new entity is not itself escaped.
    for (qsizetype i = 0; i < size; ++i) {
        switch (source[i]) {
        case u'&':
            put(u"&amp;");
            break;
        case u'"':
            put(u"&quot;");
            break;
        case u'<':
            put(u"&lt;");
            break;
        case u'>':
            put(u"&gt;");
            break;
        case u'\'':
            put(u"&#39;");
            break;
        default:
            *target++ = source[i];
        }
    }
    return out;
}

QString textPreviewPage(const QString &text)
{
    // Escaping makes markup in the file show as characters. The pre-wrap rule keeps its line
    // breaks and spacing but still folds long lines to the pane's width.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
           "<style>\n"
           ":root{color-scheme:light dark}\n"
           "body{margin:0;color:#1d1d1f}\n"
           "@media (prefers-color-scheme:dark){body{color:#e6e6ea}}\n"
           "pre{margin:0;padding:14px;font:12px/1.5 "
           "ui-monospace,SFMono-Regular,Menlo,monospace;white-space:pre-wrap;word-break:break-"
           "word}\n"
           "</style></head><body>\n"
           "<pre>"_qs
            + htmlEscaped(text)
            + u"</pre>\n"
              "</body></html>"_qs;
}

QString markdownPreviewPage(const QString &text, const PreviewOrigins &origins)
{
    // The Markdown source travels as escaped text in a hidden element, and the script reads it
    // back through textContent, which undoes the escaping: a < b is stored as a &lt; b and reaches
    // the renderer as a < b. With html:false, tags written in the Markdown appear as text. If the
    // library did not load, window.markdownit is undefined and the call throws, so the catch shows
    // the source in a plain pre block.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
           "<style>\n"
           ":root{color-scheme:light dark}\n"
           "body{font:14px/1.65 -apple-system,BlinkMacSystemFont,'Segoe "
           "UI',sans-serif;margin:18px;color:#1d1d1f;-webkit-text-size-adjust:100%}\n"
           "@media (prefers-color-scheme:dark){body{color:#e6e6ea}}\n"
           "h1{font-size:1.6em}h2{font-size:1.3em}h3{font-size:1.12em}\n"
           "a{color:#0a84ff}\n"
           "code{font-family:ui-monospace,SFMono-Regular,monospace;background:rgba(128,128,128,."
           "18);padding:.12em .35em;border-radius:4px}\n"
           "pre{background:rgba(128,128,128,.14);padding:12px;border-radius:8px;overflow:auto}\n"
           "pre code{background:none;padding:0}\n"
           "table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid "
           "rgba(128,128,128,.4);padding:4px 9px}\n"
           "img{max-width:100%}\n"
           "blockquote{margin:.5em 0;padding-left:12px;border-left:3px solid "
           "rgba(128,128,128,.4)}\n"
           "</style></head><body>\n"
           "<div id=\"src\" style=\"display:none\">"_qs
            + htmlEscaped(text)
            + u"</div>\n"
              "<article id=\"out\"></article>\n"
              "<script src=\""_qs
            + origins.scriptOrigin
            + u"/npm/markdown-it@14/dist/markdown-it.min.js\"></script>\n"
              "<script>\n"
              "(function(){var s=document.getElementById('src').textContent,o=document."
              "getElementById('out');\n"
              "try{o.innerHTML=window.markdownit({html:false,linkify:true,breaks:true}).render(s)"
              ";}\n"
              "catch(e){var "
              "p=document.createElement('pre');p.textContent=s;o.appendChild(p);}})();\n"
              "</script>\n"
              "</body></html>"_qs;
}

QString presentationPreviewPage(const QString &base64, const PreviewOrigins &origins)
{
    // The file is embedded as base64 inside a script string. That alphabet has no quote, backslash
    // or "<", so the data can end neither the string nor the script element and needs no escaping.
    // atob() gives one character per byte, which the loop copies into a byte array. The viewer is
    // looked up as a named export, then the default export, then the module itself. An error is
    // shown through textContent, so its message is not read as markup.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
           "<style>\n"
           ":root{color-scheme:light dark}\n"
           "html,body{margin:0;height:100%;background:transparent}\n"
           "#pptx{width:100%}\n"
           "#err{font:13px "
           "-apple-system,BlinkMacSystemFont,sans-serif;padding:16px;color:#c0392b}\n"
           "</style></head><body>\n"
           "<div id=\"pptx\"></div>\n"
           "<div id=\"err\"></div>\n"
           "<script type=\"module\">\n"
           "import * as Pptx from '"_qs
            + origins.moduleOrigin + origins.presentationModulePath
            + u"';\n"
              "(async function(){\n"
              "  try{\n"
              "    var bin=atob(\""_qs
            + base64
            + u"\"),len=bin.length,bytes=new Uint8Array(len);\n"
              "    for(var i=0;i<len;i++)bytes[i]=bin.charCodeAt(i);\n"
              "    var Viewer=Pptx.PptxViewer||Pptx.default||Pptx;\n"
              "    await Viewer.open(bytes.buffer, document.getElementById('pptx'));\n"
              "  }catch(e){document.getElementById('err').textContent='Could not render "
              "presentation: '+e;}\n"
              "})();\n"
              "</script>\n"
              "</body></html>"_qs;
}

QString officePreviewPage(const QString &base64, DeliverablePreviewKind kind,
                          const PreviewOrigins &origins)
{
    const bool document = kind == DeliverablePreviewKind::document;
    // Both paths must match keys of libraryFiles() in the scheme handler, since only those are
    // served.
    const QString library = origins.scriptOrigin
            + (document ? u"/npm/mammoth@1.6.0/mammoth.browser.min.js"_qs
                        : u"/npm/xlsx@0.18.5/dist/xlsx.full.min.js"_qs);
    // The word-processing conversion returns a promise, whose failure the page's surrounding try
    // cannot catch, so it has its own catch. The workbook branch runs synchronously and leaves
    // errors to that try. Sheet names go through esc() because the joined string is assigned to
    // innerHTML.
    const QString statement = document
            ? u"mammoth.convertToHtml({arrayBuffer:bytes.buffer}).then(function(r){out.innerHTML=r."
              "value;}).catch(function(e){out.textContent='Could not render: '+e;});"_qs
            : u"var wb=XLSX.read(bytes,{type:'array'});var "
              "h='';wb.SheetNames.forEach(function(n){h+='<h3>'+esc(n)+'</"
              "h3>'+XLSX.utils.sheet_to_html(wb.Sheets[n]);});out.innerHTML=h;"_qs;
    // As in the presentation page, base64 can sit in the script string as it is. It takes four
    // characters for every three bytes, so a file at the 5 MiB limit adds about 7 million
    // characters to the page.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
           "<style>\n"
           ":root{color-scheme:light dark}\n"
           "body{font:13px/1.55 -apple-system,BlinkMacSystemFont,sans-serif;margin:14px;color:#"
           "1d1d1f}\n"
           "@media (prefers-color-scheme:dark){body{color:#e6e6ea}}\n"
           "h3{font-size:1.05em;margin:14px 0 6px}\n"
           "table{border-collapse:collapse;margin:.3em 0;font-size:12px}\n"
           "th,td{border:1px solid rgba(128,128,128,.4);padding:3px 7px}\n"
           "img{max-width:100%}\n"
           "</style></head><body>\n"
           "<div id=\"out\"></div>\n"
           "<script src=\""_qs
            + library
            + u"\"></script>\n"
              "<script>\n"
              "(function(){var out=document.getElementById('out');\n"
              "function esc(s){var d=document.createElement('div');d.textContent=String(s);return "
              "d.innerHTML;}\n"
              "try{var bin=atob(\""_qs
            + base64
            + u"\"),len=bin.length,bytes=new Uint8Array(len);\n"
              "for(var i=0;i<len;i++)bytes[i]=bin.charCodeAt(i);\n"_qs
            + statement
            + u"\n"
              "}catch(e){out.textContent='Could not render: '+e;}})();\n"
              "</script>\n"
              "</body></html>"_qs;
}

QString inDarkAppearance(const QString &page)
{
    // The first closing tag belongs to the page's own style block: in the pages built here, file
    // text and titles come later or are escaped, so they cannot supply an earlier one. A page
    // without a style block is returned unchanged.
    const qsizetype end = page.indexOf(u"</style>"_qs);
    if (end < 0)
        return page;
    // After the page's own rules, so that these win.
    return page.left(end) + u":root{color-scheme:dark}\nbody{color:#e6e6ea}\n"_qs + page.mid(end);
}

QString previewContentSecurityPolicy(const PreviewOrigins &origins)
{
    // The same four origins, separated by spaces, serve every directive that admits the libraries.
    const QString cdn = origins.policyOrigins.join(u' ');
    // Whatever no directive names falls back to default-src and is blocked. form-action and
    // base-uri have no such fallback, so they are closed explicitly. The pages carry their scripts
    // and styles inline, which is why 'unsafe-inline' is needed. The static-content origin is
    // admitted for images alone.
    const QStringList directives {
            u"default-src 'none'"_qs,
            u"script-src 'unsafe-inline' "_qs + cdn,
            u"style-src 'unsafe-inline' "_qs + cdn,
            u"img-src data: blob: "_qs + cdn + u' ' + origins.staticContentOrigin,
            u"font-src data: "_qs + cdn,
            u"connect-src "_qs + cdn,
            u"object-src 'none'"_qs,
            u"media-src 'none'"_qs,
            u"form-action 'none'"_qs,
            u"base-uri 'none'"_qs,
    };
    return directives.join(u"; "_qs);
}

QString sandboxedPreviewPage(const QString &page, const QString &title,
                             const PreviewOrigins &origins)
{
    // Escaped once for two places, the title element and the frame's title attribute.
    const QString name = htmlEscaped(title);
    // The policy comes first in the head because a policy in a meta element does not govern what
    // precedes it. The framed document inherits it through srcdoc. The whole page is escaped again
    // as an attribute value, and the parser removes one level: a "<" in a text file is &lt; in the
    // inner page and &amp;lt; here. Without allow-same-origin in the sandbox list, the frame's
    // scripts cannot reach the outer document.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\""_qs
            + previewContentSecurityPolicy(origins)
            + u"\">\n"
              "<title>"_qs
            + name
            + u"</title>\n"
              "<style>html,body{margin:0;padding:0;height:100%;background:transparent}iframe{"
              "border:0;width:100%;height:100%}</style>\n"
              "</head><body>\n"
              "<iframe sandbox=\"allow-scripts\" title=\""_qs
            + name + u"\" srcdoc=\""_qs + htmlEscaped(page)
            + u"\"></iframe>\n"
              "</body></html>"_qs;
}

} // namespace DeliverablePreviewPages

} // namespace vantor
