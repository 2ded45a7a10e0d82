/*
 * Launches the voice process as a child program, ends it and keeps account of the process ids
 * still alive. start() builds the arguments and the environment, opens the log and makes the child
 * m_process; from then on its output runs through takeOutput() into the log, and its exit reaches
 * handleExit() by a queued call. Both stops first detach the child with detachForTermination(),
 * which clears m_process and keeps the pid of a live child in m_terminatingPIDs. That is how
 * handleExit() tells an exit nobody asked for, where m_process is still that child, from a
 * requested one.
 */
#include "voice/call/ZopProcessManager.h"

#include "engine/client/EngineEndpoint.h"
#include "platform/AppNotifications.h"
#include "platform/ChildProcess.h"
#include "platform/ClockSleep.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

VANTOR_DEFINE_LOG(lcZopProcess, "zop.process")

namespace vantor::voice {

QString resolvedAEC(const QString &aecInput, const QProcessEnvironment &environment)
{
    if (!aecInput.isEmpty())
        return aecInput;
    // Asks contains() and not for a non-empty value, so a variable set to nothing is returned as
    // it is and does not fall through to the default.
    if (environment.contains(QStringLiteral("ZOP_AEC")))
        return environment.value(QStringLiteral("ZOP_AEC"));
    return QStringLiteral("vpio");
}

// Each set input becomes two list entries, name and value, so values with spaces need no quoting.
// The executable path and the two persona fields of the inputs are not passed on here.
QStringList zopArguments(const ZopLaunchInputs &inputs, int port, const QString &daemonURL,
                         const QProcessEnvironment &environment)
{
    QStringList arguments {QStringLiteral("zop"), QStringLiteral("--control-port"),
                           QString::number(port), QStringLiteral("--daemon-url"), daemonURL};
    // Skipping the name together with an empty value keeps the pairs intact: a name left alone
    // would take the next option as its value.
    const auto option = [&arguments](const char *name, const QString &value) {
        if (!value.isEmpty())
            arguments << QString::fromLatin1(name) << value;
    };
    option("--provider", inputs.provider);
    option("--model", inputs.model);
    option("--voice", inputs.voice);
    option("--qwen-model", inputs.qwenModel);
    option("--qwen-voice", inputs.qwenVoice);
    option("--language", inputs.language);
    option("--agent", inputs.agent);
    option("--mic-device", inputs.micDevice);
    option("--speaker-device", inputs.speakerDevice);
    option("--audio-processing", inputs.audioProcessing);
    option("--aec", resolvedAEC(inputs.aec, environment));
    // The switch is one word with "=" and is present in both cases, so the child's own default
    // does not come into play.
    arguments << (inputs.bargeIn ? QStringLiteral("--barge-in=true")
                                 : QStringLiteral("--barge-in=false"));
    return arguments;
}

// A child ended by SIGKILL (9) reports 128 + 9 = 137, while one that returned 3 reports 3.
int terminationStatus(QProcess::ExitStatus exitStatus, int exitCode)
{
    // Qt reports the signal's number as the code of a crash exit.
    return exitStatus == QProcess::CrashExit ? 128 + exitCode : exitCode;
}

int pickFreeLoopbackPort()
{
    // Close-on-exec keeps the descriptor out of a program launched while the socket is open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to choose a free one; getsockname() then tells which, in network byte
    // order.
    address.sin_port = 0;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        socklen_t length = sizeof(address);
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

QString makeControlToken()
{
    // Eight words of four bytes give the 32 bytes. Their byte order does not matter, as they are
    // random.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

ZopProcessManager &ZopProcessManager::shared()
{
    // Never deleted, so the destructor does not run for this instance; at the end of the
    // application stopBlocking() is the call that ends its child.
    static auto *manager = new ZopProcessManager;
    return *manager;
}

ZopProcessManager::ZopProcessManager(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

ZopProcessManager::~ZopProcessManager()
{
    // A manager that goes leaves no voice process behind.
    const auto children = findChildren<QProcess *>();
    // Every child is created with the manager as its parent, so this finds the current one as well
    // as those already detached. The connections go first: waitForFinished() can emit finished(),
    // whose handler would then work on a manager that is being destroyed.
    for (QProcess *child : children) {
        child->disconnect(this);
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(1000);
        }
    }
}

QString ZopProcessManager::logFilePath()
{
    return platform::Paths::stateDir() + QStringLiteral("/zop.log");
}

QString ZopProcessManager::daemonURL()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(engine::enginePort());
}

void ZopProcessManager::setBaseEnvironment(const QProcessEnvironment &environment)
{
    // Read by the next start(); a child that is already running keeps the environment it was
    // given.
    m_baseEnvironment = environment;
}

bool ZopProcessManager::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QList<qint32> ZopProcessManager::voicePIDs() const
{
    QList<qint32> pids(m_terminatingPIDs.cbegin(), m_terminatingPIDs.cend());
    if (isRunning())
        pids.append(qint32(m_process->processId()));
    // unique() drops only equal neighbours, so the sort has to come first.
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    return pids;
}

// With child 4200 running and stopped child 4100 still alive, "pids" is [4100, 4200] and "pid" is
// 4200. Call it after m_process or m_terminatingPIDs has changed, since it reads both.
void ZopProcessManager::publishPIDs()
{
    QVariantList pids;
    for (const qint32 pid : voicePIDs())
        pids.append(int(pid));
    QVariantMap userInfo {{QStringLiteral("pids"), pids}};
    if (isRunning())
        userInfo.insert(QStringLiteral("pid"), int(m_process->processId()));
    Q_EMIT platform::AppNotifications::shared().vdZopPIDChanged(this, userInfo);
}

// Returns null on failure, which start() takes as "run without a log" and not as a reason to
// refuse the launch.
std::unique_ptr<QFile> ZopProcessManager::openLogFile()
{
    const QString path = logFilePath();
    if (!platform::Paths::ensurePrivateDir(QFileInfo(path).absolutePath())) {
        qCWarning(lcZopProcess).noquote()
                << "[ZopProcessManager] Failed to open Zop log: cannot create"
                << QFileInfo(path).absolutePath();
        return nullptr;
    }
    // One earlier generation is kept; older output goes.
    if (QFileInfo(path).size() > maxLogBytes) {
        // QFile::rename() does not overwrite, so the older generation has to be removed before the
        // current log can take its name.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    // It holds what the voice process prints: readable by the user alone.
    // A live log the running child's output is appended to as it comes, so
    // not a whole-file atomic write: what was written stays after a crash.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcZopProcess).noquote()
                << "[ZopProcessManager] Failed to open Zop log:" << file->errorString();
        return nullptr;
    }
    // The permissions given to open() apply only when it creates the file; this call narrows a log
    // that already existed.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file->write("\n--- Zop launch " + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()
                + " ---\n");
    file->flush();
    return file;
}

void ZopProcessManager::closeLog()
{
    if (m_logFile)
        m_logFile->close();
    m_logFile.reset();
}

// Blocks the caller until the child has started, for up to five seconds. m_process is set only
// after that, so a failed launch leaves no current child.
bool ZopProcessManager::start(const QString &executable, const ZopLaunchInputs &inputs, int port,
                              const QString &token)
{
    if (m_stopping) {
        qCWarning(lcZopProcess).noquote()
                << "[ZopProcessManager] Refusing to start Zop while a stop is in progress";
        return false;
    }
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            qCWarning(lcZopProcess).noquote()
                    << "[ZopProcessManager] Refusing to start a second Zop; existing pid="
                            + QString::number(m_process->processId());
            return false;
        }
        // A child that has exited; its exit handler has not run yet.
        m_process = nullptr;
        publishPIDs();
        closeLog();
    }

    const QProcessEnvironment base =
            m_baseEnvironment.value_or(QProcessEnvironment::systemEnvironment());
    auto *child = new QProcess(this);
    child->setProgram(executable);
    // Kept even when the launch then fails. The token is handed over in the environment and so
    // does not appear in this list.
    m_lastArguments = zopArguments(inputs, port, daemonURL(), base);
    child->setArguments(m_lastArguments);
    child->setWorkingDirectory(QDir::homePath());
    m_logFile = openLogFile();
    // What the child prints passes through the log's redaction on its way
    // to the file: it may quote its control token, signed links or keys.
    auto lines = std::make_shared<platform::RedactedLines>();
    if (m_logFile) {
        // The merged mode also serves as the mark by which takeOutput() knows that this child has
        // a log.
        child->setProcessChannelMode(QProcess::MergedChannels);
        connect(child, &QProcess::readyReadStandardOutput, this,
                [this, child, lines] { takeOutput(child, *lines, false); });
    } else {
        child->setStandardOutputFile(QProcess::nullDevice());
        child->setStandardErrorFile(QProcess::nullDevice());
    }
    child->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = base;
    if (!token.isEmpty())
        environment.insert(QStringLiteral("ZOP_CONTROL_TOKEN"), token);
    child->setProcessEnvironment(environment);
    // A voice process left by a crash would hold the microphone and its
    // trigger while the next run starts its own.
    platform::endWithThisProcess(*child);
    const QPointer<ZopProcessManager> self(this);
    connect(child, &QProcess::finished, this,
            [this, child, lines](int exitCode, QProcess::ExitStatus exitStatus) {
                takeOutput(child, *lines, true);
                const int status = terminationStatus(exitStatus, exitCode);
                qCInfo(lcZopProcess).noquote()
                        << "[ZopProcessManager] Zop exited status=" + QString::number(status);
                // The state changes once the signal's other listeners ran.
                QMetaObject::invokeMethod(
                        this, [this, child, status] { handleExit(child, status); },
                        Qt::QueuedConnection);
            });
    child->start();
    if (!child->waitForStarted(5000)) {
        qCWarning(lcZopProcess).noquote()
                << "[ZopProcessManager] Failed to start Zop: " + child->errorString();
        // Without this a late signal of the failed child could still reach the manager.
        child->disconnect(this);
        child->deleteLater();
        m_process = nullptr;
        closeLog();
        return false;
    }
    // pidOf() reads this property in the stops and in handleExit(), so it must be set before the
    // child becomes current.
    child->setProperty("zopPid", qint32(child->processId()));
    m_process = child;
    publishPIDs();
    qCInfo(lcZopProcess).noquote()
            << QStringLiteral("[ZopProcessManager] Started Zop pid=%1 port=%2")
                       .arg(child->processId())
                       .arg(port);
    return true;
}

// Clearing m_process makes handleExit() keep quiet about the exit and takeOutput() drop further
// output. Returns the pid because the caller needs it after the child object may be gone. Nothing
// is published here; that happens once the pid is removed.
qint32 ZopProcessManager::detachForTermination(QProcess *child)
{
    const qint32 pid = pidOf(child);
    m_process = nullptr;
    if (child->state() != QProcess::NotRunning && pid > 0)
        m_terminatingPIDs.insert(pid);
    closeLog();
    return pid;
}

void ZopProcessManager::forget(qint32 pid)
{
    // remove() is true only for a listed pid, so when both a stop and handleExit() get here for
    // one child, just the first publishes.
    if (m_terminatingPIDs.remove(pid))
        publishPIDs();
}

QCoro::Task<> ZopProcessManager::stop()
{
    m_stopping = true;
    const QPointer<ZopProcessManager> self(this);
    // A guarded pointer, because handleExit() can have the child deleted during one of the waits;
    // a null pointer then counts as gone.
    if (QPointer<QProcess> child = m_process.data()) {
        const qint32 pid = detachForTermination(child);
        if (child->state() == QProcess::NotRunning) {
            forget(pid);
        } else {
            child->terminate();
            bool gone = false;
            // Up to 20 checks of 100 ms, so about two seconds of m_clock's time. If the manager is
            // destroyed meanwhile, its children go with it, the loop ends on the null child, and
            // m_clock is not touched again.
            for (int wait = 0; wait < stopChecks && !gone; ++wait) {
                co_await platform::ClockSleep(m_clock, stopCheckMs);
                gone = !child || child->state() == QProcess::NotRunning;
            }
            if (!gone) {
                ::kill(pid_t(pid), SIGKILL);
                for (int wait = 0; wait < killChecks && !gone; ++wait) {
                    co_await platform::ClockSleep(m_clock, stopCheckMs);
                    gone = !child || child->state() == QProcess::NotRunning;
                }
            }
            // Past the last wait the exit handler removes the pid.
            if (gone && self)
                forget(pid);
        }
    }
    if (self)
        m_stopping = false;
}

void ZopProcessManager::stopBlocking()
{
    QProcess *child = m_process;
    if (!child)
        return;
    const qint32 pid = detachForTermination(child);
    if (child->state() == QProcess::NotRunning) {
        forget(pid);
        return;
    }
    child->terminate();
    for (int wait = 0; wait < stopChecks; ++wait) {
        // The state is asked first because waitForFinished() returns false for a process that has
        // already finished.
        if (child->state() == QProcess::NotRunning || child->waitForFinished(stopCheckMs)) {
            // The handler queued by finished() needs the event loop, which does not run during
            // this wait, so the pid is removed directly.
            forget(pid);
            return;
        }
    }
    if (child->state() != QProcess::NotRunning)
        ::kill(pid_t(pid), SIGKILL);
}

void ZopProcessManager::handleExit(QProcess *child, int status)
{
    // processId() reads 0 once the child is gone: the pid kept at its start.
    const bool listed = m_terminatingPIDs.remove(pidOf(child));
    if (m_process == child) {
        // Both are cleared before the signal: a listener that calls start() at once finds no
        // current child, and closing the log later would close the new child's.
        m_process = nullptr;
        closeLog();
        Q_EMIT platform::AppNotifications::shared().vdZopProcessExited(
                this, QVariantMap {{QStringLiteral("status"), status}});
        publishPIDs();
    } else if (listed) {
        publishPIDs();
    }
    child->deleteLater();
}

void ZopProcessManager::takeOutput(QProcess *child, platform::RedactedLines &lines, bool atEnd)
{
    if (child->processChannelMode() != QProcess::MergedChannels)
        return;
    // Read even when the text is dropped below, so that a detached child's output does not pile up
    // in the QProcess buffer.
    QByteArray out = lines.take(child->readAllStandardOutput());
    if (atEnd)
        out += lines.finish();
    // A stopped or replaced child's output no longer reaches the log.
    if (out.isEmpty() || m_process != child || !m_logFile)
        return;
    m_logFile->write(out);
    m_logFile->flush();
}

qint32 ZopProcessManager::pidOf(const QProcess *child)
{
    // A child without the property gives 0, which detachForTermination() does not list.
    return child->property("zopPid").toInt();
}

} // namespace vantor::voice
