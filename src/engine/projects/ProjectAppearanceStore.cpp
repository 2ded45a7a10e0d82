/*
 * Keeps two string maps in memory, icon names and colour texts by project id, and mirrors them
 * into the settings. Stored strings are interpreted at lookup, so an unknown icon name or an
 * unreadable colour stays in its map and merely yields the fallback. The per-project setters
 * change the map, emit the signal and then write; the whole-map setters stop at the signal.
 */
#include "engine/projects/ProjectAppearanceStore.h"

#include "engine/projects/ProjectThemeColor.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vantor {

VANTOR_DEFINE_LOG(lcProjectAppearance, "projects.appearance")

ProjectAppearanceStore::ProjectAppearanceStore(platform::Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // A key absent from the settings becomes an empty text and so an empty map: each project then
    // shows the folder icon and its theme colour.
    m_iconNames = parseMap(m_defaults.string(iconKey.toString()).value_or(QString()));
    m_customColors = parseMap(m_defaults.string(customColorKey.toString()).value_or(QString()));
}

ProjectAppearanceStore &ProjectAppearanceStore::shared()
{
    static ProjectAppearanceStore store(platform::Defaults::standard());
    return store;
}

QHash<QString, QString> ProjectAppearanceStore::parseMap(const QString &text)
{
    QHash<QString, QString> map;
    // Empty text is not valid JSON either; returning here gives the same empty map without a
    // parse.
    if (text.isEmpty())
        return map;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One odd entry must not cost every other project its appearance.
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
    }
    return map;
}

QString ProjectAppearanceStore::mapText(const QHash<QString, QString> &map)
{
    // QJsonObject keeps its keys sorted, so equal maps give equal text whatever the hash order,
    // for example {"p1":"star","p2":"leaf"}.
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void ProjectAppearanceStore::setIconNamesByProjectID(const QHash<QString, QString> &map)
{
    // Assigning equal contents ends here, so a listener that assigns back what it has just read
    // sets off no further signal.
    if (map == m_iconNames)
        return;
    m_iconNames = map;
    Q_EMIT iconNamesChanged();
}

void ProjectAppearanceStore::setCustomColorHexByProjectID(const QHash<QString, QString> &map)
{
    if (map == m_customColors)
        return;
    m_customColors = map;
    Q_EMIT customColorsChanged();
}

ProjectIcon ProjectAppearanceStore::icon(const QString &projectID) const
{
    const auto it = m_iconNames.constFind(projectID);
    if (it == m_iconNames.constEnd())
        return ProjectIcon::folder;
    // A name that matches no icon falls back to folder as well; the stored entry itself is left as
    // it is.
    return ProjectIcons::fromRawValue(*it).value_or(ProjectIcon::folder);
}

std::optional<QString> ProjectAppearanceStore::customColorHex(const QString &projectID) const
{
    const auto it = m_customColors.constFind(projectID);
    if (it == m_customColors.constEnd())
        return std::nullopt;
    const auto value = ProjectThemeColor::parseHex(*it);
    if (!value)
        return std::nullopt;
    // The text is rebuilt from the parsed number, so a stored "ff8800" comes back as "#FF8800";
    // the padding keeps leading zeros, as in "#0000FF".
    return QString::asprintf("#%06X", *value);
}

QColor ProjectAppearanceStore::color(const QString &projectID,
                                     const std::optional<QString> &themeColorName) const
{
    const auto it = m_customColors.constFind(projectID);
    if (it != m_customColors.constEnd()) {
        // An unreadable entry falls through to the theme colour. The parsed value has no alpha
        // bits, which fromRgb ignores, giving an opaque colour.
        if (const auto value = ProjectThemeColor::parseHex(*it))
            return QColor::fromRgb(*value);
    }
    return ProjectThemeColor::colorOfName(themeColorName.value_or(QString()));
}

void ProjectAppearanceStore::setIcon(ProjectIcon icon, const QString &projectID)
{
    const QString raw = ProjectIcons::rawValue(icon);
    const auto it = m_iconNames.constFind(projectID);
    // A missing entry does not count as folder here: choosing folder for a project without one
    // stores and writes "folder".
    if (it != m_iconNames.constEnd() && *it == raw)
        return;
    m_iconNames.insert(projectID, raw);
    // The map is already changed when listeners run, while the settings still hold the old text
    // until the write below.
    Q_EMIT iconNamesChanged();
    write(iconKey, m_iconNames);
}

void ProjectAppearanceStore::setCustomColor(const std::optional<QString> &hexText,
                                            const QString &projectID)
{
    // A missing text and an unreadable one both end up as no value and share the clearing path
    // below.
    const auto value = hexText ? ProjectThemeColor::parseHex(*hexText) : std::nullopt;
    if (value) {
        const QString normalised = QString::asprintf("#%06X", *value);
        const auto it = m_customColors.constFind(projectID);
        // The comparison uses the normalised form, so a stored "#ff8800" counts as different from
        // "#FF8800" and is replaced.
        if (it != m_customColors.constEnd() && *it == normalised)
            return;
        m_customColors.insert(projectID, normalised);
        Q_EMIT customColorsChanged();
        write(customColorKey, m_customColors);
        return;
    }
    // Nothing was removed, so there is no change to announce or write.
    if (m_customColors.remove(projectID) == 0)
        return;
    Q_EMIT customColorsChanged();
    write(customColorKey, m_customColors);
}

void ProjectAppearanceStore::removeAppearance(const QString &projectID)
{
    // The maps are handled separately: a project with an icon but no custom colour causes one
    // signal and one write.
    if (m_iconNames.remove(projectID) > 0) {
        Q_EMIT iconNamesChanged();
        write(iconKey, m_iconNames);
    }
    if (m_customColors.remove(projectID) > 0) {
        Q_EMIT customColorsChanged();
        write(customColorKey, m_customColors);
    }
}

void ProjectAppearanceStore::write(QStringView key, const QHash<QString, QString> &map)
{
    const QString name = key.toString();
    m_defaults.setValue(name, mapText(map));
    // A failed sync is logged and nothing is rolled back: the map in memory keeps the change, and
    // mapWritten is emitted either way.
    if (!m_defaults.sync())
        qCWarning(lcProjectAppearance).noquote()
                << platform::LogLine(u"projects.appearance"_qs, u"write failed"_qs)
                           .kv(u"key", name)
                           .text();
    Q_EMIT mapWritten(name);
}

} // namespace vantor
