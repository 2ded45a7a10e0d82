// The application's one draft store: where its file lives and with which
// rights, what it does when that folder cannot be made, and the clean-up it
// performs when it is created.
#include "core/DraftStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;

// All tests share one temporary home, and the slots run in the order of declaration.
class TestAppDraftStorage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Only builds the path and creates nothing; its "data" part must agree with XDG_DATA_HOME as
    // set in initTestCase().
    QString dataFolder() const { return m_home.filePath(u"data/run.morvane.quillmar"_qs); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Must happen before the first call of Configuration::standard(), which derives its path
        // from this variable.
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_qs).toLocal8Bit());
    }

    void privateFolderAndFile()
    {
        const DraftStorage::Configuration config = DraftStorage::Configuration::standard();
        QCOMPARE(config.fileURL.toLocalFile(), dataFolder() + u"/drafts.json"_qs);
        QCOMPARE(config.maxEntries, 200);
        // More than a message's 30,000 characters: the messages a quit took
        // back come back joined in one draft, whole.
        QCOMPARE(config.maxLengthPerEntry, 1'000'000);
        QCOMPARE(config.debounce, 0.5);
        // No store exists yet, so standard() itself has made the folder. Qt reports the owner's
        // rights as the current user's too, and equality rules out any right for group or others.
        QCOMPARE(QFileInfo(dataFolder()).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                         | QFile::WriteUser | QFile::ExeUser);

        // 30000 + 2 + 30000 = 60002 characters, far below the limit per entry.
        const QString joined = QString(30000, u'a') + u"\n\n"_qs + QString(30000, u'b');
        {
            // The block ends this store before another one reads the file, and flushNow() spares
            // the wait for the debounce.
            DraftStorage store(config);
            store.setDraft(joined, u"session:kept"_qs);
            store.flushNow();
        }
        QCOMPARE(DraftStorage(config).draft(u"session:kept"_qs), joined);

        DraftStorage store(config);
        store.setDraft(u"my words"_qs, u"session:a"_qs);
        // No flush here: the write must come from the debounce itself, while the macro keeps the
        // event loop running for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(store.writeCount(), quint64(1), 20000);
        const QFile::Permissions rights = QFileInfo(config.fileURL.toLocalFile()).permissions();
        QVERIFY(rights & QFile::ReadOwner);
        QVERIFY(!(rights
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        QFile::remove(config.fileURL.toLocalFile());
    }

    void withoutAPrivateFolderDraftsStayInMemory()
    {
        // The data home is a file: no folder can be made under it, and no
        // other (shared) place is used instead.
        const QString blocker = m_home.filePath(u"blocker"_qs);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The variable is changed just around standard() and restored before any check, because a
        // failing QVERIFY returns at once and would leave later tests with the blocked path.
        qputenv("XDG_DATA_HOME", blocker.toLocal8Bit());
        const DraftStorage::Configuration config = DraftStorage::Configuration::standard();
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_qs).toLocal8Bit());
        QVERIFY(config.fileURL.isEmpty());

        DraftStorage store(config);
        store.setDraft(u"kept"_qs, u"session:a"_qs);
        // Without a file the flush writes nothing, so the count stays 0 and the draft is still
        // served from memory.
        store.flushNow();
        QCOMPARE(store.draft(u"session:a"_qs), u"kept"_qs);
        QCOMPARE(store.writeCount(), quint64(0));
    }

    void theProcessWideStoreCleansUpOnce()
    {
        QDir().mkpath(dataFolder());
        // One entry per outcome: the first is dropped, the second moves to "pending:new-task", the
        // third stays untouched.
        const QJsonObject previous {{u"transient:_no-session"_qs, u"scratch"_qs},
                                    {u"pending:default"_qs, u"old new task"_qs},
                                    {u"session:s1"_qs, u"keep me"_qs}};
        QFile file(dataFolder() + u"/drafts.json"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(previous).toJson());
        file.close();

        // The file has to be in place before this first call, since the clean-up happens on
        // creation. No earlier test may call appDraftStorage().
        DraftStorage &store = appDraftStorage();
        QCOMPARE(&appDraftStorage(), &store);
        QVERIFY(store.draft(u"transient:_no-session"_qs).isEmpty());
        QCOMPARE(store.draft(u"pending:new-task"_qs), u"old new task"_qs);
        QVERIFY(store.draft(u"pending:default"_qs).isEmpty());
        QCOMPARE(store.draft(u"session:s1"_qs), u"keep me"_qs);

        // The flush at quit writes at once.
        store.setDraft(u"late words"_qs, u"session:s2"_qs);
        flushAppDraftStorage();
        // Read with no event loop in between, so the flush must have finished writing when it
        // returned.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(written.value(u"session:s2"_qs).toString(), u"late words"_qs);
        // The clean-up must reach the file as well, not just the store's memory.
        QVERIFY(!written.contains(u"transient:_no-session"_qs));
    }
};

QTEST_GUILESS_MAIN(TestAppDraftStorage)
#include "tst_app_draft_storage.moc"
