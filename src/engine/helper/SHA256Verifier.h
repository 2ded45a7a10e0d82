#pragma once

#include "platform/Error.h"

#include <QCoroTask>
#include <QString>

namespace vantor {

// A file could not be opened or read.
class FileReadError : public Error
{
public:
    FileReadError(QString path, QString reason)
        : Error(QStringLiteral("Cannot read %1: %2").arg(path, reason))
        , m_path(std::move(path))
    {
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// SHA-256 digests of files, computed off the calling thread in bounded memory.
class SHA256Verifier
{
public:
    static constexpr qint64 kChunkSize = 1024 * 1024;

    class MismatchError : public Error
    {
    public:
        MismatchError(QString expected, QString actual);
        // The expected digest, lower-cased but otherwise as given.
        const QString &expected() const { return m_expected; }
        const QString &actual() const { return m_actual; }
        bool operator==(const MismatchError &other) const
        {
            return m_expected == other.m_expected && m_actual == other.m_actual;
        }

    private:
        QString m_expected;
        QString m_actual;
    };

    // 64 lower-case hexadecimal characters. Throws FileReadError. Runs on a
    // pool thread; the caller's event loop keeps running.
    static QCoro::Task<QString> sha256(QString path);
    // The same computation, on the calling thread.
    static QString sha256Blocking(const QString &path);
    // Throws FileReadError, or MismatchError when the file's digest differs
    // from `expected` lower-cased (nothing else is normalised).
    static QCoro::Task<> verify(QString path, QString expected);
};

} // namespace vantor
