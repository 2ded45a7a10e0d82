/*
 * Turns a session resource into what its card, tooltip and context menu show. The small functions
 * each derive one piece, and cardState() and cardValues() combine them, the first into a typed
 * value for the grid and the second into a map for QML. Both build their menus from menuEntries()
 * and menuTitleKey(), so a new action needs an entry in each of those two. Data URLs get special
 * care throughout, as their addresses can be very large.
 */
#include "chat/inspector/ResourceCardPresentation.h"

#include "chat/inspector/ResourceFileKinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextBoundaryFinder>

namespace vantor::ResourceCardPresentation {

namespace {

// The length at which an address is cut, and what is kept of it.
constexpr qsizetype cutLength = 81;
// Addresses of 78 to 80 characters are longer than this but still shown whole, since cutting
// starts at cutLength.
constexpr qsizetype keptLength = 77;

QString originLabel(SessionResource::Source source)
{
    using S = SessionResource::Source;
    switch (source) {
    case S::remoteURL:
        return u"URL"_qs;
    case S::dataURL:
        return u"data"_qs;
    case S::attachmentImage:
        return qtTrId("Resources.Source.Attachment");
    // Attached files and deliverables share the general file label, which also covers a value
    // outside the enum.
    case S::attachmentFile:
    case S::deliverable:
        break;
    }
    return qtTrId("Resources.Source.File");
}

// The address cut after `keptLength` user-perceived characters when it has
// `cutLength` or more. Counting stops once that is known: a data URL can
// be megabytes long.
QString shortenedAddress(const QString &url)
{
    // size() counts UTF-16 units, and a user-perceived character takes at least one, so anything
    // shorter cannot reach the limit and needs no scan.
    if (url.size() < cutLength)
        return url;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, url);
    qsizetype count = 0;
    qsizetype keptEnd = 0;
    // An address of 100 plain letters has its cut point noted at 77 and the loop left at 81,
    // giving 77 letters and "…". One of 50 emoji with two units each passes the size check above,
    // but the loop ends at 50 and it is returned whole.
    while (finder.toNextBoundary() >= 0) {
        ++count;
        if (count == keptLength)
            keptEnd = finder.position();
        if (count >= cutLength)
            return url.left(keptEnd) + QChar(0x2026);
    }
    return url;
}

} // namespace

QString helpText(const SessionResource &resource)
{
    return originLabel(resource.source) + u" · "_qs + shortenedAddress(resource.url);
}

std::optional<QString> displayName(const SessionResource &resource)
{
    // An empty title counts as none, so the file name gets its turn.
    if (resource.title && !resource.title->isEmpty())
        return resource.title;
    if (resource.filePath)
        return resource.filePath->section(u'/', -1);
    return std::nullopt;
}

QString pathText(const SessionResource &resource)
{
    // Without a file the address stands in for the path, except for a data URL, which would put
    // its whole content on screen.
    if (!resource.filePath)
        return resource.source == SessionResource::Source::dataURL ? QString() : resource.url;
    const QString home = QDir::homePath();
    const QString &path = *resource.filePath;
    // The added slash keeps a home of "/home/me" from matching "/home/menu/a.txt", while
    // "/home/me/a.txt" becomes "~/a.txt". A home of "/" shortens nothing.
    if (!home.isEmpty() && home != u"/" && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}

QStringList menuEntries(const SessionResource &resource)
{
    QStringList entries;
    // A remote image without a local file gets "paste", "-", "copy", "openOriginal", "-", "jump".
    // Any other kind starts at "copy", so the menu never opens with a divider.
    if (resource.kind == SessionResource::Kind::image)
        entries << u"paste"_qs << u"-"_qs;
    entries << u"copy"_qs;
    if (resource.source == SessionResource::Source::remoteURL)
        entries << u"openOriginal"_qs;
    if (resource.filePath)
        entries << u"open"_qs << u"show"_qs;
    entries << u"-"_qs << u"jump"_qs;
    return entries;
}

QString menuTitleKey(const QString &entry)
{
    // Built once, on the first call. The QT_TRID_NOOP marks let Qt's translation tools find ids
    // that are only looked up at run time.
    static const QHash<QString, QString> keys {
            {u"paste"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.PasteToComposer"))},
            {u"copy"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.CopyURL"))},
            {u"openOriginal"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.OpenOriginal"))},
            {u"open"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.OpenInApp"))},
            {u"show"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.ShowInFinder"))},
            {u"jump"_qs, QStringLiteral(QT_TRID_NOOP("Resources.Action.JumpToMessage"))},
    };
    // Dividers and unknown entries give an empty key, which callers check before asking for a
    // translation.
    return keys.value(entry);
}

ResourceCardState cardState(const SessionResource &resource)
{
    const std::optional<QString> name = displayName(resource);
    ResourceCardState card;
    card.id = resource.id;
    card.kind = SessionResource::kindText(resource.kind);
    card.displayName = name.value_or(QString());
    // Kept apart from the name, because an absent name and an empty one both read as "" in QML.
    card.hasDisplayName = name.has_value();
    card.helpText = helpText(resource);
    card.fileIcon = fileKindIcon(resource);
    for (const QString &entry : menuEntries(resource)) {
        const QString key = menuTitleKey(entry);
        // Actions and titles are parallel lists: ResourceCardState::menuTitle() takes an action's
        // index in one and reads the other there. A divider therefore appends an empty title too,
        // or all later titles would shift.
        card.menuActions.append(entry);
        card.menuTitles.append(key.isEmpty() ? QString() : qtTrId(qPrintable(key)));
    }
    return card;
}

// The keys of this map are read by name in QML, so a renamed key gives undefined there instead of
// a build error.
QVariantMap cardValues(const SessionResource &resource)
{
    const std::optional<QString> name = displayName(resource);
    QVariantList menu;
    for (const QString &entry : menuEntries(resource)) {
        const QString key = menuTitleKey(entry);
        // Here each entry carries its action and title together, unlike the two lists in
        // cardState().
        menu.append(
                QVariantMap {{u"action"_qs, entry},
                             {u"title"_qs, key.isEmpty() ? QString() : qtTrId(qPrintable(key))}});
    }
    return {
            {u"id"_qs, resource.id},
            {u"kind"_qs, SessionResource::kindText(resource.kind)},
            {u"source"_qs, SessionResource::sourceText(resource.source)},
            // A data URL can be large: QML never needs it.
            {u"url"_qs,
             resource.source == SessionResource::Source::dataURL ? QString() : resource.url},
            {u"filePath"_qs, resource.filePath.value_or(QString())},
            {u"hasFilePath"_qs, resource.filePath.has_value()},
            {u"title"_qs, resource.title.value_or(QString())},
            {u"messageID"_qs, resource.messageID},
            {u"displayName"_qs, name.value_or(QString())},
            {u"hasDisplayName"_qs, name.has_value()},
            {u"helpText"_qs, helpText(resource)},
            {u"fileIcon"_qs, fileKindIcon(resource)},
            {u"menu"_qs, menu},
            {u"pathText"_qs, pathText(resource)},
    };
}

} // namespace vantor::ResourceCardPresentation
