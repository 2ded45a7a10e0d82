// The chat screen's composer pane over a real chat session model: drafts
// kept per conversation across key switches (carries, input method
// compositions), the placeholder rules, composer seeds, the ghost suggestion
// flag; and against the stand-in engine: send, queue, force send, stop, the
// reply anchors after a refused or accepted send, and the ghost suggestion
// announced after a turn.

#include "chat/ChatModelFixture.h"
#include "chat/composer/ComposerShortcuts.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonComposerPane.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/DraftStorage.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"
#include "platform/WorkerPool.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace vantor;
using Model = DaemonChatViewModel;
using OptionalString = std::optional<QString>;

namespace {

// Same text as the pane's own key for an unsent new task: moveTo branches on it, and
// draftKeySwitch compares it with activeDraftKey.
const QString kNewTask = QStringLiteral("pending:new-task");
// Where the store on disk keeps text typed while there is no conversation key at all. The
// in-memory drafts take an empty optional for that case, the store takes plain strings, so
// draftKeySwitch falls back to this one.
const QString kTransient = QStringLiteral("transient:_no-session");

// A model with a draft store on disk, and a pane over it.
struct PaneFixture
{
    // The order of these members matters. The paths below are built from dir, and the model gets
    // pointers to defaults, clock, history and drafts, so those must exist first. Destruction runs
    // the other way: pane, then model, then what they point to.
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    SessionHistory history;
    DraftStorage drafts;
    Model model;
    DaemonComposerPane pane;

    explicit PaneFixture(const QString &engineHome = {}, qint64 maxDrafts = 200)
        : history(engineHome.isEmpty() ? dir.filePath(QStringLiteral("engine")) : engineHome)
        , drafts(DraftStorage::Configuration {
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("drafts.json"))), maxDrafts,
                  30000, 0.0})
        , model(nullptr, &history, &drafts, nullptr,
                Model::Environment {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}})
    {
        model.setIsMessagesViewVisible(true);
    }

    void writer() { model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)); }
    // Moves the model to `key`: none, the new-task key or "session:<id>".
    void moveTo(const OptionalString &key)
    {
        // Each branch sets two model properties one after the other, so the model passes through a
        // state in between. The pane reacts through the event loop, so call settle() before
        // checking its key or text.
        if (!key) {
            model.setSelectedAgent(std::nullopt);
            model.setCurrentSessionID(std::nullopt);
        } else if (*key == kNewTask) {
            // An agent with no session is what makes the new-task key.
            writer();
            model.setCurrentSessionID(std::nullopt);
        } else {
            writer();
            // Cuts the eight characters of the prefix without checking them: "session:A" selects
            // the session "A". A key in another form would lose its first eight characters too.
            model.setCurrentSessionID(key->mid(QStringLiteral("session:").size()));
        }
    }
    // Lets the queued key reaction run.
    static void settle() { QCoreApplication::processEvents(); }
    QString stored(const QString &key) const
    {
        // A missing key gives an empty string here, just as an empty draft would. Use inMemory to
        // tell whether an entry exists.
        return model.composerDrafts()->sessionDrafts().value(key);
    }
    bool inMemory(const QString &key) const
    {
        return model.composerDrafts()->sessionDrafts().contains(key);
    }
};

MessageTextAnchor anchor(const QString &id, const QString &text)
{
    // The offsets cover the whole text from 0, so "quoted" gets 0 and 6. Tests that need a passage
    // from the middle of a message overwrite them afterwards.
    MessageTextAnchor a;
    a.id = id;
    a.messageId = u"m-1"_qs;
    a.selectedText = text;
    a.startOffset = 0;
    a.endOffset = text.size();
    return a;
}

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

} // namespace

class TestComposerPane : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    // Held by pointer because it must be created after initTestCase has set the home variable, and
    // destroyed in cleanupTestCase before the variables are removed.
    std::unique_ptr<test::StubEngineProcess> m_stub;

    // The turn bodies posted to /message, injections included.
    QList<QJsonObject> messageBodies()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &request : m_stub->requests(u"/message"_qs))
            out.append(bodyOf(request));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The home must be in the environment before the process is created, and the port can only
        // be published once start() has succeeded. If start() fails, Qt Test runs none of the test
        // functions.
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // ---- Drafts per conversation.

    void draftKeySwitch_data()
    {
        // The values of each row below are streamed in the order of these columns, and their types
        // must match. An empty optional stands for no conversation key.
        QTest::addColumn<OptionalString>("from");
        QTest::addColumn<OptionalString>("to");
        QTest::addColumn<QString>("typed");
        // The draft already stored under `to`.
        QTest::addColumn<QString>("storedAtTarget");
        // The carry authorised from the new task to this session, if any.
        QTest::addColumn<QString>("carryTo");
        // "": no composition; "commits": the composition ends with "c" when
        // committed; "stuck": it cannot be committed.
        QTest::addColumn<QString>("composition");
        // The three expectations are the text in the pane, then the draft left under `from` and
        // the one under `to`. The last two are checked both in memory and on disk.
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedAtSource");
        QTest::addColumn<QString>("expectedAtTarget");
        // Whether an authorised carry is still waiting after the switch.
        QTest::addColumn<bool>("carryLeft");

        const OptionalString none;
        const OptionalString newTask = kNewTask;
        const OptionalString a = u"session:A"_qs;
        const OptionalString b = u"session:B"_qs;
        // Text typed before there was a key moves along: "hello" ends under the new task and
        // nothing stays behind.
        QTest::newRow("no key to new task carries")
                << none << newTask << u"hello"_qs << QString() << QString() << QString()
                << u"hello"_qs << QString() << u"hello"_qs << false;
        // The carried text wins over a stored one: "older" is replaced by "hello", not joined to
        // it.
        QTest::newRow("no key to new task over its old draft carries")
                << none << newTask << u"hello"_qs << u"older"_qs << QString() << QString()
                << u"hello"_qs << QString() << u"hello"_qs << false;
        // With nothing typed there is nothing to carry, so the stored "older" is loaded rather
        // than wiped by the empty text.
        QTest::newRow("empty text to new task loads its draft")
                << none << newTask << QString() << u"older"_qs << QString() << QString()
                << u"older"_qs << QString() << u"older"_qs << false;
        QTest::newRow("session to session saves and loads")
                << a << b << u"alpha"_qs << u"beta"_qs << QString() << QString() << u"beta"_qs
                << u"alpha"_qs << u"beta"_qs << false;
        QTest::newRow("session to session without a draft")
                << a << b << u"alpha"_qs << QString() << QString() << QString() << QString()
                << u"alpha"_qs << QString() << false;
        // The carry works in one direction only. "alpha" stays with session A and the new task
        // opens empty.
        QTest::newRow("session back to new task does not carry")
                << a << newTask << u"alpha"_qs << QString() << QString() << QString() << QString()
                << u"alpha"_qs << QString() << false;
        // The carry names B and the switch goes to B, so "plan" replaces the stored "beta" and
        // leaves the new-task key.
        QTest::newRow("authorised carry from new task to its session")
                << newTask << b << u"plan"_qs << u"beta"_qs << u"B"_qs << QString() << u"plan"_qs
                << QString() << u"plan"_qs << false;
        // The permission is spent by the matching switch even though there was no text to move.
        // Otherwise it could carry some later text unexpectedly.
        QTest::newRow("authorised carry used up by an empty text")
                << newTask << b << QString() << u"beta"_qs << u"B"_qs << QString() << u"beta"_qs
                << QString() << u"beta"_qs << false;
        // The carry names C but the switch goes to B. This is then an ordinary save and load:
        // "plan" stays with the new task, B opens empty, and the carry keeps waiting for C.
        QTest::newRow("carry for another session stays")
                << newTask << b << u"plan"_qs << QString() << u"C"_qs << QString() << QString()
                << u"plan"_qs << QString() << true;
        // The commit turns "ab" into "abc" before the text is saved, so the source must hold the
        // longer text. Saving first would lose the last letter.
        QTest::newRow("composition committed before the switch")
                << a << b << u"ab"_qs << u"beta"_qs << QString() << u"commits"_qs << u"beta"_qs
                << u"abc"_qs << u"beta"_qs << false;
        QTest::newRow("open composition never overwrites a draft")
                << a << b << u"ab"_qs << u"beta"_qs << QString() << u"stuck"_qs << u"beta"_qs
                << u"ab"_qs << u"beta"_qs << false;
        // With no draft at the target, the open composition is left in the editor instead of being
        // cut off. The same "ab" is therefore stored under both keys.
        QTest::newRow("open composition keeps its text for an empty conversation")
                << a << b << u"ab"_qs << QString() << QString() << u"stuck"_qs << u"ab"_qs
                << u"ab"_qs << u"ab"_qs << false;
    }
    void draftKeySwitch()
    {
        QFETCH(OptionalString, from);
        QFETCH(OptionalString, to);
        QFETCH(QString, typed);
        QFETCH(QString, storedAtTarget);
        QFETCH(QString, carryTo);
        QFETCH(QString, composition);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedAtSource);
        QFETCH(QString, expectedAtTarget);
        QFETCH(bool, carryLeft);

        PaneFixture f;
        if (!storedAtTarget.isEmpty())
            f.model.composerDrafts()->setDraftText(storedAtTarget, to);
        // The starting key is set before the model is attached, so the pane takes it up at once
        // and the next check needs no settle().
        f.moveTo(from);
        f.pane.setViewModel(&f.model);
        QCOMPARE(f.pane.activeDraftKey(), from);
        f.pane.setDraftText(typed);
        // Every change is stored under the key the text belongs to.
        QCOMPARE(f.model.composerDrafts()->draftText(from).value_or(QString()), typed);
        if (!carryTo.isEmpty())
            f.model.authorizeNewTaskDraftCarry(carryTo);

        // Both hooks share this flag: the first reports whether a composition is open, the second
        // is the request to commit it. For "stuck" the second does nothing, so the pane still sees
        // an open composition after asking.
        bool composing = !composition.isEmpty();
        f.pane.setInputMethodHooks([&] { return composing; },
                                   [&] {
                                       if (composition == u"commits") {
                                           f.pane.setDraftText(f.pane.draftText() + u"c");
                                           composing = false;
                                       }
                                   });
        // Created after the model was attached, so taking up the first key is not counted as a
        // switch.
        QSignalSpy switched(&f.pane, &DaemonComposerPane::activeDraftKeyChanged);
        f.moveTo(to);
        PaneFixture::settle();
        // One switch, however many model properties moved.
        QCOMPARE(switched.size(), 1);
        QCOMPARE(f.pane.activeDraftKey(), to);
        QCOMPARE(f.pane.draftText(), expectedText);
        // Without a source key the text is looked up on disk under the transient key. Further down
        // `to` is dereferenced unchecked, which holds because every row names a target.
        const QString sourceKey = from.value_or(kTransient);
        QCOMPARE(f.model.composerDrafts()->draftText(from).value_or(QString()), expectedAtSource);
        QCOMPARE(f.drafts.draft(sourceKey), expectedAtSource);
        QCOMPARE(f.model.composerDrafts()->draftText(to).value_or(QString()), expectedAtTarget);
        QCOMPARE(f.drafts.draft(*to), expectedAtTarget);
        QCOMPARE(f.model.composerDrafts()->authorizedComposerDraftCarry().has_value(), carryLeft);
    }

    void switchBackRestoresTheDraft()
    {
        PaneFixture f;
        f.moveTo(u"session:A"_qs);
        f.pane.setViewModel(&f.model);
        f.pane.setDraftText(u"first thoughts"_qs);
        f.moveTo(u"session:B"_qs);
        PaneFixture::settle();
        // B has no draft of its own, so the composer must come up empty instead of still showing
        // A's text.
        QCOMPARE(f.pane.draftText(), QString());
        f.pane.setDraftText(u"other"_qs);
        f.moveTo(u"session:A"_qs);
        PaneFixture::settle();
        QCOMPARE(f.pane.draftText(), u"first thoughts"_qs);
        // Emptying the composer forgets the draft, in memory and on disk.
        f.pane.setDraftText(QString());
        QVERIFY(!f.inMemory(u"session:A"_qs));
        QCOMPARE(f.drafts.draft(u"session:A"_qs), QString());
        // Forgetting A's draft must not touch the one kept for B.
        QCOMPARE(f.stored(u"session:B"_qs), u"other"_qs);
    }

    // A draft the store lets go to keep within its bound of conversations is
    // told in the window's notices, and gone from memory as from the store
    // (it would be gone after the next start).
    void draftLetGoIsTold()
    {
        // Room for two drafts: A and B fit without a notice, and the third, for C, pushes out A,
        // the oldest of them.
        PaneFixture f({}, 2);
        design::ToastManager toast;
        f.pane.setToast(&toast);
        f.moveTo(u"session:A"_qs);
        f.pane.setViewModel(&f.model);
        f.pane.setDraftText(u"first"_qs);
        f.moveTo(u"session:B"_qs);
        PaneFixture::settle();
        f.pane.setDraftText(u"second"_qs);
        QCOMPARE(toast.count(), 0);
        f.moveTo(u"session:C"_qs);
        PaneFixture::settle();
        f.pane.setDraftText(u"third"_qs);
        QCOMPARE(toast.count(), 1);
        // The notice names the bound itself, 2, not the number of drafts lost.
        QCOMPARE(toast.items().first().message, qtTrId("Composer.Drafts.LetGo").arg(2));
        QVERIFY(!f.inMemory(u"session:A"_qs));
        QCOMPARE(f.stored(u"session:B"_qs), u"second"_qs);
        // Going back to A proves the loss is visible in the composer too, not only in the maps.
        f.moveTo(u"session:A"_qs);
        PaneFixture::settle();
        QCOMPARE(f.pane.draftText(), QString());
    }

    // ---- Placeholder and seeds.

    void placeholderRules_data()
    {
        // The rows follow the order of precedence. The first has all three sources set, and each
        // later row drops the one that won before it. An empty `expected` means the default pool.
        QTest::addColumn<bool>("anchors");
        QTest::addColumn<QString>("seedPlaceholder");
        QTest::addColumn<bool>("hasMessages");
        QTest::addColumn<QStringList>("expected");
        const QStringList reply {u"Add more context, or just send…"_qs};
        QTest::newRow("anchors first") << true << u"Seeded"_qs << true << reply;
        QTest::newRow("then a seed placeholder")
                << false << u"Seeded"_qs << true << QStringList {u"Seeded"_qs};
        QTest::newRow("then a conversation with messages")
                << false << QString() << true << QStringList {u"Add direction…"_qs};
        QTest::newRow("else the pool") << false << QString() << false << QStringList();
    }
    void placeholderRules()
    {
        QFETCH(bool, anchors);
        QFETCH(QString, seedPlaceholder);
        QFETCH(bool, hasMessages);
        QFETCH(QStringList, expected);
        PaneFixture f;
        f.moveTo(u"session:A"_qs);
        f.pane.setViewModel(&f.model);
        if (anchors)
            f.pane.setReplyAnchors({anchor(u"a1"_qs, u"quoted"_qs)});
        // The seed carries no fill text, so only the placeholder is affected and the draft stays
        // empty.
        if (!seedPlaceholder.isEmpty())
            f.model.composerDrafts()->setPendingComposerSeed(
                    Model::ComposerSeed {std::nullopt, seedPlaceholder});
        f.pane.setHasMessagesForChrome(hasMessages);
        const QStringList pool = f.pane.placeholderPool();
        if (expected.isEmpty()) {
            // The size and both ends are enough to notice an entry added, removed or moved to an
            // end.
            QCOMPARE(pool.size(), 8);
            QCOMPARE(pool.first(), u"Summarize the latest e-commerce news every morning at 8am"_qs);
            QCOMPARE(pool.last(), u"Translate this product description to English"_qs);
        } else {
            QCOMPARE(pool, expected);
        }
        // Only passages to reply to make an empty message sendable; a seeded placeholder or
        // earlier messages do not.
        QCOMPARE(f.pane.allowsEmptySubmit(), anchors);
    }

    void seedPlaceholderEnds()
    {
        PaneFixture f;
        f.moveTo(u"session:A"_qs);
        f.pane.setViewModel(&f.model);
        // The pane takes the seed as soon as it is set, so the same value can be set a second time
        // further down to test the other way it ends.
        const Model::ComposerSeed seed {std::nullopt, u"Describe the bug"_qs};
        // By typing.
        f.model.composerDrafts()->setPendingComposerSeed(seed);
        QCOMPARE(f.pane.placeholderOverride(), OptionalString(u"Describe the bug"_qs));
        f.pane.setDraftText(u"x"_qs);
        QVERIFY(!f.pane.placeholderOverride());
        // By a change of conversation.
        f.pane.setDraftText(QString());
        // The composer was emptied just before, since typed text is what ended the first
        // placeholder.
        f.model.composerDrafts()->setPendingComposerSeed(seed);
        QVERIFY(f.pane.placeholderOverride());
        f.moveTo(u"session:B"_qs);
        PaneFixture::settle();
        QVERIFY(!f.pane.placeholderOverride());
    }

    void seedIsTakenOnce_data()
    {
        // The optional has two empty forms. No value leaves the composer's text alone, while an
        // empty string is a real request to clear it and must still produce an injection.
        QTest::addColumn<OptionalString>("fill");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("beforePane");
        QTest::newRow("fill and focus") << OptionalString(u"Write a haiku"_qs) << true << false;
        QTest::newRow("an empty fill clears") << OptionalString(QString()) << false << false;
        QTest::newRow("focus only") << OptionalString() << true << false;
        QTest::newRow("set before the pane was shown")
                << OptionalString(u"Waiting"_qs) << false << true;
    }
    void seedIsTakenOnce()
    {
        QFETCH(OptionalString, fill);
        QFETCH(bool, focus);
        QFETCH(bool, beforePane);
        PaneFixture f;
        f.moveTo(u"session:A"_qs);
        const Model::ComposerSeed seed {fill, std::nullopt, focus};
        if (beforePane)
            f.model.composerDrafts()->setPendingComposerSeed(seed);
        f.pane.setViewModel(&f.model);
        if (beforePane) {
            // Attaching the model does not take a waiting seed; appear() does.
            QVERIFY(f.model.composerDrafts()->pendingComposerSeed());
            f.pane.appear();
        } else {
            f.pane.appear();
            // A pane already shown takes the seed during the call itself, so the checks below run
            // without settle().
            f.model.composerDrafts()->setPendingComposerSeed(seed);
        }
        QVERIFY(!f.model.composerDrafts()->pendingComposerSeed());
        // Presence is compared before the text, so that an injection of empty text is not mistaken
        // for none.
        QCOMPARE(f.model.composerDrafts()->composerInjection().has_value(), fill.has_value());
        if (fill)
            QCOMPARE(f.model.composerDrafts()->composerInjection()->text, *fill);
        QCOMPARE(f.pane.focused(), focus);
        QVERIFY(!f.pane.placeholderOverride());
        // The fill is handed on as an injection in the model. The pane does not write it into its
        // own draft text.
        QCOMPARE(f.pane.draftText(), QString());
        // Taken once: showing the pane again changes nothing.
        f.model.composerDrafts()->setComposerInjection(std::nullopt);
        f.pane.appear();
        QVERIFY(!f.model.composerDrafts()->composerInjection());
    }

    void acceptReadyOnlyWhenOwning()
    {
        PaneFixture f;
        f.pane.setViewModel(&f.model);
        // This state is shared by the whole process, so the test sets it to a known value first
        // and leaves it false at the end.
        ComposerKeyState &keys = ComposerKeyState::shared();
        keys.setCanAcceptGhost(false);
        // The pane does not own the shared state yet, so its report must be ignored. Otherwise a
        // pane that is not in charge could change what the keys do.
        f.pane.acceptReadyChanged(true);
        QVERIFY(!keys.canAcceptGhost());
        f.pane.setOwnsComposerKeyState(true);
        f.pane.acceptReadyChanged(true);
        QVERIFY(keys.canAcceptGhost());
        f.pane.acceptReadyChanged(false);
        QVERIFY(!keys.canAcceptGhost());
    }

    // The pane follows its owner's list of passages: set, changed, gone.
    void replyAnchorsFollowTheirSource()
    {
        PaneFixture f;
        QSignalSpy changed(&f.pane, &DaemonComposerPane::replyAnchorsChanged);
        // Held by pointer so that the test can destroy the list while the pane still follows it.
        auto source = std::make_unique<ReplyAnchorListModel>();
        MessageTextAnchor first = anchor(u"a1"_qs, u"a passage"_qs);
        // Offsets 3 to 12 span nine characters, the length of "a passage", so this anchor starts
        // inside its message, unlike those the helper makes.
        first.startOffset = 3;
        first.endOffset = 12;
        first.reply = u"why?"_qs;
        source->setAnchors({first});
        f.pane.setReplyAnchorSource(source.get());
        QCOMPARE(f.pane.replyAnchors(), source->anchors());
        QCOMPARE(f.pane.replyCountLabel(), u"1 annotations"_qs);
        QVERIFY(f.pane.allowsEmptySubmit());
        // Setting the source counts as one change, and each new list in it as one more, hence 2
        // further down.
        QCOMPARE(changed.size(), 1);

        source->setAnchors({first, anchor(u"a2"_qs, u"another"_qs)});
        QCOMPARE(f.pane.replyAnchors().size(), 2);
        QCOMPARE(changed.size(), 2);
        // No one tells the pane to let go. It must notice the destruction itself, drop the anchors
        // and return a null source.
        source.reset();
        QVERIFY(f.pane.replyAnchors().isEmpty());
        QVERIFY(!f.pane.replyAnchorSource());
        QVERIFY(!f.pane.allowsEmptySubmit());
    }

    // ---- Against the stand-in engine.

    void sendWhileIdleGoesOutAtOnce()
    {
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:idle"_qs);
        f.pane.setViewModel(&f.model);
        f.pane.setReplyAnchors({anchor(u"a1"_qs, u"the plan"_qs)});
        f.pane.setDraftText(u"typed"_qs);
        QSignalSpy cleared(&f.pane, &DaemonComposerPane::clearReplyAnchorsRequested);
        // Compared as a difference, because the value before the send is not the test's concern.
        const quint64 trigger = f.model.scrollTrigger();
        // An empty text may go out with anchors.
        test::wait(f.pane.send(QString()));
        QCOMPARE(f.model.scrollTrigger(), trigger + 1);
        const QList<QJsonObject> bodies = messageBodies();
        QCOMPARE(bodies.size(), 1);
        // No turn was running, so the message opens one of its own instead of being injected.
        QVERIFY(!bodies.first().value(u"inject_only").toBool());
        const QString sent = bodies.first().value(u"text").toString();
        // The typed part is empty, so the text sent consists of the reply prompt, which quotes the
        // passage.
        QVERIFY(sent.startsWith(ConversationReplyPrompt::openingTag.toString()));
        QVERIFY(sent.contains(u"the plan"_qs));
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!f.model.error());
    }

    void sendWhileATurnRunsIsQueued()
    {
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:busy"_qs);
        f.pane.setViewModel(&f.model);
        const qint64 started = m_stub->turnsStarted();
        // Started on the turn runner directly, past the pane, so that only the second message goes
        // through the pane's send. The task is kept and awaited near the end.
        auto running = f.model.turnRunner()->sendMessage(u"[slow] [hold] a long task"_qs);
        // Both waits are needed: the model's flag says the send is under way here, the count says
        // the engine has begun the turn. The count is compared with the value taken before the
        // send.
        QTRY_VERIFY_WITH_TIMEOUT(f.model.isSending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        f.pane.setReplyAnchors({anchor(u"a1"_qs, u"that part"_qs)});
        f.pane.setDraftText(u"and also this"_qs);
        QSignalSpy cleared(&f.pane, &DaemonComposerPane::clearReplyAnchorsRequested);
        // The injection is answered late, so the queue is seen holding it.
        m_stub->delayNext(u"POST"_qs, u"/message"_qs, 500);
        test::wait(f.pane.send(u"and also this"_qs));
        // Queued with its anchors while it waits for the running turn.
        const QList<Model::QueuedDraftMessage> queued =
                f.model.queuedDraftMessageStore().items(u"session:busy"_qs);
        // This send ends while its message is still in the queue, which is why the store can be
        // inspected right after the wait.
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().replyAnchors.size(), 1);
        QCOMPARE(cleared.size(), 1);
        // The pane leaves its text alone.
        QCOMPARE(f.pane.draftText(), u"and also this"_qs);
        test::wait(std::move(running));
        // Requests are recorded as they end: the held turn ends last.
        const QList<QJsonObject> bodies = messageBodies();
        QCOMPARE(bodies.size(), 2);
        // Found by its flag and not by position, since the long task and the injection are
        // recorded in the order they end.
        const auto injected =
                std::find_if(bodies.cbegin(), bodies.cend(),
                             [](const QJsonObject &b) { return b.value(u"inject_only").toBool(); });
        QVERIFY(injected != bodies.cend());
        // Only the end is compared, because the quoted passage comes before the typed words.
        QVERIFY(injected->value(u"text").toString().endsWith(u"and also this"_qs));
        QVERIFY(!f.model.isSending());
    }

    // A second message sent while the first is still getting ready to go
    // (before its turn shows as running) is queued behind it and sent once
    // the first turn has ended, not refused and lost.
    void sendWhileTheFirstIsPreparingIsQueued()
    {
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:quick"_qs);
        f.pane.setViewModel(&f.model);
        // The first send gets ready on the worker pool (its words are
        // parsed there): every worker is kept busy until the second is sent,
        // or a fast worker could have it ready before the second comes.
        QThreadPool &pool = platform::workerPool();
        const int workers = pool.maxThreadCount();
        // Two counters: `busy` tells the test how many workers have entered their job, `free`
        // holds them there until the test lets them go.
        QSemaphore busy;
        QSemaphore free;
        for (int n = 0; n < workers; ++n)
            pool.start([&busy, &free] {
                busy.release();
                free.acquire();
            });
        // Returns only once every worker is inside a job. Without it, a worker not yet occupied
        // could prepare the first send before the second is made.
        busy.acquire(workers);
        auto first = f.pane.send(u"first words"_qs);
        // Confirms the state this test is about; if it failed, the second send would meet an
        // ordinary running turn or none.
        QVERIFY(f.model.turnRunner()->isPreparingSend());
        auto second = f.pane.send(u"second words"_qs);
        // One permit for each blocked worker. It comes after both sends, as neither could finish
        // while the pool is held.
        free.release(workers);
        test::wait(std::move(first));
        test::wait(std::move(second));
        const auto sent = [this](const QString &words) {
            const QList<QJsonObject> bodies = messageBodies();
            return std::count_if(bodies.cbegin(), bodies.cend(), [&](const QJsonObject &b) {
                return b.value(u"text").toString().endsWith(words);
            });
        };
        // Polled, since the queued message goes out only after the first turn has ended. The exact
        // count of 1 also rules out sending it twice.
        QTRY_COMPARE_WITH_TIMEOUT(sent(u"second words"_qs), 1, 20000);
        QCOMPARE(sent(u"first words"_qs), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!f.model.isSending(), 20000);
        QVERIFY(f.model.queuedDraftMessageStore().items(u"session:quick"_qs).isEmpty());
        QVERIFY(!f.model.error());
    }

    void escapeStopsTheTurn()
    {
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:stop"_qs);
        f.pane.setViewModel(&f.model);
        // Held until the stop's cancel, however long the machine takes to
        // see it open.
        const qint64 started = m_stub->turnsStarted();
        // The task is kept and not awaited here: the turn is held open until the cancel, so
        // waiting for it now would block before stop() is reached.
        auto sending = f.pane.send(u"[held] stop me"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(f.model.isSending(), 20000);
        f.pane.stop();
        // The flag drops within stop() itself, while the cancel request reaches the engine later
        // and is therefore polled for.
        QVERIFY(!f.model.isSending());
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/cancel"_qs).size(), 1, 20000);
        // The engine is given the bare session id, without the "session:" prefix of the draft
        // keys.
        QCOMPARE(bodyOf(m_stub->requests(u"/cancel"_qs).first()).value(u"session_id").toString(),
                 u"stop"_qs);
        test::wait(std::move(sending));
        // Cancelling may outlast the send task, so it too is polled. Once it is over the stop
        // button must be usable again.
        QTRY_VERIFY_WITH_TIMEOUT(!f.model.isCancelling(), 20000);
        QVERIFY(!f.pane.isStopDisabled());
    }

    // The screen's error toast clears `error` the moment it is set; the
    // anchors still follow the send's own result.
    void anchorsFollowTheSendResult_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused send") << false << true;
        QTest::newRow("accepted send") << false << false;
        QTest::newRow("refused force send") << true << true;
        QTest::newRow("accepted force send") << true << false;
    }
    void anchorsFollowTheSendResult()
    {
        QFETCH(bool, force);
        QFETCH(bool, refused);
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:toast"_qs);
        f.pane.setViewModel(&f.model);
        int errorsShown = 0;
        // Clearing the error inside its own change signal can raise that signal again. The second
        // time there is no error, so the check keeps the count right and ends the recursion.
        QObject::connect(&f.model, &Model::errorChanged, &f.model, [&] {
            if (f.model.error()) {
                ++errorsShown;
                f.model.setError(std::nullopt);
            }
        });
        f.pane.setReplyAnchors({anchor(u"a1"_qs, u"this line"_qs)});
        QSignalSpy cleared(&f.pane, &DaemonComposerPane::clearReplyAnchorsRequested);
        if (refused)
            m_stub->failNext(u"POST"_qs, u"/message"_qs, 500, "{}");
        if (force)
            test::wait(f.pane.forceSend(u"now"_qs));
        else
            test::wait(f.pane.send(u"please"_qs));
        // Holds for refused and accepted sends alike because of the handler above, so the model's
        // error cannot tell them apart here. The counter can.
        QVERIFY(!f.model.error());
        QCOMPARE(errorsShown, refused ? 1 : 0);
        // A refused send must leave the anchors in place, so that the reply can be tried again
        // with its passages.
        QCOMPARE(cleared.size(), refused ? 0 : 1);
    }

    // A message the engine refused before its turn began (it kept nothing)
    // goes back where it was typed: into the composer, after what was typed
    // since; into its own conversation's draft when another one is on screen
    // by the time the refusal comes. Nothing of it stays in the transcript.
    void refusedMessageGoesBack_data()
    {
        QTest::addColumn<bool>("movedAway");
        QTest::newRow("on screen") << false;
        QTest::newRow("another conversation on screen") << true;
    }
    void refusedMessageGoesBack()
    {
        QFETCH(bool, movedAway);
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:refused"_qs);
        f.pane.setViewModel(&f.model);
        // Armed before the send, as it applies to the next POST to that path.
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 500,
                         "{\"error\":\"cannot store the session: No space left on device\"}");
        auto sending = f.pane.send(u"please keep me"_qs);
        // What is typed while the send is under way stays, after it.
        f.pane.setDraftText(u"typed since"_qs);
        // The move happens while the send is still under way. The pane's queued reaction to it
        // runs during the wait below.
        if (movedAway)
            f.moveTo(u"session:elsewhere"_qs);
        test::wait(std::move(sending));
        if (movedAway) {
            // The conversation on screen must not receive words meant for another one; they go to
            // the draft of the refused conversation instead.
            QVERIFY(!f.model.composerDrafts()->composerInjection());
            QCOMPARE(f.stored(u"session:refused"_qs), u"please keep me\ntyped since"_qs);
        } else {
            QVERIFY(f.model.messages().isEmpty());
            QVERIFY(f.model.composerDrafts()->composerInjection());
            // The refused words come first, then a line break, then what was typed since, the same
            // order as in the stored draft above.
            QCOMPARE(f.model.composerDrafts()->composerInjection()->text,
                     u"please keep me\ntyped since"_qs);
        }
    }

    void ghostSuggestionAfterATurn()
    {
        PaneFixture f(m_engineHome.path());
        f.moveTo(u"session:ghost"_qs);
        f.pane.setViewModel(&f.model);
        // Declared after the fixture, so it is destroyed before the model subscribed to it.
        EventStreamClient events(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        f.model.engineEvents()->subscribeToEngineEvents(&events);
        // The stream is open before the message is sent, because the suggestion is announced
        // through it and not in the send's own result.
        QVERIFY(m_stub->startEventStream([&] { events.start(); }));
        QSignalSpy offered(&f.pane, &DaemonComposerPane::ghostSuggestionChanged);
        test::wait(f.pane.send(u"[suggest] sort my notes"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(f.pane.ghostSuggestion(), u"Turn these notes into a checklist"_qs,
                                  20000);
        QVERIFY(!offered.isEmpty());
        // Another conversation has none.
        f.moveTo(u"session:other"_qs);
        // Read without settle(): the suggestion follows the model's current session directly, not
        // the pane's queued switch of draft key.
        QCOMPARE(f.pane.ghostSuggestion(), QString());
        f.moveTo(u"session:ghost"_qs);
        QCOMPARE(f.pane.ghostSuggestion(), u"Turn these notes into a checklist"_qs);

        // Accepting does three things, checked below: it puts the text into the composer as an
        // injection, asks for focus and removes the suggestion.
        test::wait(f.pane.acceptGhost());
        QVERIFY(f.model.composerDrafts()->composerInjection());
        QCOMPARE(f.model.composerDrafts()->composerInjection()->text,
                 u"Turn these notes into a checklist"_qs);
        QVERIFY(f.pane.focused());
        QCOMPARE(f.pane.ghostSuggestion(), QString());
        // The engine learns of it (the agent is unknown to the stand-in,
        // which changes nothing here).
        const QJsonArray all = m_stub->requests();
        // Searches all recorded requests, as the message itself is among them. The path holds the
        // bare id "ghost".
        QVERIFY(std::any_of(all.begin(), all.end(), [](const QJsonValue &request) {
            return request.toObject().value(u"path").toString().endsWith(
                    u"/sessions/ghost/suggestion/accept"_qs);
        }));
        // Nothing left to accept: nothing changes.
        f.model.composerDrafts()->setComposerInjection(std::nullopt);
        // The injection was cleared first, so a second one made by mistake would show.
        test::wait(f.pane.acceptGhost());
        QVERIFY(!f.model.composerDrafts()->composerInjection());

        // A dismissed suggestion goes at once.
        f.model.starterPrompts()->updateSessionPromptSuggestions(
                [](Model::PromptSuggestionStore &store) {
                    // Written straight into the store, value first and key second, so no further
                    // turn is needed. The key is the full "session:ghost", not the bare id.
                    store.setValue(u"Another idea"_qs, u"session:ghost"_qs);
                });
        QCOMPARE(f.pane.ghostSuggestion(), u"Another idea"_qs);
        f.pane.dismissGhost();
        QCOMPARE(f.pane.ghostSuggestion(), QString());
        // Ends the stream while the client and the model that listens to it still exist.
        events.shutdown();
    }
};

// Runs with a QCoreApplication only, so the pane's logic is tested without any window or display.
// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestComposerPane)
#include "tst_composer_pane.moc"
