// The composer key monitor while a new task opens, in a window of its own:
// keys typed between the request and the new composer having the keyboard
// are held and then typed into that composer in order; they never reach the
// field left behind or another field, they wait for the composer however
// long it takes, and they are dropped when the person turns to something else
// (a click, Escape, another window) and past the bound.

#include "app/launch/ComposerKeyMonitor.h"
#include "chat/composer/ComposerShortcuts.h"
#include "platform/AppNotifications.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace vantor;

namespace {

// The window as a new task finds it: the field of the screen being left
// (the old composer), a plain container, and a field of its own elsewhere.
// The new composer is made by the test, as the new screen makes it.
constexpr auto kNewTaskScene = R"(
import QtQuick
Item {
    width: 400; height: 300
    TextInput { objectName: "old"; width: 400; height: 30; activeFocusOnTab: true }
    TextInput { objectName: "search"; y: 40; width: 400; height: 30; activeFocusOnTab: true }
    Item { objectName: "container"; y: 80; width: 400; height: 30 }
}
)";

constexpr auto kNewTaskComposer = R"(
import QtQuick
TextEdit { objectName: "composer"; y: 120; width: 400; height: 60 }
)";

} // namespace

class TestComposerKeyMonitor : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_scene;
    std::unique_ptr<QQuickItem> m_composer;
    std::unique_ptr<app::ComposerKeyMonitor> m_monitor;

    platform::AppNotifications &notes() { return platform::AppNotifications::shared(); }
    QQuickItem *item(const QString &name) { return m_scene->findChild<QQuickItem *>(name); }
    static QString textOf(QQuickItem *field) { return field->property("text").toString(); }

    // Keys as the window system delivers them, one after another.
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    // The new screen: its composer is made and takes the keyboard.
    QQuickItem *showNewComposer(bool focused = true)
    {
        QQmlComponent component(&m_engine);
        component.setData(kNewTaskComposer, QUrl());
        m_composer.reset(qobject_cast<QQuickItem *>(component.create()));
        m_composer->setParentItem(m_scene.get());
        Q_EMIT notes().vdNewTaskShown();
        if (focused) {
            m_composer->forceActiveFocus();
            Q_EMIT notes().vdComposerFocusChanged(true);
        }
        return m_composer.get();
    }
    // The screen being left goes, with its field.
    void leaveOldScreen()
    {
        item(u"old"_qs)->setVisible(false);
        Q_EMIT notes().vdComposerFocusChanged(false);
    }

private Q_SLOTS:
    void init()
    {
        m_monitor = std::make_unique<app::ComposerKeyMonitor>(notes(), ComposerKeyState::shared());
        QCoreApplication::instance()->installEventFilter(m_monitor.get());
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 300);
        QQmlComponent component(&m_engine);
        component.setData(kNewTaskScene, QUrl());
        m_scene.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_scene, qPrintable(component.errorString()));
        m_scene->setParentItem(m_window->contentItem());
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        Q_EMIT notes().vdComposerFocusChanged(false);
        m_monitor.reset();
        m_composer.reset();
        m_scene.reset();
        m_window.reset();
    }

    // Where the keyboard is when the task is asked for, and where it goes
    // meanwhile: the keys typed at once reach the new composer whole and in
    // order (Backspace and Return with them), and nothing of them stays in
    // the field left behind.
    void keysTypedWhileTheTaskOpensReachItsComposer_data()
    {
        QTest::addColumn<QString>("focusAtRequest");
        QTest::addColumn<bool>("oldScreenGoesFirst");
        QTest::newRow("old composer, still there") << u"old"_qs << false;
        QTest::newRow("old composer, gone before the new one") << u"old"_qs << true;
        QTest::newRow("a container (the palette's, the page's)") << u"container"_qs << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void keysTypedWhileTheTaskOpensReachItsComposer()
    {
        QFETCH(QString, focusAtRequest);
        QFETCH(bool, oldScreenGoesFirst);
        if (!focusAtRequest.isEmpty())
            item(focusAtRequest)->forceActiveFocus();
        else
            m_window->contentItem()->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        typeText(u"ab"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        typeText(u"c d"_qs);
        QCOMPARE(m_monitor->heldKeyCount(), 6);
        if (oldScreenGoesFirst) {
            leaveOldScreen();
            typeText(u"e"_qs);
        }
        QCOMPARE(textOf(item(u"old"_qs)), QString());
        QQuickItem *composer = showNewComposer();
        // Typed on the next turn of the event loop, before anything after.
        QCOMPARE(textOf(composer), QString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), oldScreenGoesFirst ? u"ac de"_qs : u"ac d"_qs,
                                  20000);
        QVERIFY(!m_monitor->isHoldingKeys());
        // Later keys go straight in, and none went elsewhere.
        typeText(u"f"_qs);
        QVERIFY(textOf(composer).endsWith(u'f'));
        QCOMPARE(textOf(item(u"old"_qs)), QString());
        QCOMPARE(textOf(item(u"search"_qs)), QString());
    }

    // Keys that come while the new screen is up but its composer does not
    // have the keyboard yet wait behind the others; a key after the hand-over
    // comes after them.
    void keysKeepTheirOrderAcrossTheHandOver()
    {
        item(u"old"_qs)->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        typeText(u"one"_qs);
        leaveOldScreen();
        QQuickItem *composer = showNewComposer(false);
        typeText(u" two"_qs);
        QCOMPARE(m_monitor->heldKeyCount(), 7);
        composer->forceActiveFocus();
        Q_EMIT notes().vdComposerFocusChanged(true);
        typeText(u" three"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), u"one two three"_qs, 20000);
    }

    // The task asked for from another window (the island's button): what is
    // typed there before the task's window has the keyboard is the new
    // task's, unless a field there takes it; and so is what is typed into
    // the task's window when its activation gives the keyboard back to the
    // composer of the screen being left.
    void keysTypedIntoTheAskingWindowWait()
    {
        item(u"old"_qs)->forceActiveFocus();
        QQuickWindow island;
        island.resize(200, 100);
        QQmlComponent component(&m_engine);
        component.setData(
                "import QtQuick\nItem { width: 200; height: 100\n"
                "    Item { objectName: 'button'; width: 100; height: 30; "
                "activeFocusOnTab: true }\n"
                "    TextInput { objectName: 'field'; y: 40; width: 200; height: 30 } }\n",
                QUrl());
        std::unique_ptr<QQuickItem> content(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(content, qPrintable(component.errorString()));
        content->setParentItem(island.contentItem());
        island.show();
        island.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&island));
        QVERIFY(!m_window->activeFocusItem());
        content->findChild<QQuickItem *>(u"button"_qs)->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        for (QChar c : u"on the"_qs)
            QTest::keyClick(&island, c.toLatin1());
        QCOMPARE(m_monitor->heldKeyCount(), 6);
        auto *field = content->findChild<QQuickItem *>(u"field"_qs);
        field->forceActiveFocus();
        QTest::keyClick(&island, 'x');
        QCOMPARE(textOf(field), u"x"_qs);
        // The task's window comes to the front.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(m_window->activeFocusItem(), item(u"old"_qs));
        typeText(u" way"_qs);
        QCOMPARE(textOf(item(u"old"_qs)), QString());
        QQuickItem *composer = showNewComposer();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), u"on the way"_qs, 20000);
    }

    // A field or a control the person turns to takes its keys as always;
    // command keys are never held.
    void keysForAnotherFieldPass()
    {
        item(u"old"_qs)->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        item(u"search"_qs)->forceActiveFocus();
        typeText(u"find"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(textOf(item(u"search"_qs)), u"find"_qs);
        QCOMPARE(m_monitor->heldKeyCount(), 0);
    }

    // However long the new composer takes (on a busy machine, many seconds),
    // what was typed waits for it: the hold follows what the person does,
    // never a clock. Other windows of the application coming and going meanwhile
    // (the island the task was asked from hiding) leave it alone.
    void heldKeysWaitForTheComposerHoweverLong()
    {
        item(u"old"_qs)->forceActiveFocus();
        QQuickWindow island;
        island.resize(200, 100);
        island.show();
        island.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&island));
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        QTest::keyClick(&island, 'l');
        island.hide();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        typeText(u"ate"_qs);
        // Turns of the event loop and timers of every kind come and go.
        for (int turn = 0; turn < 50; ++turn)
            QTest::qWait(10);
        QVERIFY(m_monitor->isHoldingKeys());
        leaveOldScreen();
        QQuickItem *composer = showNewComposer();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), u"late"_qs, 20000);
        QCOMPARE(textOf(item(u"old"_qs)), QString());
    }

    // The island clicked while the task's window has the keyboard: the
    // window manager may give the island the keyboard only after the click
    // has asked for the task, and then the task's window. Nothing of that is
    // the person turning away.
    void theAskingWindowTakesTheKeyboardLate()
    {
        item(u"old"_qs)->forceActiveFocus();
        QQuickWindow island;
        island.resize(200, 100);
        island.show();
        QVERIFY(QTest::qWaitForWindowExposed(&island));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::mouseClick(&island, Qt::LeftButton, {}, QPoint(50, 50));
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        island.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&island));
        QTest::keyClick(&island, 'o');
        // The keyboard goes back and forth before it stays.
        for (QWindow *next :
             {static_cast<QWindow *>(m_window.get()), static_cast<QWindow *>(&island),
              static_cast<QWindow *>(m_window.get())}) {
            next->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(next));
        }
        typeText(u"k"_qs);
        QVERIFY(m_monitor->isHoldingKeys());
        leaveOldScreen();
        QQuickItem *composer = showNewComposer();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), u"ok"_qs, 20000);
    }

    // Held keys are dropped, and typed nowhere, when the person turns to
    // something else before the composer comes: a click in the task's window
    // or in another of the application's, Escape, the keyboard going to
    // another window once the task's window had it; and beyond the bound.
    void heldKeysAreDroppedNotMisplaced_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("a click in the window") << u"click"_qs;
        QTest::newRow("a click in another window") << u"click elsewhere"_qs;
        QTest::newRow("Escape") << u"escape"_qs;
        QTest::newRow("another window") << u"another window"_qs;
    }
    void heldKeysAreDroppedNotMisplaced()
    {
        QFETCH(QString, meanwhile);
        QQuickWindow other;
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        item(u"old"_qs)->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        typeText(u"gone"_qs);
        QVERIFY(m_monitor->isHoldingKeys());
        if (meanwhile == u"click")
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 95));
        else if (meanwhile == u"click elsewhere")
            QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(50, 50));
        else if (meanwhile == u"escape")
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else {
            other.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QVERIFY(!m_monitor->isHoldingKeys());
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        leaveOldScreen();
        QQuickItem *composer = showNewComposer();
        // A key typed now reaches the composer after anything still held
        // would have: once it is there, nothing else came.
        typeText(u"x"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(composer), u"x"_qs, 20000);
        QCOMPARE(textOf(item(u"old"_qs)), QString());
    }

    void noMoreThanTheBoundIsHeld()
    {
        item(u"old"_qs)->forceActiveFocus();
        Q_EMIT notes().vdNewTaskOpening(m_window.get());
        const int limit = app::ComposerKeyMonitor::heldKeysLimit;
        typeText(QString(limit + 5, u'x'));
        QCOMPARE(m_monitor->heldKeyCount(), limit);
        QCOMPARE(textOf(item(u"old"_qs)), QString());
    }
};

QTEST_MAIN(TestComposerKeyMonitor)
#include "tst_composer_key_monitor.moc"
