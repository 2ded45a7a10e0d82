// Nothing clipped at the sizes a person uses: the home page's hero and its
// overview at the width the window's default and minimum sizes leave it, the
// Permissions pane at the minimum's, and at both the Artifacts page with its
// preview open (against the stand-in engine's files), the first-run
// questionnaire's two steps, the new-schedule sheet with its templates, the
// new task's composer with its controls, a table of the other pages beside
// the sidebar (Home, Meetings, Projects, Agents, the agent editor, Connectors
// and its panes, every Settings pane), one of the sheets over the window, the
// questions and sheets the pages open from their own state, the chat screen
// with its panels, its own transcript and its cards, the Memory Atlas in each
// of its states, and the Delete Task question, in English, Japanese and
// Simplified Chinese. A
// text that elides, or is cut at its line limit, while it could wrap fails
// the test with its words (unless it shows its whole text on hover); so does
// a text pushed past its own box, a layout's or a row's item pushed past it,
// where it is clipped or drawn under its neighbours, a text or control
// of a page or sheet that lies past its edges where no scrolling reaches it,
// and a text that shows its id instead of its words. The web pages (the chat
// transcript's, the Memory Atlas's graph) are checked the same way from
// inside the page.

#include "app/TaskSurfaceFixture.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentItemListModel.h"
#include "app/atlas/MemoryAtlasPageModel.h"
#include "app/atlas/MemoryAtlasSessionState.h"
#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardHero.h"
#include "app/navigation/NavigationShell.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/projects/MoveToProjectSheet.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SidebarListDeriver.h"
#include "app/skills/SkillEditor.h"
#include "app/skills/SkillsPage.h"
#include "app/skills/SkillsSplitState.h"
#include "app/skills/SkillsViewModel.h"
#include "app/updates/ReleaseNote.h"
#include "app/updates/UpdateBackend.h"
#include "app/updates/UpdaterViewModel.h"
#include "app/updates/WhatsNewController.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/DaemonMessagesPane.h"
#include "chat/transcript/ChatCardSamples.h"
#include "chat/transcript/TranscriptHost.h"
#include "chat/transcript/TranscriptSample.h"
#include "chat/transcript/TranscriptWebView.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "e2e/WebViewTestMain.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/DaemonStatus.h"
#include "platform/Defaults.h"
#include "support/FakeUpdateBackend.h"
#include "support/FrameDrawn.h"
#include "support/InlineQml.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"
#include "support/ZipBuilder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <sys/personality.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;

namespace {

// The window's sizes: the default and the minimum, less the sidebar.
constexpr double sidebarWidth = 290;
constexpr double defaultWindowWidth = 1100;
constexpr double minimumWindowWidth = 900;

// The items a walk goes through: a web view's own are the web engine's
// (a page's text is no item), of classes that library builds without type
// information, which the undefined-behaviour checks of any call on them
// report as no object at all.
QList<QQuickItem *> walkedChildren(QQuickItem *item)
{
    return item->inherits("QQuickWebEngineView") ? QList<QQuickItem *>() : item->childItems();
}

// Pictures of another application's screens, drawn as it draws them: the
// Connectors example's phone and desktop cut a long message after three or
// four lines and a title after one, on purpose.
bool isPicture(QQuickItem *item)
{
    static const QStringList pictures {u"connectorMobileMock"_qs, u"connectorDadezizMock"_qs};
    return pictures.contains(item->objectName());
}

// Every visible text under `item` that is cut (elided or stopped at its
// line limit), with its words.
QStringList cutTexts(QQuickItem *item)
{
    QStringList cut;
    if (!item->isVisible() || isPicture(item))
        return cut;
    // A text set smaller to fit (fontSizeMode) may report itself truncated
    // from a larger size it tried: what counts is whether it fits.
    bool fitted = false;
    if (item->property("fontSizeMode").toInt() != 0) {
        QFont smallest = item->property("font").value<QFont>();
        smallest.setPixelSize(item->property("minimumPixelSize").toInt());
        fitted = QFontMetricsF(smallest).horizontalAdvance(item->property("text").toString())
                <= item->width();
    }
    // A line kept to one line on purpose shows its whole text on hover.
    const bool wholeOnHover = item->property("showsWholeTextOnHover").toBool();
    if (item->inherits("QQuickText") && item->property("truncated").toBool() && !fitted
        && !wholeOnHover)
        cut << item->property("text").toString();
    for (QQuickItem *child : walkedChildren(item))
        cut << cutTexts(child);
    return cut;
}

QString describe(QQuickItem *item)
{
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        return text;
    const QString name = item->objectName();
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
}

// Every visible text under `item` wider than its own box (so clipped, or
// drawn over what lies beside it), and every item a layout placed past the
// layout's own edges, with their words or names.
QStringList overflowing(QQuickItem *item)
{
    QStringList out;
    if (!item->isVisible() || item->opacity() == 0 || isPicture(item))
        return out;
    const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
    if (text && item->property("elide").toInt() == 0 && item->property("fontSizeMode").toInt() == 0
        && item->property("contentWidth").toDouble() > item->width() + 1)
        out << u"%1 (%2 px in %3)"_qs.arg(describe(item))
                        .arg(item->property("contentWidth").toDouble())
                        .arg(item->width());
    // A flow wraps what it holds: a piece past its trailing edge is cut; so
    // is a piece of a row held narrower than what it holds.
    if (QQuickItem *parent = item->parentItem(); parent
        && (parent->inherits("QQuickFlow")
            || (parent->inherits("QQuickRow") && parent->width() > 0
                && parent->width() < parent->implicitWidth() - 0.5))) {
        const QRectF box = item->mapRectToItem(parent, QRectF(0, 0, item->width(), item->height()));
        if (box.right() > parent->width() + 1)
            out << u"%1 (ends at %2 in a row or flow %3 px wide)"_qs.arg(describe(item))
                            .arg(box.right())
                            .arg(parent->width());
    }
    if (QQuickItem *parent = item->parentItem(); parent && parent->inherits("QQuickLayout")) {
        const QRectF box = item->mapRectToItem(parent, QRectF(0, 0, item->width(), item->height()));
        if (box.left() < -1 || box.right() > parent->width() + 1)
            out << u"%1 (at %2 to %3 in a layout %4 px wide)"_qs.arg(describe(item))
                            .arg(box.left())
                            .arg(box.right())
                            .arg(parent->width());
    }
    for (QQuickItem *child : walkedChildren(item))
        out << overflowing(child);
    return out;
}

QList<QQuickItem *> visualDescendants(QQuickItem *item)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : walkedChildren(item))
        out << child << visualDescendants(child);
    return out;
}

// Each of `items` that reaches past the left or right edge of `frame`,
// with where it lies.
QStringList pastEdges(QQuickItem *frame, const QList<QQuickItem *> &items, const QString &frameName)
{
    QStringList out;
    for (QQuickItem *item : items) {
        const QRectF box = item->mapRectToItem(frame, QRectF(0, 0, item->width(), item->height()));
        if (box.left() < -0.5 || box.right() > frame->width() + 0.5)
            out << u"%1 (%2 to %3 in a %4 %5 px wide)"_qs.arg(describe(item))
                            .arg(box.left())
                            .arg(box.right())
                            .arg(frameName)
                            .arg(frame->width());
    }
    return out;
}

// Whether a person reads or works `item`: a text, a control, or an item
// that takes presses or the keyboard (not a shadow or a frame).
bool isContent(QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
            || item->inherits("QQuickTextInput") || item->inherits("QQuickControl")
            || item->acceptedMouseButtons() != Qt::NoButton || item->activeFocusOnTab()
            || item->inherits("QQuickFlickable");
}

// Every visible text or control under `frame` that lies past its edges
// where nothing scrolls to it: a flickable's content is reached by
// scrolling, so only the flickable itself must lie inside.
QStringList outOfReach(QQuickItem *frame, QQuickItem *item, const QString &frameName)
{
    QStringList out;
    for (QQuickItem *child : walkedChildren(item)) {
        if (!child->isVisible() || child->opacity() == 0 || child->width() <= 0
            || child->height() <= 0)
            continue;
        const QRectF box =
                child->mapRectToItem(frame, QRectF(0, 0, child->width(), child->height()));
        if (isContent(child)
            && (box.left() < -0.5 || box.top() < -0.5 || box.right() > frame->width() + 0.5
                || box.bottom() > frame->height() + 0.5))
            out << u"%1 (%2,%3 to %4,%5 in a %6 %7x%8)"_qs.arg(describe(child))
                            .arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(frameName)
                            .arg(frame->width())
                            .arg(frame->height());
        else if (!child->inherits("QQuickFlickable"))
            out << outOfReach(frame, child, frameName);
    }
    return out;
}

// Every visible text under `item` that shows a text's id instead of its
// words ("Agent.DisplayName.Error.Required"): one looked up before the
// translations were in, or missing from them.
QStringList untranslatedIds(QQuickItem *item)
{
    static const QRegularExpression id(u"^[A-Z][A-Za-z0-9]*(\\.[A-Z][A-Za-z0-9]*){2,}$"_qs);
    QStringList out;
    if (!item->isVisible() || item->opacity() == 0)
        return out;
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
         || item->inherits("QQuickTextInput"))
        && id.match(item->property("text").toString()).hasMatch())
        out << u"%1 (a text's id, not its words)"_qs.arg(item->property("text").toString());
    for (QQuickItem *child : walkedChildren(item))
        out << untranslatedIds(child);
    return out;
}

// A page's or a sheet's cuts: texts cut or pushed past their boxes, items
// past their layouts, what lies out of reach of `frame`, and texts that show
// their ids.
QStringList cutsIn(QQuickItem *frame, const QString &frameName)
{
    return cutTexts(frame) + overflowing(frame) + outOfReach(frame, frame, frameName)
            + untranslatedIds(frame);
}

// `lines`, each told as found on `where`.
QStringList prefixed(const QStringList &lines, const QString &where)
{
    QStringList out;
    for (const QString &line : lines)
        out << where + u": "_qs + line;
    return out;
}

// Where `frame`, a sheet's box, reaches past the window's edges.
QStringList pastWindow(QQuickItem *frame, QSize windowSize, const QString &frameName)
{
    const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
        || box.right() > windowSize.width() + 0.5)
        return {u"the %1 (%2,%3 to %4,%5 in a window %6x%7)"_qs.arg(frameName)
                        .arg(box.left())
                        .arg(box.top())
                        .arg(box.right())
                        .arg(box.bottom())
                        .arg(windowSize.width())
                        .arg(windowSize.height())};
    return {};
}

// Whether anything under `item` is still to be laid out: an item whose
// polish has not run (a layout or positioner placing its children, a view
// making and placing its rows, a text breaking its lines), or a loader
// still loading.
bool layoutPending(QQuickItem *item)
{
    if (QQuickItemPrivate::get(item)->polishScheduled)
        return true;
    if (item->inherits("QQuickLoader") && item->property("status").toInt() == 2)
        return true;
    const QList<QQuickItem *> children = walkedChildren(item);
    return std::any_of(children.cbegin(), children.cend(), layoutPending);
}

// What a measurement reads of the items under `item`, in the order of a
// walk: each one's place and size in its parent, each text's lines, width
// and whether it is cut, each view's and repeater's count of rows.
void addLayoutOf(QQuickItem *item, QList<qreal> &out)
{
    out << item->x() << item->y() << item->width() << item->height();
    if (item->inherits("QQuickText"))
        out << item->property("lineCount").toReal() << item->property("contentWidth").toReal()
            << (item->property("truncated").toBool() ? 1 : 0);
    if (item->inherits("QQuickItemView") || item->inherits("QQuickRepeater"))
        out << item->property("count").toReal();
    const QList<QQuickItem *> children = walkedChildren(item);
    out << qreal(children.size());
    for (QQuickItem *child : children)
        addLayoutOf(child, out);
}

// Asks `window` for a frame and waits until it is drawn.
bool drawFrame(QQuickWindow &window, const QDeadlineTimer &deadline)
{
    return vantor::test::waitForFrameDrawn(&window, int(qMax<qint64>(1, deadline.remainingTime())));
}

// Waits until the items under `root` are laid out as they stay: nothing
// under them is still to be laid out, and a frame drawn after that leaves
// each where it was, with the same lines in each text and the same rows in
// each view (rows that arrive, a text that wraps again, a layout that flows
// again each change what a measurement reads). Each round is a frame the
// window draws, however long a busy machine takes to draw it.
bool waitLaidOut(QQuickWindow &window, QQuickItem *root, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    std::optional<QList<qreal>> before;
    while (!deadline.hasExpired()) {
        if (!QTest::qWaitFor([root] { return !layoutPending(root); },
                             int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        QList<qreal> now;
        addLayoutOf(root, now);
        if (before == now)
            return true;
        before = std::move(now);
        if (!drawFrame(window, deadline))
            return false;
    }
    return false;
}

DaemonStatus statusWith(const QStringList &capabilities)
{
    DaemonStatus status;
    status.capabilities = capabilities;
    status.version = u"1.0"_qs;
    status.uptime = 5;
    return status;
}

// Names and sentences as long as a person gives them.
const QString longProjectName = u"Quarterly planning for the garden and the new greenhouse"_qs;
const QString longDescription = u"Everything about the spring planting: seeds to order, the "
                                u"beds to dig, the watering plan and the budget for the year."_qs;

// Removes the translators installed since `before` was taken.
void removeTranslatorsSince(const QList<QTranslator *> &before)
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

// A case of each language at the window's default and at its minimum size
// (each as high as the window leaves the page under its menu bar).
void addLanguageAndSizeRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("windowSize");
    for (const char *language : {"en", "ja", "zh-Hans"}) {
        QTest::addRow("%s, default size", language)
                << QString::fromLatin1(language) << QSize(int(defaultWindowWidth), 700);
        QTest::addRow("%s, minimum size", language)
                << QString::fromLatin1(language) << QSize(int(minimumWindowWidth), 500);
    }
}

// A case of each of `names` in each language at the window's default and
// at its minimum size, in the columns `column`, "language" and "windowSize".
void addNamedLanguageAndSizeRows(const char *column, const QStringList &names)
{
    QTest::addColumn<QString>(column);
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("windowSize");
    for (const QString &name : names) {
        for (const char *language : {"en", "ja", "zh-Hans"}) {
            QTest::addRow("%s, %s, default size", qPrintable(name), language)
                    << name << QString::fromLatin1(language) << QSize(int(defaultWindowWidth), 700);
            QTest::addRow("%s, %s, minimum size", qPrintable(name), language)
                    << name << QString::fromLatin1(language) << QSize(int(minimumWindowWidth), 500);
        }
    }
}

// With VANTOR_TEXT_FIT_PICTURES set to a folder: the window as the case
// leaves it, saved there under the case's name, for a person to look at
// (`suffix` tells apart two of one case). With VANTOR_TEXT_FIT_APPEARANCE
// set to "dark" the whole run is in the dark appearance: each case is drawn
// as it was made, with no change of colours still under way.
bool picturesDark()
{
    return qEnvironmentVariable("VANTOR_TEXT_FIT_APPEARANCE") == u"dark";
}

void savePictures(QQuickWindow &window, const QString &suffix = {})
{
    const QString folder = qEnvironmentVariable("VANTOR_TEXT_FIT_PICTURES");
    if (folder.isEmpty())
        return;
    QString name = QString::fromLatin1(QTest::currentTestFunction()) + u'-'
            + QString::fromLatin1(QTest::currentDataTag()) + suffix;
    name.replace(QRegularExpression(u"[^A-Za-z0-9-]+"_qs), u"_"_qs);
    window.grabWindow().save(folder + u'/' + name
                             + (picturesDark() ? u"-dark.png"_qs : u"-light.png"_qs));
}

// The application's texts in `language` for as long as it lives.
class Translated
{
public:
    explicit Translated(const QString &language)
        : m_before(QCoreApplication::instance()->findChildren<QTranslator *>())
    {
        app::installTranslations(*QCoreApplication::instance(), {language});
    }
    ~Translated() { removeTranslatorsSince(m_before); }
    Q_DISABLE_COPY_MOVE(Translated)

private:
    QList<QTranslator *> m_before;
};

// Takes the result of a script a web page ran.
class ScriptResult : public QObject
{
    Q_OBJECT

public:
    std::optional<QVariant> value;
    Q_INVOKABLE void take(const QVariant &result) { value = result; }
};

// Runs `script` in the page of the web view `view` (a WebEngineView item)
// and waits for its result.
QVariant evaluateInPage(QQuickItem *view, const QString &script)
{
    QJSEngine *js = qmlEngine(view);
    if (!js)
        return {};
    ScriptResult sink;
    QJSEngine::setObjectOwnership(&sink, QJSEngine::CppOwnership);
    QJSValue callback =
            js->evaluate(u"(function (sink) { return function (r) { sink.take(r); }; })"_qs)
                    .call({js->newQObject(&sink)});
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script),
                              Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return sink.value.has_value(); }, 20000))
        qWarning() << "no result from" << script.left(80);
    return sink.value.value_or(QVariant());
}

// Run inside a web page: every shown element whose text is cut (wider
// than its box, or past its line limit, where the box hides the rest, with
// no title holding the whole text), and every shown element that reaches
// past the page's sides where no scrolling reaches it, with its words.
const QString pageCutsScript = uR"((function () {
    const out = [];
    const pageWidth = document.documentElement.clientWidth;
    const pageHeight = document.documentElement.clientHeight;
    const scrolling = document.scrollingElement || document.documentElement;
    const pageScrollsDown = scrolling.scrollHeight > pageHeight
        && getComputedStyle(document.body).overflowY !== 'hidden'
        && getComputedStyle(document.documentElement).overflowY !== 'hidden';
    const words = el => (el.innerText || el.textContent || '').replace(/\s+/g, ' ').trim();
    const named = el => {
        const classes = typeof el.className === 'string' && el.className
            ? '.' + el.className.trim().split(/\s+/).join('.') : '';
        return el.tagName.toLowerCase() + classes + ' "' + words(el).slice(0, 60) + '"';
    };
    const titled = (el, text) => {
        for (let node = el; node && node.getAttribute; node = node.parentElement) {
            const title = (node.getAttribute('title') || node.getAttribute('aria-label') || '')
                .replace(/\s+/g, ' ').trim();
            if (title && title.includes(text))
                return true;
        }
        return false;
    };
    const hides = style => style.overflowX === 'hidden' || style.overflowX === 'clip';
    const scrolls = style => style.overflowX === 'auto' || style.overflowX === 'scroll';
    // Kept for a screen reader only: a box of a pixel, clipped to nothing.
    const spokenOnly = el => {
        for (let node = el; node && node !== document.body; node = node.parentElement) {
            const box = node.getBoundingClientRect();
            if (box.width <= 1 && box.height <= 1 && getComputedStyle(node).overflow === 'hidden')
                return true;
        }
        return false;
    };
    for (const el of document.body.querySelectorAll('*')) {
        if (el.getClientRects().length === 0 || spokenOnly(el))
            continue;
        const style = getComputedStyle(el);
        if (style.visibility === 'hidden' || style.opacity === '0')
            continue;
        const text = words(el);
        if (text && !titled(el, text)) {
            if ((hides(style) || style.textOverflow === 'ellipsis')
                && el.scrollWidth > el.clientWidth + 1)
                out.push('cut: ' + named(el) + ' (' + el.scrollWidth + ' px in ' + el.clientWidth + ')');
            else if (style.webkitLineClamp && style.webkitLineClamp !== 'none'
                     && el.scrollHeight > el.clientHeight + 1)
                out.push('cut at its line limit: ' + named(el));
        }
        const box = el.getBoundingClientRect();
        if (box.height > 0 && box.bottom > pageHeight + 1 && !pageScrollsDown) {
            let held = false;
            for (let node = el.parentElement; node && node !== document.body; node = node.parentElement) {
                const outer = getComputedStyle(node);
                if (outer.overflowY !== 'visible') {
                    held = true;
                    break;
                }
            }
            if (!held)
                out.push('below the page: ' + named(el) + ' (' + Math.round(box.top) + ' to '
                         + Math.round(box.bottom) + ' in ' + pageHeight + ')');
        }
        if (box.width > 0 && (box.left < -1 || box.right > pageWidth + 1)) {
            // Reached by a box that scrolls sideways, or cut by one that
            // hides it (told above, by that box's words).
            let held = false;
            for (let node = el.parentElement; node && node !== document.body; node = node.parentElement) {
                const outer = getComputedStyle(node);
                if (scrolls(outer) || hides(outer)) {
                    held = true;
                    break;
                }
            }
            const pageScrolls = document.documentElement.scrollWidth > pageWidth
                && scrolls(getComputedStyle(document.documentElement));
            if (!held && !pageScrolls)
                out.push('past the page: ' + named(el) + ' (' + Math.round(box.left) + ' to '
                         + Math.round(box.right) + ' in ' + pageWidth + ')');
        }
    }
    return out;
})())"_qs;

// Long words, addresses and code, as a reply gives them.
QString longWordsReply()
{
    return u"A link with no space in it: https://example.com/reports/weekly/2026/"_qs
            + QString(120, u'x') + u"\n\nA word no space breaks: "_qs + QString(150, u'w')
            + u"\n\nInline code: `"_qs + u"pg_dump --snapshot=SNAPSHOT_"_qs + QString(100, u'0')
            + u"`\n\n```bash\npsql billing_v2 --command=\"SELECT "_qs + QString(200, u'a')
            + u"\"\n```\n\n| Stage | What is done, in full |\n|---|---|\n| Export | "_qs
            + QString(90, u'e') + u" |\n\n"_qs + longDescription;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

    // Made by initTestCase, not with the test: QtTest answers -functions (the
    // parts' check) by ending the process at once, which would leave the
    // engine's objects to the leak check.
    std::optional<QQmlEngine> m_engine;
    QQuickWindow m_window;
    QTemporaryDir m_dir;
    test::StubEngineProcess m_stub;
    // What the pages beside the sidebar are handed, made once.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<AgentConfigCoordinator> m_agentConfig;
    std::unique_ptr<app::AgentEditorViewModel> m_editor;
    std::unique_ptr<app::AgentItemListModel> m_agents;
    std::unique_ptr<app::BillingCoordinator> m_billing;

    // The stand-in engine's agents and projects, the projects' capability,
    // and the models the Agents, agent editor and billing pages read.
    void preparePages()
    {
        if (m_agents)
            return;
        m_stub.controlCall(
                "POST", u"/control/agents"_qs,
                QJsonDocument(QJsonObject {{u"name"_qs, u"writer"_qs},
                                           {u"display_name"_qs, u"Weekly report writer"_qs},
                                           {u"description"_qs, longDescription},
                                           {u"prompt"_qs, longDescription}})
                        .toJson(QJsonDocument::Compact));
        QJsonArray projects;
        for (int day = 1; day <= 3; ++day)
            projects.append(
                    QJsonObject {{u"id"_qs, u"p%1"_qs.arg(day)},
                                 {u"name"_qs, day == 1 ? longProjectName : u"Trip %1"_qs.arg(day)},
                                 {u"description"_qs, longDescription},
                                 {u"color"_qs, u"green"_qs},
                                 {u"icon"_qs, u"rocket"_qs},
                                 {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
                                 {u"updated_at"_qs, u"2026-01-0%1T00:00:00Z"_qs.arg(day)},
                                 {u"session_count"_qs, day}});
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, projects}})
                                   .toJson(QJsonDocument::Compact));
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"pages.ini"_qs));
        m_agentConfig = std::make_unique<AgentConfigCoordinator>(DaemonClient(m_stub.port()));
        m_agents = std::make_unique<app::AgentItemListModel>();
        DaemonChatViewModelTypes::AgentItem writer;
        writer.id = u"writer"_qs;
        writer.name = u"writer"_qs;
        writer.displayName = u"Weekly report writer"_qs;
        writer.skillCount = 2;
        writer.commandCount = 1;
        m_agents->setAgents({DaemonChatViewModelTypes::AgentItem::defaultAgent(), writer});
        // No cloud: the plans are the built-in catalogue's.
        m_billing = std::make_unique<app::BillingCoordinator>(
                app::BillingCoordinator::Environment {m_defaults.get(), nullptr, nullptr});
    }

    // The agent editor's model, made anew once the case's translations are
    // in, as the application makes it after installing them: it keeps the
    // words of a form's errors from when it checked the form.
    void prepareEditor()
    {
        m_editor = std::make_unique<app::AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_stub.port())),
                m_agentConfig.get());
        test::wait(m_editor->load(u"writer"_qs));
    }

    // A navigation shell over `model`, with nothing to open windows or links
    // with, in `language`.
    std::unique_ptr<NavigationShell> makeShell(DaemonChatViewModel &model,
                                               PendingTaskRequestBox &box,
                                               design::ToastManager &toasts,
                                               const QString &language)
    {
        NavigationShell::Environment environment;
        environment.chatModel = &model;
        environment.agentEditor = m_editor.get();
        environment.pendingBox = &box;
        environment.openTaskWindow = [](const TaskWindowRequest &) {};
        environment.openNewSessionWithAgent = [](const QString &) {};
        environment.projectsSupported = [] { return true; };
        environment.meetingCaptureAvailable = [] { return true; };
        environment.defaults = m_defaults.get();
        environment.openUrl = [](const QUrl &) {};
        environment.preferredLanguages = [language] { return QStringList {language}; };
        environment.toasts = &toasts;
        environment.setClipboardText = [](const QString &) {};
        return std::make_unique<NavigationShell>(std::move(environment));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Artifacts page lists the stand-in engine's published files.
        QVERIFY(m_stub.startAsEngine(m_dir.filePath(u"engine"_qs)));
        m_engine.emplace();
        m_engine->addImportPath(u"qrc:/"_qs);
        if (picturesDark())
            design::Theme::shared().setAppearanceOverride(1);
        m_window.setColor(design::Theme::shared().vdSurface());
        m_window.resize(1400, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void heroFits_data() { addLanguageAndSizeRows(); }

    void heroFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const Translated translated(language);
        platform::Defaults defaults(m_dir.filePath(language + u".ini"));
        defaults.setValue(u"userDisplayName"_qs, u"demo"_qs);
        const QString greeting = app::DashboardControlCenterHero::greeting(defaults);
        // The page's own margins are 40 each side.
        const double width =
                app::DashboardControlCenterHero::contentWidth(windowWidth - sidebarWidth - 80);
        std::unique_ptr<QQuickItem> hero(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nDashboardControlCenterHero { width: %1; greeting: \"%2\" }"_qs
                        .arg(width)
                        .arg(greeting),
                m_window.contentItem()));
        QVERIFY(hero);
        // Laid out and drawn before its texts are measured.
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(hero.get());
        hero.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }

    // The Permissions pane at the width the minimum window leaves it: its
    // rows' titles, details and states wrap (no engine here: its rows read
    // as unknown, its errors show).
    void permissionsPaneFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "ja", "zh-Hans"})
            QTest::addRow("%s", language) << QString::fromLatin1(language);
    }

    void permissionsPaneFits()
    {
        QFETCH(QString, language);
        const Translated translated(language);
        const double width = minimumWindowWidth - sidebarWidth;
        std::unique_ptr<QQuickItem> pane(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nPermissionsTab { width: %1; height: 900 }"_qs
                        .arg(width),
                m_window.contentItem()));
        QVERIFY(pane);
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(pane.get()) + overflowing(pane.get());
        pane.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }

    // The Artifacts page as the window's default and minimum sizes leave it,
    // with the first file's preview open beside the list: the rows' titles,
    // facts and buttons, the header, the paging bar and the preview's header.
    void artifactsPageFits_data() { addLanguageAndSizeRows(); }

    void artifactsPageFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const double windowHeight = windowSize.height();
        const Translated translated(language);
        const double width = windowWidth - sidebarWidth;
        // The window's menu bar and the page's own top edge.
        const double height = windowHeight - 30;
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nPublishedFilesView { width: %1; height: %2; title: \"Artifacts\" }"_qs
                        .arg(width)
                        .arg(height),
                m_window.contentItem()));
        QVERIFY(page);
        // The files are listed and the first one's preview has slid in.
        QTRY_VERIFY_WITH_TIMEOUT(
                test::itemNamed(page.get(), u"publishedPreviewTitle"_qs)
                        && !test::itemNamed(page.get(), u"publishedPreviewTitle"_qs)
                                    ->property("text")
                                    .toString()
                                    .isEmpty(),
                20000);
        QQuickItem *panel = test::itemNamed(page.get(), u"publishedPreviewContainer"_qs);
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->x() + panel->width(), width, 10000);
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(page.get());
        const QStringList over = overflowing(page.get());
        // The list column ends where the panel begins.
        QQuickItem *list = test::itemNamed(page.get(), u"publishedListColumn"_qs);
        QVERIFY(list);
        const double listWidth = list->width();
        page.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut in a list %1 px wide: "_qs.arg(listWidth) + cut.join(u" | ")));
        QVERIFY2(over.isEmpty(),
                 qPrintable(u"overflowing in a list %1 px wide: "_qs.arg(listWidth)
                            + over.join(u" | ")));
    }

    // The first-run questionnaire fills the window: both steps' choices at
    // the window's default and minimum sizes (under the menu bar).
    void questionnaireFits_data() { addLanguageAndSizeRows(); }

    void questionnaireFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const double windowHeight = windowSize.height();
        const Translated translated(language);
        // The choices' labels follow the application's language setting.
        platform::Defaults::standard().setValue(u"AppleLanguages"_qs, QStringList {language});
        app::OnboardingViewModel model;
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nOnboardingView { width: %1; height: %2 }"_qs
                        .arg(windowWidth)
                        .arg(windowHeight - 28),
                m_window.contentItem(), nullptr, {{u"viewModel"_qs, QVariant::fromValue(&model)}}));
        QVERIFY(view);
        QStringList cut;
        model.chooseRole(u"other"_qs);
        (void)m_window.grabWindow();
        cut << cutTexts(view.get()) << overflowing(view.get());
        model.setStep(app::OnboardingViewModel::Step::useCases);
        model.setSelectedUseCases({u"coding"_qs, u"research"_qs});
        (void)m_window.grabWindow();
        cut << cutTexts(view.get()) << overflowing(view.get());
        view.reset();
        platform::Defaults::standard().remove(u"AppleLanguages"_qs);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The new-schedule sheet over the Schedules page in a window of the
    // default and the minimum size: every template chip within the sheet,
    // the sheet within the window (a low window scrolls it), nothing cut.
    void scheduleSheetFits_data() { addLanguageAndSizeRows(); }

    void scheduleSheetFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nSchedulesView { anchors.fill: parent }"_qs,
                m_window.contentItem()));
        QVERIFY(page);
        QQmlProperty(page.get(), u"page.isAddingNew"_qs).write(true);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = test::itemNamed(m_window.contentItem(), u"scheduleNewEditor"_qs)), 10000);
        QQuickItem *create = test::itemNamed(editor, u"scheduleEditorSave"_qs);
        QVERIFY(create);
        // Opened and settled in its place.
        QTRY_VERIFY_WITH_TIMEOUT(editor->height() > 0 && editor->isVisible(), 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(editor) + overflowing(editor);
        const QRectF sheet =
                editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
        if (sheet.top() < -0.5 || sheet.bottom() > windowSize.height() + 0.5)
            cut << u"the sheet (%1 to %2 in a window %3 px high)"_qs.arg(sheet.top())
                            .arg(sheet.bottom())
                            .arg(windowSize.height());
        for (QQuickItem *chip : visualDescendants(editor)) {
            if (!chip->objectName().startsWith(u"scheduleTemplate_"_qs))
                continue;
            const QRectF box =
                    chip->mapRectToItem(editor, QRectF(0, 0, chip->width(), chip->height()));
            if (box.right() > editor->width() - 20 + 0.5)
                cut << u"%1 (ends at %2 in a sheet %3 px wide)"_qs.arg(chip->objectName())
                                .arg(box.right())
                                .arg(editor->width());
        }
        // Create is within the sheet: below the scrolled form, in view
        // as it is; within the form, reached by scrolling.
        QQuickItem *scroll = test::itemNamed(editor, u"scheduleEditorSheetScroll"_qs);
        const bool scrolled = scroll && scroll->isAncestorOf(create);
        QQuickItem *frame = scrolled ? scroll : editor;
        const QRectF button =
                create->mapRectToItem(frame, QRectF(0, 0, create->width(), create->height()));
        const double reach = scrolled && scroll->property("interactive").toBool()
                ? scroll->property("contentHeight").toDouble() - scroll->height()
                : 0;
        if (button.bottom() - std::max(0.0, reach) > frame->height() + 0.5)
            cut << u"Create (%1 px below the sheet's end)"_qs.arg(
                    button.bottom() - std::max(0.0, reach) - frame->height());
        // Below the form, nothing of the form lies over it.
        if (!scrolled && scroll
            && button.top() < scroll->mapRectToItem(editor, scroll->boundingRect()).bottom() - 0.5)
            cut << u"Create (under the scrolled form)"_qs;
        QQmlProperty(page.get(), u"page.isAddingNew"_qs).write(false);
        page.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // Customize's Skills page with an installed skill selected, as the
    // window's default and minimum sizes leave it: the section tabs, the
    // list's row, and the detail card's name, actions (Uninstall among them),
    // description and prompt inside the card.
    void skillsPageFits_data() { addLanguageAndSizeRows(); }

    void skillsPageFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        const QString description = u"Turns a week of notes, meetings and messages into one short "
                                    u"report with the decisions taken and the work still open."_qs;
        // A prompt with a line no space breaks: it wraps anywhere.
        const QString promptText = QString(description + u"\n"_qs).repeated(3)
                + u"https://example.com/reports/weekly/"_qs + QString(120, u'x');
        m_stub.controlCall(
                "POST", u"/control/skills"_qs,
                QJsonDocument(
                        QJsonObject {
                                {u"replace"_qs, true},
                                {u"skills"_qs,
                                 QJsonArray {QJsonObject {
                                         {u"name"_qs, u"weekly-report"_qs},
                                         {u"description"_qs, description},
                                         {u"prompt"_qs, promptText},
                                         {u"source"_qs, u"marketplace"_qs},
                                         {u"install_source"_qs, u"marketplace"_qs},
                                         {u"marketplace_slug"_qs, u"weekly-report"_qs},
                                         // Its secret unset: Configure secrets too.
                                         {u"required_secrets"_qs,
                                          QJsonArray {QJsonObject {{u"key"_qs, u"NOTES_TOKEN"_qs},
                                                                   {u"label"_qs, u"Notes token"_qs},
                                                                   {u"required"_qs, true}}}}}}}})
                        .toJson(QJsonDocument::Compact));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nSkillsView { width: %1; height: %2; initialTab: 0 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(view);
        QQuickItem *prompt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((prompt = test::itemNamed(view.get(), u"skillDetailPromptText"_qs))
                                         && prompt->isVisible()
                                         && !prompt->property("text").toString().isEmpty(),
                                 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(view.get()) + overflowing(view.get());
        QQuickItem *card = test::itemNamed(view.get(), u"installedCard"_qs);
        QVERIFY(card);
        QList<QQuickItem *> parts;
        for (const QString &name :
             {u"skillUninstallButton"_qs, u"skillViewDetailsButton"_qs, u"skillSecretsButton"_qs,
              u"skillDetailDescription"_qs, u"skillDetailPromptText"_qs}) {
            parts << test::itemNamed(card, name);
            QVERIFY2(parts.last(), qPrintable(name));
        }
        cut << pastEdges(card, parts, u"card"_qs);
        view.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // A page's empty state in the column the Memory Atlas gives it (at most
    // 420 wide, 24 in from each edge of the page at the minimum size), told
    // that column's width: its title and sentence wrap within it.
    void emptyStateFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "ja", "zh-Hans"})
            QTest::addRow("%s", language) << QString::fromLatin1(language);
    }

    void emptyStateFits()
    {
        QFETCH(QString, language);
        const Translated translated(language);
        const double pageWidth = minimumWindowWidth - sidebarWidth;
        std::unique_ptr<QQuickItem> page(test::createInlineItem(*m_engine, uR"(import QtQuick
import QtQuick.Layouts
import Vantor.Design
Item {
    width: %1
    height: 500
    ColumnLayout {
        objectName: "column"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        EmptyStateView {
            objectName: "emptyState"
            Layout.alignment: Qt.AlignHCenter
            maximumTextWidth: Math.min(%1 - 48, 420)
            icon: "brain"
            title: qsTrId("MemoryAtlas.Empty.Title")
            subtitle: qsTrId("MemoryAtlas.Empty.Subtitle")
            fillsAvailableSpace: false
        }
    }
})"_qs.arg(pageWidth),
                                                                m_window.contentItem()));
        QVERIFY(page);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(page.get()) + overflowing(page.get());
        QQuickItem *state = test::itemNamed(page.get(), u"emptyState"_qs);
        QVERIFY(state);
        QList<QQuickItem *> texts;
        for (QQuickItem *text : visualDescendants(state)) {
            if (text->inherits("QQuickText") && text->isVisible())
                texts << text;
        }
        cut << pastEdges(page.get(), texts, u"page"_qs);
        page.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The Memory Atlas page in its other states beside the sidebar, as the
    // window's default and minimum sizes leave it, in each language: its
    // memory off (no bundle), being built (the engine's memory on, no bundle
    // yet), in need of repair, too sparse for a graph (well-formed files
    // that link nothing), failed (a file that does not read) and unsupported
    // (on a processor the memory engine is not built for). Nothing is cut,
    // and nothing lies where no scrolling reaches it. With memory off the
    // way into the settings sits at the page's top trailing corner, 14 in
    // from the side and 12 from the top, above the empty state.
    void memoryAtlasStateFits_data()
    {
        addNamedLanguageAndSizeRows("state",
                                    {u"onboarding"_qs, u"building"_qs, u"repair"_qs, u"sparse"_qs,
                                     u"failed"_qs, u"unsupported"_qs});
    }

    void memoryAtlasStateFits()
    {
        QFETCH(QString, state);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        // The engine's current bundle, in the test's own home.
        QDir memory(QDir::homePath() + u"/.morvane/memory"_qs);
        QVERIFY(memory.removeRecursively());
        const auto removeMemory = qScopeGuard([&memory] { memory.removeRecursively(); });
        const QMap<QString, QByteArray> registries {{u"sparse"_qs, "{}"},
                                                    {u"failed"_qs, "not json"}};
        if (registries.contains(state)) {
            QVERIFY(memory.mkpath(u"current"_qs));
            for (const auto &[name, bytes] :
                 {std::pair {u"entity_registry.json"_qs, registries.value(state)},
                  std::pair {u"fact_view.json"_qs, QByteArray("[]")}}) {
                QFile file(memory.filePath(u"current/"_qs + name));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
        }
        // A processor the memory engine is not built for: this thread's
        // kernel names its processor as a 32-bit one while the page is open
        // (it asks when it opens). The test's other work is left as it was.
        const int ownPersonality = ::personality(0xffffffff);
        QVERIFY(ownPersonality != -1);
        const auto restorePersonality =
                qScopeGuard([ownPersonality] { ::personality(unsigned(ownPersonality)); });
        if (state == u"unsupported")
            QVERIFY(::personality(PER_LINUX32) != -1);
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nMemoryAtlasView { width: %1; height: %2; "
                u"title: \"Memory Atlas\" }"_qs.arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(page);
        auto *model = page->property("model").value<MemoryAtlasPageModel *>();
        QVERIFY(model);
        // What the engine says of its memory: a page that has heard nothing
        // keeps its spinner.
        MemoryStatus status;
        status.provider = state == u"onboarding" ? u"disabled"_qs : u"enabled"_qs;
        if (state == u"repair") {
            status.reason = u"qzt_binary_too_old"_qs;
            status.detail = MemoryStatusDetail {std::nullopt, MemoryRepairNeeded {}};
        }
        model->setMemoryStatus(status);
        const QMap<QString, int> phases {{u"onboarding"_qs, MemoryAtlasPageModel::Onboarding},
                                         {u"building"_qs, MemoryAtlasPageModel::Building},
                                         {u"repair"_qs, MemoryAtlasPageModel::Repair},
                                         {u"sparse"_qs, MemoryAtlasPageModel::Sparse},
                                         {u"failed"_qs, MemoryAtlasPageModel::Failed},
                                         {u"unsupported"_qs, MemoryAtlasPageModel::Unsupported}};
        QTRY_COMPARE_WITH_TIMEOUT(model->phaseKind(), phases.value(state), 20000);
        QVERIFY(QQuickTest::qWaitForPolish(&m_window));
        (void)m_window.grabWindow();
        const QStringList cut = cutsIn(page.get(), u"page"_qs);
        QStringList misplaced;
        if (state == u"onboarding") {
            QQuickItem *button = test::visibleItem(page.get(), u"memoryAtlasOpenSettings"_qs);
            QVERIFY(button);
            const QRectF box = button->mapRectToItem(
                    page.get(), QRectF(0, 0, button->width(), button->height()));
            if (qAbs(box.right() - (page->width() - 14)) > 0.5 || qAbs(box.top() - 12) > 0.5)
                misplaced << u"the settings button at %1,%2 to %3,%4 on a page %5 wide"_qs
                                     .arg(box.left())
                                     .arg(box.top())
                                     .arg(box.right())
                                     .arg(box.bottom())
                                     .arg(page->width());
            for (QQuickItem *text : visualDescendants(page.get())) {
                const QRectF at = text->mapRectToItem(page.get(),
                                                      QRectF(0, 0, text->width(), text->height()));
                if (text->inherits("QQuickText") && text->isVisible() && !button->isAncestorOf(text)
                    && at.top() < box.bottom())
                    misplaced << u"\"%1\" beside the settings button"_qs.arg(
                            text->property("text").toString());
            }
        }
        savePictures(m_window);
        page.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u" | ")));
    }

    // The Schedules page with a schedule's detail beside the list, in a
    // window of the default and the minimum size: the header's status, its
    // meta line (timing, agent, next run) and run mode beside the switch and
    // the delete button, and the prompt below.
    void scheduleDetailFits_data() { addLanguageAndSizeRows(); }

    void scheduleDetailFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        // Beside the sidebar, under the menu bar.
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nSchedulesView { width: %1; height: %2 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(page);
        QObject *state = QQmlProperty(page.get(), u"page"_qs).read().value<QObject *>();
        QVERIFY(state);
        // One named schedule, made once for the whole run; the oldest is
        // selected.
        QQuickItem *header = nullptr;
        const auto detailShown = [&] {
            header = test::itemNamed(page.get(), u"scheduleDetailHeader"_qs);
            return header && header->isVisible() && header->width() > 0;
        };
        // The page has read the engine's schedules: with none, one is made.
        QSignalSpy started(state, SIGNAL(startEnded()));
        QVERIFY(started.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 20000);
        if (state->property("contentState").toInt() != 1) {
            QVERIFY(QMetaObject::invokeMethod(
                    state, "saveNew", Q_ARG(QVariant, QVariant()), Q_ARG(QString, u"@daily"_qs),
                    Q_ARG(QString, u"Summarise the news of the day in five short points"_qs),
                    Q_ARG(bool, false), Q_ARG(QVariant, QVariant())));
        }
        QTRY_VERIFY_WITH_TIMEOUT(detailShown(), 20000);
        QQuickItem *meta = test::itemNamed(header, u"scheduleDetailMeta"_qs);
        QVERIFY(meta);
        // Its sentence, agent and next run are in.
        QTRY_VERIFY_WITH_TIMEOUT(meta->childItems().size() >= 5, 20000);
        QVERIFY(waitLaidOut(m_window, page.get()));
        QStringList cut = cutTexts(header) + overflowing(header);
        const QRectF box =
                header->mapRectToItem(page.get(), QRectF(0, 0, header->width(), header->height()));
        if (box.right() > page->width() + 0.5)
            cut << u"the header (ends at %1 in a page %2 px wide)"_qs.arg(box.right())
                            .arg(page->width());
        page.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The new task's composer as wide as the window's default and minimum
    // sizes leave it, with the chat screen's controls under the text: the
    // working folder and the project, the agent, and the send button kept
    // inside the card by its padding.
    void composerFits_data() { addLanguageAndSizeRows(); }

    void composerFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const Translated translated(language);
        // The new task's column keeps 36 each side and is at most 820 wide.
        const double width = std::min(windowWidth - sidebarWidth - 72, 820.0);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(*m_engine, uR"(import QtQuick
import QtQuick.Layouts
import Vantor.Chat
ComposerView {
    width: %1
    bottomLeadingAccessory: Component {
        RowLayout {
            spacing: 8
            ComposerWorkFolderControl { Layout.alignment: Qt.AlignVCenter }
            ComposerProjectPickerControl { Layout.alignment: Qt.AlignVCenter }
        }
    }
    bottomTrailingAccessory: Component { ComposerAgentPickerControl {} }
})"_qs.arg(width),
                                                                m_window.contentItem()));
        QVERIFY(view);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(view.get()) + overflowing(view.get());
        QQuickItem *card = test::itemNamed(view.get(), u"composerCard"_qs);
        QQuickItem *send = test::itemNamed(view.get(), u"composerSendButton"_qs);
        QVERIFY(card && send);
        const QRectF box = send->mapRectToItem(card, QRectF(0, 0, send->width(), send->height()));
        if (box.right() > card->width() - 12 + 0.5)
            cut << u"the send button (ends at %1 in a card %2 px wide)"_qs.arg(box.right())
                            .arg(card->width());
        view.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }
    // Each page beside the sidebar as the window's default and minimum sizes
    // leave it (under the menu bar), in each language: Home, Meetings, Projects with a
    // project's detail, Agents with the default agent's card, an agent's
    // editor, the skills' marketplace, Connectors with each connector's panel
    // (its header one row), Browser, MCP servers and every pane of Settings.
    // Nothing is cut, and nothing lies where no scrolling reaches it.
    void pageFits_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList pages {u"home"_qs,
                                 u"meetings"_qs,
                                 u"projects"_qs,
                                 u"agents"_qs,
                                 u"agent editor"_qs,
                                 u"skills marketplace"_qs,
                                 u"connectors"_qs,
                                 u"connectors browser"_qs,
                                 u"connectors mcp"_qs,
                                 u"settings general"_qs,
                                 u"settings voice"_qs,
                                 u"settings meetings"_qs,
                                 u"settings permissions"_qs,
                                 u"settings billing"_qs,
                                 u"settings remote"_qs};
        for (const QString &page : pages) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(page), language)
                        << page << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(page), language)
                        << page << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void pageFits()
    {
        QFETCH(QString, page);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        prepareEditor();
        const double width = windowSize.width() - sidebarWidth;
        const double height = windowSize.height() - 30;
        QString document;
        QVariantMap initial;
        // The connectors' model, handed to the page as it is made.
        app::IntegrationsViewModel connectors;
        QVariantMap hostInitial;
        // What shows once the page has what it reads.
        QString shown;
        if (page == u"home") {
            document = u"DashboardView { anchors.fill: parent }"_qs;
        } else if (page == u"meetings") {
            document = u"MeetingsView { anchors.fill: parent; title: \"Meetings\" }"_qs;
        } else if (page == u"skills marketplace") {
            document = u"SkillsView { anchors.fill: parent; initialTab: 1 }"_qs;
            // The engine's store has answered.
            shown = u"storeSkillRow-weekly-report"_qs;
        } else if (page == u"projects") {
            document = u"ProjectsView { anchors.fill: parent; title: \"Projects\" }"_qs;
            shown = u"projectDetailPane"_qs;
        } else if (page == u"agents") {
            document = u"AgentSplitView { anchors.fill: parent; title: \"Agents\" }"_qs;
            initial = {{u"agents"_qs, QVariant::fromValue(m_agents.get())},
                       {u"agentEditorVM"_qs, QVariant::fromValue(m_editor.get())}};
            shown = u"agentDetailName"_qs;
        } else if (page == u"agent editor") {
            document = u"AgentEditorView { anchors.fill: parent }"_qs;
            initial = {{u"viewModel"_qs, QVariant::fromValue(m_editor.get())}};
            shown = u"agentEditorView"_qs;
        } else if (page.startsWith(u"connectors")) {
            // Connectors, Browser and MCP servers are the panes of one page.
            const QString pane = page == u"connectors" ? page : page.section(u' ', 1);
            document = u"IntegrationsView { anchors.fill: parent; title: \"Connectors\"; "
                       u"pane: \"%1\"; viewModel: parent.connectors }"_qs.arg(pane);
            hostInitial = {{u"connectors"_qs, QVariant::fromValue(&connectors)}};
            if (page == u"connectors")
                shown = u"providerHeader"_qs;
        } else {
            document = u"SettingsView { anchors.fill: parent; selectedPane: \"%1\" }"_qs.arg(
                    page.section(u' ', 1));
            initial = {{u"billingCoordinator"_qs, QVariant::fromValue(m_billing.get())}};
            shown = {};
        }
        // The page fills a box of the size it is given, which cuts what
        // it pushes past its edges.
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nItem { width: %1; height: %2; clip: true\n"
                u"property IntegrationsViewModel connectors\n%3 }"_qs.arg(width)
                        .arg(height)
                        .arg(document),
                m_window.contentItem(), nullptr, hostInitial));
        QVERIFY(view);
        QQuickItem *content = view->childItems().value(0);
        QVERIFY(content);
        for (auto it = initial.cbegin(); it != initial.cend(); ++it)
            QVERIFY2(content->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
        if (!shown.isEmpty())
            QTRY_VERIFY2_WITH_TIMEOUT(test::visibleItem(view.get(), shown), qPrintable(shown),
                                      20000);
        if (page == u"agents")
            QTRY_VERIFY_WITH_TIMEOUT(
                    !test::visibleItem(view.get(), shown)->property("text").toString().isEmpty(),
                    20000);
        // Laid out, and what the first frames load is in.
        QVERIFY(waitLaidOut(m_window, view.get()));
        QStringList cut = cutsIn(view.get(), u"page"_qs);
        savePictures(m_window);
        if (page == u"connectors") {
            // Each connector's panel in turn, the first as the page opened on
            // it: its header one row (icon, name over tagline, status pill),
            // each within the header's height.
            QObject *state = content->property("page").value<QObject *>();
            QVERIFY(state);
            for (const char *raw :
                 {"slack", "line", "lark", "feishu", "wecom", "wechat", "teams"}) {
                const QString connector = QString::fromLatin1(raw);
                if (connector != u"slack") {
                    QVERIFY(state->setProperty("selectedConnector", connector));
                    QVERIFY(waitLaidOut(m_window, view.get()));
                    cut << prefixed(cutsIn(view.get(), u"page"_qs), connector);
                    savePictures(m_window, u'-' + connector);
                }
                QQuickItem *header = test::visibleItem(view.get(), u"providerHeader"_qs);
                QVERIFY(header);
                cut << prefixed(outOfReach(header, header, u"header"_qs), connector);
            }
        }
        view.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut at %1x%2: "_qs.arg(width).arg(height) + cut.join(u" | ")));
    }

    // The sheets over a window of the default and the minimum size, in each
    // language: New Project, New Agent, Move to Project, an artifact's
    // deletion, the episodic memory's first run, Permissions, the browser
    // setup, the agent editor's skill and avatar pickers, the server setup,
    // the WeCom, Teams, WeChat and LINE connections and every release's
    // notes (Feishu's and Lark's sheet opens from the Connectors page's own
    // state only, and is not among them). Each sheet lies within the
    // window, nothing in it is cut, and what does not fit is reached by
    // scrolling.
    void sheetFits_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList sheets {
                u"new project"_qs,     u"new agent"_qs,       u"move to project"_qs,
                u"delete artifact"_qs, u"episodic memory"_qs, u"permissions"_qs,
                u"browser setup"_qs,   u"skill picker"_qs,    u"WeCom"_qs,
                u"Teams"_qs,           u"WeChat"_qs,          u"LINE"_qs,
                u"server setup"_qs,    u"avatar picker"_qs,   u"What's New"_qs};
        for (const QString &sheet : sheets) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(sheet), language)
                        << sheet << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(sheet), language)
                        << sheet << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void sheetFits()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        prepareEditor();
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        DaemonSession session;
        session.id = u"s1"_qs;
        session.title = u"Plan the spring planting and order the seeds for the greenhouse"_qs;
        app::MoveToProjectSheet move(session, nullptr, {});
        app::WhatsNewController whatsNew(
                m_defaults.get(), [] { return app::ReleaseNote::catalog(); },
                [] { return std::optional<qint64>(1000000); }, true);
        whatsNew.showAll();
        QString document;
        QString frameName;
        if (sheet == u"new project") {
            document = u"ProjectsView { anchors.fill: parent }"_qs;
            frameName = u"projectSheetEditor"_qs;
        } else if (sheet == u"new agent") {
            document = u"CreateAgentSheet { anchors.fill: parent }"_qs;
            frameName = u"createAgentPickStep"_qs;
        } else if (sheet == u"move to project") {
            document = u"Item { anchors.fill: parent; property alias sheet: sheetView.sheet\n"
                       u"MoveToProjectSheetView { id: sheetView } }"_qs;
            frameName = u"moveSheetBody"_qs;
        } else {
            // A sheet of its own, opened over an empty window.
            const QMap<QString, QString> sheetDocuments {
                    {u"delete artifact"_qs,
                     u"PublishedFileDeleteSheet { visible: true; filename: "
                     u"\"quarterly-report-for-the-garden-and-the-new-greenhouse.html\" }"_qs},
                    {u"episodic memory"_qs, u"EpisodicMemoryFirstRunSheet { visible: true }"_qs},
                    {u"permissions"_qs, u"PermissionsSheet { visible: true }"_qs},
                    {u"browser setup"_qs, u"BrowserSetupSheet { visible: true }"_qs},
                    {u"skill picker"_qs,
                     u"AgentSkillPickerSheet { visible: true; viewModel: parent.editor }"_qs},
                    {u"WeCom"_qs, u"WeComRegistrationSheet { isShown: true }"_qs},
                    {u"Teams"_qs, u"TeamsRegistrationSheet { isShown: true }"_qs},
                    {u"WeChat"_qs, u"WeChatConnectSheet { isShown: true }"_qs},
                    {u"LINE"_qs, u"CodeLinkSheet { isShown: true; channel: \"line\" }"_qs},
                    {u"server setup"_qs, u"SetupSheet { visible: true }"_qs},
                    {u"avatar picker"_qs,
                     u"AvatarPickerView { visible: true; viewModel: parent.editor }"_qs},
                    // Every release's notes, as Help shows them.
                    {u"What's New"_qs,
                     u"WhatsNewSheet { visible: true; controller: parent.whatsNew }"_qs}};
            document = u"Item { anchors.fill: parent; property AgentEditorViewModel editor\n"
                       u"property WhatsNewController whatsNew\n%1 }"_qs.arg(
                               sheetDocuments.value(sheet));
        }
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine, u"import QtQuick\nimport Vantor.App\n"_qs + document,
                m_window.contentItem(), nullptr,
                sheet == u"skill picker" || sheet == u"avatar picker"
                        ? QVariantMap {{u"editor"_qs, QVariant::fromValue(m_editor.get())}}
                        : QVariantMap {{u"whatsNew"_qs, QVariant::fromValue(&whatsNew)}}));
        QVERIFY(host);
        if (sheet == u"new project")
            QQmlProperty(host.get(), u"page.isAddingNew"_qs).write(true);
        else if (sheet == u"move to project")
            host->setProperty("sheet", QVariant::fromValue(&move));
        // The sheet's own box: the popup's item, which holds what it shows.
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            if (!frameName.isEmpty()) {
                frame = test::visibleItem(&m_window, frameName);
                while (frame && !frame->inherits("QQuickPopupItem"))
                    frame = frame->parentItem();
                return frame != nullptr;
            }
            for (QObject *popup : host->findChildren<QObject *>()) {
                if (!popup->inherits("QQuickPopup") || !popup->property("opened").toBool())
                    continue;
                auto *content = popup->property("contentItem").value<QQuickItem *>();
                frame = content ? content->parentItem() : nullptr;
                return frame != nullptr;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(sheet), 20000);
        // Opened and settled in its place.
        QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 0 && frame->opacity() == 1, 20000);
        QVERIFY(waitLaidOut(m_window, m_window.contentItem()));
        QStringList cut = cutsIn(frame, u"sheet"_qs);
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
            || box.right() > windowSize.width() + 0.5)
            cut << u"the sheet (%1,%2 to %3,%4 in a window %5x%6)"_qs.arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(windowSize.width())
                            .arg(windowSize.height());
        if (sheet == u"new project")
            QQmlProperty(host.get(), u"page.isAddingNew"_qs).write(false);
        host.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The questions and sheets a page opens from its own state, over a
    // window of the default and the minimum size, in each language: the
    // Schedules page's deletion and unsaved-changes questions, the Projects
    // page's, General's sign-out and restart notices, the Agents page's
    // unsaved-changes (on switching agents) and removal questions, the agent
    // editor's unsaved-changes and deletion questions, the agents' defaults'
    // unsaved-changes question, and the Feishu and Lark sheet (its
    // credentials, refused, and its permission step), the Connectors page's
    // confirmations, the MCP servers' deletion question, the
    // Remote Control pane's revoking, the Meetings page's cancelling, the
    // no-browser and microphone alerts, the window's question before
    // leaving unsaved changes and before a meeting link starts a recording,
    // the updater's question over running tasks and its alerts of a failed
    // install, of being up to date and of a failed check, and an MCP
    // server's enabling question. Each lies within the window,
    // nothing in it is cut, and what does not fit is reached by scrolling.
    void pageOverlayFits_data()
    {
        const QStringList overlays {u"schedule delete"_qs,
                                    u"schedule unsaved"_qs,
                                    u"project delete"_qs,
                                    u"project unsaved"_qs,
                                    u"sign out"_qs,
                                    u"language restart"_qs,
                                    u"agents switch"_qs,
                                    u"agents removal"_qs,
                                    u"agent editor unsaved"_qs,
                                    u"agent editor delete"_qs,
                                    u"agent defaults unsaved"_qs,
                                    u"Feishu"_qs,
                                    u"Lark"_qs,
                                    u"Lark permission"_qs,
                                    u"Feishu refused"_qs,
                                    u"MCP server delete"_qs,

                                    u"remote revoke"_qs,
                                    u"meeting cancel"_qs,
                                    u"no browser"_qs,
                                    u"microphone consent"_qs,
                                    u"leaving unsaved"_qs,
                                    u"meeting link"_qs,
                                    u"update running work"_qs,
                                    u"update failed"_qs,
                                    u"update up to date"_qs,
                                    u"update check failed"_qs,
                                    u"MCP server enable"_qs};
        addNamedLanguageAndSizeRows("overlay", overlays + connectorConfirmations());
    }

    // The Connectors page's confirmations, by the kind each is named after.
    static QStringList connectorConfirmations()
    {
        return {u"deleteFeishuApp"_qs, u"disconnectSlack"_qs, u"disconnectFeishu"_qs,
                u"deleteWeCom"_qs,     u"deleteWeChat"_qs,    u"deleteTeamsInstall"_qs,
                u"unbindTeams"_qs,     u"disconnectLine"_qs};
    }

    void pageOverlayFits()
    {
        QFETCH(QString, overlay);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        prepareEditor();
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        app::IntegrationsViewModel connectors;
        // Each overlay's page, what the page is handed, the overlay's name,
        // and how the page is brought to open it (by default it is opened as
        // its own binding would).
        struct Overlay
        {
            QString page;
            QVariantMap initial;
            QString popup;
            std::function<void(QQuickItem *)> open;
        };
        const QVariantMap agentsInitial {
                {u"agents"_qs, QVariant::fromValue(m_agents.get())},
                {u"agentEditorVM"_qs, QVariant::fromValue(m_editor.get())}};
        const QVariantMap editorInitial {{u"viewModel"_qs, QVariant::fromValue(m_editor.get())}};
        const QVariantMap settingsInitial {
                {u"billingCoordinator"_qs, QVariant::fromValue(m_billing.get())}};
        const QString connectorsPage = u"IntegrationsView { anchors.fill: parent; title: "
                                       u"\"Connectors\"; viewModel: parent.connectors }"_qs;
        const auto presentFeishu = [&connectors](const QString &channel, int step) {
            return [&connectors, channel, step](QQuickItem *) {
                connectors.presentFeishuAppRegistration(channel);
                if (step > 1)
                    connectors.setFeishuAppRegistrationStep(step);
            };
        };
        // The window's own questions are the navigation shell's.
        std::optional<apptest::StoreFixture> shellStore;
        PendingTaskRequestBox box;
        std::unique_ptr<design::ToastManager> toasts;
        std::unique_ptr<NavigationShell> shell;
        if (overlay == u"leaving unsaved" || overlay == u"meeting link") {
            shellStore.emplace(m_stub.port(), m_dir.filePath(u"engine"_qs));
            toasts = std::make_unique<design::ToastManager>(shellStore->clock);
            shell = makeShell(shellStore->model(), box, *toasts, language);
        }
        // The updater with no backend: an update offered whose install fails.
        app::UpdaterViewModel updater;
        const QVariantMap updaterInitial {{u"updater"_qs, QVariant::fromValue(&updater)}};
        // The updater over a backend, for what the person's own check finds.
        auto *checks = new test::FakeUpdateBackend;
        app::UpdaterViewModel checkedUpdater {std::unique_ptr<app::UpdateBackend>(checks)};
        checkedUpdater.setShortVersionProvider([] { return u"2.4.1"_qs; });
        const QVariantMap checkedInitial {{u"updater"_qs, QVariant::fromValue(&checkedUpdater)}};
        const QString mcpPage = u"IntegrationsView { anchors.fill: parent; title: "
                                u"\"Connectors\"; pane: \"mcp\"; viewModel: parent.connectors }"_qs;
        QMap<QString, Overlay> overlays {
                {u"schedule delete"_qs,
                 {u"SchedulesView { anchors.fill: parent }"_qs,
                  {},
                  u"scheduleDeleteAlert"_qs,
                  [](QQuickItem *page) {
                      QQmlProperty(page, u"page.deleteTarget"_qs).write(u"s1"_qs);
                  }}},
                {u"schedule unsaved"_qs,
                 {u"SchedulesView { anchors.fill: parent }"_qs,
                  {},
                  u"scheduleUnsavedAlert"_qs,
                  {}}},
                {u"project delete"_qs,
                 {u"ProjectsView { anchors.fill: parent; title: \"Projects\" }"_qs,
                  {},
                  u"projectDeleteAlert"_qs,
                  [](QQuickItem *page) {
                      // The project with the long name, once the page lists it.
                      QObject *state = QQmlProperty(page, u"page"_qs).read().value<QObject *>();
                      QTRY_VERIFY_WITH_TIMEOUT((QMetaObject::invokeMethod(state, "requestDelete",
                                                                          Q_ARG(QString, u"p1"_qs)),
                                                state->property("hasDeleteTarget").toBool()),
                                               20000);
                  }}},
                {u"project unsaved"_qs,
                 {u"ProjectsView { anchors.fill: parent; title: \"Projects\" }"_qs,
                  {},
                  u"projectUnsavedAlert"_qs,
                  {}}},
                {u"sign out"_qs,
                 {u"SettingsView { anchors.fill: parent; selectedPane: \"general\" }"_qs,
                  settingsInitial,
                  u"signOutAlert"_qs,
                  {}}},
                {u"language restart"_qs,
                 {u"SettingsView { anchors.fill: parent; selectedPane: \"general\" }"_qs,
                  settingsInitial,
                  u"languageRestartAlert"_qs,
                  {}}},
                {u"agents switch"_qs,
                 {u"AgentSplitView { anchors.fill: parent; title: \"Agents\" }"_qs,
                  agentsInitial,
                  u"agentsUnsavedAlert"_qs,
                  {}}},
                {u"agents removal"_qs,
                 {u"AgentSplitView { anchors.fill: parent; title: \"Agents\" }"_qs, agentsInitial,
                  u"agentsRemovalAlert"_qs,
                  [](QQuickItem *page) {
                      QObject *model = page->property("model").value<QObject *>();
                      QVERIFY(model);
                      QVERIFY(QMetaObject::invokeMethod(model, "requestRemoval",
                                                        Q_ARG(QString, u"writer"_qs)));
                  }}},
                {u"agent editor unsaved"_qs,
                 {u"AgentEditorView { anchors.fill: parent }"_qs, editorInitial,
                  u"agentEditorUnsavedAlert"_qs,
                  [](QQuickItem *page) { page->setProperty("showUnsavedAlert", true); }}},
                {u"agent editor delete"_qs,
                 {u"AgentEditorView { anchors.fill: parent }"_qs, editorInitial,
                  u"agentEditorDeleteAlert"_qs,
                  [](QQuickItem *page) { page->setProperty("showDeleteAlert", true); }}},
                {u"agent defaults unsaved"_qs,
                 {u"GlobalAgentSettingsView { anchors.fill: parent }"_qs,
                  {},
                  u"globalUnsavedAlert"_qs,
                  [](QQuickItem *page) { page->setProperty("showUnsavedAlert", true); }}},
                {u"Feishu"_qs,
                 {connectorsPage,
                  {},
                  u"sheet_feishuAppRegistration"_qs,
                  presentFeishu(u"feishu"_qs, 1)}},
                {u"Lark"_qs,
                 {connectorsPage,
                  {},
                  u"sheet_feishuAppRegistration"_qs,
                  presentFeishu(u"lark"_qs, 1)}},
                {u"Lark permission"_qs,
                 {connectorsPage,
                  {},
                  u"sheet_feishuAppRegistration"_qs,
                  presentFeishu(u"lark"_qs, 2)}},
                // Refused: both fields' errors and the form's, a sentence
                // as long as a server gives.
                {u"Feishu refused"_qs,
                 {connectorsPage,
                  {},
                  u"sheet_feishuAppRegistration"_qs,
                  [&connectors](QQuickItem *) {
                      connectors.presentFeishuAppRegistration(u"feishu"_qs);
                      connectors.setFeishuAppIdError(qtTrId("No whitespace allowed"));
                      connectors.setFeishuAppSecretError(qtTrId("Required"));
                      connectors.setFeishuAppFormError(
                              u"The app could not be registered: the platform answered that the "
                              u"app secret does not belong to this app id, or that the app has "
                              u"not been published yet."_qs);
                  }}},
                {u"MCP server delete"_qs, {mcpPage, {}, u"confirm_deleteMCPServer"_qs, {}}},
                {u"remote revoke"_qs,
                 {u"SettingsView { anchors.fill: parent; selectedPane: \"remote\" }"_qs,
                  settingsInitial,
                  u"revokeDialog"_qs,
                  {}}},
                {u"meeting cancel"_qs,
                 {u"MeetingsView { anchors.fill: parent; title: \"Meetings\" }"_qs,
                  {},
                  u"meetingCancelDialog"_qs,
                  {}}},
                // Alerts of their own, over an empty window.
                {u"no browser"_qs, {u"NoBrowserDialog {}"_qs, {}, u"noBrowserDialog"_qs, {}}},
                {u"leaving unsaved"_qs,
                 {u"ShellOverlays { anchors.fill: parent; showsFooter: false }"_qs,
                  {{u"shell"_qs, QVariant::fromValue(shell.get())}},
                  u"unsavedChangesAlert"_qs,
                  [&shell](QQuickItem *) { shell->setShowNavigationUnsavedAlert(true); }}},
                // A meeting link, asked before it starts a recording.
                {u"meeting link"_qs,
                 {u"ShellOverlays { anchors.fill: parent; showsFooter: false }"_qs,
                  {{u"shell"_qs, QVariant::fromValue(shell.get())}},
                  u"meetingStartQuestion"_qs,
                  [&shell](QQuickItem *) { shell->showMeetings(true); }}},
                // The updater's question before relaunching over running
                // tasks, and its alert of a failed install, with the reason
                // as long as the system gives it.
                {u"update running work"_qs,
                 {u"UpdateReadyBanner {}"_qs, updaterInitial, u"runningWorkConfirmation"_qs,
                  [](QQuickItem *banner) {
                      banner->setProperty("showingRunningWorkConfirmation", true);
                  }}},
                {u"update failed"_qs,
                 {u"UpdateReadyBanner {}"_qs, updaterInitial, u"updaterAlert"_qs,
                  [&updater](QQuickItem *) {
                      updater.offerUpdate(u"2.4.1"_qs, [] {
                          throw app::UpdateError(
                                  u"vantor.updates"_qs, 7,
                                  u"The downloaded update does not match its signature, so it "
                                  u"was not installed. Download it again from the website, or "
                                  u"wait for the next check."_qs);
                      });
                      updater.installNow();
                  }}},
                // The person's check: nothing newer, or the check failed
                // with the reason as long as the system gives it.
                {u"update up to date"_qs,
                 {u"UpdateReadyBanner {}"_qs, checkedInitial, u"updaterAlert"_qs,
                  [&checkedUpdater, checks](QQuickItem *) {
                      checkedUpdater.requestUpdateCheck();
                      checks->delegate.didNotFindUpdate();
                  }}},
                {u"update check failed"_qs,
                 {u"UpdateReadyBanner {}"_qs, checkedInitial, u"updaterAlert"_qs,
                  [&checkedUpdater, checks](QQuickItem *) {
                      checkedUpdater.requestUpdateCheck();
                      checks->delegate.didAbortWithError(app::UpdateError(
                              u"vantor.updates"_qs, 2,
                              u"The update server could not be reached: the connection timed "
                              u"out before the list of versions arrived. Check the network "
                              u"connection, or wait for the next check."_qs));
                  }}},
                // Enabling a server that signs in first, of a long name.
                {u"MCP server enable"_qs,
                 {mcpPage,
                  {},
                  u"confirm_enableMCPServer"_qs,
                  [&connectors](QQuickItem *) {
                      connectors.setPendingAuthConfirmServerName(
                              u"github-enterprise-issues-and-pull-requests"_qs);
                  }}},
                {u"microphone consent"_qs,
                 {u"MicrophoneConsentDialog {}"_qs, {}, u"microphoneConsentDialog"_qs, {}}}};
        for (const QString &kind : connectorConfirmations())
            overlays.insert(kind, {connectorsPage, {}, u"confirm_"_qs + kind, {}});
        QVERIFY2(overlays.contains(overlay), qPrintable(overlay));
        const Overlay &wanted = overlays.value(overlay);
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Design\nimport Vantor.App\nItem { anchors.fill: "
                u"parent\n"
                u"property IntegrationsViewModel connectors\n%1 }"_qs.arg(wanted.page),
                m_window.contentItem(), nullptr,
                {{u"connectors"_qs, QVariant::fromValue(&connectors)}}));
        QVERIFY(host);
        // (An alert of its own is no item: the host stands for its page.)
        QQuickItem *page = host->childItems().value(0, host.get());
        for (auto it = wanted.initial.cbegin(); it != wanted.initial.cend(); ++it)
            QVERIFY2(page->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
        // (A page may make its overlay only once it is to show.)
        if (wanted.open)
            wanted.open(page);
        if (QTest::currentTestFailed())
            return;
        QObject *popup = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((popup = host->findChild<QObject *>(wanted.popup)),
                                  qPrintable(wanted.popup), 20000);
        if (!wanted.open)
            QVERIFY(QMetaObject::invokeMethod(popup, "open"));
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            if (!popup->property("opened").toBool())
                return false;
            auto *content = popup->property("contentItem").value<QQuickItem *>();
            frame = content ? content->parentItem() : nullptr;
            return frame != nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(wanted.popup), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 0 && frame->opacity() == 1, 20000);
        QVERIFY(waitLaidOut(m_window, m_window.contentItem()));
        QStringList cut =
                cutsIn(frame, u"overlay"_qs) + pastWindow(frame, windowSize, u"overlay"_qs);
        // Measured while it was open (a page that closes it again would
        // leave nothing to measure).
        if (!popup->property("opened").toBool() || !frame->isVisible())
            cut << u"the overlay closed before it was measured"_qs;
        savePictures(m_window);
        popup->setProperty("visible", false);
        host.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The chat screen beside the sidebar as the window's default and minimum
    // sizes leave it (under the menu bar), in each language, for a task of a
    // long title: its header with the title and the task's buttons, the
    // column, the task inspector opened beside it (on each of its tabs) and
    // the side chat opened from the inspector; the transcript the
    // application draws itself, with a run of tools opened, an approval, a
    // question and a reply of a line no space breaks; and the approval and
    // question cards at the width a row of the transcript gives them
    // (described, computer use and e-mail approvals, several questions, one
    // with a preview, a pair, answered). Nothing is cut, and nothing lies
    // where no scrolling reaches it.
    void chatScreenFits_data()
    {
        addNamedLanguageAndSizeRows(
                "part",
                {u"header"_qs, u"inspector"_qs, u"inspector artifacts"_qs, u"inspector sources"_qs,
                 u"side chat"_qs, u"native transcript"_qs, u"approval described"_qs,
                 u"approval computer_use"_qs, u"approval email"_qs,
                 u"approval answered-described"_qs, u"question multi"_qs, u"question single"_qs,
                 u"question pair"_qs, u"question answered-pair"_qs});
    }

    void chatScreenFits()
    {
        QFETCH(QString, part);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        const double width = windowSize.width() - sidebarWidth;
        const double height = windowSize.height() - 30;
        std::unique_ptr<QQuickItem> view;
        if (part.startsWith(u"approval"_qs) || part.startsWith(u"question"_qs)) {
            // A row keeps 24 each side within the column, and a card at most
            // 560 wide.
            const double cardWidth = std::min(560.0, width - 48);
            const bool approval = part.startsWith(u"approval"_qs);
            view.reset(test::createInlineItem(
                    *m_engine,
                    (approval ? u"import QtQuick\nimport Vantor.Chat\nApprovalCardView { "
                                u"width: %1; agentName: \"Weekly report writer\"; "
                                u"info: ChatCardSamples.approval(\"%2\"); "
                                u"approvalAction: ChatCardSamples.approvalAction; "
                                u"resolvedCheck: ChatCardSamples.approvalResolvedCheck }"_qs
                              : u"import QtQuick\nimport Vantor.Chat\nQuestionCardView { "
                                u"width: %1; info: ChatCardSamples.question(\"%2\"); "
                                u"questionAction: ChatCardSamples.questionAction; "
                                u"resolvedCheck: ChatCardSamples.questionResolvedCheck }"_qs)
                            .arg(cardWidth)
                            .arg(part.section(u' ', 1)),
                    m_window.contentItem()));
            QVERIFY(view);
            QVERIFY(QQuickTest::qWaitForPolish(&m_window));
            (void)m_window.grabWindow();
            // The card grows to hold what it shows: nothing is cut or lies
            // past its sides.
            const QStringList cut = cutTexts(view.get()) + overflowing(view.get())
                    + pastEdges(view.get(), visualDescendants(view.get()), u"card"_qs);
            savePictures(m_window);
            view.reset();
            m_window.resize(1400, 900);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(u"cut at %1 px: "_qs.arg(cardWidth) + cut.join(u" | ")));
            return;
        }
        // The transcript's rows drawn by the application itself (the web
        // page's are the page's), from here until the case ends.
        const bool native = part == u"native transcript";
        DaemonMessagesPane::setNativeTranscript(native);
        const auto webTranscript =
                qScopeGuard([] { DaemonMessagesPane::setNativeTranscript(false); });
        apptest::StoreFixture fixture(m_stub.port(), m_dir.filePath(u"engine"_qs));
        DaemonChatViewModel &model = fixture.model();
        view.reset(test::createInlineItem(*m_engine,
                                          uR"(import QtQuick
import Vantor.Chat
Item {
    width: %1
    height: %2
    clip: true
    property DaemonChatViewModel chatModel
    readonly property alias screen: chatScreen
    ChatToolbar {
        id: toolbar
        width: parent.width
        view: chatScreen.view
    }
    ChatScreen {
        id: chatScreen
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        viewModel: parent.chatModel
    }
})"_qs.arg(width)
                                                  .arg(height),
                                          m_window.contentItem(), nullptr,
                                          {{u"chatModel"_qs, QVariant::fromValue(&model)}}));
        QVERIFY(view);
        QQuickItem *screen = view->property("screen").value<QQuickItem *>();
        QVERIFY(screen);
        auto *chat = screen->property("view").value<DaemonChatView *>();
        QVERIFY(chat);
        model.setCurrentSessionID(u"fit-chat"_qs);
        model.setCurrentSessionTitle(
                u"Plan the spring planting, order the seeds for the greenhouse and write to the "
                u"neighbours about the shared hedge before the end of March"_qs);
        // A question and its long answer, the engine's saved messages.
        Message question;
        question.id = u"fit-chat-0"_qs;
        question.author.id = u"local"_qs;
        question.author.name = u"You"_qs;
        question.content = longDescription;
        Message answer;
        answer.id = u"fit-chat-1"_qs;
        answer.author.id = u"agent-writer"_qs;
        answer.author.name = u"Weekly report writer"_qs;
        answer.content = QString(longDescription + u"\n\n"_qs).repeated(6);
        QList<Message> messages {question, answer};
        if (native) {
            // A run of tools with long arguments, an approval and a question
            // the agent asks, and a reply whose line no space breaks.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            Message tools;
            tools.id = u"fit-chat-tools"_qs;
            tools.author = answer.author;
            tools.timestamp = now;
            ToolBlockSnapshot block;
            block.id = u"fit-block"_qs;
            block.startedAt = now.addSecs(-30);
            block.endedAt = now;
            for (const QString &tool : {u"bash"_qs, u"web_search"_qs, u"read_file"_qs}) {
                ToolEntrySnapshot entry;
                entry.id = tool;
                entry.name = tool;
                entry.status = ToolRunStatus::completed;
                entry.elapsed = 2.5;
                entry.args = QString::fromUtf8(
                        QJsonDocument(QJsonObject {{u"command"_qs, longDescription},
                                                   {u"query"_qs, longDescription},
                                                   {u"path"_qs,
                                                    QJsonValue(u"/home/u/Dadeziz/"_qs
                                                               + QString(90, u'x'))}})
                                .toJson(QJsonDocument::Compact));
                entry.preview = longDescription;
                block.tools << entry;
            }
            tools.toolBlock = block;
            ChatCardSamples samples;
            Message approval;
            approval.id = u"fit-chat-2"_qs;
            approval.author = answer.author;
            approval.timestamp = now;
            AgentAction approvalAction;
            approvalAction.type = AgentAction::ActionType::approval;
            approvalAction.approval = ApprovalInfo::fromJson(
                    QJsonObject::fromVariantMap(samples.approval(u"described"_qs)));
            approval.agentAction = approvalAction;
            Message asking;
            asking.id = u"fit-chat-3"_qs;
            asking.author = answer.author;
            asking.timestamp = now;
            AgentAction questionAction;
            questionAction.type = AgentAction::ActionType::question;
            questionAction.question = QuestionInfo::fromJson(
                    QJsonObject::fromVariantMap(samples.question(u"pair"_qs)));
            asking.agentAction = questionAction;
            Message unbroken = answer;
            unbroken.id = u"fit-chat-4"_qs;
            unbroken.content = u"https://example.com/reports/weekly/"_qs + QString(160, u'x');
            messages = {question, tools, answer, approval, asking, unbroken};
        }
        model.setMessages(messages);
        chat->setHasMessagesForChrome(true);
        QString panel;
        if (part.startsWith(u"inspector"_qs) || part == u"side chat") {
            chat->toggleInspector();
            panel = u"TaskInspectorPanel"_qs;
            if (part == u"side chat") {
                QTRY_VERIFY_WITH_TIMEOUT(chat->showResourcesInspector(), 20000);
                QVERIFY(chat->openSideChatFromInspector());
                panel = u"ConversationSideChatPanel"_qs;
            }
        }
        QQuickItem *shown = nullptr;
        if (native) {
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(screen, u"rowQuestionCard"_qs), 20000);
        }
        if (!panel.isEmpty()) {
            // The panel has slid fully in.
            QTRY_VERIFY_WITH_TIMEOUT(
                    (shown = test::visibleItem(screen, panel))
                            && std::abs(shown->x() + shown->width() - screen->width()) < 0.5,
                    20000);
        }
        if (const QString section = part.section(u' ', 1);
            part.startsWith(u"inspector"_qs) && !section.isEmpty()) {
            QQuickItem *content = test::visibleItem(screen, u"taskInspectorPanelContent"_qs);
            QVERIFY(content);
            auto *inspector = content->property("inspector").value<QObject *>();
            QVERIFY(inspector);
            QVERIFY(inspector->setProperty("selectedSection", section));
        }
        QVERIFY(QQuickTest::qWaitForPolish(&m_window));
        (void)m_window.grabWindow();
        (void)m_window.grabWindow();
        QStringList cut = cutsIn(view.get(), u"page"_qs);
        savePictures(m_window);
        if (native) {
            // The table makes the rows in view: its first ones too, once
            // scrolled to.
            QQuickItem *table = test::visibleItem(screen, u"NativeMessageTable"_qs);
            QVERIFY(table);
            auto *list = table->property("listView").value<QQuickItem *>();
            QVERIFY(list);
            QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));
            // With the run of tools open.
            QQuickItem *summary = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((summary = test::visibleItem(screen, u"toolStepsSummary"_qs)),
                                     20000);
            QObject *rowState =
                    summary->parentItem()->parentItem()->property("rowState").value<QObject *>();
            QVERIFY(rowState);
            QVERIFY(QMetaObject::invokeMethod(rowState, "toggleToolSteps"));
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(screen, u"toolStepsList"_qs), 20000);
            QVERIFY(QQuickTest::qWaitForPolish(&m_window));
            (void)m_window.grabWindow();
            cut << cutsIn(view.get(), u"page"_qs);
            savePictures(m_window, u" top"_qs);
        }
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut at %1x%2: "_qs.arg(width).arg(height) + cut.join(u" | ")));
    }

    // The chat transcript's web page as wide and high as the chat screen's
    // column at the window's default and minimum sizes, in each language:
    // the sample conversation (a message with a picture, a reply with a
    // heading, code and sources, a run of tools, an approval and a
    // question) and a reply of long words, an address, inline code, a long
    // line of code and a table. Checked inside the page: no text is cut and
    // nothing reaches past the page's sides where it cannot be scrolled to.
    void transcriptPageFits_data() { addLanguageAndSizeRows(); }

    void transcriptPageFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        TranscriptHost host;
        QTemporaryDir folder;
        const TranscriptSample::Fixture sample = TranscriptSample::fixture(folder.path());
        TranscriptSample::load(host, sample);
        QList<Message> messages = sample.messages;
        Message reply = messages.at(1);
        reply.id = u"fit-long-words"_qs;
        reply.timestamp = reply.timestamp.addSecs(600);
        reply.content = longWordsReply();
        messages << reply;
        bool rendered = false;
        QObject::connect(&host, &TranscriptHost::rendered, &host, [&] { rendered = true; });
        host.showMessages(messages, 2);
        // Under the toolbar, beside the sidebar.
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\nMessageWebView { width: %1; height: %2 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30 - 52),
                m_window.contentItem(), nullptr,
                {{u"webViewModel"_qs, QVariant::fromValue(&host.model())}}));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(rendered && host.model().webView && host.model().webView->view(),
                                 60000);
        QQuickItem *page = host.model().webView->view();
        QTRY_COMPARE_WITH_TIMEOUT(
                evaluateInPage(page, u"document.querySelectorAll('.msg').length"_qs).toInt(),
                int(messages.size()), 20000);
        // Its fonts in: a text measured in a stand-in font may fit or not
        // by chance.
        QTRY_VERIFY_WITH_TIMEOUT(
                evaluateInPage(page, u"document.fonts.status === 'loaded'"_qs).toBool(), 20000);
        const QStringList cut = evaluateInPage(page, pageCutsScript).toStringList();
        (void)m_window.grabWindow();
        savePictures(m_window);
        if (!qEnvironmentVariableIsEmpty("VANTOR_TEXT_FIT_PICTURES")) {
            // Its first messages too, once the page has drawn them.
            evaluateInPage(page,
                           u"window.__fitDrawn = false; document.querySelectorAll('*')"
                           u".forEach(e => { e.scrollTop = 0; }); window.scrollTo(0, 0);"
                           u"requestAnimationFrame(() => requestAnimationFrame(() => "
                           u"{ window.__fitDrawn = true; })); true"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(evaluateInPage(page, u"window.__fitDrawn"_qs).toBool(), 20000);
            (void)m_window.grabWindow();
            savePictures(m_window, u" top"_qs);
        }
        // The check sees a text cut in its box and a box past the page's side.
        const QStringList planted =
                evaluateInPage(page,
                               u"const planted = document.createElement('div');"
                               u"planted.innerHTML = '<div style=\"width: 40px; overflow: hidden; "
                               u"white-space: nowrap\">A sentence cut short</div><div "
                               u"style=\"width: 4000px\">Too wide</div>';"
                               u"document.body.appendChild(planted);"_qs
                                       + pageCutsScript)
                        .toStringList();
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
        QVERIFY2(planted.filter(u"A sentence cut short"_qs).size() == 1
                         && planted.filter(u"Too wide"_qs).size() == 1,
                 qPrintable(planted.join(u" | ")));
    }

    // The Memory Atlas's graph page beside the sidebar, as the window's
    // default and minimum sizes leave it, in each language and each of its
    // projections: its panel (the bundle, search, projections, the kinds of
    // memory listed, the filters) with the graph, a memory's detail opened
    // (its facts), and the message that nothing is shown, for memories of
    // long names and relations. Checked inside the page: no text is cut,
    // nothing lies past the page's edges where no scrolling reaches it, and
    // the names a projection paints on the graph lie whole on it, off its
    // cards. A function a projection: each stays well within the time a test
    // function is allowed (a web view a row is slow).
    void memoryAtlasGraphFits_data() { addMemoryAtlasGraphRows("constellation"); }
    void memoryAtlasGraphFits() { checkMemoryAtlasGraph(); }
    void memoryAtlasStrataFits_data() { addMemoryAtlasGraphRows("strata"); }
    void memoryAtlasStrataFits() { checkMemoryAtlasGraph(); }
    void memoryAtlasTimelineFits_data() { addMemoryAtlasGraphRows("timeline"); }
    void memoryAtlasTimelineFits() { checkMemoryAtlasGraph(); }
    void memoryAtlasDomainsFits_data() { addMemoryAtlasGraphRows("domains"); }
    void memoryAtlasDomainsFits() { checkMemoryAtlasGraph(); }
    void memoryAtlasAttentionFits_data() { addMemoryAtlasGraphRows("attention"); }
    void memoryAtlasAttentionFits() { checkMemoryAtlasGraph(); }

public:
    static void addMemoryAtlasGraphRows(const char *projection)
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("projection");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        // The size the window has when the page opens: the graph then
        // follows the window as it shrinks, once its layout has settled.
        QTest::addColumn<QSize>("openedSize");
        const QSize defaultSize(int(defaultWindowWidth), 700);
        const QSize minimumSize(int(minimumWindowWidth), 500);
        for (const char *part : {"graph", "detail", "nothing shown"}) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, %s, default size", part, projection, language)
                        << QString::fromLatin1(part) << QString::fromLatin1(projection)
                        << QString::fromLatin1(language) << defaultSize << defaultSize;
                QTest::addRow("%s, %s, %s, minimum size", part, projection, language)
                        << QString::fromLatin1(part) << QString::fromLatin1(projection)
                        << QString::fromLatin1(language) << minimumSize << minimumSize;
                if (qstrcmp(part, "graph") == 0)
                    QTest::addRow("%s, %s, %s, shrunk to the minimum size", part, projection,
                                  language)
                            << QString::fromLatin1(part) << QString::fromLatin1(projection)
                            << QString::fromLatin1(language) << minimumSize << defaultSize;
            }
        }
    }

    void checkMemoryAtlasGraph()
    {
        QFETCH(QString, part);
        QFETCH(QString, projection);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        QFETCH(QSize, openedSize);
        const Translated translated(language);
        m_window.resize(openedSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), openedSize, 20000);
        QDir memory(QDir::homePath() + u"/.morvane/memory"_qs);
        QVERIFY(memory.removeRecursively());
        const auto removeMemory = qScopeGuard([&memory] { memory.removeRecursively(); });
        const QString bundle = u"bundle-of-the-garden-and-greenhouse-cooperative-2026"_qs;
        QVERIFY(memory.mkpath(bundle));
        QVERIFY(QFile::link(memory.filePath(bundle), memory.filePath(u"current"_qs)));
        QJsonObject entities;
        const QStringList people {
                u"Margaret Hollingsworth-Vandermeer of the garden and greenhouse cooperative"_qs,
                u"Ravi"_qs, u"Ann Lee"_qs};
        for (qsizetype i = 0; i < people.size(); ++i)
            entities.insert(u"p%1"_qs.arg(i),
                            QJsonObject {{u"entity_type"_qs, u"Person"_qs},
                                         {u"canonical_label"_qs, people.at(i)}});
        entities.insert(
                u"o1"_qs,
                QJsonObject {{u"entity_type"_qs,
                              u"OrganisationOfTheNeighbourhoodGardensAndAllotments"_qs},
                             {u"canonical_label"_qs,
                              u"Northwind gardens, greenhouses and allotments association"_qs}});
        const auto fact = [](const QString &head, const QString &relation, const QString &tail) {
            return QJsonObject {{u"head"_qs, head},         {u"tail"_qs, tail},
                                {u"relation"_qs, relation}, {u"status"_qs, u"active"_qs},
                                {u"support_count"_qs, 3},   {u"event_date"_qs, u"2026-01-02"_qs}};
        };
        const QJsonArray facts {
                fact(u"p0"_qs, u"works_at_the_weekend_as_a_volunteer_gardener_for"_qs, u"o1"_qs),
                fact(u"p1"_qs, u"works_at"_qs, u"o1"_qs), fact(u"p0"_qs, u"knows"_qs, u"p1"_qs),
                fact(u"p2"_qs, u"works_at"_qs, u"o1"_qs)};
        for (const auto &[name, bytes] :
             {std::pair {u"entity_registry.json"_qs,
                         QJsonDocument(QJsonObject {{u"entities"_qs, entities}}).toJson()},
              std::pair {u"fact_view.json"_qs, QJsonDocument(facts).toJson()}}) {
            QFile file(memory.filePath(bundle + u'/' + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(bytes) == bytes.size());
        }
        // The page opens where the last one was left: in the case's
        // projection, searching, on the long-named memory for the detail, or
        // with every kind hidden (its message that nothing is shown, with
        // its way back).
        QJsonObject saved {{u"bundle"_qs, bundle},
                           {u"projection"_qs, projection},
                           {u"search"_qs, u"Margaret"_qs}};
        if (part == u"detail"_qs)
            saved.insert(u"selected"_qs, u"p0"_qs);
        if (part == u"nothing shown"_qs)
            saved.insert(u"hiddenTypes"_qs,
                         QJsonArray {u"Person"_qs,
                                     u"OrganisationOfTheNeighbourhoodGardensAndAllotments"_qs});
        QVERIFY(MemoryAtlasSessionState::shared().acceptReport(
                QString::fromUtf8(QJsonDocument(saved).toJson(QJsonDocument::Compact))));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nMemoryAtlasView { width: %1; height: %2; "
                u"title: \"Memory Atlas\" }"_qs.arg(openedSize.width() - sidebarWidth)
                        .arg(openedSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(view);
        auto *model = view->property("model").value<MemoryAtlasPageModel *>();
        QVERIFY(model);
        MemoryStatus status;
        status.provider = u"enabled"_qs;
        model->setMemoryStatus(status);
        QTRY_COMPARE_WITH_TIMEOUT(model->phaseKind(), int(MemoryAtlasPageModel::Ready), 20000);
        QQuickItem *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = test::visibleItem(view.get(), u"memoryAtlasWebView"_qs)),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
                evaluateInPage(page, u"window.__atlas ? window.__atlas.shownCount() : -1"_qs)
                        .toInt(),
                part == u"nothing shown"_qs ? 0 : 4, 20000);
        QCOMPARE(evaluateInPage(page, u"document.getElementById('no-match').hidden"_qs).toBool(),
                 part != u"nothing shown"_qs);
        QCOMPARE(evaluateInPage(page, u"window.__atlas.selected()"_qs).toString(),
                 part == u"detail"_qs ? u"p0"_qs : QString());
        QCOMPARE(evaluateInPage(page, u"window.__atlas.projection()"_qs).toString(), projection);
        QTRY_VERIFY_WITH_TIMEOUT(
                evaluateInPage(page, u"document.fonts.status === 'loaded'"_qs).toBool(), 20000);
        if (openedSize != windowSize) {
            QTRY_VERIFY_WITH_TIMEOUT(evaluateInPage(page, u"window.__atlas.settled()"_qs).toBool(),
                                     20000);
            m_window.resize(windowSize);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
            view->setSize(QSizeF(windowSize.width() - sidebarWidth, windowSize.height() - 30));
            QTRY_COMPARE_WITH_TIMEOUT(
                    evaluateInPage(page, u"document.getElementById('graph').clientWidth"_qs)
                            .toInt(),
                    windowSize.width() - int(sidebarWidth), 20000);
        }
        // Its cards (the panel, a memory's detail, the hints, a message over
        // the graph) lie side by side: none is drawn over another's text.
        const QStringList overlapping = evaluateInPage(page, uR"((function () {
    const cards = Array.from(document.querySelectorAll('.card'))
        .filter(card => card.getClientRects().length > 0);
    const out = [];
    for (let i = 0; i < cards.length; ++i) {
        for (let j = i + 1; j < cards.length; ++j) {
            const a = cards[i].getBoundingClientRect(), b = cards[j].getBoundingClientRect();
            if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1)
                out.push((cards[i].id || cards[i].className) + ' over '
                         + (cards[j].id || cards[j].className) + ' (' + Math.round(Math.max(a.top, b.top))
                         + ' to ' + Math.round(Math.min(a.bottom, b.bottom)) + ')');
        }
    }
    return out;
})())"_qs)
                                                .toStringList();
        // The graph is painted, not laid out: caught as it is painted again,
        // the names a projection paints on it (its tiers, dates, rings or
        // kinds, drawn faint) lie whole on it, off the cards over it, off
        // each other and off the memories' names; the memories' names lie
        // whole on it too and off its cards but a memory's detail (which
        // opens over the graph, and from under which the graph is moved).
        QVERIFY(evaluateInPage(page, uR"((function () {
    const canvas = document.getElementById('graph');
    const context = canvas.getContext('2d');
    const area = canvas.getBoundingClientRect();
    const cards = Array.from(document.querySelectorAll('.card'))
        .filter(card => card.getClientRects().length > 0);
    const faults = [];
    let guides = [], names = [], seen = 0;
    window.__fitGuides = null;
    // Each painting starts by clearing the graph: names are compared with
    // the names of their own painting.
    context.clearRect = function () {
        guides = [];
        names = [];
        return CanvasRenderingContext2D.prototype.clearRect.apply(this, arguments);
    };
    context.fillText = function (text, x, y) {
        const m = context.getTransform(), scale = area.width / canvas.width;
        const metrics = context.measureText(text);
        const shift = context.textAlign === 'center' ? metrics.width / 2
                    : context.textAlign === 'right' || context.textAlign === 'end'
                      ? metrics.width : 0;
        const box = {text: text, left: area.left + (m.a * (x - shift) + m.e) * scale,
                     top: area.top + (m.d * (y - metrics.actualBoundingBoxAscent) + m.f) * scale,
                     bottom: area.top + (m.d * (y + metrics.actualBoundingBoxDescent) + m.f) * scale};
        box.right = box.left + m.a * metrics.width * scale;
        box.where = ' (' + Math.round(box.left) + ', ' + Math.round(box.top) + ' to '
                  + Math.round(box.right) + ', ' + Math.round(box.bottom) + ')';
        // The guides are drawn faint; the memories' names are not.
        const guide = context.globalAlpha < 1;
        (guide ? guides : names).push(box);
        seen += guide ? 1 : 0;
        if (box.left < area.left - 0.5 || box.right > area.right + 0.5 || box.top < area.top - 0.5
                || box.bottom > area.bottom + 0.5)
            faults.push('"' + text + '" past the graph' + box.where);
        cards.forEach(card => {
            if (!guide && card.id === 'details') return;
            const b = card.getBoundingClientRect();
            if (box.left < b.right && b.left < box.right && box.top < b.bottom && b.top < box.bottom)
                faults.push('"' + text + '" under ' + (card.id || card.className) + box.where);
        });
        return CanvasRenderingContext2D.prototype.fillText.apply(this, arguments);
    };
    const over = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5
                           && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    window.dispatchEvent(new Event('resize'));
    requestAnimationFrame(() => requestAnimationFrame(() => {
        delete context.fillText;
        delete context.clearRect;
        guides.forEach((a, i) => {
            guides.slice(i + 1).concat(names).forEach(b => {
                if (over(a, b)) faults.push('"' + a.text + '" over "' + b.text + '"' + a.where);
            });
        });
        window.__fitGuides = {seen: seen, faults: faults};
    }));
    return true;
})())"_qs)
                        .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(evaluateInPage(page, u"window.__fitGuides !== null"_qs).toBool(),
                                 20000);
        const QVariantMap guides = evaluateInPage(page, u"window.__fitGuides"_qs).toMap();
        // Every projection but the first names what it lays out, where there
        // is something shown to name.
        QVERIFY2((guides.value(u"seen"_qs).toInt() > 0)
                         == (projection != u"constellation"_qs && part != u"nothing shown"_qs),
                 qPrintable(u"faint names painted: "_qs + guides.value(u"seen"_qs).toString()));
        // Every memory shown lies on the graph beside the panel, above the
        // hints, where a person sees it without moving the graph.
        const QStringList memoriesAway = evaluateInPage(page, uR"((function () {
    const area = document.getElementById('graph').getBoundingClientRect();
    const cards = ['panel', 'hints'].map(id => document.getElementById(id).getBoundingClientRect());
    const out = [];
    if (window.__atlas.shownCount() === 0) return out;
    ['p0', 'p1', 'p2', 'o1'].forEach(id => {
        const p = window.__atlas.screenPosition(id);
        const where = id + ' at (' + Math.round(p.x) + ', ' + Math.round(p.y) + ')';
        if (p.x < area.left || p.x > area.right || p.y < area.top || p.y > area.bottom)
            out.push(where + ' past the graph');
        else if (cards.some(b => b.left <= p.x && p.x <= b.right && b.top <= p.y && p.y <= b.bottom))
            out.push(where + ' under a card');
    });
    return out;
})())"_qs)
                                                 .toStringList();
        const QStringList cut = evaluateInPage(page, pageCutsScript).toStringList()
                + cutsIn(view.get(), u"page"_qs) + overlapping
                + guides.value(u"faults"_qs).toStringList() + memoriesAway;
        (void)m_window.grabWindow();
        savePictures(m_window);
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

private Q_SLOTS:
    // The Skills page's sheets over a window of the default and the minimum
    // size, in each language: a marketplace skill's detail (installed, with
    // a long description, its facts and its preview), the secrets of a skill
    // that declares three, the new skill's chooser and its form, the
    // comparison of an uploaded skill with the installed one of its name,
    // the question that clash asks first, and the uninstall warning.
    // Each sheet lies within the window with its buttons, nothing in it is
    // cut, and what does not fit is reached by scrolling.
    void skillSheetFits_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        for (const char *sheet :
             {"detail", "secrets", "chooser", "form", "compare", "clash", "uninstall"}) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", sheet, language)
                        << QString::fromLatin1(sheet) << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", sheet, language)
                        << QString::fromLatin1(sheet) << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void skillSheetFits()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        const QString description =
                u"Turns a week of notes, meetings and messages into one short report with the "
                u"decisions taken, the work still open, who holds it and when it is due, and "
                u"sends it to the people who asked for it before the Monday meeting."_qs;
        const QString prompt = QString(description + u"\n"_qs).repeated(8);
        QJsonArray secrets;
        for (const QString &label : {u"Notes service token for the shared workspace"_qs,
                                     u"Calendar account"_qs, u"Mail server password"_qs})
            secrets.append(QJsonObject {{u"key"_qs, label.section(u' ', 0, 0).toUpper()},
                                        {u"label"_qs, label},
                                        {u"required"_qs, true}});
        m_stub.controlCall(
                "POST", u"/control/skills"_qs,
                QJsonDocument(QJsonObject {{u"replace"_qs, true},
                                           {u"skills"_qs,
                                            QJsonArray {QJsonObject {
                                                    {u"name"_qs, u"weekly-report"_qs},
                                                    {u"description"_qs, description},
                                                    {u"prompt"_qs, prompt},
                                                    {u"source"_qs, u"marketplace"_qs},
                                                    {u"install_source"_qs, u"marketplace"_qs},
                                                    {u"marketplace_slug"_qs, u"weekly-report"_qs},
                                                    {u"required_secrets"_qs, secrets}}}}})
                        .toJson(QJsonDocument::Compact));
        m_stub.controlCall(
                "POST", u"/control/skills/store"_qs,
                QJsonDocument(
                        QJsonObject {
                                {u"marketplace"_qs,
                                 QJsonArray {QJsonObject {
                                         {u"slug"_qs, u"weekly-report"_qs},
                                         {u"name"_qs, u"weekly-report"_qs},
                                         {u"description"_qs,
                                          QString(description + u" "_qs).repeated(3)},
                                         {u"author"_qs,
                                          u"the garden and greenhouse cooperative"_qs},
                                         {u"license"_qs, u"MIT"_qs},
                                         {u"homepage"_qs,
                                          u"https://pondrix.example/weekly-report"_qs},
                                         {u"downloads"_qs, QJsonValue(1234567)},
                                         {u"stars"_qs, QJsonValue(4321)},
                                         {u"version"_qs, u"1.0.0"_qs},
                                         {u"security"_qs,
                                          QJsonObject {{u"virustotal"_qs, u"clean"_qs},
                                                       {u"yarnbeck"_qs, u"no known issues"_qs}}},
                                         {u"preview"_qs, prompt}}}},
                                {u"official"_qs, QJsonArray {}},
                                {u"stale"_qs, QJsonValue::Null},
                                {u"size"_qs, QJsonValue::Null}})
                        .toJson(QJsonDocument::Compact));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nSkillsView { width: %1; height: %2 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(view);
        auto *page = view->property("page").value<app::SkillsPage *>();
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->installedSkills().size(), qsizetype(1), 20000);
        QString popupName;
        if (sheet == u"detail") {
            page->showMarketplaceDetail(u"weekly-report"_qs);
            popupName = u"skillDetailPopup"_qs;
        } else if (sheet == u"secrets") {
            page->split()->configureSecrets(u"weekly-report"_qs);
            popupName = u"skillSecretsPopup"_qs;
        } else if (sheet == u"chooser" || sheet == u"form") {
            page->createManually();
            QVERIFY(page->editor());
            if (sheet == u"form")
                page->editor()->selectScratch();
            popupName = u"skillEditorSheet"_qs;
        } else if (sheet == u"uninstall") {
            page->split()->startUninstall(u"weekly-report"_qs);
            popupName = u"skillUninstallConfirm"_qs;
        } else {
            QTemporaryDir dir;
            QFile file(dir.filePath(u"weekly-report.zip"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(test::skillZip(u"weekly-report"_qs, description, prompt));
            file.close();
            page->viewModel()->startUpload(QUrl::fromLocalFile(file.fileName()), false);
            QTRY_VERIFY_WITH_TIMEOUT(page->isConflictAlertShowing(), 20000);
            if (sheet == u"compare")
                page->conflictCompare();
            popupName = sheet == u"compare" ? u"skillComparePopup"_qs : u"skillConflictAlert"_qs;
        }
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            QObject *popup = view->findChild<QObject *>(popupName);
            if (!popup || !popup->property("opened").toBool())
                return false;
            auto *content = popup->property("contentItem").value<QQuickItem *>();
            frame = content ? content->parentItem() : nullptr;
            return frame != nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(popupName), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 0 && frame->opacity() == 1, 20000);
        QVERIFY(waitLaidOut(m_window, m_window.contentItem()));
        const QStringList cut =
                cutsIn(frame, u"sheet"_qs) + pastWindow(frame, windowSize, u"sheet"_qs);
        if (page->editor())
            page->closeEditor();
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
    // The sidebar beside a page, as high as the window's default and minimum
    // sizes make it, with More open, in each language: the new-task row, the
    // section rows, the task list with tasks of long titles and the account
    // button. Nothing in it is cut, and what does not fit is reached by
    // scrolling.
    void sidebarFits_data() { addLanguageAndSizeRows(); }

    void sidebarFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        prepareEditor();
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        apptest::StoreFixture fixture(m_stub.port(), m_dir.filePath(u"engine"_qs));
        auto client = apptest::connectedClient(m_stub);
        QVERIFY(fixture.store.bind(*client));
        DaemonChatViewModel &model = fixture.model();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList titles {
                u"Plan the spring planting, order the seeds for the greenhouse and write to the "
                u"neighbours about the shared hedge"_qs,
                u"Weekly report"_qs,
                u"Compare the quotes for the new greenhouse roof and the heating"_qs};
        for (qsizetype i = 0; i < titles.size(); ++i)
            m_stub.controlCall(
                    "POST", u"/control/sessions"_qs,
                    QJsonDocument(QJsonObject {{u"id"_qs, u"fit-sidebar-%1"_qs.arg(i)},
                                               {u"title"_qs, titles.at(i)},
                                               {u"msg_count"_qs, 1},
                                               {u"created_at"_qs,
                                                now.addSecs(-60 * (i + 1)).toString(Qt::ISODate)}})
                            .toJson(QJsonDocument::Compact));
        model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        fixture.clock.setWallTime(now);
        DaemonSidebarView::Environment environment;
        environment.model = &model;
        environment.inbox = fixture.store.inboxVM();
        environment.clock = &fixture.clock;
        DaemonSidebarView taskList(std::move(environment));
        PendingTaskRequestBox box;
        design::ToastManager toasts(fixture.clock);
        const std::unique_ptr<NavigationShell> shell = makeShell(model, box, toasts, language);
        shell->setSidebarMoreExpanded(true);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nChatSidebar { width: %1; height: %2 }"_qs
                        .arg(sidebarWidth)
                        .arg(windowSize.height()),
                m_window.contentItem(), nullptr,
                {{u"shell"_qs, QVariant::fromValue(shell.get())},
                 {u"taskList"_qs, QVariant::fromValue(&taskList)}}));
        QVERIFY(view);
        // The tasks are listed (the manual clock moves on whenever something
        // waits on it).
        const auto listed = [&] {
            return taskList.deriver().derivation().rows.recent.size() >= titles.size()
                    && test::visibleItem(view.get(), u"navRow_4"_qs);
        };
        QElapsedTimer timer;
        timer.start();
        while (!listed() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (fixture.clock.pendingCalls() > 0)
                fixture.clock.advance(1000);
        }
        QVERIFY2(listed(), "the tasks are not listed");
        QVERIFY(waitLaidOut(m_window, view.get()));
        QStringList cut = cutsIn(view.get(), u"sidebar"_qs);
        // The section rows that scroll come to rest whole: at the top, at
        // the end, and after a drag; none shows cut across.
        QQuickItem *area = test::visibleItem(view.get(), u"sidebarTopArea"_qs);
        QQuickItem *block = test::visibleItem(view.get(), u"sidebarTopBlock"_qs);
        QVERIFY(area && block);
        const auto rowsCutAcross = [&](const QString &where) {
            QStringList across;
            for (QQuickItem *row : block->childItems()) {
                if (!row->isVisible() || row->height() <= 0)
                    continue;
                const QRectF box =
                        row->mapRectToItem(area, QRectF(0, 0, row->width(), row->height()));
                const bool outside = box.bottom() <= 0.5 || box.top() >= area->height() - 0.5;
                const bool inside = box.top() >= -0.5 && box.bottom() <= area->height() + 0.5;
                if (!outside && !inside)
                    across << u"%1 (%2 to %3 in an area %4 high, %5)"_qs.arg(describe(row))
                                      .arg(box.top())
                                      .arg(box.bottom())
                                      .arg(area->height())
                                      .arg(where);
            }
            return across;
        };
        const double end = area->property("contentHeight").toDouble() - area->height();
        cut << rowsCutAcross(u"at the top"_qs);
        if (end > 0.5) {
            area->setProperty("contentY", end);
            cut << rowsCutAcross(u"at the end"_qs);
            // Dragged down by half a row from the end, which leaves it
            // between rows: moves 20 ms apart, then held still 300 ms before
            // the release so that it does not flick (the events carry those
            // times; nothing waits on the clock).
            const QPoint from =
                    area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
            QTest::mousePress(&m_window, Qt::LeftButton, {}, from);
            for (int dy = 4; dy <= 40; dy += 4)
                QTest::mouseMove(&m_window, from + QPoint(0, dy), 20);
            QTest::mouseRelease(&m_window, Qt::LeftButton, {}, from + QPoint(0, 40), 300);
            QTRY_VERIFY_WITH_TIMEOUT(area->property("contentY").toDouble() < end - 0.5
                                             && !area->property("moving").toBool()
                                             && !area->property("settling").toBool(),
                                     20000);
            cut << rowsCutAcross(u"after a drag"_qs);
            area->setProperty("contentY", 0);
        }
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
    // The sign-in screens filling a window of the default and the minimum
    // size, in each language: the welcome screen, the e-mail sign-in, the
    // sign-up, the forgotten password, the check-your-mail screens of a
    // sign-up and of a reset (for a long address), the browser login and the
    // progress of a sign-in. Nothing in them is cut, and what does not fit
    // is reached by scrolling.
    void signInScreenFits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList screens {
                u"WelcomeView { anchors.fill: parent }"_qs,
                u"SignInView { anchors.fill: parent }"_qs,
                u"SignUpView { anchors.fill: parent }"_qs,
                u"ForgotPasswordView { anchors.fill: parent }"_qs,
                u"CheckEmailView { anchors.fill: parent; email: \"%1\" }"_qs,
                u"CheckEmailView { anchors.fill: parent; resetMode: true; email: \"%1\" }"_qs,
                u"LoginView { anchors.fill: parent }"_qs,
                u"AuthLoadingView { anchors.fill: parent }"_qs};
        for (const QString &screen : screens) {
            const QString name = screen.section(u' ', 0, 0)
                    + (screen.contains(u"resetMode"_qs) ? u" (reset)"_qs : QString());
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(name), language)
                        << screen << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(name), language)
                        << screen << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void signInScreenFits()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        const QString document = screen.arg(
                u"margaret.hollingsworth-vandermeer@garden-and-greenhouse-cooperative.example"_qs);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nItem { width: %1; height: %2; clip: true\n"
                u"%3 }"_qs.arg(windowSize.width())
                        .arg(windowSize.height())
                        .arg(document),
                m_window.contentItem()));
        QVERIFY(view);
        QVERIFY(waitLaidOut(m_window, view.get()));
        const QStringList cut = cutsIn(view.get(), u"window"_qs);
        view.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut at %1x%2: "_qs.arg(windowSize.width()).arg(windowSize.height())
                            + cut.join(u" | ")));
    }
    // The Delete Task question over a window of the default and the minimum
    // size, in each language, for a task with a long title: the title and
    // the sentence whole, the question within the window.
    void deleteTaskFits_data() { addLanguageAndSizeRows(); }

    void deleteTaskFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        apptest::StoreFixture fixture(m_stub.port(), m_dir.filePath(u"engine"_qs));
        auto client = apptest::connectedClient(m_stub);
        QVERIFY(fixture.store.bind(*client));
        DaemonChatViewModel &model = fixture.model();
        const QString id = u"fit-delete"_qs;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_stub.controlCall(
                "POST", u"/control/sessions"_qs,
                QJsonDocument(
                        QJsonObject {{u"id"_qs, id},
                                     {u"title"_qs,
                                      u"Plan the spring planting, order the seeds for "
                                      u"the greenhouse and write to the neighbours "
                                      u"about the shared hedge before the end of March"_qs},
                                     {u"msg_count"_qs, 1},
                                     {u"created_at"_qs, now.addSecs(-60).toString(Qt::ISODate)}})
                        .toJson(QJsonDocument::Compact));
        model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        fixture.clock.setWallTime(now);
        DaemonSidebarView::Environment environment;
        environment.model = &model;
        environment.inbox = fixture.store.inboxVM();
        environment.clock = &fixture.clock;
        DaemonSidebarView sidebar(std::move(environment));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nDaemonSidebarView { width: %1; height: %2 }"_qs
                        .arg(sidebarWidth)
                        .arg(windowSize.height()),
                m_window.contentItem(), nullptr, {{u"view"_qs, QVariant::fromValue(&sidebar)}}));
        QVERIFY(view);
        // The task is listed (the manual clock moves on whenever something
        // waits on it).
        std::optional<SessionRow> row;
        const auto listed = [&] {
            for (const SessionRow &candidate : sidebar.deriver().derivation().rows.recent) {
                if (candidate.displayTarget == id)
                    row = candidate;
            }
            return row.has_value();
        };
        QElapsedTimer timer;
        timer.start();
        while (!listed() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (fixture.clock.pendingCalls() > 0)
                fixture.clock.advance(1000);
        }
        QVERIFY2(row, "the task is not listed");
        sidebar.requestDelete(*row);
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            for (QObject *popup : view->findChildren<QObject *>(u"deleteTaskAlert"_qs)) {
                if (!popup->property("opened").toBool())
                    continue;
                auto *content = popup->property("contentItem").value<QQuickItem *>();
                frame = content ? content->parentItem() : nullptr;
            }
            return frame != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frame->opacity() == 1, 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutsIn(frame, u"question"_qs);
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
            || box.right() > windowSize.width() + 0.5)
            cut << u"the question (%1,%2 to %3,%4 in a window %5x%6)"_qs.arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(windowSize.width())
                            .arg(windowSize.height());
        sidebar.dismissDeleteAlert();
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
};

// The preview panel shows the file in a web view.
VANTOR_WEB_VIEW_TEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
