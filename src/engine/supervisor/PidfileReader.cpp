#include "engine/supervisor/PidfileReader.h"

#include "core/Text.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <signal.h>

namespace vantor::PidfileReader {

namespace {
// A pid file holds a few digits; anything much larger is not one.
constexpr qint64 maxPidfileBytes = 4096;
} // namespace

std::optional<qint32> read(const QString &path)
{
    const std::optional<QByteArray> bytes = platform::readFileUpTo(path, maxPidfileBytes);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = text::strictUtf8(*bytes);
    if (!text)
        return std::nullopt;
    QStringView digits = QStringView(*text).trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative || value == 0 || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

bool isAlive(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void write(qint32 pid, const QString &path)
{
    // The save file is renamed over the old pid file, so a reader sees the
    // old pid or the new one, never no file.
    platform::writeFileAtomically(path, QByteArray::number(pid) + '\n');
}

} // namespace vantor::PidfileReader
