#pragma once

#include "app/atlas/MemoryAtlasWebCoordinator.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

class TranscriptWebView;

// The C++ side of the atlas page's WebEngineView (MemoryAtlasWebPane.qml):
// it gives the view its four document-start scripts and the "atlasState"
// handler, keeps the page's colours in step with the theme, holds the page
// inside its folder and turns every failed load into one webFailure. The
// view is driven through the transcript's TranscriptWebView, without a
// transcript model. One per view; the view is never updated in place: a new
// graph gets a new view. GUI thread only.
class MemoryAtlasWebView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    // The graph script as the store returned it; read once, when attached.
    Q_PROPERTY(QString dataScript READ dataScript WRITE setDataScript NOTIFY dataScriptChanged)
    Q_PROPERTY(qint64 terminationReloads READ terminationReloads NOTIFY terminationReloadsChanged)

public:
    explicit MemoryAtlasWebView(QObject *parent = nullptr);
    ~MemoryAtlasWebView() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    QString dataScript() const { return m_dataScript; }
    void setDataScript(const QString &script);
    qint64 terminationReloads() const { return m_coordinator.terminationReloads(); }

    // The atlas background: the design system's surface colour.
    static QColor resolvedBackgroundColor();
    // The page's live theme call with the current theme.
    static QString themeCall();

    // The view is complete: scripts, handler, background, then the page.
    Q_INVOKABLE void attach();
    // The view goes: nothing more is heard from it.
    Q_INVOKABLE void detach();
    // Pushes the current theme into the page and the view's background.
    Q_INVOKABLE void applyTheme();

    // The view's events, forwarded by the item.
    Q_INVOKABLE void handleLoadingChanged(int status, int errorCode);
    // `request` is the view's navigation request.
    Q_INVOKABLE void handleNavigationRequested(QObject *request);
    Q_INVOKABLE void handleRenderProcessTerminated(int status, int exitCode);

    // A post to "atlasState" (the web channel's object calls this).
    void receiveState(const QJsonValue &body);

Q_SIGNALS:
    void viewChanged();
    void dataScriptChanged();
    void terminationReloadsChanged();
    // The page view's failure action: it shows its failed phase.
    void webFailure();

private:
    QPointer<QQuickItem> m_view;
    TranscriptWebView *m_driver = nullptr;
    MemoryAtlasWebCoordinator m_coordinator;
    QString m_dataScript;
    QPointer<QObject> m_stateHandler;
    bool m_attached = false;
};

} // namespace vantor
