// The side chat panel's logic and the passage chip's popover: the draft and
// its send, a handed-back question, the approval card's answer, the
// transcript model kept in step, stopping and closing mid-answer, and the
// chip's hover grace and reply cap.
#include "chat/ChatModelFixture.h"
#include "chat/sidechat/ConversationAnchorChipState.h"
#include "chat/sidechat/ConversationSideChatPanelModel.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using State = ConversationSideChatState;
using Panel = ConversationSideChatPanelModel;
using Chip = ConversationAnchorChipState;

class TestSideChatPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    std::unique_ptr<chattest::Fixture> m_fixture;
    std::unique_ptr<State> m_state;
    std::unique_ptr<MessageWebViewModel> m_web;
    // The panel is handed plain pointers to the state, the chat model and the transcript model and
    // owns none of them, so a test can destroy it alone in the middle of an answer.
    std::unique_ptr<Panel> m_panel;

    test::StubEngineProcess &stub() { return *m_stub; }
    State &state() { return *m_state; }
    Panel &panel() { return *m_panel; }
    void answerWith(const QJsonObject &answer)
    {
        stub().controlCall("POST", u"/control/side-chat/answer"_qs, QJsonDocument(answer).toJson());
    }
    QString lastQuestionText()
    {
        const QJsonObject request = stub().lastRequest(u"/sessions/S/side-chat"_qs);
        return QJsonDocument::fromJson(request.value(u"body"_qs).toString().toUtf8())
                .object()
                .value(u"text"_qs)
                .toString();
    }

private Q_SLOTS:
    // The port is put into the environment once and stays right for all tests, since the same
    // process keeps running until cleanupTestCase.
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init()
    {
        // Clears what the test before left in the shared engine, its recorded requests included.
        // Checks for exactly one request rely on this.
        stub().reset();
        m_fixture = std::make_unique<chattest::Fixture>();
        m_fixture->model.setSupportsConversationContextActions(true);
        // No clock is passed here, so these tests wait for end results and do not count single
        // record writes.
        m_state = std::make_unique<State>(
                nullptr, ConversationSideChatEnvironment {&m_fixture->defaults, nullptr});
        m_state->setSourceSessionID(u"S"_qs);
        m_state->setMessageIndex(3);
        m_web = std::make_unique<MessageWebViewModel>();
        m_panel = std::make_unique<Panel>();
        m_panel->setState(m_state.get());
        m_panel->setChatModel(&m_fixture->model);
        m_panel->setWebViewModel(m_web.get());
        // Comes last, when the state and both models are set, so the panel starts with everything
        // it connects.
        m_panel->appear();
    }
    // The panel goes first because it points to the other three, and the state goes before the
    // fixture whose defaults it was given.
    void cleanup()
    {
        m_panel.reset();
        m_state.reset();
        m_web.reset();
        m_fixture.reset();
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void blankDraftSendsNothing()
    {
        // Counts changes of the value, not edits: the blank draft leaves canSend false and emits
        // nothing, so only the "x" is counted.
        QSignalSpy canSend(&panel(), &Panel::canSendChanged);
        panel().setDraft(u"  \n"_qs);
        QVERIFY(!panel().canSend());
        panel().sendDraft();
        // A refused send leaves the field as it was, spaces and line break included.
        QCOMPARE(panel().draft(), u"  \n"_qs);
        QVERIFY(!state().isSending());
        panel().setDraft(u"x"_qs);
        QVERIFY(panel().canSend());
        QCOMPARE(canSend.size(), 1);
        QVERIFY(stub().requests(u"/sessions/S/side-chat"_qs).isEmpty());
    }
    void draftIsSentTrimmedAndTheAnswerReachesTheTranscriptModel()
    {
        answerWith({{u"deltas"_qs, QJsonArray {u"Hel"_qs, u"lo"_qs}}, {u"done"_qs, true}});
        panel().setDraft(u"  hi \n"_qs);
        panel().sendDraft();
        // The field is emptied at once, not when the answer arrives. The state and the transcript
        // model are also marked as running before the event loop turns.
        QCOMPARE(panel().draft(), QString());
        QVERIFY(state().isSending());
        QVERIFY(m_web->isStreaming);
        // Return while the question runs sends nothing more.
        panel().setDraft(u"again"_qs);
        panel().sendDraft();
        // A refused second send keeps the new draft, so nothing typed during an answer is lost.
        QCOMPARE(panel().draft(), u"again"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!state().isSending(), 20000);
        QVERIFY(!m_web->isStreaming);
        QCOMPARE(lastQuestionText(), u"hi"_qs);
        QCOMPARE(stub().requests(u"/sessions/S/side-chat"_qs).size(), 1);
        // The transcript model must hold the same records as the state, not just the same final
        // text.
        QCOMPARE(m_web->messages, state().webMessages());
        QCOMPARE(m_web->messages.last().content, u"Hello"_qs);
    }
    void restoredQuestionFillsOnlyAnEmptyField()
    {
        state().setRestoredDraft(u"Q"_qs);
        QCOMPARE(panel().draft(), u"Q"_qs);
        // The panel takes the question out of the state when it fills the field, so it is handed
        // over once.
        QVERIFY(!state().restoredDraft());
        panel().setDraft(u"x"_qs);
        state().setRestoredDraft(u"Q2"_qs);
        QCOMPARE(panel().draft(), u"x"_qs);
        // The question is used up even when the field is occupied: Q2 is dropped and does not
        // appear later when the field becomes empty.
        QVERIFY(!state().restoredDraft());
        // Only an exactly empty field takes it.
        panel().setDraft(u" "_qs);
        state().setRestoredDraft(u"Q3"_qs);
        QCOMPARE(panel().draft(), u" "_qs);
    }
    void failedFirstQuestionComesBackIntoTheField()
    {
        stub().failNext("POST", u"/sessions/S/side-chat"_qs, 500, R"({"error":"engine is down"})");
        panel().setDraft(u"What is this?"_qs);
        panel().sendDraft();
        QCOMPARE(panel().draft(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!state().isSending(), 20000);
        // The way back runs through both objects: the state offers the failed question as its
        // restored draft, and the panel takes it because sending had emptied the field.
        QCOMPARE(panel().draft(), u"What is this?"_qs);
        QVERIFY(state().hasError());
        QVERIFY(!state().hasWebMessages());
        QVERIFY(m_web->messages.isEmpty());
    }
    void approvalIsAnsweredAndTheCardGoes()
    {
        answerWith({{u"approval"_qs,
                     QJsonObject {{u"request_id"_qs, u"side-ap-7"_qs},
                                  {u"tool"_qs, u"bash"_qs},
                                  {u"args"_qs, u"{\"command\":\"ls\"}"_qs}}},
                    {u"deltas"_qs, QJsonArray {u"Done."_qs}},
                    {u"done"_qs, true}});
        panel().setDraft(u"list files"_qs);
        panel().sendDraft();
        // The turn is still running at this point; the text "Done." is checked only after the
        // decision has been sent.
        QTRY_VERIFY_WITH_TIMEOUT(state().pendingApproval(), 20000);
        QVERIFY(state().hasPendingApproval());
        QCOMPARE(state().pendingApprovalRequestID(), u"side-ap-7"_qs);
        QCOMPARE(state().pendingApprovalTool(), u"bash"_qs);
        QCOMPARE(state().pendingApprovalArgs(), u"{\"command\":\"ls\"}"_qs);
        panel().answerApproval(u"side-ap-7"_qs, u"bash"_qs, state().pendingApprovalArgs(),
                               u"allow"_qs);
        // The card goes once the engine has accepted the decision. refusedApprovalKeepsTheCard
        // covers the other outcome.
        QTRY_VERIFY_WITH_TIMEOUT(!state().pendingApproval(), 20000);
        const QJsonObject decision =
                QJsonDocument::fromJson(
                        stub().lastRequest(u"/approval"_qs).value(u"body"_qs).toString().toUtf8())
                        .object();
        QCOMPARE(decision.value(u"request_id"_qs).toString(), u"side-ap-7"_qs);
        QCOMPARE(decision.value(u"decision"_qs).toString(), u"allow"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!state().isSending(), 20000);
        QCOMPARE(state().webMessages().last().content, u"Done."_qs);
    }
    void refusedApprovalKeepsTheCard()
    {
        // Only the id is given. An approval without a tool or arguments still brings up the card.
        answerWith({{u"approval"_qs, QJsonObject {{u"request_id"_qs, u"side-ap-8"_qs}}},
                    {u"done"_qs, true}});
        panel().setDraft(u"go"_qs);
        panel().sendDraft();
        QTRY_VERIFY_WITH_TIMEOUT(state().pendingApproval(), 20000);
        stub().failNext("POST", u"/approval"_qs, 500, R"({"error":"no"})");
        panel().answerApproval(u"side-ap-8"_qs, u"bash"_qs, QString(), u"deny"_qs);
        // Seeing the request at the engine does not mean that its refusal has been handled here.
        // The queued work is run next, so that the check on the card comes after it.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/approval"_qs).size(), 1, 20000);
        test::runQueuedWork();
        QVERIFY(state().pendingApproval());
        // An answer about an older request leaves the current one.
        panel().answerApproval(u"older"_qs, u"bash"_qs, QString(), u"allow"_qs);
        // The count is 2 because an answer with an outdated id is still posted; it just does not
        // touch the card, whose id is side-ap-8.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/approval"_qs).size(), 2, 20000);
        test::runQueuedWork();
        QVERIFY(state().pendingApproval());
        // The same request can be answered again after a refusal, and this time the card goes and
        // the turn runs to its end.
        panel().answerApproval(u"side-ap-8"_qs, u"bash"_qs, QString(), u"deny"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!state().pendingApproval(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!state().isSending(), 20000);
    }
    void stopDuringAPendingAnswer()
    {
        answerWith({{u"approval"_qs, QJsonObject {{u"request_id"_qs, u"side-ap-9"_qs}}},
                    {u"done"_qs, true}});
        panel().setDraft(u"go"_qs);
        panel().sendDraft();
        QTRY_VERIFY_WITH_TIMEOUT(state().pendingApproval(), 20000);
        // The stop takes effect within the call: sending, the card and the transcript model's
        // streaming mark are all off before any event is processed.
        state().stopStreaming();
        QVERIFY(!state().isSending());
        QVERIFY(!state().pendingApproval());
        QVERIFY(!m_web->isStreaming);
        // Lets work left over from the stopped turn run, to show that it does not switch sending
        // back on.
        test::runQueuedWork();
        QVERIFY(!state().isSending());
    }
    void panelClosedMidStream()
    {
        answerWith({{u"deltas"_qs, QJsonArray {u"a"_qs, u"b"_qs}},
                    {u"approval"_qs, QJsonObject {{u"request_id"_qs, u"side-ap-10"_qs}}},
                    {u"done"_qs, true}});
        panel().setDraft(u"go"_qs);
        panel().sendDraft();
        QTRY_VERIFY_WITH_TIMEOUT(state().pendingApproval(), 20000);
        panel().answerApproval(u"side-ap-10"_qs, u"bash"_qs, QString(), u"allow"_qs);
        // The panel is destroyed straight after giving the answer, with no event processing in
        // between. The turn belongs to the state, so it still runs to its end.
        m_panel.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!state().isSending(), 20000);
        QVERIFY(!state().pendingApproval());
        // A new panel shows what arrived.
        Panel again;
        // This panel gets no chat model, as it only shows records. It is a local object and is
        // gone before cleanup destroys the state it points to.
        again.setState(m_state.get());
        again.setWebViewModel(m_web.get());
        again.appear();
        QCOMPARE(m_web->messages, state().webMessages());
    }
    void selectionTitleCountsThePassages()
    {
        MessageTextAnchor a;
        a.id = u"a"_qs;
        a.selectedText = u"one"_qs;
        // The copy keeps the text "one" and changes only the id, so a later check of the text
        // alone could not tell which anchor was left.
        MessageTextAnchor b = a;
        b.id = u"b"_qs;
        QSignalSpy titles(&panel(), &Panel::stateAnchorsChanged);
        state().setAnchors({a, b});
        // Setting two passages at once gives one signal, so the title is refreshed once.
        QCOMPARE(titles.size(), 1);
        QCOMPARE(panel().selectionCountTitle(), qtTrId("Conversation.SideChat.SelectionCount", 2));
        ReplyAnchorListModel *rows = state().anchorRows();
        // Lives until the end of the function and checks the model's signals and indexes during
        // the removals below as well.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->anchors(), state().anchors());
        // A passage without a reply says so through its own role, and the reply role gives an
        // empty string.
        QVERIFY(!rows->index(0).data(ReplyAnchorListModel::HasReplyRole).toBool());
        QCOMPARE(rows->index(0).data(ReplyAnchorListModel::ReplyRole).toString(), QString());
        // Both spies watch the removal and the clearing. Single rows must leave as removals: a
        // reset would make a view throw away and rebuild all its rows.
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        state().removeAnchor(u"a"_qs);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(rows->firstSelectedText(), u"one"_qs);
        QCOMPARE(rows->index(0).data(ReplyAnchorListModel::AnchorIDRole).toString(), u"b"_qs);
        state().clearAnchors();
        QCOMPARE(state().anchorCount(), 0);
        QCOMPARE(rows->count(), 0);
        QCOMPARE(reset.size(), 0);
    }

    // ---- The chip's popover and reply rules.

    void hoverGraceKeepsThePopoverOpen()
    {
        // Declared before the chip, so it is destroyed after it; the chip holds a pointer to this
        // clock.
        platform::ManualClock clock;
        Chip chip;
        chip.setClock(&clock);
        chip.chipEntered();
        QVERIFY(chip.showsDetails());
        // Leaving the chip starts a grace time of 180 ms. The pointer reaches the popover after
        // 100 ms, which calls the close off, so the popover is still open 500 ms later.
        chip.chipExited();
        clock.advance(100);
        chip.popoverEntered();
        clock.advance(500);
        QVERIFY(chip.showsDetails());
        chip.popoverExited();
        // Leaving the popover starts a full new grace time: still open after 179 ms, closed at
        // 180.
        clock.advance(179);
        QVERIFY(chip.showsDetails());
        clock.advance(1);
        QVERIFY(!chip.showsDetails());
    }
    void laterIntentsCancelAnOlderClose()
    {
        platform::ManualClock clock;
        Chip chip;
        chip.setClock(&clock);
        chip.chipEntered();
        chip.chipExited();
        clock.advance(150);
        // The first close was due at 180 ms. The pointer is back at 150, and at 250 the popover is
        // still open, so the old close no longer counts.
        chip.chipEntered();
        clock.advance(100);
        QVERIFY(chip.showsDetails());
        // A click toggles and leaves the generation alone.
        const qint64 generation = chip.closeGeneration();
        chip.toggle();
        QVERIFY(!chip.showsDetails());
        QCOMPARE(chip.closeGeneration(), generation);
        chip.toggle();
        // Leaving the chip also closes a popover that was opened by a click, after the same 180
        // ms.
        chip.chipExited();
        clock.advance(180);
        QVERIFY(!chip.showsDetails());
    }
    void replyRules()
    {
        QCOMPARE(Chip::cappedReply(QString(2500, u'a')).size(), 2000);
        QCOMPARE(Chip::cappedReply(u"short"_qs), u"short"_qs);
        // Characters, not code units: a flag is four units and one character.
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5");
        // One flag too many is cut as a whole: 8004 code units become 8000, and no flag is split.
        QCOMPARE(Chip::cappedReply(flag.repeated(2001)), flag.repeated(2000));
        // 600 flags are 2400 code units, which is over 2000, but only 600 characters, so nothing
        // is cut.
        QCOMPARE(Chip::cappedReply(flag.repeated(600)), flag.repeated(600));
        QCOMPARE(Chip::confirmedReply(u"  ok  "_qs), u"ok"_qs);
        // A reply of nothing but white space counts as no reply and becomes an empty string.
        QCOMPARE(Chip::confirmedReply(u" \n "_qs), QString());
        QCOMPARE(Chip::quotedExcerpt(u"p"_qs), QString::fromUtf8("\u201Cp\u201D"));
    }
};

// Unlike the state's tests, this uses the macro that creates a GUI or widgets application when the
// test is built with those modules.
QTEST_MAIN(TestSideChatPanel)
#include "tst_side_chat_panel.moc"
