// The pure helpers of turn streaming: tool blocks of a transcript, byte and
// character cuts, titles, ids, roles, merge signatures and event texts.
#include "chat/streaming/EventTextHelpers.h"
#include "chat/streaming/TranscriptHelpers.h"

#include <QTest>

using namespace vantor;
using H = TranscriptHelpers;
using T = EventTextHelpers;

namespace {

// A fixed instant, so that end stamps can be compared exactly: a block built closed ends at kStart
// plus 1 s, and the close under test uses plus 9 s.
const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);

// The id comes from the name alone, so two entries of one tool share it, as the two "read" entries
// do in runningToolBlockLookup. Leaving out useID keeps toolUseId absent, which the lookup treats
// differently from an id that does not match.
ToolEntrySnapshot entry(const QString &name, ToolRunStatus status,
                        std::optional<QString> useID = std::nullopt)
{
    ToolEntrySnapshot e;
    e.id = name + u"#0";
    e.name = name;
    e.status = status;
    e.toolUseId = std::move(useID);
    return e;
}

// The message and its block share one id. A block counts as open as long as endedAt is unset; the
// statuses of the tools in it play no part, so a closed block can still hold a running entry.
Message blockMessage(const QString &id, QList<ToolEntrySnapshot> tools, bool open = true)
{
    Message m;
    m.id = id;
    m.author.id = u"agent-w"_qs;
    ToolBlockSnapshot block;
    block.id = id;
    block.tools = std::move(tools);
    block.startedAt = kStart;
    if (!open)
        block.endedAt = kStart.addSecs(1);
    m.toolBlock = block;
    return m;
}

// Only the author and the text are filled in. With no tool block and no agent action, the role can
// come only from author.id and author.name, and the merge signature takes its plain form.
Message authored(const QString &id, const QString &name, const QString &content = {})
{
    Message m;
    m.author.id = id;
    m.author.name = name;
    m.content = content;
    return m;
}

// The action's type is set in every case, the request's details only for an approval or a question
// with withInfo on. The author agent-w and the content "text" are fixed because they turn up in
// the fallback signature as "assistant|text".
Message card(AgentAction::ActionType type, const QString &requestID, bool withInfo = true)
{
    Message m = authored(u"agent-w"_qs, u"W"_qs, u"text"_qs);
    AgentAction action;
    action.type = type;
    if (withInfo && type == AgentAction::ActionType::approval)
        action.approval = ApprovalInfo {requestID, u"bash"_qs, u"{}"_qs, {}};
    if (withInfo && type == AgentAction::ActionType::question)
        action.question = QuestionInfo {requestID, {}, std::nullopt};
    m.agentAction = action;
    return m;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The helpers are called as static
// functions on local values, so no test depends on another having run before it.
class TestStreamingHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lookup looks at the last message and no further back. Block b1 is open at index 0 but
    // text follows it, and b2 is last but already closed, so both give nothing. Only b3, open and
    // last at index 3, is found.
    void openToolBlockAtTheEnd()
    {
        QList<Message> messages;
        QVERIFY(!H::lastOpenToolBlockIndex(messages));
        messages = {blockMessage(u"b1"_qs, {}), authored(u"agent-w"_qs, u"W"_qs)};
        QVERIFY(!H::lastOpenToolBlockIndex(messages));
        messages.append(blockMessage(u"b2"_qs, {}, false));
        QVERIFY(!H::lastOpenToolBlockIndex(messages));

        Message open = blockMessage(u"b3"_qs, {entry(u"read"_qs, ToolRunStatus::running)});
        // Usage and attachments are set here so that the close has something to clear. The content
        // is set for the opposite reason: it has to survive the close, as the tool entry in the
        // block does.
        open.usage = UsageInfo {};
        open.attachments = QList<Attachment> {};
        open.content = u"kept"_qs;
        messages.append(open);
        QCOMPARE(H::lastOpenToolBlockIndex(messages), std::optional<qsizetype>(3));

        const QDateTime end = kStart.addSecs(9);
        H::endTrailingToolBlock(messages, end);
        // Fetched after the close, because endTrailingToolBlock edits the list in place and the
        // element has to be read in its new state.
        const Message &closed = messages.at(3);
        QCOMPARE(closed.toolBlock->endedAt, std::optional(end));
        QCOMPARE(closed.content, u"kept"_qs);
        QCOMPARE(closed.toolBlock->tools.size(), 1);
        QVERIFY(!closed.usage && !closed.attachments && !closed.agentAction);
        // Nothing open any more: a second close changes nothing.
        H::endTrailingToolBlock(messages, end.addSecs(5));
        // The second call brought an end of plus 14 s. The stamp stays at plus 9 s, since a closed
        // block is no longer the open one at the end, so closing twice does no harm.
        QCOMPARE(messages.at(3).toolBlock->endedAt, std::optional(end));
    }

    // The status handed to the lookup is the one the event reports, not the one an entry must
    // have. Entries are matched while they are still running, and the result is the index of the
    // message that holds them.
    void runningToolBlockLookup()
    {
        // The turn before ended with a call that never reported: its end
        // closed the block, with the call in it still marked running.
        const QList<Message> messages {
                blockMessage(u"old"_qs, {entry(u"grep"_qs, ToolRunStatus::running)}, false),
                authored(u"local"_qs, u"Me"_qs, u"next question"_qs),
                blockMessage(u"b1"_qs, {entry(u"read"_qs, ToolRunStatus::running, u"t1"_qs)}),
                blockMessage(u"b2"_qs,
                             {entry(u"read"_qs, ToolRunStatus::completed),
                              entry(u"bash"_qs, ToolRunStatus::running)}),
                blockMessage(u"b3"_qs, {entry(u"edit"_qs, ToolRunStatus::running)}, false),
        };
        // Binds the list, whose indices are: 0 the old closed block, 1 the person's message, 2 b1,
        // 3 b2, 4 the closed b3.
        const auto find = [&](const QString &name, ToolRunStatus status,
                              std::optional<QString> useID = std::nullopt) {
            return H::runningToolBlockIndex(messages, name, status, useID);
        };
        // A bash call is running in b2, but an event that itself says "running" finishes nothing,
        // so there is no block to look up.
        QVERIFY(!find(u"bash"_qs, ToolRunStatus::running));
        QCOMPARE(find(u"bash"_qs, ToolRunStatus::completed), std::optional<qsizetype>(3));
        // With a use id on both sides the ids have to agree: t1 leads to b1. The event in the next
        // check has no use id, so the name decides, and the "read" in b2 is passed over because it
        // has completed already. That leaves index 2 again.
        QCOMPARE(find(u"read"_qs, ToolRunStatus::completed, u"t1"_qs), std::optional<qsizetype>(2));
        // By name; an entry without a use id never matches an event with one.
        QCOMPARE(find(u"read"_qs, ToolRunStatus::denied), std::optional<qsizetype>(2));
        // The bash call in b2 would fit by name. The event carries t9 and the entry has no id, so
        // the result is not put on a call it may not belong to.
        QVERIFY(!find(u"bash"_qs, ToolRunStatus::completed, u"t9"_qs));
        // Closed blocks and the previous turn are out of reach.
        QVERIFY(!find(u"edit"_qs, ToolRunStatus::completed));
        // The grep entry is still marked running, but that is not enough: its block has an end
        // stamp.
        QVERIFY(!find(u"grep"_qs, ToolRunStatus::completed));

        // A message the person sent into the running turn does not hide the
        // call it runs: its result still completes it where it is.
        const QList<Message> taken {
                authored(u"local"_qs, u"Me"_qs, u"question"_qs),
                blockMessage(u"b1"_qs, {entry(u"grep"_qs, ToolRunStatus::running, u"t1"_qs)}),
                authored(u"local"_qs, u"Me"_qs, u"and look in docs too"_qs),
        };
        // Index 1 is found although another message comes after it. lastOpenToolBlockIndex would
        // return nothing for this list, because it accepts only the last message.
        QCOMPARE(H::runningToolBlockIndex(taken, u"grep"_qs, ToolRunStatus::completed, u"t1"_qs),
                 std::optional<qsizetype>(1));
    }

    // The budget counts UTF-8 bytes, but a cut may fall only between whole characters as a reader
    // sees them. The result can therefore be shorter than the budget.
    void utf8ByteBudget_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("expected");
        // Three emoji of 4 bytes and two joiners of 3 bytes make 12 + 6 = 18. With "ab" in front
        // that is 20 bytes: a budget of 19 drops the whole sequence, while 20 keeps it and drops
        // only the "c".
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs; // 18 bytes
        QTest::newRow("zero") << u"abc"_qs << 0 << QString();
        QTest::newRow("negative") << u"abc"_qs << -4 << QString();
        QTest::newRow("fits") << u"héllo"_qs << 6 << u"héllo"_qs;
        // Each letter takes 2 bytes. A budget of 3 holds one letter and half of the next, so one
        // is kept.
        QTest::newRow("two-byte letters") << u"éàü"_qs << 3 << u"é"_qs;
        // The "e" and its combining accent form one character of 1 + 2 bytes. After the "a" only 2
        // bytes are left, and keeping the bare "e" would change the letter, so both go.
        QTest::newRow("combining mark kept whole") << u"ae\u0301x"_qs << 3 << u"a"_qs;
        QTest::newRow("emoji sequence never split") << QString(u"ab" + family) << 19 << u"ab"_qs;
        QTest::newRow("emoji sequence fits")
                << QString(u"ab" + family + u"c") << 20 << QString(u"ab" + family);
        // The line break counts as one character of 2 bytes. One byte is left after the "a", and a
        // lone CR must not remain.
        QTest::newRow("CR LF is one character") << u"a\r\nb"_qs << 2 << u"a"_qs;
        // Three bytes per character: two take 6 of the 7 bytes, and the last byte stays unused.
        QTest::newRow("CJK") << u"漢字テキスト"_qs << 7 << u"漢字"_qs;
    }

    void utf8ByteBudget()
    {
        QFETCH(QString, text);
        QFETCH(int, budget);
        QFETCH(QString, expected);
        const QString cut = H::truncatedToUTF8Bytes(text, budget);
        QCOMPARE(cut, expected);
        // The negative row needs the max: its result is 0 bytes long, which is not <= -4.
        QVERIFY(cut.toUtf8().size() <= std::max(budget, 0));
    }

    // The text is 10,000 bytes long, far above the budget. Since 4096 is a multiple of the
    // letter's 2 bytes, exactly 2048 letters fit and the size can be checked for equality: a cut
    // that stops early fails as well as one that goes over.
    void largeTextCutStaysWithinBudget()
    {
        const QString text = u"é"_qs.repeated(5000);
        const QString cut = H::truncatedToUTF8Bytes(text, 4096);
        QCOMPARE(cut.toUtf8().size(), 4096);
        QCOMPARE(H::truncatedToUTF8Bytes(u"short"_qs, 4096), u"short"_qs);
    }

    // The second argument is the event's denied flag, and it outweighs the word: "completed" with
    // the flag set still gives denied. Without the flag the word decides.
    void statusWords()
    {
        QCOMPARE(H::toolRunStatusForEvent(u"completed"_qs, true), ToolRunStatus::denied);
        QCOMPARE(H::toolRunStatusForEvent(u"completed"_qs, false), ToolRunStatus::completed);
        QCOMPARE(H::toolRunStatusForEvent(u"denied"_qs, false), ToolRunStatus::denied);
        // Words are compared with their case. One that is not recognised, "error" included, leaves
        // the call running instead of ending it.
        QCOMPARE(H::toolRunStatusForEvent(u"Completed"_qs, false), ToolRunStatus::running);
        QCOMPARE(H::toolRunStatusForEvent(u"error"_qs, false), ToolRunStatus::running);
    }

    // Known codes become a sentence for the person; for others the caller's fallback comes back
    // unchanged. The sentences are compared in full, so a limit changed in the wording, such as
    // the 100 annotations, has to change here too.
    void conversationErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("too many") << u"conversation_replies_too_many"_qs
                                  << u"Too many annotations — the limit is 100 per message."_qs;
        QTest::newRow("quote") << u"conversation_reply_quote_too_long"_qs
                               << u"A selected passage is too long (max 8,000 characters)."_qs;
        QTest::newRow("comment") << u"conversation_reply_comment_too_long"_qs
                                 << u"A reply is too long (max 2,000 characters)."_qs;
        QTest::newRow("malformed")
                << u"conversation_replies_malformed"_qs
                << u"The annotations could not be read. Re-select the text and try again."_qs;
        QTest::newRow("agent") << u"agent_not_found"_qs << u"That agent no longer exists."_qs;
        QTest::newRow("unknown") << u"rate_limited"_qs << u"fallback"_qs;
        QTest::newRow("empty") << QString() << u"fallback"_qs;
    }

    void conversationErrors()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(H::conversationErrorMessage(code, u"fallback"_qs), expected);
    }

    // A title is trimmed first. If nothing is left, or only "new session" in whatever case, it
    // counts as no title. Other titles come back in their trimmed form, not as they were passed
    // in.
    void titles()
    {
        QVERIFY(!H::meaningfulSessionTitle(std::nullopt));
        QVERIFY(!H::meaningfulSessionTitle(u"  nEw sEssion \n"_qs));
        QVERIFY(!H::meaningfulSessionTitle(u" \t"_qs));
        QCOMPARE(H::meaningfulSessionTitle(u"  Plan a trip\n"_qs),
                 std::optional(u"Plan a trip"_qs));
    }

    void numberedIDs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("base");
        // -1 can stand for "absent" because a number that is found is never below zero; S-0 gives
        // a real 0.
        QTest::addColumn<qint64>("expected"); // -1: absent
        QTest::newRow("number") << u"S-12"_qs << u"S"_qs << qint64(12);
        QTest::newRow("zero") << u"S-0"_qs << u"S"_qs << qint64(0);
        QTest::newRow("hyphen alone") << u"S-"_qs << u"S"_qs << qint64(-1);
        // The hyphen has to follow the base directly. "Sx-3" begins with "S", but the next
        // character is "x", so it belongs to another id.
        QTest::newRow("letter before hyphen") << u"Sx-3"_qs << u"S"_qs << qint64(-1);
        QTest::newRow("empty base") << u"S-3"_qs << QString() << qint64(-1);
        // What remains after "S-" is "-3". A signed number parse would accept that, as it would
        // "+3" in the next row, so the suffix has to consist of digits only.
        QTest::newRow("negative sign") << u"S--3"_qs << u"S"_qs << qint64(-1);
        QTest::newRow("plus sign") << u"S-+3"_qs << u"S"_qs << qint64(-1);
        QTest::newRow("not a number") << u"S-3a"_qs << u"S"_qs << qint64(-1);
        QTest::newRow("space") << u"S- 3"_qs << u"S"_qs << qint64(-1);
        // Twenty digits are beyond the qint64 limit of about 9.2 * 10^18. The result is then
        // absent, not a wrapped or capped number.
        QTest::newRow("overflow") << u"S-99999999999999999999"_qs << u"S"_qs << qint64(-1);
        // The base has hyphens of its own, so the text cannot be split at the first one. Taking
        // off "a-b-c" and one hyphen leaves 41.
        QTest::newRow("session id with hyphens") << u"a-b-c-41"_qs << u"a-b-c"_qs << qint64(41);
    }

    void numberedIDs()
    {
        QFETCH(QString, text);
        QFETCH(QString, base);
        QFETCH(qint64, expected);
        const std::optional<qint64> n =
                H::numberedSuffix(text, base.isNull() ? std::nullopt : std::optional(base));
        // value_or alone could not tell an absent number from a returned -1, so the next line
        // checks for presence as well.
        QCOMPARE(n.value_or(-1), expected);
        QCOMPARE(n.has_value(), expected >= 0);
    }

    // "S-3" ends in a usable number, but with no base to compare against it is not known whose
    // number it is, so none is returned.
    void absentBaseGivesNoNumber() { QVERIFY(!H::numberedSuffix(u"S-3"_qs, std::nullopt)); }

    void rolesAndMergeSignatures()
    {
        // The author's id and name are trimmed and compared without regard to case, and either of
        // them can settle the role. An author that matches neither the system nor the user words
        // is the assistant.
        QCOMPARE(H::transcriptRoleName(authored(u" System "_qs, u"x"_qs)), u"system"_qs);
        QCOMPARE(H::transcriptRoleName(authored(u"agent"_qs, u"SYSTEM"_qs)), u"system"_qs);
        QCOMPARE(H::transcriptRoleName(authored(u"Me"_qs, u"Ana"_qs)), u"user"_qs);
        QCOMPARE(H::transcriptRoleName(authored(u"x"_qs, u" You "_qs)), u"user"_qs);
        // The desktop user's own id with a display name is not recognised.
        QCOMPARE(H::transcriptRoleName(authored(u"local"_qs, u"Ana"_qs)), u"assistant"_qs);

        // With details present, the signature is the kind and the request id. Text and author stay
        // out of it, so two copies of one request match even when their wording differs.
        QCOMPARE(H::messageMergeSignature(card(AgentAction::ActionType::approval, u"r1"_qs)),
                 u"approval:r1"_qs);
        QCOMPARE(H::messageMergeSignature(card(AgentAction::ActionType::question, u"q1"_qs)),
                 u"question:q1"_qs);
        // Without the details there is no request id to go by. The type, the role and the text
        // then stand in for it, so cards with different texts stay apart.
        QCOMPARE(H::messageMergeSignature(card(AgentAction::ActionType::approval, u"r1"_qs, false)),
                 u"action:approval|assistant|text"_qs);
        // A tool execution takes this form too: card() gives it no details, and the request id
        // passed in is ignored.
        QCOMPARE(H::messageMergeSignature(card(AgentAction::ActionType::toolExecution, {})),
                 u"action:toolExecution|assistant|text"_qs);
        QCOMPARE(H::messageMergeSignature(authored(u"user"_qs, u"Ana"_qs, u"hi"_qs)),
                 u"message|user|hi"_qs);
    }

    void boundedIDMemory()
    {
        // The set answers whether an id is known, the list keeps the ids from oldest to newest.
        // Both have to change together, which is why each call takes the two of them.
        QSet<QString> set;
        QStringList order;
        QStringList evicted;
        // With a limit of 2: a, b gives [a, b]; the second a moves to the end, [b, a]; c then
        // pushes out the oldest, b, and leaves [a, c]. Had the repeat not renewed a, a would have
        // gone instead.
        for (const QString &id : {u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs})
            evicted += H::rememberInBoundedSet(id, set, order, 2);
        // What goes is named, for what is kept beside it.
        QCOMPARE(evicted, QStringList {u"b"_qs});
        QCOMPARE(set, (QSet<QString> {u"a"_qs, u"c"_qs}));
        QCOMPARE(order, (QStringList {u"a"_qs, u"c"_qs}));
        // An empty id is not remembered. Otherwise it would take one of the two places and push
        // out "a".
        H::rememberInBoundedSet({}, set, order, 2);
        QCOMPARE(order.size(), 2);
        // The return value says whether the id was there. An unknown id leaves the list as it was.
        QVERIFY(!H::removeFromBoundedIDSet(u"zz"_qs, set, order));
        QCOMPARE(order.size(), 2);
        QVERIFY(H::removeFromBoundedIDSet(u"a"_qs, set, order));
        QCOMPARE(order, QStringList {u"c"_qs});
    }

    // The limit counts the characters of the text, and the ellipsis comes on top of it. Runs of
    // blanks, tabs and line breaks are reduced to one space before the length is measured.
    void previews()
    {
        QCOMPARE(T::collapsedPreview(u"  one \t two\n\n three  "_qs, 220), u"one two three"_qs);
        // 220 characters fit exactly and get no ellipsis. One more gives 220 characters and the
        // ellipsis, 221 in all.
        const QString exact = QString(u'x').repeated(220);
        QCOMPARE(T::collapsedPreview(exact, 220), exact);
        QCOMPARE(T::collapsedPreview(exact + u'y', 220), QString(exact + u"…"));
        // Characters, not code units: a flag is one character.
        QCOMPARE(T::collapsedPreview(u"\U0001F1EF\U0001F1F5ab"_qs, 1), u"\U0001F1EF\U0001F1F5…"_qs);

        // An empty first line gives an empty preview; the search does not go on to "later".
        QCOMPARE(T::firstLinePreview(u"\nlater"_qs, 100), QString());
        // The padding is taken off the line after it has been separated from the rest.
        QCOMPARE(T::firstLinePreview(u"   padded  \nrest"_qs, 100), u"padded"_qs);
        QCOMPARE(T::firstLinePreview(QString(u'a').repeated(150), 100),
                 QString(QString(u'a').repeated(100) + u"…"));
    }

    void tagsSourcesAndNames()
    {
        // Here the tag has to match exactly, case included, unlike the channel names below, which
        // are trimmed and compared without case.
        QCOMPARE(T::islandSourceTag(u"schedule"_qs), std::optional(u"schedule"_qs));
        QVERIFY(!T::islandSourceTag(u"Schedule"_qs));
        QVERIFY(!T::islandSourceTag(std::nullopt));

        // QVERIFY2 prints the source, since the loop would otherwise not show which name failed.
        for (const QString &source :
             {u" Slack "_qs, u"wecom"_qs, u"FEISHU"_qs, u"lark"_qs, u"line"_qs, u"wechat"_qs,
              u"telegram"_qs, u"teams"_qs, u"discord"_qs})
            QVERIFY2(T::isMessagingChannelSource(source), qPrintable(source));
        for (const QString &source : {QString(), u"dadeziz"_qs, u"schedule"_qs, u"email"_qs})
            QVERIFY2(!T::isMessagingChannelSource(source), qPrintable(source));

        // The separator is written only when there is a detail, so an empty or absent one leaves
        // no trailing dot.
        QCOMPARE(T::activityText(u"bash"_qs, u"ls -la"_qs), u"bash · ls -la"_qs);
        QCOMPARE(T::activityText(u"bash"_qs, QString()), u"bash"_qs);
        QCOMPARE(T::activityText(u"bash"_qs, std::nullopt), u"bash"_qs);

        // "default" in whatever case, with or without blanks around it, says no more than having
        // no name at all. A real name is trimmed but keeps its case.
        QVERIFY(!T::explicitAgentName(u"  DEFAULT "_qs));
        QVERIFY(!T::explicitAgentName(u"  "_qs));
        QVERIFY(!T::explicitAgentName(std::nullopt));
        QCOMPARE(T::explicitAgentName(u" Writer "_qs), std::optional(u"Writer"_qs));
    }

    // A running call's line reads its arguments as the transcript's step
    // does: never their JSON.
    void toolActivityTexts_data()
    {
        QTest::addColumn<QString>("tool");
        // Qt Test compares the type of each value with that of its column, so the texts in the
        // rows are wrapped in std::optional and not passed as bare strings.
        QTest::addColumn<std::optional<QString>>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("no arguments")
                << u"web_search"_qs << std::optional<QString>() << u"web_search"_qs;
        QTest::newRow("blank arguments") << u"think"_qs << std::optional(u" "_qs) << u"think"_qs;
        // Plain values are written as "key: value" and joined by the same dot that follows the
        // tool's name.
        QTest::newRow("plain arguments by name")
                << u"computer"_qs
                << std::optional(u"{\"action\":\"type_text\",\"app\":\"Mail\"}"_qs)
                << u"computer · action: type_text · app: Mail"_qs;
        // The command stands without its key, since it says by itself what the call does.
        QTest::newRow("a command") << u"bash"_qs << std::optional(u"{\"command\":\"ls -la\"}"_qs)
                                   << u"bash · ls -la"_qs;
        // The question is taken out of the nested list, and its own text is preferred to the
        // header "Colour".
        QTest::newRow("a question's text")
                << u"ask_user"_qs
                << std::optional(
                           u"{\"questions\":[{\"header\":\"Colour\",\"question\":\"Which colour?\"}]}"_qs)
                << u"ask_user · Which colour?"_qs;
        // The only value is a list of numbers, which has no plain form. The name then stands
        // alone; the JSON is not used as a stopgap.
        QTest::newRow("nothing plain")
                << u"plan"_qs << std::optional(u"{\"steps\":[1,2]}"_qs) << u"plan"_qs;
        // Arguments that do not parse as JSON are shown as they are.
        QTest::newRow("not JSON") << u"bash"_qs << std::optional(u"echo hi"_qs)
                                  << u"bash · echo hi"_qs;
    }
    void toolActivityTexts()
    {
        QFETCH(QString, tool);
        QFETCH(std::optional<QString>, arguments);
        QFETCH(QString, line);
        QCOMPARE(T::toolActivityText(tool, arguments), line);
    }

    // The text is picked in steps: the trimmed question, then the header if the question is blank,
    // then a general sentence if both are.
    void questionBodies()
    {
        Question q;
        q.question = u"  Which file?  "_qs;
        q.header = u"File"_qs;
        QCOMPARE(T::questionNotificationBody({q}), u"Which file?"_qs);
        q.question = u"   "_qs;
        QCOMPARE(T::questionNotificationBody({q}), u"File"_qs);
        q.header = QString();
        // An empty list gives the general sentence. It has to differ from its lookup key, so a
        // text that could not be found is noticed here, and it then serves as the expected value
        // for the blank question.
        const QString generic = T::questionNotificationBody({});
        QVERIFY(!generic.isEmpty());
        QVERIFY(generic != u"notification.question.body"_qs);
        QCOMPARE(T::questionNotificationBody({q}), generic);
    }

    // Only the "%@" of the template is replaced, and the inserted text is not searched again. The
    // argument therefore keeps its own "%@" and "%1", which a second replacement or a QString::arg
    // pass could consume.
    void templatesTakeTheirArgumentVerbatim()
    {
        QCOMPARE(T::formatTemplate(u"Reply from %@"_qs, u"100% %@ %1"_qs),
                 u"Reply from 100% %@ %1"_qs);
        // With no slot in the template the argument is dropped, not appended.
        QCOMPARE(T::formatTemplate(u"No slot"_qs, u"x"_qs), u"No slot"_qs);
    }
};

// The helpers work on values and text alone, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestStreamingHelpers)
#include "tst_streaming_helpers.moc"
