#pragma once

#include "chat/inspector/DeliverablePreviewModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantor {

class DeliverablePreviewSchemeHandler;

// The C++ side of the deliverable preview's WebEngineView: the view the
// model drives. Pages go through a scheme handler of its own on the view's
// private profile (pages of any size, the pinned libraries); a PDF is the
// file itself, no folder around it. The item forwards the view's loading
// reports. GUI thread only.
class DeliverableWebView : public QObject, public DeliverablePreviewSurface
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(vantor::DeliverablePreviewModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit DeliverableWebView(QObject *parent = nullptr);
    ~DeliverableWebView() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    DeliverablePreviewModel *model() const { return m_model; }
    void setModel(DeliverablePreviewModel *model);

    // The view is complete: its profile is in place.
    Q_INVOKABLE void attach();
    Q_INVOKABLE void detach();
    // WebEngineView.loadingChanged: its status and error code.
    Q_INVOKABLE void handleLoadingChanged(const QUrl &url, int status, int errorCode);

    void loadFile(const QUrl &fileURL) override;
    void loadHtml(const QString &html) override;
    void stop() override;

Q_SIGNALS:
    void viewChanged();
    void modelChanged();

private:
    void setURL(const QUrl &url);

    QPointer<QQuickItem> m_view;
    QPointer<DeliverablePreviewModel> m_model;
    std::unique_ptr<DeliverablePreviewSchemeHandler> m_handler;
    QUrl m_page;
    bool m_attached = false;
};

} // namespace vantor
