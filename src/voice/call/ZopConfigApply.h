#pragma once

#include "engine/client/ConfigClients.h"
#include "engine/records/ZopConfig.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonManager;
}

namespace vantor::voice {

// One apply's outcome, awaited by its caller and by the apply after it.
class ZopConfigApplyJob : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    std::optional<ReloadResponse> response;
    std::exception_ptr error;

    void finish();
    QCoro::Task<> wait();

Q_SIGNALS:
    void finished();
};

// Writes voice configurations into the engine strictly one after another:
// each apply patches {"zop": <config>} and then reloads, and starts only once
// the apply before it has finished, whatever its outcome, in the order the
// calls arrived. A caller that stops waiting does not stop its apply.
class ZopConfigApplyCoordinator
{
public:
    explicit ZopConfigApplyCoordinator(std::shared_ptr<ZopConfigApplying> client);
    ~ZopConfigApplyCoordinator();

    // The engine's answer to the reload, or the patch's or reload's error.
    QCoro::Task<ReloadResponse> apply(ZopConfig config);

private:
    using Job = ZopConfigApplyJob;
    static QCoro::Task<> run(std::shared_ptr<Job> previous, std::shared_ptr<Job> job,
                             std::shared_ptr<ZopConfigApplying> client, ZopConfig config);

    std::shared_ptr<ZopConfigApplying> m_client;
    std::shared_ptr<Job> m_pending;
};

// The settings were stored and loaded, but the engine did not come back
// after the restart the reload asked for.
class ZopConfigApplyError : public vantor::Error
{
public:
    enum class Kind { daemonRestartFailed };
    explicit ZopConfigApplyError(Kind kind = Kind::daemonRestartFailed);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Where the settings panes apply a voice configuration: the shared
// coordinator, the engine restart when the reload asks for it (and a
// supervisor is given), then vdZopConfigChanged. A failed patch or reload
// is thrown at once, with no restart and no notification; a failed restart
// is announced and then thrown as daemonRestartFailed.
namespace ZopConfigApplier {

using Failure = ZopConfigApplyError;

// The coordinator of the application, over an engine client on the engine
// endpoint; made on first use.
ZopConfigApplyCoordinator &sharedCoordinator();

QCoro::Task<> apply(ZopConfig config, DaemonManager *daemonManager);

// The same steps with the coordinator and the restart given (none: a
// restart request is not acted on). The restart yields whether the engine
// came back.
using Restart = std::function<QCoro::Task<bool>()>;
QCoro::Task<> apply(ZopConfig config, ZopConfigApplyCoordinator &coordinator, Restart restart);

} // namespace ZopConfigApplier

} // namespace vantor::voice
