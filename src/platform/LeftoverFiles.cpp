#include "platform/LeftoverFiles.h"

#include "platform/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcLeftoverFiles, "files")

namespace {

// The random part of an atomic write's temporary file name.
constexpr qsizetype kUniqueSuffixLength = 6;

bool isLeftoverName(QStringView name, QStringView prefix)
{
    if (name.size() != prefix.size() + kUniqueSuffixLength || !name.startsWith(prefix))
        return false;
    for (const QChar c : name.sliced(prefix.size())) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

} // namespace

QStringList removeLeftoverTemporaryFiles(const QString &filePath)
{
    const QFileInfo target(filePath);
    const QString prefix = target.fileName() + u'.';
    QStringList removed;
    if (target.fileName().isEmpty())
        return removed;
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isLeftoverName(it.fileName(), prefix))
            continue;
        QFile file(path);
        if (file.remove()) {
            removed.append(path);
            qCInfo(lcLeftoverFiles).noquote()
                    << LogLine(QStringLiteral("files"),
                               QStringLiteral("removed temporary file of an unfinished write"))
                               .kv(u"path", path)
                               .text();
        } else {
            qCWarning(lcLeftoverFiles).noquote()
                    << LogLine(QStringLiteral("files"),
                               QStringLiteral(
                                       "cannot remove temporary file of an unfinished write"))
                               .kv(u"path", path)
                               .kv(u"reason", file.errorString())
                               .text();
        }
    }
    return removed;
}

} // namespace vantor::platform
