/*
 * Looks up a resource by name under two fixed roots, the first match winning, and turns an image's
 * path into a URL.
 */
#include "design/theme/DesignBundle.h"

#include <QFile>

namespace vantor::design {

namespace {
const QString kBundleRoot = QStringLiteral(":/Vantor/Design/bundle/");
const QString kFontRoot = QStringLiteral(":/Vantor/Design/fonts/");
} // namespace

QString DesignBundle::path(const QString &name, const QString &extension)
{
    for (const QString &root : {kBundleRoot, kFontRoot}) {
        const QString candidate = root + name + u'.' + extension;
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

QUrl DesignBundle::imageUrl(const QString &name)
{
    const QString file = path(name, QStringLiteral("svg"));
    if (file.isEmpty())
        return {};
    // The path already starts with a colon, so putting the scheme in front gives "qrc:/...".
    return QUrl(QStringLiteral("qrc") + file);
}

} // namespace vantor::design
