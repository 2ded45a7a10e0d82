// The island's state store: its four settings with their defaults and the
// equal-value rule, the derived flags, the voice indicators and agent maps,
// the coalesced activity with its 0.25 s flush, the finishing marks and
// their cues, failing the working rows, renames that move a queued update,
// the suggested replies and the pending requests; and its faults (a flush
// after the store is gone, a burst of updates, garbage settings).

#include "island/rows/IslandRowModel.h"
#include "island/store/IslandStateStore.h"

#include "IslandTestSupport.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::island;
using namespace vantor::islandtest;
using Sprite = IslandSpriteState;

namespace {

IslandActivityUpdate update(const QString &id, std::optional<QString> line = std::nullopt)
{
    IslandActivityUpdate u;
    u.sessionID = id;
    u.title = id + u" title"_qs;
    u.line = std::move(line);
    return u;
}

IslandApprovalRequest approval(const QString &sessionID, const QString &requestID,
                               bool authoritative = true)
{
    IslandApprovalRequest request;
    request.sessionID = sessionID;
    request.title = u"Asks"_qs;
    request.tool = u"bash"_qs;
    request.detail = u"ls"_qs;
    request.requestID = requestID;
    request.authoritative = authoritative;
    return request;
}

// A store over settings of its own, a manual clock and fake cues.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<platform::Defaults> defaults;
    platform::ManualClock clock;
    FakeSounds sounds;
    std::unique_ptr<IslandStateStore> store;

    Fixture() { reopen(); }
    QString settingsPath() const { return dir.filePath(u"defaults.ini"_qs); }
    // A new store read from the same settings file.
    void reopen()
    {
        store.reset();
        defaults.reset();
        defaults = std::make_unique<platform::Defaults>(settingsPath());
        store = std::make_unique<IslandStateStore>(*defaults, clock, sounds.player.get(), 7599);
    }
    const IslandSession &row(const QString &id) const
    {
        const IslandSession *found = store->state().session(id);
        if (!found)
            qFatal("no row %s", qPrintable(id));
        return *found;
    }
    void flush() { clock.advance(IslandStateStore::flushDelayMs); }
};

} // namespace

class TestIslandStateStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsDefaults()
    {
        Fixture f;
        QCOMPARE(f.store->islandEnabled(), true);
        QCOMPARE(f.store->soundMuted(), false);
        QCOMPARE(f.store->hideCompletionNotifications(), true);
        QCOMPARE(f.store->islandDisplayID(), 0u);
        QCOMPARE(f.store->panelPinned(), false);
        QVERIFY(f.store->state().sessions.isEmpty());
        // The engine client is on the engine port the store was given.
        QCOMPARE(f.store->client()->baseURL().port(), 7599);
    }

    // What each stored text reads as; only "true" and "false" count as a Bool.
    void storedSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("read");
        const QString enabled = QString::fromLatin1(IslandStateStore::enabledKey);
        const QString muted = QString::fromLatin1(IslandStateStore::soundMutedKey);
        const QString hide = QString::fromLatin1(IslandStateStore::hideCompletionNotificationsKey);
        const QString display = QString::fromLatin1(IslandStateStore::displayIDKey);
        QTest::newRow("enabled false") << enabled << u"false"_qs << QVariant(false);
        QTest::newRow("enabled string") << enabled << u"yes"_qs << QVariant(true);
        QTest::newRow("enabled 0 is no Bool") << enabled << u"0"_qs << QVariant(true);
        QTest::newRow("muted true") << muted << u"true"_qs << QVariant(true);
        QTest::newRow("muted garbage") << muted << u"\x01garbage"_qs << QVariant(false);
        QTest::newRow("hide false") << hide << u"false"_qs << QVariant(false);
        QTest::newRow("hide garbage") << hide << u"maybe"_qs << QVariant(true);
        QTest::newRow("display id") << display << u"69733382"_qs << QVariant(69733382u);
        QTest::newRow("display id max") << display << u"4294967295"_qs << QVariant(4294967295u);
        QTest::newRow("display id -1") << display << u"-1"_qs << QVariant(0u);
        QTest::newRow("display id 2^32") << display << u"4294967296"_qs << QVariant(0u);
        QTest::newRow("display id garbage") << display << u"12abc"_qs << QVariant(0u);
    }
    void storedSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QVariant, read);
        Fixture f;
        f.defaults->setValue(key, stored);
        QVERIFY(f.defaults->sync());
        f.reopen();
        const QVariant value = f.store->property(key == u"islandEnabled" ? "islandEnabled"
                                                         : key == u"islandSoundMuted" ? "soundMuted"
                                                         : key == u"islandDisplayID"
                                                         ? "islandDisplayID"
                                                         : "hideCompletionNotifications");
        QCOMPARE(value, read);
    }

    // Garbage under all four keys: the defaults, no crash.
    void garbageSettingsReadAsDefaults()
    {
        Fixture f;
        QFile file(f.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nislandEnabled=@Variant(\\0\\0\\0\\x7f)\nislandSoundMuted=[[\n"
                   "islandHideCompletionNotifications=\"\nislandDisplayID=@ByteArray(\\xff)\n"
                   "\xff\xfe\x00garbage\n");
        file.close();
        f.reopen();
        QCOMPARE(f.store->islandEnabled(), true);
        QCOMPARE(f.store->soundMuted(), false);
        QCOMPARE(f.store->hideCompletionNotifications(), true);
        QCOMPARE(f.store->islandDisplayID(), 0u);
    }

    // A write of the stored value writes nothing and tells nobody; a change
    // is told and survives a new store read from the same file.
    void settingsWritesAndEqualValues()
    {
        Fixture f;
        QSignalSpy muted(f.store.get(), &IslandStateStore::soundMutedChanged);
        QSignalSpy enabled(f.store.get(), &IslandStateStore::islandEnabledChanged);
        QSignalSpy display(f.store.get(), &IslandStateStore::islandDisplayIDChanged);
        QSignalSpy pinned(f.store.get(), &IslandStateStore::panelPinnedChanged);
        f.store->setSoundMuted(false);
        f.store->setIslandEnabled(true);
        f.store->setHideCompletionNotifications(true);
        f.store->setIslandDisplayID(0);
        f.store->setPanelPinned(false);
        QCOMPARE(muted.size() + enabled.size() + display.size() + pinned.size(), 0);
        QVERIFY(f.defaults->keys().isEmpty());

        f.store->setSoundMuted(true);
        f.store->setIslandEnabled(false);
        f.store->setHideCompletionNotifications(false);
        f.store->setIslandDisplayID(4294967295u);
        f.store->setPanelPinned(true);
        QCOMPARE(muted.size(), 1);
        QCOMPARE(enabled.size(), 1);
        QCOMPARE(display.size(), 1);
        QCOMPARE(pinned.size(), 1);
        QCOMPARE(f.defaults->string(u"islandSoundMuted"_qs), u"true"_qs);
        QCOMPARE(f.defaults->string(u"islandDisplayID"_qs), u"4294967295"_qs);
        f.reopen();
        QCOMPARE(f.store->soundMuted(), true);
        QCOMPARE(f.store->islandEnabled(), false);
        QCOMPARE(f.store->hideCompletionNotifications(), false);
        QCOMPARE(f.store->islandDisplayID(), 4294967295u);
        // The pin is not kept.
        QCOMPARE(f.store->panelPinned(), false);
    }

    void derivedFlags_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<bool>("hides");
        QTest::newRow("on") << true << false << true << true << true;
        QTest::newRow("on, muted, showing") << true << true << false << false << false;
        QTest::newRow("off") << false << false << true << false << false;
    }
    void derivedFlags()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, muted);
        QFETCH(bool, hide);
        QFETCH(bool, plays);
        QFETCH(bool, hides);
        Fixture f;
        f.store->setIslandEnabled(enabled);
        f.store->setSoundMuted(muted);
        f.store->setHideCompletionNotifications(hide);
        QCOMPARE(f.store->shouldPlaySounds(), plays);
        QCOMPARE(f.store->shouldHideCompletionNotifications(), hides);
        // No cue while the island is off or muted.
        f.store->updateActivity(update(u"s1"_qs));
        QCOMPARE(f.sounds.plays(), plays ? QStringList {u"island-start"_qs} : QStringList());
    }

    void voiceIndicators()
    {
        Fixture f;
        QSignalSpy voice(f.store.get(), &IslandStateStore::zopVoiceChanged);
        QSignalSpy mic(f.store.get(), &IslandStateStore::zopMicOffChanged);
        QSignalSpy pending(f.store.get(), &IslandStateStore::zopTaskPendingSinceChanged);
        QSignalSpy bloom(f.store.get(), &IslandStateStore::zopBloomTextChanged);
        f.store->setZopVoice(ZopVoiceState::speaking, 0.4);
        f.store->setZopVoice(ZopVoiceState::speaking, 0.4);
        f.store->setZopVoice(ZopVoiceState::listening); // the level stays
        QCOMPARE(voice.size(), 2);
        QCOMPARE(f.store->zopVoiceLevel(), 0.4);
        QCOMPARE(f.store->zopVoice(), ZopVoiceState::listening);

        // A pending task keeps the start of its wait.
        const QDateTime first = f.clock.now();
        f.store->setZopStatus(true, true);
        f.clock.advance(5000);
        f.store->setZopStatus(true, true);
        QCOMPARE(f.store->zopTaskPendingSince(), first);
        QCOMPARE(mic.size(), 1);
        QCOMPARE(pending.size(), 1);
        f.store->setZopStatus(false, true);
        QCOMPARE(f.store->zopTaskPendingSince(), std::nullopt);

        f.store->setZopBloomText(u"Listening…"_qs);
        f.store->setZopBloomText(u"Listening…"_qs);
        QCOMPARE(bloom.size(), 1);
        f.store->setZopMicRestoredPulse(f.store->zopMicRestoredPulse() + 1);
        f.store->setZopStatus(true, true);
        // Clearing leaves the bloom text and the pulse.
        f.store->clearZopVoice();
        QCOMPARE(f.store->zopVoice(), std::nullopt);
        QCOMPARE(f.store->zopVoiceLevel(), 0.0);
        QCOMPARE(f.store->zopMicOff(), false);
        QCOMPARE(f.store->zopTaskPendingSince(), std::nullopt);
        QCOMPARE(f.store->zopBloomText(), u"Listening…"_qs);
        QCOMPARE(f.store->zopMicRestoredPulse(), 1);
        const qsizetype told = voice.size();
        f.store->clearZopVoice();
        QCOMPARE(voice.size(), told);
    }

    void agentMapsNotifyOnlyOnChange()
    {
        Fixture f;
        QSignalSpy names(f.store.get(), &IslandStateStore::agentDisplayNamesChanged);
        QSignalSpy items(f.store.get(), &IslandStateStore::agentItemsChanged);
        IslandAgentSink &sink = *f.store;
        sink.setAgentDisplayNames({{u"writer"_qs, u"Writer"_qs}});
        sink.setAgentDisplayNames({{u"writer"_qs, u"Writer"_qs}});
        DaemonChatViewModelTypes::AgentItem agent;
        agent.id = agent.name = u"writer"_qs;
        sink.setAgentItems({{u"writer"_qs, agent}});
        sink.setAgentItems({{u"writer"_qs, agent}});
        agent.skillCount = 2;
        sink.setAgentItems({{u"writer"_qs, agent}});
        QCOMPARE(names.size(), 1);
        QCOMPARE(items.size(), 2);
        QCOMPARE(sink.agentDisplayNames().value(u"writer"_qs), u"Writer"_qs);
        QCOMPARE(sink.agentItems().value(u"writer"_qs).skillCount, 2);
    }

    // An unlisted session gets its row at once with one start cue; nothing
    // is queued.
    void newSessionAppearsAtOnce()
    {
        Fixture f;
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);
        QVERIFY(f.store->isNewOrFinishedSession(u"s1"_qs));
        f.store->updateActivity(update(u"s1"_qs, u"Thinking"_qs));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.row(u"s1"_qs).activityLine, u"Thinking"_qs);
        QVERIFY(f.store->pendingActivity().isEmpty());
        QVERIFY(!f.store->isFlushScheduled());
        QCOMPARE(f.sounds.plays(), QStringList {u"island-start"_qs});
        QVERIFY(!f.store->isNewOrFinishedSession(u"s1"_qs));
    }

    // Two updates within 0.25 s: one change, with the merged values.
    void updatesMergeWithinTheWindow()
    {
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs, u"first"_qs));
        f.sounds.plays();
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);

        IslandActivityUpdate a = update(u"s1"_qs, u"line A"_qs);
        a.agent = u"alpha"_qs;
        a.ownerIsAuthoritative = true;
        a.detail = u"detail A"_qs;
        a.taskTotal = 4;
        IslandActivityUpdate b = update(u"s1"_qs); // no line
        b.title = u"Newer title"_qs;
        b.agent = u"beta"_qs; // not authoritative: cannot change the agent
        b.taskCompleted = 2;
        f.store->updateActivity(a);
        f.clock.advance(100);
        f.store->updateActivity(b);
        QCOMPARE(f.store->pendingActivity().size(), 1);
        const IslandActivityUpdate queued = f.store->pendingActivity().value(u"s1"_qs);
        QCOMPARE(queued.agent, u"alpha"_qs);
        QVERIFY(queued.ownerIsAuthoritative);
        QCOMPARE(queued.line, u"line A"_qs);

        f.clock.advance(IslandStateStore::flushDelayMs - 101);
        QCOMPARE(changed.size(), 0);
        f.clock.advance(1);
        QCOMPARE(changed.size(), 1);
        const IslandSession &s = f.row(u"s1"_qs);
        QCOMPARE(s.title, u"Newer title"_qs);
        QCOMPARE(s.activityLine, u"line A"_qs);
        QCOMPARE(s.detailLine, u"detail A"_qs);
        QCOMPARE(s.ownerScope, SessionScope::named(u"alpha"_qs));
        QCOMPARE(s.taskCompleted, 2);
        QCOMPARE(s.taskTotal, 4);
        QVERIFY(f.store->pendingActivity().isEmpty());
        QVERIFY(!f.store->isFlushScheduled());
        QVERIFY(f.sounds.plays().isEmpty());

        // Later updates schedule the next window.
        f.store->updateActivity(update(u"s1"_qs, u"next"_qs));
        QVERIFY(f.store->isFlushScheduled());
        f.flush();
        QCOMPARE(changed.size(), 2);
    }

    // The agent of a merge, by who is authoritative.
    void mergedAgent_data()
    {
        QTest::addColumn<bool>("oldAuthoritative");
        QTest::addColumn<std::optional<QString>>("oldAgent");
        QTest::addColumn<bool>("newAuthoritative");
        QTest::addColumn<std::optional<QString>>("newAgent");
        QTest::addColumn<std::optional<QString>>("agent");
        const std::optional<QString> none;
        const std::optional<QString> alpha(u"alpha"_qs), beta(u"beta"_qs);
        QTest::newRow("new authoritative, even without agent")
                << true << alpha << true << none << none;
        QTest::newRow("old authoritative") << true << alpha << false << beta << alpha;
        QTest::newRow("neither: new when given") << false << alpha << false << beta << beta;
        QTest::newRow("neither: else old") << false << alpha << false << none << alpha;
    }
    void mergedAgent()
    {
        QFETCH(bool, oldAuthoritative);
        QFETCH(std::optional<QString>, oldAgent);
        QFETCH(bool, newAuthoritative);
        QFETCH(std::optional<QString>, newAgent);
        QFETCH(std::optional<QString>, agent);
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs));
        IslandActivityUpdate a = update(u"s1"_qs);
        a.agent = oldAgent;
        a.ownerIsAuthoritative = oldAuthoritative;
        IslandActivityUpdate b = update(u"s1"_qs);
        b.agent = newAgent;
        b.ownerIsAuthoritative = newAuthoritative;
        f.store->updateActivity(a);
        f.store->updateActivity(b);
        QCOMPARE(f.store->pendingActivity().value(u"s1"_qs).agent, agent);
        QCOMPARE(f.store->pendingActivity().value(u"s1"_qs).ownerIsAuthoritative,
                 oldAuthoritative || newAuthoritative);
    }

    // A finished row without a request starts again with a cue at the
    // flush; a waiting row does not.
    void finishedRowsStartAgainWithACue()
    {
        Fixture f;
        f.store->updateActivity(update(u"done"_qs));
        f.store->markSessionDone(u"done"_qs, u"ok"_qs, std::nullopt, std::nullopt);
        f.store->presentApproval(approval(u"waiting"_qs, u"r1"_qs));
        f.sounds.plays();
        QVERIFY(f.store->isNewOrFinishedSession(u"done"_qs));
        QVERIFY(!f.store->isNewOrFinishedSession(u"waiting"_qs));
        f.store->updateActivity(update(u"done"_qs, u"again"_qs));
        f.store->updateActivity(update(u"waiting"_qs, u"still"_qs));
        QCOMPARE(f.sounds.plays(), QStringList());
        f.flush();
        QCOMPARE(f.row(u"done"_qs).spriteState, Sprite::working);
        QCOMPARE(f.row(u"waiting"_qs).spriteState, Sprite::waiting);
        QCOMPARE(f.sounds.plays(), QStringList {u"island-start"_qs});
    }

    void finishingMarksAndCues()
    {
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs));
        f.store->updateActivity(update(u"s1"_qs, u"queued"_qs));
        f.sounds.plays();
        // Done on a working row drops its queued update and plays done.
        f.store->markSessionDone(u"s1"_qs, u"result"_qs, std::nullopt, std::nullopt);
        QVERIFY(f.store->pendingActivity().isEmpty());
        QCOMPARE(f.sounds.plays(), QStringList {u"island-done"_qs});
        f.flush();
        QCOMPARE(f.row(u"s1"_qs).spriteState, Sprite::done);
        QCOMPARE(f.row(u"s1"_qs).activityLine, u"result"_qs);
        // Again without a preview: nothing.
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);
        f.store->markSessionDone(u"s1"_qs, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(changed.size(), 0);
        // With a preview on the finished row: changed, but no cue (it was
        // not working).
        f.store->markSessionDone(u"s1"_qs, u"newer"_qs, std::nullopt, std::nullopt);
        QCOMPARE(changed.size(), 1);
        QVERIFY(f.sounds.plays().isEmpty());

        // A row waiting for a decision: nothing changes, nothing plays, the
        // queued update stays.
        f.store->presentApproval(approval(u"s2"_qs, u"r2"_qs));
        f.store->updateActivity(update(u"s2"_qs, u"queued"_qs));
        f.sounds.plays();
        f.store->markSessionDone(u"s2"_qs, u"x"_qs, std::nullopt, std::nullopt);
        f.store->markSessionPartial(u"s2"_qs, u"x"_qs, u"half"_qs, std::nullopt, std::nullopt);
        f.store->markSessionFailed(u"s2"_qs, u"x"_qs, std::nullopt, std::nullopt);
        QCOMPARE(f.row(u"s2"_qs).spriteState, Sprite::waiting);
        QVERIFY(f.store->pendingActivity().contains(u"s2"_qs));
        QVERIFY(f.sounds.plays().isEmpty());

        // Partial plays needs-you, failed nothing.
        f.store->updateActivity(update(u"s3"_qs));
        f.store->updateActivity(update(u"s4"_qs));
        f.sounds.plays();
        f.store->markSessionPartial(u"s3"_qs, std::nullopt, u"stopped early"_qs, std::nullopt,
                                    std::nullopt);
        f.store->markSessionFailed(u"s4"_qs, u"failed"_qs, std::nullopt, std::nullopt);
        QCOMPARE(f.row(u"s3"_qs).spriteState, Sprite::partial);
        QCOMPARE(f.row(u"s3"_qs).detailLine, u"stopped early"_qs);
        QCOMPARE(f.row(u"s4"_qs).spriteState, Sprite::error);
        QCOMPARE(f.sounds.plays(), QStringList {u"island-needs-you"_qs});
        // Unknown ids change nothing.
        f.store->markSessionDone(u"nobody"_qs, u"x"_qs, std::nullopt, std::nullopt);
        QVERIFY(f.sounds.plays().isEmpty());
    }

    // A next message's turn can end before its coalesced update is flushed:
    // every way of finishing keeps the prompt it answered, not the one before.
    void aQuickTurnKeepsItsPrompt_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("done") << 0;
        QTest::newRow("partial") << 1;
        QTest::newRow("failed") << 2;
        QTest::newRow("stopped") << 3;
    }

    void aQuickTurnKeepsItsPrompt()
    {
        QFETCH(int, how);
        Fixture f;
        IslandActivityUpdate first = update(u"s1"_qs);
        first.userPrompt = u"first question"_qs;
        f.store->updateActivity(first);
        f.store->markSessionDone(u"s1"_qs, u"answer"_qs, std::nullopt, std::nullopt);
        IslandActivityUpdate next = update(u"s1"_qs, QString());
        next.userPrompt = u"second question"_qs;
        f.store->updateActivity(next);
        switch (how) {
        case 0:
            f.store->markSessionDone(u"s1"_qs, u"answer 2"_qs, std::nullopt, std::nullopt);
            break;
        case 1:
            f.store->markSessionPartial(u"s1"_qs, u"answer 2"_qs, u"half"_qs, std::nullopt,
                                        std::nullopt);
            break;
        case 2:
            f.store->markSessionFailed(u"s1"_qs, u"broke"_qs, std::nullopt, std::nullopt);
            break;
        default:
            f.store->markSessionStopped(u"s1"_qs, u"Stopped"_qs);
            break;
        }
        QVERIFY(f.store->pendingActivity().isEmpty());
        f.flush();
        QCOMPARE(f.row(u"s1"_qs).lastUserPrompt, u"second question"_qs);
    }

    // A turn that ends while its row still shows a request (its decision's
    // reply not back yet) finishes the row once the request is resolved,
    // with the queued update gone; activity of a next turn drops the held
    // finish.
    void finishHeldUntilTheRequestResolves()
    {
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs));
        f.store->presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.store->updateActivity(update(u"s1"_qs, u"running the tool"_qs));
        f.store->markSessionDone(u"s1"_qs, u"All set"_qs, std::nullopt, std::nullopt);
        QCOMPARE(f.row(u"s1"_qs).spriteState, Sprite::waiting);
        QCOMPARE(f.store->heldFinishSessions(), QStringList {u"s1"_qs});
        f.sounds.plays();
        f.store->resolveRequest(u"r1"_qs);
        QCOMPARE(f.row(u"s1"_qs).spriteState, Sprite::done);
        QCOMPARE(f.row(u"s1"_qs).activityLine, u"All set"_qs);
        QCOMPARE(f.sounds.plays(), QStringList {u"island-done"_qs});
        f.flush();
        QCOMPARE(f.row(u"s1"_qs).spriteState, Sprite::done);
        QVERIFY(f.store->heldFinishSessions().isEmpty());

        // Failed and partial are held the same way, across a rename.
        f.store->updateActivity(update(u"tmp"_qs));
        f.store->presentApproval(approval(u"tmp"_qs, u"r2"_qs));
        f.store->markSessionFailed(u"tmp"_qs, u"Broke"_qs, std::nullopt, std::nullopt);
        f.store->renameSession(u"tmp"_qs, u"s2"_qs, std::nullopt);
        f.store->resolveRequest(u"r2"_qs);
        QCOMPARE(f.row(u"s2"_qs).spriteState, Sprite::error);
        f.store->updateActivity(update(u"s3"_qs));
        f.store->presentApproval(approval(u"s3"_qs, u"r3"_qs));
        f.store->markSessionPartial(u"s3"_qs, std::nullopt, u"Stopped"_qs, std::nullopt,
                                    std::nullopt);
        f.store->resolveRequest(u"r3"_qs);
        QCOMPARE(f.row(u"s3"_qs).spriteState, Sprite::partial);
        QCOMPARE(f.row(u"s3"_qs).detailLine, u"Stopped"_qs);

        // A next turn's activity before the decision: the old finish goes.
        f.store->updateActivity(update(u"s4"_qs));
        f.store->presentApproval(approval(u"s4"_qs, u"r4"_qs));
        f.store->markSessionDone(u"s4"_qs, u"old"_qs, std::nullopt, std::nullopt);
        f.store->updateActivity(update(u"s4"_qs, u"next turn"_qs));
        f.store->resolveRequest(u"r4"_qs);
        f.flush();
        QCOMPARE(f.row(u"s4"_qs).spriteState, Sprite::working);
        QCOMPARE(f.row(u"s4"_qs).activityLine, u"next turn"_qs);
    }

    // The engine given up: the whole queue goes, also a flush already
    // scheduled brings no row back to working.
    void failWorkingSessionsDuringAFlush()
    {
        Fixture f;
        f.store->updateActivity(update(u"working"_qs));
        f.store->updateActivity(update(u"done"_qs));
        f.store->markSessionDone(u"done"_qs, u"ok"_qs, std::nullopt, std::nullopt);
        f.store->presentApproval(approval(u"waiting"_qs, u"r1"_qs));
        f.store->updateActivity(update(u"working"_qs, u"more"_qs));
        f.store->updateActivity(update(u"done"_qs, u"revive"_qs));
        f.store->updateActivity(update(u"waiting"_qs, u"still"_qs));
        QCOMPARE(f.store->pendingActivity().size(), 3);
        QVERIFY(f.store->isFlushScheduled());
        f.store->failWorkingSessions(u"The engine stopped responding"_qs);
        QVERIFY(f.store->pendingActivity().isEmpty());
        f.flush();
        QCOMPARE(f.row(u"working"_qs).spriteState, Sprite::error);
        QCOMPARE(f.row(u"working"_qs).activityLine, u"The engine stopped responding"_qs);
        QCOMPARE(f.row(u"done"_qs).spriteState, Sprite::done);
        QCOMPARE(f.row(u"done"_qs).activityLine, u"ok"_qs);
        QCOMPARE(f.row(u"waiting"_qs).spriteState, Sprite::waiting);
        QCOMPARE(f.store->state().workingCount(), 0);
    }

    void renameMovesTheQueuedUpdate()
    {
        Fixture f;
        f.store->updateActivity(update(u"local-1"_qs));
        f.store->updateActivity(update(u"local-1"_qs, u"queued line"_qs));
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);
        f.store->renameSession(u"local-1"_qs, u"local-1"_qs, u"x"_qs);
        QCOMPARE(changed.size(), 0);
        QVERIFY(f.store->pendingActivity().contains(u"local-1"_qs));

        // Through the chat's interface, as a new conversation gets its id.
        IslandAgentSink &sink = *f.store;
        sink.renameSession(u"local-1"_qs, u"S-42"_qs, u"Real title"_qs, std::nullopt);
        QVERIFY(!f.store->pendingActivity().contains(u"local-1"_qs));
        QCOMPARE(f.store->pendingActivity().value(u"S-42"_qs).title, u"Real title"_qs);
        QCOMPARE(f.store->pendingActivity().value(u"S-42"_qs).sessionID, u"S-42"_qs);
        QVERIFY(!f.store->state().session(u"local-1"_qs));
        f.flush();
        QCOMPARE(f.store->state().sessions.size(), 1);
        QCOMPARE(f.row(u"S-42"_qs).activityLine, u"queued line"_qs);
        QCOMPARE(f.row(u"S-42"_qs).title, u"Real title"_qs);
        // A rename without a title keeps the queued title.
        f.store->updateActivity(update(u"S-42"_qs, u"x"_qs));
        sink.renameSession(u"S-42"_qs, u"S-43"_qs, QString(), std::nullopt);
        QCOMPARE(f.store->pendingActivity().value(u"S-43"_qs).title, u"S-42 title"_qs);
    }

    void suggestedReplies()
    {
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs));
        f.store->markSessionDone(u"s1"_qs, u"ok"_qs, std::nullopt, std::nullopt);
        IslandAgentSink &sink = *f.store;
        sink.setSuggestedReply(u"s1"_qs, u"Sounds good"_qs, u"writer"_qs);
        QCOMPARE(f.row(u"s1"_qs).suggestedReply, u"Sounds good"_qs);
        sink.clearSuggestedReply(u"s1"_qs);
        QCOMPARE(f.row(u"s1"_qs).suggestedReply, std::nullopt);
        f.store->removeFinishedSession(u"s1"_qs);
        QVERIFY(f.store->state().sessions.isEmpty());
    }

    void pendingRequests()
    {
        Fixture f;
        IslandAgentSink &sink = *f.store;
        QSignalSpy focus(f.store.get(), &IslandStateStore::focusedRequestIDChanged);
        // A request from the engine's stream names no session yet.
        sink.presentApproval(approval(u"request-r1"_qs, u"r1"_qs, false));
        QCOMPARE(f.row(u"request-r1"_qs).spriteState, Sprite::waiting);
        const IslandApproval *shown = f.row(u"request-r1"_qs).interaction->asApproval();
        QCOMPARE(shown->toolName, u"bash"_qs);
        QCOMPARE(shown->detail, u"ls"_qs);
        QCOMPARE(f.store->focusedRequestID(), u"r1"_qs);
        QCOMPARE(f.sounds.plays(), QStringList {u"island-needs-you"_qs});
        // Shown again, not authoritatively: nothing changes, no cue.
        const IslandState before = f.store->state();
        sink.presentApproval(approval(u"elsewhere"_qs, u"r1"_qs, false));
        QCOMPARE(f.store->state(), before);
        // The session's own turn moves it to its session.
        sink.presentApproval(approval(u"S-1"_qs, u"r1"_qs, true));
        QVERIFY(!f.store->state().session(u"request-r1"_qs));
        QCOMPARE(f.row(u"S-1"_qs).interaction->requestID(), u"r1"_qs);
        QVERIFY(f.sounds.plays().isEmpty());

        // A question, then both settled.
        IslandInteractionRequest question;
        question.sessionID = u"S-2"_qs;
        question.title = u"Asks"_qs;
        question.interaction = QuestionInfo {u"q1"_qs, {}, std::nullopt};
        sink.presentInteraction(question);
        QVERIFY(f.row(u"S-2"_qs).interaction->asQuestion());
        QCOMPARE(f.store->focusedRequestID(), u"r1"_qs); // focus stays
        sink.resolveRequest(u"r1"_qs);
        QCOMPARE(f.row(u"S-1"_qs).spriteState, Sprite::working);
        QCOMPARE(f.store->focusedRequestID(), u"q1"_qs);
        sink.resolveRequest(u"q1"_qs);
        QCOMPARE(f.store->focusedRequestID(), std::nullopt);
        QCOMPARE(focus.size(), 3);

        // An approval given as the engine's record gets its detail from the
        // tool's arguments.
        IslandInteractionRequest record;
        record.sessionID = u"S-3"_qs;
        record.interaction = ApprovalInfo {u"r3"_qs, u"bash"_qs, u"{\"command\":\"make\"}"_qs, {}};
        sink.presentInteraction(record);
        QCOMPARE(f.row(u"S-3"_qs).interaction->asApproval()->detail, u"make"_qs);
    }

    // Presenting stamps the arrival and clears an old error; dismissing
    // hides every request while the rows keep them; resolving and
    // removing finished rows end the full list once nothing is live.
    void dismissalsAndFocusMode()
    {
        Fixture f;
        QSignalSpy arrivals(f.store.get(), &IslandStateStore::lastPendingArrivalAtChanged);
        QVERIFY(f.store->lastPendingArrivalAt() < QDateTime::fromSecsSinceEpoch(0));
        QVERIFY(!f.store->focusedSession());
        f.clock.advance(1000);
        const QDateTime first = f.clock.now();
        f.store->presentApproval(approval(u"S-1"_qs, u"r1"_qs));
        QCOMPARE(f.store->lastPendingArrivalAt(), first);
        f.clock.advance(1000);
        f.store->presentApproval(approval(u"S-2"_qs, u"r2"_qs));
        QCOMPARE(f.store->lastPendingArrivalAt(), first.addSecs(1));
        QCOMPARE(arrivals.size(), 2);
        // A repeat is not an arrival.
        f.clock.advance(1000);
        f.store->presentApproval(approval(u"S-2"_qs, u"r2"_qs));
        QCOMPARE(arrivals.size(), 2);
        QVERIFY(f.store->hasPendingInteraction());
        QCOMPARE(f.store->pendingCount(), 2);
        QCOMPARE(f.store->focusedSession()->id, u"S-1"_qs);

        f.store->setFocusModeExpanded(true);
        QSignalSpy pending(f.store.get(), &IslandStateStore::pendingChanged);
        f.store->dismissAllPending();
        QVERIFY(!f.store->hasPendingInteraction());
        QCOMPARE(f.store->pendingCount(), 0);
        QCOMPARE(f.store->focusedRequestID(), std::nullopt);
        QVERIFY(!f.store->focusedSession());
        QVERIFY(!f.store->focusModeExpanded());
        QCOMPARE(pending.size(), 1);
        QVERIFY(f.row(u"S-1"_qs).interaction);
        QCOMPARE(f.row(u"S-1"_qs).spriteState, Sprite::waiting);
        // Nothing new to hide: no notice.
        f.store->dismissAllPending();
        QCOMPARE(pending.size(), 1);

        // A new request is live; resolving a dismissed one forgets it.
        f.store->presentApproval(approval(u"S-3"_qs, u"r3"_qs));
        QCOMPARE(f.store->pendingCount(), 1);
        QCOMPARE(f.store->focusedRequestID(), u"r3"_qs);
        f.store->resolveRequest(u"r1"_qs);
        QVERIFY(!f.store->dismissedRequestIDs().contains(u"r1"_qs));
        QCOMPARE(f.row(u"S-1"_qs).spriteState, Sprite::working);
        f.store->setFocusModeExpanded(true);
        f.store->resolveRequest(u"r2"_qs);
        QVERIFY(f.store->focusModeExpanded()); // r3 is still live
        f.store->resolveRequest(u"r3"_qs);
        QVERIFY(!f.store->focusModeExpanded());

        // Only finished rows go.
        f.store->markSessionDone(u"S-1"_qs, std::nullopt, std::nullopt, std::nullopt);
        f.store->dismissSession(u"S-2"_qs);
        QVERIFY(f.store->state().session(u"S-2"_qs));
        f.store->dismissSession(u"S-1"_qs);
        QVERIFY(!f.store->state().session(u"S-1"_qs));
        f.store->dismissSession(QString());
        QCOMPARE(f.store->state().sessions.size(), 2);
    }

    // The focused row is the focused request's, then the newest live one.
    void focusedSessionFollowsTheFocus()
    {
        Fixture f;
        f.store->presentApproval(approval(u"S-1"_qs, u"r1"_qs));
        f.clock.advance(1000);
        f.store->presentApproval(approval(u"S-2"_qs, u"r2"_qs));
        QCOMPARE(f.store->focusedSession()->id, u"S-1"_qs);
        f.store->resolveRequest(u"r1"_qs);
        QCOMPARE(f.store->focusedSession()->id, u"S-2"_qs);
    }

    // The meeting recording prompt is settled here: "allow" asks for the
    // recording, anything else clears meeting control's prompt; either way
    // the prompt's row finishes, nothing reaches the engine, and an id that
    // merely looks like the prompt's is the engine's.
    void meetingAutoStartPrompt()
    {
        struct Meetings : IslandMeetingControl
        {
            std::optional<QString> prompt;
            int cleared = 0;
            std::optional<QString> autoStartPromptRequestID() const override { return prompt; }
            void clearAutoStartPrompt() override
            {
                ++cleared;
                prompt.reset();
            }
        } meetings;
        for (const QString &decision : {u"allow"_qs, u"deny"_qs}) {
            Fixture f;
            f.store->setMeetingControl(&meetings);
            meetings.prompt = u"meeting-autostart:m1"_qs;
            meetings.cleared = 0;
            IslandApprovalRequest prompt = approval(u"meeting-autostart"_qs, *meetings.prompt);
            f.store->presentApproval(prompt);
            f.sounds.plays();
            QSignalSpy start(&platform::AppNotifications::shared(),
                             &platform::AppNotifications::vdStartMeetingFromIsland);
            f.store->decideApproval(prompt.requestID, decision, u"meeting"_qs, u"x"_qs);
            QVERIFY(f.store->decisionsInFlight().isEmpty());
            QCOMPARE(start.size(), decision == u"allow" ? 1 : 0);
            QCOMPARE(meetings.cleared, decision == u"allow" ? 0 : 1);
            QCOMPARE(f.row(u"meeting-autostart"_qs).spriteState, Sprite::done);
            QCOMPARE(f.row(u"meeting-autostart"_qs).interaction, std::nullopt);
            QCOMPARE(f.sounds.plays(), QStringList {u"island-done"_qs});
        }
        // Not the prompt meeting control waits on: sent like any approval.
        Fixture f;
        f.store->setMeetingControl(&meetings);
        meetings.prompt = u"meeting-autostart:m1"_qs;
        f.store->presentApproval(approval(u"S-1"_qs, u"meeting-autostart:forged"_qs));
        QSignalSpy start(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdStartMeetingFromIsland);
        f.store->decideApproval(u"meeting-autostart:forged"_qs, u"allow"_qs, u"bash"_qs, u"x"_qs);
        QVERIFY(f.store->decisionsInFlight().contains(u"meeting-autostart:forged"_qs));
        QCOMPARE(start.size(), 0);
        QCOMPARE(f.row(u"S-1"_qs).spriteState, Sprite::waiting);
    }

    // A decision taken in the application's own window: its card's answers
    // go to the application, never to the engine, and the request stays
    // until the application resolves it (the window back in sight); the card
    // says what waits and offers only to bring the window back.
    void windowDecisionsStayWithTheApplication()
    {
        Fixture f;
        QList<std::pair<QString, QString>> asked;
        f.store->setWindowDecisions([&asked](const QString &requestID, const QString &decision) {
            asked.append({requestID, decision});
        });
        f.store->updateActivity(update(u"S-7"_qs, u"Working"_qs));
        IslandApprovalRequest request = approval(u"S-7"_qs, u"window-decision:cri_1"_qs, false);
        request.tool = QString::fromLatin1(IslandStateStore::windowDecisionTool);
        request.detail = u"Confirm consequential action in Mail"_qs;
        request.flags = {u"always_allow_disabled"_qs};
        f.store->presentApproval(request);
        QCOMPARE(f.row(u"S-7"_qs).spriteState, Sprite::waiting);
        QCOMPARE(f.store->pendingCount(), 1);

        IslandRowModel::Context context;
        context.store = f.store.get();
        const IslandRowPresentation card = IslandRowModel::present(f.row(u"S-7"_qs), context);
        QCOMPARE(card.interactionKind, u"approval"_qs);
        QCOMPARE(card.approvalTitle, u"Confirm consequential action in Mail"_qs);
        QVERIFY(!card.approvalSubtitle.isEmpty());
        QCOMPARE(card.allowDecision, u"show"_qs);
        QVERIFY(!card.allowOnceLabel.isEmpty());
        QVERIFY(card.denyLabel.isEmpty());
        QVERIFY(card.alwaysAllowLabel.isEmpty());

        for (const QString &decision : {u"show"_qs, u"allow"_qs, u"deny"_qs})
            f.store->decideApproval(request.requestID, decision, request.tool, u"x"_qs);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.first(), std::pair(request.requestID, u"show"_qs));
        QVERIFY(f.store->decisionsInFlight().isEmpty());
        QCOMPARE(f.row(u"S-7"_qs).spriteState, Sprite::waiting);

        // Resolved by the application: the task goes on.
        f.store->resolveRequest(request.requestID);
        QCOMPARE(f.row(u"S-7"_qs).spriteState, Sprite::working);
        QCOMPARE(f.store->pendingCount(), 0);

        // Without the application's handler nothing is sent anywhere.
        f.store->setWindowDecisions({});
        f.store->presentApproval(request);
        f.store->decideApproval(request.requestID, u"show"_qs, request.tool, u"x"_qs);
        QVERIFY(f.store->decisionsInFlight().isEmpty());
        QCOMPARE(asked.size(), 3);
    }

    // The task list's name for a session: the row takes it, and so does the
    // row's queued update, so that the next flush does not bring the old one
    // back; a row of no session of that id is not made.
    void retitleKeepsTheQueuedUpdate()
    {
        Fixture f;
        f.store->updateActivity(update(u"S-1"_qs));
        f.store->updateActivity(update(u"S-1"_qs, u"queued"_qs));
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);
        f.store->retitleSession(u"S-1"_qs, u"Meeting notes: Welcome"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.row(u"S-1"_qs).title, u"Meeting notes: Welcome"_qs);
        f.flush();
        QCOMPARE(f.row(u"S-1"_qs).title, u"Meeting notes: Welcome"_qs);
        QCOMPARE(f.row(u"S-1"_qs).activityLine, u"queued"_qs);
        f.store->retitleSession(u"S-1"_qs, u"Meeting notes: Welcome"_qs);
        f.store->retitleSession(u"S-9"_qs, u"Other"_qs);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(f.store->state().sessions.size(), 1);
    }

    // A store gone while its flush is scheduled: the late flush does nothing.
    void flushAfterTheStoreIsGone()
    {
        Fixture f;
        f.store->updateActivity(update(u"s1"_qs));
        f.store->updateActivity(update(u"s1"_qs, u"queued"_qs));
        QVERIFY(f.store->isFlushScheduled());
        QSignalSpy destroyed(f.store.get(), &QObject::destroyed);
        f.store.reset();
        QCOMPARE(destroyed.size(), 1);
        f.flush();
        // Only the new row's start cue, from before.
        QCOMPARE(f.sounds.plays(), QStringList {u"island-start"_qs});
    }

    // 10,000 updates in one burst: one entry per session, one change per
    // window.
    void aBurstOfUpdates()
    {
        Fixture f;
        for (int s = 0; s < 20; ++s)
            f.store->updateActivity(update(u"s%1"_qs.arg(s)));
        QSignalSpy changed(f.store.get(), &IslandStateStore::stateChanged);
        for (int i = 0; i < 10000; ++i) {
            IslandActivityUpdate u = update(u"s%1"_qs.arg(i % 20), u"step %1"_qs.arg(i));
            u.taskCompleted = i;
            f.store->updateActivity(u);
            QVERIFY(f.store->pendingActivity().size() <= 20);
        }
        QCOMPARE(changed.size(), 0);
        f.flush();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.row(u"s19"_qs).activityLine, u"step 9999"_qs);
        QCOMPARE(f.row(u"s0"_qs).taskCompleted, 9980);
        QVERIFY(f.store->pendingActivity().isEmpty());
        QCOMPARE(f.clock.pendingCalls(), 0);
    }
};

QTEST_GUILESS_MAIN(TestIslandStateStore)
#include "tst_island_state_store.moc"
