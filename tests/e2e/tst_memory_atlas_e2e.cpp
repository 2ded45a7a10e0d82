// The Memory Atlas in the main window end to end, over the stand-in engine
// the application's supervisor starts and memory bundles behind the test
// home's ".morvane/memory/current" link: the engine's memory status (set on
// the stand-in's control port) and the bundle drive the page to its graph,
// drawn by the real web page; a click on an entity selects it and the page's
// view state reaches the application; the page stays inside its folder and
// under its content policy; a theme change reaches the page; re-pointing the
// link shows the refresh chip (the watch's pause fired by hand), which loads
// the new bundle; and two kills of the page's render process reload once,
// then fail.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/atlas/MemoryAtlasPageModel.h"
#include "app/atlas/MemoryAtlasSessionState.h"
#include "app/atlas/MemoryAtlasWebView.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <csignal>
#include <sys/types.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::ShellSection;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 30000;

// One bundle: people working at organisations, `extra` naming a person
// only this bundle has.
void writeBundle(const QString &folder, const QString &extra)
{
    QVERIFY(QDir().mkpath(folder));
    QJsonObject entities {
            {u"p1"_qs,
             QJsonObject {{u"entity_type"_qs, u"Person"_qs},
                          {u"canonical_label"_qs, u"Ann Lee"_qs}}},
            {u"p2"_qs,
             QJsonObject {{u"entity_type"_qs, u"Person"_qs},
                          {u"canonical_label"_qs, u"<b>Ravi</b>"_qs}}},
            {u"o1"_qs,
             QJsonObject {{u"entity_type"_qs, u"Org"_qs},
                          {u"canonical_label"_qs, u"Northwind"_qs}}},
            {u"x1"_qs,
             QJsonObject {{u"entity_type"_qs, u"Person"_qs}, {u"canonical_label"_qs, extra}}}};
    const auto fact = [](const char *head, const char *relation, const char *tail) {
        return QJsonObject {{u"head"_qs, QString::fromLatin1(head)},
                            {u"tail"_qs, QString::fromLatin1(tail)},
                            {u"relation"_qs, QString::fromLatin1(relation)},
                            {u"status"_qs, u"active"_qs},
                            {u"support_count"_qs, 3},
                            {u"event_date"_qs, u"2026-01-02"_qs}};
    };
    const QJsonArray facts {fact("p1", "works_at", "o1"), fact("p2", "works_at", "o1"),
                            fact("p1", "knows", "p2"), fact("x1", "works_at", "o1")};
    for (const auto &[name, bytes] :
         {std::pair {u"entity_registry.json"_qs,
                     QJsonDocument(QJsonObject {{u"entities"_qs, entities}}).toJson()},
          std::pair {u"fact_view.json"_qs, QJsonDocument(facts).toJson()}}) {
        QFile file(folder + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(bytes) == bytes.size());
    }
}

void pointCurrentAt(const QString &bundle)
{
    const QString link = QDir::homePath() + u"/.morvane/memory/current"_qs;
    QFile::remove(link);
    QVERIFY(QFile::link(bundle, link));
}

} // namespace

class TestMemoryAtlasE2E : public QObject
{
    Q_OBJECT

    vantor::test::MainWindowUnderTest m_main;
    vantor::test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;
    QString m_first;
    QString m_second;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }
    MemoryAtlasPageModel *page()
    {
        QQuickItem *view = item(u"memoryAtlasPage"_qs);
        return view ? view->property("model").value<MemoryAtlasPageModel *>() : nullptr;
    }
    QQuickItem *pane() { return item(u"memoryAtlasWebPane"_qs); }
    MemoryAtlasWebView *host()
    {
        QQuickItem *p = pane();
        return p ? p->property("host").value<MemoryAtlasWebView *>() : nullptr;
    }
    // A script's result in the page; an invalid QVariant when none came.
    QVariant evaluate(const QString &script)
    {
        QQuickItem *p = pane();
        if (!p)
            return {};
        QSignalSpy result(p, SIGNAL(evaluated(QVariant)));
        QMetaObject::invokeMethod(p, "evaluate", Q_ARG(QVariant, script));
        if (!result.wait(60000))
            return {};
        return result.constFirst().constFirst().value<QVariant>();
    }
    // The page has drawn the graph of `nodes` entities.
    bool graphDrawn(int nodes)
    {
        return evaluate(u"window.__atlas ? window.__atlas.shownCount() : -1"_qs).toInt() == nodes;
    }
    void setMemoryProvider(const QString &provider)
    {
        m_engine.controlCall("POST", u"/control/status"_qs,
                             QJsonDocument(QJsonObject {{u"memory"_qs,
                                                         QJsonObject {{u"provider"_qs, provider}}}})
                                     .toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        const QString memory = QDir::homePath() + u"/.morvane/memory"_qs;
        m_first = memory + u"/bundle-one"_qs;
        m_second = memory + u"/bundle-two"_qs;
        writeBundle(m_first, u"Mia Chen"_qs);
        writeBundle(m_second, u"Tom Okafor"_qs);
        pointCurrentAt(m_first);

        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        m_window->resize(1100, 700);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), kUiTimeoutMs);
        setMemoryProvider(u"enabled"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_main.supervisor->memoryStatus()
                                         && m_main.supervisor->memoryStatus()->provider
                                                 == u"enabled"_qs,
                                 kUiTimeoutMs);
    }

    void cleanupTestCase()
    {
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!vantor::test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    // The section shows the first bundle's graph, with no banner or chip.
    void theGraphIsDrawn()
    {
        shell().selectSection(ShellSection::memoryAtlas);
        QTRY_VERIFY_WITH_TIMEOUT(page(), kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(page()->phaseKind(), int(MemoryAtlasPageModel::Ready),
                                  kUiTimeoutMs);
        QVERIFY(page()->loadedTargetText().endsWith(u"bundle-one"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(graphDrawn(4), kUiTimeoutMs);
        QCOMPARE(evaluate(u"document.getElementById('bundle-name').textContent"_qs).toString(),
                 u"bundle-one"_qs);
        // Texts from the strings table, labels from the graph as text.
        QCOMPARE(evaluate(u"document.getElementById('search').placeholder"_qs).toString(),
                 qtTrId("MemoryAtlas.Web.Search.Placeholder"));
        QVERIFY(!item(u"memoryAtlasOffBanner"_qs));
        QVERIFY(!item(u"memoryAtlasRefreshChip"_qs));
    }

    // A click on an entity selects it: the page lists its facts and posts
    // its view state, which the application keeps for the next page.
    void aClickSelectsAnEntity()
    {
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(u"window.__atlas.settled()"_qs).toBool(), kUiTimeoutMs);
        const QVariantMap at = evaluate(u"window.__atlas.screenPosition('p2')"_qs).toMap();
        QVERIFY(at.contains(u"x"_qs));
        const QPointF inPane(at.value(u"x"_qs).toDouble(), at.value(u"y"_qs).toDouble());
        const QPoint inWindow = pane()->mapToScene(inPane).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, inWindow);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"window.__atlas.selected()"_qs).toString(), u"p2"_qs,
                                  10000);
        // The label markup stays text.
        QCOMPARE(evaluate(u"document.getElementById('details-title').textContent"_qs).toString(),
                 u"<b>Ravi</b>"_qs);
        QCOMPARE(evaluate(u"document.querySelectorAll('#details-title b').length"_qs).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
                MemoryAtlasSessionState::shared().stateJSON().value_or(QString()).contains(
                        u"\"selected\":\"p2\""_qs),
                10000);
    }

    // The page cannot leave its folder, run injected inline script or hand
    // the application anything but a JSON object's text.
    void thePageIsHeldToItsRules()
    {
        const QString before = MemoryAtlasSessionState::shared().stateJSON().value_or(QString());
        QQuickItem *web = item(u"memoryAtlasWebView"_qs);
        QVERIFY(web);
        const QUrl address = web->property("url").toUrl();
        evaluate(u"window.location.href = 'qrc:/Vantor/Chat/WebView/message-list.html'; 1"_qs);
        evaluate(u"window.location.href = 'https://example.com/'; 1"_qs);
        QTest::qWait(500);
        QCOMPARE(page()->phaseKind(), int(MemoryAtlasPageModel::Ready));
        QCOMPARE(web->property("url").toUrl(), address);
        QVERIFY(graphDrawn(4));

        QVERIFY(evaluate(u"(function(){var s=document.createElement('script');"
                         "s.textContent='window.__injected=1';document.body.appendChild(s);"
                         "return window.__injected === undefined;})()"_qs)
                        .toBool());

        evaluate(u"var h = window.webkit.messageHandlers.atlasState;"
                 "h.postMessage(5); h.postMessage('[1]'); h.postMessage('not json'); 1"_qs);
        QTest::qWait(500);
        QCOMPARE(MemoryAtlasSessionState::shared().stateJSON().value_or(QString()), before);
        QCOMPARE(page()->phaseKind(), int(MemoryAtlasPageModel::Ready));
    }

    // Switching to dark pushes the theme into the page.
    void theThemeReachesThePage()
    {
        const QString light = evaluate(u"window.__atlas.background()"_qs).toString();
        design::Theme::shared().setAppearanceOverride(1);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(u"window.__atlas.background()"_qs).toString() != light,
                                 10000);
        design::Theme::shared().setAppearanceOverride(0);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"window.__atlas.background()"_qs).toString(), light,
                                  10000);
        design::Theme::shared().setAppearanceOverride(-1);
    }

    // Memory switched off keeps the graph under the banner; a new bundle
    // behind the link shows the chip, which loads it with the saved state.
    void aNewBundleShowsTheChip()
    {
        setMemoryProvider(u"off"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"memoryAtlasOffBanner"_qs), kUiTimeoutMs);
        QCOMPARE(page()->phaseKind(), int(MemoryAtlasPageModel::Ready));

        pointCurrentAt(m_second);
        page()->fireWatchForTest();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"memoryAtlasRefreshChip"_qs), 20000);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          vantor::test::centreOf(item(u"memoryAtlasRefreshChip"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(page()->loadedTargetText().endsWith(u"bundle-two"_qs),
                                 kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(graphDrawn(4), kUiTimeoutMs);
        QCOMPARE(evaluate(u"document.getElementById('bundle-name').textContent"_qs).toString(),
                 u"bundle-two"_qs);
        QVERIFY(!item(u"memoryAtlasRefreshChip"_qs));
        // The saved state came along; its selection was of the other bundle.
        QCOMPARE(evaluate(u"window.QZT_STATE && window.QZT_STATE.selected"_qs).toString(),
                 u"p2"_qs);
        QCOMPARE(evaluate(u"window.__atlas.selected()"_qs).toString(), QString());
        setMemoryProvider(u"enabled"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"memoryAtlasOffBanner"_qs), kUiTimeoutMs);
    }

    // The first crash of the page's process reloads it; the second fails.
    void twoCrashesReloadOnceThenFail()
    {
        QQuickItem *web = item(u"memoryAtlasWebView"_qs);
        QVERIFY(web);
        const auto kill = [&] {
            const qint64 pid = web->property("renderProcessPid").toLongLong();
            QVERIFY(pid > 0);
            QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        };
        kill();
        QTRY_COMPARE_WITH_TIMEOUT(host()->terminationReloads(), qint64(1), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(graphDrawn(4), kUiTimeoutMs);
        QCOMPARE(page()->phaseKind(), int(MemoryAtlasPageModel::Ready));

        QTRY_VERIFY_WITH_TIMEOUT(web->property("renderProcessPid").toLongLong() > 0, kUiTimeoutMs);
        kill();
        QTRY_COMPARE_WITH_TIMEOUT(page()->phaseKind(), int(MemoryAtlasPageModel::Failed),
                                  kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"memoryAtlasRetry"_qs), 20000);

        // Retry makes a new view, whose first crash reloads again.
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          vantor::test::centreOf(item(u"memoryAtlasRetry"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(page()->phaseKind(), int(MemoryAtlasPageModel::Ready),
                                  kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(host() && host()->terminationReloads() == 0, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(graphDrawn(4), kUiTimeoutMs);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMemoryAtlasE2E)

#include "tst_memory_atlas_e2e.moc"
