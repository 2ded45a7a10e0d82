// Engine executable lookup, the launch environment, the command runner and
// the clean-ups after a stop.
#include "engine/supervisor/BinaryLocator.h"
#include "engine/supervisor/DaemonManager.h"
#include "engine/supervisor/DaemonManagerError.h"
#include "platform/ProcessScan.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;

namespace {

// Creates the parent folders, replaces the content and sets the mode outright: 0700 with
// `executable`, otherwise 0600. A QVERIFY that fails here marks the test as failed but returns
// only from this helper, so the caller goes on.
void writeFile(const QString &path, const QByteArray &content, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Closed before anything can run it: closing flushes the buffered text, and Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

// The first line lets the file be started directly like a program. Calling it again for the same
// path replaces the script, which runCommand() relies on.
void writeScript(const QString &path, const QByteArray &body)
{
    writeFile(path, "#!/bin/sh\n" + body + "\n", true);
}

} // namespace

class DaemonLookupTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run. init() empties it before every test function and data row,
    // so a test may count on an absent file being absent.
    QTemporaryDir m_root;
    // The real search path, saved before the first init() replaces it and put back after the last
    // test.
    QByteArray m_path;

    // The fake tree's place of each candidate.
    QString place(const QString &key) const
    {
        const QString r = m_root.path();
        if (key == u"env")
            return r + QStringLiteral("/custom/orlo");
        if (key == u"helper")
            return r + QStringLiteral("/libexec/vantor-dadeziz/orlo");
        // The key doubles as the folder name: "fixed2" becomes <root>/fixed/fixed2/bin/orlo.
        if (key.startsWith(u"fixed"))
            return r + QStringLiteral("/fixed/") + key + QStringLiteral("/bin/orlo");
        // mid(4) drops the "nvm:" prefix, so "nvm:v22.1.0" becomes
        // <root>/home/.nvm/versions/node/v22.1.0/bin/orlo.
        if (key.startsWith(u"nvm:"))
            return r + QStringLiteral("/home/.nvm/versions/node/") + key.mid(4)
                    + QStringLiteral("/bin/orlo");
        if (key == u"path")
            return r + QStringLiteral("/pathdir/orlo");
        // The keys "missing" and "plain" have no place; findBinaryOrder() turns them into paths
        // itself before it would call this.
        return {};
    }

    // Points the candidates into the fake tree. The search path is not set here: init() sets it
    // for the whole process.
    BinaryLocator locator(const QString &envValue) const
    {
        BinaryLocator l;
        // A null string leaves ORLO_BIN out, while an empty but non-null one would be inserted as
        // an empty value.
        if (!envValue.isNull())
            l.environment.insert(QStringLiteral("ORLO_BIN"), envValue);
        l.bundledHelper = place(QStringLiteral("helper"));
        l.fixedLocations = {place(QStringLiteral("fixed1")), place(QStringLiteral("fixed2")),
                            place(QStringLiteral("fixed3"))};
        l.versionManagerFolder = m_root.path() + QStringLiteral("/home/.nvm/versions/node");
        return l;
    }

private Q_SLOTS:
    void initTestCase() { m_path = qgetenv("PATH"); }

    void init()
    {
        // This deletes the root folder itself as well; the mkpath() below brings it back together
        // with the search folder.
        QVERIFY(QDir(m_root.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/pathdir")));
        // The search path holds only the fake folder.
        qputenv("PATH", (m_root.path() + QStringLiteral("/pathdir")).toLocal8Bit());
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void findBinaryOrder_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("orloBin");  // a key, "missing", "plain" or null
        QTest::addColumn<QString>("expected"); // a key or empty for none

        // With every kind of candidate present, only the order of preference decides the result.
        // Later rows drop the leading candidates to reach the next ones.
        const QStringList all {"env",    "helper",      "fixed1", "fixed2",
                               "fixed3", "nvm:v22.1.0", "path"};
        QTest::newRow("override first") << all << QStringLiteral("env") << QStringLiteral("env");
        // An override that names no usable file is no error and does not end the search: the next
        // candidate, the helper, is taken.
        QTest::newRow("missing override")
                << all << QStringLiteral("missing") << QStringLiteral("helper");
        QTest::newRow("override not executable")
                << all << QStringLiteral("plain") << QStringLiteral("helper");
        QTest::newRow("helper before fixed places") << all << QString() << QStringLiteral("helper");
        QTest::newRow("first fixed place") << QStringList {"fixed1", "fixed2", "fixed3", "path"}
                                           << QString() << QStringLiteral("fixed1");
        QTest::newRow("second fixed place") << QStringList {"fixed2", "fixed3", "path"} << QString()
                                            << QStringLiteral("fixed2");
        QTest::newRow("home fixed place")
                << QStringList {"fixed3", "nvm:v22.1.0"} << QString() << QStringLiteral("fixed3");
        QTest::newRow("newest node by text order")
                << QStringList {"nvm:v18.20.4", "nvm:v22.1.0", "path"} << QString()
                << QStringLiteral("nvm:v22.1.0");
        // Compared as text, "v9.11.2" comes after "v22.1.0" because '9' is greater than '2', so
        // the older release wins. Sorting by version number would break this row.
        QTest::newRow("text order, not version order")
                << QStringList {"nvm:v9.11.2", "nvm:v22.1.0"} << QString()
                << QStringLiteral("nvm:v9.11.2");
        QTest::newRow("path search") << QStringList {"path"} << QString() << QStringLiteral("path");
        QTest::newRow("nothing") << QStringList {} << QString() << QString();
    }

    // Builds the row's tree, then runs the real lookup. The empty v99.0.0 folder sorts last as
    // text, even after v9.11.2, so a lookup that took the greatest folder without checking for the
    // executable would fail the rows that expect an nvm key.
    void findBinaryOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, orloBin);
        QFETCH(QString, expected);
        for (const QString &key : present)
            writeFile(place(key), "#!/bin/sh\n", true);
        // A node folder without the executable is passed over.
        QVERIFY(QDir().mkpath(m_root.path()
                              + QStringLiteral("/home/.nvm/versions/node/v99.0.0/bin")));
        // A null value stays null through the branches below and so reaches locator() as "no
        // override".
        QString override = orloBin;
        if (orloBin == u"missing")
            override = m_root.path() + QStringLiteral("/nowhere/orlo");
        else if (orloBin == u"plain") {
            override = m_root.path() + QStringLiteral("/plain/orlo");
            writeFile(override, "#!/bin/sh\n", false);
        } else if (!orloBin.isNull())
            override = place(orloBin);

        // The temporary locator lives until the end of this statement, and wait() has the result
        // by then, so the coroutine does not outlive the object it runs on.
        const std::optional<QString> found = wait(locator(override).find());
        if (expected.isEmpty())
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        else
            QCOMPARE(found.value_or(QString()), place(expected));
    }

    void mergeEnvironment_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // null: absent

        // Only the first '=' separates name from value.
        QTest::newRow("value keeps further equals")
                << QStringLiteral("A=b=c") << QStringLiteral("A") << QStringLiteral("b=c");
        // The name column is empty too, so this row rests on the check that the merged map has no
        // empty key.
        QTest::newRow("empty name ignored") << QStringLiteral("=x") << QString() << QString();
        QTest::newRow("no equals ignored")
                << QStringLiteral("JUSTTEXT") << QStringLiteral("JUSTTEXT") << QString();
        QTest::newRow("replaces the application's")
                << QStringLiteral("PATH=/x") << QStringLiteral("PATH") << QStringLiteral("/x");
        QTest::newRow("later line wins")
                << QStringLiteral("B=1\nB=2") << QStringLiteral("B") << QStringLiteral("2");
        QTest::newRow("value not trimmed") << QStringLiteral("C= spaced ") << QStringLiteral("C")
                                           << QStringLiteral(" spaced ");
    }

    void mergeEnvironment()
    {
        QFETCH(QString, output);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const QMap<QString, QString> base {{QStringLiteral("PATH"), QStringLiteral("/usr/bin")},
                                           {QStringLiteral("KEEP"), QStringLiteral("1")}};
        // The rows are written with line breaks and run once per separator: "B=1\nB=2" is parsed
        // as it stands, then again with a NUL between the two entries.
        for (const QChar separator : {QChar(u'\n'), QChar(u'\0')}) {
            QString text = output;
            text.replace(u'\n', separator);
            const auto merged = DaemonManager::mergeEnvironment(base, text, separator);
            QCOMPARE(merged.value(QStringLiteral("KEEP")), QStringLiteral("1"));
            QVERIFY(!merged.contains(QString()));
            // A null value means the name must be absent.
            if (value.isNull()) {
                if (!name.isEmpty())
                    QVERIFY(!merged.contains(name));
            } else {
                QCOMPARE(merged.value(name), value);
            }
        }
    }

    void loginShellEnvironment_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: the shell cannot be started
        QTest::addColumn<bool>("merged");

        // The fake shell prints NUL-ended entries. MULTI holds a line break, which must not split
        // it, and "=x" has no name. ARGS echoes the arguments the shell was given, so the test
        // also fixes the call as -l, -c, "env -0".
        QTest::newRow("shell output on top") << QByteArray(
                "printf 'FROM_SHELL=yes\\000MULTI=a\\nb\\000=x\\000ARGS=%s|%s|%s\\000' \"$1\" "
                "\"$2\" \"$3\"") << true;
        // \343 is the first byte of a three-byte UTF-8 character. One broken entry discards the
        // whole output, including the intact FROM_SHELL before it.
        QTest::newRow("output cut off inside a character")
                << QByteArray("printf 'FROM_SHELL=yes\\000LAST=\\343'") << false;
        QTest::newRow("non-zero exit")
                << QByteArray("printf 'FROM_SHELL=yes\\000'; exit 3") << false;
        QTest::newRow("cannot start") << QByteArray() << false;
        // Five seconds exceed the 1000 ms limit the test passes. sleep needs its full path because
        // the search path holds only the fake folder.
        QTest::newRow("too slow") << QByteArray("/bin/sleep 5; printf 'FROM_SHELL=yes\\000'")
                                  << false;
    }

    void loginShellEnvironment()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, merged);
        const QString shell = m_root.path() + QStringLiteral("/shell/fake-shell");
        // Without a script no file is written, and since init() emptied the tree, SHELL then names
        // a program that does not exist.
        if (!script.isEmpty())
            writeScript(shell, script);
        const QByteArray oldShell = qgetenv("SHELL");
        qputenv("SHELL", shell.toLocal8Bit());
        qputenv("APP_OWN", "kept");
        // Read after SHELL and APP_OWN are set, so that it can equal the fallback result exactly.
        const auto own = DaemonManager::applicationEnvironment();
        const auto environment = wait(DaemonManager::loginShellEnvironment(1000));
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the fake shell to later tests.
        qputenv("SHELL", oldShell);

        QCOMPARE(environment.value(QStringLiteral("APP_OWN")), QStringLiteral("kept"));
        if (merged) {
            QCOMPARE(environment.value(QStringLiteral("FROM_SHELL")), QStringLiteral("yes"));
            QCOMPARE(environment.value(QStringLiteral("MULTI")), QStringLiteral("a\nb"));
            QCOMPARE(environment.value(QStringLiteral("ARGS")), QStringLiteral("-l|-c|env -0"));
        } else {
            QVERIFY(!environment.contains(QStringLiteral("FROM_SHELL")));
            // All or nothing: when the shell fails, the result is the application's own
            // environment with no part of the shell's output.
            QCOMPARE(environment, own);
        }
    }

    void loginShellFallsBackToPasswdShell()
    {
        const QByteArray oldShell = qgetenv("SHELL");
        qunsetenv("SHELL");
        const QString shell = DaemonManager::loginShell();
        qputenv("SHELL", oldShell);
        // The account's shell differs between machines, so only its form is checked.
        QVERIFY(!shell.isEmpty());
        QVERIFY(QFileInfo(shell).isAbsolute());
    }

    void runCommand()
    {
        const QString tool = m_root.path() + QStringLiteral("/tool");
        writeScript(tool, "printf '  /some/path\\n\\n'");
        // With `true` the output comes back trimmed: "  /some/path\n\n" gives "/some/path". With
        // `false` the same successful run gives no value.
        QCOMPARE(wait(DaemonManager::runCommand(tool, {}, true)),
                 std::optional<QString>(QStringLiteral("/some/path")));
        QCOMPARE(wait(DaemonManager::runCommand(tool, {}, false)), std::nullopt);

        // The bytes 0xFF and 0xFE never occur in UTF-8. Undecodable output from a successful
        // command yields no value instead of an exception.
        writeScript(tool, "printf '\\377\\376'");
        QCOMPARE(wait(DaemonManager::runCommand(tool, {}, true)), std::nullopt);
        // Cut off inside its last character: not whole UTF-8 text either.
        writeScript(tool, "printf '/some/path\\343\\201'");
        QCOMPARE(wait(DaemonManager::runCommand(tool, {}, true)), std::nullopt);

        // Output on both streams does not soften a non-zero exit, and the message carries the
        // status but neither text.
        writeScript(tool, "echo out; echo err >&2; exit 3");
        try {
            wait(DaemonManager::runCommand(tool, {}, true));
            QFAIL("a non-zero exit must throw");
        } catch (const DaemonManagerError &error) {
            QCOMPARE(error.kind(), DaemonManagerError::Case::processFailed);
            QCOMPARE(error.value(), 3);
            QCOMPARE(error.message(), QStringLiteral("Command failed with exit status 3"));
        }

        // A program that cannot be started is reported by another exception type than one that ran
        // and failed.
        QVERIFY_THROWS_EXCEPTION(
                ProcessStartError,
                wait(DaemonManager::runCommand(m_root.path() + QStringLiteral("/none"), {}, true)));
    }

    void rpcSwitch_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<bool>("enabled");
        // QByteArray() is null and leaves the variable unset, while QByteArray("") in the last row
        // sets it to an empty value. Of these rows only the exact text "0" switches RPC off.
        QTest::newRow("unset") << QByteArray() << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("false") << QByteArray("false") << true;
        QTest::newRow("00") << QByteArray("00") << true;
        QTest::newRow("empty") << QByteArray("") << true;
    }

    void rpcSwitch()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, enabled);
        if (value.isNull())
            qunsetenv("VANTOR_DADEZIZ_RPC");
        else
            qputenv("VANTOR_DADEZIZ_RPC", value);
        QCOMPARE(DaemonManager::isDadezizRPCEnabled(), enabled);
        qunsetenv("VANTOR_DADEZIZ_RPC");
    }

    void socketDirectoryIsPrivate()
    {
        const QString folder = m_root.path() + QStringLiteral("/sock");
        QVERIFY(QDir().mkpath(folder));
        // In Qt's flags the hex digits stand for owner, current user, group and others, so 0x7755
        // is mode 0755: open to others for reading, which the call must take away.
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
        DaemonManager::prepareSocketDirectory(folder + QStringLiteral("/daemon.sock"));
        // The mask 0x7077 leaves out the current-user digit, which repeats what the owner digit
        // says when the owner runs the test. What remains must be exactly 0700.
        QCOMPARE(QFile::permissions(folder) & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Neither "a" nor "b" exists yet, so the call has to create the parents too.
        const QString fresh = m_root.path() + QStringLiteral("/a/b");
        DaemonManager::prepareSocketDirectory(fresh + QStringLiteral("/daemon.sock"));
        QVERIFY(QFileInfo(fresh).isDir());
        QCOMPARE(QFile::permissions(fresh) & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void qztCleanUpHitsOnlyTheHelper()
    {
        const QString helper = DaemonManager::qztExecutablePath();
        QDir().mkpath(QFileInfo(helper).absolutePath());
        // QFile::copy() refuses to overwrite, so a helper left by an earlier test has to go first.
        QFile::remove(helper);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), helper));
        QProcess server;
        server.start(helper, {QStringLiteral("60")});
        QVERIFY(server.waitForStarted());
        // The same program under another path is someone else's.
        QProcess other;
        // Both processes run the same program with the same argument; only the path they were
        // started from tells them apart.
        other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());

        DaemonManager::killQztServeProcesses();
        QVERIFY(server.waitForFinished(20000));
        QVERIFY(!platform::processIsAlive(server.processId()));
        QVERIFY(platform::processIsAlive(other.processId()));
        other.kill();
        other.waitForFinished();
    }

    void qztCleanUpKillsAHelperThatIgnoresTerminate()
    {
        const QString helper = DaemonManager::qztExecutablePath();
        QDir().mkpath(QFileInfo(helper).absolutePath());
        QFile::remove(helper);
        // A shell is copied this time because the process has to ignore SIGTERM. `read` is built
        // in and blocks on the input pipe QProcess holds open, so no child process is involved.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sh"), helper));
        QProcess server;
        server.start(helper,
                     {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; read line")});
        QVERIFY(server.waitForStarted());
        // The trap is set once the line comes.
        QVERIFY(server.waitForReadyRead(20000));

        // Started before the call, so the measured time covers the grace period whether it passes
        // inside the call or during the wait after it.
        QElapsedTimer timer;
        timer.start();
        DaemonManager::killQztServeProcesses();
        QVERIFY(server.waitForFinished(10000));
        // CrashExit means ended by a signal, and as SIGTERM is ignored, it was not that one.
        QCOMPARE(server.exitStatus(), QProcess::CrashExit);
        // Killed after its second of grace, not sooner (a kill that never
        // came would leave the wait above unfinished).
        QVERIFY(timer.elapsed() >= 900);
    }

    void browserCleanUpHitsOnlyTheProfile()
    {
        // After `-c` and its script, the shell takes this argument as its $0 and does nothing with
        // it, yet it stands in the process's command line as a browser's would.
        const QString profile =
                QStringLiteral("--user-data-dir=") + DaemonManager::chromeCDPProfileDir();
        QProcess browser;
        browser.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("read line"), profile});
        QVERIFY(browser.waitForStarted());
        // Its argument begins with the whole profile argument, so matching by prefix or substring
        // would wrongly end this process too.
        QProcess otherBrowser;
        otherBrowser.start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QStringLiteral("read line"),
                            profile + QStringLiteral("-other")});
        QVERIFY(otherBrowser.waitForStarted());
        QTest::qWait(100);

        DaemonManager::killChromeCDPProcesses();
        QVERIFY(browser.waitForFinished(20000));
        QVERIFY(platform::processIsAlive(otherBrowser.processId()));
        otherBrowser.kill();
        otherBrowser.waitForFinished();
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(DaemonLookupTest)
#include "tst_daemon_lookup.moc"
