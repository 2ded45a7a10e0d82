#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace vantor::platform {

// The application's "user defaults": a flat key-value store over QSettings,
// in an INI file that QSettings' IniFormat reads too. The file is written by
// our own writer, which checks that the bytes reached the disk: on a full
// disk the write fails and the old file stays, and the changes stay pending
// until a later write succeeds. Changes are written shortly after they are
// made (once for all the changes of one turn of the event loop), and a
// failure is told through writeFailed, so that the person can be told that
// their settings are not kept. Keys are stored verbatim. "/" and "\" would make QSettings create
// groups or mangle the key, and keys may carry user text (an e-mail address, a folder), so both are
// escaped ("%" too, to keep the escape reversible); no key ever creates a group.
class Defaults : public QObject
{
    Q_OBJECT

public:
    // The process-wide store in the application's configuration folder.
    static Defaults &standard();

    // A store in its own file (tests, or a second suite of keys).
    explicit Defaults(const QString &filePath, QObject *parent = nullptr);
    ~Defaults() override;

    QString filePath() const;

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    std::optional<QString> string(const QString &key) const;
    bool boolValue(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    double number(const QString &key, double fallback = 0) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Every stored key, unescaped.
    QStringList keys() const;
    // Writes pending changes to disk. False (and a log line) when they could
    // not be written, the disk being full for one: the file keeps its old
    // contents and the changes stay pending for the next write.
    bool sync();

    static QString escapeKey(const QString &key);
    static QString unescapeKey(const QString &stored);

    // Why the settings could not be written.
    struct WriteFailure
    {
        // The system's error number; 0 when none is known.
        int code = 0;
        // The system's words for it, or what could not be done.
        QString reason;
    };
    // Whether the last write failed (the changes since are not on disk), and why.
    bool isWriteFailing() const { return m_writeFailure.has_value(); }
    std::optional<WriteFailure> writeFailure() const { return m_writeFailure; }

Q_SIGNALS:
    // Emitted after a key was set to a different value or removed.
    void changed(const QString &key);
    // A write failed after the last one succeeded (or as the first one of
    // this store): emitted once for a run of failed writes. Each later
    // change tries again; one that succeeds ends the run, and the next
    // failure is told again.
    void writeFailed(const vantor::platform::Defaults::WriteFailure &failure);
    // The changes that could not be written are on disk now.
    void writtenAgain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteWritten();

    std::unique_ptr<QSettings> m_settings;
    std::optional<WriteFailure> m_writeFailure;
    bool m_changedSinceSync = false;
};

} // namespace vantor::platform
