#pragma once

#include <QList>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

class QMimeData;

namespace vantor {

// The composer's catcher of dropped files: it offers the copy operation
// only to drags that carry at least one file location and hands the file
// locations of a drop, in the drag's order, to `filesDropped` after the drop
// has been answered (never inside the drag callback). Takes no clicks.
class FileDropCatcher : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)

public:
    explicit FileDropCatcher(QQuickItem *parent = nullptr);

    // Whether the drag's data can give at least one file location; reads the
    // URL list only, never the other data.
    static bool canReadFileURLs(const QMimeData *data);
    // Every file location of the drag's data, in its order (folders too).
    static QList<QUrl> fileURLs(const QMimeData *data);

    bool containsDrag() const { return m_containsDrag; }

Q_SIGNALS:
    void containsDragChanged();
    void filesDropped(const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setContainsDrag(bool contains);
    bool m_containsDrag = false;
};

} // namespace vantor
