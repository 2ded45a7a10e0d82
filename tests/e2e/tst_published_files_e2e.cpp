// The published files page in the main window end to end, over the
// stand-in engine the application's supervisor starts, with 45 uploads that
// the stand-in serves on loopback: the first page of 20 with the first file
// rendered in the preview's web view, Next asking for offset 20, the "pdf"
// filter without a request, a confirmed delete with its toast, "open task"
// resuming the session in the chat, the panel width kept in the settings
// across the page's next creation, and the keyboard on the type filter, the
// page size, the rows and their buttons, Tab going through the rows in the
// order they show.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/navigation/NavigationShell.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::PublishedFilesPageState;
using app::ShellSection;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 20000;

QJsonObject upload(int i)
{
    const bool pdf = i % 4 == 2;
    const QString name = u"file-%1.%2"_qs.arg(i).arg(pdf ? u"pdf"_qs : u"html"_qs);
    QJsonObject o {{u"id"_qs, u"u%1"_qs.arg(i)},
                   {u"url"_qs, u"/files/u%1/%2"_qs.arg(i).arg(name)},
                   {u"filename"_qs, name},
                   {u"content_type"_qs, pdf ? u"application/pdf"_qs : u"text/html"_qs},
                   {u"size"_qs, 2000 + i},
                   {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}};
    if (i == 0)
        o.insert(u"metadata"_qs,
                 QJsonObject {{u"session_id"_qs, u"s-published"_qs}, {u"agent"_qs, u"default"_qs}});
    return o;
}

} // namespace

class TestPublishedFilesE2E : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }
    PublishedFilesPageState *page()
    {
        QQuickItem *view = item(u"publishedFilesPage"_qs);
        return view ? view->property("page").value<PublishedFilesPageState *>() : nullptr;
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(target));
    }
    QStringList listTargets()
    {
        QStringList out;
        for (const QJsonValue &r : m_engine.requests(u"/uploads"_qs))
            out.append(r[u"target"_qs].toString());
        return out;
    }
    QStringList toastMessages()
    {
        QStringList messages;
        const design::ToastManager &toasts = m_main.rootView().toastManager();
        for (int row = 0; row < toasts.rowCount(); ++row)
            messages << toasts.index(row).data(design::ToastManager::MessageRole).toString();
        return messages;
    }
    void showPage()
    {
        shell().selectSection(ShellSection::publishedFiles);
        QTRY_VERIFY_WITH_TIMEOUT(page(), kUiTimeoutMs);
    }
    // Presses Tab until `target` has the keyboard, at most `limit` times.
    bool tabTo(QQuickItem *target, int limit = 300)
    {
        for (int n = 0; n < limit && m_window->activeFocusItem() != target; ++n)
            QTest::keyClick(m_window, Qt::Key_Tab);
        return m_window->activeFocusItem() == target;
    }
    static QString accessibleName(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    }
    static QAccessible::Role accessibleRole(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->role() : QAccessible::NoRole;
    }
    static bool accessiblySelected(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face && face->state().selected;
    }
    QString previewID() { return page()->hasPreview() ? page()->preview().id : QString(); }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        // Room for the list beside the panel.
        m_window->resize(1400, 900);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), kUiTimeoutMs);

        const QJsonObject session {{u"id"_qs, u"s-published"_qs},
                                   {u"title"_qs, u"Launch plan"_qs},
                                   {u"turns"_qs,
                                    QJsonArray {QJsonObject {{u"user"_qs, u"Plan it"_qs},
                                                             {u"reply"_qs, u"Planned"_qs}}}}};
        m_engine.controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
        QJsonArray all;
        for (int i = 0; i < 45; ++i)
            all.append(upload(i));
        m_engine.controlCall("POST", u"/control/uploads"_qs,
                             QJsonDocument(all).toJson(QJsonDocument::Compact));
    }

    void cleanupTestCase()
    {
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    // The first page, with the first file rendered from loopback.
    void theFirstPageAndItsPreview()
    {
        m_engine.clearRequests();
        showPage();
        QTRY_COMPARE_WITH_TIMEOUT(page()->rows().size(), 20, kUiTimeoutMs);
        QCOMPARE(listTargets().value(0), u"/uploads?limit=20&offset=0"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedPreviewPanel"_qs), kUiTimeoutMs);
        QObject *web = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (web = test::itemNamed(m_window->contentItem(), u"publishedFileWebView"_qs)),
                kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), u"file-0.html"_qs, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->previewModel()->isLoading(), kUiTimeoutMs);
        QVERIFY(!item(u"publishedPreviewVeil"_qs));
        QCOMPARE(page()->previewModel()->webViewsCreated(), 1);
    }

    void nextAndTheLocalFilter()
    {
        m_engine.clearRequests();
        click(item(u"publishedNext"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(listTargets(), QStringList {u"/uploads?limit=20&offset=20"_qs},
                                  kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(item(u"publishedPageText"_qs)->property("text").toString(),
                                  u"Page 2"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedRow-u20"_qs), 20000);

        m_engine.clearRequests();
        page()->chooseFilter(u"pdf"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page()->rows().size(), 5, 20000);
        test::runQueuedWork();
        QCOMPARE(listTargets(), QStringList());
        page()->chooseFilter(u"all"_qs);
        click(item(u"publishedPrevious"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(page()->viewModel()->page(), 0, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedRow-u1"_qs), kUiTimeoutMs);
    }

    void aConfirmedDeleteRemovesTheRow()
    {
        page()->requestDelete(u"u1"_qs);
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = item(u"publishedDeleteConfirm"_qs)), 20000);
        QVERIFY(page()->hasPendingDelete());
        click(confirm);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->hasPendingDelete(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"publishedDeleteConfirm"_qs), 20000);
        // Its notice names the file; another notice (of a load elsewhere in
        // the window) may come beside it.
        const auto named = [this] {
            for (const QString &message : toastMessages()) {
                if (message.contains(u"file-1.html"_qs))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(named(), qPrintable(toastMessages().join(u" | "_qs)),
                                  kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"publishedRow-u1"_qs), 20000);
        QCOMPARE(page()->viewModel()->totalCount(), 44);
    }

    // The panel's width is written once at the end of a drag and read by
    // the page the next time it is made.
    void thePanelWidthIsKept()
    {
        page()->select(u"u0"_qs);
        QQuickItem *handle = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((handle = item(u"publishedPreviewResizeHandle"_qs)), 20000);
        const QPoint start = centreOf(handle);
        QTest::mousePress(m_window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(m_window, start - QPoint(step * 12, 0));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, start - QPoint(60, 0));
        QTRY_VERIFY_WITH_TIMEOUT(platform::Defaults::standard().contains(
                                         PublishedFilesPageState::previewPanelWidthKey),
                                 20000);
        const double stored = platform::Defaults::standard().number(
                PublishedFilesPageState::previewPanelWidthKey);
        QVERIFY2(stored > 520, qPrintable(QString::number(stored)));

        shell().selectSection(ShellSection::dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"publishedFilesPage"_qs), 20000);
        showPage();
        QTRY_VERIFY_WITH_TIMEOUT(!page()->rows().isEmpty(), kUiTimeoutMs);
        page()->select(u"u0"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page()->panelWidth(), stored, 20000);
        QQuickItem *container = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((container = item(u"publishedPreviewContainer"_qs)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(container->width(), stored, 20000);
    }

    void openTaskResumesTheSession()
    {
        QTRY_VERIFY_WITH_TIMEOUT(page()->rows().size() > 0, kUiTimeoutMs);
        page()->openTask(u"u0"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::messages, kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(model().currentSessionID(), std::optional(u"s-published"_qs),
                                  kUiTimeoutMs);
    }

    // A page that cannot be had shows nothing of the engine's own: no white
    // error page over the panel, whatever the theme.
    void aFailedPageShowsNoErrorPage()
    {
        showPage();
        QTRY_VERIFY_WITH_TIMEOUT(page()->previewModel()->webViewItem(), kUiTimeoutMs);
        QQuickItem *root = page()->previewModel()->webViewItem();
        QObject *web = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((web = test::itemNamed(root, u"publishedFileWebView"_qs)),
                                 kUiTimeoutMs);
        QVERIFY(!web->property("settings")
                         .value<QObject *>()
                         ->property("errorPageEnabled")
                         .toBool());
        // The page opens its first file by itself once its rows have come;
        // that load ends before the broken one starts, or it would replace it.
        QTRY_VERIFY_WITH_TIMEOUT(!root->property("requestedUrl").toString().isEmpty()
                                         && !web->property("loading").toBool(),
                                 60000);
        // Nothing listens on the discard port.
        QMetaObject::invokeMethod(root, "loadUrl",
                                  Q_ARG(QVariant, u"http://127.0.0.1:9/gone.html"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(web->property("failed").toBool(), 60000);
        QCOMPARE(web->property("backgroundColor").value<QColor>().alpha(), 0);
    }

    // The type filter and the page size are buttons that open their menus:
    // Tab reaches them, Space or Return opens the menu on the current choice,
    // Escape closes it back to the button, the arrows and Return choose.
    // They read as menu buttons named by the choice they show.
    void theMenusWorkFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("key");
        QTest::newRow("type filter") << u"publishedFilterMenu"_qs << int(Qt::Key_Space);
        QTest::newRow("page size") << u"publishedPageSizeMenu"_qs << int(Qt::Key_Return);
    }
    void theMenusWorkFromTheKeyboard()
    {
        QFETCH(QString, trigger);
        QFETCH(int, key);
        // Menu items tell their role only to assistive technology.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        showPage();
        QTRY_VERIFY_WITH_TIMEOUT(page()->rows().size() > 2, kUiTimeoutMs);
        const bool filter = trigger == u"publishedFilterMenu"_qs;
        const auto shown = [&] { return filter ? page()->filterTitle() : page()->pageSizeText(); };
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = item(trigger)), kUiTimeoutMs);
        QCOMPARE(accessibleRole(button), QAccessible::ButtonMenu);
        const QString before = shown();
        QCOMPARE(accessibleName(button), before);

        QQuickItem *search = item(u"publishedSearchField"_qs);
        QVERIFY(search);
        search->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(tabTo(button));
        QObject *menu = button->property("menu").value<QObject *>();
        QVERIFY(menu);
        const auto currentEntry = [menu] {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry),
                                      Q_ARG(int, menu->property("currentIndex").toInt()));
            return entry;
        };
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kUiTimeoutMs);
        QVERIFY(currentEntry());
        QVERIFY(currentEntry()->property("checkedEntry").toBool());
        QCOMPARE(accessibleRole(currentEntry()), QAccessible::MenuItem);
        QVERIFY(QAccessible::queryAccessibleInterface(currentEntry())->state().checked);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), button, kUiTimeoutMs);
        QCOMPARE(shown(), before);

        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kUiTimeoutMs);
        QTest::keyClick(m_window, Qt::Key_Down);
        const QString next = currentEntry()->property("text").toString();
        QVERIFY(next != before);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), next, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), button, kUiTimeoutMs);
        QCOMPARE(accessibleName(button), next);

        if (filter)
            page()->chooseFilter(u"all"_qs);
        else
            page()->choosePageSize(20);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), before, kUiTimeoutMs);
    }

    // A row takes the keyboard: Tab reaches it after the type filter, it
    // reads as a list item named by its title and selected while previewed;
    // Space previews it; Up and Down preview the file above or below and
    // take the keyboard there; its buttons follow it in the Tab order.
    void rowsSelectFromTheKeyboard()
    {
        showPage();
        QTRY_VERIFY_WITH_TIMEOUT(page()->rows().size() > 2, kUiTimeoutMs);
        const QString first = page()->rows().at(0).id;
        const QString second = page()->rows().at(1).id;
        page()->select(second);
        QTRY_COMPARE_WITH_TIMEOUT(previewID(), second, kUiTimeoutMs);
        // Back at the top of the list (Tab to the page size scrolled it).
        QQuickItem *list = item(u"publishedFileList"_qs);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        const auto row = [this](const QString &id) { return item(u"publishedRow-"_qs + id); };
        QTRY_VERIFY_WITH_TIMEOUT(row(first) && row(second), kUiTimeoutMs);

        QQuickItem *filter = item(u"publishedFilterMenu"_qs);
        QVERIFY(filter);
        filter->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), row(first));
        QCOMPARE(accessibleRole(row(first)), QAccessible::ListItem);
        QCOMPARE(accessibleName(row(first)), page()->rows().at(0).displayTitle);
        QVERIFY(!accessiblySelected(row(first)));
        QVERIFY(accessiblySelected(row(second)));
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(previewID(), first, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(accessiblySelected(row(first)), kUiTimeoutMs);
        QVERIFY(!accessiblySelected(row(second)));
        QCOMPARE(m_window->activeFocusItem(), row(first));

        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(previewID(), second, kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), row(second), kUiTimeoutMs);
        QTest::keyClick(m_window, Qt::Key_Up);
        QTRY_COMPARE_WITH_TIMEOUT(previewID(), first, kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), row(first), kUiTimeoutMs);
        // Up on the first row stays there.
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(previewID(), first);
        QCOMPARE(m_window->activeFocusItem(), row(first));

        // The buttons come after their row, the delete button first.
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(),
                 test::itemNamed(row(first), u"publishedRowDelete"_qs));
        QTest::keyClick(m_window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_window->activeFocusItem(), row(first));
    }

    // The delete and open-task buttons, which show under the pointer, show
    // too while the keyboard is on their row: Tab goes from the row through
    // them in the order they show, each drawn with the ring and read as a
    // button named by its tooltip; Space or Return presses them; they hide
    // again once the keyboard leaves the row.
    void theRowsButtonsWorkFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("delete, Space") << u"publishedRowDelete"_qs << int(Qt::Key_Space);
        QTest::newRow("delete, Return") << u"publishedRowDelete"_qs << int(Qt::Key_Return);
        QTest::newRow("open task, Space") << u"publishedRowOpenTask"_qs << int(Qt::Key_Space);
        QTest::newRow("open task, Return") << u"publishedRowOpenTask"_qs << int(Qt::Key_Return);
    }
    void theRowsButtonsWorkFromTheKeyboard()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        showPage();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedRow-u0"_qs), kUiTimeoutMs);
        QQuickItem *list = item(u"publishedFileList"_qs);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        // u0 is the file a task published.
        QQuickItem *row = item(u"publishedRow-u0"_qs);
        QVERIFY(row);
        QQuickItem *remove = test::itemNamed(row, u"publishedRowDelete"_qs);
        QQuickItem *openTask = test::itemNamed(row, u"publishedRowOpenTask"_qs);
        QQuickItem *copy = test::itemNamed(row, u"publishedRowCopy"_qs);
        QVERIFY(remove && openTask && copy);
        // The pointer away from the rows.
        QTest::mouseMove(m_window, centreOf(item(u"publishedFilesTitle"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!row->property("isHovering").toBool(), kUiTimeoutMs);

        QQuickItem *filter = item(u"publishedFilterMenu"_qs);
        QVERIFY(filter);
        filter->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(remove->opacity(), 0.0);
        QVERIFY(!remove->isEnabled() && !openTask->isEnabled());
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), row);
        QCOMPARE(remove->opacity(), 1.0);
        QCOMPARE(openTask->opacity(), 1.0);
        for (QQuickItem *shown : {remove, openTask, copy}) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(m_window->activeFocusItem(), shown);
            QVERIFY(shown->property("visualFocus").toBool());
            QCOMPARE(accessibleRole(shown), QAccessible::Button);
            QVERIFY(QAccessible::queryAccessibleInterface(shown)->state().focused);
        }
        QCOMPARE(accessibleName(remove), u"Delete"_qs);
        QCOMPARE(accessibleName(openTask), u"Open task"_qs);

        // Back to the pressed one.
        QQuickItem *pressed = button == u"publishedRowDelete"_qs ? remove : openTask;
        while (m_window->activeFocusItem() != pressed && m_window->activeFocusItem() != row)
            QTest::keyClick(m_window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_window->activeFocusItem(), pressed);
        QTest::keyClick(m_window, Qt::Key(key));
        if (pressed == remove) {
            QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedDeleteConfirm"_qs), kUiTimeoutMs);
            QVERIFY(page()->hasPendingDelete());
            QCOMPARE(page()->pendingDeleteFilename(), u"file-0.html"_qs);
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!page()->hasPendingDelete(), kUiTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!item(u"publishedDeleteConfirm"_qs), kUiTimeoutMs);
            QVERIFY(item(u"publishedRow-u0"_qs));
            // Back on the button, which stayed while the sheet had the keys.
            QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), remove, kUiTimeoutMs);
            QVERIFY(remove->property("visualFocus").toBool());
            // The keyboard leaves the row: its buttons hide again.
            filter->forceActiveFocus(Qt::TabFocusReason);
            QCOMPARE(remove->opacity(), 0.0);
            QVERIFY(!remove->isEnabled() && !openTask->isEnabled());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::messages,
                                      kUiTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(model().currentSessionID(), std::optional(u"s-published"_qs),
                                      kUiTimeoutMs);
        }
    }

    // A list longer than it shows, scrolled to its end and back: Tab goes
    // from each row (through its buttons) to the row below it, Shift+Tab to
    // the row above, in the order they show, each scrolled into view, and on
    // past the list's end to what follows or precedes it.
    void tabFollowsTheRowsAsTheyShow_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("after");
        QTest::newRow("Tab") << true << u"publishedPageSizeMenu"_qs;
        QTest::newRow("Shift+Tab") << false << u"publishedFilterMenu"_qs;
    }
    void tabFollowsTheRowsAsTheyShow()
    {
        QFETCH(bool, forward);
        QFETCH(QString, after);
        showPage();
        QTRY_COMPARE_WITH_TIMEOUT(page()->rows().size(), 20, kUiTimeoutMs);
        QStringList shown;
        for (const auto &file : page()->rows())
            shown << u"publishedRow-"_qs + file.id;
        QQuickItem *list = item(u"publishedFileList"_qs);
        QVERIFY(list);
        // The window at its least height: the list holds a few rows and
        // drops those far out of sight as it scrolls.
        const QSize size = m_window->size();
        const auto restored = qScopeGuard([this, size] { m_window->resize(size); });
        m_window->resize(size.width(), m_window->minimumHeight());
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentHeight").toReal() > list->height()
                                                 + 2 * list->property("cacheBuffer").toReal(),
                                 kUiTimeoutMs);
        // The list makes the rows at its end, then, scrolled back to its
        // middle, those above them after them.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(item(shown.constLast()), kUiTimeoutMs);
        const int middle = int(shown.size()) / 2;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, middle),
                                  Q_ARG(int, 1 /* ListView.Center */));
        QVERIFY(test::MainWindowUnderTest::drawNextFrame(m_window, kUiTimeoutMs));
        // From the row at the top of the view down, or from the one at its
        // foot up.
        int from = -1;
        const qreal top = list->property("contentY").toReal();
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, from), Q_ARG(qreal, 10),
                                  Q_ARG(qreal, forward ? top + 1 : top + list->height() - 1));
        QVERIFY(from > 0 && from < shown.size() - 1);
        QQuickItem *start = item(shown.at(from));
        QVERIFY(start);
        start->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        shown = forward ? shown.mid(from) : shown.mid(0, from + 1);

        // The rows the keyboard goes through, each once as it comes.
        const auto rowOf = [](QQuickItem *at) -> QQuickItem * {
            for (; at; at = at->parentItem()) {
                if (at->objectName().startsWith(u"publishedRow-"_qs))
                    return at;
            }
            return nullptr;
        };
        QStringList reached {start->objectName()};
        QQuickItem *outside = nullptr;
        for (int n = 0; n < 300 && !outside; ++n) {
            QTest::keyClick(m_window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QQuickItem *focus = m_window->activeFocusItem();
            QQuickItem *row = rowOf(focus);
            if (!row) {
                outside = focus;
                break;
            }
            if (row->objectName() != reached.constLast()) {
                reached << row->objectName();
                // As drawn: the rows the list has just made laid out.
                QVERIFY(test::MainWindowUnderTest::drawNextFrame(m_window, kUiTimeoutMs));
                const QRectF inList = row->mapRectToItem(list, row->boundingRect());
                QVERIFY2(inList.top() >= -1 && inList.bottom() <= list->height() + 1,
                         qPrintable(row->objectName()));
            }
        }
        if (!forward)
            std::reverse(reached.begin(), reached.end());
        QCOMPARE(reached, shown);
        QVERIFY(outside);
        QCOMPARE(outside->objectName(), after);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestPublishedFilesE2E)
#include "tst_published_files_e2e.moc"
