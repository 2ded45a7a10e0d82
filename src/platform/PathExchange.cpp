#include "platform/PathExchange.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace vantor::platform {

namespace {

bool pathExists(const QString &path)
{
    // A dangling link still occupies the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString systemReason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

void exchangeIntoPlace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (!pathExists(to)) {
        if (::rename(source.constData(), target.constData()) != 0)
            throw PathExchangeError(
                    QStringLiteral("Cannot move %1 to %2: %3").arg(from, to, systemReason()));
        return;
    }
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE)
        == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        throw PathExchangeError(QStringLiteral("Cannot replace %1: %2").arg(to, systemReason()));
    // File systems without the exchange: move the old one aside, then the
    // new one in, and put the old one back if that fails.
    const QString aside = from + QStringLiteral(".previous");
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(target.constData(), asideName.constData()) != 0)
        throw PathExchangeError(QStringLiteral("Cannot move %1 aside: %2").arg(to, systemReason()));
    if (::rename(source.constData(), target.constData()) != 0) {
        const QString reason = systemReason();
        ::rename(asideName.constData(), target.constData());
        throw PathExchangeError(QStringLiteral("Cannot move %1 to %2: %3").arg(from, to, reason));
    }
}

} // namespace vantor::platform
