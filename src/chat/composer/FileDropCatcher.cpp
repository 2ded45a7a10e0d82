/*
 * Answers file drags over the item and passes their local URLs on. Enter, leave and drop share one
 * flag, containsDrag, and the URLs are read afresh from the event each time.
 */
#include "chat/composer/FileDropCatcher.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace vantor {

FileDropCatcher::FileDropCatcher(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the window sends the item no drag events.
    setFlag(ItemAcceptsDrops, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

// One local URL among web links is enough here; fileURLs() drops the others at the drop.
bool FileDropCatcher::canReadFileURLs(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

QList<QUrl> FileDropCatcher::fileURLs(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void FileDropCatcher::setContainsDrag(bool contains)
{
    if (contains == m_containsDrag)
        return;
    m_containsDrag = contains;
    Q_EMIT containsDragChanged();
}

void FileDropCatcher::dragEnterEvent(QDragEnterEvent *event)
{
    // Asked again for every drag; nothing is kept.
    if (canReadFileURLs(event->mimeData())) {
        // Answers copy even when the drag proposes a move, so the source is not told to remove its
        // files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setContainsDrag(true);
    } else {
        event->ignore();
    }
}

void FileDropCatcher::dragLeaveEvent(QDragLeaveEvent *event)
{
    setContainsDrag(false);
    event->accept();
}

void FileDropCatcher::dropEvent(QDropEvent *event)
{
    // A drop ends the drag with no leave event, so the flag is cleared here, and before the check
    // so that a refused drop clears it too.
    setContainsDrag(false);
    const QList<QUrl> files = fileURLs(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // The queued call holds its own copy of the list, and is discarded if this item is destroyed
    // first.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Delivered once the drag has its answer; whoever listens then gets it.
    QMetaObject::invokeMethod(
            this, [this, files] { Q_EMIT filesDropped(files); }, Qt::QueuedConnection);
}

} // namespace vantor
