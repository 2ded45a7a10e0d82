#include "engine/helper/SHA256Verifier.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace vantor {

SHA256Verifier::MismatchError::MismatchError(QString expected, QString actual)
    : Error(QStringLiteral("The download's checksum does not match: expected %1, got %2")
                    .arg(expected, actual))
    , m_expected(std::move(expected))
    , m_actual(std::move(actual))
{
}

QString SHA256Verifier::sha256Blocking(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(path, file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), kChunkSize);
        if (read < 0)
            throw FileReadError(path, file.errorString());
        if (read == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), read));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<QString> SHA256Verifier::sha256(QString path)
{
    struct Outcome
    {
        QString digest;
        std::exception_ptr error;
    };
    // The read error crosses the thread as a value; the future is named
    // before it is awaited (GCC 12 mishandles temporaries in co_await).
    QFuture<Outcome> computed = QtConcurrent::run([path]() -> Outcome {
        try {
            return {sha256Blocking(path), nullptr};
        } catch (...) {
            return {QString(), std::current_exception()};
        }
    });
    Outcome outcome = co_await computed;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return outcome.digest;
}

QCoro::Task<> SHA256Verifier::verify(QString path, QString expected)
{
    QCoro::Task<QString> computing = sha256(path);
    const QString actual = co_await computing;
    const QString wanted = expected.toLower();
    if (actual != wanted)
        throw MismatchError(wanted, actual);
}

} // namespace vantor
