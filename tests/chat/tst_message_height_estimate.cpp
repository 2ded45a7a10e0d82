// The native table's row-height estimate: columns by width, line counts,
// wide characters, block heights, approvals, attachments, citations, the
// editor and the caps on long content.
#include "chat/messagelist/MessageHeightEstimate.h"

#include <QTest>

using namespace vantor;
using namespace vantor::MessageHeightEstimate;

namespace {

Message estimateMessage(const QString &author, const QString &content)
{
    Message m;
    m.id = u"m1"_qs;
    m.author.id = author;
    m.content = content;
    return m;
}

// There is no line feed after the last line, because a trailing one would count as one more line.
// So repeatedLines(10) is exactly ten lines.
QString repeatedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << u"line"_qs;
    return lines.join(u'\n');
}

ParsedMarkdown markdownOf(const QString &text)
{
    return ParsedMarkdown::parse(text);
}

// The request id "r1" is the one the resolver in additions() answers for.
AgentAction approvalAction(const QString &args)
{
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    ApprovalInfo info;
    info.requestID = u"r1"_qs;
    info.tool = u"bash"_qs;
    info.args = args;
    action.approval = info;
    return action;
}

Attachment attachmentOf(Attachment::Kind kind)
{
    Attachment a;
    a.id = u"a"_qs;
    a.kind = kind;
    a.filename = u"f"_qs;
    return a;
}

} // namespace

// The expected heights are written out as numbers or sums, so a changed constant in the estimate
// shows up here as a failing row. Several tests share the same parts: 18 for a line, 8 after a
// block, 78 around an agent's text and 28 for content that is cut.
class TestMessageHeightEstimate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data()
    {
        // The figures fit (width - 72) / 8 rounded down, and never less than 20: 240 gives 168 / 8
        // = 21, 239 gives 20.875 and so 20, 800 gives 91. The person's own messages have 32 less
        // to use, so the same step to 21 comes at 272.
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("columns");
        QTest::newRow("zero width") << 0.0 << false << 20;
        QTest::newRow("239") << 239.0 << false << 20;
        QTest::newRow("240") << 240.0 << false << 21;
        QTest::newRow("local 271") << 271.0 << true << 20;
        QTest::newRow("local 272") << 272.0 << true << 21;
        QTest::newRow("800") << 800.0 << false << 91;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(bool, local);
        QFETCH(int, columns);
        QCOMPARE(columnsForWidth(width, local), columns);
    }

    void lineCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("lines");
        // Even an empty text takes one line, so no message has a height of zero lines.
        QTest::newRow("empty") << QString() << 20 << 1.0;
        QTest::newRow("blank line between") << u"a\n\nb"_qs << 20 << 3.0;
        // A line feed at the end opens another, empty line.
        QTest::newRow("trailing line feed") << u"a\n"_qs << 20 << 2.0;
        // A wide character takes two columns: ten fill 20 exactly, eleven need 22 and wrap.
        QTest::newRow("ten ideographs") << QString(10, QChar(0x4E00)) << 20 << 1.0;
        QTest::newRow("eleven ideographs") << QString(11, QChar(0x4E00)) << 20 << 2.0;
        QTest::newRow("21 ascii") << QString(21, u'x') << 20 << 2.0;
        // U+20000, outside the basic plane, is wide too.
        QTest::newRow("astral wide") << QString::fromUcs4(U"\U00020000\U00020000") << 3 << 2.0;
    }
    void lineCounts()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(double, lines);
        // For the astral row, two wide characters need 4 columns and 3 are there, hence two lines.
        // Taken as narrow ones they would fit on a single line.
        QCOMPARE(estimatedLineCount(text, columns), lines);
    }

    void blocks_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<double>("height");
        // One line of 18 and the 8 that follow a block. The two bullets come out the same way: 2 *
        // 18 + 4 between them + 8 = 48.
        QTest::newRow("one-line paragraph") << u"hello"_qs << 26.0;
        QTest::newRow("H1 of one line") << u"# Title"_qs << 36.0;
        QTest::newRow("H3 of one line") << u"### Title"_qs << 30.0;
        // Fits a row of 25, a line of 0.5 and the 8 after the block. Two body rows give 3 * 25 + 2
        // * 0.5 + 8 = 84.
        QTest::newRow("table without rows") << u"| a | b |\n|---|---|"_qs << 33.5;
        QTest::newRow("table of two rows")
                << u"| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |"_qs << 84.0;
        QTest::newRow("rule") << u"---"_qs << 16.5;
        QTest::newRow("empty code block") << u"```\n```"_qs << 54.0;
        QTest::newRow("two bullets") << u"- a\n- b"_qs << 48.0;
        QTest::newRow("quote") << u"> q"_qs << 30.0;
    }
    void blocks()
    {
        QFETCH(QString, markdown);
        QFETCH(double, height);
        const ParsedMarkdown parsed = markdownOf(markdown);
        // Just the first block is measured below, so a sample that parsed into two would give a
        // misleading height.
        QCOMPARE(parsed.blocks.size(), 1);
        // At 40 columns each sample line stays unwrapped, so the heights depend on the kind of
        // block alone.
        QCOMPARE(estimatedBlockHeight(parsed.blocks.first(), 40), height);
    }

    void headingLevelsAreClamped()
    {
        // Built by hand, since markdown itself has no headings beyond levels 1 to 6. Level 9 is
        // taken as 6, and 0 as 1, whose height for one line is 36.
        ParsedMarkdownBlock deep {ParsedMarkdownBlock::Heading {9, StyledText::plain(u"x"_qs)}};
        ParsedMarkdownBlock six {ParsedMarkdownBlock::Heading {6, StyledText::plain(u"x"_qs)}};
        ParsedMarkdownBlock zero {ParsedMarkdownBlock::Heading {0, StyledText::plain(u"x"_qs)}};
        QCOMPARE(estimatedBlockHeight(deep, 40), estimatedBlockHeight(six, 40));
        QCOMPARE(estimatedBlockHeight(zero, 40), 36.0);
    }

    void listsCountThirtyItems()
    {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += u"- item\n"_qs;
        const ParsedMarkdown parsed = markdownOf(text);
        // Thirty lines, the 29 gaps between them and the spacing after the block: 540 + 116 + 8 =
        // 664. The ten items left out add nothing.
        QCOMPARE(estimatedBlockHeight(parsed.blocks.first(), 40), 30 * 18 + 29 * 4 + 8.0);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("rendered");
        QTest::addColumn<double>("height");
        // The person's own text counts 20 a line: 66 + 20 = 86 for one line and 66 + 200 = 266 for
        // ten. The eleventh line is not counted; it adds 28 instead, which gives 294.
        QTest::newRow("local hi") << u"local"_qs << u"hi"_qs << false << 86.0;
        QTest::newRow("local 11 lines") << u"local"_qs << repeatedLines(11) << false << 294.0;
        QTest::newRow("local 10 lines") << u"local"_qs << repeatedLines(10) << false << 266.0;
        // An empty text still counts as one line: 18 + 78 = 96. The rendered paragraph below gives
        // the same, since the spacing after the last block is taken off.
        QTest::newRow("agent empty") << u"agent-a"_qs << QString() << false << 96.0;
        QTest::newRow("agent one paragraph") << u"agent-a"_qs << u"hello"_qs << true << 96.0;
        // 1,001 three-byte characters: 3,003 bytes, fewer than 3,000 lines' worth.
        QTest::newRow("long by bytes") << u"agent-a"_qs << QString(1001, QChar(0x20AC)) << false
                                       << std::min(std::ceil(1001 / 20.0), 120.0) * 18 + 78 + 28;
    }
    void messages()
    {
        QFETCH(QString, author);
        QFETCH(QString, content);
        QFETCH(bool, rendered);
        QFETCH(double, height);
        const Message m = estimateMessage(author, content);
        const ParsedMarkdown parsed = markdownOf(content);
        Inputs inputs;
        inputs.message = &m;
        // Narrow enough for the smallest column count, 20, which is the divisor in the long row:
        // 1001 / 20 rounds up to 51 lines.
        inputs.tableWidth = 200;
        // Without a rendered form the height comes from the raw content.
        inputs.rendered = rendered ? &parsed : nullptr;
        QCOMPARE(estimatedHeight(inputs), height);
    }

    void manyBlocksCountTwentyAndAdd28()
    {
        QStringList paragraphs;
        for (int i = 0; i < 25; ++i)
            paragraphs << u"p"_qs;
        const Message m = estimateMessage(u"agent-a"_qs, paragraphs.join(u"\n\n"_qs));
        const ParsedMarkdown parsed = markdownOf(m.content);
        QCOMPARE(parsed.blocks.size(), 25);
        Inputs inputs;
        inputs.message = &m;
        inputs.rendered = &parsed;
        // Twenty of the 25 blocks are counted, less the spacing after the last one, plus the frame
        // and the 28 for what is cut: 520 - 8 + 78 + 28 = 618.
        QCOMPARE(estimatedHeight(inputs), 20 * 26 - 8 + 78 + 28.0);
    }

    void editorDrafts_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<double>("height");
        // The heights follow the draft: 80 and 20 for each line, up to ten lines. Three lines give
        // 140, and fifteen stop at 80 + 200 = 280.
        QTest::newRow("one line") << u"x"_qs << 100.0;
        QTest::newRow("three lines") << u"a\nb\nc"_qs << 140.0;
        QTest::newRow("fifteen lines") << repeatedLines(15) << 280.0;
    }
    void editorDrafts()
    {
        QFETCH(QString, draft);
        QFETCH(double, height);
        Message m = estimateMessage(u"local"_qs, u"hi"_qs);
        m.attachments = QList<Attachment> {attachmentOf(Attachment::Kind::image)};
        Inputs inputs;
        inputs.message = &m;
        inputs.draft = draft;
        inputs.citationCount = 2;
        QCOMPARE(estimatedHeight(inputs), height);
    }

    void additions_data()
    {
        // "added" is the difference from the same message with nothing attached, so the text and
        // the frame cancel out.
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("citations");
        QTest::addColumn<bool>("approval");
        QTest::addColumn<double>("added");
        // An answered approval is 16 lower than an open one, 126 against 142. In an agent's
        // message an open one adds 8 more, 150.
        QTest::newRow("approval answered, local")
                << u"local"_qs << true << 0 << 0 << 0 << true << 126.0;
        QTest::newRow("approval open, local")
                << u"local"_qs << false << 0 << 0 << 0 << true << 142.0;
        QTest::newRow("approval open, agent")
                << u"agent-a"_qs << false << 0 << 0 << 0 << true << 150.0;
        QTest::newRow("two images and a file")
                << u"local"_qs << false << 2 << 1 << 0 << false << 252.0;
        QTest::newRow("citations local") << u"local"_qs << false << 0 << 0 << 3 << false << 34.0;
        QTest::newRow("citations agent") << u"agent-a"_qs << false << 0 << 0 << 1 << false << 38.0;
    }
    void additions()
    {
        QFETCH(QString, author);
        QFETCH(bool, answered);
        QFETCH(int, images);
        QFETCH(int, files);
        QFETCH(int, citations);
        QFETCH(bool, approval);
        QFETCH(double, added);
        const Message plain = estimateMessage(author, u"hi"_qs);
        // Copied from the plain message, so that the two differ in nothing but what the row adds.
        Message m = plain;
        if (approval)
            m.agentAction = approvalAction(QString());
        if (images + files > 0) {
            QList<Attachment> list;
            for (int i = 0; i < images; ++i)
                list << attachmentOf(Attachment::Kind::image);
            for (int i = 0; i < files; ++i)
                list << attachmentOf(Attachment::Kind::fileRef);
            m.attachments = list;
        }
        Inputs base;
        base.message = &plain;
        Inputs inputs;
        inputs.message = &m;
        inputs.citationCount = citations;
        // Answers for the one request id the tests use; any other id would count as open.
        inputs.isApprovalResolved = [answered](const QString &id) {
            return answered && id == u"r1";
        };
        QCOMPARE(estimatedHeight(inputs) - estimatedHeight(base), added);
    }

    void approvalBodies_data()
    {
        QTest::addColumn<int>("argsLength");
        QTest::addColumn<double>("height");
        // The sum is 142, the same as the open approval in additions(), whose arguments are empty:
        // no arguments and one line of them take equal room.
        QTest::newRow("one line") << 14 << 14 + 16 + 60 + 52.0;
        // Five thousand characters raise the body from 30 to 128 and no further, so long arguments
        // cannot stretch the row without limit.
        QTest::newRow("capped at 200 characters") << 5000 << 128 + 60 + 52.0;
    }
    void approvalBodies()
    {
        QFETCH(int, argsLength);
        QFETCH(double, height);
        ApprovalInfo info;
        info.args = QString(argsLength, u'a');
        QCOMPARE(estimatedApprovalHeight(info, 20, false), height);
    }

    void otherActionsAdd32()
    {
        Message m = estimateMessage(u"agent-a"_qs, u"hi"_qs);
        AgentAction progress;
        progress.type = AgentAction::ActionType::progress;
        m.agentAction = progress;
        Inputs inputs;
        inputs.message = &m;
        // 96 is the agent's message of one line, 32 the action and 8 the same extra an approval
        // gets in an agent's message.
        QCOMPARE(estimatedHeight(inputs), 96 + 32 + 8.0);
        // An approval without its info counts as any other action.
        progress.type = AgentAction::ActionType::approval;
        // The message holds a copy of the action, so the new type takes effect only once it is
        // assigned again.
        m.agentAction = progress;
        QCOMPARE(estimatedHeight(inputs), 96 + 32 + 8.0);
    }

    void hundredThousandCharacters()
    {
        const Message m = estimateMessage(u"agent-a"_qs, QString(100000, u'x'));
        Inputs inputs;
        inputs.message = &m;
        // At most 120 lines are counted, however long the text: 2160 + 78 + 28 = 2266.
        QCOMPARE(estimatedHeight(inputs), 120 * 18 + 78 + 28.0);
        QCOMPARE(utf8Length(QString(3, QChar(0x20AC))), 9);
        // One character stored as two UTF-16 units is 4 bytes in UTF-8; counting the units one by
        // one would give a wrong length.
        QCOMPARE(utf8Length(QString::fromUcs4(U"\U0001F600")), 4);
    }
};

QTEST_GUILESS_MAIN(TestMessageHeightEstimate)
#include "tst_message_height_estimate.moc"
