#pragma once

#include "engine/projects/ProjectIcon.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor {

// How projects look on this computer: an icon and an optional custom colour
// per project id. Neither ever reaches the engine. Both maps are kept in the
// settings, each as one compact JSON object under its key, read once when the
// store is made and written whole at every real change. Main thread only.
class ProjectAppearanceStore : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView iconKey = u"projects.iconByID";
    static constexpr QStringView customColorKey = u"projects.customColorByID";

    explicit ProjectAppearanceStore(platform::Defaults &defaults, QObject *parent = nullptr);

    // The application's store over the standard settings, made on first use.
    static ProjectAppearanceStore &shared();

    const QHash<QString, QString> &iconNamesByProjectID() const { return m_iconNames; }
    const QHash<QString, QString> &customColorHexByProjectID() const { return m_customColors; }
    // Whole-map assignment: announced only when the map differs; not written.
    void setIconNamesByProjectID(const QHash<QString, QString> &map);
    void setCustomColorHexByProjectID(const QHash<QString, QString> &map);

    // The stored icon, or `folder`.
    ProjectIcon icon(const QString &projectID) const;
    // The stored custom colour when it parses, else the theme colour of the
    // name; gray for a missing or unknown name.
    QColor color(const QString &projectID, const std::optional<QString> &themeColorName) const;
    // The stored custom colour text when it parses, in "#RRGGBB"; none otherwise.
    std::optional<QString> customColorHex(const QString &projectID) const;

    void setIcon(ProjectIcon icon, const QString &projectID);
    // A colour text is stored as "#RRGGBB"; a missing or unreadable text
    // clears the project's custom colour.
    void setCustomColor(const std::optional<QString> &hexText, const QString &projectID);
    void removeAppearance(const QString &projectID);

    // One JSON object text of string values; entries of any other type are
    // dropped, and anything that is not an object gives an empty map.
    static QHash<QString, QString> parseMap(const QString &text);
    static QString mapText(const QHash<QString, QString> &map);

Q_SIGNALS:
    void iconNamesChanged();
    void customColorsChanged();
    // A map was written to the settings under `key` (tests count writes).
    void mapWritten(const QString &key);

private:
    void write(QStringView key, const QHash<QString, QString> &map);

    platform::Defaults &m_defaults;
    QHash<QString, QString> m_iconNames;
    QHash<QString, QString> m_customColors;
};

} // namespace vantor
