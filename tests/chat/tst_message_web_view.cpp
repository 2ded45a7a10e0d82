// The transcript page itself, in the MessageWebView QML item of a shown
// window, driven through its coordinator. A harness records every script call
// and every post in order.

#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/TranscriptEngineFlags.h"
#include "chat/transcript/TranscriptHost.h"
#include "chat/transcript/TranscriptSample.h"
#include "chat/transcript/TranscriptWebView.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "design/theme/ChatWebViewTheme.h"
#include "platform/AppNotifications.h"
#include "platform/WebEngine.h"
#include "support/QueuedWork.h"
#include "support/WarningCollector.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWebEngineLoadingInfo>
#include <QtQml/QQmlExtensionPlugin>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <csignal>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

constexpr int kLoadTimeoutMs = 30000;

// A conversation of `count` messages, the person's and the agent's in turn,
// a second apart: "<prefix><i>", each with the text `content` gives it.
template<class Content>
QList<Message> turns(const QString &prefix, int count, Content content)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QList<Message> messages;
    for (int i = 0; i < count; ++i) {
        Message m;
        m.id = prefix + QString::number(i);
        m.author = i % 2 ? User {u"agent-writer"_qs, u"Writer"_qs, std::nullopt, true}
                         : User {u"local"_qs, u"You"_qs, std::nullopt, true};
        m.timestamp = at.addSecs(i);
        m.content = content(i);
        messages.append(m);
    }
    return messages;
}

// A window as the chat screen builds it: the transcript item, and a plain
// item over it (shown on request) standing for the screen's own layers. On
// request a second transcript item over the same model comes in beside it.
const QByteArray kWindowQml =
        "import QtQuick\n"
        "import Vantor.Chat\n"
        "Item {\n"
        "    id: root\n"
        "    property MessageWebViewModel model\n"
        "    property bool overlay: false\n"
        "    property bool second: false\n"
        "    MessageWebView { anchors.fill: parent; webViewModel: root.model }\n"
        "    Rectangle {\n"
        "        objectName: 'overlay'\n"
        "        visible: root.overlay\n"
        "        x: 40; y: 60; width: 160; height: 100\n"
        "        color: '#ff00ff'\n"
        "    }\n"
        "    Loader {\n"
        "        active: root.second\n"
        "        x: 450; width: 450; height: 700\n"
        "        sourceComponent: MessageWebView { webViewModel: root.model }\n"
        "    }\n"
        "}\n";

// A question's answer from the page, as "<request> <action> <id>=<values>...".
QString answerText(const QString &id, const QString &qaction,
                   const QList<PageActions::QuestionAnswer> &answers)
{
    QString text = id + u' ' + qaction;
    for (const auto &answer : answers)
        text += u' ' + answer.id + u'=' + answer.values.join(u',');
    return text;
}

// Takes the result of a script the page ran.
class ScriptResult : public QObject
{
    Q_OBJECT

public:
    std::optional<QVariant> value;
    Q_INVOKABLE void take(const QVariant &result) { value = result; }
};

// A shown window with one MessageWebView over `model`.
class TranscriptWindow
{
public:
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    explicit TranscriptWindow(MessageWebViewModel &model)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/tests/TranscriptWindow.qml")));
        if (!component.isReady()) {
            qWarning() << component.errors();
            return;
        }
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{QStringLiteral("model"), QVariant::fromValue(&model)}})));
        if (!root) {
            qWarning() << component.errors();
            return;
        }
        root->setParentItem(window.contentItem());
        window.resize(900, 700);
        root->setSize(QSizeF(900, 700));
        window.show();
    }

    ~TranscriptWindow()
    {
        // The item goes before its window and engine.
        root.reset();
    }

    // Runs a script in the page of `view` and waits for its result.
    static QVariant eval(TranscriptWebView *view, const QString &script)
    {
        if (!view || !view->view())
            return {};
        QJSEngine *js = qmlEngine(view->view());
        ScriptResult sink;
        QJSEngine::setObjectOwnership(&sink, QJSEngine::CppOwnership);
        QJSValue callback =
                js
                        ->evaluate(QStringLiteral(
                                "(function (sink) { return function (r) { sink.take(r); }; })"))
                        .call({js->newQObject(&sink)});
        QMetaObject::invokeMethod(view->view(), "runJavaScript", Q_ARG(QString, script),
                                  Q_ARG(QJSValue, callback));
        if (!QTest::qWaitFor([&] { return sink.value.has_value(); }, kLoadTimeoutMs))
            qWarning() << "no result from" << script;
        return sink.value.value_or(QVariant());
    }
};

// One transcript page in a shown view, on a manual clock, with every call
// and post recorded as "call <script>" and "post <action>".
class PageHarness
{
public:
    platform::ManualClock clock;
    MessageWebViewModel model {clock};
    QStringList log;
    QList<QJsonObject> posts;
    QStringList heard;
    QList<bool> failures;
    TranscriptSample::Fixture fixture;
    QTemporaryDir folder;
    // Last: the window and its item go before the model.
    std::unique_ptr<TranscriptWindow> window;

    PageHarness()
    {
        fixture = TranscriptSample::fixture(folder.path());
        model.messages = fixture.messages;
        model.themeJSON = design::ChatWebViewTheme::makeThemeJSON(false);
        const auto citations = fixture.citationsByMessage;
        model.citationsProvider = [citations](const QString &id) { return citations.value(id); };
        model.onDocumentLoadFailureChanged = [this](bool failed) { failures.append(failed); };
        model.desktop.openExternal = [this](const QUrl &url) {
            heard.append(u"open "_qs + url.toString());
        };
        model.desktop.copyText = [this](const QString &text) { heard.append(u"copy "_qs + text); };
        model.desktop.copyImage = [this](const QByteArray &) {
            heard.append(u"copyImage"_qs);
            return true;
        };
    }

    TranscriptWebView *start()
    {
        window = std::make_unique<TranscriptWindow>(model);
        if (!model.coordinator)
            return nullptr;
        QObject::connect(model.coordinator, &MessageWebViewCoordinator::scriptSent,
                         [this](const QString &script) { log.append(u"call "_qs + script); });
        QObject::connect(model.coordinator, &MessageWebViewCoordinator::pagePosted,
                         [this](const QJsonValue &body) {
                             const QJsonObject object = body.toObject();
                             posts.append(object);
                             log.append(u"post "_qs + object.value(u"action").toString());
                         });
        return model.webView;
    }

    bool waitReady()
    {
        return QTest::qWaitFor([this] { return model.isReady(); }, kLoadTimeoutMs);
    }

    bool waitPosted(const QString &action, int count = 1)
    {
        return QTest::qWaitFor([&] { return log.count(u"post "_qs + action) >= count; },
                               kLoadTimeoutMs);
    }

    // The names of the calls, in order ("loadMessages", "setTheme", ...).
    QStringList callNames() const
    {
        QStringList names;
        for (const QString &entry : log) {
            if (entry.startsWith(u"call "))
                names.append(entry.mid(5).section(u'(', 0, 0));
        }
        return names;
    }

    QVariant eval(const QString &script) { return TranscriptWindow::eval(model.webView, script); }

    // A post from inside the page, through the real bridge.
    void postFromPage(const QString &bodyJSON)
    {
        eval(u"window.webkit.messageHandlers.bridge.postMessage("_qs + bodyJSON + u"); true"_qs);
    }
};

} // namespace

class TestMessageWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A screen reader names the page by the window's word for it and reads
    // the page's own texts in the window's language (a Japanese window read
    // the title "Transcript" and its texts as English).
    void pageGoesByTheWindowsLanguage()
    {
        class JapaneseTitle : public QTranslator
        {
        public:
            bool isEmpty() const override { return false; }
            QString translate(const char *, const char *source, const char *, int) const override
            {
                return qstrcmp(source, "Conversation") == 0 ? u"会話"_qs : QString();
            }
        } translator;
        QCoreApplication::installTranslator(&translator);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(before);
            QCoreApplication::removeTranslator(&translator);
        });
        PageHarness page;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        QCOMPARE(page.eval(u"document.title"_qs).toString(), u"会話"_qs);
        QCOMPARE(page.eval(u"document.documentElement.lang"_qs).toString(), u"ja"_qs);
    }

    void handshakeRendersTheFixture()
    {
        PageHarness page;
        page.model.contentRenderGeneration = 7;
        int readyCalls = 0;
        page.model.onReady = [&] { ++readyCalls; };
        std::optional<std::optional<qint64>> rendered;
        page.model.onContentRendered = [&](std::optional<qint64> g) { rendered = g; };
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));

        QCOMPARE(page.log.first(), u"post ready"_qs);
        QCOMPARE(page.callNames(),
                 (QStringList {u"setTheme"_qs,
                               u"window.VantorLightbox && window.VantorLightbox.setLocale"_qs,
                               u"window.__i18n = Object.assign"_qs, u"setDefaultAgentAvatarURL"_qs,
                               u"loadMessages"_qs, u"setSelectionActionsEnabled"_qs,
                               u"setReplyAnchors"_qs, u"setBranchAgents"_qs}));
        QVERIFY(page.log.indexOf(u"post rendered"_qs)
                > page.log.indexOf(QRegularExpression(u"^call loadMessages"_qs)));
        QVERIFY(page.log.contains(u"call setReplyAnchors([])"_qs));
        QCOMPARE(readyCalls, 1);
        QTRY_VERIFY_WITH_TIMEOUT(rendered.has_value(), kLoadTimeoutMs);
        QCOMPARE(*rendered, std::optional<qint64>(7));
        QVERIFY(page.log.filter(u"call loadMessages"_qs).first().endsWith(u", null, null, 7)"));

        // A still page (see main()).
        QVERIFY(page.eval(u"matchMedia('(prefers-reduced-motion: reduce)').matches"_qs).toBool());
        // Everything the fixture holds is drawn.
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(), 5);
        QCOMPARE(
                page.eval(u"document.querySelector('.msg.user .bubble').textContent.startsWith('Here')"_qs)
                        .toBool(),
                true);
        QCOMPARE(
                page.eval(u"document.querySelector('.msg.assistant h2').textContent"_qs).toString(),
                u"Migration plan"_qs);
        QCOMPARE(
                page.eval(u"document.querySelector('.codeblock code').textContent.startsWith('pg_dump')"_qs)
                        .toBool(),
                true);
        QCOMPARE(page.eval(u"document.querySelectorAll('.citations li').length"_qs).toInt(), 2);
        // What a screen reader reads of the sources: the list goes by the
        // heading of its own block, each row by its title and host. Each
        // name as "aria-labelledby" makes it of the texts shown ("?" for an
        // id not in the block).
        QCOMPARE(
                page.eval(u"(function () {"
                          "  function name(node, block) {"
                          "    var ids = node.getAttribute('aria-labelledby');"
                          "    if (!ids) return '(unnamed)';"
                          "    return ids.split(' ').map(function (id) {"
                          "      var named = document.getElementById(id);"
                          "      return named && block.contains(named) ? named.textContent : '?';"
                          "    }).join(' ');"
                          "  }"
                          "  return Array.from(document.querySelectorAll('.citations ol'))"
                          "    .map(function (list) {"
                          "      var block = list.parentNode;"
                          "      return [name(list, block)].concat(Array.from(list.children)"
                          "        .map(function (row) { return name(row, row); }));"
                          "    })"
                          "    .reduce(function (all, block) { return all.concat(block); }, []);"
                          "})()"_qs)
                        .toStringList(),
                (QStringList {u"Sources"_qs, u"Consistent snapshots with pg_dump postgresql.org"_qs,
                              u"Maintenance windows — platform handbook handbook.example.com"_qs}));
        QCOMPARE(page.eval(u"document.querySelectorAll('.tools .state.running').length"_qs).toInt(),
                 2);
        QCOMPARE(
                page.eval(u"document.querySelectorAll('.card.approval button:not(:disabled)').length"_qs)
                        .toInt(),
                3);
        QCOMPARE(
                page.eval(u"document.querySelectorAll('.question-card .option').length"_qs).toInt(),
                2);
        // The attachment comes through the image scheme.
        QVERIFY(page.eval(u"document.querySelector('img.attachment-image').src"_qs)
                        .toString()
                        .startsWith(VantorImageSchemeHandler::urlPrefix));
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelector('img.attachment-image').naturalWidth"_qs)
                        .toInt(),
                960, kLoadTimeoutMs);
        // The picture shows once, as itself: no card under it repeats it, and
        // sent as a reference to its file it still shows as a picture.
        const Message user = page.fixture.messages.first();
        QVERIFY(page.model.messagePayloadJSON(user).contains(u"\"resources\":[{"_qs));
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg.user .resource').length"_qs).toInt(),
                 0);
        Message referenced = user;
        (*referenced.attachments)[0].kind = Attachment::Kind::fileRef;
        page.model.coordinator->updateMessage(user.id, page.model.messagePayloadJSON(referenced));
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"!!document.querySelector('.msg.user img.attachment-image') && "
                          u"!document.querySelector('.msg.user .attachment-file')"_qs)
                        .toBool(),
                kLoadTimeoutMs);
        // A picture sent inline and read back from the engine: named "image"
        // and kept in a file of another name, it still shows once.
        Message readBack = user;
        Attachment &picture = (*readBack.attachments)[0];
        picture.filename = u"image"_qs;
        picture.filePath =
                u"/var/tmp/8767010cce377074f60fff573b5b97cee66e0334ea219e4bbeed847dbf25ccbb.png"_qs;
        QImage thumbnail(8, 8, QImage::Format_RGB32);
        thumbnail.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "PNG");
        picture.thumbnailData = QString::fromLatin1(png.toBase64());
        QVERIFY(page.model.messagePayloadJSON(readBack).contains(u"\"resources\":[{"_qs));
        page.model.coordinator->updateMessage(user.id, page.model.messagePayloadJSON(readBack));
        page.clock.advance(1000);
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelector('.msg.user img.attachment-image').alt"_qs)
                        .toString(),
                u"image"_qs, kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg.user .resource').length"_qs).toInt(),
                 0);
        // A file with a long name is one line: the name shortened, its size
        // whole beside it, the pill within the message's column.
        Message withFile = user;
        Attachment file;
        file.id = u"long-file"_qs;
        file.filename =
                u"とても長い名前の会議メモと議事録と次回の予定をまとめたファイル_最終版_改訂3"_qs
                        .repeated(4)
                + u".txt"_qs;
        file.mimeType = u"text/plain"_qs;
        file.byteSize = 3;
        withFile.attachments = QList<Attachment> {file};
        page.model.coordinator->updateMessage(user.id, page.model.messagePayloadJSON(withFile));
        page.clock.advance(1000);
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"!!document.querySelector('.msg.user .attachment-file')"_qs).toBool(),
                kLoadTimeoutMs);
        QCOMPARE(
                page.eval(u"(function(){var c=document.querySelector('.msg.user .attachment-file');"
                          "var name=c.firstChild, size=c.querySelector('small');"
                          "var one=parseFloat(getComputedStyle(c).lineHeight)||20;"
                          "return [name.getClientRects().length, size.getClientRects().length,"
                          " size.textContent, name.scrollWidth>name.clientWidth,"
                          " c.getBoundingClientRect().right<=c.closest('.msg')."
                          "getBoundingClientRect().right+1,"
                          " c.getBoundingClientRect().left>=c.closest('.msg')."
                          "getBoundingClientRect().left-1,"
                          " c.getBoundingClientRect().height<2*one].join(',');})()"_qs)
                        .toString(),
                u"1,1,3 B,true,true,true,true"_qs);
        page.model.coordinator->updateMessage(user.id, page.model.messagePayloadJSON(user));
        page.clock.advance(1000);
        // Markdown's raw HTML stays text.
        page.model.coordinator->updateMessage(
                page.fixture.replyMessageID, page.model.messagePayloadJSON([&] {
                    Message m = page.fixture.messages.at(1);
                    m.content = u"<img src=x onerror=\"window.__owned=1\"><b>bold</b>"_qs;
                    return m;
                }()));
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"document.querySelector('.msg.assistant .content').textContent.trim()"_qs)
                        .toString()
                        .contains(u"<b>bold</b>"_qs),
                kLoadTimeoutMs);
        QCOMPARE(
                page.eval(u"document.querySelectorAll('.msg.assistant .content img, .msg.assistant .content b').length"_qs)
                        .toInt(),
                0);

        // The theme is on the root element, and no inline script runs.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"Refused to execute inline script"_qs));
        const QJsonObject theme = QJsonDocument::fromJson(page.model.themeJSON.toUtf8()).object();
        QCOMPARE(
                page.eval(u"getComputedStyle(document.documentElement).getPropertyValue('--vd-user-bubble').trim()"_qs)
                        .toString(),
                theme.value(u"--vd-user-bubble").toString());
        // A dark theme makes the page dark: its scroll bars and form
        // controls, the question card's marks in a tone that shows on the
        // card, the generated faces brightened; a light one brings it back.
        const auto applyTheme = [&](bool dark) {
            page.eval(u"setTheme("_qs
                      + MessageWebViewCoordinator::jsStringLiteral(
                              design::ChatWebViewTheme::makeThemeJSON(dark))
                      + u"); 0"_qs);
        };
        const QString rootStyle =
                u"getComputedStyle(document.documentElement).getPropertyValue('%1').trim()"_qs;
        // A face drawn by the application (a data: URL) is decoded once, and
        // every message of that speaker shows the same image.
        const QString face = u"data:image/svg+xml;base64,%1"_qs.arg(
                u"PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI4IiBoZWlnaHQ9IjgiPjxyZWN0IHdpZHRoPSI4IiBoZWlnaHQ9IjgiIGZpbGw9IiMzNDUiLz48L3N2Zz4="_qs);
        for (const QString &id : {u"face-1"_qs, u"face-2"_qs})
            page.eval(u"appendMessages(JSON.stringify({id:'%1',role:'assistant',content:'hi',"
                      "authorName:'Face',authorAvatarURL:'%2'})); 0"_qs.arg(id, face));
        const QString faceImage = u"document.querySelector('.msg[data-id=\"%1\"] img.avatar')"_qs;
        const auto filterOf = [&](const QString &image) {
            return page.eval(u"getComputedStyle("_qs + image + u").filter"_qs).toString();
        };
        const QString firstFace = page.eval(faceImage.arg(u"face-1") + u".src"_qs).toString();
        QVERIFY2(firstFace.startsWith(u"blob:"), qPrintable(firstFace));
        QCOMPARE(page.eval(faceImage.arg(u"face-2") + u".src"_qs).toString(), firstFace);
        QVERIFY(page.eval(faceImage.arg(u"face-2") + u".classList.contains('generated')"_qs)
                        .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(faceImage.arg(u"face-1") + u".naturalWidth"_qs).toInt()
                                         == 8,
                                 kLoadTimeoutMs);

        applyTheme(true);
        QVERIFY(page.eval(u"document.documentElement.classList.contains('dark')"_qs).toBool());
        QCOMPARE(page.eval(u"getComputedStyle(document.documentElement).colorScheme"_qs).toString(),
                 u"dark"_qs);
        QCOMPARE(page.eval(rootStyle.arg(u"--vd-scrollbar-thumb")).toString(),
                 u"rgba(255, 255, 255, 0.22)"_qs);
        QCOMPARE(
                page.eval(u"getComputedStyle(document.querySelector('.question-card .option .mark')).borderTopColor"_qs)
                        .toString(),
                page.eval(u"getComputedStyle(document.querySelector('.option .desc')).color"_qs)
                        .toString());
        // Generated faces only: an agent's own picture keeps its colours.
        QCOMPARE(page.eval(u"Array.from(document.querySelectorAll('.msg.assistant img.avatar'))"
                           ".filter(function(i){return getComputedStyle(i).filter.startsWith("
                           "'brightness')!==i.classList.contains('generated');}).length"_qs)
                         .toInt(),
                 0);
        QVERIFY(filterOf(faceImage.arg(u"face-1")).startsWith(u"brightness"));
        applyTheme(false);
        QVERIFY(!page.eval(u"document.documentElement.classList.contains('dark')"_qs).toBool());
        QCOMPARE(page.eval(rootStyle.arg(u"--vd-scrollbar-thumb")).toString(),
                 u"rgba(0, 0, 0, 0.24)"_qs);
        QCOMPARE(filterOf(faceImage.arg(u"face-1")), u"none"_qs);

        QCOMPARE(page.eval(u"(function(){var s=document.createElement('script');"
                           "s.textContent='window.__inline=1';document.body.appendChild(s);"
                           "return typeof window.__inline;})()"_qs)
                         .toString(),
                 u"undefined"_qs);
    }

    // The same page shows one conversation after another: what one it
    // replaced held is collected once the page is idle, so that none of the
    // earlier ones stays in the renderer's memory. The first drawing into
    // the empty page asks for no collection.
    void aReplacedConversationIsCollected()
    {
        PageHarness page;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        QCOMPARE(page.eval(u"typeof window.vdCollectGarbage"_qs).toString(), u"function"_qs);
        // The page's requests are counted; each still collects.
        QVERIFY(page.eval(u"(function () {"
                          "  var collect = window.vdCollectGarbage;"
                          "  window.__collections = 0;"
                          "  window.vdCollectGarbage = function () { window.__collections++; "
                          "collect(); };"
                          "  window.__earlier = new WeakRef(document.querySelector('.msg'));"
                          "  return true; })()"_qs)
                        .toBool());
        QTest::qWait(300);
        QCOMPARE(page.eval(u"window.__collections"_qs).toInt(), 0);

        // A reply streaming in holds the collection off until it ends: a
        // full collection would hold up the text being drawn.
        page.model.coordinator->setStreamingState(true);
        page.model.messages = page.fixture.messages.mid(0, 2);
        page.model.coordinator->loadMessages();
        QVERIFY(page.waitPosted(u"rendered"_qs, 2));
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(), 2);
        QTest::qWait(1800);
        QCOMPARE(page.eval(u"window.__collections"_qs).toInt(), 0);
        page.model.coordinator->setStreamingState(false);
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"window.__collections"_qs).toInt(), 1, kLoadTimeoutMs);
        QVERIFY(page.eval(u"window.__earlier.deref() === undefined"_qs).toBool());
    }

    // One turn as the page draws it: one header for the speaker's run of
    // messages, tool rows by label and main argument, a finished group that
    // no longer turns, the answered approval with its decision and the
    // marker line of a stopped turn.
    void aTurnOnThePage()
    {
        PageHarness page;
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        const User speaker {u"agent-writer"_qs, u"Writer"_qs, std::nullopt, true};
        const auto from = [&](const QString &id, const User &author) {
            Message m;
            m.id = id;
            m.author = author;
            m.timestamp = at;
            return m;
        };
        Message user = from(u"u1"_qs, User {u"local"_qs, u"You"_qs, std::nullopt, true});
        user.content = u"Tidy the notes"_qs;
        Message text = from(u"t1"_qs, speaker);
        text.content = u"Let me check that."_qs;
        Message tools = from(u"b1"_qs, speaker);
        ToolBlockSnapshot block;
        block.id = u"b1"_qs;
        block.startedAt = at;
        block.tools = {
                ToolEntrySnapshot {u"file_read#0"_qs, u"file_read"_qs, ToolRunStatus::completed,
                                   0.1, false, u"{\"path\":\"notes.md\"}"_qs,
                                   u"# Notes\n- buy milk"_qs, u"tu-1"_qs},
                ToolEntrySnapshot {u"web_search#1"_qs, u"web_search"_qs, ToolRunStatus::completed,
                                   0.2, false, std::nullopt, std::nullopt, u"tu-2"_qs},
                ToolEntrySnapshot {u"computer#2"_qs, u"computer"_qs, ToolRunStatus::completed, 0.3,
                                   false, u"{\"action\":\"type_text\",\"app\":\"Mail\"}"_qs,
                                   std::nullopt, u"tu-3"_qs}};
        tools.toolBlock = block; // open, its call done
        Message card = from(u"approval-ap-1"_qs, speaker);
        AgentAction action;
        action.type = AgentAction::ActionType::approval;
        action.approval = ApprovalInfo {u"ap-1"_qs, u"bash"_qs, u"{\"command\":\"ls\"}"_qs, {}};
        card.agentAction = action;
        Message other = from(u"t2"_qs, User {u"agent-main"_qs, u"Main"_qs, std::nullopt, true});
        other.content = u"Another speaker."_qs;
        Message marker =
                from(u"turn-end-1"_qs, User {u"system"_qs, u"system"_qs, std::nullopt, true});
        marker.content = u"Stopped"_qs;
        page.model.messages = {user, text, tools, card, other, marker};
        page.model.approvalResolvedProvider = [](const QString &id) { return id == u"ap-1"; };
        page.model.approvalDecisionProvider = [](const QString &) -> std::optional<QString> {
            return u"allow"_qs;
        };
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));

        const auto text_ = [&](const QString &selector) {
            return page
                    .eval(u"(document.querySelector(\""_qs + selector
                          + u"\") || {textContent: null}).textContent"_qs)
                    .toString();
        };
        // The speaker's header once, over text, tools and card; the next
        // speaker has their own.
        QCOMPARE(
                page.eval(u"Array.from(document.querySelectorAll('.msg.assistant'))"
                          ".map(function (n) { return n.classList.contains('continued') ? 1 : 0; })"
                          ".join('')"_qs)
                        .toString(),
                u"0110"_qs);
        QCOMPARE(text_(u".tools li .name"_qs), u"Reading file"_qs);
        QCOMPARE(text_(u".tools li .arg.code"_qs), u"notes.md"_qs);
        // Arguments with none that says what the call works on read as words,
        // each by its name, not as their JSON.
        QCOMPARE(text_(u".tools li:nth-child(3) .arg"_qs),
                 u"action: type_text \u00b7 app: Mail"_qs);
        QVERIFY(!page.eval(u"document.querySelector('.tools li:nth-child(3) .arg')"
                           ".classList.contains('code')"_qs)
                         .toBool());
        QCOMPARE(page.eval(u"document.querySelector('.tools li:nth-child(3) .arg').title"_qs)
                         .toString(),
                 u"action: type_text \u00b7 app: Mail"_qs);
        QCOMPARE(page.eval(u"document.querySelectorAll('.tools .state.running').length"_qs).toInt(),
                 0);
        QCOMPARE(text_(u".tools > summary .label"_qs), u"3 steps"_qs);
        // A call with arguments or a result opens to them from its line; a
        // call with neither is a plain line, nothing to click.
        QCOMPARE(page.eval(u"document.querySelectorAll('.tools li').length"_qs).toInt(), 3);
        QCOMPARE(page.eval(u"document.querySelectorAll('.tools li > details.call').length"_qs)
                         .toInt(),
                 2);
        QCOMPARE(text_(u".tools li:nth-child(2) .name"_qs), u"Searching web"_qs);
        page.eval(u"document.querySelector('details.tools').open = true; "
                  "document.querySelector('.tools li > details.call > summary').click(); true"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"document.querySelector('.tools li > details.call').open &&"
                          "document.querySelector('.call-text.output').getBoundingClientRect()"
                          ".height > 0"_qs)
                        .toBool(),
                kLoadTimeoutMs);
        QCOMPARE(text_(u".call-text.input"_qs), u"{\n  \"path\": \"notes.md\"\n}"_qs);
        QCOMPARE(text_(u".call-text.output"_qs), u"# Notes\n- buy milk"_qs);
        QCOMPARE(text_(u".card.approval .tool-name"_qs), u"bash"_qs);
        QCOMPARE(text_(u".card.approval .display-label"_qs), u"ls"_qs);
        QCOMPARE(text_(u".card.approval .sent"_qs), u"Allowed once"_qs);
        QCOMPARE(page.eval(u"document.querySelectorAll('.card.approval button').length"_qs).toInt(),
                 0);
        QCOMPARE(text_(u".msg.system .content"_qs).trimmed(), u"Stopped"_qs);
        // The text's actions, reached from the keyboard, show over the tool
        // group that goes on from it, not under it.
        const QString textAction = u"document.querySelector('[data-id=\"t1\"] .actions button')"_qs;
        page.eval(textAction + u".focus(); true"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"(function(){var b="_qs + textAction
                          + u";var r=b.getBoundingClientRect();"
                            "return getComputedStyle(b.parentElement).opacity==='1'&&"
                            "document.elementFromPoint(r.left+r.width/2,r.top+r.height/2)===b;})()"_qs)
                        .toBool(),
                kLoadTimeoutMs);
    }

    void updatesAreThrottledPerMessage()
    {
        PageHarness page;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        MessageWebViewCoordinator *coordinator = page.model.coordinator;
        const QString id = page.fixture.replyMessageID;
        const auto payload = [&](const QString &content) {
            Message m = page.fixture.messages.at(1);
            m.content = content;
            return page.model.messagePayloadJSON(m);
        };
        const auto sentUpdates = [&] {
            QStringList contents;
            for (const QString &entry : page.log.filter(u"call updateMessage"_qs)) {
                for (const QString &marker : {u"first"_qs, u"second"_qs, u"third"_qs, u"fourth"_qs,
                                              u"fifth"_qs, u"stale"_qs}) {
                    if (entry.contains(marker))
                        contents.append(marker);
                }
            }
            return contents;
        };
        page.log.clear();

        // t=0 goes at once; t=0.01 is deferred to 0.06.
        coordinator->updateMessage(id, payload(u"first"_qs));
        page.clock.advance(10);
        coordinator->updateMessage(id, payload(u"second"_qs));
        QCOMPARE(sentUpdates(), QStringList {u"first"_qs});
        page.clock.advance(49);
        QCOMPARE(sentUpdates(), QStringList {u"first"_qs});
        page.clock.advance(1);
        QCOMPARE(sentUpdates(), (QStringList {u"first"_qs, u"second"_qs}));

        // A third 0.055 after a send goes at once and the deferred one never.
        page.clock.advance(100);
        page.log.clear();
        coordinator->updateMessage(id, payload(u"first"_qs)); // t=0
        page.clock.advance(10);
        coordinator->updateMessage(id, payload(u"second"_qs)); // deferred
        page.clock.advance(45);
        coordinator->updateMessage(id, payload(u"third"_qs)); // 0.055: at once
        page.clock.advance(200);
        QCOMPARE(sentUpdates(), (QStringList {u"first"_qs, u"third"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"document.querySelector('.msg.assistant .content').textContent.trim()"_qs)
                                .toString()
                        == u"third"_qs,
                kLoadTimeoutMs);

        // A full reload voids the deferred update; two messages at one
        // instant both go.
        page.log.clear();
        coordinator->updateMessage(id, payload(u"fourth"_qs));
        page.clock.advance(10);
        coordinator->updateMessage(id, payload(u"stale"_qs));
        QCOMPARE(coordinator->pendingUpdateCount(), 1);
        coordinator->loadMessages();
        QCOMPARE(coordinator->pendingUpdateCount(), 0);
        page.clock.advance(200);
        coordinator->updateMessage(id, payload(u"fifth"_qs));
        coordinator->updateMessage(page.fixture.toolMessageID,
                                   page.model.messagePayloadJSON(page.fixture.messages.at(2)));
        QCOMPARE(sentUpdates(), (QStringList {u"fourth"_qs, u"fifth"_qs}));
        QCOMPARE(page.log.filter(u"call updateMessage"_qs).size(), 3);
    }

    // The reply streaming in: drawn below the last message under its
    // speaker, in place of "Thinking"; each later call sends only what was
    // added; a text that does not continue the shown one is drawn anew; a
    // new message takes its place, and the empty text ends it.
    void aStreamedReplyGrowsOnThePage()
    {
        PageHarness page;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        MessageWebViewCoordinator *coordinator = page.model.coordinator;
        const User speaker {u"agent-writer"_qs, u"Writer"_qs, std::nullopt, true};
        const auto row = [&] {
            Message m;
            m.id = u"streamed-reply"_qs;
            m.author = speaker;
            m.timestamp = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
            return m;
        };
        const auto shown = [&] {
            return page
                    .eval(u"(function () { var n = document.querySelector('#live .msg.live "
                          u".content');"
                          " return n ? n.textContent.trim() : null; })()"_qs)
                    .toString();
        };
        const auto calls = [&] {
            QStringList names = page.callNames().filter(u"Streamed"_qs);
            page.log.clear();
            return names;
        };
        coordinator->setProcessingIndicator(true);
        page.log.clear();

        coordinator->showStreamedText(u"Hello"_qs, row);
        QCOMPARE(calls(), QStringList {u"beginStreamedReply"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(shown(), u"Hello"_qs, kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelector('#live .msg.live .author span').textContent"_qs)
                         .toString(),
                 u"Writer"_qs);
        QCOMPARE(page.eval(u"getComputedStyle(document.getElementById('processing')).display"_qs)
                         .toString(),
                 u"none"_qs);
        QVERIFY(coordinator->showsStreamedText());

        coordinator->showStreamedText(u"Hello, wor"_qs, row);
        QCOMPARE(page.log.filter(u"appendStreamedText(\", wor\")"_qs).size(), 1);
        coordinator->showStreamedText(u"Hello, wor"_qs, row);
        coordinator->showStreamedText(u"Hello, world"_qs, row);
        QCOMPARE(calls(), (QStringList {u"appendStreamedText"_qs, u"appendStreamedText"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(shown(), u"Hello, world"_qs, kLoadTimeoutMs);

        // Finished blocks stay as they were drawn and a growing paragraph
        // stays one paragraph; a blank line inside fenced code ends no block.
        const auto blocks = [&] {
            return page
                    .eval(u"Array.from(document.querySelectorAll('#live .live-content > *'))"
                          ".map(function (n) { return n.tagName + (n.__seen ? '*' : ''); })"
                          ".join(' ')"_qs)
                    .toString();
        };
        const auto markBlocks = [&] {
            page.eval(u"document.querySelectorAll('#live .live-content > *')"
                      ".forEach(function (n) { n.__seen = true; }); true"_qs);
        };
        coordinator->showStreamedText(u"Hello, world.\n\nA second"_qs, row);
        QTRY_COMPARE_WITH_TIMEOUT(blocks(), u"P P"_qs, kLoadTimeoutMs);
        markBlocks();
        coordinator->showStreamedText(u"Hello, world.\n\nA second paragraph\n\n```\nx\n\ny"_qs,
                                      row);
        QTRY_COMPARE_WITH_TIMEOUT(blocks(), u"P* P* DIV"_qs, kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelector('#live .codeblock code').textContent"_qs)
                         .toString(),
                 u"x\n\ny"_qs);
        page.log.clear();

        coordinator->showStreamedText(u"Another reply, longer"_qs, row);
        QCOMPARE(calls(), QStringList {u"beginStreamedReply"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(shown(), u"Another reply, longer"_qs, kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg.live').length"_qs).toInt(), 1);

        // The reply's message: the streamed row gives way to it.
        Message reply = row();
        reply.id = u"r1"_qs;
        reply.content = u"Another reply, longer"_qs;
        coordinator->appendMessages(page.model.messagePayloadJSON(reply));
        QVERIFY(!coordinator->showsStreamedText());
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelectorAll('.msg.live').length"_qs).toInt(), 0,
                kLoadTimeoutMs);
        QCOMPARE(page.eval(u"getComputedStyle(document.getElementById('processing')).display"_qs)
                         .toString(),
                 u"flex"_qs);
        coordinator->showStreamedText(QString(), row);
        QCOMPARE(calls(), QStringList());

        // More text after it comes whole, below it; the end takes it away.
        coordinator->showStreamedText(u"Another reply, longer and more"_qs, row);
        QCOMPARE(calls(), QStringList {u"beginStreamedReply"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(shown(), u"Another reply, longer and more"_qs, kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelector('#live .msg.live').classList.contains("
                           "'continued')"_qs)
                         .toBool(),
                 true);
        coordinator->showStreamedText(QString(), row);
        QCOMPARE(calls(), QStringList {u"endStreamedReply"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelectorAll('.msg.live').length"_qs).toInt(), 0,
                kLoadTimeoutMs);

        // The reply going into a message already there: its update, though
        // deferred, reaches the page with the row's end, in one script.
        coordinator->showStreamedText(u"Merged reply"_qs, row);
        Message merged = page.fixture.messages.at(1);
        merged.content = u"Before"_qs;
        coordinator->updateMessage(merged.id, page.model.messagePayloadJSON(merged));
        merged.content = u"Merged reply"_qs;
        coordinator->updateMessage(merged.id, page.model.messagePayloadJSON(merged));
        QCOMPARE(coordinator->pendingUpdateCount(), 1);
        page.log.clear();
        coordinator->showStreamedText(QString(), row);
        QCOMPARE(coordinator->pendingUpdateCount(), 0);
        QCOMPARE(page.log.size(), 1);
        QVERIFY(page.log.constFirst().startsWith(u"call updateMessage("_qs));
        QVERIFY(page.log.constFirst().contains(u"Merged reply"_qs));
        QVERIFY(page.log.constFirst().endsWith(u"endStreamedReply()"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelectorAll('.msg.live').length"_qs).toInt(), 0,
                kLoadTimeoutMs);
        QCOMPARE(page.eval(u"document.querySelector('[data-id=\""_qs + merged.id
                           + u"\"] .content').textContent.trim()"_qs)
                         .toString(),
                 u"Merged reply"_qs);
    }

    void callsBeforeReadyAreDropped()
    {
        platform::ManualClock clock;
        MessageWebViewModel model(clock);
        MessageWebViewCoordinator coordinator(&model, nullptr);
        QStringList sent;
        connect(&coordinator, &MessageWebViewCoordinator::scriptSent, this,
                [&](const QString &script) { sent.append(script); });
        coordinator.updateMessage(u"m"_qs, u"{}"_qs);
        coordinator.loadMessages();
        coordinator.loadMessages(u"a"_qs, std::nullopt, 3);
        coordinator.prependMessages({});
        coordinator.syncSelectionState();
        coordinator.applyTheme();
        QVERIFY(sent.isEmpty());
        QCOMPARE(coordinator.messageReloadGeneration(), quint64(2));
        QCOMPARE(coordinator.pendingUpdateCount(), 0);
        QCOMPARE(clock.pendingCalls(), 0);
    }

    void silentPageIsReloadedTwiceThenGivenUp()
    {
        PageHarness page;
        QVERIFY(page.folder.isValid());
        QFile silent(page.folder.filePath(u"silent.html"_qs));
        QVERIFY(silent.open(QIODevice::WriteOnly));
        silent.write("<!DOCTYPE html><html><body>silent</body></html>");
        silent.close();
        page.model.pageUrl = QUrl::fromLocalFile(silent.fileName());
        TranscriptWebView *view = page.start();
        QVERIFY(view);
        int loads = 0;
        connect(view, &TranscriptWebView::loadingChanged, this, [&](const QUrl &, int status) {
            if (status == QWebEngineLoadingInfo::LoadSucceededStatus)
                ++loads;
        });

        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, kLoadTimeoutMs);
        const qint64 watchdog = MessageWebViewCoordinator::readyWatchdogMs;
        page.clock.advance(watchdog - 1);
        test::runQueuedWork();
        QCOMPARE(loads, 1);
        page.clock.advance(1); // attempt 1
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, kLoadTimeoutMs);
        QCOMPARE(page.model.coordinator->readyRecoveryAttempts(), 1);
        page.clock.advance(watchdog); // attempt 2
        QTRY_COMPARE_WITH_TIMEOUT(loads, 3, kLoadTimeoutMs);
        QCOMPARE(page.model.coordinator->readyRecoveryAttempts(), 2);
        QVERIFY(page.failures.isEmpty());
        QTest::ignoreMessage(QtWarningMsg,
                             "[MessageWebView] recovery exhausted after ready callback timed out");
        page.clock.advance(watchdog);
        QCOMPARE(page.failures, QList<bool> {true});
        QVERIFY(page.model.documentLoadFailed());
        page.clock.advance(30000);
        QTest::qWait(300);
        QCOMPARE(loads, 3);
        QCOMPARE(page.failures, QList<bool> {true});

        // A late "ready" clears the flag.
        page.postFromPage(u"{action: 'ready'}"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.failures, (QList<bool> {true, false}), kLoadTimeoutMs);
        QVERIFY(page.model.isReady());
    }

    void endedContentProcessReloadsFromTheModel()
    {
        PageHarness page;
        TranscriptWebView *view = page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        // One more message arrives while the page is up.
        Message late = page.fixture.messages.at(1);
        late.id = u"sample-6"_qs;
        late.content = u"Export finished."_qs;
        page.model.messages.append(late);
        page.model.coordinator->appendMessages(page.model.messagePayloadJSON(late));
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(),
                                  6, kLoadTimeoutMs);

        page.log.clear();
        const qint64 pid = view->renderProcessPid();
        QVERIFY(pid > 0);
        // The coordinator hears the end first; the page is not ready then.
        std::optional<bool> readyAtEnd;
        connect(view, &TranscriptWebView::renderProcessTerminated, this,
                [&] { readyAtEnd = page.model.isReady(); });
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(readyAtEnd.has_value(), kLoadTimeoutMs);
        QCOMPARE(*readyAtEnd, false);
        QVERIFY(page.waitPosted(u"ready"_qs));
        QVERIFY(page.waitPosted(u"rendered"_qs));
        QCOMPARE(page.log.filter(u"call loadMessages"_qs).size(), 1);
        QCOMPARE(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(), 6);
        QCOMPARE(page.model.coordinator->readyRecoveryAttempts(), 0);
        QVERIFY(page.failures.isEmpty());
    }

    // The web channel's transport outlives a reload, so answers meant for the
    // document before it can reach the new one, whose own calls are numbered
    // from 0 again: the page drops an answer no call of its own waits for, and
    // a reload while the first document starts up leaves no page error.
    void answersForAnotherDocumentAreDropped()
    {
        test::WarningCollector::install(
                [](QtMsgType, const QMessageLogContext &, const QString &message) {
                    return message.contains(u"page error");
                });
        PageHarness page;
        page.start();
        // The watchdog reloads the page before its first document is ready.
        page.clock.advance(MessageWebViewCoordinator::readyWatchdogMs);
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        // An answer to a call this document never made, and one to its own
        // first call (the channel's start), which it already had.
        for (const int id : {4242, 0})
            page.eval(u"qt.webChannelTransport.onmessage({data: JSON.stringify({type: 10, id: %1, "
                      u"data: null})}); true"_qs.arg(id));
        // The channel still carries the page's posts.
        page.postFromPage(u"{action: 'painted', length: 1}"_qs);
        QVERIFY(page.waitPosted(u"painted"_qs));
        QTest::qWait(200);
        const QString errors = test::WarningCollector::text();
        test::WarningCollector::uninstall();
        test::WarningCollector::clear();
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    // Where a load's first call ends: at most firstPayloadCount messages,
    // and no more text than firstPayloadText past the newest message.
    void firstPayloadIsBoundByCountAndText()
    {
        struct Case
        {
            int count;
            int length;
            qsizetype sent;
        };
        const Case cases[] = {
                {0, 10, 0}, {3, 10, 3}, {150, 10, 40}, {30, 10000, 2}, {10, 5000, 4}, {5, 30000, 1},
        };
        for (const Case &c : cases) {
            QList<Message> messages;
            for (int i = 0; i < c.count; ++i) {
                Message m;
                m.id = u"m"_qs + QString::number(i);
                m.content = QString(c.length, u'x');
                messages.append(m);
            }
            QCOMPARE(messages.size() - MessageWebViewCoordinator::firstPayloadStart(messages),
                     c.sent);
        }
    }

    // The newest messages of a conversation about to open are drawn ahead,
    // unseen; its load shows those very nodes, with the actions the open
    // conversation gives them, and draws anew a message that changed.
    void aConversationDrawnAheadIsShownByItsLoad()
    {
        PageHarness page;
        const auto conversation = [](const QString &prefix, int count) {
            return turns(prefix, count, [](int i) -> QString {
                return u"## Part "_qs + QString::number(i)
                        + u"\n\n```cpp\nint f() { return 1; }\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n"_qs;
            });
        };
        page.model.messages = conversation(u"a-"_qs, 4);
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));

        QList<Message> other = conversation(u"b-"_qs, 6);
        page.model.coordinator->prepareMessages(u"other"_qs, other);
        const QString ahead = u"document.querySelectorAll('.ahead .msg').length"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(ahead).toInt() > 0, kLoadTimeoutMs);
        // Unseen and taking no room: the conversation on screen stays as it was.
        QCOMPARE(page.eval(u"document.querySelector('.ahead').getBoundingClientRect().height"_qs)
                         .toInt(),
                 0);
        QCOMPARE(page.eval(u"document.querySelectorAll('#messages .msg').length"_qs).toInt(), 4);
        page.eval(u"document.querySelectorAll('.ahead .msg').forEach(function (n) {"
                  " n.dataset.ahead = 'yes'; }); true"_qs);

        // The open changes a message's actions and another's text.
        page.model.canRetryProvider = [](const QString &) { return true; };
        other[4].content = u"Changed since the press"_qs;
        page.model.messages = other;
        const int renders = int(page.log.count(u"post rendered"_qs));
        page.model.coordinator->loadMessages();
        QVERIFY(page.waitPosted(u"rendered"_qs, renders + 1));
        const auto aheadOf = [&](const QString &id) {
            return page
                    .eval(u"(function () { var n = document.querySelector('#messages "
                          "[data-id=\"%1\"]'); return n ? (n.dataset.ahead || 'no') : "
                          "'missing'; })()"_qs.arg(id))
                    .toString();
        };
        QCOMPARE(aheadOf(u"b-5"_qs), u"yes"_qs);
        QCOMPARE(aheadOf(u"b-4"_qs), u"no"_qs);
        QVERIFY(page.eval(u"!!document.querySelector('#messages [data-id=\"b-5\"] .actions .retry')"_qs)
                        .toBool());
        QVERIFY(page.eval(u"document.querySelector('#messages [data-id=\"b-4\"]')"
                          ".textContent.indexOf('Changed since the press') >= 0"_qs)
                        .toBool());
        QCOMPARE(page.eval(ahead).toInt(), 0);
        QCOMPARE(page.eval(u"document.querySelector('#messages .msg:last-child').dataset.id"_qs)
                         .toString(),
                 u"b-5"_qs);

        // Unchanged since the press: the box they were drawn in becomes the
        // list, with every node as it was drawn, and the page goes on as
        // with any list; twice, so that the two boxes swap back.
        for (const QString &prefix : {u"c-"_qs, u"d-"_qs}) {
            const QList<Message> next = conversation(prefix, 3);
            page.model.coordinator->prepareMessages(prefix, next);
            QTRY_COMPARE_WITH_TIMEOUT(page.eval(ahead).toInt(), 3, kLoadTimeoutMs);
            page.eval(u"document.querySelectorAll('.ahead .msg').forEach(function (n) {"
                      " n.dataset.ahead = 'yes'; }); document.querySelector('.ahead').dataset.box"
                      " = '%1'; true"_qs.arg(prefix));
            page.model.messages = next;
            const int before = int(page.log.count(u"post rendered"_qs));
            page.model.coordinator->loadMessages();
            QVERIFY(page.waitPosted(u"rendered"_qs, before + 1));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(aheadOf(prefix + QString::number(i)), u"yes"_qs);
            QCOMPARE(page.eval(u"(function () { var l = document.querySelectorAll('#messages');"
                               " var a = document.querySelectorAll('.ahead');"
                               " return [l.length, a.length,"
                               " l[0].getAttribute('aria-hidden'),"
                               " l[0].compareDocumentPosition(document.getElementById('live')) & 4,"
                               " document.querySelectorAll('#messages .msg').length,"
                               " document.querySelector('#messages .msg.last').dataset.id].join(' "
                               "');"
                               " })()"_qs)
                             .toString(),
                     u"1 1  4 3 "_qs + prefix + u"2"_qs);
            QCOMPARE(page.eval(u"document.getElementById('messages').dataset.box"_qs).toString(),
                     prefix);
            // The conversation it replaced is off the page at once, and
            // taken apart soon after.
            QCOMPARE(page.eval(u"document.querySelectorAll('.msg').length - "
                               "document.querySelectorAll('.ahead .msg').length"_qs)
                             .toInt(),
                     3);
            QCOMPARE(
                    page.eval(u"document.querySelector('.ahead').getBoundingClientRect().height"_qs)
                            .toInt(),
                    0);
            QTRY_COMPARE_WITH_TIMEOUT(page.eval(ahead).toInt(), 0, kLoadTimeoutMs);
            QVERIFY(page.eval(u"!!document.querySelector('#messages [data-id=\"%1\"] .actions .retry')"_qs
                                      .arg(prefix + u"1"_qs))
                            .toBool());
        }

        // Short messages: more of them are drawn ahead than a load draws
        // first, as the view needs to be filled; all of them are shown as
        // drawn, in order, and the older ones follow.
        const QList<Message> many = turns(
                u"e-"_qs, 30, [](int i) -> QString { return u"Line "_qs + QString::number(i); });
        page.model.coordinator->prepareMessages(u"many"_qs, many);
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(ahead).toInt() >= 10, kLoadTimeoutMs);
        const int drawnAhead = page.eval(ahead).toInt();
        QVERIFY2(drawnAhead > 10, qPrintable(QString::number(drawnAhead)));
        page.eval(u"document.querySelectorAll('.ahead .msg').forEach(function (n) {"
                  " n.dataset.ahead = 'yes'; }); true"_qs);
        page.model.messages = many;
        const int before = int(page.log.count(u"post rendered"_qs));
        page.model.coordinator->loadMessages();
        QVERIFY(page.waitPosted(u"rendered"_qs, before + 1));
        QCOMPARE(
                page.eval(u"document.querySelectorAll('#messages .msg[data-ahead=\"yes\"]').length"_qs)
                        .toInt(),
                drawnAhead);
        const QString order =
                u"Array.prototype.map.call(document.querySelectorAll('#messages .msg'),"
                " function (n) { return n.dataset.id.slice(2); }).join(',')"_qs;
        QStringList all;
        for (int i = 0; i < 30; ++i)
            all.append(QString::number(i));
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(order).toString(), all.join(u','), kLoadTimeoutMs);
    }

    // A long transcript: the newest messages are drawn and reported first,
    // the older ones follow, and whatever needs an older message finds it
    // drawn in place.
    void longTranscriptDrawsTheNewestFirst()
    {
        PageHarness page;
        constexpr int count = 150;
        const QList<Message> messages = turns(u"long-"_qs, count, [](int i) -> QString {
            return u"Message "_qs + QString::number(i);
        });
        page.model.messages = messages;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        const auto rendered = std::find_if(page.posts.cbegin(), page.posts.cend(), [](auto &p) {
            return p.value(u"action").toString() == u"rendered";
        });
        // The newest part of the load went first, the older part in a call
        // of its own once the page had drawn the newest, with nothing that
        // holds a message between them.
        QCOMPARE(rendered->value(u"count").toInt(),
                 int(MessageWebViewCoordinator::firstPayloadCount));
        QTRY_VERIFY_WITH_TIMEOUT(page.callNames().contains(u"addOlderMessages"_qs), kLoadTimeoutMs);
        const QStringList calls = page.callNames();
        const qsizetype loadCall = calls.indexOf(u"loadMessages"_qs);
        const qsizetype olderCall = calls.indexOf(u"addOlderMessages"_qs);
        QVERIFY(loadCall >= 0 && olderCall > loadCall);
        for (qsizetype k = loadCall + 1; k < olderCall; ++k)
            QVERIFY2(calls.at(k).startsWith(u"set"), qPrintable(calls.at(k)));
        const auto olderSent = std::find_if(page.log.cbegin(), page.log.cend(), [](auto &entry) {
            return entry.startsWith(u"call addOlderMessages("_qs);
        });
        QVERIFY(page.log.indexOf(u"post rendered"_qs) < olderSent - page.log.cbegin());

        const auto drawn = [&] {
            return page
                    .eval(u"Array.from(document.querySelectorAll('.msg'))"
                          ".map(function (n) { return n.getAttribute('data-id'); }).join(' ')"_qs)
                    .toString()
                    .split(u' ', Qt::SkipEmptyParts);
        };
        const auto inOrder = [&](const QStringList &ids) {
            for (qsizetype k = 1; k < ids.size(); ++k)
                if (ids[k - 1].mid(5).toInt() + 1 != ids[k].mid(5).toInt())
                    return false;
            return true;
        };
        const auto atBottom = [&] {
            return page
                    .eval(u"(function(){var s=document.scrollingElement;"
                          "return s.scrollHeight-s.scrollTop-window.innerHeight<24;})()"_qs)
                    .toBool();
        };

        // Both parts end up drawn, in order, the newest at the bottom.
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), count, kLoadTimeoutMs);
        QVERIFY(inOrder(drawn()));
        QCOMPARE(drawn().first(), u"long-0"_qs);
        QVERIFY(atBottom());

        // A load that goes to an older message sends it all in one call, and
        // that message is drawn at once.
        page.log.clear();
        page.model.coordinator->loadMessages(u"long-5"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.callNames().contains(u"loadMessages"_qs), kLoadTimeoutMs);
        QVERIFY(!page.callNames().contains(u"addOlderMessages"_qs));
        QVERIFY(page.eval(u"!!document.querySelector('[data-id=\"long-5\"]')"_qs).toBool());

        // A load draws the newest part at once, in order, at the bottom.
        const QString load = u"loadMessages("_qs
                + MessageWebViewCoordinator::jsStringLiteral(page.model.payloadsJSON(messages))
                + u", null, null, 3); document.querySelectorAll('.msg').length"_qs;
        const int first = page.eval(load).toInt();
        QVERIFY2(first > 0 && first < count, qPrintable(QString::number(first)));
        const QStringList newest = drawn();
        QCOMPARE(newest.last(), u"long-149"_qs);
        QVERIFY(inOrder(newest));
        QVERIFY(atBottom());

        // Scrolling to an older message draws it and what lies below it.
        page.eval(u"scrollToMessage('long-40'); true"_qs);
        const QStringList afterJump = drawn();
        QVERIFY(afterJump.contains(u"long-40"_qs));
        QVERIFY(inOrder(afterJump));
        // The message it went to is marked for the eye, one at a time, and
        // the mark goes by itself.
        const QString sought = u"Array.from(document.querySelectorAll('.msg.sought'))"
                               ".map(function (n) { return n.dataset.id; }).join(',')"_qs;
        QCOMPARE(page.eval(sought).toString(), u"long-40"_qs);
        page.eval(u"scrollToMessage('long-41'); true"_qs);
        QCOMPARE(page.eval(sought).toString(), u"long-41"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(sought).toString(), QString(), kLoadTimeoutMs);

        // The rest follows by itself; the reader stays where the jump left them.
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), count, kLoadTimeoutMs);
        QVERIFY(inOrder(drawn()));
        QCOMPARE(drawn().first(), u"long-0"_qs);
        QVERIFY(!atBottom());

        // A reload followed at once by a change to an old message: the change
        // is drawn where that message is.
        page.eval(load);
        Message changed = messages.at(2);
        changed.content = u"Changed"_qs;
        page.model.coordinator->updateMessage(changed.id, page.model.messagePayloadJSON(changed));
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"(document.querySelector('[data-id=\"long-2\"] .bubble') || {}).textContent"_qs)
                        .toString(),
                u"Changed"_qs, kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), count, kLoadTimeoutMs);
        QVERIFY(inOrder(drawn()));
    }

    // What grows above the bottom after it was drawn (a sent picture that
    // loads late) keeps a reader who was at the bottom there, and leaves one
    // who had scrolled up where they were.
    void growthAboveKeepsTheBottom()
    {
        PageHarness page;
        QList<Message> messages = turns(u"grow-"_qs, 30, [](int i) -> QString {
            return u"Message "_qs + QString::number(i);
        });
        page.model.messages = messages;
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        const auto atBottom = [&] {
            return page
                    .eval(u"(function(){var s=document.scrollingElement;"
                          "return s.scrollHeight>window.innerHeight+100"
                          "&&s.scrollHeight-s.scrollTop-window.innerHeight<24;})()"_qs)
                    .toBool();
        };
        const auto grow = [&](const QString &id) {
            page.eval(u"document.querySelector('[data-id=\"grow-"_qs + id
                      + u"\"]').style.paddingTop = '400px'; true"_qs);
        };
        QTRY_VERIFY_WITH_TIMEOUT(atBottom(), kLoadTimeoutMs);

        grow(u"26"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(atBottom(), kLoadTimeoutMs);

        // Two frames: the page has seen what came before them.
        const auto twoFrames = [&] {
            page.eval(
                    u"window.framesSeen = false; requestAnimationFrame(function () {"
                    "requestAnimationFrame(function () { window.framesSeen = true; }); }); true"_qs);
            return QTest::qWaitFor([&] { return page.eval(u"window.framesSeen"_qs).toBool(); },
                                   kLoadTimeoutMs);
        };
        page.eval(u"window.scrollTo(0, 0); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"window.scrollY"_qs).toInt(), 0, kLoadTimeoutMs);
        QVERIFY(twoFrames());
        grow(u"28"_qs);
        QVERIFY(twoFrames());
        QCOMPARE(page.eval(u"window.scrollY"_qs).toInt(), 0);
    }

    // The view made shorter under the page (the composer grows by a line, a
    // notice comes above it): a reader at the bottom stays there with the
    // newest message in sight; one who had scrolled up is not taken down,
    // and the window knows they are off the bottom, so the way down shows.
    void aShorterViewKeepsTheBottom()
    {
        PageHarness page;
        page.model.messages = turns(u"short-"_qs, 60, [](int i) -> QString {
            return u"Message "_qs + QString::number(i);
        });
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        const auto below = [&] {
            return page
                    .eval(u"(function(){var s=document.scrollingElement;"
                          "return s.scrollHeight-s.scrollTop-window.innerHeight;})()"_qs)
                    .toInt();
        };
        const QSizeF full = page.window->root->size();
        QTRY_VERIFY_WITH_TIMEOUT(below() < 24, kLoadTimeoutMs);
        page.window->root->setSize(full - QSizeF(0, 120));
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(u"window.innerHeight"_qs).toInt()
                                         == int(full.height()) - 120,
                                 kLoadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(below() < 24, kLoadTimeoutMs);

        page.window->root->setSize(full);
        QTRY_VERIFY_WITH_TIMEOUT(below() < 24, kLoadTimeoutMs);
        // The older messages are drawn once the reader is up among them.
        page.eval(u"window.scrollTo(0, 0); true"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"document.scrollingElement.scrollHeight - window.innerHeight"_qs).toInt()
                        > 800,
                kLoadTimeoutMs);
        page.eval(u"window.scrollTo(0, 300); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"window.scrollY"_qs).toInt(), 300, kLoadTimeoutMs);
        const auto toldNotAtBottom = [&] {
            for (const QJsonObject &post : page.posts) {
                if (post.value(u"action").toString() == u"scrollState"_qs
                    && !post.value(u"isAtBottom").toBool(true))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(toldNotAtBottom(), kLoadTimeoutMs);
        page.posts.clear();
        page.window->root->setSize(full - QSizeF(0, 120));
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(u"window.innerHeight"_qs).toInt()
                                         == int(full.height()) - 120,
                                 kLoadTimeoutMs);
        QVERIFY2(below() > 200, qPrintable(QString::number(below())));
        page.window->root->setSize(full);
    }

    // A conversation drawn in a wide view, then the view narrowed to a
    // column: the main transcript beside the task inspector or the side
    // chat, and the side chat's own transcript. Nothing of the page (a
    // message's actions, its branch menu) reaches past the column, so no
    // sideways scroll bar shows; and a short conversation that fits the
    // column shows no scroll bar for blank room under its last message.
    void aNarrowedPageFitsItsColumn_data()
    {
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QSize>("column");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<bool>("menuOpen");
        QTest::addColumn<bool>("fitsTall");
        const QString english =
                u"{copy: 'Copy', edit: 'Edit', retry: 'Retry', branch: 'Continue in new chat',"
                " branchOther: 'Continue with another agent'}"_qs;
        const QString japanese = u"{copy: 'コピー', edit: '編集', retry: '再試行',"
                                 " branch: '新しいチャットで続ける',"
                                 " branchOther: '別のエージェントで続ける'}"_qs;
        for (const auto &language :
             {std::pair {"English", english}, std::pair {"Japanese", japanese}}) {
            const QString &labels = language.second;
            const auto row = [&language](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", language.first, name);
            };
            row("a window 1100 wide") << labels << QSize(780, 560) << false << false << true;
            row("a window 900 by 500") << labels << QSize(580, 330) << false << false << true;
            row("beside the inspector") << labels << QSize(319, 273) << false << false << true;
            row("beside the side chat") << labels << QSize(239, 273) << false << false << true;
            row("beside the side chat, branch menu open")
                    << labels << QSize(239, 273) << false << true << false;
            row("the side chat's own") << labels << QSize(200, 288) << true << false << false;
        }
    }

    void aNarrowedPageFitsItsColumn()
    {
        QFETCH(QString, labels);
        QFETCH(QSize, column);
        QFETCH(bool, lite);
        QFETCH(bool, menuOpen);
        QFETCH(bool, fitsTall);
        PageHarness page;
        // The stand-in engine's turn: a question, a reply in two messages
        // with a step between them.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        const User you {u"local"_qs, u"You"_qs, std::nullopt, true};
        const User agent {u"agent-writer"_qs, u"Writer"_qs, std::nullopt, true};
        const QList<std::pair<User, QString>> turn {
                {you, u"hello"_qs}, {agent, u"Let me check that."_qs}, {agent, u"Hello, world"_qs}};
        QList<Message> messages;
        for (const auto &[author, text] : turn) {
            Message m;
            m.id = u"narrow-"_qs + QString::number(messages.size());
            m.author = author;
            m.timestamp = at.addSecs(messages.size());
            m.content = text;
            messages.append(m);
        }
        ToolBlockSnapshot block;
        block.id = u"narrow-block"_qs;
        block.startedAt = at;
        block.tools = {ToolEntrySnapshot {u"narrow-tool"_qs, u"file_read"_qs,
                                          ToolRunStatus::completed, 0.1, false, std::nullopt,
                                          std::nullopt, std::nullopt}};
        messages[1].toolBlock = block;
        page.model.messages = messages;
        page.model.isLiteTranscript = lite;
        // Every action a message offers: the most a bar of actions holds.
        page.model.canRetryProvider = [](const QString &) { return true; };
        page.model.canBranchProvider = [](const QString &) { return true; };
        page.model.branchAgents = {{u"writer"_qs, u"Writer"_qs, std::nullopt, true},
                                   {u"reviewer"_qs, u"Reviewer"_qs, std::nullopt, false}};
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        // The agents, sent after the load, give the reply its fourth action.
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelectorAll('.msg.last .actions button').length"_qs)
                        .toInt(),
                4, kLoadTimeoutMs);
        // The labels of the window's languages, and the conversation drawn
        // again with them.
        page.eval(u"Object.assign(window.__i18n, "_qs + labels + u"); true"_qs);
        page.model.coordinator->loadMessages();
        QVERIFY(page.waitPosted(u"rendered"_qs, 2));
        QTRY_COMPARE_WITH_TIMEOUT(
                page.eval(u"document.querySelectorAll('#messages .msg').length"_qs).toInt(),
                int(messages.size()), kLoadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"document.fonts.status === 'loaded' && window.innerWidth === 900"_qs)
                        .toBool(),
                kLoadTimeoutMs);

        page.window->root->setSize(QSizeF(column));
        QTRY_VERIFY_WITH_TIMEOUT(
                page.eval(u"window.innerWidth === %1 && window.innerHeight === %2"_qs
                                  .arg(column.width())
                                  .arg(column.height()))
                        .toBool(),
                kLoadTimeoutMs);
        if (menuOpen) {
            QVERIFY(page.eval(u"(function () { var b = [].filter.call(document.querySelectorAll("
                              "'.msg.last .actions button'), function (b) { return "
                              "b.textContent === window.__i18n.branchOther; })[0];"
                              "if (b) b.click(); return !!document.querySelector('.menu'); })()"_qs)
                            .toBool());
        }
        // Two frames: the page has drawn at the column's size.
        page.eval(u"window.framesSeen = false; requestAnimationFrame(function () {"
                  "requestAnimationFrame(function () { window.framesSeen = true; }); }); true"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(u"window.framesSeen"_qs).toBool(), kLoadTimeoutMs);

        const QVariantMap fit =
                page.eval(u"(function () { var d = document.documentElement; var past = [];"
                          "document.querySelectorAll('body *').forEach(function (e) {"
                          "  var r = e.getBoundingClientRect();"
                          "  if (r.width > 0 && r.right > d.clientWidth + 0.5) past.push("
                          "    e.tagName.toLowerCase() + '.' + e.className + ' ' + "
                          "    (e.textContent || '').slice(0, 40) + ' to ' + Math.round(r.right));"
                          "});"
                          "return { width: d.clientWidth, scrollWidth: d.scrollWidth,"
                          "  height: d.clientHeight, scrollHeight: d.scrollHeight,"
                          "  past: past.join(' | ') }; })()"_qs)
                        .toMap();
        // Every action a message shows as the pointer comes onto it says its
        // whole label, or is drawn as an icon that keeps its name.
        const QString cut =
                page.eval(u"(function () { var cut = [];"
                          "document.querySelectorAll('#messages .msg').forEach(function (m) {"
                          "  m.dispatchEvent(new MouseEvent('mouseover', {bubbles: true})); });"
                          "document.querySelectorAll('.actions button').forEach(function (b) {"
                          "  var r = b.getBoundingClientRect();"
                          "  if (b.scrollWidth > b.clientWidth + 1 || r.width < 1"
                          "      || (b.getAttribute('aria-label') || b.textContent) === '')"
                          "    cut.push(b.textContent + ' ' + b.scrollWidth + '/' + b.clientWidth);"
                          "});"
                          "return cut.join(' | '); })()"_qs)
                        .toString();
        QVERIFY2(cut.isEmpty(), qPrintable(u"actions cut: "_qs + cut));
        QVERIFY2(fit.value(u"scrollWidth"_qs).toInt() <= fit.value(u"width"_qs).toInt(),
                 qPrintable(u"the page is %1 wide in a view of %2; past its side: %3"_qs.arg(
                         fit.value(u"scrollWidth"_qs).toString(), fit.value(u"width"_qs).toString(),
                         fit.value(u"past"_qs).toString())));
        if (fitsTall) {
            QVERIFY2(fit.value(u"scrollHeight"_qs).toInt() <= fit.value(u"height"_qs).toInt(),
                     qPrintable(u"a short conversation is %1 tall in a view of %2"_qs.arg(
                             fit.value(u"scrollHeight"_qs).toString(),
                             fit.value(u"height"_qs).toString())));
        }
    }

    // A hidden transcript (its screen left) neither draws the rest of a long
    // conversation nor follows the size the hidden screen's layout gives it:
    // both would be work done again in front of the next load when the
    // screen comes back.
    void aHiddenTranscriptWaitsUntilShown()
    {
        PageHarness page;
        QVERIFY(page.start());
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        QQuickItem *root = page.window->root.get();
        auto *web = root->findChild<QQuickItem *>(u"transcriptWebView"_qs);
        QVERIFY(web);
        QCOMPARE(web->size(), QSizeF(900, 700));

        root->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(page.eval(u"document.hidden"_qs).toBool(), kLoadTimeoutMs);
        root->setSize(QSizeF(600, 500));
        QCOMPARE(web->size(), QSizeF(900, 700));

        QList<Message> messages;
        for (int i = 0; i < 300; ++i) {
            Message m;
            m.id = u"hidden-"_qs + QString::number(i);
            m.author = User {u"local"_qs, u"You"_qs, std::nullopt, true};
            m.timestamp = QDateTime::fromSecsSinceEpoch(1700000000 + i, Qt::UTC);
            m.content = u"Message "_qs + QString::number(i);
            messages.append(m);
        }
        const auto drawnCount = [&] {
            return page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt();
        };
        const int first =
                page.eval(u"loadMessages("_qs
                          + MessageWebViewCoordinator::jsStringLiteral(
                                  page.model.payloadsJSON(messages))
                          + u", null, null, 4); document.querySelectorAll('.msg').length"_qs)
                        .toInt();
        QVERIFY2(first > 0 && first < messages.size(), qPrintable(QString::number(first)));
        // A hidden page's timers still fire, about once a second.
        QTest::qWait(2500);
        QCOMPARE(drawnCount(), first);

        root->setVisible(true);
        QCOMPARE(web->size(), QSizeF(600, 500));
        QTRY_COMPARE_WITH_TIMEOUT(drawnCount(), int(messages.size()), kLoadTimeoutMs);
    }

    void pageActionsReachTheirCallbacks()
    {
        PageHarness page;
        MessageWebViewModel &model = page.model;
        model.onApproval = [&](const QString &id, const QString &decision) {
            page.heard.append(u"approval "_qs + id + u' ' + decision);
        };
        model.onQuestion = [&](const QString &id, const QString &qaction,
                               const QList<PageActions::QuestionAnswer> &answers) {
            page.heard.append(u"question "_qs + answerText(id, qaction, answers));
        };
        model.onEdit = [&](const QString &id, const QString &content) {
            page.heard.append(u"edit "_qs + id + u" '" + content + u"'");
        };
        model.onReplyAnchor = [&](const MessageTextAnchor &a) {
            page.heard.append(u"reply "_qs + a.id);
        };
        model.onReplyAnchorSend = [&](const MessageTextAnchor &a) {
            page.heard.append(u"replySend "_qs + a.id);
        };
        model.onContentRendered = [&](std::optional<qint64> g) {
            page.heard.append(u"rendered "_qs + (g ? QString::number(*g) : u"none"_qs));
        };
        model.onScrollStateChanged = [&](bool atBottom) {
            page.heard.append(u"scroll "_qs + (atBottom ? u"true" : u"false"));
        };
        model.onKeyboardReturned = [&] { page.heard.append(u"keyboard back"_qs); };
        QObject context;
        connect(&platform::AppNotifications::shared(),
                &platform::AppNotifications::vdVisibleMessageChanged, &context,
                [&](const QVariantMap &info) {
                    page.heard.append(u"visible "_qs + info.value(u"messageID"_qs).toString()
                                      + (info.contains(u"messageId"_qs) ? u" (wrong key)" : u""));
                });
        connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdResourceToast,
                &context, [&](const QVariantMap &info) {
                    page.heard.append(u"toast "_qs + info.value(u"action"_qs).toString());
                });
        page.start();
        QVERIFY(page.waitReady());
        // The handshake's reports come first.
        QTRY_VERIFY_WITH_TIMEOUT(page.heard.contains(u"scroll true"_qs), kLoadTimeoutMs);
        page.heard.clear();

        const QString anchor =
                u"anchorId: 'a1', messageId: 'sample-2', selectedText: 'x', startOffset: 1, endOffset: 2"_qs;
        const QStringList bodies = {
                u"{action: 'approval', requestId: 'approval-7', decision: 'allow'}"_qs,
                u"{action: 'approval', requestId: 'approval-8', decision: 'allow'}"_qs,
                u"{action: 'approval', requestId: 'approval-7', decision: 'sure'}"_qs,
                // A card answered from the keyboard hands it back, even one
                // no longer open: its controls are gone either way.
                u"{action: 'approval', requestId: 'approval-8', decision: 'allow', returnKeyboard: true}"_qs,
                u"{action: 'approval', requestId: 'approval-7', decision: 'deny', returnKeyboard: 'yes'}"_qs,
                u"{action: 'question', requestId: 'question-3', answers: [{id: 'window', values: ['Tonight']}, {values: ['x']}]}"_qs,
                u"{action: 'question', requestId: 'question-9'}"_qs,
                u"{action: 'question', requestId: 'question-9', returnKeyboard: true}"_qs,
                u"{action: 'copy', returnKeyboard: true}"_qs,
                u"{action: 'edit', messageId: 'sample-1'}"_qs,
                u"{action: 'edit'}"_qs,
                // So does a message editor closed from it, sent or not.
                u"{action: 'edit', messageId: 'sample-2', content: 'again', returnKeyboard: true}"_qs,
                u"{action: 'returnKeyboard'}"_qs,
                u"{action: 'replyAnchor', "_qs + anchor + u", sendNow: true}",
                u"{action: 'replyAnchor', "_qs + anchor + u", sendNow: 'yes'}",
                u"{action: 'replyAnchor', anchorId: 'a1', messageId: 'm', selectedText: 'x', startOffset: '1', endOffset: 2}"_qs,
                u"{action: 'rendered'}"_qs,
                u"{action: 'openLink', url: 'HTTPS://example.com/'}"_qs,
                u"{action: 'openLink', url: 'https://example.com/a'}"_qs,
                u"{action: 'openLink', url: 'mailto:a@example.com'}"_qs,
                u"{action: 'visibleMessage', messageId: 'sample-1'}"_qs,
                u"{action: 'copyImage', src: 'data:image/png;base64'}"_qs,
                u"{action: 'copyImageURL', url: 'https://example.com/i.png'}"_qs,
                u"{action: 'scrollState', isAtBottom: 'no'}"_qs,
                u"{action: 'scrollState', isAtBottom: false}"_qs,
                u"{action: 'evaluate', script: 'x'}"_qs,
                u"[{action: 'rendered'}]"_qs,
                u"{action: 7}"_qs,
        };
        for (const QString &body : bodies)
            page.postFromPage(body);
        const QStringList expected = {
                u"approval approval-7 allow"_qs,
                u"keyboard back"_qs,
                u"approval approval-7 deny"_qs,
                u"question question-3 answer window=Tonight"_qs,
                u"keyboard back"_qs,
                u"edit sample-1 ''"_qs,
                u"edit sample-2 'again'"_qs,
                u"keyboard back"_qs,
                u"keyboard back"_qs,
                u"replySend a1"_qs,
                u"reply a1"_qs,
                u"rendered none"_qs,
                u"open https://example.com/a"_qs,
                u"visible sample-1"_qs,
                u"copy https://example.com/i.png"_qs,
                u"toast urlCopied"_qs,
                u"scroll false"_qs,
        };
        QTRY_VERIFY_WITH_TIMEOUT(page.heard.size() >= expected.size(), kLoadTimeoutMs);
        QTest::qWait(200);
        if (page.heard != expected)
            qWarning() << page.heard;
        QCOMPARE(page.heard, expected);

        // Real clicks: the approval card, a citation link (opened outside,
        // the view stays), and a script navigation away (cancelled).
        page.heard.clear();
        page.eval(u"document.querySelector('.card.approval .btn.always').click(); true"_qs);
        page.eval(u"document.querySelector('.citations a').click(); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(
                page.heard,
                (QStringList {u"approval approval-7 always_allow"_qs,
                              u"open https://www.postgresql.org/docs/current/app-pgdump.html"_qs}),
                kLoadTimeoutMs);
        // A navigation by script arrives as a link activation: cancelled,
        // and opened outside like a click.
        page.eval(u"location.href = 'https://example.com/'; true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.heard.size(), 3, kLoadTimeoutMs);
        QCOMPARE(page.heard.last(), u"open https://example.com/"_qs);
        QTest::qWait(300);
        QCOMPARE(page.model.webView->url(), MessageWebViewModel::bundledPageUrl());
        QVERIFY(page.model.isReady());

        // A second "ready" runs the handshake again, ending in a full reload.
        page.log.clear();
        page.postFromPage(u"{action: 'ready'}"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.log.filter(u"call loadMessages"_qs).size(), 1,
                                  kLoadTimeoutMs);
    }

    // A question card is drawn anew when its message changes or the
    // conversation loads again: what was chosen and typed on it stays, and
    // its answer says so. An answered card lets its choices go.
    void aQuestionCardKeepsItsChoicesWhenDrawnAgain()
    {
        PageHarness page;
        QStringList answers;
        page.model.onQuestion = [&](const QString &id, const QString &qaction,
                                    const QList<PageActions::QuestionAnswer> &given) {
            answers.append(answerText(id, qaction, given));
        };
        bool resolved = false;
        page.model.questionResolvedProvider = [&](const QString &) { return resolved; };
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        const Message question = page.fixture.messages.last();
        QVERIFY(question.agentAction && question.agentAction->question);
        // The card drawn anew from the message's payload, as a change of it
        // draws it.
        const auto redraw = [&] {
            return page
                    .eval(u"updateMessage("_qs
                          + MessageWebViewCoordinator::jsStringLiteral(question.id) + u", "
                          + MessageWebViewCoordinator::jsStringLiteral(
                                  page.model.messagePayloadJSON(question))
                          + u"); true")
                    .toBool();
        };
        const QString pressed = u"Array.from(document.querySelectorAll('.question-card "
                                u".option')).map(function(b){return b.getAttribute('aria-checked')"
                                u"}).join(',')"_qs;
        const QString typed =
                u"(document.querySelector('.question-card input.other-input') || {}).value"_qs;

        // "Tonight" chosen, and an answer of one's own being typed.
        page.eval(u"document.querySelectorAll('.question-card .option')[1].click(); true"_qs);
        page.eval(u"(function(){var i=document.querySelector('.question-card input.other-input');"
                  "i.focus();i.value='after the backup';i.dispatchEvent(new Event('input'));"
                  "i.setSelectionRange(5,5);return true;})()"_qs);
        QCOMPARE(page.eval(pressed).toString(), u"false,true"_qs);

        // The message changes: the card is drawn anew and is still typed in.
        page.eval(u"window.__oldCard = document.querySelector('.question-card'); true"_qs);
        QVERIFY(redraw());
        QVERIFY(page.eval(u"!window.__oldCard.isConnected"_qs).toBool());
        QCOMPARE(page.eval(pressed).toString(), u"false,true"_qs);
        QCOMPARE(page.eval(typed).toString(), u"after the backup"_qs);
        QVERIFY(page.eval(u"document.activeElement === "
                          u"document.querySelector('.question-card input.other-input')"_qs)
                        .toBool());
        QCOMPARE(page.eval(u"document.activeElement.selectionStart"_qs).toInt(), 5);

        // The whole conversation loads again.
        page.log.clear();
        page.model.coordinator->loadMessages(std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(page.waitPosted(u"rendered"_qs));
        QCOMPARE(page.eval(pressed).toString(), u"false,true"_qs);
        QCOMPARE(page.eval(typed).toString(), u"after the backup"_qs);

        page.eval(u"document.querySelector('.question-card .btn.primary').click(); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, kLoadTimeoutMs);
        QCOMPARE(answers.first(),
                 page.fixture.questionRequestID + u" answer window=Tonight,after the backup"_qs);

        // Answered, then open again (as a reload of an older state would
        // show it): nothing is chosen any more.
        resolved = true;
        QVERIFY(redraw());
        QVERIFY(page.eval(u"!!document.querySelector('.question-card.resolved')"_qs).toBool());
        resolved = false;
        QVERIFY(redraw());
        QCOMPARE(page.eval(pressed).toString(), u"false,false"_qs);
        QCOMPARE(page.eval(typed).toString(), QString());
    }

    // What a person writes on the page goes out only once it says
    // something. A question is confirmed only when each of its questions has
    // an answer, chosen or typed; what was taken back or is blank does not
    // count. Edit opens an editor on the message; only Send with a text that
    // is not blank hands it on, trimmed, and Cancel and Escape leave it as it
    // was; Copy says it copied. One page for all: each page costs seconds to
    // start.
    void answersAndEditsNeedText()
    {
        PageHarness page;
        QStringList edits;
        QStringList answers;
        page.model.onQuestion = [&](const QString &id, const QString &qaction,
                                    const QList<PageActions::QuestionAnswer> &given) {
            answers.append(answerText(id, qaction, given));
        };
        page.model.onEdit = [&](const QString &id, const QString &text) {
            edits.append(id + u' ' + text);
        };
        const QString userID = page.fixture.userMessageID;
        page.model.canRetryProvider = [&](const QString &id) { return id == userID; };
        page.start();
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        const QString confirm = u"document.querySelector('.question-card .btn.primary')"_qs;
        const auto enabledAfter = [&](const QString &step) {
            page.eval(u"(function(){"_qs + step + u"return true;})()"_qs);
            return !page.eval(confirm + u".disabled"_qs).toBool();
        };
        const auto typed = [](const QString &text) -> QString {
            return u"var i=document.querySelector('.question-card input.other-input');i.value='"_qs
                    + text + u"';i.dispatchEvent(new Event('input'));"_qs;
        };
        const QString tonight =
                u"document.querySelectorAll('.question-card .option')[1].click();"_qs;

        QVERIFY(!enabledAfter(QString()));
        // Nothing chosen: a press sends nothing.
        page.eval(confirm + u".click(); true"_qs);
        QVERIFY(!enabledAfter(typed(u"   "_qs)));
        QVERIFY(enabledAfter(typed(u" later "_qs)));
        QVERIFY(!enabledAfter(typed(QString())));
        QVERIFY(enabledAfter(tonight));
        QVERIFY(!enabledAfter(tonight));
        QVERIFY(answers.isEmpty());

        QVERIFY(enabledAfter(tonight + typed(u" later "_qs)));
        page.eval(confirm + u".click(); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, kLoadTimeoutMs);
        QCOMPARE(answers.first(),
                 page.fixture.questionRequestID + u" answer window=Tonight,later"_qs);

        const QString row = u"document.querySelector('.msg[data-id=\"' + "_qs
                + MessageWebViewCoordinator::jsStringLiteral(userID) + u" + '\"]')"_qs;
        const QString editor = row + u".querySelector('textarea.edit-input')"_qs;
        const QString send = row + u".querySelector('.editor .send')"_qs;
        const auto openEditor = [&] {
            return page.eval(row + u".querySelector('.actions .edit').click(); !!"_qs + editor)
                    .toBool();
        };
        const auto type = [&](const QString &text) {
            page.eval(u"(function(){var a="_qs + editor + u";a.value="_qs
                      + MessageWebViewCoordinator::jsStringLiteral(text)
                      + u";a.dispatchEvent(new Event('input'));return true;})()"_qs);
        };
        const auto key = [&](const QString &name) {
            page.eval(editor + u".dispatchEvent(new KeyboardEvent('keydown', {key: '"_qs + name
                      + u"', bubbles: true, cancelable: true})); true"_qs);
        };
        const auto showsBubble = [&] {
            return page.eval(u"!!"_qs + row + u".querySelector('.bubble') && !"_qs + editor)
                    .toBool();
        };

        // Only the stored message of one's own offers Edit.
        QCOMPARE(page.eval(u"document.querySelectorAll('.actions .edit').length"_qs).toInt(), 1);

        // Opened: its text, with the keyboard and the caret at the end.
        QVERIFY(openEditor());
        const QString content = page.fixture.messages.first().content;
        QCOMPARE(page.eval(editor + u".value"_qs).toString(), content);
        QVERIFY(page.eval(u"document.activeElement === "_qs + editor).toBool());
        QCOMPARE(page.eval(editor + u".selectionStart"_qs).toInt(), content.size());
        QVERIFY(edits.isEmpty());

        // Escape and Cancel close it, and nothing is sent.
        type(u"changed my mind"_qs);
        key(u"Escape"_qs);
        QVERIFY(showsBubble());
        QVERIFY(openEditor());
        QCOMPARE(page.eval(editor + u".value"_qs).toString(), content);
        page.eval(row + u".querySelector('.editor .cancel').click(); true"_qs);
        QVERIFY(showsBubble());

        // Blank: Send is disabled and Enter sends nothing.
        QVERIFY(openEditor());
        type(u"  \n  "_qs);
        QVERIFY(page.eval(send + u".disabled"_qs).toBool());
        key(u"Enter"_qs);
        QVERIFY(page.eval(u"!!"_qs + editor).toBool());

        // While a reply streams, Send waits.
        type(u"  Plan it for Sunday \n"_qs);
        QVERIFY(!page.eval(send + u".disabled"_qs).toBool());
        page.eval(u"setStreamingState(true); true"_qs);
        QVERIFY(page.eval(send + u".disabled"_qs).toBool());
        page.eval(u"setStreamingState(false); true"_qs);

        // The message drawn anew keeps the editor and what was typed.
        const Message user = page.fixture.messages.first();
        page.eval(u"updateMessage("_qs + MessageWebViewCoordinator::jsStringLiteral(userID)
                  + u", "_qs
                  + MessageWebViewCoordinator::jsStringLiteral(page.model.messagePayloadJSON(user))
                  + u"); true"_qs);
        QCOMPARE(page.eval(editor + u".value"_qs).toString(), u"  Plan it for Sunday \n"_qs);
        QVERIFY(page.eval(u"document.activeElement === "_qs + editor).toBool());

        page.eval(send + u".click(); true"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(edits, QStringList {userID + u" Plan it for Sunday"_qs},
                                  kLoadTimeoutMs);
        QVERIFY(showsBubble());

        // Copy says it copied.
        const QString copy = row + u".querySelector('.actions button')"_qs;
        QCOMPARE(page.eval(copy + u".click(); "_qs + copy + u".textContent"_qs).toString(),
                 u"Copied"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.heard.contains(u"copy "_qs + user.content), kLoadTimeoutMs);
    }

    void savesReportFailures()
    {
        PageHarness page;
        QStringList asked;
        QStringList warnings;
        QString target;
        QList<QWindow *> windows;
        page.model.desktop.chooseSaveLocation =
                [&](QWindow *window, const QString &name, bool htmlOnly,
                    std::function<void(std::optional<QString>)> done) {
                    windows.append(window);
                    asked.append(name + (htmlOnly ? u" html" : u""));
                    done(target.isEmpty() ? std::nullopt : std::optional<QString>(target));
                };
        page.model.desktop.showWarning = [&](QWindow *window, const QString &message,
                                             const QString &informative) {
            windows.append(window);
            warnings.append(message);
            QVERIFY(!informative.isEmpty());
        };
        page.start();
        QVERIFY(page.waitReady());

        // A regular file cannot hold a folder: every write below fails.
        QFile blocker(page.folder.filePath(u"blocker"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        target = blocker.fileName() + u"/out.html";
        page.postFromPage(
                u"{action: 'downloadArtifact', html: '<p>x</p>', filename: 'report.HTML'}"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(warnings, QStringList {u"Couldn't save artifact"_qs},
                                  kLoadTimeoutMs);
        QCOMPARE(asked, QStringList {u"report.HTML.html html"_qs});

        // The image save reports a failed write too.
        page.postFromPage(u"{action: 'saveImage', src: 'data:image/png;base64,aGVsbG8='}"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(warnings.size(), 2, kLoadTimeoutMs);
        QCOMPARE(asked.last(), u"image.png"_qs);

        // A good place gets the bytes; a cancelled dialog does nothing.
        target = page.folder.filePath(u"saved.png"_qs);
        page.postFromPage(
                u"{action: 'saveImage', src: 'data:image/png;base64,aGVsbG8=', filename: 'pic.png'}"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), kLoadTimeoutMs);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("hello"));
        target.clear();
        page.postFromPage(u"{action: 'downloadArtifact', html: 'x'}"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(asked.last(), u"artifact.html html"_qs, kLoadTimeoutMs);
        QCOMPARE(warnings.size(), 2);
        // Every dialog and warning belongs to the transcript's window.
        QCOMPARE(windows.size(), 6);
        for (QWindow *window : windows)
            QCOMPARE(window, &page.window->window);
    }

    void hostPatchesThePageAndResyncs()
    {
        platform::ManualClock clock;
        TranscriptHost host(clock);
        QTemporaryDir folder;
        const TranscriptSample::Fixture fixture = TranscriptSample::fixture(folder.path());
        TranscriptWindow window(host.model());
        QVERIFY(host.model().coordinator);
        QStringList calls;
        connect(host.model().coordinator, &MessageWebViewCoordinator::scriptSent, this,
                [&](const QString &script) { calls.append(script.section(u'(', 0, 0)); });
        QSignalSpy ready(&host, &TranscriptHost::ready);
        QVERIFY(ready.wait(kLoadTimeoutMs));
        calls.clear();

        // Another conversation reloads in full; then an append and an update.
        host.showMessages(fixture.messages.mid(0, 4), 3);
        QList<Message> grown = fixture.messages;
        host.showMessages(grown, 3);
        grown[1].content = u"Edited reply"_qs;
        host.showMessages(grown, 3);
        // The planner patches the changed message (and may refresh the tail).
        QCOMPARE(calls.mid(0, 6),
                 (QStringList {u"loadMessages"_qs, u"setSelectionActionsEnabled"_qs,
                               u"setReplyAnchors"_qs, u"setBranchAgents"_qs, u"appendMessages"_qs,
                               u"updateMessage"_qs}));
        QCOMPARE(calls.count(u"updateMessage"_qs), calls.size() - 5);
        calls.clear();
        host.resync(true, false);
        QCOMPARE(calls,
                 (QStringList {u"setTheme"_qs, u"loadMessages"_qs, u"setSelectionActionsEnabled"_qs,
                               u"setReplyAnchors"_qs, u"setBranchAgents"_qs, u"repaintViewport"_qs,
                               u"setStreamingState"_qs, u"setProcessingIndicator"_qs}));
        QVERIFY(host.model().isStreaming);

        // Signing out takes the view and the conversation away; the item
        // then makes a fresh view, whose page shows the emptied transcript.
        const QPointer<TranscriptWebView> old = host.model().webView;
        const qsizetype readyBefore = ready.size();
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        QVERIFY(!host.model().webView);
        QVERIFY(!host.model().coordinator);
        QVERIFY(host.model().messages.isEmpty());
        QVERIFY(!host.model().isStreaming);
        QTRY_VERIFY_WITH_TIMEOUT(host.model().webView && host.model().webView != old,
                                 kLoadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!old, kLoadTimeoutMs);
        // The new page may be ready while the checks above wait.
        QTRY_VERIFY_WITH_TIMEOUT(ready.size() > readyBefore, kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(
                TranscriptWindow::eval(host.model().webView,
                                       u"document.querySelectorAll('.msg').length"_qs)
                        .toInt(),
                0, kLoadTimeoutMs);
    }

    void missingPageAndTearDown()
    {
        PageHarness page;
        page.model.pageUrl = QUrl(u"qrc:/Vantor/Chat/WebView/missing.html"_qs);
        page.start();
        QCOMPARE(page.failures, QList<bool> {true});
        page.model.retryDocumentLoad();
        QCOMPARE(page.failures, (QList<bool> {true, false, true}));
        page.model.isStreaming = true;
        page.model.tearDownWebView();
        QCOMPARE(page.failures, (QList<bool> {true, false, true, false}));
        QVERIFY(page.model.messages.isEmpty());
        QVERIFY(!page.model.isStreaming);
        QVERIFY(!page.model.webView);
        QVERIFY(!page.model.coordinator);

        // The item makes a fresh view for the same model.
        page.model.pageUrl = MessageWebViewModel::bundledPageUrl();
        page.model.messages = page.fixture.messages;
        QVERIFY(page.waitReady());
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(),
                                  5, kLoadTimeoutMs);
    }

    // The chat screen draws its empty, loading and failure states and its
    // buttons over the page: an item after the transcript in the same
    // parent covers the page where it lies, and the page shows elsewhere.
    void itemsOverThePageAreDrawnOverIt()
    {
        PageHarness page;
        QVERIFY(page.start());
        QVERIFY(page.waitReady());
        QVERIFY(page.waitPosted(u"rendered"_qs));
        // A page colour no theme uses, over the whole page.
        page.eval(u"(function(){var d=document.createElement('div');"
                  "d.style.cssText='position:fixed;left:0;top:0;width:100%;height:100%;"
                  "background:rgb(0,128,255);z-index:2147483647';"
                  "document.body.appendChild(d);return true;})()"_qs);
        QQuickWindow &window = page.window->window;
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3
                    && qAbs(a.blue() - b.blue()) <= 3;
        };
        const QColor pageColour(0, 128, 255);
        const QColor overlayColour(255, 0, 255);
        QTRY_VERIFY_WITH_TIMEOUT(near(window.grabWindow().pixelColor(120, 110), pageColour),
                                 kLoadTimeoutMs);

        page.window->root->setProperty("overlay", true);
        QTRY_VERIFY_WITH_TIMEOUT(near(window.grabWindow().pixelColor(120, 110), overlayColour),
                                 kLoadTimeoutMs);
        const QImage shot = window.grabWindow();
        QVERIFY(near(shot.pixelColor(41, 61), overlayColour));
        QVERIFY(near(shot.pixelColor(198, 158), overlayColour));
        QVERIFY(near(shot.pixelColor(202, 110), pageColour));
        QVERIFY(near(shot.pixelColor(600, 500), pageColour));
        // The page still takes script calls under the item.
        QVERIFY(page.model.isReady());
    }

    // One view per model: a second item over the same model takes the page
    // over; when it goes, the model has no page until an item comes again.
    void theLatestItemDrivesThePage()
    {
        PageHarness page;
        QVERIFY(page.start());
        QVERIFY(page.waitReady());
        const QPointer<TranscriptWebView> first = page.model.webView;
        const QPointer<MessageWebViewCoordinator> firstCoordinator = page.model.coordinator;

        page.window->root->setProperty("second", true);
        QTRY_VERIFY_WITH_TIMEOUT(page.model.webView && page.model.webView != first, kLoadTimeoutMs);
        QVERIFY(!firstCoordinator);
        QVERIFY(!page.model.isReady());
        // Now and then, on a machine loaded with other web engine processes,
        // the second view's navigation starts and never ends (the document
        // stays the empty one it began with). The watchdog's load of the page
        // is how the application gets over a lost load, so the test lets it
        // run; a web engine that stalls that one as well is not this model's
        // doing, and the rest of the test needs the page.
        if (!QTest::qWaitFor([&] { return page.model.isReady(); }, kLoadTimeoutMs / 3)) {
            qWarning("the second page was not ready in time: the watchdog reloads it");
            page.clock.advance(MessageWebViewCoordinator::readyWatchdogMs);
            if (!page.waitReady())
                QSKIP("the web engine stalled the second view's navigation twice");
        }
        QVERIFY(page.waitReady());
        // The same stall can also leave a ready page that never answers a
        // script; each try would wait its whole bound.
        if (!page.eval(u"document.readyState"_qs).isValid())
            QSKIP("the web engine stopped answering scripts in the second view");
        QTRY_COMPARE_WITH_TIMEOUT(page.eval(u"document.querySelectorAll('.msg').length"_qs).toInt(),
                                  5, kLoadTimeoutMs);
        // The first item's page hears nothing more: its posts reach no one.
        int readyCalls = 0;
        page.model.onReady = [&] { ++readyCalls; };
        QTest::ignoreMessage(QtWarningMsg, "Unknown object encountered \"bridge\"");
        TranscriptWindow::eval(
                first,
                u"window.webkit.messageHandlers.bridge.postMessage({action: 'ready'}); true"_qs);
        QTest::qWait(300);
        QCOMPARE(readyCalls, 0);

        page.window->root->setProperty("second", false);
        QTRY_VERIFY_WITH_TIMEOUT(!page.model.webView, kLoadTimeoutMs);
        QVERIFY(!page.model.coordinator);
        QVERIFY(!page.model.isReady());
        // The first item is still there, but it is not the model's view.
        QVERIFY(first);
    }

    void qmlCannotMakeAModel()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantor.Chat\nItem { property var m: "
                          "MessageWebViewModel {} }\n",
                          QUrl(QStringLiteral("qrc:/tests/MakeModel.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY(component.errorString().contains(u"made and filled by its owner in C++"_qs));
    }
};

int main(int argc, char **argv)
{
    VantorImageSchemeHandler::registerUrlScheme();
    // As the application starts the web engine: pages may ask for a collection.
    TranscriptEngineFlags::apply();
    // Pages without motion: the fixture's running tool spins for ever, and
    // every turn of it is a frame to draw, which a software renderer under
    // the sanitizers takes long over while each script here waits behind it.
    qputenv(TranscriptEngineFlags::flagsVariable,
            qgetenv(TranscriptEngineFlags::flagsVariable) + " --force-prefers-reduced-motion");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestMessageWebView test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_message_web_view.moc"
