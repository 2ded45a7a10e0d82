/*
 * Checks the short texts derived from a running task: the label and command shown for a tool call,
 * the status line, numbers and states read out of status details, and the choice of suggested
 * prompts. The text functions are tested with tables of input and expected output. The prompt
 * picker is random, so its tests repeat the call many times and check rules that hold for any
 * outcome, or count how often each outcome occurs.
 */
#include "core/ApprovalArguments.h"
#include "core/PromptRotation.h"
#include "core/RunStatus.h"

#include <QRandomGenerator>
#include <QTest>

#include <random>

using namespace vantor;

Q_DECLARE_METATYPE(ParsedApprovalArgs)

namespace {

enum class Chip { Mail, Code, Web };

// JSON fixtures are written as raw UTF-8 literals.
QString operator""_j(const char *text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// Builds an expected result. The default flags fit the cases with no description and no forced
// display of the raw arguments.
ParsedApprovalArgs parsed(QString raw, QString label, QString command, bool described = false,
                          bool alwaysRaw = false)
{
    return {std::move(raw), std::move(label), std::move(command), described, alwaysRaw};
}

} // namespace

class TestRunStatus : public QObject
{
    Q_OBJECT

private slots:
    void approvalArgs_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("args");
        QTest::addColumn<ParsedApprovalArgs>("expected");

        const QString longText = QString(300, u'x');
        // Arguments that are not JSON are passed through in all three texts. The 300 characters
        // come back whole, unlike the JSON of an unlisted tool further down, which is cut after
        // 100.
        QTest::newRow("not json") << u"bash"_qs << longText << parsed(longText, longText, longText);
        // Valid JSON, but an array has no named arguments, so it is handled like plain text.
        QTest::newRow("array") << u"bash"_qs << u"[1,2]"_qs
                               << parsed(u"[1,2]"_qs, u"[1,2]"_qs, u"[1,2]"_qs);

        QString a = R"({"command":"ls -la"})"_j;
        QTest::newRow("bash") << u"bash"_qs << a << parsed(a, u"ls -la"_qs, u"ls -la"_qs);
        // The raw literal leaves \n to the JSON parser, which makes it a line break; trimming
        // removes it and the two leading spaces. The description becomes the label while the
        // command keeps its own text.
        a = R"({"command":"rm -rf build","description":"  Clean the build\n"})"_j;
        QTest::newRow("bash described")
                << u"bash"_qs << a << parsed(a, u"Clean the build"_qs, u"rm -rf build"_qs, true);
        // Nothing is left after trimming, so the label falls back to the command and the flag
        // stays false. The number in the next case is ignored in the same way.
        a = R"({"command":"ls","description":" \n\t "})"_j;
        QTest::newRow("blank description") << u"bash"_qs << a << parsed(a, u"ls"_qs, u"ls"_qs);
        a = R"({"command":"ls","description":7})"_j;
        QTest::newRow("description not text") << u"bash"_qs << a << parsed(a, u"ls"_qs, u"ls"_qs);
        a = R"({"command":42})"_j;
        QTest::newRow("bash command not text")
                << u"bash"_qs << a << parsed(a, QString(), QString());
        a = R"({"path":"/tmp/a.txt"})"_j;
        QTest::newRow("file_write") << u"file_write"_qs << a
                                    << parsed(a, u"Write file /tmp/a.txt"_qs, u"/tmp/a.txt"_qs);
        QTest::newRow("file_edit")
                << u"file_edit"_qs << a << parsed(a, u"Edit file /tmp/a.txt"_qs, u"/tmp/a.txt"_qs);
        a = R"({"url":"https://x.org"})"_j;
        QTest::newRow("http default method")
                << u"http"_qs << a
                << parsed(a, u"HTTP GET https://x.org"_qs, u"GET https://x.org"_qs);
        // GET above fills in for a missing method; a given one is not turned into capitals.
        a = R"({"url":"https://x.org","method":"post"})"_j;
        QTest::newRow("http method kept as is")
                << u"http"_qs << a
                << parsed(a, u"HTTP post https://x.org"_qs, u"post https://x.org"_qs);
        a = R"({"url":"https://x.org"})"_j;
        QTest::newRow("browser_navigate")
                << u"browser_navigate"_qs << a
                << parsed(a, u"Open https://x.org"_qs, u"https://x.org"_qs);
        a = R"({"region":{"x":1}})"_j;
        QTest::newRow("screenshot full")
                << u"screenshot"_qs << a
                << parsed(a, u"Screenshot: full screen"_qs, u"full screen"_qs);
        a = R"({"region":"0,0,10,10"})"_j;
        QTest::newRow("screenshot region")
                << u"screenshot"_qs << a << parsed(a, u"Screenshot: 0,0,10,10"_qs, u"0,0,10,10"_qs);
        a = R"({"command":"top","pid":"12"})"_j;
        QTest::newRow("process command")
                << u"process"_qs << a << parsed(a, u"Run process: top"_qs, u"top"_qs);
        // The process id is read as text, so the number 12 is passed over and the label ends after
        // its colon and space.
        a = R"({"pid":12})"_j;
        QTest::newRow("process numeric pid")
                << u"process"_qs << a << parsed(a, u"Run process: "_qs, QString());
        a = R"({"pid":"12"})"_j;
        QTest::newRow("process text pid")
                << u"process"_qs << a << parsed(a, u"Run process: 12"_qs, u"12"_qs);
        // Label and command draw on different arguments, the purpose and the path. With neither,
        // the label is the bare action and the command is empty.
        a = R"({"purpose":"Share report","path":"/r.html"})"_j;
        QTest::newRow("publish purpose")
                << u"publish_to_web"_qs << a
                << parsed(a, u"Publish to web: Share report"_qs, u"/r.html"_qs);
        a = R"({"path":"/r.html"})"_j;
        QTest::newRow("publish path") << u"publish_to_web"_qs << a
                                      << parsed(a, u"Publish /r.html to web"_qs, u"/r.html"_qs);
        a = u"{}"_qs;
        QTest::newRow("publish nothing")
                << u"publish_to_web"_qs << a << parsed(a, u"Publish to web"_qs, QString());
        a = R"({"prompt":"a cat"})"_j;
        QTest::newRow("generate_image")
                << u"generate_image"_qs << a << parsed(a, u"Generate image: a cat"_qs, u"a cat"_qs);
        QTest::newRow("generate_image empty") << u"generate_image"_qs << u"{}"_qs
                                              << parsed(u"{}"_qs, u"Generate image"_qs, QString());
        // The label prefers the prompt and the command prefers the path; each falls back to the
        // other argument when its first choice is missing.
        a = R"({"prompt":"bluer","path":"/i.png"})"_j;
        QTest::newRow("edit_image prompt")
                << u"edit_image"_qs << a << parsed(a, u"Edit image: bluer"_qs, u"/i.png"_qs);
        a = R"({"path":"/i.png"})"_j;
        QTest::newRow("edit_image path")
                << u"edit_image"_qs << a << parsed(a, u"Edit image /i.png"_qs, u"/i.png"_qs);
        a = R"({"prompt":"bluer"})"_j;
        QTest::newRow("edit_image prompt only")
                << u"edit_image"_qs << a << parsed(a, u"Edit image: bluer"_qs, u"bluer"_qs);

        // Six characters open the object and two close it, so 92 letters make exactly 100, which
        // is still shown whole. With 93 the text has 101 characters and is cut to its first 100
        // plus three dots; the raw arguments stay uncut.
        const QString hundred = u"{\"k\":\""_qs + QString(92, u'y') + u"\"}"_qs;
        QTest::newRow("other 100") << u"custom"_qs << hundred << parsed(hundred, hundred, hundred);
        const QString hundredOne = u"{\"k\":\""_qs + QString(93, u'y') + u"\"}"_qs;
        const QString cut = hundredOne.left(100) + u"..."_qs;
        QTest::newRow("other 101") << u"custom"_qs << hundredOne << parsed(hundredOne, cut, cut);
        // Three emoji joined by U+200D display as one character but take 2+1+2+1+2 = 8 UTF-16
        // units.
        const QString emoji = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QString wide = u"{\"k\":\""_qs;
        for (int i = 0; i < 101; ++i)
            wide += emoji;
        wide += u"\"}"_qs;
        // The limit counts what a reader sees as characters: 6 for the opening plus 94 emoji make
        // 100. In UTF-16 units that is 6 + 94 * 8 = 758; a cut at 100 units would split the
        // twelfth emoji.
        const QString wideCut = wide.left(6 + 94 * emoji.size()) + u"..."_qs;
        QTest::newRow("other counts characters")
                << u"custom"_qs << wide << parsed(wide, wideCut, wideCut);
        QTest::newRow("tool name is case-sensitive")
                << u"Bash"_qs << R"({"command":"ls"})"_j
                << parsed(R"({"command":"ls"})"_j, R"({"command":"ls"})"_j,
                          R"({"command":"ls"})"_j);

        // Known headers come first in a fixed order, then the remaining keys sorted by name, then
        // the body. In the Bcc list the empty string and the number 5 are dropped; nested JSON is
        // written compactly with sorted keys; an empty description adds no line.
        a = R"({"recipient_email":"a@x.org","cc":"b@x.org, c@x.org","bcc":["d@x.org","",5],)"
            R"("subject":"Hi","body":"Hello there","priority":2,"meta":{"z":1,"a":[true,null]},)"
            R"("description":"","alpha":"beta"})"_j;
        QTest::newRow("send email")
                << u"gmail_send_email"_qs << a
                << parsed(a, u"Send email to a@x.org: Hi"_qs,
                          u"To: a@x.org\nCc: b@x.org, c@x.org\nBcc: d@x.org\nSubject: Hi\n"
                          u"alpha: beta\nmeta: {\"a\":[true,null],\"z\":1}\npriority: 2\n"
                          u"Hello there"_qs,
                          false, true);
        a = R"({"subject":"Hi"})"_j;
        QTest::newRow("send email no recipient")
                << u"gmail_send_email"_qs << a
                << parsed(a, u"Send email"_qs, u"Subject: Hi"_qs, false, true);
        // A reply has its own headers: the thread id is one, but the subject is not, so it appears
        // under its plain key among the remaining arguments. The cc text is split at commas and
        // blank parts are dropped, which leaves one address.
        a = R"({"recipient_email":"a@x.org","thread_id":"t9","message_body":"Thanks",)"
            R"("subject":"Re","cc":" \t,e@x.org,"})"_j;
        QTest::newRow("reply")
                << u"gmail_reply_to_thread"_qs << a
                << parsed(a, u"Reply to a@x.org"_qs,
                          u"To: a@x.org\nCc: e@x.org\nThread: t9\nsubject: Re\nThanks"_qs, false,
                          true);
        // The last flag is set for the mail tools even when there is nothing to show.
        QTest::newRow("reply empty")
                << u"gmail_reply_to_thread"_qs << u"{}"_qs
                << parsed(u"{}"_qs, u"Reply to email thread"_qs, QString(), false, true);
        a = R"({"recipient_email":"a@x.org","description":"Tell Ann"})"_j;
        QTest::newRow("email described")
                << u"gmail_send_email"_qs << a
                << parsed(a, u"Tell Ann"_qs, u"To: a@x.org"_qs, true, true);
    }
    void approvalArgs()
    {
        QFETCH(QString, tool);
        QFETCH(QString, args);
        QFETCH(ParsedApprovalArgs, expected);
        const ParsedApprovalArgs actual = ApprovalArgsParser::parse(tool, args);
        QCOMPARE(actual.raw, expected.raw);
        QCOMPARE(actual.displayLabel, expected.displayLabel);
        QCOMPARE(actual.rawCommand, expected.rawCommand);
        QCOMPARE(actual.hasDescription, expected.hasDescription);
        QCOMPARE(actual.alwaysShowRaw, expected.alwaysShowRaw);
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("expected");
        // Stands for no message at all, as distinct from a message that is present but empty; both
        // lead to a text chosen by status.
        const std::optional<QString> none;
        // Leading space does not hide the agent's own prefix, and the text left after removing it
        // is trimmed on both sides.
        QTest::newRow("prefix removed")
                << u"a1"_qs << u"tool"_qs << std::optional<QString>(u" [a1] Reading files "_qs)
                << u"Reading files"_qs;
        QTest::newRow("other prefix kept")
                << u"a1"_qs << u"tool"_qs << std::optional<QString>(u"[a2] Reading"_qs)
                << u"[a2] Reading"_qs;
        // An empty agent name would make the prefix [], which must not be stripped.
        QTest::newRow("empty agent keeps prefix")
                << QString() << u"tool"_qs << std::optional<QString>(u"[] x"_qs) << u"[] x"_qs;
        // Trimming takes spaces and tabs but not line breaks.
        QTest::newRow("line breaks kept")
                << u"a1"_qs << u"tool"_qs << std::optional<QString>(u"\tdone\n"_qs) << u"done\n"_qs;
        QTest::newRow("blank message falls back")
                << u"a1"_qs << u"thinking"_qs << std::optional<QString>(u" \t "_qs)
                << u"Thinking\u2026"_qs;
        QTest::newRow("tool") << u"a1"_qs << u"tool"_qs << std::optional<QString>(QString())
                              << u"Calling tool\u2026"_qs;
        QTest::newRow("started") << u"a1"_qs << u"started"_qs << none << u"Working\u2026"_qs;
        QTest::newRow("complete") << u"a1"_qs << u"complete"_qs << none << u"Completed"_qs;
        QTest::newRow("processing")
                << u"a1"_qs << u"processing"_qs << none << u"Processing\u2026"_qs;
        QTest::newRow("unknown") << u"a1"_qs << u"Tool"_qs << none << u"Working\u2026"_qs;
    }
    void statusLine()
    {
        QFETCH(QString, agent);
        QFETCH(QString, status);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, expected);
        QCOMPARE(runStatusDisplayText(agent, status, message), expected);
    }

    void idleSeconds_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("idle for") << u"idle for 45s"_qs << std::optional<double>(45);
        QTest::newRow("bare") << u"waiting 12s"_qs << std::optional<double>(12);
        // A number after the word for is preferred even though 3s comes first; without that word a
        // bare number of seconds is accepted.
        QTest::newRow("for wins over earlier") << u"3s then for 7s"_qs << std::optional<double>(7);
        // The s that ends minutes does not make 45 a number of seconds.
        QTest::newRow("no seconds") << u"idle for 45 minutes"_qs << std::optional<double>();
        QTest::newRow("upper case S") << u"45S"_qs << std::optional<double>();
        QTest::newRow("empty") << QString() << std::optional<double>();
    }
    void idleSeconds()
    {
        QFETCH(QString, detail);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(RunStatusParsing::idleSeconds(detail), expected);
    }

    void retryAttempt_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("attempt 3 of 5") << u"attempt 3 of 5"_qs << std::optional<qint64>(3);
        QTest::newRow("inside text") << u"llm retry attempt 12"_qs << std::optional<qint64>(12);
        QTest::newRow("capital") << u"Attempt 3"_qs << std::optional<qint64>();
        // Twenty nines exceed the range of qint64, about 9.2 * 10^18; the result is none rather
        // than a clamped or wrapped number.
        QTest::newRow("too big") << u"attempt 99999999999999999999"_qs << std::optional<qint64>();
        QTest::newRow("none") << u"retrying"_qs << std::optional<qint64>();
    }
    void retryAttempt()
    {
        QFETCH(QString, detail);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(RunStatusParsing::retryAttempt(detail), expected);
    }

    void compaction()
    {
        using RunStatusParsing::CompactionStatus;
        QCOMPARE(RunStatusParsing::compactionStatus(u"compaction_started"_qs),
                 std::optional(CompactionStatus::started));
        QCOMPARE(RunStatusParsing::compactionStatus(u"compaction_finished"_qs),
                 std::optional(CompactionStatus::finished));
        QCOMPARE(RunStatusParsing::compactionStatus(u"Compaction_started"_qs),
                 std::optional<CompactionStatus>());
        QCOMPARE(RunStatusParsing::compactionStatus(u"idle_soft"_qs),
                 std::optional<CompactionStatus>());
    }

    void promptRotation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSet<QString>>("excluded");
        QTest::addColumn<int>("expectedSize");
        // Leaving out w1 removes the Web group, so two groups at most are left for the three ids
        // requested.
        QTest::newRow("two chips") << 3 << QSet<QString> {u"w1"_qs} << 2;
        QTest::newRow("all excluded")
                << 3 << QSet<QString> {u"m1"_qs, u"m2"_qs, u"c1"_qs, u"w1"_qs} << 0;
        QTest::newRow("count 0") << 0 << QSet<QString>() << 0;
        QTest::newRow("count negative") << -1 << QSet<QString>() << 0;
        QTest::newRow("one") << 1 << QSet<QString>() << 1;
        QTest::newRow("three chips") << 3 << QSet<QString>() << 3;
    }
    void promptRotation()
    {
        QFETCH(int, count);
        QFETCH(QSet<QString>, excluded);
        QFETCH(int, expectedSize);
        const QList<QPair<QString, Chip>> pool {{u"m1"_qs, Chip::Mail},
                                                {u"m2"_qs, Chip::Mail},
                                                {u"c1"_qs, Chip::Code},
                                                {u"w1"_qs, Chip::Web}};
        // A fixed seed gives the same number sequence in each test run, so a failure can be
        // repeated. Fifty rounds keep a faulty pick from passing on one lucky draw.
        std::mt19937 generator(7);
        for (int run = 0; run < 50; ++run) {
            const QStringList ids = PromptRotationPicker::pick(count, pool, excluded, generator);
            QCOMPARE(ids.size(), expectedSize);
            QSet<Chip> chips;
            for (const QString &id : ids) {
                QVERIFY(!excluded.contains(id));
                const auto it = std::find_if(pool.begin(), pool.end(),
                                             [&](const auto &p) { return p.first == id; });
                QVERIFY(it != pool.end());
                QVERIFY2(!chips.contains(it->second), "two ids of one chip");
                chips.insert(it->second);
            }
        }
    }

    // Every eligible id gets its turn: the shuffle is not stuck on pool order.
    void promptRotationIsRandom()
    {
        const QList<QPair<QString, Chip>> pool {
                {u"m1"_qs, Chip::Mail}, {u"m2"_qs, Chip::Mail}, {u"m3"_qs, Chip::Mail}};
        QHash<QString, int> seen;
        // Each id should come up about 100 times in 300 picks, with a standard deviation near 8.
        // The bar of more than 50 lies about six deviations lower, so a fair shuffle has
        // practically no chance of missing it. An empty pick would be counted under an empty
        // string by value(0) instead of stopping the test.
        for (int run = 0; run < 300; ++run)
            seen[PromptRotationPicker::pick(1, pool, {}, *QRandomGenerator::global()).value(0)]++;
        QCOMPARE(seen.size(), 3);
        for (int n : std::as_const(seen))
            QVERIFY(n > 50);
    }
};

QTEST_GUILESS_MAIN(TestRunStatus)
#include "tst_run_status.moc"
