#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace vantor {

// The rules of one atlas web view, apart from the view itself: the scripts
// it starts with, which navigations and messages it accepts, and what a
// failed load or a crashed render process leads to. GUI thread only.
class MemoryAtlasWebCoordinator : public QObject
{
    Q_OBJECT

public:
    enum class Action { None, Reload, Fail };
    Q_ENUM(Action)

    // The bundled page, and the folder it may read and navigate within.
    static QUrl pageUrl();
    static QString messageHandlerName() { return QStringLiteral("atlasState"); }

    // The four document-start scripts, in order: the graph, the strings, the
    // theme and the saved state. Fixed when the view is made, so that a
    // reload after a crash starts the page as the first load did.
    static QStringList documentStartScripts(const QString &dataScript, const QString &themeJSON);

    // Only the bundled page's own folder, in the main frame.
    static bool allowNavigation(const QUrl &url, bool isMainFrame);

    explicit MemoryAtlasWebCoordinator(QObject *parent = nullptr);

    // A finished load: `status` a QWebEngineLoadingInfo::LoadStatus. A stop
    // or a cancelled request (error -3) is not a failure.
    Action loadFinished(int status, int errorCode);
    // The render process ended: the first time the page reloads, after that
    // the atlas fails.
    Action renderProcessTerminated();
    // A message the page posted: kept in the session state when it is an
    // "atlasState" from the page itself (main frame, the bundled page).
    bool messageReceived(const QString &name, const QVariant &body, const QUrl &origin,
                         bool isMainFrame);

    qint64 terminationReloads() const { return m_terminationReloads; }

Q_SIGNALS:
    // Run the view's failure action: the page shows its failed phase.
    void webFailure();

private:
    qint64 m_terminationReloads = 0;
};

} // namespace vantor
