#include "app/shell/MainWindowFrame.h"

#include "platform/Defaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vantor;

// The main window's size and maximised state, kept in the defaults and read
// back on the next start: what a damaged file holds, and what a person did
// to the window.
class TestMainWindowFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedSizeIsReadBack_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::addColumn<QVariant>("maximized");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("expectMaximized");
        const QVariant none;
        QTest::newRow("never stored") << none << none << none << QSize() << false;
        QTest::newRow("a size") << QVariant(750) << QVariant(520) << none << QSize(750, 520)
                                << false;
        QTest::newRow("as the file holds it") << QVariant(u"750"_qs) << QVariant(u"520"_qs)
                                              << QVariant(u"true"_qs) << QSize(750, 520) << true;
        QTest::newRow("not a number")
                << QVariant(u"wide"_qs) << QVariant(820) << none << QSize() << false;
        QTest::newRow("negative") << QVariant(-5) << QVariant(820) << none << QSize() << false;
        QTest::newRow("zero") << QVariant(750) << QVariant(0) << none << QSize() << false;
        QTest::newRow("maximised only") << none << none << QVariant(true) << QSize() << true;
        QTest::newRow("larger than the screen")
                << QVariant(qint64(1) << 40) << QVariant(50000) << none
                << QGuiApplication::primaryScreen()->availableSize() << false;
    }
    void storedSizeIsReadBack()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        QFETCH(QVariant, maximized);
        QFETCH(QSize, expected);
        QFETCH(bool, expectMaximized);
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        if (width.isValid())
            defaults.setValue(u"mainWindowWidth"_qs, width);
        if (height.isValid())
            defaults.setValue(u"mainWindowHeight"_qs, height);
        if (maximized.isValid())
            defaults.setValue(u"mainWindowMaximized"_qs, maximized);

        const QVariantMap properties =
                app::MainWindowFrame::initialProperties(defaults, QGuiApplication::primaryScreen());
        if (expected.isValid()) {
            QCOMPARE(properties.value(u"width"_qs).toInt(), expected.width());
            QCOMPARE(properties.value(u"height"_qs).toInt(), expected.height());
        } else {
            QVERIFY(!properties.contains(u"width"_qs));
            QVERIFY(!properties.contains(u"height"_qs));
        }
        QCOMPARE(properties.contains(u"visibility"_qs), expectMaximized);
        if (expectMaximized)
            QCOMPARE(properties.value(u"visibility"_qs).toInt(), int(QWindow::Maximized));
    }

    // A resized window is kept at its size when it hides; a maximised one
    // keeps the size it comes back to when it is restored, and the next
    // start shows it maximised over that size.
    void aWindowIsKeptAsItWasLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.ini"_qs);
        {
            platform::Defaults defaults(path);
            QWindow window;
            window.resize(700, 500);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            app::MainWindowFrame::remember(&window, defaults);

            window.resize(640, 480);
            QTRY_COMPARE(window.size(), QSize(640, 480));
            window.hide();
            QCOMPARE(defaults.integer(u"mainWindowWidth"_qs), 640);
            QCOMPARE(defaults.integer(u"mainWindowHeight"_qs), 480);
            QVERIFY(!defaults.contains(u"mainWindowMaximized"_qs));

            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.showMaximized();
            QTRY_VERIFY(window.windowStates() & Qt::WindowMaximized);
            window.hide();
            QCOMPARE(defaults.integer(u"mainWindowWidth"_qs), 640);
            QVERIFY(defaults.boolValue(u"mainWindowMaximized"_qs));
        }
        platform::Defaults again(path);
        const QVariantMap properties =
                app::MainWindowFrame::initialProperties(again, QGuiApplication::primaryScreen());
        QCOMPARE(properties.value(u"width"_qs).toInt(), 640);
        QCOMPARE(properties.value(u"height"_qs).toInt(), 480);
        QCOMPARE(properties.value(u"visibility"_qs).toInt(), int(QWindow::Maximized));
    }
};

QTEST_MAIN(TestMainWindowFrame)
#include "tst_main_window_frame.moc"
