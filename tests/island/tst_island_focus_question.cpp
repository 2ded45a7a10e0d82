// The island's focused request among several pending ones, and whether a
// question is answered on the island or in the chat, with its option labels.

#include "island/store/IslandPendingFocus.h"
#include "island/store/IslandQuestionPresentation.h"

#include <QTest>
#include <QTimeZone>

using namespace vantor;
using namespace vantor::island;
using Reason = IslandQuestionPresentation::DeferReason;

namespace {

// Counts minutes from a fixed 09:00 UTC, so at(5) is 09:05 on any machine, whatever its clock or
// time zone.
QDateTime at(int minutes)
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).addSecs(minutes * 60);
}

// A row waiting on `requestID` since `askedAt` (none: the request carries no
// time and the row started at `startedAt`).
IslandSession pending(const QString &requestID, std::optional<int> askedAt, int startedAt = 0)
{
    IslandSession row;
    // The row id differs from the request id ("s-r1" against "r1"), so a result that returned the
    // row's id instead would not compare equal.
    row.id = u"s-"_qs + requestID;
    row.spriteState = IslandSpriteState::waiting;
    row.interaction = IslandInteraction::approval({u"bash"_qs, QString(), requestID, {}});
    // With no `askedAt`, interactionAt keeps its default and startedAt is the one time the row
    // carries.
    if (askedAt)
        row.interactionAt = at(*askedAt);
    row.startedAt = at(startedAt);
    return row;
}

// Has no interaction, so it must never count as pending. Its start at minute 30 lies after the
// times of the pending rows in these tests, so recency cannot be what leaves it out.
IslandSession working(const QString &id)
{
    IslandSession row;
    row.id = id;
    row.startedAt = at(30);
    return row;
}

QuestionOption option(const QString &label, bool recommended = false,
                      std::optional<QString> preview = std::nullopt)
{
    // The fields come in another order than the parameters: the preview stands before the
    // recommended flag, and the second field stays empty.
    return {label, QString(), std::move(preview), recommended};
}

Question question(int options, bool multiSelect = false)
{
    Question q;
    q.id = u"q"_qs;
    q.question = u"Which?"_qs;
    q.multiSelect = multiSelect;
    // Labels run from "Option 0"; a count of 0 skips the loop and leaves a question without
    // options.
    for (int i = 0; i < options; ++i)
        q.options.append(option(u"Option %1"_qs.arg(i)));
    return q;
}

} // namespace

// Data columns are stored by meta type, and QFETCH needs the same type that addColumn named. The
// macro belongs at global scope, hence the fully qualified names.
Q_DECLARE_METATYPE(QList<vantor::island::IslandSession>)
Q_DECLARE_METATYPE(vantor::QuestionInfo)

class TestIslandFocusQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pendingSessions()
    {
        const QList<IslandSession> rows {pending(u"r1"_qs, 1), working(u"w"_qs),
                                         pending(u"r2"_qs, 2), pending(u"r3"_qs, 3)};
        // The working row drops out for having no request and r2 for being dismissed; r1 and r3
        // keep their input order.
        const QList<IslandSession> live = IslandPendingFocus::pendingSessions(rows, {u"r2"_qs});
        QCOMPARE(live.size(), 2);
        QCOMPARE(live[0].interaction->requestID(), u"r1"_qs);
        QCOMPARE(live[1].interaction->requestID(), u"r3"_qs);
        QVERIFY(IslandPendingFocus::pendingSessions({working(u"w"_qs)}, {}).isEmpty());
    }

    void focusedRequestID_data()
    {
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<QList<IslandSession>>("rows");
        QTest::addColumn<QStringList>("dismissed");
        QTest::addColumn<std::optional<QString>>("focused");
        // A typed constant, because a cell's type must match its column exactly: a bare
        // std::nullopt would not be a std::optional<QString>. The same holds for the wrapped
        // strings below.
        const std::optional<QString> none;
        QTest::newRow("nothing pending")
                << std::optional<QString>(u"r1"_qs) << QList<IslandSession> {working(u"w"_qs)}
                << QStringList() << none;
        // The request of minute 1 holds the focus against the one of minute 9, so a new arrival
        // does not swap the request under the user.
        QTest::newRow("current kept though a newer one came")
                << std::optional<QString>(u"r1"_qs)
                << QList<IslandSession> {pending(u"r1"_qs, 1), pending(u"r2"_qs, 9)}
                << QStringList() << std::optional<QString>(u"r1"_qs);
        // With r3 gone, minute 5 beats minute 1, so the focus goes to r2 and not to the first row.
        QTest::newRow("dismissed current: the newest remaining")
                << std::optional<QString>(u"r3"_qs)
                << QList<IslandSession> {pending(u"r1"_qs, 1), pending(u"r2"_qs, 5),
                                         pending(u"r3"_qs, 9)}
                << QStringList {u"r3"_qs} << std::optional<QString>(u"r2"_qs);
        // The newer request stands first in the list, which shows that time decides before
        // position does.
        QTest::newRow("no current: the newest")
                << none << QList<IslandSession> {pending(u"r1"_qs, 7), pending(u"r2"_qs, 5)}
                << QStringList() << std::optional<QString>(u"r1"_qs);
        QTest::newRow("equal times: the later row")
                << none << QList<IslandSession> {pending(u"r1"_qs, 5), pending(u"r2"_qs, 5)}
                << QStringList() << std::optional<QString>(u"r2"_qs);
        // r2 has no request time, so its start at minute 6 is set against r1's request at minute 5
        // and wins.
        QTest::newRow("no request time: the start competes")
                << none << QList<IslandSession> {pending(u"r1"_qs, 5), pending(u"r2"_qs, {}, 6)}
                << QStringList() << std::optional<QString>(u"r2"_qs);
        // A current id that matches no row counts as no current at all, and the choice falls back
        // to the newest.
        QTest::newRow("current no longer pending")
                << std::optional<QString>(u"gone"_qs) << QList<IslandSession> {pending(u"r1"_qs, 1)}
                << QStringList() << std::optional<QString>(u"r1"_qs);
        QTest::newRow("all dismissed") << none << QList<IslandSession> {pending(u"r1"_qs, 1)}
                                       << QStringList {u"r1"_qs} << none;
    }
    void focusedRequestID()
    {
        QFETCH(std::optional<QString>, current);
        QFETCH(QList<IslandSession>, rows);
        QFETCH(QStringList, dismissed);
        QFETCH(std::optional<QString>, focused);
        const QSet<QString> dismissedSet(dismissed.begin(), dismissed.end());
        QCOMPARE(IslandPendingFocus::focusedRequestID(current, rows, dismissedSet), focused);
    }

    void classify_data()
    {
        QTest::addColumn<QuestionInfo>("info");
        QTest::addColumn<std::optional<Reason>>("reason"); // none: inline
        const auto info = [](QList<Question> questions) {
            return QuestionInfo {u"req"_qs, std::move(questions), std::nullopt};
        };
        QTest::newRow("no questions") << info({}) << std::optional(Reason::unusable);
        // Either question alone would be answered inline, as the two-option case below shows;
        // their number is what defers them.
        QTest::newRow("two simple questions")
                << info({question(2), question(2)}) << std::optional(Reason::multipleQuestions);
        QTest::newRow("no options") << info({question(0)}) << std::optional(Reason::unusable);
        // Too few options outranks multi-select: both apply here, and unusable is the reason
        // reported.
        QTest::newRow("one option, multi-select")
                << info({question(1, true)}) << std::optional(Reason::unusable);
        // Multi-select in turn outranks the option count, since six options without it would be
        // too many.
        QTest::newRow("six options, multi-select")
                << info({question(6, true)}) << std::optional(Reason::multiSelect);
        QTest::newRow("five options")
                << info({question(5)}) << std::optional(Reason::tooManyOptions);
        // The upper edge of the inline range: four options still fit, while five defer.
        QTest::newRow("four options") << info({question(4)}) << std::optional<Reason>();
        QTest::newRow("two options") << info({question(2)}) << std::optional<Reason>();
        // One option with a preview is enough to defer the whole question, and a blank is not
        // trimmed away first.
        Question spacePreview = question(3);
        spacePreview.options[2].preview = u" "_qs;
        QTest::newRow("a preview of one space")
                << info({spacePreview}) << std::optional(Reason::hasPreview);
        // The optional holds a value here, but an empty one, which counts as no preview.
        Question emptyPreview = question(3);
        emptyPreview.options[1].preview = QString();
        QTest::newRow("an empty preview") << info({emptyPreview}) << std::optional<Reason>();
        Question other = question(2);
        other.allowOther = true;
        QTest::newRow("allowing other answers") << info({other}) << std::optional<Reason>();
    }
    void classify()
    {
        QFETCH(QuestionInfo, info);
        QFETCH(std::optional<Reason>, reason);
        const IslandQuestionPresentation presentation = IslandQuestionPresentation::classify(info);
        QCOMPARE(presentation.deferReason(), reason);
        // Inline and a defer reason exclude each other, and question() is dereferenced for the
        // inline case alone.
        QCOMPARE(presentation.isInline(), !reason);
        if (!reason)
            QCOMPARE(*presentation.question(), info.questions.first());
    }

    void deferReasonRawValues()
    {
        // Going to the raw value and back would fail for one of two reasons that shared a raw
        // value.
        for (Reason reason : {Reason::multipleQuestions, Reason::multiSelect, Reason::hasPreview,
                              Reason::tooManyOptions, Reason::unusable})
            QCOMPARE(IslandQuestionPresentation::reasonFromRaw(
                             IslandQuestionPresentation::rawValue(reason)),
                     reason);
        // Pins one spelling, which the round trip cannot do: it would still pass if the name
        // changed on both sides.
        QCOMPARE(IslandQuestionPresentation::rawValue(Reason::tooManyOptions),
                 u"tooManyOptions"_qs);
        // An unknown spelling yields no reason rather than some default.
        QVERIFY(!IslandQuestionPresentation::reasonFromRaw(u"MultiSelect"_qs));
    }

    void islandLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("recommended");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII Recommended") << u"Fast (Recommended)"_qs << true << u"Fast"_qs;
        QTest::newRow("lower-case recommended") << u"Fast (recommended)"_qs << true << u"Fast"_qs;
        // The marker is matched in the spellings above, not without regard to case, so full
        // capitals are left in the label.
        QTest::newRow("capitals stay")
                << u"Fast (RECOMMENDED)"_qs << true << u"Fast (RECOMMENDED)"_qs;
        QTest::newRow("full-width Chinese, no space") << u"快速（推荐）"_qs << true << u"快速"_qs;
        QTest::newRow("full-width Japanese") << u"高速（推奨）"_qs << true << u"高速"_qs;
        QTest::newRow("ASCII parentheses around Chinese") << u"快速(推荐)"_qs << true << u"快速"_qs;
        // Cutting the marker would leave an empty label, so the trimmed text is shown instead.
        QTest::newRow("only the marker") << u" (Recommended) "_qs << true << u"(Recommended)"_qs;
        // The flag decides, not the text: a label that merely ends in the marker stays whole.
        QTest::newRow("not recommended keeps it")
                << u"Fast (Recommended)"_qs << false << u"Fast (Recommended)"_qs;
        QTest::newRow("marker not at the end")
                << u"(Recommended) Fast"_qs << true << u"(Recommended) Fast"_qs;
        QTest::newRow("blanks and newlines trimmed") << u"\n  Slow \t\n"_qs << false << u"Slow"_qs;
        // The trailing newline must go first, or the marker would not be at the end; the cut then
        // leaves "Fast" with blanks behind it, which need a second trim.
        QTest::newRow("trimmed before and after the cut")
                << u"  Fast   (Recommended)\n"_qs << true << u"Fast"_qs;
    }
    void islandLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, recommended);
        QFETCH(QString, shown);
        // Qualified because the test slot of the same name hides the free function inside this
        // class.
        QCOMPARE(island::islandLabel(option(label, recommended)), shown);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestIslandFocusQuestion)
#include "tst_island_focus_question.moc"
