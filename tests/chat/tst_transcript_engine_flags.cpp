/*
 * Checks the switch text that withCollector() returns: the collector flag goes at the end, unless
 * the text already has a switch of that exact name.
 */
#include "chat/transcript/TranscriptEngineFlags.h"

#include <QTest>

using namespace vantor;

class TestTranscriptEngineFlags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addsTheCollectorAndKeepsTheUsersSwitches_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray flag = "--js-flags=--expose-gc-as=vdCollectGarbage";
        QTest::newRow("unset") << QByteArray() << flag;
        // Blanks alone count as no switches, so no space is left before the flag.
        QTest::newRow("blank") << QByteArray("  ") << flag;
        // Only the outer blanks are dropped; the two spaces between the switches stay, and one
        // space joins the flag.
        QTest::newRow("other switches")
                << QByteArray(" --disable-gpu  --lang=de ") << "--disable-gpu  --lang=de " + flag;
        // The engine takes one such switch: the user's stays, without ours.
        QTest::newRow("user's script flags")
                << QByteArray("--disable-gpu --js-flags=--max-old-space-size=512")
                << QByteArray("--disable-gpu --js-flags=--max-old-space-size=512");
        // A tab separates switches as a space does, and it is returned unchanged.
        QTest::newRow("after a tab") << QByteArray("--disable-gpu\t--js-flags=--jitless")
                                     << QByteArray("--disable-gpu\t--js-flags=--jitless");
        // The switch counts as present even without a value.
        QTest::newRow("bare script flags") << QByteArray("--js-flags") << QByteArray("--js-flags");
        // Started again from an environment that already has it: once.
        QTest::newRow("already there") << flag << flag;
        // The name only begins like the real one, so a plain prefix search would wrongly leave the
        // flag out.
        QTest::newRow("a look-alike switch")
                << QByteArray("--js-flags-extra=1") << "--js-flags-extra=1 " + flag;
    }
    void addsTheCollectorAndKeepsTheUsersSwitches()
    {
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, expected);
        QCOMPARE(TranscriptEngineFlags::withCollector(current), expected);
    }
};

QTEST_GUILESS_MAIN(TestTranscriptEngineFlags)
#include "tst_transcript_engine_flags.moc"
