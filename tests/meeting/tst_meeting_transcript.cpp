// Transcript segments and their file form, the meeting session's phases, the
// notes prompt with its coverage warning, and the vocabulary terms.

#include "core/Json.h"
#include "meeting/jobs/MeetingKeyterms.h"
#include "meeting/jobs/MeetingTranscriptFormatter.h"
#include "meeting/jobs/TranscriptSegment.h"
#include "platform/Defaults.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor::meeting;
using Phase = MeetingSession::Phase;

namespace {

// The default times of 0 to 1 let tests about text or phases leave them out. Two segments built
// with the defaults and the same source share an id, because the text is not part of it.
TranscriptSegment local(const QString &text, double start = 0, double end = 1)
{
    return {TranscriptSource::local, text, start, end};
}
TranscriptSegment remote(const QString &text, double start = 0, double end = 1)
{
    return {TranscriptSource::remote, text, start, end};
}

// Fills the pattern with 0 to count - 1: "term%1" with 3 gives term0, term1, term2. The terms are
// all distinct, so removing duplicates can't shrink a list whose length is under test.
QStringList repeated(const QString &pattern, int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms.append(pattern.arg(i));
    return terms;
}

} // namespace

class TestMeetingTranscript : public QObject
{
    Q_OBJECT

private slots:
    void transcriptText()
    {
        // Segments are joined by one line break with none at the end, and their times don't appear
        // in the text.
        QCOMPARE(MeetingTranscriptFormatter::transcriptText(
                         {local(u"Hello"_qs), remote(u"Hi there"_qs, 1.5, 2.5)}),
                 u"Local: Hello\nRemote: Hi there"_qs);
        QCOMPARE(MeetingTranscriptFormatter::transcriptText({}), QString());
    }

    void promptWithoutWarning()
    {
        const QString prompt = MeetingTranscriptFormatter::notesPrompt({}, u"notes.md"_qs);
        QVERIFY(prompt.startsWith(u"You are given a meeting transcript. Produce structured "
                                  u"meeting notes and save them as the exact file \"notes.md\"\n"
                                  u"in the current working directory."_qs));
        QVERIFY(prompt.endsWith(u"Transcript:\n\n"_qs));
        QVERIFY(!prompt.contains(u"Audio coverage"_qs));
        // The warning's place is empty here. The text before it ends in two line breaks and the
        // text after it starts with one, which leaves three in a row; promptWithWarning checks the
        // same spot filled in.
        QVERIFY(prompt.contains(u"is ambiguous.\n\n\nAfter the Markdown file"_qs));
    }

    // The warning reads the same under a locale with a decimal comma.
    void promptWithWarning()
    {
        // A default-constructed QLocale is the current default, kept here to be put back.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const MeetingCaptureQualitySummary quality {
                3, {{TrackSource::mic, 12.34}, {TrackSource::system, 3.0}}};
        const QString prompt = MeetingTranscriptFormatter::notesPrompt(
                {local(u"Hello"_qs)}, u"Vantor Meeting Notes x.md"_qs, quality);
        // Restored before the first check, because a failing QVERIFY returns from the function at
        // once and would leave the German locale set for the tests that follow.
        QLocale::setDefault(previous);

        const QString warning =
                u"Audio coverage warning:\n"
                u"- microphone: 12.34 seconds missing during audio-device transitions\n"
                u"- system audio: 3.00 seconds missing during audio-device transitions\n"
                u"Do not infer decisions or action items from the missing intervals. Include a "
                u"short \"Audio coverage\" section in the notes that states these limitations.\n"_qs;
        QVERIFY(prompt.contains(u"is ambiguous.\n\n"_qs + warning
                                + u"\nAfter the Markdown file is completely written"_qs));
        QVERIFY(prompt.endsWith(u"Transcript:\n\nLocal: Hello"_qs));
        // Seconds are written with two decimals, so 3.0 reads "3.00 seconds" and not "3 seconds".
        QVERIFY(!prompt.contains(u"3 "_qs + u"seconds"_qs));
        // With no gaps to list, the heading and the instruction still appear, with an empty line
        // between them. Leaving the warning out is thus up to notesPrompt, which does so when it
        // gets no quality summary.
        QCOMPARE(MeetingTranscriptFormatter::coverageWarning({}),
                 u"Audio coverage warning:\n\nDo not infer decisions or action items from the "
                 u"missing intervals. Include a short \"Audio coverage\" section in the notes "
                 u"that states these limitations.\n"_qs);
    }

    void sessionPhases()
    {
        MeetingSession session;
        // An idle session ignores both segments and failures, so it still equals a fresh one.
        session.append(local(u"ignored"_qs));
        session.fail(u"ignored"_qs);
        QCOMPARE(session, MeetingSession {});

        session.start();
        QCOMPARE(session.phase, Phase::recording());
        session.append(local(u"one"_qs));
        session.beginSealing();
        // Sealing closes the session to new segments: "late" is dropped and "one" stays.
        session.append(local(u"late"_qs));
        QCOMPARE(session.segments, QList<TranscriptSegment> {local(u"one"_qs)});
        session.finishSealing();
        QCOMPARE(session.phase, Phase::idle());

        // A second recording on the same session continues the list. "one" survives finishSealing
        // and this start, and finalizing, unlike sealing, still accepts segments, so adding "two"
        // makes 2.
        session.start();
        session.beginFinalizing();
        session.append(remote(u"two"_qs));
        QCOMPARE(session.segments.size(), 2);
        session.finish();
        QCOMPARE(session.phase, Phase::done());
        // Done is final for these calls: neither start nor fail moves the session out of it.
        session.start();
        session.fail(u"x"_qs);
        QCOMPARE(session.phase, Phase::done());

        // The phase is set directly because start() has no effect once the session is done.
        session.phase = Phase::recording();
        session.fail(u"device lost"_qs);
        QCOMPARE(session.phase, Phase::error(u"device lost"_qs));
        // Error phases compare by their message too, not just by being errors.
        QVERIFY(!(session.phase == Phase::error(u"other"_qs)));
    }

    void segmentIdentity()
    {
        const TranscriptSegment a = local(u"one"_qs, 1.0, 2.0);
        const TranscriptSegment b = local(u"two"_qs, 1.0, 2.0);
        // The id is made of source and times and leaves the text out. Segments with different text
        // can therefore share an id while being unequal themselves.
        QCOMPARE(a.id(), b.id());
        QCOMPARE(qHash(a.id()), qHash(b.id()));
        QVERIFY(!(a == b));
        QVERIFY(!(a.id() == remote(u"one"_qs, 1.0, 2.0).id()));
        // -0.0 and 0.0 compare equal but have different bits. A hash taken from the raw bits would
        // give equal ids different hashes and break lookups in a QHash or QSet.
        const TranscriptSegment negativeZero = local(u"x"_qs, -0.0, 2.0);
        QCOMPARE(negativeZero.id(), local(u"y"_qs, 0.0, 2.0).id());
        QCOMPARE(qHash(negativeZero.id()), qHash(local(u"y"_qs, 0.0, 2.0).id()));
        QCOMPARE(a.timeRange(), std::make_pair(1.0, 2.0));
    }

    void transcriptFile()
    {
        const QList<TranscriptSegment> segments {local(u"Grüße, \"du\""_qs, 0, 1.25),
                                                 remote(u"ok"_qs, 1.25, 3)};
        const QByteArray bytes = encodeTranscript(segments);
        // Fixes the written form: keys in alphabetical order, no spaces, and whole numbers without
        // a decimal point ("start":0). The round trip below covers umlauts and quotation marks.
        QVERIFY(bytes.startsWith(R"([{"end":1.25,"source":"local","start":0,"text":)"));
        QCOMPARE(decodeTranscript(bytes), segments);
        // Unknown keys are skipped and an empty text is valid. The times in the JSON, 0 and 1,
        // match the defaults of remote().
        QCOMPARE(decodeTranscript(R"([{"end":1,"extra":2,"source":"remote","start":0,"text":""}])"),
                 QList<TranscriptSegment> {remote(QString())});
        // Three inputs that must throw rather than give a partial list: a source name in the wrong
        // case, an entry without a start, and an object where the array should be.
        for (const QByteArray &bad :
             {QByteArray(R"([{"end":1,"source":"Local","start":0,"text":"x"}])"),
              QByteArray(R"([{"end":1,"source":"local","text":"x"}])"),
              QByteArray(R"({"end":1})")}) {
            QVERIFY_THROWS_EXCEPTION(vantor::json::DecodeError, decodeTranscript(bad));
        }
    }

    void parseTerms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        // Besides the ASCII comma, semicolon and line break, the fullwidth comma and semicolon and
        // the ideographic comma separate terms.
        QTest::newRow("every separator")
                << u"a,b\uFF0Cc\uFF1Bd\u3001e\nf;g"_qs
                << QStringList {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs};
        // The first spelling wins and keeps its case; later ones that differ in case alone are
        // dropped.
        QTest::newRow("duplicates in other cases")
                << u"Quillmar, quillmar ,QUILLMAR"_qs << QStringList {u"Quillmar"_qs};
        QTest::newRow("only separators") << u" ,;\n \uFF0C "_qs << QStringList {};
        // The final line break must not leave an empty term behind.
        QTest::newRow("carriage return trimmed")
                << u"alpha\r\nbeta\r\n"_qs << QStringList {u"alpha"_qs, u"beta"_qs};
        // Trimming applies to the ends of a term; the double space inside "New  York" is kept as
        // typed.
        QTest::newRow("inner spaces stay")
                << u"  New  York ,Berlin"_qs << QStringList {u"New  York"_qs, u"Berlin"_qs};
        QTest::newRow("case folding beyond ASCII")
                << u"École,ÉCOLE,école"_qs << QStringList {u"École"_qs};
    }

    void parseTerms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QCOMPARE(parseMeetingKeyterms(text), terms);
    }

    void validateTerms_data()
    {
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<int>("issue"); // -1: none
        const QString hundred(100, u'a');
        QTest::newRow("empty") << QStringList {} << -1;
        QTest::newRow("100 scalars") << QStringList {hundred} << -1;
        QTest::newRow("101 scalars")
                << QStringList {hundred + u'b'} << int(MeetingKeytermIssue::termTooLong);
        // 99 letters, an "e" and a combining accent make 101 code points, one over the limit,
        // although a reader sees 100 characters.
        QTest::newRow("combining accent counts two")
                << QStringList {QString(99, u'a') + u"e\u0301"_qs}
                << int(MeetingKeytermIssue::termTooLong);
        // Each of these characters takes two UTF-16 units, so QString::size() is 200. The term
        // passes because code points are counted, and there are 100.
        QTest::newRow("astral scalars count one")
                << QStringList {QString::fromUcs4(std::u32string(100, U'\U0001F600').data(), 100)}
                << -1;
        // Splitting at each single space would give seven pieces, one of them empty. Empty pieces
        // don't count as words, so this stays at six.
        QTest::newRow("six words, double space")
                << QStringList {u"one two  three four five six"_qs} << -1;
        QTest::newRow("seven words") << QStringList {u"one two three four five six seven"_qs}
                                     << int(MeetingKeytermIssue::tooManyWords);
        // 97 is also the number of saved terms that sentTerms_data expects behind the three
        // built-in ones, 100 in all.
        QTest::newRow("97 terms") << repeated(u"term%1"_qs, 97) << -1;
        QTest::newRow("98 terms") << repeated(u"term%1"_qs, 98)
                                  << int(MeetingKeytermIssue::tooManyTerms);
        // This list breaks two rules: 201 terms are too many, and the last has 101 characters. The
        // length problem must be reported even though its term comes long after the count limit is
        // passed.
        QStringList longAndMany = repeated(u"term%1"_qs, 200);
        longAndMany.append(hundred + u'b');
        QTest::newRow("length before count")
                << longAndMany << int(MeetingKeytermIssue::termTooLong);
    }

    void validateTerms()
    {
        QFETCH(QStringList, terms);
        QFETCH(int, issue);
        const auto found = validateMeetingKeyterms(terms);
        // Flattens the optional result to an int, so that one plain column can hold either an
        // issue or none.
        QCOMPARE(found ? int(*found) : -1, issue);
    }

    void sentTerms_data()
    {
        QTest::addColumn<std::optional<QString>>("saved");
        QTest::addColumn<QStringList>("terms");
        const QStringList builtIn {u"Vantor"_qs, u"Morvane"_qs, u"Halvora"_qs};
        QTest::newRow("nothing saved") << std::optional<QString>() << builtIn;
        // The saved term differs from a built-in one in case alone, so it isn't added again, and
        // the built-in spelling stays.
        QTest::newRow("built-in duplicate")
                << std::optional(u"vantor, Zurich"_qs) << builtIn + QStringList {u"Zurich"_qs};
        const QStringList many = repeated(u"term%1"_qs, 150);
        // The built-in terms come first and are not cut. Of the 150 saved terms the first 97,
        // term0 to term96, are kept.
        QTest::newRow("150 saved") << std::optional(many.join(u'\n')) << builtIn + many.mid(0, 97);
        // The 120-character term is dropped by itself and the terms after it still go through. A
        // bad saved term must not empty the whole list.
        QTest::newRow("an over-long term dropped")
                << std::optional(QString(QString(120, u'x') + u",alpha,beta"_qs))
                << builtIn + QStringList {u"alpha"_qs, u"beta"_qs};
        QTest::newRow("an over-wordy term dropped")
                << std::optional(u"a b c d e f g;kept"_qs) << builtIn + QStringList {u"kept"_qs};
    }

    void sentTerms()
    {
        QFETCH(std::optional<QString>, saved);
        QFETCH(QStringList, terms);
        // Each row gets its own settings file, so no saved value leaks into the next row. The
        // directory is declared before the settings object and is therefore removed after that
        // object is gone.
        QTemporaryDir dir;
        vantor::platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        // For "nothing saved" the key is never written, which is a different case from saving an
        // empty text.
        if (saved)
            defaults.setValue(u"meetingTranscriptionKeyterms"_qs, *saved);
        QCOMPARE(meetingKeyterms(defaults), terms);
    }
};

QTEST_GUILESS_MAIN(TestMeetingTranscript)
#include "tst_meeting_transcript.moc"
