// The links into the desktop's settings panel: which page an anchor opens,
// the fallback to the privacy overview, and nothing without a panel.

#include "platform/DesktopSettingsPanel.h"

#include <QTest>

using vantor::platform::DesktopSettingsPanel;

// The panel takes its launcher as a callback, so these tests record what would be started and
// choose whether it succeeds, without opening a real settings window.
class TestDesktopSettingsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<bool>("refuseFirst");
        QTest::addColumn<QStringList>("launched");
        QTest::addColumn<bool>("opened");
        QTest::newRow("screen capture")
                << u"Privacy_ScreenCapture"_qs << false << QStringList {u"privacy"_qs} << true;
        QTest::newRow("microphone")
                << u"Privacy_Microphone"_qs << false << QStringList {u"microphone"_qs} << true;
        // The refused microphone page is followed by the overview, whose success counts as opened.
        QTest::newRow("microphone refused")
                << u"Privacy_Microphone"_qs << true << QStringList {u"microphone"_qs, u"privacy"_qs}
                << true;
        // The overview is already the page asked for, so its refusal ends the attempt: one launch,
        // and false.
        QTest::newRow("overview refused")
                << u"Privacy_ScreenCapture"_qs << true << QStringList {u"privacy"_qs} << false;
    }

    void pages()
    {
        QFETCH(QString, anchor);
        QFETCH(bool, refuseFirst);
        QFETCH(QStringList, launched);
        QFETCH(bool, opened);
        QStringList pages;
        DesktopSettingsPanel panel(u"/usr/bin/gnome-control-center"_qs,
                                   [&](const QString &program, const QStringList &arguments) {
                                       // QCOMPARE returns without a value when it fails, which a
                                       // callback returning bool cannot do, hence the inner void
                                       // lambda.
                                       [&] {
                                           QCOMPARE(program, u"/usr/bin/gnome-control-center"_qs);
                                       }();
                                       pages.append(arguments.value(0));
                                       // The page is already appended here, so size 1 means the
                                       // first launch. With refuseFirst set that one returns false
                                       // and the second returns true.
                                       return !(refuseFirst && pages.size() == 1);
                                   });
        QVERIFY(panel.isAvailable());
        QCOMPARE(panel.openPrivacy(anchor), opened);
        QCOMPARE(pages, launched);
    }

    void withoutAPanelNothingStarts()
    {
        int launches = 0;
        // An empty program path stands for a desktop without a panel. The launcher would report
        // success, so a stray launch would show in the result as well as the count.
        DesktopSettingsPanel panel(QString(), [&](const QString &, const QStringList &) {
            ++launches;
            return true;
        });
        QVERIFY(!panel.isAvailable());
        QVERIFY(!panel.openPrivacy(u"Privacy_ScreenCapture"_qs));
        QCOMPARE(launches, 0);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSettingsPanel)
#include "tst_desktop_settings_panel.moc"
