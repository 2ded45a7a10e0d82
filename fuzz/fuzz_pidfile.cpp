// The engine's pid file as the supervisor reads it: written by the engine,
// or left behind half-written by one that crashed. Input: the file's bytes.
//
// Checked: the reader names a pid above 0 or nothing, never throws, and the
// pid it names is the number the text holds; the file the supervisor itself
// writes for that pid reads back as the same pid.
#include "FuzzInput.h"

#include "engine/supervisor/PidfileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

void write(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QDir::tempPath();
    // A static, so that the folder goes when the run ends.
    static QTemporaryDir dir(base + QStringLiteral("/vantor-fuzz-pidfile-XXXXXX"));
    folder = &dir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("daemon.pid"));
    write(path, data, size);
    const std::optional<qint32> pid = vantor::PidfileReader::read(path);
    if (!pid)
        return 0;
    if (*pid <= 0)
        __builtin_trap();
    // The text's own number, read by another rule: blanks around it, one
    // "+" at most in front.
    QString text = vantor::fuzz::text(data, size).trimmed();
    if (text.startsWith(u'+'))
        text.remove(0, 1);
    bool ok = false;
    if (text.toLongLong(&ok, 10) != *pid || !ok)
        __builtin_trap();

    const QString own = folder->filePath(QStringLiteral("own.pid"));
    vantor::PidfileReader::write(*pid, own);
    if (vantor::PidfileReader::read(own) != pid)
        __builtin_trap();
    return 0;
}
