#pragma once

#include "core/SessionResources.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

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

} // namespace vantor::ResourceCardPresentation
