/*
 * Drives the chat view model and the parts it owns from outside, through setters, signals and
 * awaited tasks, and checks the state and signal counts that result. Most slots build their own
 * Fixture, which supplies the model, a defaults store and a clock that moves only when the test
 * advances it, so timeouts are checked to the millisecond without waiting. Slots that need engine
 * replies start a StubEngineProcess and mostly hand its port over in VANTOR_ENGINE_PORT, which
 * they set before the model exists and unset at the end. Table-driven slots take their rows from
 * the slot of the same name ending in _data. Within a slot the steps share one model, so later
 * checks often depend on the state that earlier ones left behind.
 */
#include "chat/ChatModelFixture.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>

using namespace vantor;
using Model = DaemonChatViewModel;

namespace {

// Reply body for the failures queued with failNext. The checks look only at the state a failure
// leaves behind, not at this text.
const QByteArray kErrorBody = QByteArrayLiteral("{\"error\":\"down\"}");

using chattest::agent;
using chattest::Fixture;
using chattest::session;

// Sets just the three fields that the work plan rules depend on: which plan it is, how new it is,
// and whether it is still active.
DaemonWorkPlan plan(const QString &id, quint64 revision, const QString &lifecycle = u"active"_qs)
{
    DaemonWorkPlan p;
    p.planId = id;
    p.revision = revision;
    p.lifecycle = lifecycle;
    return p;
}

// Content may be left out because most callers only need messages that differ by id.
Message message(const QString &id, const QString &content = {})
{
    Message m;
    m.id = id;
    m.content = content;
    return m;
}

// Stands in for the island and records what the model publishes to it. The getters hand back the
// last map stored, so a publisher has something to compare with before it writes, and the counters
// then show whether it wrote at all.
class FakeIsland final : public IslandAgentSink
{
public:
    QHash<QString, QString> names;
    QHash<QString, Model::AgentItem> items;
    // Counts calls, not changes: a second call with an equal map would still raise it. That is
    // what lets sharedRules() prove that publishing unchanged agents writes nothing.
    int nameWrites = 0;
    int itemWrites = 0;

    QHash<QString, QString> agentDisplayNames() const override { return names; }
    void setAgentDisplayNames(const QHash<QString, QString> &value) override
    {
        names = value;
        ++nameWrites;
    }
    QHash<QString, Model::AgentItem> agentItems() const override { return items; }
    void setAgentItems(const QHash<QString, Model::AgentItem> &value) override
    {
        items = value;
        ++itemWrites;
    }
    // Activity and request updates are dropped, since the slots that use this sink look only at
    // agents.
    void updateActivity(const IslandActivityUpdate &) override { }
    void resolveRequest(const QString &) override { }
};

// One observable property: how to assign a value, an equal value, and change
// it in place, with its change signal.
struct PropertyCase
{
    // Bare signal name without parentheses. The slot builds the text form from it, so
    // "errorChanged" becomes "2errorChanged()", where the leading 2 is the code that Qt's SIGNAL()
    // macro puts in front. Because the parentheses are added empty, only signals without
    // parameters can be named here.
    const char *signal;
    // Has to leave a value that differs from a fresh model's, or the slot sees no signal and
    // fails. It may announce more than once.
    std::function<void(Model &)> assignDifferent;
    // Runs after assignDifferent and assigns the value just read back, so nothing may be
    // announced.
    std::function<void(Model &)> assignEqual;
    // Goes through the update function, which edits the stored value by reference. It has to
    // announce exactly once, however much the callback alters.
    std::function<void(Model &)> changeInPlace;
    // The object that announces: the model, or a part it owns.
    std::function<QObject *(Model &)> announcer = [](Model &m) -> QObject * { return &m; };
};

} // namespace

// QTest keeps table cells as metatypes, so the type must be declared before addColumn and QFETCH
// use it. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(PropertyCase)

class TestDaemonChatViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the starting values that other slots build on, such as the byDate organisation and the
    // empty agent list. The check of the defaults file comes last so that it also covers every
    // getter called before it.
    void freshModelStartsEmpty()
    {
        Fixture f;
        const Model &m = f.model;
        QVERIFY(m.isAtBottom());
        QCOMPARE(m.sidebarSessions()->sessionListOrganization(), SessionListOrganization::byDate);
        QCOMPARE(m.sidebarSessions()->sidebarStatusFilter(), SidebarSessionStatusFilter::all);
        QVERIFY(m.agents().isEmpty());
        QVERIFY(!m.supportsGlobalScope() && !m.supportsFolderGrouping());
        QCOMPARE(m.workFolderSelection().origin, Model::WorkFolderOrigin::standard);
        QVERIFY(!m.workFolderSelection().path);
        // Exact equality works because the clock has not been advanced since the model was built.
        // The dashboard later uses this time for tasks that have no start time of their own.
        QCOMPARE(m.runtimeStartedAt(), f.clock.now());
        QCOMPARE(m.starterPrompts()->sessionPromptSuggestions().maxEntries, 50);
        QCOMPARE(m.externalQueuedMessageStore().maxItemsPerSession(), 20);
        QVERIFY(m.sidebarSessions()->sidebarSessionPager().sessions.isEmpty());
        QVERIFY(!m.sidebarSessions()->sidebarSessionPager().globalCursor.hasMore);
        // Nothing was read or written: the defaults file stays untouched.
        QVERIFY(f.defaults.keys().isEmpty());
    }

    // The three callbacks of a row run in order on one model, so each starts from what the one
    // before it left. For "messages" the list goes from [a] to [a] again and then to [a, b]:
    // announced, silent, announced.
    void assignmentsAnnounceOnlyRealChanges_data()
    {
        // The column name has to equal the variable name given to QFETCH in the slot, because the
        // lookup is by that text.
        QTest::addColumn<PropertyCase>("c");
        QTest::newRow("messages") << PropertyCase {
                "messagesChanged", [](Model &m) { m.setMessages({message(u"a"_qs)}); },
                [](Model &m) { m.setMessages(m.messages()); },
                [](Model &m) { m.updateMessages([](auto &l) { l.append(message(u"b"_qs)); }); }};
        QTest::newRow("selectedAgent") << PropertyCase {
                "selectedAgentChanged", [](Model &m) { m.setSelectedAgent(agent(u"a"_qs)); },
                [](Model &m) { m.setSelectedAgent(m.selectedAgent()); },
                [](Model &m) { m.updateSelectedAgent([](auto &a) { a = agent(u"b"_qs); }); }};
        // The in-place step changes the path and leaves the origin at adHoc, so a difference in a
        // single field has to be enough to announce.
        QTest::newRow("workFolderSelection") << PropertyCase {
                "workFolderSelectionChanged",
                [](Model &m) {
                    m.setWorkFolderSelection({u"/x"_qs, Model::WorkFolderOrigin::adHoc});
                },
                [](Model &m) { m.setWorkFolderSelection(m.workFolderSelection()); },
                [](Model &m) { m.updateWorkFolderSelection([](auto &s) { s.path = u"/y"_qs; }); }};
        QTest::newRow("error") << PropertyCase {
                "errorChanged", [](Model &m) { m.setError(u"boom"_qs); },
                [](Model &m) { m.setError(m.error()); },
                [](Model &m) { m.updateError([](auto &e) { e = u"x"_qs; }); }};
        // This property lives in the sidebar part, which sends the signal itself. The row
        // therefore names its own announcer, where the others keep the default, the model.
        QTest::newRow("loadingProjectIDs") << PropertyCase {
                "loadingProjectIDsChanged",
                [](Model &m) { m.sidebarSessions()->setLoadingProjectIDs({u"/a"_qs}); },
                [](Model &m) {
                    m.sidebarSessions()->setLoadingProjectIDs(
                            m.sidebarSessions()->loadingProjectIDs());
                },
                [](Model &m) {
                    m.sidebarSessions()->updateLoadingProjectIDs(
                            [](auto &s) { s.insert(u"/b"_qs); });
                },
                [](Model &m) -> QObject * { return m.sidebarSessions(); }};
        // A flag has only two values, so the in-place step flips it: true, true again, then false.
        QTest::newRow("isSending")
                << PropertyCase {"isSendingChanged", [](Model &m) { m.setIsSending(true); },
                                 [](Model &m) { m.setIsSending(m.isSending()); },
                                 [](Model &m) { m.updateIsSending([](bool &b) { b = !b; }); }};
        // The in-place callback leaves the store as it is, yet one more signal is expected.
        // Updating this store is announced without regard to whether the callback changed
        // anything, while assigning an equal store stays silent.
        QTest::newRow("queuedDraftMessageStore") << PropertyCase {
                "queuedDraftMessageStoreChanged",
                [](Model &m) {
                    // The store is updated once before it is replaced, so this step can announce
                    // more than once. The slot therefore remembers the count after the first step
                    // instead of expecting 1.
                    m.updateQueuedDraftMessageStore([](auto &) {});
                    Model::QueuedDraftStore store;
                    store.setItems({Model::QueuedDraftMessage::create(u"hi"_qs, {}, {}, {})},
                                   u"session:s"_qs);
                    m.setQueuedDraftMessageStore(store);
                },
                [](Model &m) { m.setQueuedDraftMessageStore(m.queuedDraftMessageStore()); },
                [](Model &m) { m.updateQueuedDraftMessageStore([](auto &) {}); }};
    }

    void assignmentsAnnounceOnlyRealChanges()
    {
        QFETCH(PropertyCase, c);
        Fixture f;
        const QByteArray signature = QByteArray("2") + c.signal + "()";
        QSignalSpy spy(c.announcer(f.model), signature.constData());
        // The signal is looked up by name at run time. A misspelt name compiles, gives an invalid
        // spy and would otherwise show up only as a count of zero.
        QVERIFY(spy.isValid());
        c.assignDifferent(f.model);
        // Baseline for the two checks below. With a baseline of 2, for instance, the equal
        // assignment must leave 2 and the in-place change must make it 3.
        const int afterFirst = spy.count();
        QVERIFY(afterFirst >= 1);
        c.assignEqual(f.model);
        QCOMPARE(spy.count(), afterFirst);
        c.changeInPlace(f.model);
        QCOMPARE(spy.count(), afterFirst + 1);
    }

    // The three properties without equality announce every assignment.
    void propertiesWithoutEqualityAlwaysAnnounce()
    {
        Fixture f;
        QSignalSpy pager(f.model.sidebarSessions(),
                         &ChatSidebarSessions::sidebarSessionPagerChanged);
        QSignalSpy results(f.model.sessionSearch(), &ChatSessionSearch::searchResultsChanged);
        QSignalSpy resumed(&f.model, &Model::resumedSessionProjectChanged);
        // Both rounds assign the value just read back, so nothing differs between them, and still
        // each assignment has to count. Code that listens to these three signals must expect
        // repeats without a change.
        for (int i = 0; i < 2; ++i) {
            f.model.sidebarSessions()->setSidebarSessionPager(
                    f.model.sidebarSessions()->sidebarSessionPager());
            f.model.sessionSearch()->setSearchResults(f.model.sessionSearch()->searchResults());
            f.model.setResumedSessionProject(f.model.resumedSessionProject());
        }
        QCOMPARE(pager.count(), 2);
        QCOMPARE(results.count(), 2);
        QCOMPARE(resumed.count(), 2);
    }

    // Covers setters that change more than their own property. The groups below share one model
    // but touch separate properties.
    void sideEffectsOfProperties()
    {
        Fixture f;
        Model &m = f.model;
        // The current id: a real change derives the title, an equal one does nothing.
        m.replaceSidebarSessions({session(u"s1"_qs, u"Trip plan"_qs)});
        QSignalSpy title(&m, &Model::currentSessionTitleChanged);
        // The title is looked up in the sidebar list, which is why the list is filled before the
        // id is set.
        m.setCurrentSessionID(u"s1"_qs);
        QCOMPARE(m.currentSessionTitle(), std::optional(u"Trip plan"_qs));
        // The edited title acts as a marker. If setting the same id again derived the title once
        // more, it would fall back to "Trip plan" and the check below would notice.
        m.setCurrentSessionTitle(u"Edited"_qs);
        QSignalSpy id(&m, &Model::currentSessionIDChanged);
        m.setCurrentSessionID(u"s1"_qs);
        QCOMPARE(id.count(), 0);
        QCOMPARE(m.currentSessionTitle(), std::optional(u"Edited"_qs));
        // An id that no source knows has no title, so "Edited" must not be carried over to the new
        // conversation.
        m.setCurrentSessionID(u"unknown"_qs);
        QVERIFY(!m.currentSessionTitle());

        // The streaming status: equal status announces nothing, the flag follows.
        QSignalSpy status(&m, &Model::streamingStatusChanged);
        QSignalSpy active(&m, &Model::streamingActiveChanged);
        // A default-constructed status is still a present value. The optional goes from empty to
        // filled, and that alone makes streaming active.
        m.setStreamingStatus(Model::StreamingStatus());
        QVERIFY(m.streamingActive());
        m.setStreamingStatus(m.streamingStatus());
        QCOMPARE(status.count(), 1);
        QCOMPARE(active.count(), 1);
        // Resetting the optional ends streaming. The active flag has then been announced twice in
        // all, once for on and once for off; assigning the equal status in between added nothing.
        m.updateStreamingStatus([](auto &s) { s.reset(); });
        QVERIFY(!m.streamingActive());
        QCOMPARE(active.count(), 2);

        // The compose project follows into the pending session being composed.
        Model::PendingSession pending {u"p1"_qs, u"New"_qs, f.clock.now(), {}, {}};
        // The pending session has to be in the list and be the current one before the project is
        // applied, since that is how the project finds the session to land in.
        m.setPendingSessions({pending});
        m.setCurrentPendingSessionLocalID(u"p1"_qs);
        m.applyComposeProjectID(u"proj"_qs);
        QCOMPARE(m.pendingSessions().at(0).projectID, std::optional(u"proj"_qs));
        // Clearing the compose project clears it in the pending session too, so a project that was
        // taken back does not stick to the new conversation.
        m.applyComposeProjectID(std::nullopt);
        QVERIFY(!m.pendingSessions().at(0).projectID);

        // Folder options are rebuilt from the projects and the pinned set.
        DaemonSessionProject project {u"/work/a"_qs, f.clock.now(), 3};
        m.sidebarSessions()->setAvailableSessionProjects({project});
        QCOMPARE(m.sidebarSessions()->sessionProjectOptions().size(), 1);
        QVERIFY(!m.sidebarSessions()->sessionProjectOptions().at(0).isPinned);
        // The id is taken from the option itself instead of repeating the path, so the check does
        // not depend on how a path is turned into an id.
        m.sidebarSessions()->setPinnedProjectIDs(
                {m.sidebarSessions()->sessionProjectOptions().at(0).id});
        QVERIFY(m.sidebarSessions()->sessionProjectOptions().at(0).isPinned);
    }

    // Each ring drops its oldest ids once it is full. Every loop here overfills its ring by a
    // known number, so the first id that survives can be worked out.
    void boundedRings()
    {
        Fixture f;
        Model &m = f.model;
        // 301 ids go into a ring of 300, so "1" falls out and "2" becomes the oldest.
        for (int i = 1; i <= 301; ++i)
            m.requestAnswers()->noteResolvedRequestID(QString::number(i));
        QCOMPARE(m.requestAnswers()->resolvedRequestIDs().size(), 300);
        QVERIFY(!m.requestAnswers()->resolvedRequestIDs().contains(u"1"_qs));
        QCOMPARE(m.requestAnswers()->resolvedRequestIDOrder().first(), u"2"_qs);
        // A present id becomes the newest instead of a second entry.
        m.requestAnswers()->noteResolvedRequestID(u"2"_qs);
        QCOMPARE(m.requestAnswers()->resolvedRequestIDOrder().last(), u"2"_qs);
        QCOMPARE(m.requestAnswers()->resolvedRequestIDOrder().size(), 300);
        // After "2" was noted again the order is 3, 4, ... 301, 2. One more id pushes out the
        // front, which is now "3", while "2" survives although it was first noted long before.
        m.requestAnswers()->noteResolvedRequestID(u"302"_qs);
        QVERIFY(m.requestAnswers()->resolvedRequestIDs().contains(u"2"_qs));
        QVERIFY(!m.requestAnswers()->resolvedRequestIDs().contains(u"3"_qs));
        // Empty ids change nothing, in every ring.
        m.requestAnswers()->noteResolvedRequestID({});
        m.engineEvents()->noteStreamDoneSession({});
        m.engineEvents()->noteScheduleRunAgentNotified({});
        QCOMPARE(m.requestAnswers()->resolvedRequestIDs().size(), 300);
        QVERIFY(m.engineEvents()->recentSSEDoneSessions().isEmpty());
        QVERIFY(m.engineEvents()->scheduleRunAgentNotified().isEmpty());

        // One id more than the ring holds: 257 go in and 256 stay.
        for (int i = 0; i < 257; ++i)
            m.engineEvents()->noteScheduleRunAgentNotified(QString::number(i));
        QCOMPARE(m.engineEvents()->scheduleRunAgentNotified().size(), 256);
        m.engineEvents()->noteStreamDoneSession(u"s"_qs);
        // Consuming an entry also removes it, so a stream's end is acted on once. The second call
        // finds nothing.
        QVERIFY(m.engineEvents()->consumeStreamDoneSession(u"s"_qs));
        QVERIFY(!m.engineEvents()->consumeStreamDoneSession(u"s"_qs));

        // Ids 0 to 104 go into a ring of 100. The five oldest, 0 to 4, are dropped, and "5" is
        // then at the front.
        for (int i = 0; i < 105; ++i)
            m.engineEvents()->noteHandledMessageReceivedID(QString::number(i));
        QCOMPARE(m.engineEvents()->handledMessageReceivedIDs().size(), 100);
        QCOMPARE(m.engineEvents()->handledMessageReceivedIDs().first(), u"5"_qs);
    }

    // Checks stores that map an id to a value and drop an entry when they grow beyond their limit.
    // The limits differ from store to store: 6 windows, 20 share tasks, 40 task scopes and 20
    // background statuses.
    void cappedStores()
    {
        Fixture f;
        Model &m = f.model;
        // An empty agent name is written as "_default" in the key, followed by "::" and the
        // session id. Seven windows go into a cache of six, so "_default::1" is dropped.
        for (int i = 1; i <= 7; ++i)
            m.sessionWindows()->storeCachedSessionWindow({}, QString::number(i), std::nullopt);
        QCOMPARE(m.sessionWindows()->cachedSessionWindows().size(), 6);
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::1"_qs));
        // Storing again only moves the session to the front.
        m.sessionWindows()->storeCachedSessionWindow({}, u"2"_qs, std::nullopt);
        QCOMPARE(m.sessionWindows()->sessionCacheOrder().first(), u"_default::2"_qs);
        // Storing "2" again made the order 2, 7, 6, 5, 4, 3 from newest to oldest. Adding "8"
        // therefore drops "3" from the end and keeps "2".
        m.sessionWindows()->storeCachedSessionWindow({}, u"8"_qs, std::nullopt);
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"_default::2"_qs));
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::3"_qs));

        // 21 stores give 21 signals although the last one also drops the entry for "0". Adding and
        // trimming are announced together, so listeners do not see a list above its limit.
        QSignalSpy shares(m.shareTasks(), &ChatShareTasks::shareTaskStatesChanged);
        for (int i = 0; i < 21; ++i)
            m.shareTasks()->storeShareTaskState(QString::number(i), {});
        QCOMPARE(m.shareTasks()->shareTaskStates().size(), 20);
        QVERIFY(!m.shareTasks()->shareTaskStates().contains(u"0"_qs));
        QCOMPARE(shares.count(), 21);
        for (int i = 0; i < 41; ++i)
            m.engineEvents()->rememberTaskScope(QString::number(i), u"writer"_qs);
        QCOMPARE(m.engineEvents()->backgroundTaskScopes().size(), 40);
        // This order list runs the other way from sessionCacheOrder(): its oldest entry is at the
        // front. After "0" is dropped, "1" is first.
        for (int i = 0; i < 21; ++i)
            m.engineEvents()->setBackgroundStatus(QString::number(i), {});
        QCOMPARE(m.engineEvents()->backgroundStreamingStatuses().size(), 20);
        QCOMPARE(m.engineEvents()->backgroundStatusOrder().first(), u"1"_qs);
    }

    // Beyond ten saved states the oldest unneeded ones go; needed ones stay.
    void inFlightStatesAreTrimmed()
    {
        Fixture f;
        Model &m = f.model;
        // A streaming token marks the session as still in use. That is what protects the oldest
        // state from being trimmed below.
        m.streamRegistry()->setStreamingToken(u"session:0"_qs, QUuid::createUuid());
        // The eleventh store goes over ten: 0 is needed and moves to the back, and 1 is dropped,
        // leaving 2 to 10, then 0. The twelfth adds 11 and drops 2, leaving 3 to 10, then 0, then
        // 11. So 0 ends up second from the back, and both 1 and 2 are gone.
        for (int i = 0; i < 12; ++i)
            m.savedLiveStates()->storeInFlightSessionState(u"session:" + QString::number(i), {});
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().size(), 10);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().contains(u"session:0"_qs));
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(u"session:1"_qs));
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(u"session:2"_qs));
        // The needed entry went to the back when it was kept.
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder().indexOf(u"session:0"_qs),
                 m.savedLiveStates()->inFlightSessionOrder().size() - 2);
    }

    // The account is read from the defaults each time a key is built, so a change of userEmail
    // takes effect at once. Letters are lowered, and without an address the account is
    // "anonymous".
    void preferenceKeysCarryTheAccount()
    {
        Fixture f;
        const QString prefix =
                platform::Paths::bundleIdentifier() + u".daemonChat.sessionBrowse."_qs;
        // The expected text is wrapped in QString because QCOMPARE needs the same type on both
        // sides, whatever type the concatenation gives.
        QCOMPARE(f.model.sidebarSessions()->sidebarPreferenceKey(u"organization"_qs),
                 QString(prefix + u"anonymous.organization"));
        f.defaults.setValue(u"userEmail"_qs, u"Ana.Lee@Example.COM"_qs);
        QCOMPARE(f.model.sidebarSessions()->sidebarPreferenceKey(u"organization"_qs),
                 QString(prefix + u"ana.lee@example.com.organization"));
        // Result marks put the account at the end of the key, while sidebar preferences put it
        // before the preference name. Saved data is found only as long as both layouts stay as
        // they are.
        QCOMPARE(f.model.sessionResultMarks()->sessionResultMarksKey(
                         u".daemonChat.partialSessions"_qs),
                 QString(platform::Paths::bundleIdentifier()
                         + u".daemonChat.partialSessions.ana.lee@example.com"));
    }

    // The stored words do not match the names of the enum values: "byProject" stands for byFolder
    // and "byProjectEntity" for byProject. Storing the enum names instead would make existing
    // preferences read back as something else. Words that are not known, "byFolder" among them,
    // fall back to byDate.
    void restoringSidebarPreferences_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<SessionListOrganization>("expected");
        QTest::newRow("byProject") << u"byProject"_qs << SessionListOrganization::byFolder;
        QTest::newRow("byProjectEntity")
                << u"byProjectEntity"_qs << SessionListOrganization::byProject;
        QTest::newRow("singleList") << u"singleList"_qs << SessionListOrganization::singleList;
        QTest::newRow("unknown") << u"byColour"_qs << SessionListOrganization::byDate;
        QTest::newRow("byFolder is no stored text")
                << u"byFolder"_qs << SessionListOrganization::byDate;
    }

    void restoringSidebarPreferences()
    {
        QFETCH(QString, stored);
        QFETCH(SessionListOrganization, expected);
        Fixture f;
        Model &m = f.model;
        // Starts from a value other than the default, so the rows that expect byDate prove that
        // restoring overwrites the old choice instead of leaving it alone.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        f.defaults.setValue(m.sidebarSessions()->sidebarPreferenceKey(u"organization"_qs), stored);
        f.defaults.setValue(m.sidebarSessions()->sidebarPreferenceKey(u"status"_qs),
                            u"inProgress"_qs);
        // Seeds a key that restoring is expected to delete. An expanded project is not carried
        // over from one run to the next.
        f.defaults.setValue(m.sidebarSessions()->sidebarPreferenceKey(u"expandedProject"_qs),
                            u"/x"_qs);
        // The expanded time bucket is state in memory only for this check. Restoring has to
        // collapse it as well.
        m.sidebarSessions()->setExpandedTimeBucket(u"today"_qs);
        m.sidebarSessions()->restoreSidebarPreferences();
        QCOMPARE(m.sidebarSessions()->sessionListOrganization(), expected);
        QCOMPARE(m.sidebarSessions()->sidebarStatusFilter(),
                 SidebarSessionStatusFilter::inProgress);
        QVERIFY(!f.defaults.contains(
                m.sidebarSessions()->sidebarPreferenceKey(u"expandedProject"_qs)));
        QVERIFY(!m.sidebarSessions()->expandedTimeBucket());
    }

    // Saves as one account, switches to a second and returns to the first. The switch is made only
    // by changing userEmail, so separation rests on the account part of the keys.
    void preferencesRoundTripPerAccount()
    {
        Fixture f;
        Model &m = f.model;
        f.defaults.setValue(u"userEmail"_qs, u"a@x.org"_qs);
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byProject);
        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::needsAttention);
        m.sidebarSessions()->setSidebarProjectFilterID(u"/work/a"_qs);
        m.sidebarSessions()->setPinnedProjectIDs({u"/work/a"_qs, u"/work/b"_qs});
        m.sidebarSessions()->persistSidebarPreferences();
        // The second argument says whether the result was viewed and the third whether it is
        // partial, so s1 lands in both the partial and the unread list. The call saves by itself:
        // no persist call for the first account follows it, and the fresh model below still finds
        // the marks.
        m.sessionResultMarks()->recordSessionResult(u"s1"_qs, false, true);
        QCOMPARE(f.defaults.string(m.sidebarSessions()->sidebarPreferenceKey(u"organization"_qs)),
                 std::optional(u"byProjectEntity"_qs));

        // Another account sees its own (empty) preferences and marks.
        f.defaults.setValue(u"userEmail"_qs, u"b@x.org"_qs);
        // Restoring has to replace what is in memory, including values for which the new account
        // has nothing stored. Otherwise the first account's filter, pins and marks would show up
        // under the second.
        m.sidebarSessions()->restoreSidebarPreferences();
        m.sessionResultMarks()->restoreSessionResultMarks();
        QCOMPARE(m.sidebarSessions()->sessionListOrganization(), SessionListOrganization::byDate);
        QVERIFY(!m.sidebarSessions()->sidebarProjectFilterID());
        QVERIFY(m.sidebarSessions()->pinnedProjectIDs().isEmpty());
        QVERIFY(m.sessionResultMarks()->partialSessionIDs().isEmpty());
        // A filter that is not set is saved as an absent key, not as an empty text, so that it
        // reads back as no filter.
        m.sidebarSessions()->setSidebarProjectFilterID(std::nullopt);
        m.sidebarSessions()->persistSidebarPreferences();
        QVERIFY(!f.defaults.contains(
                m.sidebarSessions()->sidebarPreferenceKey(u"projectFilter"_qs)));

        // Back to the first: everything returns, in a fresh model too.
        f.defaults.setValue(u"userEmail"_qs, u"A@X.org"_qs);
        // The address differs from the first one only in letter case and must reach the same keys.
        // The model is new and shares nothing with the old one but the defaults and the clock, so
        // everything it shows came out of storage.
        Model fresh(nullptr, nullptr, nullptr, nullptr,
                    Model::Environment {&f.defaults, &f.clock, {}, {}});
        fresh.sidebarSessions()->restoreSidebarPreferences();
        fresh.sessionResultMarks()->restoreSessionResultMarks();
        QCOMPARE(fresh.sidebarSessions()->sessionListOrganization(),
                 SessionListOrganization::byProject);
        QCOMPARE(fresh.sidebarSessions()->sidebarStatusFilter(),
                 SidebarSessionStatusFilter::needsAttention);
        QCOMPARE(fresh.sidebarSessions()->sidebarProjectFilterID(), std::optional(u"/work/a"_qs));
        QCOMPARE(fresh.sidebarSessions()->pinnedProjectIDs(),
                 (QSet<QString> {u"/work/a"_qs, u"/work/b"_qs}));
        QCOMPARE(fresh.sessionResultMarks()->partialSessionIDs(), QStringList {u"s1"_qs});
        QCOMPARE(fresh.sessionResultMarks()->completedUnreadSessionIDs(), QStringList {u"s1"_qs});

        // Restoring again for the same account changes nothing.
        fresh.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::all);
        // The filter in memory is now all, while needsAttention is stored. A second read for the
        // same account would bring the stored value back over the user's newer choice, so it has
        // to be skipped.
        fresh.sidebarSessions()->restoreSidebarPreferences();
        QCOMPARE(fresh.sidebarSessions()->sidebarStatusFilter(), SidebarSessionStatusFilter::all);
    }

    // Marks are kept newest first and limited to 100 in each list. Viewing a complete result takes
    // the session out of both.
    void sessionResultMarks()
    {
        Fixture f;
        Model &m = f.model;
        m.sessionResultMarks()->recordSessionResult({}, false, true);
        QVERIFY(f.defaults.keys().isEmpty());
        // 102 results are recorded, so the two oldest fall out and "101", the last one, is at the
        // front.
        for (int i = 0; i < 102; ++i)
            m.sessionResultMarks()->recordSessionResult(QString::number(i), false, true);
        QCOMPARE(m.sessionResultMarks()->partialSessionIDs().size(), 100);
        QCOMPARE(m.sessionResultMarks()->partialSessionIDs().first(), u"101"_qs);
        QCOMPARE(m.sessionResultMarks()->completedUnreadSessionIDs().size(), 100);
        // Viewed and complete: neither partial nor unread any more.
        m.sessionResultMarks()->recordSessionResult(u"101"_qs, true, false);
        QVERIFY(!m.sessionResultMarks()->partialSessionIDs().contains(u"101"_qs));
        QVERIFY(!m.sessionResultMarks()->completedUnreadSessionIDs().contains(u"101"_qs));
    }

    // Separates the organisation the user chose from the one in effect. A choice that the engine
    // does not support shows as byDate but is kept, so it comes into force as soon as support
    // arrives.
    void organisationAndFilterInForce()
    {
        Fixture f;
        Model &m = f.model;
        chattest::ProjectsFixture projects;
        m.setProjectsStore(&projects.store);
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byFolder);
        QCOMPARE(m.sidebarSessions()->effectiveSessionListOrganization(),
                 SessionListOrganization::byDate);
        QCOMPARE(m.sidebarSessions()->sessionListOrganization(), SessionListOrganization::byFolder);
        m.setSupportsFolderGrouping(true);
        QCOMPARE(m.sidebarSessions()->effectiveSessionListOrganization(),
                 SessionListOrganization::byFolder);
        // byProject depends on the projects store, not on folder grouping. Folder grouping is
        // already on here and the effective value is still byDate until the store reports support.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byProject);
        QCOMPARE(m.sidebarSessions()->effectiveSessionListOrganization(),
                 SessionListOrganization::byDate);
        projects.setSupported(true);
        QCOMPARE(m.sidebarSessions()->effectiveSessionListOrganization(),
                 SessionListOrganization::byProject);

        // A reserved id stands for sessions without a project. It turns into a filter that is
        // present but empty, which differs from having no filter at all, so callers must not treat
        // the empty text as absent.
        m.sidebarSessions()->setSidebarProjectFilterID(u"__vantor_unlinked_project__"_qs);
        QCOMPARE(m.sidebarSessions()->activeSidebarProjectFilterID(), std::optional(QString()));
        // Without folder grouping the project filter is not applied, even though an id is still
        // set.
        m.setSupportsFolderGrouping(false);
        QVERIFY(!m.sidebarSessions()->activeSidebarProjectFilterID());

        // A second fixture, because the signature is first checked with all filters untouched and
        // the first model has already been changed.
        Fixture g;
        const QChar sep(0x0001);
        // The signature joins search text, agent, project and status with the character U+0001.
        // With the first three empty, three separators and "all" remain. A control character
        // between the fields keeps "ab" followed by nothing apart from "a" followed by "b".
        QCOMPARE(g.model.sidebarSessions()->sidebarFilterSignature(),
                 QString(QString(3, sep) + u"all"));
        g.model.sessionSearch()->setSearchQuery(u"tax"_qs);
        g.model.sidebarSessions()->setSidebarAgentFilter(agent(u"writer"_qs));
        g.model.sidebarSessions()->setSidebarProjectFilterID(u"/p"_qs);
        g.model.sidebarSessions()->setSidebarStatusFilter(
                SidebarSessionStatusFilter::needsAttention);
        QCOMPARE(g.model.sidebarSessions()->sidebarFilterSignature(),
                 QString(u"tax" + sep + u"writer" + sep + u"/p" + sep + u"needsAttention"));
        QVERIFY(!g.model.sidebarSessions()->isSidebarAgentFilterEmpty());
    }

    // Follows the sources of a title in turn: the sidebar row, then a search hit, then a pending
    // session bound to the id. Titles come back trimmed.
    void sessionTitles()
    {
        Fixture f;
        Model &m = f.model;
        m.replaceSidebarSessions({session(u"s1"_qs, u"  new session  "_qs),
                                  session(u"s2"_qs, u"Budget"_qs),
                                  session(u"s2"_qs, u"Budget 2"_qs)});
        // Repeated ids: first position, last data.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 2);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.at(1).title, u"Budget 2"_qs);
        // The row for s1 reads "new session" once trimmed. That is a placeholder and counts as no
        // title, which leaves room for the sources asked later.
        QVERIFY(!m.sessionTitle(u"s1"_qs));
        SearchResult hit;
        hit.sessionId = u"s1"_qs;
        hit.sessionTitle = u" Receipts "_qs;
        m.sessionSearch()->setSearchResults({hit});
        QCOMPARE(m.sessionTitle(u"s1"_qs), std::optional(u"Receipts"_qs));
        // A pending session bound to the id supplies its title last.
        m.setPendingSessions({{u"p9"_qs, u"Draft letter"_qs, f.clock.now(), {}, {}}});
        m.sessionIdentityRegistry()->bind(u"p9"_qs, u"s9"_qs);
        QCOMPARE(m.sessionTitle(u"s9"_qs), std::optional(u"Draft letter"_qs));
        QVERIFY(!m.sessionTitle(u"nope"_qs));

        // Replacing the list refreshes the current title, never clears it.
        m.setCurrentSessionID(u"s2"_qs);
        // The current session's row comes back with another title, so the title on screen follows.
        // The next call leaves the row out altogether and the title has to stay, because a
        // reloaded list need not contain the session being shown.
        m.replaceSidebarSessions({session(u"s2"_qs, u"Budget final"_qs)});
        QCOMPARE(m.currentSessionTitle(), std::optional(u"Budget final"_qs));
        m.replaceSidebarSessions({});
        QCOMPARE(m.currentSessionTitle(), std::optional(u"Budget final"_qs));
    }

    // The two kinds of agent look at the ids in a different order. A named agent takes the real
    // session id first, then the pending id, then a key made from its own name. The default agent
    // takes the pending id first and ends with no key at all.
    void scopeKeyOfTheConversationOnScreen_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("sessionID"); // "-" for absent
        QTest::addColumn<QString>("pendingID");
        QTest::addColumn<QString>("expected"); // "-" for absent
        QTest::newRow("named, session") << true << u"s"_qs << u"p"_qs << u"session:s"_qs;
        QTest::newRow("named, pending") << true << u"-"_qs << u"p"_qs << u"pending-local:p"_qs;
        // For a named agent an empty id counts like an absent one, so both are passed over and the
        // agent's own key is used.
        QTest::newRow("named, empty ids") << true << u""_qs << u""_qs << u"pending:writer"_qs;
        QTest::newRow("named, nothing") << true << u"-"_qs << u"-"_qs << u"pending:writer"_qs;
        QTest::newRow("default, pending first")
                << false << u"s"_qs << u"p"_qs << u"pending-local:p"_qs;
        // For the default agent an empty pending id still counts as present. It wins over the
        // session id and gives the bare prefix "pending-local:".
        QTest::newRow("default, empty pending")
                << false << u"s"_qs << u""_qs << u"pending-local:"_qs;
        QTest::newRow("default, session") << false << u"s"_qs << u"-"_qs << u"session:s"_qs;
        QTest::newRow("default, nothing") << false << u"-"_qs << u"-"_qs << u"-"_qs;
    }

    void scopeKeyOfTheConversationOnScreen()
    {
        QFETCH(bool, named);
        QFETCH(QString, sessionID);
        QFETCH(QString, pendingID);
        QFETCH(QString, expected);
        Fixture f;
        // Table cells are plain strings and cannot be absent, so "-" stands for that. An empty
        // cell stays a present, empty id, and the two give different keys.
        const auto optional = [](const QString &s) {
            return s == u"-" ? std::nullopt : std::optional(s);
        };
        // Before an agent is selected there is neither a scope key nor a draft key. Once the
        // default agent is selected the draft key exists even without ids, as the last row shows.
        QVERIFY(!f.model.currentSessionScopeKey());
        QVERIFY(!f.model.currentDraftKey());
        f.model.setSelectedAgent(named ? agent(u"writer"_qs) : Model::AgentItem::defaultAgent());
        f.model.setCurrentSessionID(optional(sessionID));
        f.model.setCurrentPendingSessionLocalID(optional(pendingID));
        QCOMPARE(f.model.currentSessionScopeKey(), optional(expected));
        // Drafts: the session's key, else the one new-task key.
        const bool hasSession = !sessionID.isEmpty() && sessionID != u"-";
        // The pending id plays no part in draft keys. With only pending id "p" set, the scope key
        // is "pending-local:p" but the draft key is "pending:new-task", so every conversation not
        // yet saved shares one draft.
        QCOMPARE(f.model.currentDraftKey(),
                 std::optional(hasSession ? QString(u"session:" + sessionID)
                                          : u"pending:new-task"_qs));
    }

    // One plan is kept for each session, together with the user's choices to collapse or close it.
    // The steps build on each other: plan A goes through its revisions, B replaces it, and D
    // belongs to another session.
    void workPlans()
    {
        // The part needs nothing of the model.
        ChatWorkPlans m;
        m.applyWorkPlanUpdate(plan(u"A"_qs, 2), u"s"_qs);
        m.setWorkPlanCollapsed(true, u"A"_qs);
        // Closing is asked for by session but recorded by plan id, so the plan has to be known for
        // that session first.
        m.markWorkPlanLocallyClosed(u"s"_qs);
        QVERIFY(m.workPlanLocallyClosedPlanIDs().contains(u"A"_qs));
        // Same or older revision: ignored even with other fields.
        DaemonWorkPlan same = plan(u"A"_qs, 2, u"complete"_qs);
        // The incoming plan has revision 2, the same as the stored one, so its "complete" is not
        // taken over. Updates that arrive twice or late cannot turn a plan back.
        m.applyWorkPlanUpdate(same, u"s"_qs);
        QCOMPARE(m.workPlansBySession().value(u"s"_qs).lifecycle, u"active"_qs);
        // A newer revision opens the plan again.
        m.applyWorkPlanUpdate(plan(u"A"_qs, 3), u"s"_qs);
        // Only the closed mark goes with a newer revision. The user's collapse choice belongs to
        // the plan as a whole and stays.
        QVERIFY(!m.workPlanLocallyClosedPlanIDs().contains(u"A"_qs));
        QVERIFY(m.workPlanCollapseOverrides().contains(u"A"_qs));
        // A new plan drops the old plan's choices.
        m.applyWorkPlanUpdate(plan(u"B"_qs, 1), u"s"_qs);
        // B has revision 1 and A had 3, yet B is accepted: revisions are compared only within one
        // plan id. A's collapse choice goes, as A is no longer the session's plan.
        QVERIFY(!m.workPlanCollapseOverrides().contains(u"A"_qs));

        QSignalSpy overrides(&m, &ChatWorkPlans::workPlanCollapseOverridesChanged);
        // The first call records a choice even though B was not collapsed before. The second finds
        // the same choice and stays silent.
        m.setWorkPlanCollapsed(false, u"B"_qs);
        m.setWorkPlanCollapsed(false, u"B"_qs);
        QCOMPARE(overrides.count(), 1);

        // Without a choice by the user, a complete plan is collapsed and a stopped one stays open.
        // B is complete in the third check but has an explicit "not collapsed", and the user's
        // choice comes first.
        QVERIFY(m.isWorkPlanCollapsed(plan(u"C"_qs, 1, u"complete"_qs)));
        QVERIFY(!m.isWorkPlanCollapsed(plan(u"C"_qs, 1, u"stopped"_qs)));
        QVERIFY(!m.isWorkPlanCollapsed(plan(u"B"_qs, 1, u"complete"_qs)));

        // Plan D is stopped, not active, so asking to close it records nothing. A call without a
        // session changes nothing either.
        m.applyWorkPlanUpdate(plan(u"D"_qs, 1, u"stopped"_qs), u"t"_qs);
        m.markWorkPlanLocallyClosed(u"t"_qs);
        m.markWorkPlanLocallyClosed(std::nullopt);
        QVERIFY(!m.workPlanLocallyClosedPlanIDs().contains(u"D"_qs));

        // Clearing a session's plan also drops its collapse choice, so a later plan does not
        // inherit it.
        m.clearWorkPlan(u"s"_qs);
        QVERIFY(!m.workPlansBySession().contains(u"s"_qs));
        QVERIFY(!m.workPlanCollapseOverrides().contains(u"B"_qs));
    }

    void smallOperations()
    {
        Fixture f;
        Model &m = f.model;
        // The agent of the conversation on screen.
        m.applySessionAgentName(u" writer "_qs);
        QCOMPARE(m.currentSessionAgent(), std::optional(u"writer"_qs));
        // An absent name means nothing is known and leaves the agent alone. The word "default", in
        // any case of letters as the next call shows, clears it.
        m.applySessionAgentName(std::nullopt);
        QCOMPARE(m.currentSessionAgent(), std::optional(u"writer"_qs));
        m.applySessionAgentName(u"DEFAULT"_qs);
        QVERIFY(!m.currentSessionAgent());

        // A resumed session's project.
        m.rememberResumedSessionProject(u"s1"_qs, u" Alpha "_qs);
        QCOMPARE(m.resumedSessionProject()->project, u"Alpha"_qs);
        // A blank project for s2 does not touch what is remembered for s1. An absent project for
        // s1 itself, below, clears it. The session id decides which entry a call may remove.
        m.rememberResumedSessionProject(u"s2"_qs, u"   "_qs);
        QVERIFY(m.resumedSessionProject());
        m.rememberResumedSessionProject(u"s1"_qs, std::nullopt);
        QVERIFY(!m.resumedSessionProject());

        // Scroll requests.
        QSignalSpy trigger(&m, &Model::scrollTriggerChanged);
        m.requestScroll(u"_scroll-to-bottom"_qs);
        QCOMPARE(trigger.count(), 0);
        QVERIFY(!m.scrollAnchorID());
        m.requestScroll(u"m1"_qs);
        // Asking twice for the same anchor counts twice. The counter, not the anchor, tells the
        // view to scroll, so a repeated request works although the anchor has not changed.
        m.requestScroll(u"m1"_qs);
        QCOMPARE(trigger.count(), 2);
        QCOMPARE(m.scrollTrigger(), quint64(2));
        // Taking the anchor also clears it, so one request is carried out once.
        QCOMPARE(m.takeScrollAnchor(), std::optional(u"m1"_qs));
        QVERIFY(!m.scrollAnchorID());
        m.requestScroll(std::nullopt);
        QCOMPARE(trigger.count(), 2);

        // Growing a cached window.
        Model::CachedSessionWindow window;
        // The cached window starts with messages "0" to "7". Adding three with a limit of 10 makes
        // 11, so "0" is cut from the front. The total still rises from 8 to 11, because it counts
        // the whole session and not just the messages kept, and the three added ones count as
        // optimistic.
        for (int i = 0; i < 8; ++i)
            window.messages.append(SessionMessage {u"user"_qs, QString::number(i)});
        window.totalCount = 8;
        ChatSessionWindows::appendToCachedSessionWindow(
                {{u"user"_qs, u"8"_qs}, {u"user"_qs, u"9"_qs}, {u"user"_qs, u"10"_qs}}, 10, window);
        QCOMPARE(window.messages.size(), 10);
        QCOMPARE(window.messages.first().content, u"1"_qs);
        QCOMPARE(window.totalCount, 11);
        QCOMPARE(window.optimisticCount, 3);

        // Earlier messages.
        m.sessionWindows()->setSessionMessageCounts(50, 80);
        // 50 of 80 messages are loaded, so earlier ones remain. With 80 of 80 there are none.
        QVERIFY(m.sessionWindows()->hasEarlierMessages());
        m.sessionWindows()->setSessionMessageCounts(80, 80);
        QVERIFY(!m.sessionWindows()->hasEarlierMessages());

        // Foreground liveness: an open stream, or an event under 2 s ago.
        QVERIFY(!m.isForegroundStreamLive());
        m.noteForegroundStreamEvent(u"session:s"_qs);
        // The limit is strict: 1999 ms after the event the stream counts as live, at exactly 2000
        // ms it does not.
        f.clock.advance(1999);
        QVERIFY(m.isForegroundStreamLive());
        f.clock.advance(1);
        QVERIFY(!m.isForegroundStreamLive());
        // An open stream counts as live by itself, however long ago the last event came.
        m.setIsStreamActive(true);
        QVERIFY(m.isForegroundStreamLive());
    }

    void sharedRules()
    {
        Fixture f;
        Model &m = f.model;
        FakeIsland island;
        // Two agents share the id "w". The first one's name is published, so a repeated id further
        // down the list does not rename an agent.
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"w"_qs, u"Writer"_qs),
                     agent(u"w"_qs, u"Writer two"_qs)});
        m.setIslandAgentSink(&island);
        QCOMPARE(island.names.value(u"w"_qs), u"Writer"_qs);
        QVERIFY(!island.names.contains(QString())); // the default agent has no entry
        // Setting the sink has already published the agents once. Nothing has changed since, so
        // both counts have to stay at 1.
        m.chatAgents()->publishAgentsToIsland();
        QCOMPARE(island.nameWrites, 1);
        QCOMPARE(island.itemWrites, 1);

        m.setMessages({message(u"m1"_qs, u"a"_qs)});
        QVERIFY(m.containsMessage(u"m1"_qs));
        // Message ids are compared with case, so "M1" is another message.
        QVERIFY(!m.containsMessage(u"M1"_qs));

        Model::StreamingStatus status;
        // Gives three rows: 0 is a running bash with id t1, 1 is a finished read, and 2 is a
        // running read without an id.
        auto bash = Model::ToolStatusEntry::create(u"bash"_qs);
        bash.toolUseId = u"t1"_qs;
        auto done = Model::ToolStatusEntry::create(u"read"_qs, Model::ToolRunStatus::completed);
        auto read = Model::ToolStatusEntry::create(u"read"_qs);
        status.toolStatuses = {bash, done, read};
        // The status row a tool event applies to (the engine-event part's rule).
        const auto openToolEntryIndex = [&](const QString &name,
                                            const std::optional<QString> &useID) {
            const auto &tools = status.toolStatuses;
            const auto found = std::find_if(tools.cbegin(), tools.cend(), [&](const auto &entry) {
                return ChatEngineEvents::isRunningToolMatch(entry, useID, name);
            });
            return found == tools.cend() ? qsizetype(-1) : qsizetype(found - tools.cbegin());
        };
        // Without an id the name decides, and only running rows count, so the finished read at 1
        // is passed over and 2 is found. An empty id is treated like an absent one. An id that no
        // row carries gives -1 even though a read is running, so an event with an id is not put on
        // a row that merely shares its name.
        QCOMPARE(openToolEntryIndex(u"read"_qs, std::nullopt), 2);
        QCOMPARE(openToolEntryIndex(u"read"_qs, QString()), 2);
        QCOMPARE(openToolEntryIndex(u"bash"_qs, u"t1"_qs), 0);
        QCOMPARE(openToolEntryIndex(u"read"_qs, u"t9"_qs), -1);

        status.runState = Model::RunState::compacting();
        // Neither kind of idle may replace compacting, so the status keeps showing it while
        // compaction goes on. Only the active state takes over here.
        Model::applyRunState(status, Model::RunState::hardIdle());
        Model::applyRunState(status, Model::RunState::softIdle(f.clock.now(), 0));
        QCOMPARE(status.runState, Model::RunState::compacting());
        Model::applyRunState(status, Model::RunState::active());
        QCOMPARE(status.runState, Model::RunState::active());

        // The name has to begin with the prefix, and case matters: "my_browser_click" has it in
        // the middle and "Browser_x" has a capital, so neither counts.
        for (const auto &[name, browser] :
             {std::pair {u"browser_click"_qs, true}, std::pair {u"playwright_goto"_qs, true},
              std::pair {u"my_browser_click"_qs, false}, std::pair {u"Browser_x"_qs, false}})
            QCOMPARE(Model::isBrowserTool(name), browser);

        m.setSupportsFolderGrouping(true);
        m.sidebarSessions()->setProjectLoadErrors(
                {{u"/work/a"_qs, u"x"_qs}, {u"/work/b"_qs, u"y"_qs}});
        // The project is listed as "/work/b/" and the error is kept under "/work/b". Pruning
        // compares the paths without the trailing slash, so this error stays, while the one for
        // "/work/a" goes because no such project is listed.
        m.sidebarSessions()->setAvailableSessionProjects({{u"/work/b/"_qs, f.clock.now(), 1}});
        m.sidebarSessions()->pruneProjectLoadErrors();
        QCOMPARE(m.sidebarSessions()->projectLoadErrors(),
                 (QHash<QString, QString> {{u"/work/b"_qs, u"y"_qs}}));
    }

    void starterPrompts()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        // The port has to be in the environment before the model is built, so that its requests go
        // to the stub.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        platform::ManualClock clock;
        // The locale ja_JP makes the prompts resolve to their "ja" text.
        Model m(nullptr, nullptr, nullptr, nullptr,
                Model::Environment {&defaults, &clock, {}, u"ja_JP"_qs});
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        LocalizedString blank;
        blank.values = {{u"ja"_qs, u"  \n"_qs}, {u"en"_qs, u"Hello"_qs}};
        // The Japanese text is only white space, so nothing is sent. It does not fall back to the
        // English text, although that one is not blank.
        test::wait(m.starterPrompts()->sendLocalizedPrompt(blank));
        QVERIFY(stub.requests(u"/message"_qs).isEmpty());
        LocalizedString prompt;
        prompt.values = {{u"ja"_qs, u" こんにちは "_qs}, {u"en"_qs, u"Hello"_qs}};
        test::wait(m.starterPrompts()->sendLocalizedPrompt(prompt));
        const QJsonArray sent = stub.requests(u"/message"_qs);
        QCOMPARE(sent.size(), 1);
        // The stub records each request as an object that holds the body as text, so the body
        // needs a second parse before its fields can be read.
        const QJsonObject body =
                QJsonDocument::fromJson(sent.first().toObject().value(u"body").toString().toUtf8())
                        .object();
        // The text goes out as resolved, untrimmed.
        QCOMPARE(body.value(u"text").toString(), u" こんにちは "_qs);
        // Takes the port back out so that it does not reach the slots that follow, as the stub
        // ends with this one.
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // Each timer here is tied to a condition checked when it fires, such as the load generation or
    // a flag. The steps change that condition while the timer runs and check that it then does
    // nothing.
    void delayedTasksKeepTheirGuards()
    {
        Fixture f;
        Model &m = f.model;
        int refreshes = 0;
        m.scheduleCurrentSessionRefresh([&] { ++refreshes; });
        m.scheduleCurrentSessionRefresh([&] { ++refreshes; });
        // Two calls in a row give one refresh, 500 ms later: none at 499 ms, and one, not two, a
        // millisecond after that.
        f.clock.advance(499);
        QCOMPARE(refreshes, 0);
        f.clock.advance(1);
        QCOMPARE(refreshes, 1);
        m.scheduleCurrentSessionRefresh([&] { ++refreshes; });
        // Raising the load generation marks the start of another load. The waiting refresh belongs
        // to the previous one and has to be dropped, so the count stays at 1.
        m.bumpSessionLoadGeneration();
        f.clock.advance(500);
        QCOMPARE(refreshes, 1);

        int reloads = 0;
        m.sidebarSessions()->scheduleSidebarHeadReconcile([&] { ++reloads; });
        f.clock.advance(200);
        QCOMPARE(reloads, 1);

        // The render watchdog: a reported render, or another load, wins.
        m.setIsAwaitingContentRender(true);
        m.startContentRenderWatchdog();
        // The render was reported in time, so the watchdog finds nothing awaited after 10 seconds
        // and reports no failure.
        m.setIsAwaitingContentRender(false);
        f.clock.advance(10000);
        QVERIFY(!m.didWebContentLoadFail());
        m.setIsAwaitingContentRender(true);
        m.startContentRenderWatchdog();
        // The page is still awaited here, but for a newer load. The old watchdog may neither
        // report a failure nor clear the flag, which the new load still needs.
        m.bumpSessionLoadGeneration();
        f.clock.advance(10000);
        QVERIFY(!m.didWebContentLoadFail());
        QVERIFY(m.isAwaitingContentRender());
        // The flag is still set from before and the generation no longer changes, so this watchdog
        // does fire. It reports the failure and ends the waiting in one go.
        m.startContentRenderWatchdog();
        f.clock.advance(10000);
        QVERIFY(m.didWebContentLoadFail());
        QVERIFY(!m.isAwaitingContentRender());

        // A skill recommendation goes when it expires; a newer one replaces the timer.
        SkillRecommendation soon;
        soon.recommendationID = u"rec"_qs;
        soon.sessionID = u"s"_qs;
        // The expiry travels as ISO text in UTC. Qt::ISODate writes whole seconds, so any
        // milliseconds are cut and the time can only fall slightly early, which still lets it pass
        // within the advance below.
        soon.expiresAt = f.clock.now().addSecs(5).toUTC().toString(Qt::ISODate);
        SkillRecommendation later = soon;
        later.expiresAt = f.clock.now().addSecs(60).toUTC().toString(Qt::ISODate);
        m.skillRecommendations()->setSkillRecommendationsBySession({{u"s"_qs, soon}});
        m.skillRecommendations()->scheduleSkillRecommendationExpiry(soon);
        m.skillRecommendations()->setSkillRecommendationsBySession({{u"s"_qs, later}});
        m.skillRecommendations()->scheduleSkillRecommendationExpiry(later);
        // At 5 seconds the first timer would have come due. The session now holds the
        // recommendation that lasts 60 seconds, and it must not go with the older one.
        f.clock.advance(5000);
        QVERIFY(m.skillRecommendations()->skillRecommendationsBySession().contains(u"s"_qs));
        // 5000 and 55000 ms add up to the 60 seconds of the later recommendation, which is now
        // removed.
        f.clock.advance(55000);
        QVERIFY(!m.skillRecommendations()->skillRecommendationsBySession().contains(u"s"_qs));
    }

    // A retry is planned only when a refill has started, and one at a time. The counter and the
    // manual clock show when it runs.
    void retryAfterCreditRefill()
    {
        Fixture f;
        Model &m = f.model;
        int retries = 0;
        // Tries to plan another retry while it is running itself. That attempt must be refused: if
        // it were accepted the counter would rise by two, and the checks below that expect one
        // would fail.
        const auto retry = [&]() -> QCoro::Task<> {
            ++retries;
            // A credits failure of the retried message schedules nothing more.
            CreditsError again;
            again.autoRefillStarted = true;
            if (m.scheduleRetryAfterRefill(again, []() -> QCoro::Task<> { co_return; }))
                ++retries;
            co_return;
        };
        CreditsError noRefill;
        QVERIFY(!m.scheduleRetryAfterRefill(noRefill, retry));
        CreditsError refill;
        refill.autoRefillStarted = true;
        // A wait of zero is raised to one second, so the retry comes at 1000 ms and not at 999.
        refill.retryAfterSeconds = 0;
        QVERIFY(m.scheduleRetryAfterRefill(refill, retry));
        // One retry is already waiting, so a second is refused instead of sending the message
        // twice.
        QVERIFY(!m.scheduleRetryAfterRefill(refill, retry));
        f.clock.advance(999);
        QCOMPARE(retries, 0);
        f.clock.advance(1);
        QCOMPARE(retries, 1);
        // The state is free again once the retry has finished, which is what allows the next one
        // to be planned.
        QVERIFY(!m.isRetryingAfterRefill());
        refill.retryAfterSeconds = 30;
        QVERIFY(m.scheduleRetryAfterRefill(refill, retry));
        f.clock.advance(29000);
        QCOMPARE(retries, 1);
        f.clock.advance(1000);
        QCOMPARE(retries, 2);
        // A huge figure waits a day: reckoned in milliseconds it must not
        // overflow into no wait at all.
        for (const qint64 seconds :
             {std::numeric_limits<qint64>::max(), qint64(9223372036854776)}) {
            const int before = retries;
            // The second figure is the smallest number of seconds whose count in milliseconds no
            // longer fits a qint64: 9223372036854776 times 1000 is just above 9223372036854775807.
            // The first is the largest value the field can hold.
            refill.retryAfterSeconds = seconds;
            QVERIFY(m.scheduleRetryAfterRefill(refill, retry));
            // Runs whatever is due at this very moment, so a wait that had turned into zero or
            // less would show up in the next check.
            f.clock.advance(0);
            // One millisecond short of a day, 86399999 ms. The retry may come only with the next
            // one.
            f.clock.advance(24 * 3600 * 1000 - 1);
            QCOMPARE(retries, before);
            f.clock.advance(1);
            QCOMPARE(retries, before + 1);
        }
    }

    // Builds the same kind of work from different sources and checks that each session is counted
    // once, under its real id where it has one. Tasks are the running sessions; work also includes
    // sessions that wait for an approval.
    void runningTasksAndDashboard()
    {
        Fixture f;
        Model &m = f.model;
        QVERIFY(m.runningTaskSessionIDs().isEmpty());
        QVERIFY(m.runningWorkSessionIDs().isEmpty());
        QVERIFY(m.dashboardActiveTaskSnapshots().isEmpty());

        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"w"_qs, u"Writer"_qs)});
        // A pending id bound to a real one that the sidebar lists: once.
        m.sessionIdentityRegistry()->bind(u"local-1"_qs, u"s1"_qs);
        // Only the pending id is marked as running. The binding leads from it to s1, and that is
        // why s1 is in the sets below and "local-1" is not.
        m.setRunningPendingSessionIDs({u"local-1"_qs});
        DaemonSession s1 = session(u"s1"_qs, u"Taxes"_qs);
        s1.agent = u"w"_qs;
        s1.source = u"schedule"_qs;
        DaemonSession s2 = session(u"s2"_qs, u"Background sync"_qs);
        // The mark on the sidebar row is enough to make s2 a running task.
        s2.inProgress = true;
        // The start times are spread on purpose: s1 first, the pending session 30 seconds later
        // and s2 60 seconds later. The order of the snapshots follows from them.
        s2.createdAt = s1.createdAt.addSecs(60);
        DaemonSession s3 = session(u"s3"_qs, u"Waiting"_qs);
        m.replaceSidebarSessions({s1, s2, s3});
        // A running pending session not yet listed.
        m.setPendingSessions({{u"local-2"_qs, u"Fresh"_qs, s1.createdAt.addSecs(30), {}, {}}});
        m.updateRunningPendingSessionIDs([](auto &ids) { ids.insert(u"local-2"_qs); });
        // A background task without a recorded scope.
        m.engineEvents()->setBackgroundActivitySessionIDs({u"bg"_qs});
        // Awaiting approval only: work, not a task.
        m.engineEvents()->setAwaitingApprovalRowIDs({u"s3"_qs});

        QCOMPARE(m.runningTaskSessionIDs(),
                 (QSet<QString> {u"s1"_qs, u"s2"_qs, u"local-2"_qs, u"bg"_qs}));
        QCOMPARE(m.runningWorkSessionIDs(),
                 (QSet<QString> {u"s1"_qs, u"s2"_qs, u"local-2"_qs, u"bg"_qs, u"s3"_qs}));

        const auto snapshots = m.dashboardActiveTaskSnapshots();
        // Four snapshots for five sessions with work, since s3 only waits for an approval and is
        // not a task.
        QCOMPARE(snapshots.size(), 4);
        // Newest first; the background task carries the model's start time.
        QCOMPARE(snapshots.at(0).id, u"bg"_qs);
        QCOMPARE(snapshots.at(0).title, u"Vantor task"_qs);
        QCOMPARE(snapshots.at(0).scope, SessionScope::unknown());
        QCOMPARE(snapshots.at(0).startedAt, m.runtimeStartedAt());
        QCOMPARE(snapshots.at(1).id, u"s2"_qs);
        QCOMPARE(snapshots.at(2).id, u"local-2"_qs);
        // The pending session has no agent of its own and is shown under the default scope. The
        // background task above has no recorded scope at all and is shown as unknown instead.
        QCOMPARE(snapshots.at(2).scope, SessionScope::defaultScope());
        QCOMPARE(snapshots.at(3).id, u"s1"_qs);
        QCOMPARE(snapshots.at(3).title, u"Taxes"_qs);
        QCOMPARE(snapshots.at(3).scope, SessionScope::named(u"w"_qs));
        QCOMPARE(snapshots.at(3).source, std::optional(u"schedule"_qs));
    }

    // The count of sessions with work in progress announces every change,
    // whichever input makes it: the update banner relaunches without asking
    // while it reads zero.
    void runningWorkCountFollowsEveryInput_data()
    {
        // The input column names a branch in the slot, and the two numbers are the count before
        // and after that branch. Equal numbers mean that no signal may come.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("engine reports a session running") << u"running"_qs << 0 << 1;
        QTest::newRow("pending session running") << u"pending"_qs << 0 << 1;
        QTest::newRow("reply streams") << u"streaming"_qs << 0 << 1;
        QTest::newRow("message being sent") << u"sending"_qs << 0 << 1;
        // The work moves from the old session to the new conversation, so the count is 1 before
        // and after and must not be announced in between.
        QTest::newRow("sending, then a new conversation starts") << u"sending-new"_qs << 1 << 1;
        QTest::newRow("sending in a pending conversation") << u"sending-pending"_qs << 0 << 1;
        QTest::newRow("background work") << u"background"_qs << 0 << 1;
        QTest::newRow("sidebar shows a session in progress") << u"sidebar"_qs << 0 << 1;
        QTest::newRow("approval waits") << u"approval"_qs << 0 << 1;
        // The approval is counted under the pending id first and under s1 once the two are bound.
        // The id changes but the number stays 1.
        QTest::newRow("sidebar session awaiting approval by its pending id")
                << u"approval-pending"_qs << 1 << 1;
        // Until they are bound, the pending id and s1 look like two running sessions. Binding
        // shows that they are one, so the count drops from 2 to 1 although no work has ended.
        QTest::newRow("pending id bound to a running session") << u"binding"_qs << 2 << 1;
        QTest::newRow("work ends") << u"ends"_qs << 1 << 0;
    }

    void runningWorkCountFollowsEveryInput()
    {
        QFETCH(QString, input);
        QFETCH(int, before);
        QFETCH(int, after);
        Fixture f;
        Model &m = f.model;
        DaemonSession listed = session(u"s1"_qs, u"Listed"_qs);
        // What stands before the change.
        if (input == u"sending-new") {
            m.setCurrentSessionID(u"s1"_qs);
            m.setIsSending(true);
        } else if (input == u"approval-pending") {
            m.replaceSidebarSessions({listed});
            m.engineEvents()->setAwaitingApprovalRowIDs({u"local-1"_qs});
        } else if (input == u"binding") {
            m.setRunningPendingSessionIDs({u"local-1"_qs});
            m.setRunningSessionIDs({u"s1"_qs});
        } else if (input == u"ends") {
            m.engineEvents()->setBackgroundActivitySessionIDs({u"bg"_qs});
        }
        QCOMPARE(m.runningWorkCount(), before);
        // Compares the kept number with the set worked out afresh. An input that changed the set
        // without refreshing the number would make the two differ.
        QCOMPARE(m.runningWorkCount(), int(m.runningWorkSessionIDs().size()));
        // Created after the preparation, so that only the signals of the change itself are
        // counted.
        QSignalSpy changed(&m, &Model::runningWorkCountChanged);

        if (input == u"running") {
            m.setRunningSessionIDs({u"s1"_qs});
        } else if (input == u"pending") {
            m.updateRunningPendingSessionIDs([](auto &ids) { ids.insert(u"local-1"_qs); });
        } else if (input == u"streaming") {
            m.setCurrentSessionID(u"s1"_qs);
            m.setStreamingStatus(Model::StreamingStatus());
        } else if (input == u"sending") {
            m.setCurrentSessionID(u"s1"_qs);
            m.setIsSending(true);
        } else if (input == u"sending-new") {
            // The pending id is set before the real one is removed, so there is a conversation on
            // screen at every step. The spy would notice if the count dipped to 0 in between.
            m.setCurrentPendingSessionLocalID(u"local-1"_qs);
            m.setCurrentSessionID(std::nullopt);
        } else if (input == u"sending-pending") {
            m.setCurrentPendingSessionLocalID(u"local-1"_qs);
            m.setIsSending(true);
        } else if (input == u"background") {
            m.engineEvents()->setBackgroundActivitySessionIDs({u"bg"_qs});
        } else if (input == u"sidebar") {
            // The row was copied into the list where it was listed before, so the changed row only
            // counts once the list is replaced.
            listed.inProgress = true;
            m.replaceSidebarSessions({listed});
        } else if (input == u"approval") {
            m.engineEvents()->setAwaitingApprovalRowIDs({u"s2"_qs});
        } else if (input == u"approval-pending") {
            // Only the binding changes here, not the approval or the list. The count has to be
            // worked out again when the registry changes.
            m.sessionIdentityRegistry()->bind(u"local-1"_qs, u"s1"_qs);
        } else if (input == u"binding") {
            m.sessionIdentityRegistry()->bind(u"local-1"_qs, u"s1"_qs);
        } else if (input == u"ends") {
            m.engineEvents()->setBackgroundActivitySessionIDs({});
        }
        QCOMPARE(m.runningWorkCount(), after);
        QCOMPARE(m.runningWorkCount(), int(m.runningWorkSessionIDs().size()));
        // Announced when it changes, and only then.
        QCOMPARE(changed.size(), before == after ? 0 : 1);
    }

    void currentTaskTakesTheSelectedAgent()
    {
        Fixture f;
        Model &m = f.model;
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"w"_qs, u"Writer"_qs)});
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        m.setCurrentSessionID(u"cur"_qs);
        m.setStreamingStatus(Model::StreamingStatus());
        // Neither session is in the sidebar, so both take the model's start time, and so does the
        // current one. With equal times the ids decide the order: a, b, cur.
        m.engineEvents()->setBackgroundActivitySessionIDs({u"b"_qs, u"a"_qs});
        auto snapshots = m.dashboardActiveTaskSnapshots();
        QCOMPARE(snapshots.size(), 3);
        // Equal start times: ascending ids.
        QCOMPARE(snapshots.at(0).id, u"a"_qs);
        QCOMPARE(snapshots.at(1).id, u"b"_qs);
        QCOMPARE(snapshots.at(2).id, u"cur"_qs);
        QCOMPARE(snapshots.at(2).scope, SessionScope::defaultScope());
        // The session has no title and no agent of its own, so it is shown under the name of the
        // selected agent.
        QCOMPARE(snapshots.at(2).title, u"Default"_qs);
        // An agent known for the session itself comes before the selected one, and its display
        // name is used.
        m.setCurrentSessionAgent(u"w"_qs);
        snapshots = m.dashboardActiveTaskSnapshots();
        QCOMPARE(snapshots.at(2).title, u"Writer"_qs);
        // No agent in the list has this id, so the id itself is shown in place of a name.
        m.setCurrentSessionAgent(u"gone"_qs);
        QCOMPARE(m.dashboardActiveTaskSnapshots().at(2).title, u"gone"_qs);
        // Sending without a streaming status makes the session work in progress but not yet a
        // task, so only the wider set contains it.
        m.setIsSending(true);
        m.setStreamingStatus(std::nullopt);
        QVERIFY(!m.runningTaskSessionIDs().contains(u"cur"_qs));
        QVERIFY(m.runningWorkSessionIDs().contains(u"cur"_qs));
    }

    void defaultWorkFolder()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        // The environment's folder is left empty, so the path has to come from the platform.
        // agentDefaultWorkFolder() passes a folder instead. The model also accepts having no clock
        // here.
        Model m(nullptr, nullptr, nullptr, nullptr,
                Model::Environment {&defaults, nullptr, {}, {}});
        // The desktop folder once there is one, else the home folder.
        QCOMPARE(m.defaultWorkFolderPath(), platform::Paths::desktopDir());
    }

    // Against the stand-in engine.
    void loadingAgents()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        Fixture f;
        Model &m = f.model;
        FakeIsland island;
        m.setIslandAgentSink(&island);
        // Selects an agent that the stub does not list, to show that loading leaves the selection
        // alone.
        m.setSelectedAgent(agent(u"vanished"_qs));
        test::wait(m.chatAgents()->loadAgents());
        QCOMPARE(island.items.size(), m.agents().size() - 1); // not the default agent
        // Also makes the access to the second entry further down valid.
        QVERIFY(m.agents().size() >= 2);
        QCOMPARE(m.agents().first(), Model::AgentItem::defaultAgent());
        QCOMPARE(m.agents().at(1).id, m.agents().at(1).name);
        QVERIFY(!m.error());
        QVERIFY(m.isInitialAgentLoadComplete());
        // The stand-in's status lists agent_default_cwd_v1 only.
        QVERIFY(m.supportsAgentDefaultCWD());
        QVERIFY(!m.supportsFolderGrouping());
        // A selection whose agent the engine does not list stays as it is.
        QCOMPARE(m.selectedAgent(), std::optional(agent(u"vanished"_qs)));

        // Fails one request only, so the load after it reaches the stub normally.
        stub.failNext(u"GET"_qs, u"/agents"_qs, 500, kErrorBody);
        // Clears the error first, so that the one found below can only come from this load.
        m.setError(std::nullopt);
        test::wait(m.chatAgents()->loadAgents());
        // After a failed load the list holds the default agent alone, and the agents loaded before
        // are gone. Chat stays usable with that one.
        QCOMPARE(m.agents(), Model::AgentList {Model::AgentItem::defaultAgent()});
        QVERIFY(m.error());
        QVERIFY2(m.error()->startsWith(u"Daemon: "), qPrintable(*m.error()));
        // The prefix "Daemon: " has 8 characters, so a longer text means that a reason follows it.
        QVERIFY(m.error()->size() > 8);

        // A name that does not resolve after that failure loads the agents again.
        const QString listed = u"main"_qs;
        // The list holds only the default agent after the failure, so "main" can be found only by
        // asking the engine again. The successful load also clears the error.
        const auto resolved = test::wait(m.chatAgents()->resolveAgent(listed));
        QVERIFY(resolved);
        QCOMPARE(resolved->name, listed);
        QVERIFY(!m.error());
        // A name that the engine does not know gives an empty result even after the agents were
        // loaded again.
        QVERIFY(!test::wait(m.chatAgents()->resolveAgent(u"nobody"_qs)));
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // Guide prompts are fetched for certain agents, kept once loaded, and held back for a while
    // after a failure. The second half switches the browser on and off through the stub.
    void guidePromptsAndBrowser()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        Fixture f;
        Model &m = f.model;
        Model::AgentItem main = agent(u"main"_qs);
        // Being built in is what makes this agent's prompts worth fetching. The agent "plain"
        // below lacks the mark and gets no entry.
        main.isBuiltin = true;
        m.setSelectedAgent(main);

        stub.failNext(u"GET"_qs, u"/agents/main"_qs, 500, kErrorBody);
        test::wait(m.starterPrompts()->loadAgentGuidePromptsIfNeeded());
        QVERIFY(m.starterPrompts()->guidePromptsLastFailedAt().contains(u"main"_qs));
        // The mark for a running fetch has to go even when the fetch fails, or later attempts
        // would take it for still running.
        QVERIFY(m.starterPrompts()->guidePromptsFetchInFlight().isEmpty());
        stub.clearRequests();
        // 29 seconds after the failure no request goes out, and at 31 seconds one does. The
        // failure time is what holds the fetch back.
        f.clock.advance(29000);
        test::wait(m.starterPrompts()->loadAgentGuidePromptsIfNeeded());
        QCOMPARE(stub.requests(u"/agents/main"_qs).size(), 0);
        f.clock.advance(2000);
        test::wait(m.starterPrompts()->loadAgentGuidePromptsIfNeeded());
        QCOMPARE(stub.requests(u"/agents/main"_qs).size(), 1);
        QVERIFY(m.starterPrompts()->agentGuidePromptsByName().contains(u"main"_qs));
        // Success removes the failure time. The repeated call after it sends nothing, because the
        // prompts are already kept.
        QVERIFY(!m.starterPrompts()->guidePromptsLastFailedAt().contains(u"main"_qs));
        test::wait(m.starterPrompts()->loadAgentGuidePromptsIfNeeded());
        QCOMPARE(stub.requests(u"/agents/main"_qs).size(), 1);

        // An agent that is neither built in nor an override fetches nothing.
        m.setSelectedAgent(agent(u"plain"_qs));
        test::wait(m.starterPrompts()->loadAgentGuidePromptsIfNeeded());
        QVERIFY(!m.starterPrompts()->agentGuidePromptsByName().contains(u"plain"_qs));

        // The browser: shown and hidden through the engine, read back after.
        test::wait(m.browserStatus()->toggleBrowserVisibility());
        QVERIFY(!m.browserStatus()->browserToggleError());
        // Reads the state instead of assuming one, since the stub decides how the browser starts.
        // Two toggles in a row then have to give opposite states.
        const bool shown = m.browserStatus()->isBrowserVisible();
        test::wait(m.browserStatus()->toggleBrowserVisibility());
        QCOMPARE(m.browserStatus()->isBrowserVisible(), !shown);
        // A toggle asks for "hide" when the browser is visible and for "show" when it is not, so
        // the request to fail is chosen from the current state.
        stub.failNext(u"POST"_qs,
                      m.browserStatus()->isBrowserVisible() ? u"/chrome/hide"_qs
                                                            : u"/chrome/show"_qs,
                      500, kErrorBody);
        test::wait(m.browserStatus()->toggleBrowserVisibility());
        QVERIFY(m.browserStatus()->browserToggleError());
        // With the engine gone the status cannot be read. Both flags then go to false instead of
        // keeping the last known state.
        stub.stop();
        test::wait(m.browserStatus()->refreshChromeStatus());
        QVERIFY(!m.browserStatus()->isChromeRunning());
        QVERIFY(!m.browserStatus()->isBrowserVisible());
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // Opening a session restores its folder and plan, unless another load
    // started meanwhile; injected drafts are retracted one by one.
    void openedSessionDetailAndRetraction()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        Fixture f;
        Model &m = f.model;
        const QJsonObject plan {{u"plan_id"_qs, u"P"_qs},
                                {u"revision"_qs, 4},
                                {u"lifecycle"_qs, u"active"_qs},
                                {u"steps"_qs, QJsonArray()}};
        const QJsonObject stored {{u"id"_qs, u"s1"_qs},
                                  {u"title"_qs, u"T"_qs},
                                  {u"cwd"_qs, u"/work/site"_qs},
                                  {u"work_plan"_qs, plan}};
        // Puts the session into the stub before it is opened, with the folder and the plan that
        // the checks look for.
        stub.controlCall("POST", u"/control/sessions"_qs, QJsonDocument(stored).toJson());
        // The last argument is the load generation that this call belongs to. The result is
        // applied only if that is still the current one when the reply is in.
        test::wait(m.sessionWindows()->restoreSessionContext(u"s1"_qs, std::nullopt,
                                                             m.sessionLoadGeneration()));
        QCOMPARE(m.workFolderSelection().path, std::optional(u"/work/site"_qs));
        QCOMPARE(m.workFolderSelection().origin, Model::WorkFolderOrigin::resumedSession);
        QCOMPARE(m.workPlans()->workPlansBySession().value(u"s1"_qs).revision, quint64(4));

        // Empties the selection first, so that a result applied by mistake would show up as a
        // path.
        m.setWorkFolderSelection({});
        auto stale = m.sessionWindows()->restoreSessionContext(u"s1"_qs, std::nullopt,
                                                               m.sessionLoadGeneration());
        // The call above got the generation from before this step, so its result is out of date by
        // the time it is awaited. It must be thrown away, or a slow reply would put the old
        // session's folder into the one opened since.
        m.bumpSessionLoadGeneration();
        test::wait(std::move(stale));
        QVERIFY(!m.workFolderSelection().path);
        // A missing session is logged and changes nothing.
        test::wait(m.sessionWindows()->restoreSessionContext(u"missing"_qs, std::nullopt,
                                                             m.sessionLoadGeneration()));
        QVERIFY(!m.workFolderSelection().path);

        stub.clearRequests();
        // The first of the two retractions fails. Both requests still have to be sent, so one
        // failure does not leave the other draft in the engine.
        stub.failNext(u"POST"_qs, u"/inject/retract"_qs, 500, kErrorBody);
        const auto a = Model::QueuedDraftMessage::create(u"a"_qs, {}, {}, f.clock.now());
        const auto b = Model::QueuedDraftMessage::create(u"b"_qs, {}, {}, f.clock.now());
        test::wait(m.queuedDrafts()->retractInjectedDrafts({a, b}, u"s1"_qs));
        QCOMPARE(stub.requests(u"/inject/retract"_qs).size(), 2);
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // An agent may have a default work folder of its own. Until it is known the standard folder
    // applies, and once the user has picked a folder a late answer must not replace it.
    void agentDefaultWorkFolder()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        // The coordinator's client is given the port directly, so this slot does without the
        // environment variable.
        AgentConfigCoordinator coordinator {DaemonClient(stub.port())};
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        platform::ManualClock clock;
        Model m(&coordinator, nullptr, nullptr, nullptr,
                Model::Environment {&defaults, &clock, u"/home/u/Dadeziz"_qs, {}});
        const Model::WorkFolderSelection standard {u"/home/u/Dadeziz"_qs,
                                                   Model::WorkFolderOrigin::standard};
        // Without the capability, or for the default agent: the standard folder.
        m.applyAgentDefaultWorkFolder(agent(u"main"_qs));
        QCOMPARE(m.workFolderSelection(), standard);
        // With the capability on, the default agent still gets the standard folder.
        m.setSupportsAgentDefaultCWD(true);
        m.applyAgentDefaultWorkFolder(Model::AgentItem::defaultAgent());
        QCOMPARE(m.workFolderSelection(), standard);

        // Not fetched yet: standard now; the refresh runs without overriding a
        // choice the user made meanwhile.
        m.setSelectedAgent(agent(u"main"_qs));
        QSignalSpy cache(&coordinator, &AgentConfigCoordinator::cacheBySlugChanged);
        m.applyAgentDefaultWorkFolder(agent(u"main"_qs));
        QCOMPARE(m.workFolderSelection(), standard);
        // The user's choice is made while the refresh is still under way. This is the moment that
        // the rest of the slot depends on.
        m.setWorkFolderSelection({u"/picked"_qs, Model::WorkFolderOrigin::adHoc});
        // Runs the event loop until the coordinator has an answer, for at most 10 real seconds.
        // The manual clock does not help here, since the stub is a separate process.
        QTRY_VERIFY_WITH_TIMEOUT(coordinator.state(u"main"_qs).kind()
                                         != PersistedAgentCWDState::Kind::notFetched,
                                 10000);
        // Lets work queued by the answer run as well, so that a late change of the folder would
        // already be visible in the last check.
        QCoreApplication::processEvents();
        QCOMPARE(m.workFolderSelection().path, std::optional(u"/picked"_qs));
    }
};

// Creates a QCoreApplication without a GUI, so the tests have an event loop but need no display.
// The moc output is included below because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestDaemonChatViewModel)
#include "tst_daemon_chat_view_model.moc"
