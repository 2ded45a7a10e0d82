// The seeds of the meeting error text's fuzz target, run through the
// target's own checks (MeetingErrorTextCheck.h): each input the fuzzer found
// or was started from holds, as every input must.
#include "../../fuzz/MeetingErrorTextCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestMeetingErrorTextSeeds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seedHolds_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(qEnvironmentVariable("VANTOR_SOURCE_DIR")
                          + u"/fuzz/corpus/meeting_error_text"_qs);
        const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY2(seeds.size() > 10, qPrintable(corpus.path()));
        for (const QString &seed : seeds)
            QTest::newRow(seed.toUtf8().constData()) << corpus.filePath(seed);
    }

    void seedHolds()
    {
        QFETCH(QString, path);
        QFile seed(path);
        QVERIFY(seed.open(QIODevice::ReadOnly));
        // As the target reads its input: UTF-8, invalid sequences replaced.
        const QString text = QString::fromUtf8(seed.readAll());
        QVERIFY2(vantor::fuzz::meetingErrorTextHolds(text),
                 qPrintable(vantor::platform::redactURLs(text)));
    }

    // The checks themselves see a link that keeps its secrets, whatever
    // stands before its "://".
    void checksSeeWhatIsKept_data()
    {
        QTest::addColumn<QString>("redacted");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("cut") << u"see https://h/p?[redacted] now"_qs << false;
        QTest::newRow("query kept") << u"see https://h/p?t=SECRET123 now"_qs << true;
        QTest::newRow("query kept after a scheme outside ASCII")
                << u"htt\uFFFD\uFFFD://u.example/x?token=SECRET123"_qs << true;
        QTest::newRow("user kept without a scheme") << u"://u:SECRET123@h/x"_qs << true;
        QTest::newRow("user kept in a link inside a link")
                << u"https://h/x=https://u:SECRET123@h2/y"_qs << true;
        QTest::newRow("a link inside a link, cut")
                << u"https://h/x=https://h2/y?[redacted]"_qs << false;
    }

    void checksSeeWhatIsKept()
    {
        QFETCH(QString, redacted);
        QFETCH(bool, keeps);
        QCOMPARE(vantor::fuzz::meetingerrortext::keepsCredentials(redacted), keeps);
    }
};

QTEST_GUILESS_MAIN(TestMeetingErrorTextSeeds)
#include "tst_meeting_error_text_seeds.moc"
