/*
 * Runs the platform helpers against real files, signals and event loops: folder paths, the stored
 * defaults, clocks, atomic writes, log lines and termination. The folder tests read HOME and the
 * XDG variables the runner sets, while tests that write files of their own do so in temporary
 * folders. The program has two roles: main() normally runs the tests, but with one special
 * argument it stores a value and ends, which standardDefaultsWrittenAtExit uses by starting this
 * same program as a child. The termination tests run the main event loop of the one application
 * object, so each removes its connection when done.
 */
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace vantor::platform;

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathsFollowHomeAndXdg()
    {
        // Cleaned of doubled or trailing slashes, so that the paths built from it below compare
        // equal as text.
        const QString home = QDir::cleanPath(qEnvironmentVariable("HOME"));
        QVERIFY(!home.isEmpty());
        // The test runner gives every test its own home; never the real one.
        QVERIFY(home.contains(u"vantor-test."));

        const QString data = Paths::appDataDir();
        QCOMPARE(data, QString(qEnvironmentVariable("XDG_DATA_HOME") + u"/run.morvane.quillmar"));
        QVERIFY(QFileInfo(data).isDir());
        // Only the read and enter bits of group and others are kept, so an empty result means that
        // the folder is closed to both.
        QCOMPARE(
                QFileInfo(data).permissions()
                        & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                QFile::Permissions());

        const QString temp = Paths::tempDir();
        // Only the beginning is fixed here: the folder lies somewhere below the cache folder.
        QVERIFY(temp.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
        QVERIFY(QFileInfo(temp).isDir());
        QVERIFY(!(QFileInfo(temp).permissions() & QFile::ReadOther));

        QCOMPARE(Paths::engineHome(), QString(home + u"/.morvane"));
        QVERIFY(!QFileInfo::exists(Paths::engineHome())); // only named, not made
        QCOMPARE(Paths::helperDir(),
                 QDir::cleanPath(QString(Paths::executableDir() + u"/../libexec/vantor-dadeziz")));
    }

    void relativeXdgVariableIsIgnored()
    {
        // The variable belongs to the whole process. It is put back before the comparison, because
        // a failed QCOMPARE returns at once and would leave the relative value to the tests that
        // follow.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "relative/data");
        const QString data = Paths::appDataDir();
        qputenv("XDG_DATA_HOME", saved);
        // With the relative value ignored, the path is the one used when the variable is not set
        // at all: .local/share below the home folder.
        QCOMPARE(data,
                 QString(qEnvironmentVariable("HOME") + u"/.local/share/run.morvane.quillmar"));
    }

    // The shared store is never destroyed: a value set just before the
    // application ends still reaches the file.
    void standardDefaultsWrittenAtExit()
    {
        // A configuration folder of the child's own, empty at the start, so a defaults.ini found
        // in it can only come from the child.
        QTemporaryDir config;
        QProcess child;
        // Starts from this process's environment, so the child keeps the test home and differs in
        // the configuration folder alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_qs, config.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"--write-standard-default"_qs});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // Searched through all subfolders, since the place of the file below the configuration
        // folder is not part of what is tested.
        QDirIterator found(config.path(), {u"defaults.ini"_qs}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        Defaults reread(found.next());
        QCOMPARE(reread.string(u"written.atExit"_qs), std::optional<QString>(u"yes"_qs));
    }

    void defaultsKeepKeysVerbatim()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"defaults.ini"_qs);
        // Each key has something a settings file could take for syntax or change on the way: a
        // dot, a slash, a backslash, a percent sign that looks like an escape, or letters outside
        // ASCII.
        const QStringList keys {u"projects.iconByID"_qs, u"lastUser/someone@example.com"_qs,
                                u"back\\slash"_qs, u"per%cent/%2F"_qs, u"日本語.キー"_qs};
        {
            Defaults defaults(file);
            for (const QString &key : keys)
                defaults.setValue(key, QString(key + u"-value"));
            // The writer is synced and destroyed before the file is opened again, so the second
            // object cannot lean on the first.
            defaults.sync();
        }
        Defaults reread(file);
        for (const QString &key : keys)
            QCOMPARE(reread.string(key), std::optional<QString>(key + u"-value"));
        QStringList stored = reread.keys();
        // Both lists are sorted, so the test does not depend on the order in which keys() returns
        // them.
        stored.sort();
        QStringList expected = keys;
        expected.sort();
        QCOMPARE(stored, expected);
        // No key turned into a group.
        QSettings raw(file, QSettings::IniFormat);
        QVERIFY(raw.childGroups().isEmpty());
    }

    void defaultsTypesAndChangeSignal()
    {
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(u"d.ini"_qs));
        QSignalSpy spy(&defaults, &Defaults::changed);
        defaults.setValue(u"preventComputerSleep"_qs, true);
        defaults.setValue(u"preventComputerSleep"_qs, true); // same value: no signal
        defaults.setValue(u"count"_qs, 42);
        // Three calls, two changes: the first true and the 42.
        QCOMPARE(spy.count(), 2);
        defaults.sync();

        // A second object on the same file. An INI file holds text, so the boolean and the number
        // must come back from their written form.
        Defaults reread(dir.filePath(u"d.ini"_qs));
        QCOMPARE(reread.boolValue(u"preventComputerSleep"_qs), true);
        // A missing key gives the fallback passed in, while string() below tells it apart with an
        // empty optional.
        QCOMPARE(reread.boolValue(u"missing"_qs, true), true);
        QCOMPARE(reread.integer(u"count"_qs), 42);
        QCOMPARE(reread.string(u"missing"_qs), std::nullopt);
        reread.remove(u"count"_qs);
        QVERIFY(!reread.contains(u"count"_qs));
    }

    void manualClockRunsDueCallsInOrder()
    {
        // By due time: "gone" at 10, a and b at 100, a2 at 150, x at 200, c at 300. The first
        // advance, to 250, may run only a, b and a2, since x is cancelled and the context of
        // "gone" no longer exists.
        ManualClock clock;
        QObject context;
        QStringList ran;
        const QDateTime start = clock.now();
        const qint64 mono = clock.monotonicMs();
        clock.callAfter(300, &context, [&] { ran << u"c"_qs; });
        clock.callAfter(100, &context, [&] {
            // The clock must stand at 100 while this runs, not at the 250 it is heading for: a2 is
            // then due at 150 and still runs in this advance, where 250 + 50 = 300 would miss it.
            ran << u"a"_qs;
            // Scheduled while running and due inside the same advance.
            clock.callAfter(50, &context, [&] { ran << u"a2"_qs; });
        });
        // Due at the same time as a but added later, so it runs second.
        clock.callAfter(100, &context, [&] { ran << u"b"_qs; });
        ScheduledCall cancelled = clock.callAfter(200, &context, [&] { ran << u"x"_qs; });
        cancelled.cancel();
        {
            QObject gone;
            clock.callAfter(10, &gone, [&] { ran << u"gone"_qs; });
        }
        clock.advance(250);
        QCOMPARE(ran, (QStringList {u"a"_qs, u"b"_qs, u"a2"_qs}));
        QCOMPARE(clock.monotonicMs() - mono, 250);
        QCOMPARE(start.msecsTo(clock.now()), 250);
        // Only c is left: neither the cancelled call nor the one with the destroyed context is
        // counted.
        QCOMPARE(clock.pendingCalls(), 1);
        // 250 + 50 reaches 300 exactly, and a call due at that very moment runs.
        clock.advance(50);
        QCOMPARE(ran.last(), u"c"_qs);
        QCOMPARE(clock.pendingCalls(), 0);
    }

    void systemClockIsMonotonicAndFires()
    {
        Clock &clock = Clock::system();
        const qint64 before = clock.monotonicMs();
        bool fired = false;
        clock.callAfter(10, this, [&] { fired = true; });
        // Runs the event loop while it waits, which a timer needs in order to fire.
        QTRY_VERIFY_WITH_TIMEOUT(fired, 10000);
        // The call may come late on a busy machine, but never before its 10 ms have passed.
        QVERIFY(clock.monotonicMs() >= before + 10);
    }

    void atomicWriteReplacesWholeFile()
    {
        QTemporaryDir dir;
        // Neither "nested" nor "folder" exists yet, so the first write has to make both.
        const QString path = dir.filePath(u"nested/folder/drafts.json"_qs);
        writeFileAtomically(path, "first");
        // Replaces an existing file and narrows its permissions to the owner, which is checked
        // below.
        writeFileAtomically(path, "second", QFile::ReadOwner | QFile::WriteOwner);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        // No temporary files left beside it.
        QCOMPARE(QDir(dir.filePath(u"nested/folder"_qs)).entryList(QDir::Files | QDir::Hidden),
                 QStringList {u"drafts.json"_qs});
    }

    void atomicWriteFailureThrowsAndKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_qs);
        // This file serves twice: as the old content that must survive, and as the obstacle in the
        // path below.
        writeFileAtomically(path, "old");
        // A file where a folder should be: the write cannot even start.
        const QString blocked = dir.filePath(u"state.json/inner.json"_qs);
        QVERIFY_THROWS_EXCEPTION(FileWriteError, writeFileAtomically(blocked, "new"));
        // The same failure without an exception: the message comes back as the value, and it has
        // to name the path.
        const auto message = tryWriteFileAtomically(blocked, "new");
        QVERIFY(message.has_value());
        QVERIFY(message->contains(blocked));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void logLineFormat()
    {
        // Each kv() adds a space and key=value, in the order of the calls.
        const QString line = LogLine(u"handoff"_qs, u"done"_qs)
                                     .kv(u"sessionId", u"abc")
                                     .kv(u"attempt", qint64(2))
                                     .kv(u"queued", true);
        QCOMPARE(line, u"handoff: done sessionId=abc attempt=2 queued=true"_qs);
    }

    // Termination signals end the event loop the ordinary way, so the
    // shutdown work hung on aboutToQuit runs.
    void terminationSignalQuitsTheEventLoop()
    {
        quitOnTerminationSignals();
        quitOnTerminationSignals(); // a second call changes nothing
        bool aboutToQuit = false;
        auto connection = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                  this, [&] { aboutToQuit = true; });
        // A timer of zero fires only once the event loop runs, so the signal arrives inside
        // exec().
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        // If the signal is lost, the loop ends after five seconds with code 1, and the comparison
        // with 0 fails instead of hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(aboutToQuit);
        // The lambda refers to a local variable, so it must not stay connected after this function
        // returns.
        disconnect(connection);
    }

    // A signal that comes while the start runs a short event loop of its
    // own, before the main loop: the main loop still ends.
    void terminationSignalDuringTheStartEndsTheMainLoop()
    {
        quitOnTerminationSignals();
        bool aboutToQuit = false;
        auto connection = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                  this, [&] { aboutToQuit = true; });
        QEventLoop start;
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        // Ends the short loop in case the signal does not, so the test gets on to the main loop.
        QTimer::singleShot(5000, &start, &QEventLoop::quit);
        start.exec();
        // The end of a short loop is not the end of the application, so the shutdown work must not
        // have run yet.
        QVERIFY(!aboutToQuit);
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        // In Qt, a quit() called before exec() has no effect on it. The signal therefore has to be
        // remembered until the main loop runs, which then returns 0 without a second signal.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(aboutToQuit);
        disconnect(connection);
    }
};

// Written out instead of using a QtTest main macro, because the argument of the child has to be
// looked at before any test runs.
int main(int argc, char **argv)
{
    // The child of standardDefaultsWrittenAtExit: sets a value and ends at once.
    if (argc == 2 && qstrcmp(argv[1], "--write-standard-default") == 0) {
        QCoreApplication app(argc, argv);
        // No sync() and no event loop follow, so the value depends entirely on being written as
        // the application ends.
        Defaults::standard().setValue(u"written.atExit"_qs, u"yes"_qs);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
