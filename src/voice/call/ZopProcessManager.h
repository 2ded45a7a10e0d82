#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>

namespace vantor::voice {

// Owner of the voice process. Voice calls do not start one yet; `stop` ends
// whatever process has been adopted, boundedly.
class ZopProcessManager : public QObject
{
    Q_OBJECT

public:
    // How `stop` waits: this many checks this far apart, then SIGKILL.
    static constexpr int stopChecks = 20;
    static constexpr int stopCheckMs = 100;

    static ZopProcessManager &shared();

    explicit ZopProcessManager(QObject *parent = nullptr);

    // The running voice process (none: nothing to stop).
    void adopt(QProcess *process);
    QProcess *process() const { return m_process; }

    // Sends terminate, waits at most stopChecks * stopCheckMs for the
    // process to end and kills it when it still runs. Returns without
    // waiting further.
    void stop();
    int stopCalls() const { return m_stopCalls; }

private:
    QPointer<QProcess> m_process;
    int m_stopCalls = 0;
};

} // namespace vantor::voice
