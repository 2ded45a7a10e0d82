#include "core/AutomatedRun.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace vantor;

using Environment = QMap<QString, QString>;
Q_DECLARE_METATYPE(Environment)

// Runs with the unit-test marker set by the harness (UNIT_TEST_RUN).
class TestAutomatedRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void automationEnvironment_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("automation");
        QTest::newRow("empty") << Environment() << false;
        QTest::newRow("automation 1") << Environment {{u"VANTOR_AUTOMATION"_qs, u"1"_qs}} << true;
        QTest::newRow("automation true")
                << Environment {{u"VANTOR_AUTOMATION"_qs, u"true"_qs}} << false;
        QTest::newRow("automation 01")
                << Environment {{u"VANTOR_AUTOMATION"_qs, u"01"_qs}} << false;
        QTest::newRow("automation 0") << Environment {{u"VANTOR_AUTOMATION"_qs, u"0"_qs}} << false;
        QTest::newRow("automation yes")
                << Environment {{u"VANTOR_AUTOMATION"_qs, u"yes"_qs}} << false;
        QTest::newRow("test marker, empty")
                << Environment {{u"XCTestConfigurationFilePath"_qs, QString()}} << true;
        QTest::newRow("test marker beside automation 0")
                << Environment {{u"VANTOR_AUTOMATION"_qs, u"0"_qs},
                                {u"XCTestConfigurationFilePath"_qs, u"/x"_qs}}
                << true;
    }

    void automationEnvironment()
    {
        QFETCH(Environment, environment);
        QFETCH(bool, automation);
        QCOMPARE(isAutomationEnvironment(environment), automation);
    }

    // The flags are read once; later changes of the environment do not move
    // them, while the working folder follows the environment at every call.
    void flagsAreFixedPerProcess()
    {
        QVERIFY(processEnvironment().contains(u"XCTestConfigurationFilePath"_qs));
        QVERIFY(isAutomationRun());
        QVERIFY(isUnitTestRun());
        QVERIFY(!isOutsideUnitTests());
        QCOMPARE(commandWorkingDirectory(), platform::Paths::tempDir());

        qunsetenv("XCTestConfigurationFilePath");
        qputenv("VANTOR_AUTOMATION", "no");
        QVERIFY(isAutomationRun());
        QVERIFY(isUnitTestRun());
        QVERIFY(!isOutsideUnitTests());
        // The desktop folder once it exists, else the home folder: nothing
        // is made in the person's home for the commands.
        const QString desktop =
                QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir(desktop).removeRecursively();
        QCOMPARE(commandWorkingDirectory(), platform::Paths::homeDir());
        QVERIFY(!QFileInfo::exists(desktop));
        QVERIFY(QDir().mkpath(desktop));
        QCOMPARE(commandWorkingDirectory(), desktop);
        qputenv("VANTOR_AUTOMATION", "1");
        QCOMPARE(commandWorkingDirectory(), platform::Paths::tempDir());
    }
};

QTEST_GUILESS_MAIN(TestAutomatedRun)
#include "tst_automated_run.moc"
