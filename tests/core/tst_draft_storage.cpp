/*
 * Tests the store that keeps unsent composer texts by key in one JSON file, and the rules for
 * choosing those keys. Edits change memory at once and reach the disk later, after a debounce or
 * through flushNow; writeCount and the file itself show what was written. Other tests cover limits
 * on length and number, damaged files, old keys and several threads. For the crash test the
 * program starts itself again as a child that writes without end and is killed, so main has two
 * modes.
 */
#include "core/DraftStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <iostream>

using namespace vantor;

namespace {

using Drafts = QHash<QString, QString>;

// Two code points and four UTF-16 units, but a single character to the reader. The length tests
// use it to show what a limit counts and that a cut never splits it.
const QString kThumbsUpMedium = QStringLiteral("\U0001F44D\U0001F3FD"); // thumbs up, skin tone

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// also has to ask QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper only; the test is marked as failed, but its caller
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Text that is not a JSON object gives an empty map, the same as "{}"; pass ok where that
// difference matters. A value that is not a string is read as empty text.
Drafts parseDrafts(const QByteArray &bytes, bool *ok = nullptr)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    Drafts drafts;
    const bool valid = error.error == QJsonParseError::NoError && doc.isObject();
    if (ok)
        *ok = valid;
    if (!valid)
        return drafts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        drafts.insert(it.key(), it.value().toString());
    return drafts;
}

// The two states the writer child alternates between: big enough that a
// kill regularly lands in the middle of a write.
Drafts writerState(QChar fill)
{
    Drafts drafts;
    // Both states use the same 40 keys, so setting one state replaces the other completely. Each
    // holds 40 * 20000 = 800000 characters.
    for (int i = 0; i < 40; ++i)
        drafts.insert(QStringLiteral("session:%1").arg(i), QString(20000, fill));
    return drafts;
}

// Child mode: write the two states in turn, forever, until killed.
int runDraftWriter(const QString &path)
{
    DraftStorage::Configuration config;
    config.fileURL = QUrl::fromLocalFile(path);
    // The debounce is in seconds. An hour keeps the timer out of the way, so the file only ever
    // changes from one complete state to the other.
    config.debounce = 3600; // only flushNow writes
    DraftStorage store(config);
    const Drafts a = writerState(u'a');
    const Drafts b = writerState(u'b');
    bool announced = false;
    for (bool useA = true;; useA = !useA) {
        const Drafts &state = useA ? a : b;
        for (auto it = state.begin(); it != state.end(); ++it)
            store.setDraft(it.value(), it.key());
        store.flushNow();
        // Announced only after the first flush, so the parent can count on a complete file being
        // there before it kills. std::endl also flushes, without which the word could stay in the
        // pipe's buffer.
        if (!announced) {
            std::cout << "ready" << std::endl;
            announced = true;
        }
    }
}

} // namespace

class TestDraftStorage : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run; init empties it, and it is removed together with the test
    // object.
    QTemporaryDir m_dir;

    QString filePath() const { return m_dir.filePath(QStringLiteral("drafts.json")); }

    DraftStorage::Configuration config(qint64 maxEntries = 200, qint64 maxLength = 30000,
                                       double debounce = 0.05) const
    {
        DraftStorage::Configuration c;
        c.fileURL = QUrl::fromLocalFile(filePath());
        c.maxEntries = maxEntries;
        c.maxLengthPerEntry = maxLength;
        c.debounce = debounce;
        // The time is fixed because the store puts it into the name of a damaged file's copy: here
        // the suffix is always 20260304-050607.
        c.clock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC); };
        return c;
    }

    // Waits past the debounce so that any scheduled write has happened.
    static void settle(const DraftStorage &store)
    {
        // With the default debounce of 0.05 this waits 50 + 250 = 300 ms. It is meant for showing
        // that nothing more is written; for a write that must come, the tests poll writeCount
        // instead.
        QThread::msleep(qint64(store.config().debounce * 1000) + 250);
    }

    QStringList folderEntries() const
    {
        // Hidden files are listed too, so a leftover temporary file is noticed even if its name
        // starts with a dot.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // QTest calls this before each test function and each data row, so every case starts without a
    // drafts file.
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &name : folderEntries())
            QFile::remove(m_dir.filePath(name));
    }

    void resolveKey_data()
    {
        QTest::addColumn<bool>("agentChosen");
        QTest::addColumn<std::optional<QString>>("agentName");
        QTest::addColumn<std::optional<QString>>("sessionID");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        // An optional holding an empty string is a different value from an absent one, but for
        // names and session ids both must count as not given.
        const std::optional<QString> empty = QString();
        const std::optional<QString> pending = QStringLiteral("pending:new-task");
        QTest::newRow("nothing") << false << empty << empty << none;
        QTest::newRow("absent everything") << false << none << none << none;
        QTest::newRow("flag") << true << empty << empty << pending;
        QTest::newRow("agent name")
                << false << std::optional<QString>(u"Ada"_qs) << none << pending;
        // A session id decides alone. Without one, either the flag or a name leads to the shared
        // key for a new task, and with none of them there is no key, so nothing is stored.
        QTest::newRow("session wins") << false << empty << std::optional<QString>(u"s1"_qs)
                                      << std::optional<QString>(u"session:s1"_qs);
        QTest::newRow("session wins over agent")
                << true << std::optional<QString>(u"Ada"_qs) << std::optional<QString>(u"s2"_qs)
                << std::optional<QString>(u"session:s2"_qs);
    }
    void resolveKey()
    {
        QFETCH(bool, agentChosen);
        QFETCH(std::optional<QString>, agentName);
        QFETCH(std::optional<QString>, sessionID);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ComposerDraftKey::resolve(agentChosen, agentName, sessionID), expected);
    }

    void carriesDraft_data()
    {
        QTest::addColumn<std::optional<QString>>("oldKey");
        QTest::addColumn<std::optional<QString>>("newKey");
        QTest::addColumn<bool>("expected");
        const std::optional<QString> none;
        const std::optional<QString> pending = QStringLiteral("pending:new-task");
        // The one move that takes the text along: it was typed before there was any key. In all
        // other moves the text belongs to the old key, or there is no new key to hold it.
        QTest::newRow("none to new task") << none << pending << true;
        QTest::newRow("session to new task")
                << std::optional<QString>(u"session:s1"_qs) << pending << false;
        QTest::newRow("none to session")
                << none << std::optional<QString>(u"session:s1"_qs) << false;
        QTest::newRow("to nothing") << pending << none << false;
        QTest::newRow("none to none") << none << none << false;
    }
    void carriesDraft()
    {
        QFETCH(std::optional<QString>, oldKey);
        QFETCH(std::optional<QString>, newKey);
        QFETCH(bool, expected);
        QCOMPARE(ComposerDraftKey::carriesDraft(oldKey, newKey), expected);
    }

    void sessionKey()
    {
        QCOMPARE(ComposerDraftKey::session(u"abc"_qs), u"session:abc"_qs);
        QCOMPARE(ComposerDraftKey::session(QString()), u"session:"_qs);
    }

    void truncation_data()
    {
        QTest::addColumn<qint64>("maxLength");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one over") << qint64(5) << u"abcdef"_qs << u"abcde"_qs;
        QTest::newRow("exact") << qint64(5) << u"abcde"_qs << u"abcde"_qs;
        // The limit counts whole visible characters: a, b and the emoji are three, although they
        // take six UTF-16 units.
        QTest::newRow("emoji kept whole") << qint64(3) << (u"ab"_qs + kThumbsUpMedium + u"c"_qs)
                                          << (u"ab"_qs + kThumbsUpMedium);
        QTest::newRow("emoji dropped whole")
                << qint64(2) << (u"ab"_qs + kThumbsUpMedium) << u"ab"_qs;
        // The letter and its accent count as one, so a limit of 1 keeps both and drops just the x.
        QTest::newRow("combining mark") << qint64(1) << u"e\u0301x"_qs << u"e\u0301"_qs;
        // 29999 letters and the emoji make exactly 30000 characters but 30003 UTF-16 units; a cut
        // by units would tear the emoji apart.
        QTest::newRow("30000 with emoji at the cut")
                << qint64(30000) << (QString(29999, u'a') + kThumbsUpMedium + u"b"_qs)
                << (QString(29999, u'a') + kThumbsUpMedium);
        QTest::newRow("30000 emoji after the cut")
                << qint64(30000) << (QString(30000, u'a') + kThumbsUpMedium)
                << QString(30000, u'a');
        QTest::newRow("zero keeps nothing") << qint64(0) << u"abc"_qs << QString();
    }
    void truncation()
    {
        QFETCH(qint64, maxLength);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        DraftStorage store(config(200, maxLength));
        store.setDraft(text, u"k"_qs);
        QCOMPARE(store.draft(u"k"_qs), expected);
        // Text that is cut to nothing leaves no entry behind, rather than a key with an empty
        // draft.
        QCOMPARE(store.allDrafts().contains(u"k"_qs), !expected.isEmpty());
    }

    void burstOfEditsGivesOneWrite()
    {
        DraftStorage store(config(200, 30000, 0.3));
        for (int i = 1; i <= 10; ++i)
            store.setDraft(QStringLiteral("draft %1").arg(i), u"session:s"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(store.writeCount(), quint64(1), 10000);
        // Sleeps longer than the 0.3 second debounce, so that a second write caused by the same
        // burst would show in the count.
        QThread::msleep(500);
        QCOMPARE(store.writeCount(), quint64(1));
        QCOMPARE(parseDrafts(readFile(filePath())), (Drafts {{u"session:s"_qs, u"draft 10"_qs}}));
        // No temporary file remains beside the drafts.
        QCOMPARE(folderEntries(), QStringList {u"drafts.json"_qs});
    }

    void unchangedTextSchedulesNoWrite()
    {
        DraftStorage store(config());
        store.setDraft(u"hello"_qs, u"a"_qs);
        store.setDraft(u"other"_qs, u"b"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(store.writeCount(), quint64(1), 20000);
        store.setDraft(u"hello"_qs, u"a"_qs); // same text: no write, "a" stays older than "b"
        // Removing an unknown key and setting it to empty text change nothing either, so they must
        // not schedule a write.
        store.removeDraft(u"missing"_qs);
        store.setDraft(QString(), u"missing"_qs);
        settle(store);
        QCOMPARE(store.writeCount(), quint64(1));

        // Empty text for a known key deletes the draft. That is a real change, and it does reach
        // the disk.
        store.setDraft(QString(), u"a"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(store.writeCount(), quint64(2), 20000);
        QCOMPARE(parseDrafts(readFile(filePath())), (Drafts {{u"b"_qs, u"other"_qs}}));
    }

    void sameTextKeepsRecency()
    {
        DraftStorage store(config(2));
        store.setDraft(u"1"_qs, u"a"_qs);
        store.setDraft(u"2"_qs, u"b"_qs);
        // If this call counted as a new edit, b would be the oldest and the next line would push
        // it out instead of a.
        store.setDraft(u"1"_qs, u"a"_qs); // unchanged: "a" is still the oldest
        store.setDraft(u"3"_qs, u"c"_qs);
        QCOMPARE(store.allDrafts(), (Drafts {{u"b"_qs, u"2"_qs}, {u"c"_qs, u"3"_qs}}));
    }

    void evictsLeastRecentlyWrittenEvenIfRead()
    {
        DraftStorage store(config(200));
        // Fills the store to its limit exactly, with k0 the oldest; one more key has to push
        // something out.
        for (int i = 0; i < 200; ++i)
            store.setDraft(u"text"_qs, QStringLiteral("k%1").arg(i));
        QCOMPARE(store.draft(u"k0"_qs), u"text"_qs); // reading does not protect it
        // The draft let go is named, for the person to be told.
        QCOMPARE(store.setDraft(u"new"_qs, u"k200"_qs), QStringList {u"k0"_qs});
        // The key exists already, so the number of drafts doesn't grow and nothing is let go, even
        // though the store is full.
        QCOMPARE(store.setDraft(u"newer"_qs, u"k200"_qs), QStringList());
        const Drafts drafts = store.allDrafts();
        QCOMPARE(drafts.size(), 200);
        QVERIFY(!drafts.contains(u"k0"_qs));
        QVERIFY(drafts.contains(u"k1"_qs));
        QVERIFY(drafts.contains(u"k200"_qs));
    }

    void loadKeepsSmallestKeysAndEvictsGreatestFirst()
    {
        QJsonObject object;
        // The numbers are padded to three digits so that the order of the keys as text is also
        // their numeric order.
        for (int i = 0; i < 250; ++i)
            object.insert(QStringLiteral("k%1").arg(i, 3, 10, QChar(u'0')), u"t"_qs);
        object.insert(u"empty"_qs, QString());
        writeFile(filePath(), QJsonDocument(object).toJson());

        // The first 200 keys are taken before empty texts are dropped.
        DraftStorage store(config(200));
        Drafts drafts = store.allDrafts();
        // "empty" sorts before "k000", so the 200 keys taken are "empty" and k000 to k198.
        // Dropping the empty text then leaves 199, and k199 does not move up into the free place.
        QCOMPARE(drafts.size(), 199);
        QVERIFY(!drafts.contains(u"empty"_qs));
        QVERIFY(drafts.contains(u"k000"_qs));
        QVERIFY(drafts.contains(u"k198"_qs));
        QVERIFY(!drafts.contains(u"k199"_qs));

        // The first new key fills the free place, 199 + 1 = 200. The second needs room, and k198
        // goes: among loaded drafts, the greatest key counts as the oldest.
        store.setDraft(u"t"_qs, u"new1"_qs);
        store.setDraft(u"t"_qs, u"new2"_qs);
        drafts = store.allDrafts();
        QCOMPARE(drafts.size(), 200);
        QVERIFY(!drafts.contains(u"k198"_qs));
        QVERIFY(drafts.contains(u"k197"_qs));
        QVERIFY(drafts.contains(u"new1"_qs));
        QVERIFY(drafts.contains(u"new2"_qs));
    }

    void loadCutsLongTexts()
    {
        // The file holds four visible characters, one over the limit of 3. Loading must cut it by
        // the same rule as setDraft, without splitting the emoji.
        writeFile(filePath(), (u"{\"a\":\"xy"_qs + kThumbsUpMedium + u"z\"}"_qs).toUtf8());
        DraftStorage store(config(200, 3));
        QCOMPARE(store.draft(u"a"_qs), u"xy"_qs + kThumbsUpMedium);
    }

    void restartRestoresDrafts()
    {
        {
            DraftStorage store(config());
            store.setDraft(u"first"_qs, u"session:1"_qs);
            store.setDraft(u"new \"task\"\n"_qs + kThumbsUpMedium, u"pending:new-task"_qs);
            // Needed before the scope ends: a write still waiting for its debounce is dropped when
            // the store is destroyed.
            store.flushNow();
        }
        DraftStorage store(config());
        QCOMPARE(store.allDrafts(),
                 (Drafts {{u"session:1"_qs, u"first"_qs},
                          {u"pending:new-task"_qs, u"new \"task\"\n"_qs + kThumbsUpMedium}}));
    }

    void flushNowOnEmptyStoreWritesEmptyObject()
    {
        DraftStorage store(config());
        // An explicit flush writes even if nothing was ever set, and an empty store is stored as
        // an empty object, not as an empty file, which would count as damaged.
        store.flushNow();
        QCOMPARE(readFile(filePath()), QByteArray("{}"));
        QCOMPARE(store.writeCount(), quint64(1));
    }

    void flushNowSupersedesPendingWrite()
    {
        DraftStorage store(config(200, 30000, 0.2));
        store.setDraft(u"x"_qs, u"a"_qs);
        store.flushNow();
        QCOMPARE(parseDrafts(readFile(filePath())), (Drafts {{u"a"_qs, u"x"_qs}}));
        // Waits 200 + 250 = 450 ms, past the moment at which the first edit's own write was due.
        // The flush has already saved that edit, so the count must stay at 1.
        settle(store);
        QCOMPARE(store.writeCount(), quint64(1));
    }

    void pendingWriteDroppedWithStore()
    {
        {
            DraftStorage store(config(200, 30000, 0.2));
            store.setDraft(u"x"_qs, u"a"_qs);
        }
        // Twice the debounce: a write that outlived its store would have created the file by now.
        QThread::msleep(400);
        QVERIFY(!QFile::exists(filePath()));
    }

    void fileWithOneBadValueKeepsReadableDrafts()
    {
        // Valid JSON with one value of the wrong type. The number is dropped, the two texts around
        // it survive, and the file as a whole still counts as damaged.
        const QByteArray original =
                R"({"session:a":"keep me","session:b":42,"session:c":"me too"})";
        writeFile(filePath(), original);

        DraftStorage store(config());
        QCOMPARE(store.allDrafts(),
                 (Drafts {{u"session:a"_qs, u"keep me"_qs}, {u"session:c"_qs, u"me too"_qs}}));
        // The original is kept aside before anything replaces it.
        const QString aside = filePath() + u".corrupt-20260304-050607"_qs;
        QCOMPARE(readFile(aside), original);
        // Loading alone copies and doesn't move: the drafts file keeps its old bytes until the
        // next write, so the unreadable value is not lost in between.
        QCOMPARE(readFile(filePath()), original);

        store.setDraft(u"new"_qs, u"session:d"_qs);
        store.flushNow();
        QCOMPARE(parseDrafts(readFile(filePath())),
                 (Drafts {{u"session:a"_qs, u"keep me"_qs},
                          {u"session:c"_qs, u"me too"_qs},
                          {u"session:d"_qs, u"new"_qs}}));
        QCOMPARE(readFile(aside), original);
    }

    void unreadableFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"session:a\": \"half writ");
        QTest::newRow("array") << QByteArray("[\"a\"]");
        // An empty file is no valid JSON document, so it is treated like the other damaged ones.
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        writeFile(filePath(), content);
        const QString aside = filePath() + u".corrupt-20260304-050607"_qs;
        {
            DraftStorage store(config());
            QVERIFY(store.allDrafts().isEmpty());
            // Asked separately because of the empty row: there readFile would return the expected
            // empty bytes even if no copy existed.
            QVERIFY(QFile::exists(aside));
            QCOMPARE(readFile(aside), content);
            store.setDraft(u"fresh"_qs, u"k"_qs);
            store.flushNow();
        }
        QCOMPARE(readFile(aside), content);
        QCOMPARE(parseDrafts(readFile(filePath())), (Drafts {{u"k"_qs, u"fresh"_qs}}));

        // A second bad file in the same second does not replace the first copy.
        writeFile(filePath(), "nope");
        DraftStorage again(config());
        QCOMPARE(readFile(aside), content);
        QCOMPARE(readFile(aside + u"-2"_qs), QByteArray("nope"));
    }

    void migration_data()
    {
        QTest::addColumn<Drafts>("before");
        QTest::addColumn<Drafts>("after");
        // Exactly one old draft moves to the new key, with "pending:default" going first whatever
        // else is there; the others stay under their old keys.
        QTest::newRow("default preferred")
                << Drafts {{u"pending:default"_qs, u"D"_qs}, {u"pending:agent-a"_qs, u"A"_qs}}
                << Drafts {{u"pending:new-task"_qs, u"D"_qs}, {u"pending:agent-a"_qs, u"A"_qs}};
        // Without a default the smallest key wins, so bob moves although zed is listed first.
        QTest::newRow("first in order")
                << Drafts {{u"pending:zed"_qs, u"Z"_qs}, {u"pending:bob"_qs, u"B"_qs}}
                << Drafts {{u"pending:new-task"_qs, u"B"_qs}, {u"pending:zed"_qs, u"Z"_qs}};
        // A draft already under the new key is never overwritten, and then the old one stays where
        // it is.
        QTest::newRow("new task already there")
                << Drafts {{u"pending:new-task"_qs, u"N"_qs}, {u"pending:default"_qs, u"D"_qs}}
                << Drafts {{u"pending:new-task"_qs, u"N"_qs}, {u"pending:default"_qs, u"D"_qs}};
        QTest::newRow("no legacy")
                << Drafts {{u"session:1"_qs, u"S"_qs}} << Drafts {{u"session:1"_qs, u"S"_qs}};
    }
    void migration()
    {
        QFETCH(Drafts, before);
        QFETCH(Drafts, after);
        QJsonObject object;
        for (auto it = before.begin(); it != before.end(); ++it)
            object.insert(it.key(), it.value());
        writeFile(filePath(), QJsonDocument(object).toJson());
        DraftStorage store(config());
        store.migrateLegacyPendingDrafts();
        QCOMPARE(store.allDrafts(), after);
    }

    void concurrentWritersKeepInvariants()
    {
        // A limit of 50 against 80 possible keys keeps eviction busy, and a debounce of 10 ms lets
        // timed writes run between the flushes.
        DraftStorage store(config(50, 100, 0.01));
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // The store is shared by reference, so it must outlive the threads; t is copied,
            // because the loop changes it.
            threads.append(QThread::create([&store, t] {
                for (int i = 0; i < 500; ++i) {
                    // Steps of 7 visit all 80 keys before repeating, as 7 and 80 share no factor.
                    // The threads start one key apart and keep meeting on the same keys.
                    const QString key = QStringLiteral("k%1").arg((i * 7 + t) % 80);
                    if (i % 5 == 0)
                        store.removeDraft(key);
                    else
                        store.setDraft(QStringLiteral("t%1-%2").arg(t).arg(i), key);
                    if (i % 100 == 0)
                        store.flushNow();
                }
            }));
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            // Each thread has to finish before it is deleted and before the checks, which would
            // otherwise read a store still changing.
            QVERIFY(thread->wait(20000));
            delete thread;
        }
        QVERIFY(store.allDrafts().size() <= 50);
        // After this last flush no edits are left, so file and memory must agree whatever order
        // the threads ran in.
        store.flushNow();
        QCOMPARE(parseDrafts(readFile(filePath())), store.allDrafts());
    }

    // A kill at any moment of a flush leaves the old file or the new one.
    void killDuringFlushLeavesWholeFile()
    {
        const Drafts a = writerState(u'a');
        const Drafts b = writerState(u'b');
        int sawA = 0;
        int sawB = 0;
        // The file is not cleared between rounds, so each child after the first starts from what
        // the last kill left behind.
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            // The child is this same program; main sees the extra arguments and writes drafts
            // instead of running tests.
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--draft-writer"_qs, filePath()});
            QVERIFY(child.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            // Killing earlier could find no file at all. The limit of 20 seconds stops the test
            // from hanging on a child that never reports.
            while (!child.readAllStandardOutput().contains("ready")) {
                QVERIFY2(waited.elapsed() < 20000, "writer never got ready");
                child.waitForReadyRead(200);
            }
            // A random pause of 5 to 59 ms makes the kill land at different points of the write
            // cycle.
            QThread::msleep(QRandomGenerator::global()->bounded(5, 60));
            // Ends the child at once, without destructors or any other cleanup, so the file has to
            // be whole through the way it is written.
            child.kill();
            QVERIFY(child.waitForFinished());

            bool ok = false;
            const Drafts onDisk = parseDrafts(readFile(filePath()), &ok);
            QVERIFY2(ok, "drafts file is not a whole JSON object");
            // Valid JSON is not enough: a mix of the two states or a state with keys missing would
            // parse as well, so the content must equal one of them entirely.
            QVERIFY(onDisk == a || onDisk == b);
            (onDisk == a ? sawA : sawB)++;
        }
        QVERIFY(sawA + sawB == 12);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Checked before QTest sees the arguments, since it would reject the unknown option. Three
    // means the program name, the option and the path of the drafts file.
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"--draft-writer"_qs)
        return runDraftWriter(args.at(2));
    TestDraftStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_draft_storage.moc"
