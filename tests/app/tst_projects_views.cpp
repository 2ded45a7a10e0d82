// The projects page's views against orlo-stub: blank without the projects
// capability; the list of the engine's projects; the create sheet that POSTs
// and selects the new project; the inline editor that PUTs only the changed
// keys; the delete alert that sends DELETE with confirm=true and selects the
// first visible project; the project tile's measures; the detail page with
// its rows, text bubble, entry and move sheet. No QML warning.

#include "app/projects/MoveToProjectSheet.h"
#include "app/projects/ProjectDetailPane.h"
#include "app/projects/ProjectEditor.h"
#include "app/projects/ProjectsPageState.h"
#include "app/shell/AppSetup.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"

#include "design/theme/Theme.h"
#include "support/QueuedWork.h"
#include "support/SheetName.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Loads QML views one at a time into a shared window and drives them with synthetic mouse and key
// input and through the C++ state objects the views expose as properties. A test seeds a stub
// engine process, applies a daemon status to the shared projects store, shows a view, then checks
// items by object name and the HTTP requests the stub recorded. The window, QML engine, stub,
// theme and stores outlive a single test, so seeding comes before showing and changed window or
// theme settings are put back. Cleanup deletes the view and fails the test on collected warnings.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::wait;

namespace {

// The day does double duty: it gives the update date and the session count. Day 3 yields
// "2026-01-03T00:00:00Z" through the zero-padded two-digit field, and a session_count of 3. It has
// to stay within 1 to 31 to form a January date. The seeds below use falling days, so their array
// order is also newest first.
QJsonObject projectJson(const QString &id, const QString &name, const QString &description,
                        const QString &color, int day)
{
    return {{u"id"_qs, id},
            {u"name"_qs, name},
            {u"description"_qs, description},
            {u"color"_qs, color},
            {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
            {u"updated_at"_qs, QString(u"2026-01-%1T00:00:00Z"_qs).arg(day, 2, 10, QChar(u'0'))},
            {u"session_count"_qs, day}};
}

// The stub records a request's body as text, so it is parsed again here. A missing or unparsable
// body comes out as an empty object, which makes the comparison in the caller fail instead of
// crashing.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object();
}

// Capabilities are what the tests vary; the version and uptime are fixed filler.
DaemonStatus statusWith(const QStringList &capabilities)
{
    DaemonStatus status;
    status.capabilities = capabilities;
    status.version = u"1.0"_qs;
    status.uptime = 5;
    return status;
}

// Times are counted back from now so that ages stay the same whenever the test runs: 90 minutes
// ago is 5400 seconds before the current UTC time. Creation and update share that one moment.
QJsonObject projectSession(const QString &id, const QString &title, const QString &projectID,
                           int minutesAgo, bool pinned = false)
{
    const QString when =
            QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODate);
    QJsonObject s {{u"id"_qs, id},           {u"title"_qs, title},
                   {u"msg_count"_qs, 1},     {u"created_at"_qs, when},
                   {u"updated_at"_qs, when}, {u"project_id"_qs, projectID}};
    // An unpinned session leaves the key out altogether, so the views also meet sessions without
    // it.
    if (pinned)
        s.insert(u"pinned"_qs, true);
    return s;
}

} // namespace

// The QML engine is a QObject child of the test, so it is destroyed in the base destructor, after
// the members. The window is therefore gone before the engine that made its contents.
class TestProjectsViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Set by show() and deleted by cleanup(); null between tests.
    QQuickItem *m_view = nullptr;
    vantor::test::StubEngineProcess m_stub;

    // Looks below the current view and is used for items that exist but may be hidden: callers ask
    // isVisible() of the result, so a renamed item would not pass as a hidden one.
    QQuickItem *find(const char *name) const
    {
        return vantor::test::itemNamed(m_view, QString::fromLatin1(name));
    }
    // Starts from the window, not from the view, so sheets and dialogs shown outside the view's
    // own item tree are found too. Callers poll it until it gives an item, or negate it to say
    // that nothing of that name is showing.
    QQuickItem *visible(const QString &name) const
    {
        return vantor::test::visibleItem(m_window.get(), name);
    }

    // Creates the view from the projects folder of the app's QML resources. The properties are
    // handed over at creation, so required ones are set before the component completes. Needs the
    // engine and window from initTestCase().
    void show(const QString &file, const QVariantMap &properties, QSizeF size = {400, 400})
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/projects/"_qs + file));
        m_view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        QVERIFY2(m_view, qPrintable(component.errorString()));
        // The visual parent puts the view in the scene; the QObject parent on the next line is a
        // separate tree. The findChild() lookups from the content item in detailPage() follow the
        // second one, so both are needed.
        m_view->setParentItem(m_window->contentItem());
        m_view->setParent(m_window->contentItem());
        // Nothing anchors the view to the window, so it gets its size explicitly.
        m_view->setSize(size);
        // Runs the event loop briefly so that layout and first queued work happen before a test
        // looks at items.
        QTest::qWait(50);
    }
    // The click goes to the window at the item's centre, not to the item itself, so whatever lies
    // on top there receives it. The item must be laid out and uncovered.
    void clickOn(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(item));
    }

private Q_SLOTS:
    // The order matters: the stub's port is known only after it has started, and the port must be
    // in the environment before a test first uses the shared store.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        // The shared projects store talks to the engine on this port.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub.port()));
        // English is fixed because later checks compare shown texts such as "Show all" literally.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // Installed before the QML engine exists, so warnings from its first loads are collected
        // as well.
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1100, 760);
        m_window->show();
        // Focus, key events and window grabs depend on a window that is really up, so the tests
        // wait for it once here.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    // Runs before each test function and data row, so a row answers only for its own warnings.
    void init() { vantor::test::WarningCollector::clear(); }
    // The view is deleted before the warnings are checked, so those raised during its destruction
    // count too. The pointer is cleared because a row that skips before show() still comes through
    // here, and must not delete the old view again.
    void cleanup()
    {
        delete m_view;
        m_view = nullptr;
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // The rows fix the proportions: the radius is 0.28 of the size, the icon half of it and the
    // stroke 0.0375 of it. For 44 that gives 12.32, 22 and 1.65. The stroke is bounded: 24 would
    // give 0.9 and is raised to 1, and 80 would give 3 and is lowered to 2.4.
    void glyphMeasures_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("icon");
        QTest::addColumn<double>("stroke");
        QTest::newRow("44") << 44.0 << 12.32 << 22.0 << 1.65;
        QTest::newRow("24: raised to 1") << 24.0 << 6.72 << 12.0 << 1.0;
        QTest::newRow("80: lowered to 2.4") << 80.0 << 22.4 << 40.0 << 2.4;
    }
    void glyphMeasures()
    {
        QFETCH(double, size);
        QFETCH(double, radius);
        QFETCH(double, icon);
        QFETCH(double, stroke);
        show(u"ProjectGlyph.qml"_qs, {{u"size"_qs, size}, {u"icon"_qs, u"rocket"_qs}});
        // The measures are products of floating-point factors, so they are compared with a
        // relative tolerance. That works because none of the expected values is zero.
        QVERIFY(qFuzzyCompare(m_view->property("cornerRadius").toDouble(), radius));
        QVERIFY(qFuzzyCompare(m_view->property("iconSize").toDouble(), icon));
        QVERIFY(qFuzzyCompare(m_view->property("strokeWidth").toDouble(), stroke));
        // The icon name must also resolve to a drawable icon; the measures alone would not show
        // that.
        QVERIFY(find("projectGlyphIcon")->property("valid").toBool());
    }

    // The status carries a different capability instead of none, so a page that merely checked for
    // a non-empty list would fail here.
    void blankWithoutTheCapability()
    {
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"schedule_session_filter_v1"_qs}));
        show(u"ProjectsView.qml"_qs, {{u"title"_qs, u"Projects"_qs}}, {1000, 700});
        auto *page = m_view->property("page").value<ProjectsPageState *>();
        QVERIFY(page);
        // Lets work queued by the new status run first, so the checks see the settled page.
        test::runQueuedWork();
        // State 0 is the blank page: the toolbar, the split and the new button exist but are
        // hidden.
        QCOMPARE(page->contentState(), 0);
        QVERIFY(!find("projectsToolbar")->isVisible());
        QVERIFY(!find("projectsSplit")->isVisible());
        QVERIFY(!find("projectsNewButton")->isVisible());
    }

    // One long walk through the page in which the steps build on each other: the selection, the
    // project list and the stub's data left by one step are the start of the next. Moving a step
    // changes what the later ones find.
    void pageAgainstTheStandIn()
    {
        const QJsonArray seeded {
                projectJson(u"p1"_qs, u"Garden"_qs, u"Design work"_qs, u"green"_qs, 12),
                projectJson(u"p2"_qs, u"Taxes"_qs, u""_qs, u"red"_qs, 11),
                projectJson(u"p3"_qs, u"Trip"_qs, u""_qs, u"blue"_qs, 10)};
        // The stub must hold the projects before the capability is announced, because this test
        // never asks for a refresh itself: the list has to load as a result of the status and the
        // shown page.
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        show(u"ProjectsView.qml"_qs, {{u"title"_qs, u"Projects"_qs}}, {1000, 700});
        auto *page = m_view->property("page").value<ProjectsPageState *>();
        QVERIFY(page);
        QQuickItem *list = find("projectsList");
        // The list arrives over HTTP, so the count is polled until the three seeded projects are
        // there.
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 10000);
        QVERIFY(find("projectsSplit")->isVisible());
        QVERIFY(find("projectsNewButton")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(page->selectedProjectIDText(), u"p1"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectDetailPane"_qs), 20000);
        // The split is 3 : 4.
        QVERIFY(qAbs(find("projectsListColumn")->width() - 1000.0 * 3 / 7) < 1);

        // The arrows step through the list.
        m_view->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        // Compared at once, without polling: the arrow key changes the selection synchronously.
        QCOMPARE(page->selectedProjectIDText(), u"p2"_qs);

        // Inline edit: only the changed keys are sent.
        clickOn(find("projectsEditButton"));
        QQuickItem *inlineEditor = nullptr;
        // The assignment inside the condition runs again at each poll, so the pointer is set by
        // the same try that succeeds. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY_WITH_TIMEOUT((inlineEditor = visible(u"projectInlineEditor"_qs)), 20000);
        auto *editor = inlineEditor->property("editor").value<ProjectEditor *>();
        QVERIFY(editor);
        // The editor must have opened for the project reached with the arrow key, not for the one
        // first selected.
        QCOMPARE(editor->projectID(), u"p2"_qs);
        QVERIFY(!find("projectsEditButton")->isVisible());
        // Each of the editor's fields is named for a screen reader.
        for (const QString &field : {u"projectEditorName"_qs, u"projectEditorDescription"_qs,
                                     u"projectEditorInstructions"_qs, u"projectEditorMemory"_qs}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(visible(field));
            QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(field));
        }
        // Just the description is touched, so the request body below must hold that single key;
        // the name and colour would show up there if the editor sent everything.
        editor->setDescription(u"Receipts"_qs);
        QVERIFY(page->editorIsDirty());
        // Clears what the stub has recorded so far, so the request read below can only come from
        // this save.
        m_stub.clearRequests();
        clickOn(visible(u"projectEditorSave"_qs));
        // The editing id is optional and becomes empty once the save has gone through, which makes
        // it the signal that the request was sent and answered.
        QTRY_VERIFY_WITH_TIMEOUT(!page->editingProjectID(), 10000);
        QCOMPARE(bodyOf(m_stub.lastRequest(u"/projects/p2"_qs)),
                 (QJsonObject {{u"description"_qs, u"Receipts"_qs}}));
        QCOMPARE(m_stub.lastRequest(u"/projects/p2"_qs)[u"method"_qs].toString(), u"PUT"_qs);

        // The create sheet POSTs and selects the new project.
        clickOn(find("projectsNewButton"));
        QQuickItem *sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = visible(u"projectSheetEditor"_qs)), 20000);
        auto *creator = sheet->property("editor").value<ProjectEditor *>();
        QVERIFY(creator);
        // The opened sheet has the keyboard in its name field: what is typed
        // is the name, and nothing reaches the page behind the sheet.
        QQuickItem *nameField = visible(u"projectEditorName"_qs);
        QVERIFY(nameField);
        // Keys go to the item with the active focus, so typing has to wait until the sheet has
        // given it to the name field.
        QTRY_VERIFY_WITH_TIMEOUT(nameField->hasActiveFocus(), 20000);
        for (const QChar c : u"  Studio "_qs)
            QTest::keyClick(m_window.get(), c.toLatin1());
        // The editor keeps the spaces as typed; trimming shows up in the request body, where "
        // Studio " has become "Studio".
        QCOMPARE(creator->name(), u"  Studio "_qs);
        creator->selectSwatch(u"purple"_qs);
        creator->selectIcon(u"palette"_qs);
        // Return in the name field is the sheet's default action.
        QVERIFY(nameField->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAddingNew(), 10000);
        QJsonObject created;
        // Requests are picked by method, since a listing of the projects may use the same path.
        // With several POSTs the last one would win.
        for (const QJsonValue &request : m_stub.requests(u"/projects"_qs))
            if (request.toObject()[u"method"_qs].toString() == u"POST")
                created = bodyOf(request.toObject());
        // The chosen icon is not part of the body: it is kept in the appearance store, where it is
        // checked below under the id the engine gave.
        QCOMPARE(created, (QJsonObject {{u"name"_qs, u"Studio"_qs}, {u"color"_qs, u"purple"_qs}}));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 4, 20000);
        // Held as a copy, because the id and name are still needed after the project has been
        // deleted from the store.
        const std::optional<ProjectEntity> studio =
                ProjectsStore::shared().project(page->selectedProjectIDText());
        QVERIFY(studio);
        QCOMPARE(studio->name, u"Studio"_qs);
        QCOMPARE(ProjectAppearanceStore::shared().icon(studio->id), ProjectIcon::palette);

        // Delete the selection: DELETE with confirm=true, then the first
        // visible project is selected.
        page->requestDelete(studio->id);
        // Asking for the deletion only raises the alert; the request goes out when its confirm
        // button is clicked.
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = visible(u"projectDeleteAlertConfirm"_qs)), 20000);
        clickOn(confirm);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 10000);
        QCOMPARE(m_stub.lastRequest(u"/projects/"_qs + studio->id)[u"query"_qs].toString(),
                 u"confirm=true"_qs);
        QCOMPARE(page->selectedProjectIDText(), ProjectsStore::shared().projects().first().id);
        // The icon chosen for the deleted project is forgotten with it: the lookup falls back from
        // palette to the folder icon.
        QCOMPARE(ProjectAppearanceStore::shared().icon(studio->id), ProjectIcon::folder);

        // The unsaved-changes alert guards a dirty editor.
        page->beginEditing(QString());
        QTRY_VERIFY_WITH_TIMEOUT((inlineEditor = visible(u"projectInlineEditor"_qs)), 20000);
        inlineEditor->property("editor").value<ProjectEditor *>()->setName(u"Changed"_qs);
        // With a changed name in the editor this does not switch at once. The request to select p3
        // waits behind the alert, and confirming it drops the edit and completes the switch.
        page->requestSelection(u"p3"_qs);
        QQuickItem *discard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((discard = visible(u"projectUnsavedAlertConfirm"_qs)), 20000);
        clickOn(discard);
        QTRY_COMPARE_WITH_TIMEOUT(page->selectedProjectIDText(), u"p3"_qs, 20000);
        QVERIFY(!page->editingProjectID());
    }

    // The empty state's New Project goes with the first project: the
    // keyboard then stays in the page, not in the sidebar. Opened from the
    // keys, it is on the project made (its ring showing); from a click, on
    // the page, where the arrows move from the new project.
    void firstProjectTakesTheKeyboard_data()
    {
        QTest::addColumn<bool>("fromTheKeys");
        QTest::newRow("clicked") << false;
        QTest::newRow("keys") << true;
    }
    void firstProjectTakesTheKeyboard()
    {
        QFETCH(bool, fromTheKeys);
        // An empty list replaces the projects an earlier test left in the stub, which brings up
        // the empty state and its button.
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, QJsonArray {}}})
                                   .toJson(QJsonDocument::Compact));
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        show(u"ProjectsView.qml"_qs, {{u"title"_qs, u"Projects"_qs}}, {1000, 700});
        auto *page = m_view->property("page").value<ProjectsPageState *>();
        QVERIFY(page);
        QQuickItem *opener = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((opener = visible(u"projectsEmptyNewButton"_qs)), 20000);
        if (fromTheKeys) {
            // Giving Tab as the reason makes this count as keyboard focus, which is what lets
            // controls show their focus ring. Space then presses the button.
            opener->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Space);
        } else {
            clickOn(opener);
        }
        QQuickItem *nameField = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((nameField = visible(u"projectEditorName"_qs)), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(nameField->hasActiveFocus(), 20000);
        for (const QChar c : u"Atelier"_qs)
            QTest::keyClick(m_window.get(), c.toLatin1());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAddingNew(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(find("projectsList")->property("count").toInt(), 1, 20000);
        // After a click the focus must be on the view itself. After the keys it must be on an item
        // that has both the new name and a project id; asking for the id rules out an item that
        // merely carries the name.
        const auto landed = [this, fromTheKeys] {
            QQuickItem *now = m_window->activeFocusItem();
            if (!fromTheKeys)
                return now == m_view;
            return now && now->property("name").toString() == u"Atelier"_qs
                    && !now->property("projectId").toString().isEmpty();
        };
        // On failure the message names the item that held the focus instead, or says that none
        // did.
        QTRY_VERIFY2_WITH_TIMEOUT(landed(),
                                  qPrintable(m_window->activeFocusItem()
                                                     ? m_window->activeFocusItem()->objectName()
                                                     : u"nothing"_qs),
                                  20000);
        QCOMPARE(page->selectedProjectIDText(), ProjectsStore::shared().projects().first().id);
    }

    // Pictures of the page for a person to look at (VANTOR_GALLERY_SHOTS
    // names the folder): three projects, one with a custom colour and a
    // chosen icon, the selected one open in the inline editor; and the
    // create sheet. Light and dark.
    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void pictures()
    {
        QFETCH(bool, dark);
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        // Skips before anything shared is changed, so there is nothing to restore in that case.
        if (shots.isEmpty())
            QSKIP("VANTOR_GALLERY_SHOTS names no folder");
        const QJsonArray seeded {
                projectJson(u"g1"_qs, u"Garden redesign"_qs, u"Design work for the backyard"_qs,
                            u"green"_qs, 12),
                projectJson(u"g2"_qs, u"Tax return 2026"_qs, u""_qs, u"red"_qs, 11),
                projectJson(u"g3"_qs, u"Thesis"_qs, u"Chapters, sources and notes"_qs, u"purple"_qs,
                            10)};
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        // The appearance store is separate from the engine's projects, so icons and the custom
        // colour are set by id and not through the seeded JSON.
        ProjectAppearanceStore::shared().setIcon(ProjectIcon::graduationCap, u"g3"_qs);
        ProjectAppearanceStore::shared().setCustomColor(u"#D9488F"_qs, u"g3"_qs);
        ProjectAppearanceStore::shared().setIcon(ProjectIcon::leaf, u"g1"_qs);
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        // Waits for the store to reload, so the view does not start from projects seeded by an
        // earlier test.
        wait(ProjectsStore::shared().refresh());
        // The override takes 1 for dark and 0 for light; -1 at the end removes it. It must come
        // before the window colour is set, because that colour is read from the theme once and
        // does not follow later changes.
        design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        // The page's background is translucent over the main window's.
        m_window->setColor(design::Theme::shared().vdSurface());
        m_window->resize(1200, 800);
        show(u"ProjectsView.qml"_qs, {{u"title"_qs, u"Projects"_qs}}, {1200, 800});
        auto *page = m_view->property("page").value<ProjectsPageState *>();
        QTRY_COMPARE_WITH_TIMEOUT(page->rowsModel()->rowCount(), 3, 10000);
        page->requestSelection(u"g3"_qs);
        page->beginEditing(QString());
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectInlineEditor"_qs), 20000);
        const QString suffix = dark ? u"dark"_qs : u"light"_qs;
        // A fixed pause lets the transitions and drawing finish before the grab.
        QTest::qWait(400);
        QVERIFY(m_window->grabWindow().save(
                QDir(shots).filePath(u"projects-editor-%1.png"_qs.arg(suffix))));
        // The inline editor is closed first, so the create sheet opens over a page that is not
        // being edited.
        page->inlineEditorCancelled(u"g3"_qs);
        page->setAddingNew(true);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectSheetEditor"_qs), 20000);
        visible(u"projectSheetEditor"_qs)
                ->property("editor")
                .value<ProjectEditor *>()
                ->setName(u"Kitchen"_qs);
        QTest::qWait(400);
        QVERIFY(m_window->grabWindow().save(
                QDir(shots).filePath(u"projects-sheet-%1.png"_qs.arg(suffix))));
        page->sheetCancelled();
        QTest::qWait(100);
        // Theme and window are shared with the tests that follow, so the override, the white
        // background and the size from initTestCase() are put back.
        design::Theme::shared().setAppearanceOverride(-1);
        m_window->setColor(Qt::white);
        m_window->resize(1100, 760);
    }
    // Stands among the slots but takes parameters, so Qt Test does not run it as a test. Other ids
    // are built from the given one: "dp" brings the projects "dpb" and "dpc" and the sessions
    // "dp-1" to "dp-3", which the tests then look up by name.
    void seedDetail(const QString &projectID, bool customColour)
    {
        QJsonObject project = projectJson(projectID, u"Website relaunch"_qs,
                                          u"Pages, copy and launch checklist"_qs, u"blue"_qs, 3);
        // The text is 149 characters long, so three copies make 447. That is just enough to pass
        // the 400 characters at which detailPage() expects the bubble to collapse; two copies,
        // 298, would show in full.
        project.insert(u"instructions"_qs,
                       QString(u"Write in a friendly, plain tone. Keep every page under 600 words, "
                               "cite the brand guide for colours and type, and ask before changing "
                               "the navigation. "_qs)
                               .repeated(3));
        const QJsonArray seeded {
                project,
                projectJson(projectID + u"b"_qs, u"Studio"_qs, u"Design work"_qs, u"purple"_qs, 2),
                projectJson(projectID + u"c"_qs, u"Taxes"_qs, u""_qs, u"red"_qs, 1)};
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        // The ages spread from 5 minutes over an hour and a half to 50 hours, and the middle
        // session is the pinned one, so rows of different kinds are on show.
        for (const QJsonObject &session :
             {projectSession(projectID + u"-1"_qs, u"Draft the landing page copy"_qs, projectID, 5),
              projectSession(projectID + u"-2"_qs, u"Compare hosting offers"_qs, projectID, 90,
                             true),
              projectSession(projectID + u"-3"_qs, u"Checklist for launch day"_qs, projectID,
                             3000)})
            m_stub.controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
        // The custom colour goes to the second project and not to the one shown, because it is
        // meant to be seen in the move sheet's list.
        if (customColour)
            ProjectAppearanceStore::shared().setCustomColor(u"#D9488F"_qs, projectID + u"b"_qs);
        ProjectAppearanceStore::shared().setIcon(ProjectIcon::rocket, projectID);
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        // Returns when the store has the seeded projects, so a view shown afterwards finds its
        // project there. The sessions are loaded by the view itself, which is why the tests poll
        // for rows.
        wait(ProjectsStore::shared().refresh());
    }

    // Walks through the detail page in one go. Each sheet or dialog is closed and its target seen
    // to be gone before the next is opened, so a leftover one cannot take the following click or
    // key.
    void detailPage()
    {
        seedDetail(u"dp"_qs, false);
        show(u"ProjectDetailPaneView.qml"_qs, {{u"projectID"_qs, u"dp"_qs}}, {900, 720});
        auto *pane = m_view->property("pane").value<ProjectDetailPane *>();
        QVERIFY(pane);
        QTRY_COMPARE_WITH_TIMEOUT(pane->sessionRows()->rowCount(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectSessionRow-dp-3"_qs), 20000);
        QCOMPARE(find("projectDetailName")->property("text").toString(), u"Website relaunch"_qs);
        // The icon comes from the appearance store, where seedDetail() put it; the seeded JSON has
        // none.
        QCOMPARE(find("projectDetailGlyph")->property("icon").toString(), u"rocket"_qs);
        QCOMPARE(find("projectChatsCount")->property("text").toString(), u"3"_qs);
        // The pinned row alone carries the marker; the time is told.
        QVERIFY(vantor::test::itemNamed(visible(u"projectSessionRow-dp-2"_qs),
                                        u"projectSessionPin"_qs)
                        ->isVisible());
        QVERIFY(!vantor::test::itemNamed(visible(u"projectSessionRow-dp-1"_qs),
                                         u"projectSessionPin"_qs)
                         ->isVisible());
        QVERIFY(!vantor::test::itemNamed(visible(u"projectSessionRow-dp-1"_qs),
                                         u"projectSessionTime"_qs)
                         ->property("text")
                         .toString()
                         .isEmpty());
        // The long instructions show collapsed with their button; no memory block.
        QQuickItem *bubble = visible(u"projectInstructionsBubble"_qs);
        QVERIFY(bubble);
        QVERIFY(!visible(u"projectMemoryBubble"_qs));
        QQuickItem *toggle = vantor::test::itemNamed(bubble, u"projectTextBubbleToggle"_qs);
        QVERIFY(toggle && toggle->isVisible());
        QCOMPARE(toggle->property("text").toString(), u"Show all"_qs);
        const QString collapsed = vantor::test::itemNamed(bubble, u"projectTextBubbleBody"_qs)
                                          ->property("text")
                                          .toString();
        QVERIFY(collapsed.endsWith(QChar(0x2026)));
        // 400 characters of the text plus the single ellipsis character.
        QCOMPARE(collapsed.size(), 401);
        clickOn(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(toggle->property("text").toString(), u"Show less"_qs, 20000);
        // The send button is dimmed for a blank entry.
        pane->setTaskText(u" "_qs);
        // The placeholder and the button follow different rules: a lone space is text enough to
        // hide the placeholder, but still too blank to send.
        QVERIFY(!visible(u"projectTaskPlaceholder"_qs));
        QCOMPARE(find("projectTaskSend")->opacity(), 0.4);
        pane->setTaskText(u"Plan the launch"_qs);
        QCOMPARE(find("projectTaskSend")->opacity(), 1.0);
        pane->setTaskText(QString());
        // In the editor, Shift+Return and Return in a blank entry break the line.
        QQuickItem *editor = visible(u"projectTaskEditor"_qs);
        QVERIFY(editor);
        editor->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTest::keyClick(m_window.get(), Qt::Key_A);
        QTest::keyClick(m_window.get(), Qt::Key_B);
        QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ShiftModifier);
        // Checks the way from the editor to the pane: Return in the blank entry gives the first
        // line break, then come the letters, then Shift+Return gives the last. Case is ignored,
        // since it depends on how the key events are turned into text.
        QCOMPARE(pane->taskText().toLower(), u"\nab\n"_qs);
        pane->setTaskText(QString());
        // And the way back: clearing the text in the pane empties the editor.
        QCOMPARE(editor->property("text").toString(), QString());
        // The folder chip names the folder.
        QVERIFY(visible(u"projectFolderButton"_qs));
        pane->chooseFolder(QUrl::fromLocalFile(u"/home/a/Work/Site"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectFolderChip"_qs), 20000);
        // The chip shows just the last part of the path, here "Site".
        QCOMPARE(find("projectFolderChipName")->property("text").toString(), u"Site"_qs);
        // The move sheet lists the catalogue with the current project marked.
        pane->beginMove(u"dp-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveToProjectSheet"_qs) || pane->moveSheet(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveSheetRow-dp"_qs), 20000);
        // Besides the projects, the sheet has a row for no project at all.
        QVERIFY(visible(u"moveSheetRow-none"_qs));
        // A screen reader calls the sheet by its title.
        QCOMPARE(visible(u"moveSheetBody"_qs)->parentItem()->property("title").toString(),
                 qtTrId("Projects.Move.Title"));
        QVERIFY(vantor::test::itemNamed(visible(u"moveSheetRow-dp"_qs), u"moveSheetCheckmark"_qs)
                        ->isVisible());
        pane->moveSheet()->setQuery(u"zzz"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveSheetNoMatches"_qs), 20000);
        // A query without matches hides the row for no project as well, leaving the message alone.
        QVERIFY(!visible(u"moveSheetRow-none"_qs));
        clickOn(visible(u"moveSheetClose"_qs));
        // The pane's sheet object becomes null on closing, so this tests the state behind the
        // sheet and not just its looks.
        QTRY_VERIFY_WITH_TIMEOUT(!pane->moveSheet(), 20000);
        // Escape closes it too, as any sheet.
        pane->beginMove(u"dp-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveSheetRow-dp"_qs), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pane->moveSheet(), 20000);
        // The rename and delete dialogs come and go with their targets.
        pane->beginRename(u"dp-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectRenameField"_qs), 20000);
        // Each dialog goes by its title for a screen reader.
        QCOMPARE(vantor::test::sheetName(
                         m_window->contentItem()->findChild<QObject *>(u"projectRenameDialog"_qs)),
                 qtTrId("Projects.Session.RenameTitle"));
        clickOn(visible(u"projectRenameCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!pane->hasRenameTarget(), 20000);
        pane->beginDelete(u"dp-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectSessionDeleteCancel"_qs), 20000);
        QCOMPARE(vantor::test::sheetName(m_window->contentItem()->findChild<QObject *>(
                         u"projectSessionDeleteAlert"_qs)),
                 qtTrId("Delete Task"));
        clickOn(visible(u"projectSessionDeleteCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!pane->hasDeleteTarget(), 20000);
        // Escape closes it, wherever the focus was when it opened.
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        pane->beginDelete(u"dp-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectSessionDeleteCancel"_qs), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pane->hasDeleteTarget(), 20000);
        // The target is cleared before the dialog need be gone from the screen; the pause gives it
        // time to close before cleanup() deletes the view.
        QTest::qWait(100);
    }

    // A session row's menu opened with the mouse, from its ··· button or by
    // a secondary click, gives the keyboard back to the row it came from
    // when Escape closes it, and so does the move sheet chosen from it:
    // not to whatever had the keyboard before, nor to the window's first
    // control.
    void rowMenuFromTheMouseGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("fromButton");
        QTest::addColumn<bool>("thenMove");
        QTest::newRow("the button, Escape") << true << false;
        QTest::newRow("a secondary click, Escape") << false << false;
        QTest::newRow("the button, then the move sheet") << true << true;
        QTest::newRow("a secondary click, then the move sheet") << false << true;
    }
    void rowMenuFromTheMouseGivesTheKeyboardBack()
    {
        QFETCH(bool, fromButton);
        QFETCH(bool, thenMove);
        seedDetail(u"dp"_qs, false);
        show(u"ProjectDetailPaneView.qml"_qs, {{u"projectID"_qs, u"dp"_qs}}, {900, 720});
        auto *pane = m_view->property("pane").value<ProjectDetailPane *>();
        QVERIFY(pane);
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = visible(u"projectSessionRow-dp-1"_qs)), 20000);
        // The keyboard is elsewhere on the page, in the task entry.
        QQuickItem *editor = visible(u"projectTaskEditor"_qs);
        QVERIFY(editor);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        // The focus may be on the row or on something inside it, such as its button, so the
        // parents of the focused item are followed up to the row.
        const auto inRow = [&] {
            for (QQuickItem *at = m_window->activeFocusItem(); at; at = at->parentItem())
                if (at == row)
                    return true;
            return false;
        };
        // A row has two menus, one for its button and one for the secondary click, so the one
        // expected to open is picked by name.
        const char *menuName = fromButton ? "projectSessionActions" : "projectSessionContextMenu";
        auto *menu = row->findChild<QObject *>(QString::fromLatin1(menuName));
        QVERIFY(menu);
        // The pointer is brought over the row first, as it would be with a real mouse.
        QTest::mouseMove(m_window.get(), vantor::test::centreOf(row));
        if (fromButton) {
            clickOn(vantor::test::itemNamed(row, u"projectSessionMenuButton"_qs));
        } else {
            // Clicks near the left end of the row at half its height, mapped from the row to the
            // window's coordinates.
            QTest::mouseClick(m_window.get(), Qt::RightButton, {},
                              row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
        }
        // A popup counts as opened only when its enter transition is over, so the keys below do
        // not hit a menu still opening.
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        if (thenMove) {
            // Its fourth row: Open, Pin, Rename, Move to Project.
            QQuickItem *move = nullptr;
            // The menu is known here as a plain QObject, so its QML methods are called by name.
            // Index 3 is the fourth row, and the object name is checked next in case the order
            // changes.
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, move),
                                              Q_ARG(int, 3)));
            QVERIFY(move);
            QCOMPARE(move->objectName(), u"scheduleMenu-move"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(move->isVisible() && move->height() > 0, 20000);
            // Starts from the first row, so three steps down lead from index 0 to index 3. The
            // highlight is checked before Return, so a different row is not triggered by mistake.
            QVERIFY(QMetaObject::invokeMethod(menu, "highlightFirst"));
            for (int step = 0; step < 3; ++step)
                QTest::keyClick(m_window.get(), Qt::Key_Down);
            QTRY_VERIFY_WITH_TIMEOUT(move->property("highlighted").toBool(), 20000);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveSheetRow-dp"_qs), 20000);
        }
        // Escape goes to whatever is open: the menu itself, or the move sheet once that has
        // replaced it. The check that follows covers both cases by asking that neither remain.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool() && !pane->moveSheet(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(inRow(),
                                  qPrintable(m_window->activeFocusItem()
                                                     ? m_window->activeFocusItem()->objectName()
                                                     : u"nothing"_qs),
                                  20000);
    }

    void detailPageEngineDown()
    {
        seedDetail(u"de"_qs, false);
        // Armed after the seeding and just before the view is shown, so the view's first load of
        // its sessions meets the failure. It applies to one request, which is why the retry
        // further down succeeds.
        m_stub.failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"engine stopped"})");
        show(u"ProjectDetailPaneView.qml"_qs, {{u"projectID"_qs, u"de"_qs}}, {900, 720});
        auto *pane = m_view->property("pane").value<ProjectDetailPane *>();
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectChatsRetry"_qs), 10000);
        // The engine's own message must reach the page, not just a general notice.
        QVERIFY(find("projectChatsErrorText")
                        ->property("text")
                        .toString()
                        .contains(u"engine stopped"_qs));
        QVERIFY(!visible(u"projectSessionList"_qs));
        clickOn(visible(u"projectChatsRetry"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(pane->sessionRows()->rowCount(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"projectSessionList"_qs), 20000);
        QVERIFY(!visible(u"projectChatsRetry"_qs));
        // The stub is shared by the tests, so it is reset before the next one.
        m_stub.reset();
    }

    void detailPictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Pictures for a person to look at (VANTOR_GALLERY_SHOTS names the
    // folder): a project with a folder chip, collapsed instructions and three
    // rows, one pinned; and the move sheet with a custom-coloured project.
    void detailPictures()
    {
        QFETCH(bool, dark);
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            QSKIP("VANTOR_GALLERY_SHOTS names no folder");
        // Light and dark use projects with different ids, so the sessions posted for one run do
        // not add to the three rows the other expects.
        const QString id = dark ? u"pd"_qs : u"pl"_qs;
        seedDetail(id, true);
        design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        m_window->setColor(design::Theme::shared().vdSurface());
        m_window->resize(900, 760);
        show(u"ProjectDetailPaneView.qml"_qs, {{u"projectID"_qs, id}}, {900, 760});
        auto *pane = m_view->property("pane").value<ProjectDetailPane *>();
        QTRY_COMPARE_WITH_TIMEOUT(pane->sessionRows()->rowCount(), 3, 10000);
        pane->chooseFolder(QUrl::fromLocalFile(u"/home/a/Work/Site"_qs));
        // No row under the pointer.
        QTest::mouseMove(m_window.get(), QPoint(890, 750));
        const QString suffix = dark ? u"dark"_qs : u"light"_qs;
        QTest::qWait(400);
        QVERIFY(m_window->grabWindow().save(
                QDir(shots).filePath(u"project-detail-%1.png"_qs.arg(suffix))));
        pane->beginMove(id + u"-1"_qs);
        // Waits for the row of the custom-coloured project, the one the picture is meant to show.
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"moveSheetRow-"_qs + id + u"b"_qs), 20000);
        QTest::qWait(400);
        QVERIFY(m_window->grabWindow().save(
                QDir(shots).filePath(u"project-move-sheet-%1.png"_qs.arg(suffix))));
        pane->closeMoveSheet();
        QTest::qWait(100);
        // Puts back the shared theme and window settings, as in pictures().
        design::Theme::shared().setAppearanceOverride(-1);
        m_window->setColor(Qt::white);
        m_window->resize(1100, 760);
    }
};

// The test class is declared in this source file, so the moc output with its meta-object code has
// to be included here, after the class.
QTEST_MAIN(TestProjectsViews)
#include "tst_projects_views.moc"
