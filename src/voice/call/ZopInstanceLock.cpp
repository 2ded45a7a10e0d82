#include "voice/call/ZopInstanceLock.h"

#include "platform/Paths.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::voice {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A pid file is a handful of bytes; anything far larger is not one.
constexpr qint64 maxLockFileBytes = 4096;

} // namespace

QString ZopInstanceLock::lockFilePath()
{
    static const QString path = platform::Paths::appDataDir() + QStringLiteral("/zop-owner.lock");
    return path;
}

ZopInstanceLock::ZopInstanceLock(QString lockPath)
    : m_lockPath(std::move(lockPath))
    , m_worker(std::make_unique<QThreadPool>())
{
    m_worker->setMaxThreadCount(1);
}

ZopInstanceLock::~ZopInstanceLock()
{
    m_worker->waitForDone();
    // A lock object that goes before the process does gives the lock up.
    std::lock_guard lock(m_mutex);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QCoro::Task<ZopInstanceLock::AcquireResult> ZopInstanceLock::acquire()
{
    co_return co_await QtConcurrent::run(m_worker.get(), [this] { return acquireNow(); });
}

int ZopInstanceLock::descriptor() const
{
    std::lock_guard lock(m_mutex);
    return m_descriptor;
}

ZopInstanceLock::AcquireResult ZopInstanceLock::acquireNow()
{
    std::lock_guard lock(m_mutex);
    if (m_descriptor >= 0)
        return AcquireResult::acquired();

    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        const int error = errno;
        return AcquireResult::failed(QStringLiteral("Could not create lock directory: ")
                                     + errnoText(error ? error : EACCES));
    }

    const QByteArray path = QFile::encodeName(m_lockPath);
    // Opening does not wait, and "held by another copy" is told apart from
    // every other failure: flock's EWOULDBLOCK is the only sign of an owner.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return AcquireResult::failed(QStringLiteral("Could not open lock file (errno %1: %2)")
                                             .arg(error)
                                             .arg(errnoText(error)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return AcquireResult::heldByOther(readOwnerPID(m_lockPath));
        return AcquireResult::failed(QStringLiteral("Could not open lock file (errno %1: %2)")
                                             .arg(error)
                                             .arg(errnoText(error)));
    }
    m_descriptor = fd;
    writeOwnerPID(fd);
    return AcquireResult::acquired();
}

void ZopInstanceLock::writeOwnerPID(int fd) const
{
    // Written in place on the locked descriptor: replacing the file would
    // give the next copy a new, unlocked file to lock. A failed write leaves
    // the lock held; only the owner's name in the file is lost.
    ::fchmod(fd, 0600);
    if (::ftruncate(fd, 0) != 0)
        return;
    const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n';
    if (::pwrite(fd, text.constData(), size_t(text.size()), 0) != qsizetype(text.size()))
        return;
    ::fsync(fd);
}

std::optional<qint32> ZopInstanceLock::readOwnerPID(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(maxLockFileBytes + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, size_t(text.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (filled > maxLockFileBytes)
        return std::nullopt;
    text.truncate(filled);
    return parseOwnerPID(text);
}

std::optional<qint32> ZopInstanceLock::parseOwnerPID(const QByteArray &raw)
{
    // Must be UTF-8 text; blanks and line ends around the number go.
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.isEmpty() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    qsizetype at = 0;
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        at = 1;
    }
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace vantor::voice
