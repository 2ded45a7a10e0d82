// The update-ready banner and the conversation outline as drawn: the
// banner's install step and confirmation, "Later", the updater's alerts; the
// outline's dashes, panel on hover and a row's jump.
#include "app/updates/UpdaterViewModel.h"
#include "chat/transcript/MessageNavigation.h"
#include "core/Message.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "support/FakeUpdateBackend.h"
#include "support/KeyboardChecks.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/SheetName.h"
#include "support/VisibleItem.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in statically, and a static plugin has to be imported by the
// executable for its types to be registered. Without these lines the views loaded below would not
// find their modules.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;

// One engine and one window serve all the tests; load() puts a view into the window and cleanup()
// takes it out. Items are found by objectName and driven with mouse and key events, so renaming an
// item in QML breaks the test that looks for it. The order of teardown matters: m_view is declared
// after m_window and goes first, and the engine, a QObject child of the test, goes after both.
class TestUpdateOutlineViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;

    // Creates the view with its properties already set, so its bindings see them from the start. A
    // QML error ends the whole run through qFatal instead of returning null, which is why callers
    // use the result unchecked. The pointer belongs to m_view and is gone after the next load() or
    // cleanup().
    QQuickItem *load(const QString &url, const QVariantMap &properties)
    {
        // The previous view goes before the new one is made, so a lookup by name cannot meet items
        // of both.
        m_view.reset();
        QQmlComponent component(m_engine, QUrl(url));
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        auto *view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!view)
            qFatal("%s", qPrintable(component.errorString()));
        // This places the view in the window's scene but does not pass ownership, which m_view
        // takes on the next line.
        view->setParentItem(m_window->contentItem());
        m_view.reset(view);
        QTest::qWait(50);
        return view;
    }

    // Searches depth first, starting with the item itself, and returns the first match in child
    // order, or null. isVisible() also takes the parents into account, so an item under a hidden
    // parent does not match. Opacity plays no part: an item faded to 0 but not hidden is still
    // found, unless visibleOnly is the reason it was skipped.
    static QQuickItem *child(QQuickItem *from, const QString &name, bool visibleOnly = true)
    {
        if (from->objectName() == name && (!visibleOnly || from->isVisible()))
            return from;
        for (QQuickItem *item : from->childItems()) {
            if (QQuickItem *found = child(item, name, visibleOnly))
                return found;
        }
        return nullptr;
    }
    // Looks in the loaded view first and then in the whole window. Null means that no visible item
    // has the name, which the tests use as "not on screen".
    QQuickItem *find(const QString &name)
    {
        if (QQuickItem *found = m_view ? child(m_view.get(), name) : nullptr)
            return found;
        return child(m_window->contentItem(), name); // dialogs sit in the overlay
    }
    int countVisible(QQuickItem *from, const QString &name)
    {
        int n = from->objectName() == name && from->isVisible() ? 1 : 0;
        for (QQuickItem *item : from->childItems())
            n += countVisible(item, name);
        return n;
    }
    void click(const QString &name)
    {
        QQuickItem *target = find(name);
        QVERIFY2(target, qPrintable(name));
        // The click goes to a point worked out from the item's geometry, so the item must have its
        // place first; otherwise the click could land beside it.
        QVERIFY(vantor::test::waitForPlacement(target));
        // The event is sent to the window, not to the item, so it takes the usual route through
        // the scene and an item lying on top would get it instead.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(target));
        QTest::qWait(30);
    }

    // The name assistive technology would be given for the item. A null item and an item without
    // an accessible interface both give an empty string, so a comparison fails instead of
    // crashing.
    static QString nameOf(QQuickItem *item)
    {
        QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }

    // Makes two messages a turn, a local question and an agent's answer, with ids counting on
    // through both. conversation(2) gives s1-0 to s1-3; turn 3 of a longer one is s1-4 and s1-5.
    // The tests below rely on this numbering.
    static QList<Message> conversation(int turns)
    {
        QList<Message> list;
        for (int i = 0; i < turns; ++i) {
            Message q;
            q.id = u"s1-%1"_qs.arg(2 * i);
            q.author.id = u"local"_qs;
            q.content = u"Question %1"_qs.arg(i + 1);
            Message a;
            a.id = u"s1-%1"_qs.arg(2 * i + 1);
            a.author.id = u"agent-a"_qs;
            a.content = u"Answer %1"_qs.arg(i + 1);
            list << q << a;
        }
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        m_window->show();
        // A window that is not exposed does not render, and the layout and animations the tests
        // wait for depend on that.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // As the application's windows do.
        design::keepFocusShowing(m_window.get());
    }
    void cleanup() { m_view.reset(); }

    // The answer column is the objectName of the button to press in the question; an empty one
    // means that no question is expected. Waiting and cancelling both expect no install, and
    // updating anyway expects one.
    void bannerInstallsOrAsks_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("installs");
        QTest::newRow("nothing running") << 0 << QString() << 1;
        QTest::newRow("running, cancel") << 1 << u"confirmationCancel"_qs << 0;
        QTest::newRow("running, wait") << 2 << u"confirmationWait"_qs << 0;
        QTest::newRow("running, update anyway") << 1 << u"confirmationUpdateAnyway"_qs << 1;
    }
    void bannerInstallsOrAsks()
    {
        QFETCH(int, running);
        QFETCH(QString, answer);
        QFETCH(int, installs);
        // The cast says which constructor is meant: the one taking platform::Defaults, here
        // without any, not the one taking a backend that another test uses.
        app::UpdaterViewModel updater(static_cast<platform::Defaults *>(nullptr));
        int installed = 0;
        load(u"qrc:/Vantor/App/updates/UpdateReadyBanner.qml"_qs,
             {{u"updater"_qs, QVariant::fromValue(&updater)}, {u"runningWorkCount"_qs, running}});
        // The view is loaded but nothing has been offered yet, so no card may show. This also
        // proves that the card found below comes from the offer.
        QVERIFY(!find(u"updateBannerCard"_qs));
        updater.offerUpdate(u"1.5.0"_qs, [&] { ++installed; });
        QTRY_VERIFY_WITH_TIMEOUT(find(u"updateBannerCard"_qs), 20000);
        QVERIFY(find(u"updateBannerVersion"_qs));
        // The banner slides in: its button is clicked where it stays.
        QVERIFY(vantor::test::waitSettled(find(u"updateBannerInstall"_qs)));
        click(u"updateBannerInstall"_qs);
        if (!answer.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(find(answer), 20000);
            // With work running, the first click may do no more than ask. The count is checked
            // while the question is still open, before any answer.
            QCOMPARE(installed, 0);
            click(answer);
            QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showingRunningWorkConfirmation").toBool(),
                                     20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(installed, installs, 20000);
        // An install uses up the offer, while Cancel and Wait leave it standing. In the "running,
        // wait" row installs is 0, so the update must still be ready.
        QCOMPARE(updater.updateReady(), installs == 0);
    }

    // Tab reaches "Later" and then "Install Now" as they show, ringed and
    // read as named buttons, and comes round to the page; Space or Return
    // presses them. With work running, Escape on the question gives the
    // keyboard back to "Install Now".
    void bannerFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void bannerFromTheKeyboard()
    {
        QFETCH(int, key);
        // The names and roles checked below come from accessible interfaces, so accessibility is
        // switched on. The guard switches it off on each way out, including the early return of a
        // failed check.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        app::UpdaterViewModel updater(static_cast<platform::Defaults *>(nullptr));
        int installed = 0;
        // The banner over a page with one control of its own.
        QQuickItem *page =
                load(u"qrc:/Vantor/App/updates/UpdateReadyBanner.qml"_qs,
                     {{u"updater"_qs, QVariant::fromValue(&updater)}, {u"runningWorkCount"_qs, 1}});
        QQmlComponent pageButton(m_engine);
        pageButton.setData("import Vantor.Design\nVdButton { text: \"Page\"; y: 200 }",
                           QUrl(u"qrc:/page.qml"_qs));
        // Held by this test, since setParentItem places the button without owning it. It leaves
        // the window when the test ends and does not turn up in the next one.
        std::unique_ptr<QQuickItem> before(qobject_cast<QQuickItem *>(pageButton.create()));
        QVERIFY2(before, qPrintable(pageButton.errorString()));
        before->setParentItem(m_window->contentItem());
        // The order among siblings is also the order Tab follows. Putting the button before the
        // banner gives page, "Later", "Install Now" and back to the page.
        before->stackBefore(page);
        updater.offerUpdate(u"1.5.0"_qs, [&] { ++installed; });
        QTRY_VERIFY_WITH_TIMEOUT(find(u"updateBannerCard"_qs), 20000);
        QVERIFY(vantor::test::waitSettled(find(u"updateBannerInstall"_qs)));
        // Key events and active focus depend on the window being active, so this has to settle
        // before the first Tab.
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        before->forceActiveFocus(Qt::TabFocusReason);

        // These are translation ids. With no translation loaded qtTrId returns the id itself, and
        // with one loaded the expected names go through the same lookup.
        const QStringList path {qtTrId("Later"), qtTrId("Install Now")};
        QList<QQuickItem *> reached;
        for (const QString &name : path) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused);
            QCOMPARE(nameOf(focused), name);
            QCOMPARE(QAccessible::queryAccessibleInterface(focused)->role(), QAccessible::Button);
            QVERIFY2(vantor::test::ownRingShows(focused), qPrintable(name));
            reached << focused;
        }
        // The third Tab comes round to the page button. Going backwards from there must meet the
        // same two buttons in reverse, "Install Now" first and then "Later".
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), before.get());
        QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_window->activeFocusItem(), reached.last());
        QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_window->activeFocusItem(), reached.first());

        // Install Now with work running asks; Escape answers Cancel and the
        // keyboard is back on the button, ringed.
        reached.last()->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(find(u"confirmationCancel"_qs), 20000);
        // child() walks visual items, while the question is looked up as a QObject in the page's
        // object tree.
        QObject *question = page->findChild<QObject *>(u"runningWorkConfirmation"_qs);
        QVERIFY(question);
        // Waits for fully open, not just present, so that the focus read next is the settled one.
        QTRY_VERIFY_WITH_TIMEOUT(question->property("opened").toBool(), 20000);
        QQuickItem *inQuestion = m_window->activeFocusItem();
        QVERIFY(inQuestion);
        // Accepts whichever of the question's own buttons holds the focus, since their names share
        // this prefix. What matters is that the keyboard has moved into the question.
        QVERIFY(inQuestion->objectName().startsWith(u"confirmation"_qs));
        QVERIFY(vantor::test::ownRingShows(inQuestion));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("showingRunningWorkConfirmation").toBool(), 20000);
        // The focus may come back a little after the flag is cleared, so this is retried instead
        // of compared once.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), reached.last(), 20000);
        QVERIFY(vantor::test::ownRingShows(reached.last()));
        QCOMPARE(installed, 0);

        // Later hides the banner; the keyboard goes on at once to the page,
        // ringed, not left on a button fading out of sight.
        QTest::failOnWarning(QRegularExpression(u"activeFocusOnTab"_qs));
        reached.first()->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key(key));
        // Compared once, without a retry: the focus must already be on the page button when the
        // key press returns, while the card may still be fading. The same check after the card has
        // gone shows that nothing takes the focus back.
        QCOMPARE(m_window->activeFocusItem(), before.get());
        QVERIFY(vantor::test::ownRingShows(before.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"updateBannerCard"_qs), 20000);
        QCOMPARE(m_window->activeFocusItem(), before.get());
        // With the banner hidden, the page button is the one stop left, so Tab from it comes back
        // to it.
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), before.get());
        QCOMPARE(installed, 0);
    }

    void bannerLaterStaysHidden()
    {
        app::UpdaterViewModel updater(static_cast<platform::Defaults *>(nullptr));
        load(u"qrc:/Vantor/App/updates/UpdateReadyBanner.qml"_qs,
             {{u"updater"_qs, QVariant::fromValue(&updater)}});
        // An offer without a version still shows the card, but leaves its version label out.
        updater.offerUpdate(QString(), [] {});
        QTRY_VERIFY_WITH_TIMEOUT(find(u"updateBannerCard"_qs), 20000);
        QVERIFY(!find(u"updateBannerVersion"_qs)); // no version text
        // Gives the slide-in time to end before click() works out where the button is.
        QTest::qWait(400);
        click(u"updateBannerLater"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"updateBannerCard"_qs), 20000);
        // A later offer, even of another version, must not bring back a card the user put off.
        updater.offerUpdate(u"1.6"_qs, [] {});
        // Runs whatever the new offer has queued. Without it the next check could pass merely
        // because nothing had had time to show.
        test::runQueuedWork();
        QVERIFY(!find(u"updateBannerCard"_qs));
    }

    // The updater's alerts show one at a time, in a dialog made when the
    // first comes; its OK dismisses the one on screen and the next shows.
    void updaterAlertsOneAtATime()
    {
        auto backend = std::make_unique<test::FakeUpdateBackend>();
        // The view model takes the backend over in the next statement. This plain pointer is kept
        // for sending reports and is good for as long as updater lives.
        test::FakeUpdateBackend *fake = backend.get();
        app::UpdaterViewModel updater(std::move(backend));
        updater.setShortVersionProvider([] { return u"0.1.0"_qs; });
        QQuickItem *banner = load(u"qrc:/Vantor/App/updates/UpdateReadyBanner.qml"_qs,
                                  {{u"updater"_qs, QVariant::fromValue(&updater)}});
        QVERIFY(!banner->findChild<QObject *>(u"updaterAlert"_qs));
        // Each report below follows a request of its own, because a check the user did not ask for
        // raises no alert.
        updater.requestUpdateCheck();
        fake->delegate.didNotFindUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(updater.alertShowing(), 20000);
        // The first alert is already showing at this point, so the failure reported next has to
        // queue behind it and not replace it.
        updater.requestUpdateCheck();
        fake->delegate.didAbortWithError(app::UpdateError(u"network"_qs, 1001, u"offline"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(find(u"updaterAlertOK"_qs), 20000);
        QObject *alert = banner->findChild<QObject *>(u"updaterAlert"_qs);
        QVERIFY(alert);
        QCOMPARE(alert->property("title").toString(), u"You're up to date"_qs);
        // OK once the alert is fully open, as a person clicks it: the next
        // alert shows in the same dialog once this one has closed.
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        // From the keyboard: the alert is read by its title, its one button
        // has the keyboard with its ring, Tab stays on it.
        const auto keyboardOnOK = [&] {
            QQuickItem *ok = find(u"updaterAlertOK"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(ok && ok->hasActiveFocus(), 20000);
            QCOMPARE(test::sheetName(alert), alert->property("title").toString());
            QCOMPARE(nameOf(ok), u"OK"_qs);
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QVERIFY(ok->hasActiveFocus());
            QTRY_VERIFY_WITH_TIMEOUT(test::ringShowsWithin(ok), 20000);
        };
        keyboardOnOK();
        // A failed check inside the lambda returns from the lambda alone. Asking here stops the
        // test itself from going on with a dialog in an unknown state.
        if (QTest::currentTestFailed())
            return;
        click(u"updaterAlertOK"_qs);
        // Reads the title through the same alert pointer, so it also shows that the dialog is
        // reused for the second alert.
        QTRY_COMPARE_WITH_TIMEOUT(alert->property("title").toString(), u"Update check failed"_qs,
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        keyboardOnOK();
        if (QTest::currentTestFailed())
            return;
        // Return presses it.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!updater.alertShowing(), 20000);
        // The view model is done with the alert first, and the dialog may still be closing, so its
        // visibility is awaited separately.
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
    }

    void outlineDashesPanelAndJump()
    {
        QQuickItem *outline = load(u"qrc:/Vantor/Chat/outline/MessageOutlineView.qml"_qs,
                                   {{u"messages"_qs, QVariant::fromValue(conversation(2))}});
        // Kept against the window's trailing edge, as the pane anchors it.
        connect(outline, &QQuickItem::widthChanged, outline,
                [this, outline] { outline->setX(m_window->width() - outline->width()); });
        // Two turns are 4 messages, too few for an outline, and it takes no width at all.
        outline->setY(200);
        QCOMPARE(outline->width(), 0.0); // 4 messages: nothing

        outline->setProperty("messages", QVariant::fromValue(conversation(21)));
        QTRY_VERIFY_WITH_TIMEOUT(outline->width() > 0, 20000);
        // 21 turns are 42 messages. The strip draws at most 20 dashes here and counts the rest in
        // the overflow text: 21 - 20 gives "+1".
        QCOMPARE(countVisible(outline, u"outlineDash"_qs), 20);
        QVERIFY(find(u"outlineOverflow"_qs));
        QCOMPARE(find(u"outlineOverflow"_qs)->property("text").toString(), u"+1"_qs);

        // Moving the pointer over the strip is what opens the panel; there is no click.
        QTest::mouseMove(m_window.get(), vantor::test::centreOf(find(u"outlineStrip"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(outline->property("isExpanded").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"outlinePanel"_qs), 20000);
        QCOMPARE(find(u"outlinePanel"_qs)->width(), 280.0);
        QCOMPARE(find(u"outlinePanel"_qs)->height(), 420.0);
        // The panel counts turns, not messages, and includes the one the strip has no dash for:
        // 21, not 42 or 20.
        QCOMPARE(find(u"outlineTurnCount"_qs)->property("text").toString(), u"21"_qs);

        // The jump is announced through the shared notifications object, not by a signal of the
        // view. The spy is attached before the click so that it cannot miss it.
        QSignalSpy jumps(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdScrollToMessage);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"outlineTurnRow"_qs), 20000);
        QQuickItem *row = find(u"outlineTurnRow"_qs);
        QVERIFY(vantor::test::waitForPlacement(row));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(row));
        QTRY_COMPARE_WITH_TIMEOUT(jumps.size(), 1, 20000);
        // The row found first is the first turn, and its jump goes to the question, s1-0, not to
        // the answer s1-1. The whole map is compared, so an extra key would fail too.
        QCOMPARE(jumps.first().first().toMap(), (QVariantMap {{u"messageID"_qs, u"s1-0"_qs}}));
        QVERIFY(outline->property("isExpanded").toBool()); // stays open
    }

    // A short conversation whose previews take two lines: the panel is tall
    // enough for its last row, which is not cut off.
    void outlineShowsItsLastRow()
    {
        QList<Message> messages = conversation(3);
        // Both questions and answers are lengthened, so the previews need two lines whichever text
        // they are taken from.
        for (Message &message : messages)
            message.content += u" that goes on long enough to need a second line in the panel"_qs;
        // Starts with two turns, which give no width, and gets the three long ones after the
        // connection is made. The width then changes while the handler is listening, and the
        // outline is moved to the window's edge.
        QQuickItem *outline = load(u"qrc:/Vantor/Chat/outline/MessageOutlineView.qml"_qs,
                                   {{u"messages"_qs, QVariant::fromValue(conversation(2))}});
        connect(outline, &QQuickItem::widthChanged, outline,
                [this, outline] { outline->setX(m_window->width() - outline->width()); });
        outline->setY(200);
        outline->setProperty("messages", QVariant::fromValue(messages));
        QTRY_VERIFY_WITH_TIMEOUT(outline->width() > 0, 20000);
        QTest::mouseMove(m_window.get(), vantor::test::centreOf(find(u"outlineStrip"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(outline->property("isExpanded").toBool(), 20000);
        QQuickItem *panel = nullptr;
        // The panel is looked up whether visible or not, and its opacity is tested instead, so the
        // wait ends as soon as it begins to appear.
        QTRY_VERIFY2_WITH_TIMEOUT(
                (panel = child(outline, u"outlinePanel"_qs, false)) && panel->opacity() > 0,
                qPrintable(u"expanded %1"_qs.arg(outline->property("isExpanded").toBool())), 20000);
        QList<QQuickItem *> rows;
        // A lambda cannot name itself, so it is passed in as self in order to recurse. It gathers
        // rows at any depth and does not ask whether they are visible.
        const auto collect = [&](auto &&self, QQuickItem *item) -> void {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName() == u"outlineTurnRow")
                    rows.append(child);
                self(self, child);
            }
        };
        // The list is emptied on each retry. Otherwise a try that found 2 rows followed by one
        // that found 3 would leave 5, and the count would never be 3.
        QTRY_VERIFY_WITH_TIMEOUT((rows.clear(), collect(collect, panel), rows.size() == 3), 20000);
        QQuickItem *last = rows.last();
        QVERIFY(vantor::test::waitForPlacement(last));
        // Below the estimate of 3 rows (220), the rows take what they need.
        QTRY_VERIFY2_WITH_TIMEOUT(
                last->mapToItem(panel, QPointF(0, last->height())).y() <= panel->height(),
                qPrintable(u"last row ends at %1, the panel at %2"_qs
                                   .arg(last->mapToItem(panel, QPointF(0, last->height())).y())
                                   .arg(panel->height())),
                20000);
    }

    // VANTOR_GALLERY_SHOTS=<folder>: the outline open and the banner, light
    // and dark, for a designer's look.
    void shots()
    {
        const QString folder = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (folder.isEmpty())
            QSKIP("VANTOR_GALLERY_SHOTS not set");
        // The loop value serves both as the appearance override and as the choice of file name: 0
        // saves the light picture, 1 the dark one.
        for (int dark = 0; dark < 2; ++dark) {
            design::Theme::shared().setAppearanceOverride(dark);
            QQmlComponent component(m_engine);
            component.setData(R"(
                import QtQuick
                import Vantor.Design
                import Vantor.Chat
                import Vantor.App
                Rectangle {
                    id: page
                    property var messages
                    property var updater
                    color: Theme.vdSurface
                    MessageOutlineView {
                        objectName: "shotOutline"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        messages: page.messages
                        hasEarlierMessages: true
                    }
                    UpdateReadyBanner {
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.margins: 14
                        updater: page.updater
                    }
                }
            )",
                              QUrl());
            app::UpdaterViewModel updater(static_cast<platform::Defaults *>(nullptr));
            // Offered before the page is created, so the banner finds an update ready as soon as
            // it is made.
            updater.offerUpdate(u"0.5.0"_qs, [] {});
            auto *page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                    {{u"messages"_qs, QVariant::fromValue(conversation(9))},
                     {u"updater"_qs, QVariant::fromValue(&updater)}}));
            QVERIFY2(page, qPrintable(component.errorString()));
            page->setParentItem(m_window->contentItem());
            page->setSize(m_window->size());
            m_view.reset(page);
            // Fixed waits let the animations finish before the picture is taken, here for the
            // banner and further down for the opened panel.
            QTest::qWait(500);
            // Sent once the outline exists, since a notification does not reach a view made later.
            // s1-5 is the answer of the third of the nine turns (2 * 2 + 1).
            MessageNavigation::postVisibleMessageChanged(u"s1-5"_qs);
            QTest::mouseMove(m_window.get(),
                             vantor::test::centreOf(child(page, u"outlineStrip"_qs)));
            QTest::qWait(600);
            // save() returns false when the file cannot be written, for instance when the folder
            // does not exist, and the test then fails instead of quietly leaving no picture.
            QVERIFY(m_window->grabWindow().save(QDir(folder).filePath(
                    dark ? u"outline-banner-dark.png"_qs : u"outline-banner-light.png"_qs)));
            // The page holds a pointer to updater, which goes out of scope at the end of this
            // pass, so the page has to go first.
            m_view.reset();
        }
        // The theme is shared by the whole process, so the override is set to -1 and not left at
        // the loop's last value.
        design::Theme::shared().setAppearanceOverride(-1);
    }
};

QTEST_MAIN(TestUpdateOutlineViews)
#include "tst_update_outline_views.moc"
