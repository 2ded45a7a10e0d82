#pragma once

#include "chat/inspector/DeliverablePreviewFiles.h"
#include "chat/inspector/DeliverablePreviewPages.h"
#include "core/SessionResources.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

// Why a deliverable cannot be shown.
enum class DeliverablePreviewError { missing, unreadable };

// The web view a deliverable preview drives. The view (or a test's fake)
// reports back through DeliverablePreviewModel::navigationFinished and
// navigationFailed.
class DeliverablePreviewSurface
{
public:
    virtual ~DeliverablePreviewSurface() = default;
    // A local file, given read access to that file alone.
    virtual void loadFile(const QUrl &fileURL) = 0;
    // A page of any size, with no base address and no file access.
    virtual void loadHtml(const QString &html) = 0;
    virtual void stop() = 0;
};

// Turns a deliverable into what its preview's web view loads, one
// deliverable at a time: one model per inspector panel, reused for every
// deliverable shown in it. GUI thread only.
class DeliverablePreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inspector panel")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // "", "missing" or "unreadable".
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    // The window's appearance: the pages are made for it, and made again
    // when it changes.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit DeliverablePreviewModel(QObject *parent = nullptr);
    ~DeliverablePreviewModel() override;

    bool isLoading() const { return m_isLoading; }
    const std::optional<DeliverablePreviewError> &loadError() const { return m_loadError; }
    QString loadErrorText() const;
    const std::optional<QString> &loadedKey() const { return m_loadedKey; }
    // Where the pages take their libraries from; the standard origins unless set.
    void setOrigins(PreviewOrigins origins) { m_origins = std::move(origins); }

    void load(const SessionResource &resource);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    // Stops and forgets the view and starts over.
    Q_INVOKABLE void teardown();

    // The view the pane shows. A request made before it is attached is
    // delivered when it is.
    void attachSurface(DeliverablePreviewSurface *surface);
    void detachSurface(DeliverablePreviewSurface *surface);
    DeliverablePreviewSurface *surface() const { return m_surface; }

    // The view's reports; each takes effect from the event loop, so a
    // report that arrives after the model is gone does nothing.
    void navigationFinished();
    void navigationFailed(int loadStatus, int errorCode);

Q_SIGNALS:
    void isLoadingChanged();
    void loadErrorChanged();
    void darkChanged();

private:
    struct Request
    {
        std::optional<QUrl> file;
        QString html;
    };
    void setIsLoading(bool loading);
    void setLoadError(std::optional<DeliverablePreviewError> error);
    void request(Request request);
    void deliver();
    // The page in its sandboxed frame, for the appearance.
    QString framed(const QString &page, const QString &title, const PreviewOrigins &origins) const;

    bool m_isLoading = false;
    std::optional<DeliverablePreviewError> m_loadError;
    std::optional<QString> m_loadedKey;
    // The deliverable shown, made again for a new appearance.
    std::optional<SessionResource> m_loaded;
    bool m_dark = false;
    std::optional<PreviewOrigins> m_origins;
    DeliverablePreviewSurface *m_surface = nullptr;
    // The content asked for and not yet given to a view.
    std::optional<Request> m_pending;
};

} // namespace vantor
