// The navigation shell's overlays as views, driven by keys and clicks in a
// window: the command palette (open, filter, move, choose, close, its glide to
// the selection and its fade), the account menu's entries and the unsaved-changes
// alert.

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/navigation/CommandPaletteModel.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/AppSetup.h"
#include "app/updates/WhatsNewController.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"

#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::itemNamed;
using Section = ShellSection;

namespace {

class RecordingSurface : public ShellTaskSurface
{
public:
    QCoro::Task<> handle(TaskWindowRequest) override { co_return; }
    void cancelHandling() override { }
};

} // namespace

class TestShellOverlays : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    AgentEditorViewModel m_editor;
    RecordingSurface m_surface;
    PendingTaskRequestBox m_box;
    QList<TaskWindowRequest> m_opened;
    QList<QUrl> m_openedUrls;
    std::unique_ptr<NavigationShell> m_shell;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_overlays = nullptr;

    QQuickItem *find(const char *name) const
    {
        return itemNamed(m_window->contentItem(), QString::fromLatin1(name));
    }
    QQuickItem *paletteView() const { return find("commandPalette"); }
    QQuickItem *list() const { return find("commandPaletteList"); }
    CommandPaletteModel *palette() const { return m_shell->palette(); }

    void clickItem(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }

    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    QStringList itemIds() const
    {
        QStringList ids;
        for (const PaletteItem &item : palette()->items())
            ids.append(item.id());
        return ids;
    }

    // What the shortcut does: the shell's toggle; the palette fades in
    // (ease-out, 0.15 s) and the field has the keyboard at once, before the
    // keys typed right after the shortcut arrive.
    void openPalette()
    {
        QVERIFY(!m_shell->showCommandPalette());
        m_shell->toggleCommandPalette();
        QVERIFY(palette());
        QVERIFY(paletteView()->isVisible());
        QVERIFY(find("commandPaletteField") && find("commandPaletteField")->hasActiveFocus());
        // Faded out altogether, the field with the keyboard would read to a
        // screen reader as hidden until the fade's first frame.
        QVERIFY(paletteView()->opacity() > 0);
        QObject *fadeIn = m_overlays->findChild<QObject *>(u"commandPaletteFadeIn"_qs);
        QVERIFY(fadeIn);
        QCOMPARE(fadeIn->property("duration").toInt(), 150);
        QTRY_COMPARE_WITH_TIMEOUT(paletteView()->opacity(), 1.0, 20000);
        QQuickItem *field = find("commandPaletteField");
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
    }

    // The list's row showing the item of that id.
    QQuickItem *rowOf(const QString &id) const
    {
        QQuickItem *content = list()->property("contentItem").value<QQuickItem *>();
        // A row taken out of the list waits there, at index -1, for the
        // list's next layout.
        for (QQuickItem *row : content->childItems()) {
            if (row->property("itemID").toString() == id && row->property("index").toInt() >= 0)
                return row;
        }
        return nullptr;
    }

    // The selected row's middle, in the list's own coordinates.
    qreal selectedRowMiddle() const
    {
        QQuickItem *row = rowOf(itemIds().value(palette()->selectedIndex()));
        if (!row || !row->property("isSelected").toBool())
            return -1;
        return row->y() + row->height() / 2 - list()->property("contentY").toReal();
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }

    void init()
    {
        vantor::test::WarningCollector::clear();
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        for (const QString &key : m_defaults->keys())
            m_defaults->remove(key);
        m_opened.clear();
        m_openedUrls.clear();
        NavigationShell::Environment env;
        env.agentEditor = &m_editor;
        env.taskSurface = &m_surface;
        env.pendingBox = &m_box;
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.openNewSessionWithAgent = [](const QString &) {};
        env.projectsSupported = [] { return false; };
        env.meetingCaptureAvailable = [] { return false; };
        env.defaults = m_defaults.get();
        env.openUrl = [this](const QUrl &u) { m_openedUrls.append(u); };
        env.preferredLanguages = [] { return QStringList {u"en-GB"_qs}; };
        m_shell = std::make_unique<NavigationShell>(std::move(env));

        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/navigation/ShellOverlays.qml"_qs));
        m_overlays = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(m_overlays, qPrintable(component.errorString()));
        m_overlays->setParentItem(m_window->contentItem());
        m_overlays->setParent(m_window->contentItem());
        m_overlays->setSize(m_window->size());
        m_overlays->setProperty("shell", QVariant::fromValue<QObject *>(m_shell.get()));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        delete m_overlays;
        m_overlays = nullptr;
        m_shell.reset();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // Typing filters (the task-search entry first), the arrows move the
    // selection and stop at the ends, Return chooses the selected command,
    // which closes the palette and then runs the command.
    void typeMoveAndChoose()
    {
        openPalette();
        QCOMPARE(list()->property("count").toInt(), palette()->items().size());
        typeText(u"meet"_qs);
        QCOMPARE(palette()->query(), u"meet"_qs);
        const QStringList ids = itemIds();
        QCOMPARE(ids.value(0), u"task-search"_qs);
        const qsizetype meetings = ids.indexOf(u"command-meetings"_qs);
        QVERIFY2(meetings > 0, qPrintable(ids.join(u',')));
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), ids.size(), 20000);

        QTest::keyClick(m_window.get(), Qt::Key_Up);
        QCOMPARE(palette()->selectedIndex(), 0);
        QVERIFY(palette()->isKeyboardNavigating());
        for (qsizetype i = 0; i < meetings; ++i)
            QTest::keyClick(m_window.get(), Qt::Key_Down);
        QCOMPARE(palette()->selectedIndex(), meetings);
        for (qsizetype i = 0; i < ids.size() + 2; ++i)
            QTest::keyClick(m_window.get(), Qt::Key_Down);
        QCOMPARE(palette()->selectedIndex(), ids.size() - 1);
        while (palette()->selectedIndex() > meetings)
            QTest::keyClick(m_window.get(), Qt::Key_Up);
        // The arrows and Return never reach the field.
        QCOMPARE(find("commandPaletteField")->property("text").toString(), u"meet"_qs);

        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QVERIFY(!m_shell->showCommandPalette());
        QCOMPARE(m_shell->selectedSection(), Section::meetings);
        // Still on screen, fading, and deaf while it fades.
        QVERIFY(paletteView()->isVisible());
        QVERIFY(!paletteView()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!paletteView()->isVisible(), 20000);
    }

    // Escape and a click on the backdrop close the palette with a fade of
    // 0.15 s; the panel keeps its rows while it fades.
    void escapeAndBackdropCloseWithAFade_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("backdrop") << false;
    }
    void escapeAndBackdropCloseWithAFade()
    {
        QFETCH(bool, byEscape);
        openPalette();
        const int rows = list()->property("count").toInt();
        QVERIFY(rows > 0);
        if (byEscape)
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(20, 650));
        QVERIFY(!m_shell->showCommandPalette());
        QVERIFY(!palette());
        QElapsedTimer fading;
        fading.start();
        QObject *fade = m_overlays->findChild<QObject *>(u"commandPaletteFadeOut"_qs);
        QVERIFY(fade);
        QVERIFY(fade->property("running").toBool());
        QCOMPARE(fade->property("duration").toInt(), 150);
        QCOMPARE(list()->property("count").toInt(), rows);
        QTRY_VERIFY_WITH_TIMEOUT(!paletteView()->isVisible(), 20000);
        QVERIFY2(fading.elapsed() >= 100, qPrintable(QString::number(fading.elapsed())));
        QCOMPARE(m_shell->selectedSection(), Section::dashboard);
        QVERIFY(m_opened.isEmpty());

        // Shown again, it fades in and starts afresh.
        openPalette();
        QCOMPARE(palette()->query(), QString());
        QCOMPARE(find("commandPaletteField")->property("text").toString(), QString());
    }

    // A page under the palette with an Escape shortcut of its own (the
    // settings for all agents go back on Escape): Escape closes the palette
    // and leaves the page alone; with the palette gone, the page has it.
    void escapeClosesThePaletteOverAPageShortcut()
    {
        std::unique_ptr<QQuickItem> page;
        {
            QQmlComponent component(m_engine);
            component.setData("import QtQuick\n"
                              "Item {\n"
                              "  id: page\n"
                              "  property int backs: 0\n"
                              "  Shortcut { sequence: \"Escape\"; onActivated: page.backs++ }\n"
                              "}\n",
                              QUrl(u"qrc:/page.qml"_qs));
            page.reset(qobject_cast<QQuickItem *>(component.create()));
            QVERIFY2(page, qPrintable(component.errorString()));
        }
        page->setParentItem(m_window->contentItem());
        page->setZ(-1);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(page->property("backs").toInt(), 1);
        openPalette();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!m_shell->showCommandPalette());
        QCOMPARE(page->property("backs").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!paletteView()->isVisible(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(page->property("backs").toInt(), 2);
    }

    // Moving past the visible rows glides (0.1 s, not a jump) until the
    // selected row sits in the list's middle; back at the top, the list is
    // at its start again.
    void selectionGlidesToTheMiddle()
    {
        openPalette();
        typeText(u"e"_qs);
        const int count = palette()->items().size();
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), count, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(list()->property("contentHeight").toReal() > list()->height(),
                                 20000);
        QObject *glide = m_overlays->findChild<QObject *>(u"commandPaletteScroll"_qs);
        QVERIFY(glide);
        QCOMPARE(glide->property("duration").toInt(), 100);

        const int middle = count / 2;
        for (int i = 0; i < middle; ++i)
            QTest::keyClick(m_window.get(), Qt::Key_Down);
        QCOMPARE(palette()->selectedIndex(), middle);
        QVERIFY(glide->property("running").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!glide->property("running").toBool(), 20000);
        QVERIFY(list()->property("contentY").toReal() > 0);
        QVERIFY2(qAbs(selectedRowMiddle() - list()->height() / 2) < 1,
                 qPrintable(QString::number(selectedRowMiddle())));

        while (palette()->selectedIndex() > 0)
            QTest::keyClick(m_window.get(), Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(!glide->property("running").toBool(), 20000);
        QCOMPARE(list()->property("contentY").toReal(), 0.0);
    }

    // Scrolled down to the last rows, then narrowed by what is typed next:
    // the shorter list shows its rows from the chosen first one, not the
    // empty space past its end.
    void narrowedListShowsItsFirstRow()
    {
        openPalette();
        typeText(u"e"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), palette()->items().size(),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(list()->property("contentHeight").toReal() > list()->height(),
                                 20000);
        QObject *glide = m_overlays->findChild<QObject *>(u"commandPaletteScroll"_qs);
        while (palette()->selectedIndex() < palette()->items().size() - 1)
            QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(!glide->property("running").toBool(), 20000);
        QVERIFY(list()->property("contentY").toReal() > 0);
        typeText(u"xq"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(palette()->items().size() >= 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), palette()->items().size(),
                                  20000);
        QCOMPARE(palette()->selectedIndex(), 0);
        QVERIFY(QQuickTest::qWaitForPolish(list()));
        QTRY_VERIFY_WITH_TIMEOUT(!glide->property("running").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(selectedRowMiddle() > 0 && selectedRowMiddle() < list()->height(),
                                 20000);
    }

    // A click on a row chooses it, as Return does.
    void clickChoosesARow()
    {
        openPalette();
        typeText(u"Schedules"_qs);
        const qsizetype index = itemIds().indexOf(u"command-schedules"_qs);
        QVERIFY(index > 0);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), palette()->items().size(),
                                  20000);
        // The rows change in place: the list lays them out anew on its next
        // polish.
        QVERIFY(QQuickTest::qWaitForPolish(list()));
        QQuickItem *row = rowOf(u"command-schedules"_qs);
        clickItem(row);
        QVERIFY(!m_shell->showCommandPalette());
        QCOMPARE(m_shell->selectedSection(), Section::schedules);
    }

    // The unsaved-changes alert is made the first time the shell asks its
    // question; closing it ends the question, and the next one opens the
    // same alert again.
    void unsavedChangesAlertIsMadeWhenAsked()
    {
        const auto alert = [this] {
            return m_overlays->findChild<QObject *>(u"unsavedChangesAlert"_qs);
        };
        QVERIFY(!alert());
        m_shell->setShowNavigationUnsavedAlert(true);
        QObject *made = alert();
        QVERIFY(made);
        QTRY_VERIFY_WITH_TIMEOUT(made->property("opened").toBool(), 20000);
        QVERIFY(QMetaObject::invokeMethod(made, "reject"));
        QTRY_VERIFY_WITH_TIMEOUT(!made->property("visible").toBool(), 20000);
        QVERIFY(!m_shell->showNavigationUnsavedAlert());
        m_shell->setShowNavigationUnsavedAlert(true);
        QCOMPARE(alert(), made);
        QTRY_VERIFY_WITH_TIMEOUT(made->property("opened").toBool(), 20000);
    }

    // The account button opens the menu; each entry runs its operation of
    // the shell and closes the menu.
    void accountMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Settings") << u"accountMenuSettings"_qs << u"settingsGeneral"_qs;
        QTest::newRow("Get Help") << u"accountMenuHelp"_qs << u"help"_qs;
        QTest::newRow("What's New") << u"accountMenuWhatsNew"_qs << u"whatsNew"_qs;
        QTest::newRow("View plans") << u"accountMenuPlans"_qs << u"settingsBilling"_qs;
        QTest::newRow("Log out") << u"accountMenuLogOut"_qs << u"signOut"_qs;
    }
    void accountMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, effect);
        auto &whatsNew = WhatsNewController::shared();
        const qsizetype notesBefore = whatsNew.recordedCalls().size();
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSignOut);

        QQuickItem *button = find("accountMenuButton");
        QVERIFY(button);
        QVERIFY(!button->property("isPresented").toBool());
        // The rows belong to the menu, which is outside the visual tree
        // until it opens.
        QQuickItem *row = m_overlays->findChild<QQuickItem *>(entry);
        QVERIFY(row);
        QVERIFY(!row->isVisible());
        clickItem(button);
        QVERIFY(button->property("isPresented").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(row->isVisible(), 20000);
        // The menu opens above the button, inside the window.
        QQuickItem *menu = button->property("menu").value<QObject *>()
                ? qvariant_cast<QObject *>(button->property("menu"))
                          ->property("contentItem")
                          .value<QQuickItem *>()
                : nullptr;
        QVERIFY(menu);
        QVERIFY(menu->mapToScene(QPointF(0, menu->height())).y()
                <= button->mapToScene(QPointF(0, 0)).y());
        QVERIFY(menu->mapToScene(QPointF(0, 0)).y() >= 0);

        clickItem(row);
        QTRY_VERIFY_WITH_TIMEOUT(!button->property("isPresented").toBool(), 20000);
        if (effect == u"settingsGeneral")
            QCOMPARE(m_shell->selectedSection(), Section::settingsGeneral);
        else if (effect == u"settingsBilling")
            QCOMPARE(m_shell->selectedSection(), Section::settingsBilling);
        else
            QCOMPARE(m_shell->selectedSection(), Section::dashboard);
        QCOMPARE(m_openedUrls.size(), effect == u"help" ? 1 : 0);
        if (effect == u"help")
            QVERIFY(m_openedUrls.first().toString().endsWith(u"/en/help/"_qs));
        if (effect == u"whatsNew")
            QTRY_COMPARE_WITH_TIMEOUT(whatsNew.recordedCalls().mid(notesBefore),
                                      QStringList {u"showAll"_qs}, 20000);
        else
            QCOMPARE(whatsNew.recordedCalls().size(), notesBefore);
        QCOMPARE(signOut.size(), effect == u"signOut" ? 1 : 0);
    }
};

QTEST_MAIN(TestShellOverlays)
#include "tst_shell_overlays.moc"
