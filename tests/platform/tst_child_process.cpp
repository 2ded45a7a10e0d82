#include "platform/ProcessScan.h"

#include <QProcess>
#include <QTest>

using namespace vantor;

// A child tied to its parent ends when the parent is killed; one not tied
// to it stays, which is what a crash used to leave behind.
class TestChildProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledParentTakesItsChild_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("childEnds");
        QTest::newRow("tied") << QStringList() << true;
        QTest::newRow("not tied") << QStringList {u"--plain"_qs} << false;
    }
    void aKilledParentTakesItsChild()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, childEnds);
        QProcess parent;
        parent.start(qEnvironmentVariable("CHILD_PROCESS_HELPER"), arguments);
        QVERIFY(parent.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(parent.canReadLine(), 30000);
        const qint64 child = parent.readLine().trimmed().toLongLong();
        QVERIFY(child > 0);
        QVERIFY(platform::processIsAlive(child));

        parent.kill();
        QVERIFY(parent.waitForFinished(30000));
        if (childEnds) {
            QTRY_VERIFY_WITH_TIMEOUT(!platform::processIsAlive(child), 30000);
        } else {
            QVERIFY(platform::processIsAlive(child));
            platform::terminateProcesses({child}, 5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_child_process.moc"
