// What the composer pane and the chat screen read from the chat session model:
// drafts over the draft store, the new-task draft carry, the blocks an edited
// message is resent with, and the values derived from the conversation on
// screen (project, running, the shown streaming status, channel origin,
// persisted ids, the transcript reload and its watchdog).

#include "ChatModelFixture.h"
#include "chat/model/AttachmentUpload.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionIdentityRegistry.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::chattest;

namespace {

// Counts the session-isolation lines written while installed.
struct IsolationLines
{
    // Both members are static because a Qt message handler is a plain function pointer with no
    // object behind it, so collect can reach only static state. Keep one instance alive at a time:
    // a second one would store collect itself in previous and recurse on the first line that does
    // not match.
    static inline int count = 0;
    static inline QtMessageHandler previous = nullptr;
    IsolationLines()
    {
        // The count outlives any one instance, so it starts from zero each time the handler is
        // installed.
        count = 0;
        QLoggingCategory::setFilterRules(
                QStringLiteral("run.morvane.quillmar.chat.isolation=true"));
        // The handler that was active before is kept, so that output of no interest here still
        // gets printed and the destructor can put it back.
        previous = qInstallMessageHandler(&collect);
    }
    ~IsolationLines() { qInstallMessageHandler(previous); }
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Matching is by the text of the line, not by its category, so a changed prefix in the log
        // message would leave the count at zero. A counted line is swallowed; the rest goes on to
        // the earlier handler.
        if (message.startsWith(u"[session-isolation] blocked stale HUD: "))
            ++count;
        else if (previous)
            previous(type, context, message);
    }
};

// Points a draft storage at a file the test owns, with a debounce of zero. Tests that reopen the
// file still call flushNow before the storage goes out of scope.
DraftStorage::Configuration draftFile(const QString &path)
{
    DraftStorage::Configuration config;
    config.fileURL = QUrl::fromLocalFile(path);
    config.debounce = 0;
    return config;
}

// An owner of std::nullopt gives a status that belongs to no session in particular, which is
// different from one owned by a session that is not on screen.
Model::StreamingStatus ownedStatus(const std::optional<QString> &owner)
{
    Model::StreamingStatus status;
    status.ownerSessionID = owner;
    return status;
}

// QVERIFY returns from this helper only: a failed open marks the test as failed, but the caller
// runs on. The file is closed when the helper returns, so the bytes are on disk before the test
// reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The 8 bytes of the PNG signature and 24 filler bytes make 32, the size that image() declares.
// This is enough for a signature check, but it is not a picture that could be decoded.
const QByteArray pngBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24, 'p');

// Path and thumbnail are the two places the image data can come from, so only they vary. The
// declared size stays 32 whatever the file on disk holds.
Attachment image(const std::optional<QString> &path, const std::optional<QString> &thumbnail = {})
{
    Attachment a;
    a.id = QStringLiteral("a1");
    a.kind = Attachment::Kind::image;
    a.filename = QStringLiteral("shot.png");
    a.mimeType = QStringLiteral("image/png");
    a.byteSize = 32;
    a.filePath = path;
    a.thumbnailData = thumbnail;
    return a;
}

} // namespace

// Each test builds its own Fixture and drives the model in it, so no model state passes from one
// test to the next. Time moves only through f.clock.advance where intervals matter, which lets a
// ten-second watchdog run out without waiting. A slot ending in _data fills the table for the slot
// of the same name.
class TestConversationDerivedState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three storages open the same file one after the other, each standing for one launch of the
    // program. The scopes matter: a storage and its model are gone before the next storage reads
    // the file.
    void draftsLiveInMemoryAndStorage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"drafts.json"_qs);
        {
            DraftStorage storage(draftFile(file));
            Fixture f;
            // The model holds a pointer to the storage, which is declared first and so is
            // destroyed last.
            Model m(nullptr, &f.history, &storage);
            QVERIFY(!m.composerDrafts()->draftText(std::nullopt));
            m.composerDrafts()->setDraftText(u"loose"_qs, std::nullopt);
            QCOMPARE(m.composerDrafts()->draftText(std::nullopt), std::optional(u"loose"_qs));
            // A draft written without a session is filed under this fixed key, so it reaches
            // storage like the others.
            QCOMPARE(storage.draft(u"transient:_no-session"_qs), u"loose"_qs);
            m.composerDrafts()->setDraftText(u"kept"_qs, u"session:s1"_qs);
            m.composerDrafts()->setDraftText(u"gone"_qs, u"session:s2"_qs);
            // Writes out the pending drafts now, so that the next storage finds all three in the
            // file.
            storage.flushNow();
        }
        // After a restart the drafts come from storage; clearing one that
        // memory never held must reach storage, or it returns next launch.
        {
            DraftStorage storage(draftFile(file));
            Fixture f;
            Model m(nullptr, &f.history, &storage);
            QCOMPARE(m.composerDrafts()->draftText(u"session:s1"_qs), std::optional(u"kept"_qs));
            QCOMPARE(m.composerDrafts()->draftText(u"session:s2"_qs), std::optional(u"gone"_qs));
            m.composerDrafts()->setDraftText(QString(), u"session:s2"_qs);
            // Setting an empty text means clearing. The model then reports no draft at all
            // (std::nullopt), while the storage reports an empty string for the same key.
            QVERIFY(!m.composerDrafts()->draftText(u"session:s2"_qs));
            QVERIFY(storage.draft(u"session:s2"_qs).isEmpty());
            // The same text again changes nothing.
            m.composerDrafts()->setDraftText(u"kept"_qs, u"session:s1"_qs);
            QCOMPARE(storage.draft(u"session:s1"_qs), u"kept"_qs);
            storage.flushNow();
        }
        // The third storage has no model on top, so what it returns can come only from the file:
        // the cleared draft stayed cleared and the untouched one survived.
        DraftStorage storage(draftFile(file));
        QVERIFY(storage.draft(u"session:s2"_qs).isEmpty());
        QCOMPARE(storage.draft(u"session:s1"_qs), u"kept"_qs);
    }

    // An authorization for s1 allows one move of the draft from the new task to session:s1. Calls
    // with a missing key or another session are refused without using it up, which is why the
    // matching call after them still succeeds. Once that call has returned true, the same call
    // returns false.
    void draftCarryIsConsumedOnce()
    {
        Fixture f;
        Model &m = f.model;
        QVERIFY(!m.composerDrafts()->consumeAuthorizedComposerDraftCarry(u"pending:new-task"_qs,
                                                                         u"session:s1"_qs));
        m.setSelectedAgent(agent(u"writer"_qs));
        m.authorizeNewTaskDraftCarry(u"s1"_qs);
        QVERIFY(!m.composerDrafts()->consumeAuthorizedComposerDraftCarry(u"pending:new-task"_qs,
                                                                         std::nullopt));
        QVERIFY(!m.composerDrafts()->consumeAuthorizedComposerDraftCarry(std::nullopt,
                                                                         u"session:s1"_qs));
        QVERIFY(!m.composerDrafts()->consumeAuthorizedComposerDraftCarry(u"pending:new-task"_qs,
                                                                         u"session:s2"_qs));
        QVERIFY(m.composerDrafts()->consumeAuthorizedComposerDraftCarry(u"pending:new-task"_qs,
                                                                        u"session:s1"_qs));
        QVERIFY(!m.composerDrafts()->consumeAuthorizedComposerDraftCarry(u"pending:new-task"_qs,
                                                                         u"session:s1"_qs));
    }

    void composerSettersNotifyOnChange()
    {
        Fixture f;
        Model &m = f.model;
        QSignalSpy injections(m.composerDrafts(), &ChatComposerDrafts::composerInjectionChanged);
        const ComposerTextInjection first = ComposerTextInjection::create(u"hi"_qs);
        m.composerDrafts()->setComposerInjection(first);
        m.composerDrafts()->setComposerInjection(first);
        QCOMPARE(injections.size(), 1);
        // Two injections created from the same text are not equal, so asking for the same text
        // twice notifies twice. Only setting the very same injection again, as above, is ignored.
        m.composerDrafts()->setComposerInjection(ComposerTextInjection::create(u"hi"_qs));
        QCOMPARE(injections.size(), 2);

        QSignalSpy seeds(m.composerDrafts(), &ChatComposerDrafts::pendingComposerSeedChanged);
        m.composerDrafts()->setPendingComposerSeed(Model::ComposerSeed {u"fill"_qs, std::nullopt, true});
        // Seeds compare by content, unlike injections: a second seed built from the same values is
        // no change and sends no signal.
        m.composerDrafts()->setPendingComposerSeed(Model::ComposerSeed {u"fill"_qs, std::nullopt, true});
        QCOMPARE(seeds.size(), 1);

        // The project chosen while composing follows the pending conversation.
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        // The pending conversation exists before the spy is set up, so the spy counts only what
        // setComposeProjectID causes.
        m.createPendingSession();
        QSignalSpy projects(&m, &Model::composeProjectIDChanged);
        m.setComposeProjectID(u"p1"_qs);
        m.setComposeProjectID(u"p1"_qs);
        QCOMPARE(projects.size(), 1);
        // The chosen project is written into the pending conversation too, not only into the
        // model's compose value.
        QCOMPARE(m.pendingSessions().first().projectID, std::optional(u"p1"_qs));
    }

    void resentAttachmentsReadOnlyOwnImages()
    {
        QTemporaryDir home;
        const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
        // The image folder is looked up under the cache directory, so the variable has to be set
        // before imageFolderPath is called. Otherwise the test would write into the user's real
        // cache.
        qputenv("XDG_CACHE_HOME", home.path().toUtf8());
        const QString folder = AttachmentUpload::imageFolderPath();
        QVERIFY(QDir().mkpath(folder));
        const QString own = folder + u"/own.png";
        const QString outside = home.filePath(u"elsewhere.png"_qs);
        // The link lies in the image folder but leads to a file outside it, so comparing the path
        // alone would let it through. The place it resolves to has to be checked.
        const QString link = folder + u"/link.png";
        const QString notImage = folder + u"/text.png";
        const QString large = folder + u"/large.png";
        writeFile(own, pngBytes);
        writeFile(outside, pngBytes);
        QVERIFY(QFile::link(outside, link));
        writeFile(notImage, "not an image at all");
        writeFile(large, pngBytes);
        // The file keeps its valid PNG signature and grows to one byte over the limit, so its size
        // is the only reason left to refuse it.
        QVERIFY(QFile::resize(large, AttachmentUpload::maximumImageBytes + 1));

        Fixture f;
        const auto blocksOf = [&](QList<Attachment> attachments) {
            return f.model.contentBlocksFromAttachments(attachments);
        };
        // The expected size is the 32 declared by the attachment, not the size on disk. It
        // therefore also holds for the oversized file and for the missing one.
        const auto fileRef = [](const QString &path) {
            return QList {ContentBlockPayload::fileRef(path, u"shot.png"_qs, 32)};
        };
        // A file that lies in the folder, has an image signature and is within the limit is read
        // again, and its bytes are sent inline as base64.
        QCOMPARE(blocksOf({image(own)}),
                 std::optional(QList {ContentBlockPayload::image(
                         u"image/png"_qs, QString::fromLatin1(pngBytes.toBase64()))}));
        // Anything else the stored message names is only referenced.
        for (const QString &path :
             {outside, link, notImage, large, QString(folder + u"/missing.png")})
            QCOMPARE(blocksOf({image(path)}), std::optional(fileRef(path)));
        // Without a path the thumbnail takes the place of the file. Its text goes into the block
        // unchanged, since it is expected to be base64 already.
        QCOMPARE(
                blocksOf({image(std::nullopt, u"dGh1bWI="_qs)}),
                std::optional(QList {ContentBlockPayload::image(u"image/png"_qs, u"dGh1bWI="_qs)}));

        Attachment document;
        document.kind = Attachment::Kind::fileRef;
        document.filename = u"notes.md"_qs;
        document.byteSize = 5;
        // Neither attachment can give a block: the document has no path, and the image has neither
        // path nor thumbnail. The result is then std::nullopt, not an empty list.
        QVERIFY(!blocksOf({document, image(std::nullopt)}));
        document.filePath = u"/home/u/notes.md"_qs;
        // An attachment that gives no block is left out without spoiling the others, so the
        // document alone remains.
        QCOMPARE(blocksOf({image(std::nullopt), document}),
                 std::optional(QList {
                         ContentBlockPayload::fileRef(u"/home/u/notes.md"_qs, u"notes.md"_qs, 5)}));
        // No list and an empty list give the same answer, so a caller has one case to test for.
        QVERIFY(!f.model.contentBlocksFromAttachments(std::nullopt));
        QVERIFY(!blocksOf({}));
        qputenv("XDG_CACHE_HOME", previousCache);
    }

    void imageSignatures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("image");
        QTest::newRow("png") << pngBytes << true;
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0xxxx") << true;
        QTest::newRow("gif") << QByteArray("GIF89a....") << true;
        // The length is given explicitly because the literal contains zero bytes; without it
        // QByteArray would stop at the first one and the row would hold only five bytes.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << true;
        // RIFF is a container shared with other formats, so the first four bytes decide nothing.
        // Bytes 8 to 11 must read WEBP, and here they read WAVE.
        QTest::newRow("riff, not webp") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << false;
        QTest::newRow("tiff") << QByteArray("II*\0rest", 8) << true;
        // The literal is split after \x18 because the f of ftyp is a hex digit and would be read
        // as part of the escape. The 12 bytes are a four-byte box size, ftyp and the brand heic.
        QTest::newRow("heic") << QByteArray("\0\0\0\x18"
                                            "ftypheic",
                                            12)
                              << true;
        QTest::newRow("text") << QByteArray("#!/bin/sh\n") << false;
        // Input shorter than a signature must be refused without reading past its end, even where
        // its bytes match so far.
        QTest::newRow("short png") << QByteArray("\x89PN") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void imageSignatures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, image);
        QCOMPARE(AttachmentUpload::hasImageSignature(bytes), image);
    }

    // Walks through the order in which the project is chosen: the project on the session's sidebar
    // row, then the resumed project if it was recorded for this same session, then the compose
    // project. Each step adds or removes one source and checks which one wins.
    void projectOfTheConversationOnScreen()
    {
        Fixture f;
        Model &m = f.model;
        m.setComposeProjectID(u"compose"_qs);
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"compose"_qs));

        m.setCurrentSessionID(u"s1"_qs);
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"compose"_qs));
        m.setResumedSessionProject(Model::ResumedSessionProject {u"s1"_qs, u"resumed"_qs});
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"resumed"_qs));
        // This row has no project set, which says nothing about the project, so the resumed one
        // still counts.
        DaemonSession row = session(u"s1"_qs);
        m.replaceSidebarSessions({row});
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"resumed"_qs));
        row.projectId = u"listed"_qs;
        m.replaceSidebarSessions({row});
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"listed"_qs));
        // An empty project on the row is "no project", not a reason to fall back.
        row.projectId = QString();
        m.replaceSidebarSessions({row});
        QCOMPARE(m.currentSessionProjectID(), std::nullopt);
        // The resumed record now names another session and the new row has no project, so both are
        // passed over and the compose project is used.
        m.setResumedSessionProject(Model::ResumedSessionProject {u"other"_qs, u"resumed"_qs});
        m.replaceSidebarSessions({session(u"s1"_qs)});
        QCOMPARE(m.currentSessionProjectID(), std::optional(u"compose"_qs));
    }

    // A conversation on screen is running if its sidebar row says so, if its id is among the
    // running ids, or if a streaming status is set. The steps switch these on one at a time,
    // clearing the earlier ones so that each is proved alone.
    void runningInTheConversationOnScreen()
    {
        Fixture f;
        Model &m = f.model;
        // With no session on screen, even a streaming status does not count as running.
        m.setStreamingStatus(Model::StreamingStatus {});
        QVERIFY(!m.isCurrentSessionRunning());
        m.setStreamingStatus(std::nullopt);

        m.setCurrentSessionID(u"local-1"_qs);
        QVERIFY(!m.isCurrentSessionRunning());
        DaemonSession row = session(u"local-1"_qs);
        row.inProgress = true;
        m.replaceSidebarSessions({row});
        QVERIFY(m.isCurrentSessionRunning());
        m.replaceSidebarSessions({});
        // After the binding, the session is known under two ids. The running set may hold either
        // of them, so both are tried in turn.
        m.sessionIdentityRegistry()->bind(u"local-1"_qs, u"real-1"_qs);
        m.setRunningSessionIDs({u"real-1"_qs});
        QVERIFY(m.isCurrentSessionRunning());
        m.setRunningSessionIDs({u"local-1"_qs});
        QVERIFY(m.isCurrentSessionRunning());
        m.setRunningSessionIDs({});
        QVERIFY(!m.isCurrentSessionRunning());
        m.setStreamingStatus(Model::StreamingStatus {});
        QVERIFY(m.isCurrentSessionRunning());
    }

    // A status without an owner is shown anywhere; one with an owner is shown only while that
    // session is on screen. Blocked reads are logged at a limited rate, and the counts below
    // follow that rate.
    void streamingStatusOfAnotherSessionIsHidden()
    {
        IsolationLines lines;
        Fixture f;
        Model &m = f.model;
        QVERIFY(!m.visibleStreamingStatus());
        m.setStreamingStatus(ownedStatus(std::nullopt));
        QVERIFY(m.visibleStreamingStatus());
        m.setStreamingStatus(ownedStatus(u"s1"_qs));
        QVERIFY(!m.visibleStreamingStatus());
        m.setCurrentSessionID(u"s1"_qs);
        QVERIFY(m.visibleStreamingStatus());
        // Only the read made while s1 owned the status and no session was on screen was blocked,
        // so there is one line.
        QCOMPARE(IsolationLines::count, 1);

        // A view asking every frame writes one line per interval.
        m.setCurrentSessionID(u"s2"_qs);
        for (int i = 0; i < 1000; ++i)
            QVERIFY(!m.visibleStreamingStatus());
        // The pair of owner s1 and session s2 is new, so its first read logs at once and the other
        // 999 stay silent: 1 + 1 = 2.
        QCOMPARE(IsolationLines::count, 2);
        // Moves the clock forward by exactly one interval, which is enough for the same pair to
        // log again, once, for the next thousand reads.
        f.clock.advance(Model::sessionIsolationLogIntervalMs);
        for (int i = 0; i < 1000; ++i)
            QVERIFY(!m.visibleStreamingStatus());
        QCOMPARE(IsolationLines::count, 3);
        // Each pair of owner and session is paced on its own.
        m.setCurrentSessionID(u"s3"_qs);
        QVERIFY(!m.visibleStreamingStatus());
        QCOMPARE(IsolationLines::count, 4);
        // Many pairs keep the memory bounded and still log.
        for (int i = 0; i < 1000; ++i) {
            m.setCurrentSessionID(QString(u"many-" + QString::number(i)));
            QVERIFY(!m.visibleStreamingStatus());
        }
        // The 4 lines so far and one for each of the 1000 new pairs make 1004. Keeping the memory
        // small must not cost a pair its first line.
        QCOMPARE(IsolationLines::count, 1004);
    }

    void guidePromptsAndChannelOrigin()
    {
        Fixture f;
        Model &m = f.model;
        QVERIFY(m.starterPrompts()->selectedAgentGuidePrompts().isEmpty());
        GuidePrompt prompt;
        prompt.title.values.insert(u"en"_qs, u"Plan a trip"_qs);
        // A list is filed under Default as well, and selecting the default agent must still give
        // no prompts.
        m.starterPrompts()->setAgentGuidePromptsByName({{u"writer"_qs, {prompt}}, {u"Default"_qs, {prompt}}});
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        QVERIFY(m.starterPrompts()->selectedAgentGuidePrompts().isEmpty());
        m.setSelectedAgent(agent(u"writer"_qs));
        QCOMPARE(m.starterPrompts()->selectedAgentGuidePrompts(), QList {prompt});
        m.setSelectedAgent(agent(u"other"_qs));
        QVERIFY(m.starterPrompts()->selectedAgentGuidePrompts().isEmpty());

        // Unset, empty and the program's own kinds of source are not messaging channels. Slack is
        // written with a capital to show that letter case does not matter.
        const QList<std::pair<std::optional<QString>, bool>> sources {
                {std::nullopt, false},   {QString(), false},  {u"dadeziz"_qs, false},
                {u"schedule"_qs, false}, {u"Slack"_qs, true}, {u"wecom"_qs, true},
                {u"telegram"_qs, true},
        };
        QVERIFY(!m.isCurrentSessionFromMessagingChannel());
        m.setCurrentSessionID(u"s1"_qs);
        // A current session that has no sidebar row has no known source, which counts as not from
        // a channel.
        QVERIFY(!m.isCurrentSessionFromMessagingChannel());
        for (const auto &[source, external] : sources) {
            DaemonSession row = session(u"s1"_qs);
            row.source = source;
            m.replaceSidebarSessions({row});
            QCOMPARE(m.isCurrentSessionFromMessagingChannel(), external);
        }
    }

    // A persisted id is the session id, a hyphen and then digits only. The rows break one part of
    // that rule at a time; s10-2 shows that s1 must be followed directly by the hyphen, not just
    // be a prefix.
    void persistedMessageIDs_data()
    {
        // A session of "-" stands for none.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("persisted");
        QTest::newRow("numbered") << u"s1-12"_qs << u"s1"_qs << true;
        QTest::newRow("zero") << u"s1-0"_qs << u"s1"_qs << true;
        QTest::newRow("no number") << u"s1-x2"_qs << u"s1"_qs << false;
        QTest::newRow("signed") << u"s1--2"_qs << u"s1"_qs << false;
        QTest::newRow("nothing after hyphen") << u"s1-"_qs << u"s1"_qs << false;
        QTest::newRow("other separator") << u"s1_2"_qs << u"s1"_qs << false;
        QTest::newRow("longer session id") << u"s10-2"_qs << u"s1"_qs << false;
        // With an empty session id the text would fit the pattern, so this case has to be refused
        // on its own.
        QTest::newRow("empty session") << u"-2"_qs << QString() << false;
        QTest::newRow("no session") << u"s1-2"_qs << u"-"_qs << false;
    }
    void persistedMessageIDs()
    {
        QFETCH(QString, id);
        QFETCH(QString, session);
        QFETCH(bool, persisted);
        // The column holds a plain QString, which cannot express a missing value. The empty string
        // could not stand for it, because it is a case with a row of its own.
        const std::optional<QString> sessionID =
                session == u"-" ? std::nullopt : std::optional(session);
        QCOMPARE(Model::isPersistedMessageID(id, sessionID), persisted);
    }

    // Each reload clears an earlier failure and raises the load generation by one. If there are
    // messages to render, it also starts a ten-second watchdog that reports a failure unless the
    // render is reported first.
    void reloadWatchesTheRender()
    {
        Fixture f;
        Model &m = f.model;
        m.setDidWebContentLoadFail(true);
        const qint64 first = m.reloadTranscript();
        QCOMPARE(first, m.sessionLoadGeneration());
        QVERIFY(!m.didWebContentLoadFail());
        // Nothing to render: no watchdog.
        QVERIFY(!m.isAwaitingContentRender());
        f.clock.advance(10 * 1000);
        QVERIFY(!m.didWebContentLoadFail());

        m.setMessages({message(u"m1"_qs, u"hi"_qs)});
        QCOMPARE(m.reloadTranscript(), first + 1);
        QVERIFY(m.isAwaitingContentRender());
        // Counted from the first reload with a message, the second comes at 9 s. At 10 s the first
        // watchdog would have fired, but the reload is still awaited; at 19 s, ten seconds after
        // the second reload, the failure appears.
        f.clock.advance(9 * 1000);
        // A later reload takes over: the first watchdog does nothing.
        m.reloadTranscript();
        f.clock.advance(1000);
        QVERIFY(m.isAwaitingContentRender());
        QVERIFY(!m.didWebContentLoadFail());
        f.clock.advance(9 * 1000);
        QVERIFY(!m.isAwaitingContentRender());
        QVERIFY(m.didWebContentLoadFail());

        // A render reported in time leaves no failure.
        m.reloadTranscript();
        // Clearing the flag is how a finished render is reported. The watchdog's time still passes
        // afterwards, but must no longer set the failure.
        m.setIsAwaitingContentRender(false);
        f.clock.advance(10 * 1000);
        QVERIFY(!m.didWebContentLoadFail());
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because a
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestConversationDerivedState)
#include "tst_conversation_derived_state.moc"
