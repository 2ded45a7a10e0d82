// Every text of every section of the main window reads as it is drawn, in
// both appearances, over the stand-in engine with a task, a schedule (its row
// selected), a project and published files: each shown text's colour, with
// the opacities applied where it is used, laid over what is drawn under it,
// meets 4.5:1 (3:1 large), as support/DrawnContrast.h measures it; every
// popup open and every control under the pointer too. The web transcript's
// texts are measured the same way by a script on its page, from the colours
// the page computes.

#include "ChatScreenWindow.h"
#include "MainWindowUnderTest.h"
#include "TranscriptPage.h"
#include "WebViewTestMain.h"
#include "app/navigation/NavigationShell.h"
#include "app/navigation/ShellSection.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/theme/Theme.h"
#include "engine/projects/ProjectsStore.h"
#include "support/DrawnContrast.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::ShellSection;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 20000;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestDrawnContrastE2E : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }

    // The section drawn, its texts as they stay.
    bool settle()
    {
        return QQuickTest::qWaitForPolish(m_window, kUiTimeoutMs)
                && test::waitUntilDrawnSteady(m_window, kUiTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        m_window->resize(1400, 900);
        // As the application's own supervisor does: the engine's status
        // says that it keeps projects.
        connect(m_main.supervisor, &DaemonManager::statusRead, &ProjectsStore::shared(),
                &ProjectsStore::applyDaemonStatus);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), kUiTimeoutMs);
        // An agent with everything its detail may show.
        m_engine.controlCall("POST", u"/control/agents"_qs, R"({
            "name": "contrast-writer", "display_name": "Contrast Writer", "prompt": "Write well",
            "memory": "likes tea", "commands": {"outline": "Make an outline"},
            "skills": [{"name": "pdf"}, {"name": "web"}],
            "config": {"auto_approve": false, "agent": {"model_tier": "large"}},
            "category": {"code": "writing", "label": {"en": "Writing"}},
            "description": {"en": "Writes drafts"},
            "guide_prompts": [{"title": {"en": "Outline"}, "prompt": {"en": "Outline my essay"}},
                              {"title": {"en": "Polish"}, "prompt": {"en": "Polish this"}}],
            "examples": [{"title": {"en": "A draft"},
                          "turns": [{"role": "user", "text": {"en": "Draft a note"}},
                                    {"role": "assistant", "text": {"en": "Here it is"}}]}]
        })");
        // A task of today, a schedule, a project and files published from
        // the task.
        m_engine.controlCall("POST", u"/control/sessions"_qs,
                             compact({{u"id"_qs, u"s-contrast"_qs},
                                      {u"title"_qs, u"Water the plants"_qs},
                                      {u"turns"_qs,
                                       QJsonArray {QJsonObject {{u"user"_qs, u"Water them"_qs},
                                                                {u"reply"_qs, u"Done"_qs}}}}}));
        m_engine.controlCall(
                "POST", u"/control/schedules"_qs,
                compact({{u"schedules"_qs,
                          QJsonArray {
                                  QJsonObject {{u"id"_qs, u"sch-1"_qs},
                                               {u"agent"_qs, QString()},
                                               {u"cron"_qs, u"0 9 * * *"_qs},
                                               {u"prompt"_qs, u"Morning digest"_qs},
                                               {u"enabled"_qs, true},
                                               {u"sync_status"_qs, u"synced"_qs},
                                               {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs}},
                                  QJsonObject {{u"id"_qs, u"sch-2"_qs},
                                               {u"agent"_qs, QString()},
                                               {u"cron"_qs, u"0 8 * * 1"_qs},
                                               {u"prompt"_qs, u"Weekly report"_qs},
                                               {u"enabled"_qs, false},
                                               {u"sync_status"_qs, u"synced"_qs},
                                               {u"created_at"_qs, u"2026-01-01T00:00:01Z"_qs}}}}}));
        QTRY_VERIFY_WITH_TIMEOUT(ProjectsStore::shared().isSupported(), kUiTimeoutMs);
        m_engine.apiCall("POST", u"/projects"_qs,
                         compact({{u"name"_qs, u"Allotment"_qs},
                                  {u"description"_qs, u"Beds and paths"_qs}}));
        QJsonArray uploads;
        for (int i = 0; i < 3; ++i) {
            const QString name = u"notes-%1.html"_qs.arg(i);
            uploads.append(QJsonObject {{u"id"_qs, u"u%1"_qs.arg(i)},
                                        {u"url"_qs, u"/files/u%1/%2"_qs.arg(i).arg(name)},
                                        {u"filename"_qs, name},
                                        {u"content_type"_qs, u"text/html"_qs},
                                        {u"size"_qs, 2000 + i},
                                        {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs},
                                        {u"metadata"_qs,
                                         QJsonObject {{u"session_id"_qs, u"s-contrast"_qs},
                                                      {u"agent"_qs, u"default"_qs}}}});
        }
        m_engine.controlCall("POST", u"/control/uploads"_qs,
                             QJsonDocument(uploads).toJson(QJsonDocument::Compact));
    }

    void cleanupTestCase()
    {
        design::Theme::shared().setAppearanceOverride(-1);
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    void everySectionReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void everySectionReads()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        QStringList faults;
        for (ShellSection section : app::shellsection::allCases()) {
            shell().selectSection(section);
            QVERIFY2(settle(), qPrintable(app::shellsection::rawValue(section)));
            // The schedules' list with a row selected, the task list with
            // its task.
            if (section == ShellSection::schedules) {
                QQuickItem *list = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((list = item(u"schedulesList"_qs))
                                                 && list->property("count").toInt() == 2,
                                         kUiTimeoutMs);
                QTRY_VERIFY_WITH_TIMEOUT(item(u"scheduleDetail"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            if (section == ShellSection::projects) {
                QTRY_VERIFY_WITH_TIMEOUT(item(u"projectsPage"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            if (section == ShellSection::publishedFiles) {
                QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedRow-u0"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            for (const QString &fault : test::drawnContrastFaults(m_window))
                faults.append(app::shellsection::rawValue(section) + u": "_qs + fault);
            if (qEnvironmentVariableIsSet("VANTOR_SHOT_DIR"))
                m_window->grabWindow().save(u"%1/%2-%3.png"_qs.arg(
                        qEnvironmentVariable("VANTOR_SHOT_DIR"),
                        app::shellsection::rawValue(section).replace(u' ', u'-'),
                        QString::number(appearance)));
        }
        faults.removeDuplicates();
        // Each on a line of its own: a failure's message is cut short.
        for (const QString &fault : std::as_const(faults))
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // A sheet a section opens reads as drawn too: the New Project sheet, in
    // both appearances.
    void sheetsRead_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("sheet");
        for (const int appearance : {0, 1}) {
            const char *look = appearance ? "dark" : "light";
            QTest::addRow("New Project, %s", look)
                    << appearance << int(ShellSection::projects) << u"projectsNewButton"_qs
                    << u"projectSheetEditor"_qs;
        }
    }
    void sheetsRead()
    {
        QFETCH(int, appearance);
        QFETCH(int, section);
        QFETCH(QString, opener);
        QFETCH(QString, sheet);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        shell().selectSection(ShellSection(section));
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = item(opener)) && button->isEnabled(), kUiTimeoutMs);
        QVERIFY(settle());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, test::centreOf(button));
        QQuickItem *shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shown = item(sheet)), kUiTimeoutMs);
        QVERIFY(settle());
        QVERIFY(test::drawnTexts(m_window, shown).size() >= 5);
        const QStringList faults = test::drawnContrastFaults(m_window, shown);
        for (const QString &fault : faults)
            qInfo().noquote() << "does not read:" << fault;
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!item(sheet), kUiTimeoutMs);
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // Every popup a section declares (its sheets, menus, alerts and
    // tooltips, and the window's own) reads as drawn when it is open, in
    // both appearances: each opened in turn over its section, its texts
    // measured over what the window draws under them, and closed again.
    // A skill's card over each of the washes the installed skills get (a
    // marketplace skill's amber, a bundled one's lavender, the person's own
    // green), in both appearances: every text of the detail reads as drawn
    // over the wash as it runs under it.
    void skillCardsRead_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<QString>("source");
        for (const int appearance : {0, 1}) {
            const char *look = appearance ? "dark" : "light";
            for (const char *source : {"marketplace", "bundled", "local"})
                QTest::addRow("%s, %s", source, look) << appearance << QString::fromLatin1(source);
        }
    }
    void skillCardsRead()
    {
        QFETCH(int, appearance);
        QFETCH(QString, source);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        QJsonArray skills;
        for (const char *each : {"marketplace", "bundled", "local"}) {
            const QString name = u"contrast-%1"_qs.arg(QString::fromLatin1(each));
            skills.append(QJsonObject {
                    {u"name"_qs, name},
                    {u"description"_qs, u"Sums up a week of notes in one page"_qs},
                    {u"prompt"_qs, u"Read the week's notes and sum them up in one page."_qs},
                    {u"source"_qs,
                     QString::fromLatin1(each) == u"local" ? u"user"_qs
                                                           : QString::fromLatin1(each)},
                    {u"install_source"_qs, QString::fromLatin1(each)},
                    {u"author"_qs, u"Vantor"_qs}});
        }
        m_engine.controlCall("POST", u"/control/skills"_qs,
                             compact({{u"replace"_qs, true}, {u"skills"_qs, skills}}));
        shell().selectSection(ShellSection::messages);
        QVERIFY(settle());
        shell().selectSection(ShellSection::skills);
        QQuickItem *split = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((split = item(u"skillsSplitView"_qs)), kUiTimeoutMs);
        auto *state = split->property("split").value<QObject *>();
        QVERIFY(state);
        const QString name = u"contrast-%1"_qs.arg(source);
        // Chosen once the list holds it (the page reads the engine's list as it shows).
        QQuickItem *card = nullptr;
        const auto shown = [&] {
            QMetaObject::invokeMethod(state, "selectInstalled", Q_ARG(QString, name));
            QQuickItem *title = item(u"skillDetailName"_qs);
            card = item(u"installedCard"_qs);
            return card && title && title->property("text").toString() == name;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), kUiTimeoutMs);
        QVERIFY(settle());
        QVERIFY(test::drawnTexts(m_window, card).size() >= 4);
        const QStringList faults = test::drawnContrastFaults(m_window, card);
        for (const QString &fault : faults)
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // An agent's detail with everything it may show (starter prompts,
    // examples, a configuration), in each of its three modes, still and
    // with each of its buttons, cards and areas under the pointer, in both
    // appearances: its texts read as drawn over the card's wash.
    void agentDetailReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void agentDetailReads()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        shell().selectSection(ShellSection::messages);
        QVERIFY(settle());
        shell().selectSection(ShellSection::agents);
        QQuickItem *split = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((split = item(u"agentSplitView"_qs)), kUiTimeoutMs);
        auto *pageModel = split->property("model").value<QObject *>();
        QVERIFY(pageModel);
        QQuickItem *pane = nullptr;
        const auto shown = [&] {
            QMetaObject::invokeMethod(pageModel, "requestSelection",
                                      Q_ARG(QString, u"contrast-writer"_qs));
            QQuickItem *name = item(u"agentDetailName"_qs);
            pane = item(u"agentDetailPane"_qs);
            return pane && name && name->property("text").toString() == u"Contrast Writer"
                    && item(u"agentDetailExamples"_qs) && item(u"agentDetailConfiguration"_qs);
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), kUiTimeoutMs);
        QStringList faults;
        int hovered = 0;
        for (const QString &button :
             {QString(), u"agentDetailExamples"_qs, u"agentDetailConfiguration"_qs}) {
            if (!button.isEmpty())
                QMetaObject::invokeMethod(item(button), "clicked");
            QVERIFY(settle());
            const QString mode = button.isEmpty() ? u"main"_qs : button;
            for (const QString &fault : test::drawnContrastFaults(m_window, pane))
                faults.append(mode + u": "_qs + fault);
            faults += hoverFaults(mode, hoverables(m_window, pane), &hovered);
            if (!button.isEmpty())
                QMetaObject::invokeMethod(item(button), "clicked");
        }
        qInfo().noquote() << hovered << "of the detail's controls hovered";
        QVERIFY(hovered >= 10);
        faults.removeDuplicates();
        for (const QString &fault : std::as_const(faults))
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    void everyPopupReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void everyPopupReads()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        QStringList faults;
        QStringList opened;
        int hovered = 0;
        for (ShellSection section : app::shellsection::allCases()) {
            shell().selectSection(section);
            QVERIFY2(settle(), qPrintable(app::shellsection::rawValue(section)));
            for (QObject *popup : popupsOf(m_window)) {
                const QString name = popupName(popup);
                if (opened.contains(name))
                    continue;
                opened.append(name);
                QMetaObject::invokeMethod(popup, "open");
                QQuickItem *shown = popupItem(popup);
                if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000)
                    || !shown) {
                    QMetaObject::invokeMethod(popup, "close");
                    continue;
                }
                QVERIFY2(settle(), qPrintable(name));
                for (const QString &fault : test::drawnContrastFaults(m_window, shown))
                    faults.append(name + u": "_qs + fault);
                // Its rows and buttons under the pointer too.
                faults += hoverFaults(name, hoverables(m_window, shown), &hovered);
                if (qEnvironmentVariableIsSet("VANTOR_SHOT_DIR"))
                    m_window->grabWindow().save(u"%1/popup-%2-%3.png"_qs.arg(
                            qEnvironmentVariable("VANTOR_SHOT_DIR"), name.left(60),
                            QString::number(appearance)));
                QMetaObject::invokeMethod(popup, "close");
                QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), kUiTimeoutMs);
            }
        }
        qInfo().noquote() << opened.size() << "popups opened:" << opened.join(u", "_qs) << hovered
                          << "of their controls hovered";
        QVERIFY(opened.size() >= 20);
        faults.removeDuplicates();
        for (const QString &fault : std::as_const(faults))
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // The controls of every section under the pointer (a hovered button,
    // row or tab, drawn otherwise) read as drawn, in both appearances.
    void hoveredControlsRead_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void hoveredControlsRead()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        QStringList faults;
        int hovered = 0;
        int redrawn = 0;
        for (ShellSection section : app::shellsection::allCases()) {
            shell().selectSection(section);
            QVERIFY2(settle(), qPrintable(app::shellsection::rawValue(section)));
            faults += hoverFaults(app::shellsection::rawValue(section), hoverables(m_window),
                                  &hovered, &redrawn);
        }
        qInfo().noquote() << hovered << "controls hovered," << redrawn << "drawn otherwise";
        QVERIFY(redrawn >= 20);
        QVERIFY(hovered >= 40);
        faults.removeDuplicates();
        for (const QString &fault : std::as_const(faults))
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // The web transcript's texts as its page draws them, in both
    // appearances: a message sent, the reply with its steps and sources,
    // and an approval's card waiting with its buttons.
    void transcriptReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void transcriptReads()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        MessageWebViewModel *page = transcriptWithCards();
        QVERIFY(page);
        // The page's colours follow the appearance once it is told it.
        const QColor own = design::Theme::shared().vdSurface();
        const QString surface =
                u"rgb(%1, %2, %3)"_qs.arg(own.red()).arg(own.green()).arg(own.blue());
        QTRY_COMPARE_WITH_TIMEOUT(
                test::pageValue(page, u"getComputedStyle(document.body).backgroundColor"_qs)
                        .toString(),
                surface, kUiTimeoutMs);
        const QStringList result = test::pageValue(page, QString::fromLatin1(kPageContrastScript))
                                           .toString()
                                           .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(!result.isEmpty(), "the page measured nothing");
        const int measured = result.first().toInt();
        qInfo().noquote() << measured << "texts of the transcript measured on" << surface;
        QVERIFY(measured >= 10);
        const QStringList faults = result.mid(1);
        for (const QString &fault : faults)
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

private:
    // What a script measures on a web page, as DrawnContrast.h measures the
    // window: each element's own words in its computed colour (with the
    // opacities of it and its holders), over the backgrounds drawn under
    // it (each holder's, and the tint its ::before lays over it), as the
    // WCAG ratio; large text (24 px, or 18.66 bold) at 3:1. It gives the
    // number measured and then a line for each that does not read.
    static constexpr const char *kPageContrastScript = R"js((function () {
  function rgba(text) {
    var m = /rgba?\(([^)]+)\)/.exec(text || '');
    if (!m) return null;
    var p = m[1].split(',').map(function (x) { return parseFloat(x); });
    return [p[0] / 255, p[1] / 255, p[2] / 255, p.length > 3 ? p[3] : 1];
  }
  function over(top, base, alpha) {
    var a = top[3] * alpha;
    return [top[0] * a + base[0] * (1 - a), top[1] * a + base[1] * (1 - a),
            top[2] * a + base[2] * (1 - a), 1];
  }
  function lum(c) {
    function l(v) { return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); }
    return 0.2126 * l(c[0]) + 0.7152 * l(c[1]) + 0.0722 * l(c[2]);
  }
  function ratio(a, b) {
    var x = lum(a), y = lum(b);
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  }
  function hex(c) {
    return '#' + c.slice(0, 3).map(function (v) {
      return ('0' + Math.round(v * 255).toString(16)).slice(-2);
    }).join('').toUpperCase();
  }
  var measured = 0, faults = [];
  var all = document.body.querySelectorAll('*');
  for (var i = 0; i < all.length; ++i) {
    var el = all[i];
    var words = '';
    for (var n = el.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 3) words += n.textContent;
    words = words.trim();
    if (!words) continue;
    var style = getComputedStyle(el);
    var box = el.getBoundingClientRect();
    if (style.visibility !== 'visible' || box.width < 1 || box.height < 1) continue;
    var chain = [], opacity = 1, hidden = false;
    for (var at = el; at && at.nodeType === 1; at = at.parentElement) {
      var s = getComputedStyle(at);
      if (s.display === 'none') { hidden = true; break; }
      opacity *= parseFloat(s.opacity);
      chain.unshift(at);
    }
    if (hidden || opacity < 0.01) continue;
    var under = [1, 1, 1, 1];
    var base = rgba(getComputedStyle(document.documentElement).backgroundColor);
    if (base && base[3] > 0) under = over(base, under, 1);
    var fade = 1;
    for (var k = 0; k < chain.length; ++k) {
      var cs = getComputedStyle(chain[k]);
      fade *= parseFloat(cs.opacity);
      var fill = rgba(cs.backgroundColor);
      if (fill && fill[3] > 0) under = over(fill, under, fade);
      var before = getComputedStyle(chain[k], '::before');
      var tint = rgba(before.backgroundColor);
      if (before.content !== 'none' && before.position === 'absolute' && tint && tint[3] > 0)
        under = over(tint, under, fade * parseFloat(before.opacity));
    }
    var colour = rgba(style.color);
    if (!colour) continue;
    var drawn = over(colour, under, opacity);
    var size = parseFloat(style.fontSize), weight = parseInt(style.fontWeight, 10);
    var least = size >= 24 || (size >= 18.66 && weight >= 700) ? 3 : 4.5;
    var r = ratio(drawn, under);
    ++measured;
    if (el.disabled || el.closest('[disabled],[aria-disabled="true"]')) continue;
    if (r + 1e-9 < least)
      faults.push('"' + words.slice(0, 40) + '" (' + el.tagName.toLowerCase() +
                  (el.className ? '.' + String(el.className).split(' ').join('.') : '') + '): ' +
                  r.toFixed(2) + ':1, ' + hex(drawn) + ' on ' + hex(under) + ' (at least ' +
                  least + ':1)');
  }
  return [measured].concat(faults).join('\n');
})())js";

    // The chat screen's page with a turn that asks for an approval first:
    // the message sent, its steps and the card waiting.
    MessageWebViewModel *transcriptWithCards()
    {
        if (m_cardsPage && m_cardsPage->isReady())
            return m_cardsPage;
        test::MainWindowUnderTest::showTasks();
        QQuickItem *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = item(u"chatScreen"_qs)); }, kUiTimeoutMs))
            return nullptr;
        auto *view = screen->property("view").value<DaemonChatView *>();
        if (!view)
            return nullptr;
        if (!QTest::qWaitFor([&] { return view->showsNewSessionPane(); }, kUiTimeoutMs))
            return nullptr;
        test::typeIntoComposer(m_window, u"Compare the plans [sources] [approval]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        MessageWebViewModel *page = nullptr;
        const auto ready = [&] {
            page = view->activeWebViewModel();
            return page && page->coordinator && page->webView && page->isReady();
        };
        if (!QTest::qWaitFor(ready, 60000))
            return nullptr;
        const auto shows = [&](const QString &selector) {
            return QTest::qWaitFor([&] { return !test::pageText(page, selector).isEmpty(); },
                                   60000);
        };
        if (!shows(u".card.approval .btn.allow"_qs))
            return nullptr;
        // Allowed, the turn goes on to its sources and reply; the next one
        // waits on a question's card.
        page->coordinator->evaluateJavaScript(test::clickScript(u".card.approval .btn.allow"_qs));
        if (!shows(u".citations"_qs)
            || !QTest::qWaitFor([&] { return !model().isSending(); }, 60000))
            return nullptr;
        test::typeIntoComposer(m_window, u"Pick a colour [question]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        if (!shows(u".card.question-card .option"_qs))
            return nullptr;
        m_cardsPage = page;
        return page;
    }

    QPointer<MessageWebViewModel> m_cardsPage;

    // The texts on each of `controls` as drawn with the pointer over it
    // that do not read, and those the hover shows or draws otherwise
    // elsewhere (a hint beside an avatar); `hovered` counts the controls
    // hovered, `redrawn` those whose texts or what lies under them the
    // hover drew otherwise.
    QStringList hoverFaults(const QString &where, const QList<QQuickItem *> &controls, int *hovered,
                            int *redrawn = nullptr)
    {
        QStringList faults;
        const auto on = [](const test::DrawnText &text, const QRectF &place) {
            return place.contains(
                    text.item->mapRectToScene(QRectF(0, 0, text.item->width(), text.item->height()))
                            .center());
        };
        const auto drawing = [](const test::DrawnText &text) -> QString {
            return text.text + text.color.name() + text.background.name();
        };
        const QPoint away(m_window->width() - 2, m_window->height() - 2);
        for (const QPointer<QQuickItem> control : controls) {
            if (!control || !control->isVisible() || !control->window())
                continue;
            const QRectF place =
                    control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            const QPoint centre = place.center().toPoint();
            if (!QRectF(0, 0, m_window->width(), m_window->height()).contains(centre))
                continue;
            QTest::mouseMove(m_window, away);
            if (!settle())
                continue;
            QHash<const QQuickItem *, QString> before;
            for (const test::DrawnText &text : test::drawnTexts(m_window))
                before.insert(text.item, drawing(text));
            QTest::mouseMove(m_window, centre);
            if (!settle() || !control)
                continue;
            ++*hovered;
            bool changed = false;
            for (const test::DrawnText &text : test::drawnTexts(m_window)) {
                const bool redrawnHere = before.value(text.item) != drawing(text);
                if (!on(text, place) && !redrawnHere)
                    continue;
                changed = changed || (redrawnHere && on(text, place));
                if (text.ratio + 1e-9 >= text.least)
                    continue;
                faults.append(u"%1: hovered %2: \"%3\" (%4): %5:1, %6 on %7 (at least %8:1)"_qs
                                      .arg(where, test::pathOf(control), text.text.left(40),
                                           test::pathOf(text.item))
                                      .arg(text.ratio, 0, 'f', 2)
                                      .arg(text.color.name(), text.background.name())
                                      .arg(text.least));
            }
            if (redrawn && changed)
                ++*redrawn;
        }
        QTest::mouseMove(m_window, away);
        return faults;
    }

    // The popups declared below the window's items, as they are now.
    VANTOR_WALKS_FOREIGN_ITEMS static QList<QObject *> popupsOf(QQuickWindow *window)
    {
        QList<QObject *> popups;
        QList<QObject *> all;
        for (QQuickItem *item : itemsOf(window)) {
            for (QObject *child : item->children()) {
                if (!all.contains(child))
                    all.append(child);
            }
        }
        for (QObject *object : std::as_const(all)) {
            // Qt's own file and folder dialogs keep Qt's look; a popup
            // already open is the page's own doing.
            if (test::itemInherits(object, "QQuickPopup")
                && !test::itemInherits(object, "QQuickFileDialogImpl")
                && !test::itemInherits(object, "QQuickFolderDialogImpl")
                && !object->property("visible").toBool())
                popups.append(object);
        }
        return popups;
    }

    // Every item of the window's scene, the overlay's among them.
    VANTOR_WALKS_FOREIGN_ITEMS static QList<QQuickItem *> itemsOf(QQuickWindow *window)
    {
        QList<QQuickItem *> items {window->contentItem()};
        for (qsizetype at = 0; at < items.size(); ++at)
            items += items.at(at)->childItems();
        return items;
    }

    static QString popupName(QObject *popup)
    {
        if (!popup->objectName().isEmpty())
            return popup->objectName();
        QStringList names {
                QString::fromLatin1(popup->metaObject()->className()).section(u'_', 0, 0)};
        for (QObject *at = popup->parent(); at && names.size() < 4; at = at->parent()) {
            if (!at->objectName().isEmpty())
                names.prepend(at->objectName());
        }
        return names.join(u'/');
    }

    static QQuickItem *popupItem(QObject *popup)
    {
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        return content ? content->parentItem() : nullptr;
    }

    // Whether a hover handler of its own follows the pointer over the item
    // (a card or row that reacts to the pointer without being a control).
    VANTOR_WALKS_FOREIGN_ITEMS static bool followsPointer(const QQuickItem *item)
    {
        for (const QObject *child : item->children()) {
            if (test::itemInherits(child, "QQuickHoverHandler")
                && child->property("enabled").toBool())
                return true;
        }
        return false;
    }

    // What changes its drawing under the pointer: the controls, and the
    // areas that follow the pointer (a mouse area or a hover handler), that
    // show.
    VANTOR_WALKS_FOREIGN_ITEMS static QList<QQuickItem *> hoverables(QQuickWindow *window,
                                                                     QQuickItem *within = nullptr)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *item : itemsOf(window)) {
            if (within && !within->isAncestorOf(item))
                continue;
            const bool control = test::itemInherits(item, "QQuickAbstractButton")
                    || test::itemInherits(item, "QQuickItemDelegate")
                    || (test::itemInherits(item, "QQuickMouseArea")
                        && item->property("hoverEnabled").toBool())
                    || followsPointer(item);
            if (!control || !item->isVisible() || item->width() < 4 || item->height() < 4
                || test::drawn::opacityOf(item) < 0.01 || !item->isEnabled())
                continue;
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (!test::drawn::drawsAt(item, centre, true))
                continue;
            found.append(item);
        }
        return found;
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestDrawnContrastE2E)
#include "tst_drawn_contrast_e2e.moc"
