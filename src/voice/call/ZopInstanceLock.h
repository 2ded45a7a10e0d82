#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class QThreadPool;

namespace vantor::voice {

// One voice owner per user: an exclusive, non-blocking advisory lock
// (flock) on a small file in the application's data folder, which also
// holds the owner's pid so that a waiting copy can name it. The lock is
// never released while the process runs; the kernel drops it when the
// process ends, however it ends, and close-on-exec keeps child processes
// from inheriting it.
class ZopInstanceLock
{
public:
    struct AcquireResult
    {
        enum class Kind { heldByOther, failed, acquired };
        Kind kind = Kind::failed;
        // heldByOther: the pid in the file, when it reads as one.
        std::optional<qint32> ownerPID;
        // failed: why.
        QString message;

        static AcquireResult acquired() { return {Kind::acquired, {}, {}}; }
        static AcquireResult heldByOther(std::optional<qint32> pid)
        {
            return {Kind::heldByOther, pid, {}};
        }
        static AcquireResult failed(QString message)
        {
            return {Kind::failed, {}, std::move(message)};
        }
        bool operator==(const AcquireResult &) const = default;
    };

    // <data folder>/zop-owner.lock.
    static QString lockFilePath();

    explicit ZopInstanceLock(QString lockPath);
    ~ZopInstanceLock();
    ZopInstanceLock(const ZopInstanceLock &) = delete;
    ZopInstanceLock &operator=(const ZopInstanceLock &) = delete;

    const QString &lockPath() const { return m_lockPath; }

    // The attempt, run on the lock's own worker thread, one at a time.
    QCoro::Task<AcquireResult> acquire();
    // The same attempt on the calling thread.
    AcquireResult acquireNow();
    // The descriptor that holds the lock; -1 while it is not held.
    int descriptor() const;

    // The pid the file at `path` names: decimal, blanks and line ends around
    // it allowed, an optional sign; anything else (or an unreadable file)
    // gives none.
    static std::optional<qint32> readOwnerPID(const QString &path);
    static std::optional<qint32> parseOwnerPID(const QByteArray &text);

private:
    void writeOwnerPID(int fd) const;

    QString m_lockPath;
    mutable std::mutex m_mutex;
    int m_descriptor = -1;
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace vantor::voice
