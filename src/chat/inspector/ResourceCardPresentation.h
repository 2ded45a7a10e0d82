#pragma once

#include "core/SessionResources.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

// What a card of the Artifacts grid shows of its resource: its id and kind,
// the name over a file's symbol (when it has one), the tooltip, and its
// context menu's entries in order (the action names of menuEntries with
// their titles, "-" with an empty title for a divider).
struct ResourceCardState
{
    Q_GADGET
    QML_VALUE_TYPE(resourceCardState)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(bool hasDisplayName MEMBER hasDisplayName)
    Q_PROPERTY(QString helpText MEMBER helpText)
    Q_PROPERTY(QString fileIcon MEMBER fileIcon)

public:
    // Whether the menu offers `action`, and its title there ("" if not).
    Q_INVOKABLE bool offers(const QString &action) const { return menuActions.contains(action); }
    Q_INVOKABLE QString menuTitle(const QString &action) const
    {
        return menuTitles.value(menuActions.indexOf(action));
    }

    QString id;
    QString kind;
    QString displayName;
    bool hasDisplayName = false;
    QString helpText;
    QString fileIcon;
    QStringList menuActions;
    QStringList menuTitles;

    bool operator==(const ResourceCardState &) const = default;
};

} // namespace vantor

namespace vantor::ResourceCardPresentation {

// The card's tooltip: where the resource came from, " · ", and its address,
// an address of 81 characters or more cut to 77 and "…".
QString helpText(const SessionResource &resource);
// The title when not empty, else the file path's last component, else none.
std::optional<QString> displayName(const SessionResource &resource);

// The file path with the home folder as "~", else the address.
QString pathText(const SessionResource &resource);

// The context menu's entries in order: action names ("paste", "copy",
// "openOriginal", "open", "show", "jump") and "-" for a divider.
QStringList menuEntries(const SessionResource &resource);
// The translation id of an entry's title.
QString menuTitleKey(const QString &entry);

// Everything a card and the gallery show of a resource, for QML: id, kind,
// source, url, filePath (empty for none), hasFilePath, title, messageID,
// displayName, hasDisplayName, helpText, fileIcon, menu and pathText.
QVariantMap cardValues(const SessionResource &resource);
// The grid card's part of those, typed.
ResourceCardState cardState(const SessionResource &resource);

} // namespace vantor::ResourceCardPresentation
