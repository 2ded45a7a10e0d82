// The contrast of texts measured as they are drawn (support/DrawnContrast.h,
// which the pages' tests hold every text of the application to): a text's
// colour with the opacities applied where it is used, over the rectangles
// drawn under it (rectangles and their gradients, shapes and theirs), the
// window's colour first; what shows nothing, and a
// dimmed control's text, is not held to it.

#include "support/DrawnContrast.h"
#include "support/InlineQml.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

using namespace vantor::test;

class TestDrawnContrast : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;

private Q_SLOTS:
    // Runs once: all rows share this window, and each puts its own item into it. The window's
    // colour is the lowest layer of every measurement, so changing it shifts the ratios of the
    // rows below.
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(QColor(u"#FCFCFC"_qs));
        m_window->resize(400, 300);
        m_window->show();
        // Stops here if the window never appears, before any row measures it.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The window goes first, while the engine is still there; the engine is a child of the test
    // object and dies with it later.
    void cleanupTestCase() { m_window.reset(); }

    // Each case: the QML under the window, the words that do not read there
    // (and, for the first, the ratio and the colours told).
    void textsAsDrawn_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("told");
        // #6B6B6B on #FCFCFC comes to about 5.2:1, which reads. The next two rows fade this same
        // colour.
        QTest::newRow("a secondary text on the window")
                << u"Text { text: 'Every Monday'; color: '#6B6B6B' }"_qs << QStringList {}
                << QString();
        // At 0.7 the grey 107 mixes with the window's 252 to about 150, and the ratio falls to
        // just under 2.9:1.
        QTest::newRow("the same faded where it is used")
                << u"Text { text: 'Every Monday'\n"
                   u"    color: Qt.rgba(107 / 255, 107 / 255, 107 / 255, 0.7) }"_qs
                << QStringList {u"Every Monday"_qs} << u"2.8"_qs;
        // The opacity sits on the holder and not on the text: 107 * 0.6 + 252 * 0.4 = 165, about
        // 2.4:1.
        QTest::newRow("faded by what holds it")
                << u"Item { width: 200; height: 40; opacity: 0.6\n"
                   u"    Text { text: '2 KB'; color: '#6B6B6B' } }"_qs
                << QStringList {u"2 KB"_qs} << QString();
        QTest::newRow("on a selected row")
                << u"Rectangle { width: 300; height: 40; color: '#E0E0E0'\n"
                   u"    Text { text: 'Daily at 9:00'; color: '#808080' } }"_qs
                << QStringList {u"Daily at 9:00"_qs} << u"on #E0E0E0"_qs;
        // A transparent rectangle adds no layer, so the window's colour counts. On the selected
        // fill even this darker grey would reach just about 4.0:1.
        QTest::newRow("the same row not selected reads")
                << u"Rectangle { width: 300; height: 40; color: 'transparent'\n"
                   u"    Text { text: 'Daily at 9:00'; color: '#6B6B6B' } }"_qs
                << QStringList {} << QString();
        // The layers are blended from the bottom up: 245 under 6 % black gives about 230, and the
        // text reaches about 3.4:1 on it.
        QTest::newRow("on a translucent fill over a card")
                << u"Rectangle { width: 300; height: 60; color: '#F5F5F5'\n"
                   u"    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.06)\n"
                   u"        Text { text: '0% used'; color: '#7A7A7A' } } }"_qs
                << QStringList {u"0% used"_qs} << QString();
        // The later sibling is painted above the text, so it is no background. Counted as one, it
        // would halve the window's colour to 126 and leave about 1.3:1.
        QTest::newRow("a fill drawn over it is not under it")
                << u"Item { width: 300; height: 60\n"
                   u"    Text { text: 'Artifacts'; color: '#6B6B6B' }\n"
                   u"    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.5) } }"_qs
                << QStringList {} << QString();
        // Qt Quick paints a child with negative z beneath its parent's own fill, so the text
        // stands on #202020 at about 10.6:1. On the white child it would have about 1.5:1.
        QTest::newRow("a fill below zero lies under its holder's own")
                << u"Rectangle { width: 300; height: 60; color: '#202020'\n"
                   u"    Rectangle { z: -1; anchors.fill: parent; color: 'white' }\n"
                   u"    Text { text: 'Connected'; color: '#D0D0D0' } }"_qs
                << QStringList {} << QString();
        // White would give about 5.3:1 and #909090 about 1.7:1. For a rectangle the worst stop
        // counts, although this text sits near the white end.
        QTest::newRow("a gradient: its least readable end")
                << u"Rectangle { width: 300; height: 60\n"
                   u"    gradient: Gradient { GradientStop { position: 0; color: 'white' }\n"
                   u"                         GradientStop { position: 1; color: '#909090' } }\n"
                   u"    Text { text: 'Agent'; color: '#6B6B6B' } }"_qs
                << QStringList {u"Agent"_qs} << u"on #909090"_qs;
        // The text would read on the white start, so the failure has to come from the darker part
        // it reaches further along. That stop is translucent and is blended with the window.
        QTest::newRow("a shape's gradient where it runs under the text")
                << u"Item { width: 300; height: 60\n"
                   u"    Shape { anchors.fill: parent\n"
                   u"        ShapePath { strokeColor: 'transparent'\n"
                   u"            fillGradient: LinearGradient { x2: 300; y2: 60\n"
                   u"                GradientStop { position: 0; color: 'white' }\n"
                   u"                GradientStop { position: 1; color: Qt.rgba(0, 0.4, 0.2, 0.7) } }\n"
                   u"            PathSvg { path: 'M 0 0 L 300 0 L 300 60 L 0 60 Z' } } }\n"
                   u"    Text { text: 'Browse the marketplace'; color: '#6B6B6B' } }"_qs
                << QStringList {u"Browse the marketplace"_qs} << QString();
        // The short word ends while the gradient is still nearly white. Unlike a rectangle's
        // gradient, the dark stop at the far end does not count.
        QTest::newRow("a shape's gradient: not where it runs past the text")
                << u"Item { width: 300; height: 60\n"
                   u"    Shape { anchors.fill: parent\n"
                   u"        ShapePath { strokeColor: 'transparent'\n"
                   u"            fillGradient: LinearGradient { x2: 300\n"
                   u"                GradientStop { position: 0; color: 'white' }\n"
                   u"                GradientStop { position: 1; color: '#205030' } }\n"
                   u"            PathSvg { path: 'M 0 0 L 300 0 L 300 60 L 0 60 Z' } } }\n"
                   u"    Text { text: 'Chat'; color: '#6B6B6B' } }"_qs
                << QStringList {} << QString();
        // "Installed" would have about 7.9:1 on the window but has about 2.0:1 on #202020, so its
        // failure shows that the shape's fill was found.
        QTest::newRow("a shape's flat fill")
                << u"Item { width: 300; height: 60\n"
                   u"    Shape { anchors.fill: parent\n"
                   u"        ShapePath { strokeColor: 'transparent'; fillColor: '#202020'\n"
                   u"            PathSvg { path: 'M 0 0 L 300 0 L 300 60 L 0 60 Z' } } }\n"
                   u"    Text { text: 'Description'; color: '#D0D0D0' }\n"
                   u"    Text { y: 20; text: 'Installed'; color: '#505050' } }"_qs
                << QStringList {u"Installed"_qs} << u"on #202020"_qs;
        // Both texts have about 3.4:1. That is enough at 24 pixels and too little at 13.
        QTest::newRow("large text needs 3:1")
                << u"Column { Text { text: 'Welcome'; color: '#8A8A8A'; font.pixelSize: 24 }\n"
                   u"    Text { text: 'Subtitle'; color: '#8A8A8A'; font.pixelSize: 13 } }"_qs
                << QStringList {u"Subtitle"_qs} << QString();
        // Either mark excuses the text: a disabled item, or an actionable property that is false.
        // The ratio itself, about 1.8:1, would not pass.
        QTest::newRow("a dimmed control's label is not held to it")
                << u"Column { Item { enabled: false; width: 100; height: 20\n"
                   u"        Text { text: 'Send'; color: '#C0C0C0' } }\n"
                   u"    Item { property bool actionable: false; width: 100; height: 20\n"
                   u"        Text { text: 'Install'; color: '#C0C0C0' } } }"_qs
                << QStringList {} << QString();
        // Four ways to show nothing: not visible, zero opacity, cut off by a clipping parent 10
        // pixels high, and placed at x 500 in a window 400 wide. Each text would have about 1.3:1
        // if measured.
        QTest::newRow("what shows nothing is not measured")
                << u"Item { width: 300; height: 100\n"
                   u"    Text { text: 'Hidden'; color: '#E0E0E0'; visible: false }\n"
                   u"    Text { text: 'Faded out'; color: '#E0E0E0'; opacity: 0 }\n"
                   u"    Item { y: 40; width: 50; height: 10; clip: true\n"
                   u"        Text { y: 30; text: 'Cut away'; color: '#E0E0E0' } }\n"
                   u"    Text { x: 500; text: 'Outside'; color: '#E0E0E0' } }"_qs
                << QStringList {} << QString();
        QTest::newRow("a field's words")
                << u"TextInput { width: 200; height: 20; text: 'Water the plants'\n"
                   u"    color: '#B0B0B0' }"_qs
                << QStringList {u"Water the plants"_qs} << QString();
    }
    void textsAsDrawn()
    {
        QFETCH(QString, qml);
        QFETCH(QStringList, failing);
        QFETCH(QString, told);
        QQuickItem *item =
                createInlineItem(*m_engine, u"import QtQuick\nimport QtQuick.Shapes\n"_qs + qml,
                                 m_window->contentItem());
        QVERIFY(item);
        // Deletes the item on every way out, including the early return of a failed check. Left in
        // the shared window, its texts would be measured again in the rows that follow.
        auto guard = qScopeGuard([&] { delete item; });
        QStringList got;
        // Each text brings its own limit, since large text needs less than small text.
        for (const DrawnText &text : drawnTexts(m_window.get()))
            if (text.ratio < text.least)
                got.append(text.text);
        QCOMPARE(got, failing);
        const QStringList faults = drawnContrastFaults(m_window.get());
        // The fault list must agree with the measurement in number. This check also comes before
        // first() below, which needs a list that is not empty.
        QCOMPARE(faults.size(), failing.size());
        if (!told.isEmpty())
            QVERIFY2(faults.first().contains(told), qPrintable(faults.first()));
    }
};

QTEST_MAIN(TestDrawnContrast)
#include "tst_drawn_contrast.moc"
