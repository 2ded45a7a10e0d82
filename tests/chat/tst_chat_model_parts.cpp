// The chat session model's owned parts, each driven through its own
// interface: the composer's drafts per key and the new task's draft carry,
// the matches of a search text and the status filter of search results, the
// cache of session windows and its bound, the counters of the window on
// screen and the read-backs of a stopped turn, the sidebar's filter, paging,
// head refresh and per-account preferences, and the turn runner's delta
// buffer across a change of the conversation on screen. Every part works
// over the model that owns it, so each test reaches its part through the
// model's part property and changes the model only where the part reads it.

#include "ChatModelFixture.h"
#include "SessionFileWriter.h"
#include "chat/model/ChatComposerDrafts.h"
#include "chat/model/ChatSessionSearch.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/model/ChatSidebarSessions.h"
#include "chat/model/ChatStreamRegistry.h"
#include "chat/model/ChatTurnRunner.h"
#include "chat/model/TurnContext.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

using namespace vantor;
using namespace vantor::chattest;

namespace {

using OptionalString = std::optional<QString>;

// The empty text stands for none in the tables below.
OptionalString orNone(const QString &text)
{
    // The tables hold plain QString columns, so an absent optional is written as an empty text and
    // turned back here. A table going through this helper therefore cannot express a value that is
    // present but empty; folderFilterInForce needs that case and carries a separate expectedSet
    // column for it.
    return text.isEmpty() ? OptionalString() : OptionalString(text);
}

// A model over a draft store of its own, written at once.
struct DraftsFixture
{
    // The default bounds are far above what the short texts of these tests reach, so a test that
    // takes them sees no trimming. storedDraftsAreBounded passes small ones, such as two entries
    // or three characters, to meet the limits.
    explicit DraftsFixture(qint64 maxEntries = 200, qint64 maxLength = 30000)
        : storage(configuration(maxEntries, maxLength))
    {
    }

    // Runs from the constructor's initialiser list, before storage, model and drafts exist, so it
    // may touch nothing but f and its own arguments. A test can also call it again to open a
    // second store over the same drafts.json, as a later launch would.
    DraftStorage::Configuration configuration(qint64 maxEntries, qint64 maxLength) const
    {
        DraftStorage::Configuration config;
        config.fileURL = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("drafts.json")));
        config.maxEntries = maxEntries;
        config.maxLengthPerEntry = maxLength;
        config.debounce = 0;
        return config;
    }

    // Members are built in the order they are declared: the store's configuration reads f.dir, the
    // model takes the address of storage and of f's members, and drafts refers into the model.
    // Moving one of them up would hand out a member that is not built yet. Destruction runs the
    // other way, so the model goes before the store it points to.
    Fixture f;
    DraftStorage storage;
    Model model {nullptr, &f.history, &storage, nullptr,
                 Model::Environment {&f.defaults, &f.clock, QStringLiteral("/home/u/Dadeziz"), {}}};
    ChatComposerDrafts &drafts = *model.composerDrafts();
};

const QString transientKey = QString::fromLatin1(ChatComposerDrafts::transientDraftKey);

// Gives m0 to m(count-1), so the number in an id equals its index in the list. The stepping test
// relies on this to derive the expected scroll anchor from the expected index alone. A count of 0
// gives an empty list.
QStringList matchIDs(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("m%1").arg(i));
    return ids;
}

// "role:content" into a stored message.
SessionMessage record(const QString &text)
{
    // The split is at the first colon, so "user:q" becomes role "user" with content "q", and a
    // content may hold further colons. The colon is required: without one, indexOf gives -1 and
    // both left(-1) and mid(0) return the whole text, which would then stand as role and content
    // alike.
    SessionMessage m;
    const qsizetype colon = text.indexOf(u':');
    m.role = text.left(colon);
    m.content = text.mid(colon + 1);
    return m;
}

// Keeps the order of the texts, oldest message first, since the window tests depend on which
// message comes last. An empty list gives an empty list, which stands for "no turn" in
// cachedWindowHoldsATurnOnce.
QList<SessionMessage> records(const QStringList &texts)
{
    QList<SessionMessage> list;
    for (const QString &text : texts)
        list.append(record(text));
    return list;
}

// "agent/id" or "id" into the session and the agent its window is kept under.
std::pair<QString, OptionalString> sessionOf(const QString &token)
{
    // The pair comes back with the session first, the reverse of the token: "writer/1" gives {"1",
    // "writer"} and "1" gives {"1", none}. No agent is reported as nullopt and not as an empty
    // name, because the window key is built from the optional.
    const qsizetype slash = token.indexOf(u'/');
    if (slash < 0)
        return {token, std::nullopt};
    return {token.mid(slash + 1), token.left(slash)};
}

} // namespace

// What the status filter of a search result sees of its conversation.
enum class Mark {
    none,
    unread,
    partial,
    awaitingApproval,
    running,
    // Unlike the other marks this one sets nothing in the model. It goes into the set of ids
    // handed to the filter call, so it covers a conversation that the caller's list reports as in
    // progress while the model does not hold it as running.
    listedInProgress,
    runningAndUnread
};

// Qt Test calls the private slots itself and runs a test once for each row its _data slot adds.
// Values are streamed into a row in the order of the addColumn calls and must have exactly the
// column's type, which is why many numbers are written as qint64(...). The class has no fields:
// the objects under test are locals of the test function, so a row starts from new ones.
class TestChatModelParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- The composer drafts part.

    void draftTextReadsMemoryBeforeStorage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("inMemory");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no draft") << u"session:s1"_qs << QString() << QString() << QString();
        QTest::newRow("typed this run")
                << u"session:s1"_qs << u"typed"_qs << QString() << u"typed"_qs;
        // The test also seeds memory with an empty text in this row. The kept draft must still be
        // read, so an empty text in memory counts as no draft and does not hide what the store
        // holds.
        QTest::newRow("kept from an earlier run")
                << u"session:s1"_qs << QString() << u"kept"_qs << u"kept"_qs;
        QTest::newRow("typed over kept")
                << u"session:s1"_qs << u"typed"_qs << u"kept"_qs << u"typed"_qs;
        // The empty key becomes nullopt for draftText, while the test seeds the text under
        // transientKey. The row passes if asking without a key and asking for the transient draft
        // reach the same entry.
        QTest::newRow("no key reads the transient draft")
                << QString() << u"loose"_qs << QString() << u"loose"_qs;
    }

    void draftTextReadsMemoryBeforeStorage()
    {
        QFETCH(QString, key);
        QFETCH(QString, inMemory);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        DraftsFixture d;
        const QString draftKey = key.isEmpty() ? transientKey : key;
        // The two seeding calls take their arguments in opposite order: the store wants the text
        // first and then the key, the drafts part wants the key first. Both are QStrings, so a
        // swap compiles and would seed a draft under the wrong key.
        d.storage.setDraft(stored, draftKey);
        d.drafts.setSessionDraft(draftKey, inMemory);
        QCOMPARE(d.drafts.draftText(orNone(key)), orNone(expected));
        // Another conversation's key never sees it.
        QVERIFY(!d.drafts.draftText(u"session:other"_qs));
    }

    // The rows start from what memory and store each hold, apply one write, and state what the
    // store must hold afterwards. The text expected in memory needs no column, since it is the
    // written text itself or nothing when that is empty.
    void draftWritesReachStorage_data()
    {
        QTest::addColumn<QString>("inMemory");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expectedStored");
        QTest::newRow("a new draft") << QString() << QString() << u"hello"_qs << u"hello"_qs;
        QTest::newRow("an edited draft") << u"old"_qs << u"old"_qs << u"new"_qs << u"new"_qs;
        QTest::newRow("cleared") << u"old"_qs << u"old"_qs << QString() << QString();
        // Memory never held it: clearing must still reach the store, or the
        // draft comes back at the next launch.
        QTest::newRow("cleared when only the store held it")
                << QString() << u"old"_qs << QString() << QString();
    }

    void draftWritesReachStorage()
    {
        QFETCH(QString, inMemory);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(QString, expectedStored);
        const QString key = u"session:s1"_qs;
        DraftsFixture d;
        d.storage.setDraft(stored, key);
        d.drafts.setSessionDraft(key, inMemory);
        // setDraftText is the call that writes through to both layers, and the three checks after
        // it look at the merged reading, the store and the memory in turn. Checking draftText
        // alone would not do: it reads memory first and would hide a store that was not written.
        d.drafts.setDraftText(written, key);
        QCOMPARE(d.drafts.draftText(key), orNone(written));
        QCOMPARE(d.storage.draft(key), expectedStored);
        // A cleared draft has to leave the hash altogether. An entry with an empty text would read
        // back as no draft through draftText, so the key itself is checked here.
        QCOMPARE(d.drafts.sessionDrafts().contains(key), !written.isEmpty());
    }

    void droppingADraft_data()
    {
        QTest::addColumn<bool>("forget");
        QTest::addColumn<QString>("expectedAfter");
        // Leaving a conversation drops its draft from memory; the store keeps it.
        QTest::newRow("from memory") << false << u"kept"_qs;
        // A deleted or sent conversation's draft is gone for good.
        QTest::newRow("for good") << true << QString();
    }

    // The draft is placed in both layers through setDraftText, then taken away by one of the two
    // calls. After dropDraftInMemory a reading falls through to the store and finds "kept" again;
    // after forgetComposerDraft both layers are empty and the reading gives none.
    void droppingADraft()
    {
        QFETCH(bool, forget);
        QFETCH(QString, expectedAfter);
        const QString key = u"session:s1"_qs;
        DraftsFixture d;
        d.drafts.setDraftText(u"kept"_qs, key);
        if (forget)
            d.drafts.forgetComposerDraft(key);
        else
            d.drafts.dropDraftInMemory(key);
        // Both ways of dropping must clear memory, so this check stands outside the table. Only
        // what is left in the store differs between the rows.
        QVERIFY(!d.drafts.sessionDrafts().contains(key));
        QCOMPARE(d.drafts.draftText(key), orNone(expectedAfter));
        QCOMPARE(d.storage.draft(key), expectedAfter);
    }

    // Hydration copies the stored drafts into memory once, leaving the transient one out. The
    // whole hash is compared after the first call, so a transient draft slipping in would fail the
    // test as surely as a lost session draft.
    void draftsHydrateOnceWithoutTheTransientDraft()
    {
        DraftsFixture d;
        d.storage.setDraft(u"kept"_qs, u"session:s1"_qs);
        d.storage.setDraft(u"loose"_qs, transientKey);
        // Building the model must not hydrate by itself: the flag is still false here and turns
        // true through the explicit call that follows.
        QVERIFY(!d.drafts.didHydrateDrafts());
        d.drafts.hydrateDraftsIfNeeded();
        QVERIFY(d.drafts.didHydrateDrafts());
        QCOMPARE(d.drafts.sessionDrafts(),
                 (QHash<QString, QString> {{u"session:s1"_qs, u"kept"_qs}}));
        // Typed this run, then a second hydration: memory is not replaced.
        d.drafts.setSessionDraft(u"session:s1"_qs, u"typed"_qs);
        // Session s2 enters the store after the first hydration. Its absence from memory at the
        // end shows that the second call does nothing at all; a call that merged new entries and
        // kept the typed ones would pass the check on s1 and fail on s2.
        d.storage.setDraft(u"later"_qs, u"session:s2"_qs);
        d.drafts.hydrateDraftsIfNeeded();
        QCOMPARE(d.drafts.sessionDrafts().value(u"session:s1"_qs), u"typed"_qs);
        QVERIFY(!d.drafts.sessionDrafts().contains(u"session:s2"_qs));
    }

    void storedDraftsAreBounded_data()
    {
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<qint64>("maxLength");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QString>("expectedNewest");
        QTest::newRow("within the bounds") << qint64(10) << qint64(100) << 3 << u"third"_qs;
        QTest::newRow("fewer drafts") << qint64(2) << qint64(100) << 2 << u"third"_qs;
        // A draft that is too long is cut and not refused: with a limit of 3, "third" is kept as
        // "thi" and the count stays at 3. In the row above, the entry limit of 2 drops a whole
        // draft and leaves the newest one at full length.
        QTest::newRow("shorter drafts") << qint64(10) << qint64(3) << 3 << u"thi"_qs;
    }

    // What the next launch hydrates keeps to the store's bounds, the newest
    // draft first in line.
    void storedDraftsAreBounded()
    {
        QFETCH(qint64, maxEntries);
        QFETCH(qint64, maxLength);
        QFETCH(int, expectedCount);
        QFETCH(QString, expectedNewest);
        DraftsFixture d(maxEntries, maxLength);
        d.drafts.setDraftText(u"first"_qs, u"session:s1"_qs);
        d.drafts.setDraftText(u"second"_qs, u"session:s2"_qs);
        d.drafts.setDraftText(u"third"_qs, u"session:s3"_qs);
        // The second store reads the file that the first one writes, so the pending writes have to
        // be on disk before it is opened. The first store is still alive at that point, which is
        // why its destruction cannot be relied on for this.
        d.storage.flushNow();

        DraftStorage reopened(d.configuration(maxEntries, maxLength));
        Model next(nullptr, &d.f.history, &reopened);
        ChatComposerDrafts &drafts = *next.composerDrafts();
        drafts.hydrateDraftsIfNeeded();
        // The size is taken from sessionDrafts, the drafts held in memory, to show what hydration
        // brought in. draftText alone would not tell, as it can also answer from the store behind
        // the model.
        QCOMPARE(drafts.sessionDrafts().size(), expectedCount);
        QCOMPARE(drafts.draftText(u"session:s3"_qs), std::optional(expectedNewest));
    }

    void newTaskDraftCarryIsOneShotForItsPair_data()
    {
        QTest::addColumn<bool>("authorize");
        QTest::addColumn<bool>("revoke");
        QTest::addColumn<QString>("askedFrom");
        QTest::addColumn<QString>("askedTo");
        QTest::addColumn<bool>("expected");
        // Whether the authorized pair may still carry after this ask.
        QTest::addColumn<bool>("pairStillCarries");
        // This pair has to match the one the test authorises, since the rows describe their ask
        // relative to it. The rows that ask for something else must leave the authorisation
        // standing, and that is what the last column records.
        const QString from = ComposerDraftKey::pendingNewTask();
        const QString to = ComposerDraftKey::session(u"s1"_qs);
        QTest::newRow("its pair") << true << false << from << to << true << false;
        QTest::newRow("another session")
                << true << false << from << ComposerDraftKey::session(u"s2"_qs) << false << true;
        QTest::newRow("no destination") << true << false << from << QString() << false << true;
        QTest::newRow("from no key") << true << false << QString() << to << false << true;
        QTest::newRow("nothing authorized") << false << false << from << to << false << false;
        QTest::newRow("revoked") << true << true << from << to << false << false;
    }

    // Three asks are made in a row. For "another session" the first asks for s2, gets false and
    // leaves the permission in place; the second asks for the right pair, gets true and uses it
    // up; the third asks the same again and gets false. For "its pair" the first ask already
    // spends it, so both later ones fail.
    void newTaskDraftCarryIsOneShotForItsPair()
    {
        QFETCH(bool, authorize);
        QFETCH(bool, revoke);
        QFETCH(QString, askedFrom);
        QFETCH(QString, askedTo);
        QFETCH(bool, expected);
        QFETCH(bool, pairStillCarries);
        const QString from = ComposerDraftKey::pendingNewTask();
        const QString to = ComposerDraftKey::session(u"s1"_qs);
        DraftsFixture d;
        if (authorize)
            d.drafts.authorizeDraftCarry({from, to});
        if (revoke)
            d.drafts.revokeDraftCarry();
        QCOMPARE(d.drafts.consumeAuthorizedComposerDraftCarry(orNone(askedFrom), orNone(askedTo)),
                 expected);
        // This has to be read before the next line, because a successful ask there clears the
        // authorisation.
        QCOMPARE(d.drafts.authorizedComposerDraftCarry().has_value(), pairStillCarries);
        QCOMPARE(d.drafts.consumeAuthorizedComposerDraftCarry(from, to), pairStillCarries);
        QVERIFY(!d.drafts.consumeAuthorizedComposerDraftCarry(from, to));
    }

    // ---- The session search part.

    void searchMatchSteppingWrapsRound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("expectedIndex");
        QTest::newRow("next") << 3 << qint64(0) << 1 << qint64(1);
        QTest::newRow("next after the last") << 3 << qint64(2) << 1 << qint64(0);
        QTest::newRow("previous before the first") << 3 << qint64(0) << -1 << qint64(2);
        // The new index is start plus step, taken modulo the count: 1 + 5 = 6, and 6 mod 3 = 0.
        // Backwards, 1 - 5 = -4, for which the % of C++ gives -1, so the result has to be lifted
        // by the count to land on 2. With a count of 0 there is nothing to divide by and the index
        // stays 0.
        QTest::newRow("a long step forward") << 3 << qint64(1) << 5 << qint64(0);
        QTest::newRow("a long step back") << 3 << qint64(1) << -5 << qint64(2);
        QTest::newRow("the only match") << 1 << qint64(0) << 1 << qint64(0);
        QTest::newRow("no matches") << 0 << qint64(0) << 1 << qint64(0);
    }

    void searchMatchSteppingWrapsRound()
    {
        QFETCH(int, count);
        QFETCH(qint64, start);
        QFETCH(int, step);
        QFETCH(qint64, expectedIndex);
        Fixture f;
        ChatSessionSearch &search = *f.model.sessionSearch();
        search.setSearchMatchIDs(matchIDs(count));
        search.setSearchMatchIndex(start);
        // Read after the matches are seeded and just before the step, so the difference checked
        // below belongs to the step alone.
        const quint64 scrollsBefore = f.model.scrollTrigger();
        search.stepSearchMatch(step);
        QCOMPARE(search.searchMatchIndex(), expectedIndex);
        if (count == 0) {
            // Nothing to show: the transcript stays where it is.
            QCOMPARE(f.model.scrollTrigger(), scrollsBefore);
            QVERIFY(!f.model.scrollAnchorID());
        } else {
            // The trigger grows by one even if the index does not move. In the row "the only
            // match" the step leads from 0 back to 0, yet the transcript is asked to scroll again;
            // comparing anchors alone would not show that.
            QCOMPARE(f.model.scrollTrigger(), scrollsBefore + 1);
            QCOMPARE(f.model.scrollAnchorID(),
                     std::optional(QStringLiteral("m%1").arg(expectedIndex)));
        }
    }

    void openedConversationListsItsMatches_data()
    {
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // A message's id comes from its place in this list, so "hello" is expected at m0 and m2,
        // which spell it in two different cases. "thin" is found inside "nothing" at m1, and
        // "ärger" needs case folding that goes past the ASCII letters.
        const QStringList contents {u"Hello World"_qs, u"nothing here"_qs, u"HELLO again"_qs,
                                    u"Ärger im Büro"_qs};
        QTest::newRow("any case") << contents << u"hello"_qs << QStringList {u"m0"_qs, u"m2"_qs};
        QTest::newRow("beyond ASCII") << contents << u"ärger"_qs << QStringList {u"m3"_qs};
        QTest::newRow("inside a word") << contents << u"thin"_qs << QStringList {u"m1"_qs};
        QTest::newRow("no match") << contents << u"absent"_qs << QStringList();
    }

    void openedConversationListsItsMatches()
    {
        QFETCH(QStringList, contents);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Fixture f;
        ChatSessionSearch &search = *f.model.sessionSearch();
        QList<Message> messages;
        for (qsizetype i = 0; i < contents.size(); ++i)
            messages.append(message(QStringLiteral("m%1").arg(i), contents.at(i)));
        // A match shown in the conversation before does not carry over.
        search.setSearchMatchIDs(matchIDs(5));
        // Index 4 lies past the end of the lists expected here, which hold two ids at most. If
        // applyPendingSearch replaced the ids but not the index, the current match would point
        // outside the new list.
        search.setSearchMatchIndex(4);
        search.applyPendingSearch(text, messages);
        QCOMPARE(search.searchMatchIDs(), expected);
        QCOMPARE(search.searchMatchIndex(), qint64(0));
        // The query becomes the active one even when it matches nothing, so the row "no match"
        // expects the text here together with an empty list and no scroll anchor.
        QCOMPARE(search.activeSearchQuery(), std::optional(text));
        QCOMPARE(f.model.scrollAnchorID(),
                 expected.isEmpty() ? OptionalString() : OptionalString(expected.first()));
    }

    void searchResultsFollowTheStatusFilter_data()
    {
        QTest::addColumn<SidebarSessionStatusFilter>("filter");
        QTest::addColumn<Mark>("mark");
        // The mark is kept under the engine's id while the result names the
        // conversation's provisional one.
        QTest::addColumn<bool>("provisional");
        QTest::addColumn<bool>("expected");
        using F = SidebarSessionStatusFilter;
        // The three narrower filters are ranked. Attention takes unread, partial and awaiting
        // approval; in progress takes what is running or listed as such and needs no attention;
        // completed takes what carries none of the marks tried here. "All" asks for no mark.
        QTest::newRow("all: unmarked") << F::all << Mark::none << false << true;
        QTest::newRow("all: running") << F::all << Mark::running << false << true;
        QTest::newRow("attention: unread") << F::needsAttention << Mark::unread << false << true;
        QTest::newRow("attention: partial") << F::needsAttention << Mark::partial << false << true;
        QTest::newRow("attention: awaiting approval")
                << F::needsAttention << Mark::awaitingApproval << false << true;
        QTest::newRow("attention: running") << F::needsAttention << Mark::running << false << false;
        QTest::newRow("attention: unmarked") << F::needsAttention << Mark::none << false << false;
        QTest::newRow("attention: unread under the engine's id")
                << F::needsAttention << Mark::unread << true << true;
        QTest::newRow("in progress: running") << F::inProgress << Mark::running << false << true;
        QTest::newRow("in progress: listed as in progress")
                << F::inProgress << Mark::listedInProgress << false << true;
        QTest::newRow("in progress: running under the engine's id")
                << F::inProgress << Mark::running << true << true;
        // Attention wins: a running conversation that needs the person is
        // listed there only.
        QTest::newRow("in progress: running and unread")
                << F::inProgress << Mark::runningAndUnread << false << false;
        QTest::newRow("in progress: unmarked") << F::inProgress << Mark::none << false << false;
        QTest::newRow("completed: unmarked") << F::completed << Mark::none << false << true;
        QTest::newRow("completed: running") << F::completed << Mark::running << false << false;
        QTest::newRow("completed: unread") << F::completed << Mark::unread << false << false;
        QTest::newRow("completed: listed as in progress")
                << F::completed << Mark::listedInProgress << false << false;
    }

    void searchResultsFollowTheStatusFilter()
    {
        QFETCH(SidebarSessionStatusFilter, filter);
        QFETCH(Mark, mark);
        QFETCH(bool, provisional);
        QFETCH(bool, expected);
        Fixture f;
        Model &m = f.model;
        const QString real = u"engine-1"_qs;
        const QString local = u"local-1"_qs;
        // The marks below are set under the engine's id while the result carries the local one, so
        // the filter has to go through this binding to find them. Without it the two provisional
        // rows would look unmarked and be turned away.
        if (provisional)
            QVERIFY(m.sessionIdentityRegistry()->bind(local, real));
        m.sidebarSessions()->setSidebarStatusFilter(filter);
        QSet<QString> listedInProgress;
        switch (mark) {
        case Mark::none:
            break;
        case Mark::unread:
            m.sessionResultMarks()->setCompletedUnreadSessionIDs({real});
            break;
        case Mark::partial:
            m.sessionResultMarks()->setPartialSessionIDs({real});
            break;
        case Mark::awaitingApproval:
            // The approval mark lives with the engine events, the unread and partial marks with
            // the result marks, and the running set with the model itself. The filter draws on all
            // three places, so a change to one of them can alter what a search shows.
            m.engineEvents()->setAwaitingApprovalRowIDs({real});
            break;
        case Mark::running:
            m.setRunningSessionIDs({real});
            break;
        case Mark::listedInProgress:
            listedInProgress.insert(real);
            break;
        case Mark::runningAndUnread:
            // Both marks are set together here, as the order of precedence only shows when a
            // conversation qualifies for two filters at once.
            m.setRunningSessionIDs({real});
            m.sessionResultMarks()->setCompletedUnreadSessionIDs({real});
            break;
        }
        // The result carries just its session id. The answer therefore has to come from the marks
        // and the set passed in, and not from other fields of the result.
        SearchResult result;
        result.sessionId = provisional ? local : real;
        QCOMPARE(m.sessionSearch()->searchResultPassesStatusFilter(result, listedInProgress),
                 expected);
    }

    void emptySearchClearsTheResults_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces and tabs") << u"  \t "_qs;
    }

    // Nothing to search for: no engine call, the previous results go.
    void emptySearchClearsTheResults()
    {
        QFETCH(QString, query);
        Fixture f;
        ChatSessionSearch &search = *f.model.sessionSearch();
        SearchResult earlier;
        earlier.sessionId = u"s1"_qs;
        // An earlier result is put in first, as the list of a new model would pass the emptiness
        // check without the search clearing anything.
        search.setSearchResults({earlier});
        search.setSearchQuery(query);
        // The spy is what shows that the busy flag did not flicker. isSearching being false after
        // the wait would also hold for a search that started and ended, but that would have left
        // two changes counted here.
        QSignalSpy busy(&search, &ChatSessionSearch::isSearchingChanged);
        test::wait(search.searchSessions());
        QVERIFY(search.searchResults().isEmpty());
        QVERIFY(!search.isSearching());
        QCOMPARE(busy.count(), 0);
    }

    // ---- The session windows part.

    void windowCacheKeepsTheSixNewest_data()
    {
        // The steps form a small script: "1" stores a window for that session, "writer/1" stores
        // it under an agent, "use:1" reads it from the cache and "forget:3" removes it. The
        // expected order lists the cache keys with the most recent first.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expectedOrder");
        const QStringList six {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs};
        // Spares the rows the prefix of windows kept without an agent: "1" becomes "_default::1",
        // while an id that already holds "::", such as "writer::1", is taken as it stands.
        const auto keys = [](const QStringList &ids) {
            QStringList list;
            for (const QString &id : ids)
                list.append(id.contains(u"::") ? id : u"_default::"_qs + id);
            return list;
        };
        QTest::newRow("six fit") << six
                                 << keys({u"6"_qs, u"5"_qs, u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs});
        QTest::newRow("the seventh sends the oldest away")
                << six + QStringList {u"7"_qs}
                << keys({u"7"_qs, u"6"_qs, u"5"_qs, u"4"_qs, u"3"_qs, u"2"_qs});
        // After the six the order is 6 5 4 3 2 1. Storing 1 again makes it 1 6 5 4 3 2, so the
        // seventh window pushes out 2 and not 1. The next row expects the same order from a mere
        // read, which must count as a use.
        QTest::newRow("storing again moves a window to the front")
                << six + QStringList {u"1"_qs, u"7"_qs}
                << keys({u"7"_qs, u"1"_qs, u"6"_qs, u"5"_qs, u"4"_qs, u"3"_qs});
        QTest::newRow("a use moves a window to the front")
                << six + QStringList {u"use:1"_qs, u"7"_qs}
                << keys({u"7"_qs, u"1"_qs, u"6"_qs, u"5"_qs, u"4"_qs, u"3"_qs});
        // Removing 3 leaves five windows, so 7 comes in as the sixth and 1, the oldest, stays. If
        // the forgotten key lingered in the order, 1 would be sent away too early.
        QTest::newRow("a forgotten window frees its place")
                << six + QStringList {u"forget:3"_qs, u"7"_qs}
                << keys({u"7"_qs, u"6"_qs, u"5"_qs, u"4"_qs, u"2"_qs, u"1"_qs});
        QTest::newRow("one session under two agents is two windows")
                << QStringList {u"1"_qs, u"writer/1"_qs} << keys({u"writer::1"_qs, u"1"_qs});
    }

    void windowCacheKeepsTheSixNewest()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expectedOrder);
        Fixture f;
        ChatSessionWindows &windows = *f.model.sessionWindows();
        for (const QString &step : steps) {
            if (step.startsWith(u"use:")) {
                // The offsets here and in the branch below are the lengths of the prefixes, 4 for
                // "use:" and 7 for "forget:". What remains is an ordinary token and may name an
                // agent too.
                const auto [id, agent] = sessionOf(step.mid(4));
                // A window without a fingerprint meets a file that cannot be read.
                QVERIFY(test::wait(windows.cachedWindowIfFresh(id, agent)));
            } else if (step.startsWith(u"forget:")) {
                const auto [id, agent] = sessionOf(step.mid(7));
                // Forgetting takes the finished cache key, while storing and reading take the
                // session and its agent. The key has to come from the same function that storing
                // uses, or nothing would be removed.
                windows.forgetWindow(ChatSessionWindows::cachedSessionWindowKey(id, agent));
            } else {
                const auto [id, agent] = sessionOf(step);
                windows.storeCachedSessionWindow({}, id, agent);
            }
        }
        QCOMPARE(windows.sessionCacheOrder(), expectedOrder);
        // The windows held are exactly the ordered ones: none left behind.
        QStringList held = windows.cachedSessionWindows().keys();
        // The held keys and the order are two records of the same cache and must name the same
        // windows. Both lists are sorted first because this check is about membership; the order
        // itself was compared above.
        QStringList ordered = expectedOrder;
        held.sort();
        ordered.sort();
        QCOMPARE(held, ordered);
    }

    void finishedTurnGrowsAWindowKeepingTheNewest_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expectedOldest");
        QTest::addColumn<int>("expectedCount");
        QTest::newRow("room left") << 3 << 2 << 200 << u"0"_qs << 5;
        QTest::newRow("up to the limit") << 3 << 2 << 5 << u"0"_qs << 5;
        // The window holds 0 to 3 and the turn adds 4 to 6, which makes seven messages. With a
        // limit of 5 the two oldest go and 2 becomes the first.
        QTest::newRow("past the limit") << 4 << 3 << 5 << u"2"_qs << 5;
        // The window holds 0 and 1, the turn brings 2 to 5, and the limit is 3, so 3, 4 and 5
        // remain. The trimming reaches into the turn itself here and drops its first message, 2.
        QTest::newRow("a turn longer than the window") << 2 << 4 << 3 << u"3"_qs << 3;
    }

    void finishedTurnGrowsAWindowKeepingTheNewest()
    {
        QFETCH(int, held);
        QFETCH(int, appended);
        QFETCH(int, limit);
        QFETCH(QString, expectedOldest);
        QFETCH(int, expectedCount);
        ChatSessionWindows::CachedSessionWindow window;
        for (int i = 0; i < held; ++i)
            window.messages.append(record(u"user:"_qs + QString::number(i)));
        // The total is set well above the number of messages held, so that a total wrongly taken
        // from the window's size would show up.
        window.totalCount = 40;
        QList<SessionMessage> turn;
        for (int i = held; i < held + appended; ++i)
            turn.append(record(u"assistant:"_qs + QString::number(i)));
        // This static overload works on a window passed by reference with a limit of the caller's
        // choosing, which lets the rows use small limits. The member overload in the next test
        // looks up the cached window by session and agent.
        ChatSessionWindows::appendToCachedSessionWindow(turn, limit, window);
        QCOMPARE(window.messages.size(), expectedCount);
        QCOMPARE(window.messages.constFirst().content, expectedOldest);
        QCOMPARE(window.messages.constLast().content, QString::number(held + appended - 1));
        // The conversation grew by the turn, whatever the window keeps of it.
        QCOMPARE(window.totalCount, qint64(40 + appended));
        // The optimistic count also covers the full turn and is not reduced by trimming: in the
        // last row it is 4 although just 3 messages remain in the window.
        QCOMPARE(window.optimisticCount, qint64(appended));
    }

    // Appending grows an existing window and must not create one. The first two appends each miss
    // by one half of the key, the right session without its agent and the right agent with another
    // session, and leave writer::S at one message. The third hits it and brings it to 1 + 2 = 3.
    void onlyTheSessionsOwnWindowGrows()
    {
        Fixture f;
        ChatSessionWindows &windows = *f.model.sessionWindows();
        ChatSessionWindows::CachedSessionWindow window;
        window.messages = records({u"user:q"_qs});
        windows.storeCachedSessionWindow(window, u"S"_qs, u"writer"_qs);
        const QList<SessionMessage> turn = records({u"user:next"_qs, u"assistant:r"_qs});
        windows.appendToCachedSessionWindow(turn, u"S"_qs, std::nullopt);
        windows.appendToCachedSessionWindow(turn, u"T"_qs, u"writer"_qs);
        // An append that missed must not leave a window holding nothing but the turn. Such a
        // window would lack the messages before the turn and yet look like a cached conversation.
        QVERIFY(!windows.holdsWindow(u"_default::S"_qs));
        QCOMPARE(windows.cachedSessionWindows().value(u"writer::S"_qs).messages.size(), 1);
        windows.appendToCachedSessionWindow(turn, u"S"_qs, u"writer"_qs);
        QCOMPARE(windows.cachedSessionWindows().value(u"writer::S"_qs).messages.size(), 3);
    }

    void cachedWindowHoldsATurnOnce_data()
    {
        QTest::addColumn<QStringList>("window");
        QTest::addColumn<QStringList>("turn");
        QTest::addColumn<bool>("expected");
        QTest::newRow("its user message and reply at the end")
                << QStringList {u"user:a"_qs, u"assistant:x"_qs, u"user:q"_qs, u"assistant:r"_qs}
                << QStringList {u"user:q"_qs, u"assistant:r"_qs} << true;
        // What lies between the user message and the reply is not compared. The turn is taken as
        // held if the window's last message is the turn's reply and its latest user message is the
        // turn's own.
        QTest::newRow("a preamble and tool calls between them")
                << QStringList {u"user:q"_qs, u"assistant:looking"_qs, u"tool:ls"_qs,
                                u"assistant:r"_qs}
                << QStringList {u"user:q"_qs, u"assistant:r"_qs} << true;
        QTest::newRow("a turn of its user message alone")
                << QStringList {u"user:a"_qs, u"user:q"_qs} << QStringList {u"user:q"_qs} << true;
        QTest::newRow("the reply not yet recorded")
                << QStringList {u"user:q"_qs} << QStringList {u"user:q"_qs, u"assistant:r"_qs}
                << false;
        QTest::newRow("another reply at the end")
                << QStringList {u"user:q"_qs, u"assistant:other"_qs}
                << QStringList {u"user:q"_qs, u"assistant:r"_qs} << false;
        QTest::newRow("a later user message")
                << QStringList {u"user:q"_qs, u"assistant:r"_qs, u"user:next"_qs}
                << QStringList {u"user:q"_qs, u"assistant:r"_qs} << false;
        // The question appears twice, and the window ends with the second one, still unanswered. A
        // search for the turn anywhere in the window would find the first exchange and wrongly
        // answer yes, so the end of the window is what counts.
        QTest::newRow("the same words asked again")
                << QStringList {u"user:q"_qs, u"assistant:r"_qs, u"user:q"_qs}
                << QStringList {u"user:q"_qs, u"assistant:r"_qs} << false;
        // An empty turn has nothing that could be held, so the answer is false and not trivially
        // true.
        QTest::newRow("no turn") << QStringList {u"user:q"_qs} << QStringList() << false;
    }

    void cachedWindowHoldsATurnOnce()
    {
        QFETCH(QStringList, window);
        QFETCH(QStringList, turn);
        QFETCH(bool, expected);
        Fixture f;
        ChatSessionWindows &windows = *f.model.sessionWindows();
        ChatSessionWindows::CachedSessionWindow cached;
        cached.messages = records(window);
        // The window is stored under the agent "writer", so the last check, which asks for the
        // same session without an agent, must miss it in every row, including those where the turn
        // is present.
        windows.storeCachedSessionWindow(cached, u"S"_qs, u"writer"_qs);
        QCOMPARE(windows.cachedWindowHoldsTurn(u"S"_qs, u"writer"_qs, records(turn)), expected);
        // Without a window of its own nothing is held.
        QVERIFY(!windows.cachedWindowHoldsTurn(u"S"_qs, std::nullopt, records(turn)));
    }

    // The counters of the window on screen say whether earlier messages wait;
    // the model announces each change of the part's as its own.
    void windowCountersTellOfEarlierMessages_data()
    {
        QTest::addColumn<qint64>("loaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("all of the session loaded") << qint64(200) << qint64(200) << false;
        QTest::newRow("more stored before the window") << qint64(200) << qint64(450) << true;
        QTest::newRow("an empty session") << qint64(0) << qint64(0) << false;
    }

    void windowCountersTellOfEarlierMessages()
    {
        QFETCH(qint64, loaded);
        QFETCH(qint64, total);
        QFETCH(bool, earlier);
        Fixture f;
        ChatSessionWindows &windows = *f.model.sessionWindows();
        // The spies are attached before the first change, so their counts start from a new part in
        // which no earlier messages wait and no load is running.
        QSignalSpy partEarlier(&windows, &ChatSessionWindows::hasEarlierMessagesChanged);
        QSignalSpy partLoading(&windows, &ChatSessionWindows::isLoadingEarlierMessagesChanged);
        windows.setSessionMessageCounts(loaded, total);
        QCOMPARE(windows.hasEarlierMessages(), earlier);
        QCOMPARE(f.model.sessionWindows()->hasEarlierMessages(), earlier);
        // A signal is sent for a change of the answer and not for a change of the counters. With
        // 200 of 200 loaded the answer stays false and nothing is sent; with 200 of 450 it turns
        // true and one signal goes out.
        QCOMPARE(partEarlier.count(), earlier ? 1 : 0);
        // A switch of the conversation empties the window and ends its loads.
        windows.setIsLoadingEarlierMessages(true);
        QCOMPARE(partLoading.count(), 1);
        windows.emptyWindow();
        QCOMPARE(windows.loadedSessionMessageCount(), 0);
        QCOMPARE(windows.totalSessionMessageCount(), 0);
        QVERIFY(!f.model.sessionWindows()->hasEarlierMessages());
        QVERIFY(!f.model.sessionWindows()->isLoadingEarlierMessages());
        // The second signal comes from emptyWindow, which must end the load through the same
        // notifying path as the setter. Clearing the flag silently would leave a listener
        // believing that the load still runs.
        QCOMPARE(partLoading.count(), 2);
    }

    // A stopped turn the engine has not kept yet: a refresh that finds the
    // stored session shorter than the screen reads it again half a second
    // later, six more times at most, and only for the session it was stopped in.
    void stoppedTurnIsReadBackUntilTheEngineKeptIt_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("stoppedIn");
        QTest::addColumn<int>("expectedReads");
        // The screen shows five messages. A file with 3 is shorter, so the first read is followed
        // by the six repeats, 7 in total; a file with 5 is long enough at once. In the last row
        // the file is short too, but the stop was noted for T while S is on screen, so no repeat
        // is due.
        QTest::newRow("not kept yet: six more reads") << 3 << u"S"_qs << 7;
        QTest::newRow("kept: the first read takes it") << 5 << u"S"_qs << 1;
        QTest::newRow("stopped in another session") << 3 << u"T"_qs << 1;
    }

    void stoppedTurnIsReadBackUntilTheEngineKeptIt()
    {
        QFETCH(int, stored);
        QFETCH(QString, stoppedIn);
        QFETCH(int, expectedReads);
        Fixture f;
        DaemonChatViewModel &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, stored);
        // The counter is atomic so that the observer can count a read from whatever thread carries
        // it out.
        std::atomic<int> reads = 0;
        f.history.setReadObserver([&](const QString &) { ++reads; });
        m.setCurrentSessionID(u"S"_qs);
        QList<Message> shown;
        for (int i = 0; i < 5; ++i) {
            Message row;
            row.id = u"row-"_qs + QString::number(i);
            shown.append(row);
        }
        m.setMessages(shown);
        // The expectation has to be set before the refresh, as the refresh is what finds the
        // stored session too short and decides whether to read again.
        windows.expectStoppedTurnReadBack(stoppedIn);
        test::wait(windows.refreshCurrentSession());
        // Each read ends before the next is due; one more than expected
        // would show here.
        for (int round = 0; round <= expectedReads; ++round) {
            const int before = reads.load();
            f.clock.advance(500);
            // Advancing the clock makes the repeat due, but work it has queued runs only when the
            // event queue is processed. The count is therefore compared after this call.
            test::runQueuedWork();
            if (!windows.isRefreshingCurrentSession() && reads.load() == before)
                break;
            // The read itself takes real time, which the test clock does not govern, so the wait
            // is on the refreshing flag with a generous real timeout. Advancing again while a read
            // is under way would blur which period it belongs to.
            QTRY_VERIFY_WITH_TIMEOUT(!windows.isRefreshingCurrentSession(), 20000);
        }
        QCOMPARE(reads.load(), expectedReads);
        // A stored session that is shorter than the screen must not replace it: the five rows stay
        // even when the repeats run out with three messages in the file.
        QCOMPARE(m.messages().size(), 5);
    }

    // ---- The sidebar sessions part.

    void agentFilterAdmitsSessions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("defaultAgent");
        QTest::addColumn<QString>("sessionAgent");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no filter, writer") << QString() << false << u"writer"_qs << true;
        QTest::newRow("no filter, default") << QString() << false << QString() << true;
        QTest::newRow("writer, writer") << u"writer"_qs << false << u"writer"_qs << true;
        QTest::newRow("writer, another") << u"writer"_qs << false << u"editor"_qs << false;
        QTest::newRow("writer, default") << u"writer"_qs << false << QString() << false;
        // The filter for the default agent admits sessions without an agent and also those that
        // name it "default". The filter's own name, "main" here, plays no part in the match.
        QTest::newRow("default, none") << u"main"_qs << true << QString() << true;
        QTest::newRow("default, named default") << u"main"_qs << true << u"default"_qs << true;
        QTest::newRow("default, writer") << u"main"_qs << true << u"writer"_qs << false;
    }

    void agentFilterAdmitsSessions()
    {
        QFETCH(QString, filter);
        QFETCH(bool, defaultAgent);
        QFETCH(QString, sessionAgent);
        QFETCH(bool, expected);
        Fixture f;
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        // An empty filter column leaves the filter unset, which admits everyone. That differs from
        // a filter for the default agent, which is an item that is set but has an empty id, and
        // which is made by clearing the id below.
        if (!filter.isEmpty()) {
            Model::AgentItem item = agent(filter);
            if (defaultAgent)
                item.id.clear();
            sidebar.setSidebarAgentFilter(item);
        }
        QCOMPARE(sidebar.sidebarShowsSessionOfAgent(orNone(sessionAgent)), expected);
    }

    void groupPagingNeedsSupportAndACursor_data()
    {
        QTest::addColumn<bool>("folderGroup");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("agentFilter");
        QTest::addColumn<bool>("hasCursor");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<qint64>("nextOffset");
        QTest::addColumn<bool>("canLoadMore");
        QTest::addColumn<bool>("awaitingFirstPage");
        // The same six cases run once for folder groups and once for project groups, since the two
        // kinds keep separate cursors and separate support flags but must follow one rule. The
        // helper puts the kind into the row's name and fills the first column, so the rows below
        // start with the second.
        for (const bool folder : {true, false}) {
            const QByteArray group = folder ? "folder: " : "project: ";
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(QByteArray(group + name).constData()) << folder;
            };
            row("more to read") << true << false << true << true << qint64(20) << true << false;
            // An offset of 0 on a cursor with more to read is what marks a first page that has not
            // been read. At offset 20 the group can load more but no longer waits for its first
            // page.
            row("first page unread") << true << false << true << true << qint64(0) << true << true;
            row("all read") << true << false << true << false << qint64(20) << false << false;
            row("unknown group") << true << false << false << false << qint64(0) << false << false;
            // The cursor alone would allow loading in this row and the next. Lacking support or a
            // set agent filter overrules it, and the group is then not reported as waiting for its
            // first page either.
            row("no support") << false << false << true << true << qint64(0) << false << false;
            row("agent filter") << true << true << true << true << qint64(0) << false << false;
        }
    }

    void groupPagingNeedsSupportAndACursor()
    {
        QFETCH(bool, folderGroup);
        QFETCH(bool, supported);
        QFETCH(bool, agentFilter);
        QFETCH(bool, hasCursor);
        QFETCH(bool, hasMore);
        QFETCH(qint64, nextOffset);
        QFETCH(bool, canLoadMore);
        QFETCH(bool, awaitingFirstPage);
        Fixture f;
        ProjectsFixture projects;
        // Project support is switched through this store while folder support is a flag on the
        // model itself, hence the two branches that follow.
        f.model.setProjectsStore(&projects.store);
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        if (folderGroup)
            f.model.setSupportsFolderGrouping(supported);
        else
            projects.setSupported(supported);
        if (agentFilter)
            sidebar.setSidebarAgentFilter(agent(u"writer"_qs));
        const QString key = u"/w/a"_qs;
        SidebarSessionPager pager;
        if (hasCursor) {
            SidebarSessionPager::Cursor cursor;
            cursor.hasMore = hasMore;
            cursor.nextOffset = nextOffset;
            cursor.total = 40;
            (folderGroup ? pager.projectCursors : pager.entityCursors).insert(key, cursor);
        }
        sidebar.setSidebarSessionPager(pager);
        if (folderGroup) {
            QCOMPARE(sidebar.canLoadMoreProjectSessions(key), canLoadMore);
            QCOMPARE(sidebar.isProjectAwaitingFirstPage(key), awaitingFirstPage);
            // The cursor was put into one of the pager's two maps, so asking the other kind for
            // the same key must say no. This catches a lookup that mixes the two maps up.
            QVERIFY(!sidebar.canLoadMoreProjectEntitySessions(key));
        } else {
            QCOMPARE(sidebar.canLoadMoreProjectEntitySessions(key), canLoadMore);
            QCOMPARE(sidebar.isProjectEntityAwaitingFirstPage(key), awaitingFirstPage);
            QVERIFY(!sidebar.canLoadMoreProjectSessions(key));
        }
    }

    void organisationFallsBackWithoutSupport_data()
    {
        QTest::addColumn<SessionListOrganization>("chosen");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<bool>("projects");
        QTest::addColumn<SessionListOrganization>("expected");
        using O = SessionListOrganization;
        QTest::newRow("by date") << O::byDate << false << false << O::byDate;
        QTest::newRow("single list") << O::singleList << false << false << O::singleList;
        QTest::newRow("by folder") << O::byFolder << true << false << O::byFolder;
        // The two unsupported rows switch on the support flag of the other kind. An implementation
        // that looked at the wrong flag, or accepted either one, would keep the choice instead of
        // falling back to the list by date.
        QTest::newRow("by folder, unsupported") << O::byFolder << false << true << O::byDate;
        QTest::newRow("by project") << O::byProject << false << true << O::byProject;
        QTest::newRow("by project, unsupported") << O::byProject << true << false << O::byDate;
    }

    void organisationFallsBackWithoutSupport()
    {
        QFETCH(SessionListOrganization, chosen);
        QFETCH(bool, folders);
        QFETCH(bool, projects);
        QFETCH(SessionListOrganization, expected);
        Fixture f;
        ProjectsFixture store;
        f.model.setProjectsStore(&store.store);
        store.setSupported(projects);
        f.model.setSupportsFolderGrouping(folders);
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        sidebar.setSessionListOrganization(chosen);
        QCOMPARE(sidebar.effectiveSessionListOrganization(), expected);
        // The choice itself is kept for when the engine supports it again.
        QCOMPARE(sidebar.sessionListOrganization(), chosen);
    }

    void folderFilterInForce_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("chosen");
        // Whether a filter is in force and which folder it names are separate facts, because the
        // empty folder is a real filter value. Comparing texts alone could not tell "no filter"
        // from "conversations without a folder".
        QTest::addColumn<bool>("expectedSet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none chosen") << true << QString() << false << QString();
        QTest::newRow("a folder") << true << u"/w/a"_qs << true << u"/w/a"_qs;
        // The engine names conversations without a folder by the empty folder.
        QTest::newRow("without a folder")
                << true << SessionProjectGrouping::unlinkedProjectKey << true << QString();
        // The chosen folder stays out of force while the engine cannot group by folder, so the
        // sidebar does not narrow its list by something it cannot ask for.
        QTest::newRow("a folder, unsupported") << false << u"/w/a"_qs << false << QString();
    }

    void folderFilterInForce()
    {
        QFETCH(bool, folders);
        QFETCH(QString, chosen);
        QFETCH(bool, expectedSet);
        QFETCH(QString, expected);
        Fixture f;
        f.model.setSupportsFolderGrouping(folders);
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        sidebar.setSidebarProjectFilterID(orNone(chosen));
        const OptionalString active = sidebar.activeSidebarProjectFilterID();
        QCOMPARE(active.has_value(), expectedSet);
        if (expectedSet)
            QCOMPARE(*active, expected);
    }

    void filterSignatureChangesWithEveryFilter()
    {
        Fixture f;
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        QSet<QString> seen {sidebar.sidebarFilterSignature()};
        // The changes build on one another, so each signature describes the filters set so far.
        // The last one takes the folder away again, leaving the search, the agent and the
        // completed status; that combination has not occurred before, so its signature must be new
        // as well.
        const QList<std::function<void()>> changes {
                [&] { f.model.sessionSearch()->setSearchQuery(u"report"_qs); },
                [&] { sidebar.setSidebarAgentFilter(agent(u"writer"_qs)); },
                [&] { sidebar.setSidebarProjectFilterID(u"/w/a"_qs); },
                [&] { sidebar.setSidebarStatusFilter(SidebarSessionStatusFilter::completed); },
                [&] { sidebar.setSidebarProjectFilterID(std::nullopt); },
        };
        for (const auto &change : changes) {
            change();
            const QString signature = sidebar.sidebarFilterSignature();
            // The new signature is compared with all earlier ones and not just with the one
            // before, so two different filter states sharing a text are caught. The text is
            // printed on failure to show which one repeated.
            QVERIFY2(!seen.contains(signature), qPrintable(signature));
            seen.insert(signature);
        }
    }

    void headRefreshWaitsAndGivesWayToAReload_data()
    {
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("reloadMeanwhile");
        QTest::addColumn<qint64>("waitedMs");
        QTest::addColumn<int>("expectedRuns");
        QTest::addColumn<int>("expectedEventually");
        QTest::newRow("after 0.2 s") << 1 << false << qint64(200) << 1 << 1;
        QTest::newRow("not before") << 1 << false << qint64(199) << 0 << 1;
        // The calls come at 0, 50 and 100 ms and the clock then stands at 150. The further 150 ms
        // lead to 300, which is 200 after the last call. The first call's own wait would have
        // ended at 200, so anything but one run means that a later call did not replace it.
        QTest::newRow("calls in a burst run once") << 3 << false << qint64(200) << 1 << 1;
        QTest::newRow("a reload meanwhile") << 1 << true << qint64(200) << 0 << 0;
    }

    void headRefreshWaitsAndGivesWayToAReload()
    {
        QFETCH(int, calls);
        QFETCH(bool, reloadMeanwhile);
        QFETCH(qint64, waitedMs);
        QFETCH(int, expectedRuns);
        QFETCH(int, expectedEventually);
        Fixture f;
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        QList<int> runs;
        for (int i = 0; i < calls; ++i) {
            // The loop index is captured by value, so a run records which call it came from;
            // captured by reference it would read a variable that has left its scope.
            sidebar.scheduleSidebarHeadReconcile([&runs, i] { runs.append(i); });
            f.clock.advance(50);
        }
        // The new load generation makes the scheduled refresh out of date. It must not run late
        // either, which is why this row expects no run even after the extra second below.
        if (reloadMeanwhile)
            sidebar.bumpSidebarLoadGeneration();
        // The loop has already moved the clock by 50 ms since the last call, so the remainder is
        // taken here. For 199 this gives 149 more, one millisecond short of the refresh.
        f.clock.advance(waitedMs - 50);
        QCOMPARE(runs.size(), expectedRuns);
        // A burst runs its last call, timed from that call.
        if (expectedRuns > 0)
            QCOMPARE(runs.constLast(), calls - 1);
        // One more second brings out what is still waiting: the refresh of the row "not before"
        // runs now, and a burst that had left a second timer behind would show it.
        f.clock.advance(1000);
        QCOMPARE(runs.size(), expectedEventually);
    }

    // Moving c to the front must keep the order of the rest, a before b, and announce the list
    // once. For an unlisted session the list stays as it is and no signal is sent, so the views
    // are not told of a change that did not happen.
    void activityMovesAListedSessionToTheTop()
    {
        Fixture f;
        ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
        SidebarSessionPager pager;
        pager.sessions = {session(u"a"_qs), session(u"b"_qs), session(u"c"_qs)};
        sidebar.setSidebarSessionPager(pager);
        const auto order = [&] {
            QStringList ids;
            for (const DaemonSession &s : sidebar.sidebarSessionPager().sessions)
                ids.append(s.id);
            return ids;
        };
        QSignalSpy changed(&sidebar, &ChatSidebarSessions::sidebarSessionPagerChanged);
        sidebar.promoteSessionInSidebar(u"c"_qs, std::nullopt);
        QCOMPARE(order(), (QStringList {u"c"_qs, u"a"_qs, u"b"_qs}));
        QCOMPARE(changed.count(), 1);
        // An unlisted session waits for the head refresh; the list stays.
        sidebar.promoteSessionInSidebar(u"x"_qs, std::nullopt);
        QCOMPARE(order(), (QStringList {u"c"_qs, u"a"_qs, u"b"_qs}));
        QCOMPARE(changed.count(), 1);
    }

    void sidebarPreferencesBelongToTheAccount_data()
    {
        QTest::addColumn<QString>("savedBy");
        QTest::addColumn<QString>("readBy");
        QTest::addColumn<bool>("restored");
        QTest::newRow("the same account") << u"a@example.com"_qs << u"a@example.com"_qs << true;
        QTest::newRow("the same account in capitals")
                << u"a@example.com"_qs << u"A@Example.com"_qs << true;
        QTest::newRow("another account") << u"a@example.com"_qs << u"b@example.com"_qs << false;
        QTest::newRow("signed out") << u"a@example.com"_qs << QString() << false;
    }

    void sidebarPreferencesBelongToTheAccount()
    {
        QFETCH(QString, savedBy);
        QFETCH(QString, readBy);
        QFETCH(bool, restored);
        Fixture f;
        f.model.setSupportsFolderGrouping(true);
        // The account is set before the first preference changes, because the preferences are kept
        // for whoever is signed in at the time. Set afterwards, they would not belong to this
        // account.
        f.defaults.setValue(u"userEmail"_qs, savedBy);
        {
            ChatSidebarSessions &sidebar = *f.model.sidebarSessions();
            sidebar.setSessionListOrganization(SessionListOrganization::byFolder);
            sidebar.setSidebarStatusFilter(SidebarSessionStatusFilter::completed);
            sidebar.setSidebarProjectFilterID(u"/w/b"_qs);
            sidebar.togglePinnedProject(u"/w/a"_qs);
            sidebar.togglePinnedProject(u"/w/c"_qs);
            // Toggling the same project twice pins and then unpins it, so /w/a alone should come
            // back. This shows that an unpinning is saved as well as a pinning.
            sidebar.togglePinnedProject(u"/w/c"_qs);
        }
        if (readBy.isEmpty())
            f.defaults.remove(u"userEmail"_qs);
        else
            f.defaults.setValue(u"userEmail"_qs, readBy);
        // The second model shares the defaults object but none of the first one's state, so
        // whatever it shows has come through the saved settings, as it would after a restart.
        Model next(
                nullptr, &f.history, nullptr, nullptr,
                Model::Environment {&f.defaults, &f.clock, QStringLiteral("/home/u/Dadeziz"), {}});
        ChatSidebarSessions &sidebar = *next.sidebarSessions();
        // A group is opened by hand first, since the closed state of a new model would pass the
        // last check even if the restore left the groups alone.
        sidebar.setExpandedTimeBucket(u"today"_qs);
        sidebar.restoreSidebarPreferences();
        // The chosen value is compared here and not the effective one, so this second model needs
        // no folder support for byFolder to be seen. Without a match of the account the sidebar
        // keeps its starting values: by date, all statuses, no folder and no pins.
        QCOMPARE(sidebar.sessionListOrganization(),
                 restored ? SessionListOrganization::byFolder : SessionListOrganization::byDate);
        QCOMPARE(sidebar.sidebarStatusFilter(),
                 restored ? SidebarSessionStatusFilter::completed
                          : SidebarSessionStatusFilter::all);
        QCOMPARE(sidebar.sidebarProjectFilterID(),
                 restored ? OptionalString(u"/w/b"_qs) : OptionalString());
        QCOMPARE(sidebar.pinnedProjectIDs(),
                 restored ? QSet<QString> {u"/w/a"_qs} : QSet<QString>());
        // The groups start closed whoever signs in.
        QVERIFY(!sidebar.expandedTimeBucket());
    }

    // ---- The turn runner part.

    // The delta buffer belongs to the conversation on screen: a conversation
    // shown again brings its own buffer back, spoken by the agent on screen
    // and not by the turn that streamed last elsewhere; the end of the turn
    // on screen empties it.
    void deltaBufferFollowsTheConversationOnScreen_data()
    {
        QTest::addColumn<bool>("switchConversation");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("speaker");
        QTest::newRow("another conversation shown again") << true << u"partial"_qs << u"Writer"_qs;
        QTest::newRow("the turn on screen ended") << false << QString() << QString();
    }

    void deltaBufferFollowsTheConversationOnScreen()
    {
        QFETCH(bool, switchConversation);
        QFETCH(QString, buffer);
        QFETCH(QString, speaker);
        Fixture f;
        Model &m = f.model;
        // The agent on screen and the agent of the turn differ on purpose, so the author of the
        // streamed text shows which of the two was taken at each stage.
        m.setSelectedAgent(agent(u"writer"_qs, u"Writer"_qs));
        m.setCurrentSessionID(u"d"_qs);
        TurnContext turn;
        turn.agentAtSend = agent(u"coder"_qs, u"Coder"_qs);
        turn.agentName = u"coder"_qs;
        turn.loopKey = turn.streamKey = u"session:d"_qs;
        turn.token = QUuid::createUuid();
        turn.candidateKeys = {turn.loopKey};
        // The turn is set up by hand, without a real send, so its token is registered under its
        // key before an event is dispatched. finalizeStream later receives the same token and key.
        m.streamRegistry()->setStreamingToken(turn.loopKey, turn.token);
        test::wait(m.turnRunner()->dispatchTurnEvent(turn, SSEEvent {SSEEvent::Delta {u"abc"_qs}}));
        QCOMPARE(m.streamRegistry()->deltaBuffer(), u"abc"_qs);
        // While the turn streams, its text is spoken by the agent it was sent to, Coder, even
        // though Writer is selected.
        QCOMPARE(m.turnRunner()->streamedTextRow().author.name, u"Coder"_qs);

        if (switchConversation) {
            const QString other = u"session:e"_qs;
            // Stands for a conversation left in the middle of its answer. Its buffer differs from
            // the "abc" on screen, so the check below can tell a restored buffer from one that was
            // kept.
            Model::InFlightSessionState saved;
            saved.messages = {message(u"m1"_qs)};
            saved.deltaBuffer = u"partial"_qs;
            saved.isSending = saved.isStreamActive = true;
            m.savedLiveStates()->storeInFlightSessionState(other, saved);
            m.streamRegistry()->setStreamingToken(other, QUuid::createUuid());
            // The conversation is switched before its state is restored, and the buffer then has
            // to be the one saved for e. The speaker becomes Writer, the selected agent, since
            // Coder belongs to the turn in d.
            m.setCurrentSessionID(u"e"_qs);
            m.restoreInFlightState(other);
        } else {
            m.turnRunner()->finalizeStream(turn.token, turn.candidateKeys);
        }
        QCOMPARE(m.streamRegistry()->deltaBuffer(), buffer);
        // Once the turn has ended the buffer is empty and no text is left whose author could be
        // compared.
        if (!buffer.isEmpty())
            QCOMPARE(m.turnRunner()->streamedTextRow().author.name, speaker);
    }
    // The delta buffer's byte count follows the buffer however it was last
    // replaced, so the cap holds after a restored or reset buffer as after
    // its own appends; a restored buffer forgets who spoke in it, a replaced
    // one keeps it.
    void streamRegistryCapsTheDeltaBufferAfterAReplacement_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("viaRestore");
        QTest::addColumn<bool>("startFull");
        QTest::addColumn<QString>("speaker");
        const QString full(TurnRows::deltaBufferLimit, u'a');
        // The byte count has to follow the replacement down. A count still at the limit would
        // refuse the next text and leave the buffer at two characters; a correct one lets it fill
        // up to the limit again.
        QTest::newRow("a full buffer restored short") << u"xy"_qs << true << true << u"second"_qs;
        QTest::newRow("a full buffer replaced short") << u"xy"_qs << false << true << u"first"_qs;
        // The opposite case: the buffer holds one character and is replaced by a full one. A count
        // still at 1 would let almost a second full length be added, so the size check fails if
        // the count is not brought up.
        QTest::newRow("an empty buffer restored full") << full << true << false << u"second"_qs;
        QTest::newRow("an empty buffer replaced full") << full << false << false << u"first"_qs;
    }

    void streamRegistryCapsTheDeltaBufferAfterAReplacement()
    {
        QFETCH(QString, replacement);
        QFETCH(bool, viaRestore);
        QFETCH(bool, startFull);
        QFETCH(QString, speaker);
        ChatStreamRegistry streams(0);
        const auto author = [](const QString &name) {
            // appendDelta takes a function that produces the author and not the author itself. The
            // name is captured by value because the function is used after this lambda has
            // returned.
            return [name] { return TurnRowAuthor {name, name, std::nullopt}; };
        };
        streams.appendDelta(startFull ? QString(TurnRows::deltaBufferLimit, u'a') : u"a"_qs,
                            author(u"first"_qs));
        if (viaRestore)
            streams.restoreDeltaBuffer(replacement);
        else
            streams.setDeltaBuffer(replacement);
        streams.appendDelta(QString(TurnRows::deltaBufferLimit, u'b'), author(u"second"_qs));
        QCOMPARE(streams.deltaBuffer().size(), TurnRows::deltaBufferLimit);
        // The cap keeps the beginning of the buffer, so the replacement must still be there after
        // the long append: "xy" in the short rows and "aa" in the full ones.
        QVERIFY(streams.deltaBuffer().startsWith(replacement.left(2)));
        // A buffer restored for another conversation takes its speaker from the next append, here
        // "second", even when the buffer is already full. A buffer replaced through the setter
        // keeps "first", because it is still the text of the same speaker.
        QCOMPARE(streams.deltaBufferAuthor()->name, speaker);
        // Clearing has to reset the byte count and the author together. The buffer was at its
        // limit, so an old count would refuse "c", and an old author would keep the third speaker
        // from being named.
        streams.clearDeltaBuffer();
        streams.appendDelta(u"c"_qs, author(u"third"_qs));
        QCOMPARE(streams.deltaBuffer(), u"c"_qs);
        QCOMPARE(streams.deltaBufferAuthor()->name, u"third"_qs);
    }
};

// Runs the tests on a QCoreApplication, which supplies the event loop that the queued work and the
// timed waits need, without a window system. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChatModelParts)
#include "tst_chat_model_parts.moc"
