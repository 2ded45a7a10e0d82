#include "platform/Defaults.h"

#include "platform/SystemError.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SettingsIni.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcDefaults, "defaults")

namespace {

Defaults *standardInstance = nullptr;

// Why the last settings write on this thread failed, for the log line and
// the person: the system's words and its error number (0 when none).
thread_local QString lastWriteFailure;
thread_local int lastWriteErrno = 0;

QString fileNameOf(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? file->fileName() : QString();
}

bool readSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    const ParsedSettings parsed = parseSettingsIni(device.readAll());
    map = parsed.values;
    if (parsed.skippedLines > 0) {
        qCWarning(lcDefaults).noquote()
                << LogLine(QStringLiteral("defaults"), QStringLiteral("skipped unreadable lines"))
                           .kv(u"path", fileNameOf(device))
                           .kv(u"count", parsed.skippedLines)
                           .text();
    }
    // Always true: QSettings drops every key of a read that reports failure,
    // and the next write would then lose them for good.
    return true;
}

// QSettings hands over its own save file, opened buffered; with Qt 6.4 the
// error of the flush in its commit() is lost and a short or empty file is
// moved into place. So the bytes go straight to the file's descriptor here,
// past Qt's buffer, and are synced: a full disk fails the write with its
// reason, and QSettings then keeps the old file (and the changes).
bool writeSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = serializeSettingsIni(map);
    const auto failed = [](const QString &reason, int code = 0) {
        lastWriteFailure = reason;
        lastWriteErrno = code;
        return false;
    };
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || file->handle() < 0) {
        if (device.write(bytes) != bytes.size())
            return failed(device.errorString());
        return true;
    }
    if (SimulatedFullDisk::covers(file->fileName()))
        return failed(systemErrorText(ENOSPC), ENOSPC);
    const int fd = file->handle();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            return failed(systemErrorText(code), code);
        }
        done += written;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        return failed(systemErrorText(code), code);
    }
    return true;
}

// Why nothing could be written into the settings' folder when QSettings gave
// up before our writer ran (its lock file or its save file could not be
// made): a file of one byte is made there and removed. 0 when it can be.
int folderWriteError(const QString &settingsPath)
{
    if (SimulatedFullDisk::covers(settingsPath))
        return ENOSPC;
    const QFileInfo settings(settingsPath);
    if (settings.exists() && ::access(QFile::encodeName(settingsPath).constData(), W_OK) != 0)
        return errno;
    const QByteArray probe =
            QFile::encodeName(settings.absolutePath() + QStringLiteral("/.defaults-probe-")
                              + QString::number(::getpid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    const ssize_t written = ::write(fd, "x", 1);
    if (written != 1)
        error = written < 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return error;
}

QSettings::Format settingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
            QStringLiteral("ini"), readSettings, writeSettings, Qt::CaseSensitive);
    return format;
}

// The shared store lives until the process ends and is never destroyed, so
// QSettings' own deferred write may never run: a value set just before the
// application quits would be lost. Write it out when the application goes.
void syncStandardDefaults()
{
    if (standardInstance)
        standardInstance->sync();
}

} // namespace

Defaults &Defaults::standard()
{
    static Defaults *instance = [] {
        standardInstance = new Defaults(Paths::appConfigDir() + QStringLiteral("/defaults.ini"));
        qAddPostRoutine(syncStandardDefaults);
        return standardInstance;
    }();
    return *instance;
}

Defaults::Defaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(filePath, settingsFormat()))
{
    // QSettings writes changes on its own a turn of the event loop after
    // they were made, and keeps to itself whether that worked: the write is
    // made here instead, where its outcome is seen.
    m_settings->installEventFilter(this);
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcDefaults).noquote()
                << LogLine(QStringLiteral("defaults"), QStringLiteral("cannot read settings"))
                           .kv(u"path", filePath)
                           .text();
    }
}

Defaults::~Defaults()
{
    // QSettings would write pending changes here too, but without a word
    // when that fails.
    sync();
}

QString Defaults::filePath() const
{
    return m_settings->fileName();
}

QString Defaults::escapeKey(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString Defaults::unescapeKey(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).mid(i + 1, 2);
            if (code == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
            if (code.compare(u"2F", Qt::CaseInsensitive) == 0) {
                out += u'/';
                i += 2;
                continue;
            }
            if (code.compare(u"5C", Qt::CaseInsensitive) == 0) {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

bool Defaults::contains(const QString &key) const
{
    return m_settings->contains(escapeKey(key));
}

QVariant Defaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(escapeKey(key), fallback);
}

std::optional<QString> Defaults::string(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

bool Defaults::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    // The INI format reads booleans back as the texts "true" and "false".
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == u"true")
            return true;
        if (s == u"false")
            return false;
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        return ok ? n != 0 : fallback;
    }
    return v.toBool();
}

qint64 Defaults::integer(const QString &key, qint64 fallback) const
{
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    return ok ? n : fallback;
}

double Defaults::number(const QString &key, double fallback) const
{
    bool ok = false;
    const double n = value(key).toDouble(&ok);
    return ok ? n : fallback;
}

void Defaults::setValue(const QString &key, const QVariant &newValue)
{
    const QString stored = escapeKey(key);
    if (m_settings->contains(stored) && m_settings->value(stored) == newValue)
        return;
    m_settings->setValue(stored, newValue);
    m_changedSinceSync = true;
    Q_EMIT changed(key);
}

void Defaults::remove(const QString &key)
{
    const QString stored = escapeKey(key);
    if (!m_settings->contains(stored))
        return;
    m_settings->remove(stored);
    m_changedSinceSync = true;
    Q_EMIT changed(key);
}

QStringList Defaults::keys() const
{
    QStringList out;
    const QStringList stored = m_settings->allKeys();
    out.reserve(stored.size());
    for (const QString &k : stored)
        out.append(unescapeKey(k));
    return out;
}

bool Defaults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_settings.get() && event->type() == QEvent::UpdateRequest) {
        // What QSettings would do now (its sync() also ends the wait for
        // the next change), with the outcome told; nothing when the changes
        // were written since they were asked for.
        if (m_changedSinceSync)
            sync();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool Defaults::sync()
{
    m_changedSinceSync = false;
    lastWriteFailure.clear();
    lastWriteErrno = 0;
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError) {
        noteWritten();
        return true;
    }
    // QSettings keeps its first error for good, so after one failure it
    // cannot tell this write's outcome. Another object on the same file
    // shares the unsaved changes, writes them once more as it opens, and
    // reports only that attempt.
    if (QSettings(m_settings->fileName(), settingsFormat()).status() == QSettings::NoError) {
        noteWritten();
        return true;
    }
    WriteFailure failure {lastWriteErrno, lastWriteFailure};
    if (failure.reason.isEmpty()) {
        failure.code = folderWriteError(m_settings->fileName());
        failure.reason = failure.code != 0 ? systemErrorText(failure.code)
                                           : QStringLiteral("cannot lock, read or create the file");
    }
    qCWarning(lcDefaults).noquote()
            << LogLine(QStringLiteral("defaults"), QStringLiteral("cannot write settings"))
                       .kv(u"path", m_settings->fileName())
                       .kv(u"reason", failure.reason)
                       .text();
    const bool firstOfRun = !m_writeFailure;
    m_writeFailure = failure;
    if (firstOfRun)
        Q_EMIT writeFailed(failure);
    return false;
}

void Defaults::noteWritten()
{
    if (!m_writeFailure)
        return;
    m_writeFailure.reset();
    qCInfo(lcDefaults).noquote() << LogLine(QStringLiteral("defaults"),
                                            QStringLiteral("settings written again"))
                                            .kv(u"path", m_settings->fileName())
                                            .text();
    Q_EMIT writtenAgain();
}

} // namespace vantor::platform
