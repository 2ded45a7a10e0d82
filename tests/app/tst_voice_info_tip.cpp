/*
 * Drives hover tips from a hand-advanced clock, so the show delay is tested to the millisecond
 * without real waiting. The rows of hover_data feed hover() one step at a time, and the other two
 * tests cover two tips sharing one clock and a tip destroyed before its showing is due.
 */
#include "app/settings/VoiceInfoTip.h"

#include <QTest>

using namespace vantor;
using vantor::app::VoiceInfoTip;

class TestVoiceInfoTip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A script of hover changes and clock steps, and whether the tip shows after each.
    void hover_data()
    {
        QTest::addColumn<QList<int>>("steps"); // 1 enter, 0 leave, >1 advance ms
        QTest::addColumn<QList<bool>>("shown");
        // 99 ms is too short and 99 + 2 = 101 ms is enough; with the 100 ms of the last row this
        // pins the delay to 100 ms.
        QTest::newRow("rests long enough")
                << QList<int> {1, 99, 2} << QList<bool> {false, false, true};
        QTest::newRow("only crosses")
                << QList<int> {1, 50, 0, 200} << QList<bool> {false, false, false, false};
        QTest::newRow("flicker: the last entry counts")
                << QList<int> {1, 60, 0, 1, 60, 50}
                << QList<bool> {false, false, false, false, false, true};
        QTest::newRow("leaving hides at once")
                << QList<int> {1, 100, 0} << QList<bool> {false, true, false};
    }
    void hover()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QList<bool>, shown);
        platform::ManualClock clock;
        VoiceInfoTip tip(clock);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // 0 and 1 are taken as hover changes, so a script cannot advance the clock by a single
            // millisecond.
            if (steps[i] <= 1)
                tip.hoverChanged(steps[i] == 1);
            else
                clock.advance(steps[i]);
            QVERIFY2(clock.pendingCalls() <= 1, "more than one pending show");
            QCOMPARE(tip.shown(), shown[i]);
        }
    }

    void independentAndClosable()
    {
        platform::ManualClock clock;
        VoiceInfoTip mic(clock);
        VoiceInfoTip agent(clock);
        mic.hoverChanged(true);
        clock.advance(VoiceInfoTip::kShowDelayMs);
        QVERIFY(mic.shown());
        QVERIFY(!agent.shown());
        // The popover's own close writes the flag.
        mic.setShown(false);
        QVERIFY(!mic.shown());
        QVERIFY(!mic.pending());
    }

    void destroyedWhilePending()
    {
        // The clock is declared outside the block, so it outlives the tip and can still run what
        // the tip had scheduled.
        platform::ManualClock clock;
        {
            VoiceInfoTip tip(clock);
            tip.hoverChanged(true);
            QVERIFY(tip.pending());
            QCOMPARE(clock.pendingCalls(), 1);
        }
        // The delayed showing, once due, finds the tip gone, leaves nothing
        // behind and touches nothing of it.
        clock.advance(VoiceInfoTip::kShowDelayMs);
        QCOMPARE(clock.pendingCalls(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVoiceInfoTip)
#include "tst_voice_info_tip.moc"
