// The keyboard into, through and out of web views while the window's focus
// keeper, a list's Tab order, the window's regions (F6) and the focus
// announcements look at every key, press and focus change, as they do beside
// the main window's transcript: Tab and Shift+Tab take the keyboard into
// each page and on past it, F6 out of a page and back, a click on a page
// gives it the keyboard, and a page hidden while it has the keyboard passes
// it on to a control that shows. The keyboard is then on the web engine's
// own item, and the pages' accessibility trees are built, of the web
// engine's own interfaces: their classes carry no type information, and
// under the sanitized build (scripts/sanitize) each look at them that does
// not go through AnyItem or AnyAccessible is an "invalid vptr" report, which
// fails this test.

#include "design/accessibility/AnyItem.h"
#include "design/accessibility/FocusAnnouncements.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/accessibility/TabOrderByPlace.h"
#include "design/accessibility/WindowRegions.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <memory>

using namespace Qt::StringLiterals;

using vantor::design::AnyItem;
using vantor::design::TabOrderByPlace;
using vantor::design::WindowRegions;

namespace {

// Web views render in software on the test's X server, under the
// sanitizers slowly.
constexpr int kPageTimeoutMs = 120000;

// By name among the items drawn (a delegate is no QObject child of its list).
QQuickItem *itemNamed(QQuickItem *within, const QString &name)
{
    if (within->objectName() == name)
        return within;
    for (QQuickItem *child : within->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestKeysThroughWebView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    TabOrderByPlace m_tabOrder;
    WindowRegions m_regions;

    QQuickItem *named(const QString &name) const
    {
        return itemNamed(m_window->contentItem(), name);
    }

    // Where the keyboard is: a control's name, or the page that holds it.
    QString keyboardOn() const
    {
        QQuickItem *focus = m_window->activeFocusItem();
        if (!focus)
            return u"nothing"_s;
        for (const QString &page : {u"page 0"_s, u"page 1"_s}) {
            QQuickItem *view = named(page);
            if (view && (focus == view || view->isAncestorOf(focus)))
                return page;
        }
        return AnyItem(focus)->property("objectName").toString();
    }

    // The places the keyboard goes to, one key press after another, until it
    // is at `until`.
    QStringList walk(Qt::Key key, const QString &until)
    {
        QStringList places;
        for (int press = 0; press < 12 && (places.isEmpty() || places.constLast() != until);
             ++press) {
            const QString was = keyboardOn();
            QTest::keyClick(m_window.get(), key);
            // A page takes the keyboard from the web engine's side, a moment
            // after the key.
            (void)QTest::qWaitFor([&] { return keyboardOn() != was; }, 5000);
            places << keyboardOn();
        }
        return places;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As for a screen reader: the announcements see every focus change.
        QAccessible::setActive(true);
        vantor::design::announceFocusOnlyWhereItIs();
        QQmlComponent component(&m_engine);
        component.setData(R"(
            import QtQuick
            import QtWebEngine
            Window {
                width: 640; height: 520
                property alias list: list
                property alias column: column
                Column {
                    id: column
                    spacing: 10
                    Rectangle {
                        objectName: "before"; width: 200; height: 30
                        activeFocusOnTab: true
                    }
                    ListView {
                        id: list
                        width: 620; height: 400
                        clip: true
                        model: 2
                        delegate: Item {
                            required property int index
                            width: 620; height: 190
                            WebEngineView {
                                objectName: "page " + parent.index
                                anchors.fill: parent
                                anchors.margins: 5
                                url: "data:text/html,<p>Page " + parent.index
                                     + "</p><button>Inside</button>"
                            }
                        }
                    }
                    Rectangle {
                        objectName: "after"; width: 200; height: 30
                        activeFocusOnTab: true
                    }
                }
            })",
                          QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        vantor::design::keepFocusShowing(m_window.get());
        m_tabOrder.setView(m_window->property("list").value<QQuickItem *>());
        // One area round it all, and a part found past the pages.
        m_regions.setAreas({m_window->property("column")});
        m_regions.setParts({u"after"_s});
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        for (const QString &page : {u"page 0"_s, u"page 1"_s}) {
            QTRY_VERIFY_WITH_TIMEOUT(named(page), kPageTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!named(page)->property("loading").toBool()
                                             && named(page)->property("loadProgress") == 100,
                                     kPageTimeoutMs);
        }
    }

    void tabGoesThroughThePages()
    {
        named(u"before"_s)->forceActiveFocus(Qt::TabFocusReason);
        // A key that moves nothing first: the keys are a person's from now.
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"page 0"_s, 20000);
        // On the web engine's own item, which the page gives it to.
        QVERIFY(m_window->activeFocusItem() != named(u"page 0"_s));
        // The arrows are the page's own: the keyboard stays in it.
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        QCOMPARE(keyboardOn(), u"page 0"_s);
        const QStringList forward = walk(Qt::Key_Tab, u"after"_s);
        QVERIFY2(forward.contains(u"page 1"_s) && forward.constLast() == u"after"_s,
                 qPrintable(forward.join(u", ")));
        const QStringList back = walk(Qt::Key_Backtab, u"before"_s);
        QVERIFY2(back.contains(u"page 1"_s) && back.contains(u"page 0"_s)
                         && back.constLast() == u"before"_s,
                 qPrintable(back.join(u", ")));
    }

    // F6 from a page goes on to the next region, and back into the area
    // round the pages.
    void regionKeysLeaveAndReenterThePages()
    {
        named(u"before"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"page 0"_s, 20000);
        QTest::keyClick(m_window.get(), Qt::Key_F6);
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"after"_s, 20000);
        QTest::keyClick(m_window.get(), Qt::Key_F6);
        QTRY_VERIFY2_WITH_TIMEOUT(keyboardOn() == u"page 0"_s || keyboardOn() == u"before"_s,
                                  qPrintable(keyboardOn()), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_F6, Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"after"_s, 20000);
    }

    void aClickGivesAPageTheKeyboard()
    {
        named(u"after"_s)->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem *page = named(u"page 1"_s);
        const QPoint middle =
                page->mapToScene(QPointF(page->width() / 2, page->height() / 2)).toPoint();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, middle);
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"page 1"_s, 20000);
    }

    void aHiddenPagePassesTheKeyboardOn()
    {
        QQuickItem *page = named(u"page 1"_s);
        if (keyboardOn() != u"page 1"_s) {
            page->forceActiveFocus(Qt::TabFocusReason);
            QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"page 1"_s, 20000);
        }
        page->setVisible(false);
        QTRY_VERIFY2_WITH_TIMEOUT(keyboardOn() == u"page 0"_s || keyboardOn() == u"after"_s,
                                  qPrintable(keyboardOn()), 20000);
        page->setVisible(true);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The pages build their accessibility trees, as for a screen reader:
    // the announcements then hear of the focus on the pages' own nodes.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.append(" --force-renderer-accessibility"));
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    TestKeysThroughWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keys_through_web_view.moc"
