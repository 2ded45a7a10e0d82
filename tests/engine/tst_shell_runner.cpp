// The general command runner and the hardware check.
#include "engine/helper/ShellRunner.h"
#include "engine/supervisor/DaemonManagerError.h"
#include "engine/supervisor/HardwareCheck.h"

#include <QCoroTask>
#include <QSysInfo>
#include <QTest>

#include <memory>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;

namespace {

// Runs one script through "/bin/sh -c" and blocks in wait() until the runner's task is done. There
// is no try here, so a runner that threw on a non-zero exit would fail every row of results().
ShellResult runShell(const QString &script)
{
    std::unique_ptr<ShellRunner> runner = std::make_unique<DefaultShellRunner>();
    return wait(runner->run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}));
}

} // namespace

class ShellRunnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void results_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // Exit status 1 has to come back inside the ShellResult, with the message on stderr and
        // nothing on stdout.
        QTest::newRow("failure is a result") << QStringLiteral("echo broken >&2; exit 1") << 1
                                             << QString() << QStringLiteral("broken\n");
        QTest::newRow("both streams kept") << QStringLiteral("echo out; echo err >&2") << 0
                                           << QStringLiteral("out\n") << QStringLiteral("err\n");
        // The doubled backslashes leave the octal escapes for the shell's printf, which writes
        // bytes 0xFF 0xFE. Neither can occur in UTF-8, so stdout is expected empty while stderr
        // and status 4 stay.
        QTest::newRow("undecodable output is empty, status kept")
                << QStringLiteral("printf '\\377\\376'; echo fine >&2; exit 4") << 4 << QString()
                << QStringLiteral("fine\n");
        // 0xE3 opens a three-byte UTF-8 character, but stdout ends after two of its bytes and
        // stderr after one. The readable "out" and "err" before them are dropped too: a stream is
        // decoded whole or not at all.
        QTest::newRow("output ending inside a character is empty")
                << QStringLiteral("printf 'out\\343\\201'; printf 'err\\343' >&2") << 0 << QString()
                << QString();
    }

    void results()
    {
        QFETCH(QString, script);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const ShellResult result = runShell(script);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.stdout, out);
        QCOMPARE(result.stderr, err);
    }

    // A runner that drained stdout to its end before touching stderr would hang here: the shell
    // blocks on a full stderr pipe and so never closes stdout.
    void largeOutputDoesNotStall()
    {
        // More than any pipe buffer on both streams at once.
        const ShellResult result =
                runShell(QStringLiteral("head -c 3000000 /dev/zero | tr '\\000' a; head -c 300000 "
                                        "/dev/zero | tr '\\000' b >&2"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.stdout.size(), 3000000);
        QCOMPARE(result.stderr.size(), 300000);
        QVERIFY(result.stdout.startsWith(u'a') && result.stdout.endsWith(u'a'));
    }

    // A tool that cannot be started has no exit status to report, so this case is an exception
    // where a failing script is a result.
    void missingToolThrows()
    {
        DefaultShellRunner runner;
        QVERIFY_THROWS_EXCEPTION(ProcessStartError,
                                 wait(runner.run(QStringLiteral("/nonexistent/tool"), {})));
    }

    void equality()
    {
        const ShellResult result {1, QStringLiteral("o"), QStringLiteral("e")};
        QCOMPARE(result, (ShellResult {1, QStringLiteral("o"), QStringLiteral("e")}));
        QVERIFY(!(result == ShellResult {2, QStringLiteral("o"), QStringLiteral("e")}));

        const QString tool = QStringLiteral("/usr/bin/tool");
        const ShellError ab(tool, {QStringLiteral("a"), QStringLiteral("b")}, result);
        QVERIFY(ab == ShellError(tool, {QStringLiteral("a"), QStringLiteral("b")}, result));
        // The same two arguments in the other order make a different error.
        QVERIFY(!(ab == ShellError(tool, {QStringLiteral("b"), QStringLiteral("a")}, result)));
    }

    void hardware()
    {
        // The kernel's answer, checked against Qt's independent reading.
        QCOMPARE(MacHardware::isAppleSilicon(), QSysInfo::currentCpuArchitecture() == u"arm64");
    }
};

QTEST_GUILESS_MAIN(ShellRunnerTest)
#include "tst_shell_runner.moc"
