/*
 * Checks the functions that read, write, remove and migrate the agents' checklist and memory
 * files, using real files in a temporary home that init() replaces for each test. Table-driven
 * tests build a folder layout, call one function and compare the returned FileText, the bytes left
 * on disk or the log line. Cases about permissions run inside WithoutPermissionOverrides, which
 * must start after the layout is made, since making it may need the rights it drops. Another test
 * kills a child process during writes to check that the file is replaced as a whole.
 */
#include "app/agents/editor/AgentEditorFiles.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantor;
using namespace vantor::app::agenteditor;

namespace {

// While it lives, the calling thread checks file permissions as their owner
// would, without root's overrides: a file of mode 000 cannot be read and a
// folder of mode 0555 cannot take a rename, even for root.
class WithoutPermissionOverrides
{
public:
    WithoutPermissionOverrides()
    {
        // Keeps the current sets for the destructor. If they cannot be read, m_changed stays false
        // and nothing is put back later.
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // These capabilities are numbers 1, 2 and 3, so their bits lie in the first 32-bit word,
        // and clearing them takes 0xE out of it. Only the effective set changes; they stay
        // permitted, which is what allows the destructor to raise them again.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[0].effective &= ~(1u << cap);
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverrides()
    {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // A pid of 0 means the calling thread. With version 3 the kernel reads and writes two data
    // structs, hence the arrays of two.
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] {};
    bool m_changed = false;
};

// The editor's info lines since init(); migration() expects exactly one or none.
QStringList g_lines;

// Drops everything else, including the editor's own warnings, and passes nothing on to an earlier
// handler.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "run.morvane.quillmar.agenteditor") == 0 && type == QtInfoMsg)
        g_lines.append(text);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing or unreadable file gives the same empty result as an empty one, so tests that care
// about the difference also ask whether the file exists.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAgentEditorFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QString engineHome() const { return m_home->filePath(u".morvane"_qs); }
    // The same path function the tested code offers; paths() pins its result to literal text, so
    // the other tests can rely on it.
    QString heartbeat(const QString &agent = u"coder"_qs) const
    {
        return heartbeatFilePath(engineHome(), agent);
    }

private Q_SLOTS:
    void initTestCase() { qInstallMessageHandler(collect); }

    void init()
    {
        // Replacing the pointer destroys the previous folder object, which deletes that test's
        // files.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        g_lines.clear();
    }

    void paths()
    {
        QCOMPARE(heartbeatFilePath(u"/h/.morvane"_qs, u"coder"_qs),
                 u"/h/.morvane/agents/coder/HEARTBEAT.md"_qs);
        QCOMPARE(defaultMemoryFilePath(u"/h/.morvane"_qs), u"/h/.morvane/memory/MEMORY.md"_qs);
        QCOMPARE(legacyDefaultMemoryFilePath(u"/h/.morvane"_qs), u"/h/.morvane/MEMORY.md"_qs);
    }

    void readHeartbeat_data()
    {
        // The number picks a case in readHeartbeat()'s switch; 0 has no case and leaves the home
        // empty.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("message"); // null: none
        QTest::newRow("missing") << 0 << QString() << false << QString();
        QTest::newRow("text kept whole") << 1 << u"  - check mail\n\n"_qs << false << QString();
        // Bad text is marked unreadable but has no message, unlike the failures below, which carry
        // the system's error text. A missing file is neither: it reads as an empty checklist.
        QTest::newRow("not UTF-8") << 2 << QString() << true << QString();
        QTest::newRow("no read permission")
                << 3 << QString() << true << u"Failed to read HEARTBEAT.md: Permission denied"_qs;
        QTest::newRow("a folder in its place")
                << 4 << QString() << true << u"Failed to read HEARTBEAT.md: Is a directory"_qs;
        QTest::newRow("agent folder is a file")
                << 5 << QString() << true << u"Failed to read HEARTBEAT.md: Not a directory"_qs;
        // Opening a pipe that has no writer would normally block, so the reader has to turn it
        // away instead of waiting.
        QTest::newRow("a named pipe in its place")
                << 6 << QString() << true << u"Failed to read HEARTBEAT.md: Invalid argument"_qs;
        QTest::newRow("too large to be a checklist")
                << 7 << QString() << true << u"Failed to read HEARTBEAT.md: File too large"_qs;
    }

    void readHeartbeat()
    {
        QFETCH(int, setup);
        QFETCH(QString, text);
        QFETCH(bool, unreadable);
        QFETCH(QString, message);
        switch (setup) {
        case 1:
            writeBytes(heartbeat(), text.toUtf8());
            break;
        case 2:
            writeBytes(heartbeat(), QByteArray("\xff\xfe bad \xc3"));
            break;
        case 3:
            writeBytes(heartbeat(), "secret");
            QVERIFY(QFile::setPermissions(heartbeat(), {}));
            break;
        case 4:
            QVERIFY(QDir().mkpath(heartbeat()));
            break;
        case 5:
            writeBytes(engineHome() + u"/agents/coder"_qs, "a file");
            break;
        case 6:
            QVERIFY(QDir().mkpath(engineHome() + u"/agents/coder"_qs));
            QCOMPARE(::mkfifo(QFile::encodeName(heartbeat()).constData(), 0600), 0);
            break;
        case 7: {
            writeBytes(heartbeat(), "x");
            QFile big(heartbeat());
            QVERIFY(big.open(QIODevice::ReadWrite));
            // Growing the file by resize writes no data, so 17 MiB (17,825,792 bytes) costs next
            // to no disk space.
            QVERIFY(big.resize(17 * 1024 * 1024)); // sparse
            break;
        }
        }
        // Starts after the layout is built and lasts to the end of the slot. Without it, root
        // could read the mode 000 file and that row would fail.
        WithoutPermissionOverrides asOwner;
        const FileText read = readHeartbeatChecklistFile(engineHome(), u"coder"_qs);
        QCOMPARE(read.text, text);
        QCOMPARE(read.unreadable, unreadable);
        QCOMPARE(read.error.value_or(QString()), message);
        // Checked apart from the text, because value_or() makes a missing error look the same as
        // an error with an empty message.
        QCOMPARE(read.error.has_value(), !message.isNull());
    }

    // Joined into a path, the empty name and "." would lead to the agents folder itself, ".." to
    // the folder above it, and a name with a slash to another level.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << u"."_qs;
        QTest::newRow("two dots") << u".."_qs;
        QTest::newRow("slash") << u"a/b"_qs;
        QTest::newRow("leading slash") << u"/etc"_qs;
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QVERIFY(!isUsableAgentFolderName(name));
        // A file where a refused name would lead stays unread and untouched.
        writeBytes(engineHome() + u"/agents/HEARTBEAT.md"_qs, "agents' own");
        writeBytes(engineHome() + u"/agents/a/b/HEARTBEAT.md"_qs, "nested");
        // Reading a refused name gives a plain empty result with no error, while both writes below
        // throw.
        QCOMPARE(readHeartbeatChecklistFile(engineHome(), name), FileText());
        QVERIFY_THROWS_EXCEPTION(AgentFileError,
                                 writeHeartbeatChecklistFile(engineHome(), name, u"new"_qs));
        // Blank text means removing the file, so the name has to be checked on that path too;
        // otherwise this call could delete the agents folder's own file.
        QVERIFY_THROWS_EXCEPTION(AgentFileError,
                                 writeHeartbeatChecklistFile(engineHome(), name, u"  "_qs));
        QCOMPARE(bytesOf(engineHome() + u"/agents/HEARTBEAT.md"_qs), QByteArray("agents' own"));
        QCOMPARE(bytesOf(engineHome() + u"/agents/a/b/HEARTBEAT.md"_qs), QByteArray("nested"));
        QVERIFY(isUsableAgentFolderName(u"coder.v2"_qs));
        // Only one or two dots have a special meaning in a path; three are an ordinary folder
        // name.
        QVERIFY(isUsableAgentFolderName(u"..."_qs));
    }

    void writeHeartbeat()
    {
        // A new agent's folder is made; the text is written unchanged.
        const QString text = u"  - water the plants ✓\n"_qs;
        writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, text);
        QCOMPARE(bytesOf(heartbeat()), text.toUtf8());
        QCOMPARE(readHeartbeatChecklistFile(engineHome(), u"coder"_qs).text, text);
        // Blanks and line breaks only: the file goes; again, with none there.
        writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, u" \n\t\n"_qs);
        QVERIFY(!QFile::exists(heartbeat()));
        writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, QString());
        QVERIFY(!QFile::exists(heartbeat()));
        // Clearing the checklist removes the file and leaves the agent's folder, which may hold
        // other things.
        QVERIFY(QFileInfo(engineHome() + u"/agents/coder"_qs).isDir());
    }

    void writeFailures()
    {
        // The agents folder is a file: the agent's folder cannot be made.
        writeBytes(engineHome() + u"/agents"_qs, "in the way");
        // A folder that cannot be made and a file that cannot be written throw different types, so
        // a caller that handles both must catch both.
        QVERIFY_THROWS_EXCEPTION(AgentFileError,
                                 writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, u"x"_qs));
        // HEARTBEAT.md is a folder: the write fails and the folder stays.
        QVERIFY(QFile::remove(engineHome() + u"/agents"_qs));
        QVERIFY(QDir().mkpath(heartbeat(u"busy"_qs)));
        QVERIFY_THROWS_EXCEPTION(platform::FileWriteError,
                                 writeHeartbeatChecklistFile(engineHome(), u"busy"_qs, u"x"_qs));
        QVERIFY(QFileInfo(heartbeat(u"busy"_qs)).isDir());
    }

    void memoryFile()
    {
        const QString path = defaultMemoryFilePath(engineHome());
        QCOMPARE(readDefaultMemoryFile(engineHome()), FileText());
        writeDefaultMemoryFile(engineHome(), u"I prefer tea.\n"_qs);
        QCOMPARE(bytesOf(path), QByteArray("I prefer tea.\n"));
        QCOMPARE(readDefaultMemoryFile(engineHome()).text, u"I prefer tea.\n"_qs);
        writeDefaultMemoryFile(engineHome(), u"\n\n"_qs);
        QVERIFY(!QFile::exists(path));
        // The file is already gone here; removing it again must not throw.
        writeDefaultMemoryFile(engineHome(), QString());

        // The first byte announces a two-byte character and the second cannot continue it, so this
        // is not UTF-8.
        writeBytes(path, "\xc3\x28");
        QCOMPARE(readDefaultMemoryFile(engineHome()), (FileText {QString(), true, std::nullopt}));
        QVERIFY(QFile::setPermissions(path, {}));
        {
            WithoutPermissionOverrides asOwner;
            // Here a file without read permission is reported as unreadable with no message,
            // whereas the checklist reader gives one for the same case.
            QCOMPARE(readDefaultMemoryFile(engineHome()),
                     (FileText {QString(), true, std::nullopt}));
        }
    }

    // A write killed at any moment leaves the old text or the new one.
    void killedWriteLeavesOldOrNew()
    {
        const QByteArray oldText = "old checklist\n";
        // 4,194,304 ASCII characters, so the same number of bytes: enough that a single write
        // takes some time and a kill can land inside it.
        const QString newText(4 * 1024 * 1024, u'n');
        writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, QString::fromUtf8(oldText));
        // The different delays move the kill to different points of the write. The file is not put
        // back between rounds, so the new text may already be there when a later round begins.
        for (const int delayMs : {0, 2, 5, 10, 20}) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child writes until it is killed and so never gets back into the test framework.
            if (child == 0) {
                for (;;)
                    writeHeartbeatChecklistFile(engineHome(), u"coder"_qs, newText);
            }
            QTest::qSleep(delayMs);
            ::kill(child, SIGKILL);
            int status = 0;
            // Waits until the child is gone, so that nothing is still writing when the file is
            // read.
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray now = bytesOf(heartbeat());
            // A partial or empty file equals neither text and fails, with its size in the message.
            QVERIFY2(now == oldText || now == newText.toUtf8(),
                     qPrintable(u"%1 bytes"_qs.arg(now.size())));
        }
    }

    void migration_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("orphanedTaken");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("setAside"); // where the old text ends up; null: stays
        QTest::addColumn<QString>("line");     // the log line's beginning; null: none
        QTest::newRow("nothing to move")
                << false << false << false << false << QString() << QString();
        QTest::newRow("old only") << true << false << false << false << u"memory/MEMORY.md"_qs
                                  << u"[AgentEditor] Migrated default memory: "_qs;
        QTest::newRow("both") << true << true << false << false << u"MEMORY.md.orphaned"_qs
                              << u"[AgentEditor] Found default memory at both paths; preserved "_qs;
        // With MEMORY.md.orphaned taken, the time given to the migration becomes a further suffix,
        // so an earlier set-aside file is not overwritten.
        QTest::newRow("both, set-aside name taken")
                << true << true << true << false << u"MEMORY.md.orphaned.1700000000"_qs
                << u"[AgentEditor] Found default memory at both paths; preserved "_qs;
        QTest::newRow("both, read-only folder")
                << true << true << false << true << QString()
                << u"[AgentEditor] Failed to rename legacy default memory file: Permission denied"_qs;
        QTest::newRow("old only, read-only folder")
                << true << false << false << true << QString()
                << u"[AgentEditor] Default memory migration failed: Permission denied"_qs;
    }

    void migration()
    {
        QFETCH(bool, old);
        QFETCH(bool, current);
        QFETCH(bool, orphanedTaken);
        QFETCH(bool, readOnly);
        QFETCH(QString, setAside);
        QFETCH(QString, line);
        const QString home = engineHome();
        const QString legacy = legacyDefaultMemoryFilePath(home);
        const QString modern = defaultMemoryFilePath(home);
        QVERIFY(QDir().mkpath(home));
        if (old)
            writeBytes(legacy, "old memory");
        if (current)
            writeBytes(modern, "new memory");
        if (orphanedTaken)
            writeBytes(legacy + u".orphaned"_qs, "set aside before");
        if (readOnly) {
            // The memory folder must exist before the home becomes read-only, since nothing can be
            // created in it afterwards. A rename out of the home then fails because it needs write
            // permission on that folder.
            QVERIFY(QDir().mkpath(home + u"/memory"_qs));
            QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        }
        {
            WithoutPermissionOverrides asOwner;
            // The time is passed in, which makes the suffixed name in the table predictable.
            migrateLegacyDefaultMemory(home, 1700000000);
        }
        // Restored before the checks, because a failed check returns at once and the temporary
        // folder could then not be cleaned up.
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(g_lines.size(), line.isNull() ? 0 : 1);
        if (!line.isNull())
            QVERIFY2(g_lines.first().startsWith(line), qPrintable(g_lines.first()));
        // Text at the current path wins: whatever happens to the old file, this one stays as it
        // was.
        if (current)
            QCOMPARE(bytesOf(modern), QByteArray("new memory"));
        if (orphanedTaken)
            QCOMPARE(bytesOf(legacy + u".orphaned"_qs), QByteArray("set aside before"));
        if (!old)
            return;
        // No set-aside name means the move failed, and the old text must still be at its old path.
        if (setAside.isNull()) {
            QCOMPARE(bytesOf(legacy), QByteArray("old memory"));
            return;
        }
        QVERIFY(!QFile::exists(legacy));
        QCOMPARE(bytesOf(home + u'/' + setAside), QByteArray("old memory"));
        // The table holds only the start of the line because the home differs for each run; the
        // full text with its paths is compared here.
        if (current)
            QCOMPARE(g_lines.first(),
                     u"[AgentEditor] Found default memory at both paths; preserved %1 and renamed "
                     u"legacy to %2"_qs.arg(modern, home + u'/' + setAside));
        else
            QCOMPARE(g_lines.first(),
                     u"[AgentEditor] Migrated default memory: %1 → %2"_qs.arg(legacy, modern));
    }
};

QTEST_GUILESS_MAIN(TestAgentEditorFiles)
#include "tst_agent_editor_files.moc"
