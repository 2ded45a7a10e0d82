// The supervisor's helpers: executable lookup, the command runner, the login
// shell's environment and the clean-ups after a stop.
#include "core/Text.h"
#include "engine/supervisor/BinaryLocator.h"
#include "engine/supervisor/DaemonManager.h"
#include "engine/supervisor/DaemonManagerError.h"
#include "engine/supervisor/DaemonPaths.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessScan.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

VANTOR_DEFINE_LOG(lcSupervisorCommands, "engine-supervisor")

namespace vantor {

namespace {

// Runs `executable` to its end; the raw standard output when collected.
QCoro::Task<QByteArray> runRaw(QString executable, QStringList arguments, bool collectOutput,
                               int timeLimitMs)
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!collectOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw ProcessStartError(process.errorString());
    if (process.state() != QProcess::NotRunning) {
        if (timeLimitMs > 0) {
            auto finishing =
                    qCoro(&process, &QProcess::finished, std::chrono::milliseconds(timeLimitMs));
            const auto finished = co_await finishing;
            if (!finished) {
                process.kill();
                process.waitForFinished(1000);
                throw DaemonManagerError::timedOut(timeLimitMs);
            }
        } else {
            auto finishing = qCoro(&process, &QProcess::finished);
            co_await finishing;
        }
    }
    const int status = process.exitCode();
    if (process.exitStatus() != QProcess::NormalExit || status != 0)
        throw DaemonManagerError::processFailed(status == 0 ? -1 : status);
    co_return collectOutput ? process.readAllStandardOutput() : QByteArray();
}

} // namespace

QCoro::Task<std::optional<QString>> DaemonManager::findBinary()
{
    const BinaryLocator locator = BinaryLocator::standard();
    QCoro::Task<std::optional<QString>> found = locator.find();
    co_return co_await found;
}

QCoro::Task<std::optional<QString>> DaemonManager::runCommand(QString executable,
                                                              QStringList arguments,
                                                              bool collectOutput, int timeLimitMs)
{
    const QByteArray output = co_await runRaw(executable, arguments, collectOutput, timeLimitMs);
    if (!collectOutput)
        co_return std::nullopt;
    const std::optional<QString> text = text::strictUtf8(output);
    if (!text)
        co_return std::nullopt;
    co_return text->trimmed();
}

QString DaemonManager::loginShell()
{
    const QString shell = qEnvironmentVariable("SHELL");
    if (!shell.isEmpty())
        return shell;
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_shell && *entry->pw_shell)
        return QString::fromLocal8Bit(entry->pw_shell);
    return QStringLiteral("/bin/sh");
}

QMap<QString, QString> DaemonManager::applicationEnvironment()
{
    QMap<QString, QString> map;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        map.insert(name, environment.value(name));
    return map;
}

QMap<QString, QString> DaemonManager::mergeEnvironment(QMap<QString, QString> base,
                                                       const QString &output, QChar separator)
{
    for (const QStringView entry : QStringView(output).split(separator)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals <= 0)
            continue;
        base.insert(entry.left(equals).toString(), entry.mid(equals + 1).toString());
    }
    return base;
}

QCoro::Task<QMap<QString, QString>> DaemonManager::loginShellEnvironment(int timeLimitMs)
{
    QMap<QString, QString> own = applicationEnvironment();
    const QString shell = loginShell();
    // NUL-separated, so values holding line breaks arrive whole.
    const QStringList arguments {QStringLiteral("-l"), QStringLiteral("-c"),
                                 QStringLiteral("env -0")};
    QByteArray output;
    try {
        output = co_await runRaw(shell, arguments, true, timeLimitMs);
    } catch (const std::exception &error) {
        qCInfo(lcSupervisorCommands).noquote()
                << platform::LogLine(QStringLiteral("engine-supervisor"),
                                     QStringLiteral("login shell environment unavailable"))
                           .kv(u"shell", shell)
                           .kv(u"error", QString::fromUtf8(error.what()));
        co_return own;
    }
    const std::optional<QString> text = text::strictUtf8(output);
    if (!text)
        co_return own;
    co_return mergeEnvironment(std::move(own), *text, QChar(u'\0'));
}

QCoro::Task<> DaemonManager::unloadLegacyLaunchAgent()
{
    // Nothing was ever registered with a service manager on this system, so
    // there is nothing to unload; say so once.
    static bool logged = false;
    if (!logged) {
        logged = true;
        qCInfo(lcSupervisorCommands).noquote()
                << platform::LogLine(QStringLiteral("engine-supervisor"),
                                     QStringLiteral("no legacy launch agent on this system"));
    }
    co_return;
}

QString DaemonManager::chromeCDPProfileDir()
{
    return platform::Paths::engineHome() + QStringLiteral("/chrome-cdp");
}

QString DaemonManager::qztExecutablePath()
{
    return DaemonPaths::appSupportDirectory() + QStringLiteral("/Helpers/qzt/qzt");
}

void DaemonManager::killChromeCDPProcesses()
{
    // Only the user's own processes that were given exactly this profile.
    const QByteArray argument = "--user-data-dir=" + chromeCDPProfileDir().toLocal8Bit();
    platform::terminateProcesses(platform::userProcessesWithArgument(argument), -1);
}

void DaemonManager::killQztServeProcesses()
{
    // Only the user's own processes running the installed helper itself; a
    // second to shut down cleanly before they are killed.
    platform::terminateProcesses(platform::userProcessesRunning(qztExecutablePath()), 1000);
}

bool DaemonManager::isDadezizRPCEnabled()
{
    return !(qEnvironmentVariableIsSet("VANTOR_DADEZIZ_RPC")
             && qEnvironmentVariable("VANTOR_DADEZIZ_RPC") == QLatin1String("0"));
}

void DaemonManager::prepareSocketDirectory(const QString &socketPath)
{
    const QString folder = QFileInfo(socketPath).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace vantor
