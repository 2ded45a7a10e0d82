// What the chat screen reads out of the cards that ask as they come into the
// web transcript: an approval in the card's own words (who asks, the tool and
// what will run), a question with its header and words; each request once,
// and not once it is answered.

#include "chat/screen/AskingCardNotices.h"

#include <QTest>

using namespace vantor;

namespace {

// The card's message gets the id with "m-" in front, so "ap-1" sits in message "m-ap-1". The
// request's own id goes into the ApprovalInfo, and that bare form is what the answered and told
// lists of the rows hold.
Message approvalCard(const QString &id, const QString &tool, const QString &args,
                     const QString &author = u"Vantor"_qs)
{
    Message message;
    message.id = u"m-"_qs + id;
    message.author.name = author;
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    action.approval = ApprovalInfo {id, tool, args, {}};
    message.agentAction = action;
    return message;
}

// Builds a card with one question. The request id goes into requestID, while the question inside
// has its own fixed id "q1", so a lookup by the wrong one of the two would miss the ids in the
// rows.
Message questionCard(const QString &id, const QString &header, const QString &words)
{
    Message message;
    message.id = u"m-"_qs + id;
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    QuestionInfo info;
    info.requestID = id;
    Question question;
    question.id = u"q1"_qs;
    question.header = header;
    question.question = words;
    info.questions = {question};
    action.question = info;
    message.agentAction = action;
    return message;
}

// A message without an agentAction. It stands before the approval in the first row, where two
// messages must give one notice.
Message plain(const QString &text)
{
    Message message;
    message.id = u"m-plain"_qs;
    message.content = text;
    return message;
}

} // namespace

class TestAskingCardNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newlyAsked_data()
    {
        QTest::addColumn<QList<Message>>("messages");
        QTest::addColumn<QStringList>("answered");
        QTest::addColumn<QStringList>("toldBefore");
        // Each told card, as patterns of the words it must hold.
        QTest::addColumn<QStringList>("expected");
        const QString ls = u"{\"command\":\"ls\"}"_qs;
        QTest::newRow("an approval: who asks, the tool, the command")
                << QList<Message> {plain(u"Sure"_qs), approvalCard(u"ap-1"_qs, u"bash"_qs, ls)}
                << QStringList {} << QStringList {}
                << QStringList {u"^Vantor wants to run: bash ls$"_qs};
        // The patterns are regular expressions, so the question mark at the end is escaped. The
        // anchors ^ and $ make the whole notice count: header, one space, then the words.
        QTest::newRow("a question: its header and words")
                << QList<Message> {questionCard(u"qu-1"_qs, u"Colour"_qs,
                                                u"Which colour should the chart use?"_qs)}
                << QStringList {} << QStringList {}
                << QStringList {u"^Colour Which colour should the chart use\\?$"_qs};
        QTest::newRow("told once: the same cards again say nothing")
                << QList<Message> {approvalCard(u"ap-1"_qs, u"bash"_qs, ls)} << QStringList {}
                << QStringList {u"ap-1"_qs} << QStringList {};
        QTest::newRow("answered cards say nothing")
                << QList<Message> {approvalCard(u"ap-2"_qs, u"bash"_qs, ls),
                                   questionCard(u"qu-2"_qs, u"Colour"_qs, u"Which?"_qs)}
                << QStringList {u"ap-2"_qs, u"qu-2"_qs} << QStringList {} << QStringList {};
        // Notices are matched with patterns by position. If the two cards came out swapped,
        // "read_file" would meet the pattern for "bash ls" and the row would fail.
        QTest::newRow("two new cards, in the transcript's order")
                << QList<Message> {approvalCard(u"ap-3"_qs, u"bash"_qs, ls),
                                   approvalCard(u"ap-4"_qs, u"read_file"_qs,
                                                u"{\"path\":\"/tmp/notes.txt\"}"_qs)}
                << QStringList {} << QStringList {}
                << QStringList {u"bash ls$"_qs, u"read_file.*/tmp/notes\\.txt"_qs};
    }
    void newlyAsked()
    {
        QFETCH(QList<Message>, messages);
        QFETCH(QStringList, answered);
        QFETCH(QStringList, toldBefore);
        QFETCH(QStringList, expected);
        // One set serves as both answered arguments, so a row need not say whether an id belongs
        // to an approval or to a question.
        const QSet<QString> answeredSet(answered.begin(), answered.end());
        // Not const, because newlyAsked records in it what it tells. The second call at the end
        // relies on that: it passes the same messages and must get nothing back.
        QSet<QString> told(toldBefore.begin(), toldBefore.end());
        const QStringList words =
                AskingCardNotices::newlyAsked(messages, answeredSet, answeredSet, told);
        // Comparing the sizes first also keeps expected.at(i) in range in the loop, as a mismatch
        // ends the function here.
        QCOMPARE(words.size(), expected.size());
        for (qsizetype i = 0; i < words.size(); ++i)
            QVERIFY2(QRegularExpression(expected.at(i)).match(words.at(i)).hasMatch(),
                     qPrintable(words.at(i)));
        // Whatever was told is not told again.
        QVERIFY(AskingCardNotices::newlyAsked(messages, answeredSet, answeredSet, told).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAskingCardNotices)
#include "tst_asking_card_notices.moc"
