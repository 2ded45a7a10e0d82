#pragma once

#include "chat/inspector/ResourceOpening.h"
#include "chat/inspector/ResourcesInspectorModel.h"
#include "chat/screen/DaemonChatView.h"
#include "core/SessionResources.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

namespace vantor {

// The chat screen's task inspector while it is shown: the panel's model
// filled from the screen's caches and the chat session model, the resource
// actions the screen decides (copy, open at the source, show in the file
// manager, paste into the composer, side chat, close, jump), and the resize
// handle's side of the width. Made with the panel each time it appears, so
// the panel's own state starts fresh. GUI thread only.
class TaskInspectorHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonChatView *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(vantor::ResourcesInspectorModel *inspector READ inspector CONSTANT)

public:
    static constexpr double minimumWidth = 280;

    explicit TaskInspectorHost(QObject *parent = nullptr);
    ~TaskInspectorHost() override;

    DaemonChatView *view() const { return m_view; }
    void setView(DaemonChatView *view);
    ResourcesInspectorModel *inspector() const { return m_inspector.get(); }
    // Tests replace the desktop; the panel's opener uses the same one.
    void setDesktop(InspectorDesktop desktop);

    // ---- The resize handle.
    Q_INVOKABLE double dragOrigin() const;
    Q_INVOKABLE double clamp(double width) const;
    Q_INVOKABLE void updateWidth(double width);
    Q_INVOKABLE void commit();

    // ---- The resource actions.
    void copyURL(const SessionResource &resource);
    void openOriginal(const SessionResource &resource);
    void showInFileManager(const SessionResource &resource);
    // Hides the inspector, then hands the image to the composer once its
    // bytes are had; each paste stores its image when its load ends.
    void pasteToComposer(const SessionResource &resource);
    QCoro::Task<> pasteResourceImageToComposer(SessionResource resource);
    void openSideChat();
    void close();

    // Whether the side chat can be opened about the conversation now.
    bool canOpenSideChat() const;
    // Refills the panel's inputs from the screen.
    void refresh();

Q_SIGNALS:
    void viewChanged();

private:
    QPointer<DaemonChatView> m_view;
    std::unique_ptr<ResourcesInspectorModel> m_inspector;
    InspectorDesktop m_desktop = InspectorDesktop::standard();
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vantor
