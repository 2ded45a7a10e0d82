#pragma once

#include "platform/Clock.h"
#include "platform/RedactedLines.h"

#include <QCoroTask>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace vantor::voice {

// What one reconcile hands to the launch of the voice process. An empty text
// means that the input is not set.
struct ZopLaunchInputs
{
    QString executablePath;
    QString provider;
    QString model;
    QString voice;
    QString qwenModel;
    QString qwenVoice;
    QString language;
    QString agent;
    QString micDevice;
    QString speakerDevice;
    QString audioProcessing;
    QString personaSource;
    QString customPersona;
    bool bargeIn = true;
    // The desired echo cancellation; empty lets the launch choose.
    QString aec;

    bool operator==(const ZopLaunchInputs &) const = default;
};

// The echo cancellation a launch runs with: the input when set, else
// ZOP_AEC when the environment has it (an empty value means no "--aec" at
// all), else "vpio".
QString resolvedAEC(const QString &aecInput, const QProcessEnvironment &environment);

// The voice process's command line after the program: "zop", the control
// port, the engine's address, every set input with its option, "--aec" with
// the resolved mode when there is one, and the barge-in switch.
QStringList zopArguments(const ZopLaunchInputs &inputs, int port, const QString &daemonURL,
                         const QProcessEnvironment &environment);

// The status an exit reports: the exit code of a normal exit, 128 plus the
// signal number of a death by signal.
int terminationStatus(QProcess::ExitStatus exitStatus, int exitCode);

// A port on 127.0.0.1 that was free a moment ago; 0 when none could be had.
int pickFreeLoopbackPort();

// 32 bytes of the system's cryptographic random source as 64 lower-case hex
// digits.
QString makeControlToken();

// The single owner of the voice process: it starts the engine executable in
// its voice mode, stops it (politely, then by force), reports the exits it
// did not ask for and publishes the process ids of every voice process still
// alive, for the meeting recorder. GUI thread only.
class ZopProcessManager : public QObject
{
    Q_OBJECT

public:
    // How a stop waits: SIGTERM, up to this many checks this far apart, then
    // SIGKILL and up to killChecks more checks.
    static constexpr int stopChecks = 20;
    static constexpr int killChecks = 10;
    static constexpr int stopCheckMs = 100;
    // A log past this size is moved aside to "zop.log.1" before a launch.
    static constexpr qint64 maxLogBytes = 10 * 1024 * 1024;

    static ZopProcessManager &shared();

    // `clock`: the waits of the stop.
    explicit ZopProcessManager(platform::Clock &clock = platform::Clock::system(),
                               QObject *parent = nullptr);
    ~ZopProcessManager() override;

    // Launches `executable` with the inputs, the control port and the token
    // (set as ZOP_CONTROL_TOKEN). Refused, with a log line, while a stop is
    // in progress, while a voice process still runs, or when the program
    // does not start. True when a child was launched.
    bool start(const QString &executable, const ZopLaunchInputs &inputs, int port,
               const QString &token);
    // SIGTERM, then SIGKILL; returns when the child is gone or the waits are
    // used up. Never reports an exit.
    QCoro::Task<> stop();
    // The same for the end of the application: blocks for at most about two
    // seconds and returns right after a SIGKILL.
    void stopBlocking();

    QProcess *process() const { return m_process; }
    bool isRunning() const;
    bool isStopping() const { return m_stopping; }
    // The running child's pid and every stopped child whose exit is not seen
    // yet, ascending.
    QList<qint32> voicePIDs() const;
    // Posts vdZopPIDChanged: "pids", and "pid" while a child runs.
    void publishPIDs();

    // The log every child writes to: $XDG_STATE_HOME/run.morvane.quillmar/zop.log.
    static QString logFilePath();
    // The environment a child starts from (the application's by default).
    void setBaseEnvironment(const QProcessEnvironment &environment);
    // The engine's address handed to the child.
    static QString daemonURL();
    // The command line of the current child's launch.
    const QStringList &lastArguments() const { return m_lastArguments; }

private:
    static qint32 pidOf(const QProcess *child);
    qint32 detachForTermination(QProcess *child);
    void handleExit(QProcess *child, int status);
    // Removes `pid` once its child is gone; publishes when it was listed.
    void forget(qint32 pid);
    std::unique_ptr<QFile> openLogFile();
    void closeLog();
    // Reads what the child printed (all of it at its end) and appends it,
    // its secrets cut, to the log while the child is current.
    void takeOutput(QProcess *child, platform::RedactedLines &lines, bool atEnd);

    platform::Clock &m_clock;
    QPointer<QProcess> m_process;
    std::unique_ptr<QFile> m_logFile;
    QSet<qint32> m_terminatingPIDs;
    bool m_stopping = false;
    std::optional<QProcessEnvironment> m_baseEnvironment;
    QStringList m_lastArguments;
};

} // namespace vantor::voice
