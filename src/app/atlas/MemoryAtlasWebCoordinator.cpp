/*
 * Holds the decisions for one atlas web view without touching the view: it supplies the start
 * scripts, judges navigations and messages by their address, and answers load and process failures
 * with an action. Both failure paths emit webFailure themselves before they return Fail, so a
 * caller must not emit it again. Accepted page state goes to the shared session state, which later
 * feeds the last start script of the next page.
 */
#include "MemoryAtlasWebCoordinator.h"

#include "app/atlas/MemoryAtlasSessionState.h"
#include "app/atlas/MemoryAtlasWebStrings.h"
#include "platform/webengine/WebEngineModule.h"

namespace vantor {

namespace {

const QString kAtlasFolder = QStringLiteral("/Vantor/App/MemoryAtlas/");

// Inside the page's folder: no "..", no encoded slash, no other scheme or host.
bool insideAtlasFolder(const QUrl &url)
{
    if (url.scheme() != u"qrc" || !url.host().isEmpty())
        return false;
    // The encoded form is looked at first, because after decoding an encoded slash can't be told
    // from a real one.
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.contains(QLatin1StringView("%2F"), Qt::CaseInsensitive)
        || path.contains(QLatin1StringView("%2E"), Qt::CaseInsensitive))
        return false;
    const QString decoded = url.path();
    if (!decoded.startsWith(kAtlasFolder))
        return false;
    // Matching the prefix alone isn't enough: the rest "../x" splits into ".." and "x" and is
    // refused.
    const QStringList segments = decoded.mid(kAtlasFolder.size()).split(u'/');
    for (const QString &segment : segments) {
        if (segment == u".." || segment == u".")
            return false;
    }
    return true;
}

} // namespace

QUrl MemoryAtlasWebCoordinator::pageUrl()
{
    return QUrl(QStringLiteral("qrc:/Vantor/App/MemoryAtlas/atlas.html"));
}

QStringList MemoryAtlasWebCoordinator::documentStartScripts(const QString &dataScript,
                                                            const QString &themeJSON)
{
    // An empty theme becomes {}, since "window.QZT_THEME = ;" would be a script syntax error.
    return {dataScript, MemoryAtlasWebStrings::stringsScript(),
            QStringLiteral("window.QZT_THEME = ")
                    + (themeJSON.isEmpty() ? QStringLiteral("{}") : themeJSON)
                    + QStringLiteral(";"),
            MemoryAtlasSessionState::shared().documentStartScript()};
}

bool MemoryAtlasWebCoordinator::allowNavigation(const QUrl &url, bool isMainFrame)
{
    return isMainFrame && insideAtlasFolder(url);
}

MemoryAtlasWebCoordinator::MemoryAtlasWebCoordinator(QObject *parent)
    : QObject(parent)
{
}

MemoryAtlasWebCoordinator::Action MemoryAtlasWebCoordinator::loadFinished(int status, int errorCode)
{
    if (status != int(platform::web::LoadStatus::failed) || errorCode == -3)
        return Action::None;
    Q_EMIT webFailure();
    return Action::Fail;
}

MemoryAtlasWebCoordinator::Action MemoryAtlasWebCoordinator::renderProcessTerminated()
{
    // The count is not reset by a successful load, so one reload is allowed for the life of this
    // object.
    if (m_terminationReloads < 1) {
        ++m_terminationReloads;
        return Action::Reload;
    }
    Q_EMIT webFailure();
    return Action::Fail;
}

bool MemoryAtlasWebCoordinator::messageReceived(const QString &name, const QVariant &body,
                                                const QUrl &origin, bool isMainFrame)
{
    // The state is injected into the next page as script, so only the
    // atlas page itself may set it.
    if (name != messageHandlerName() || !isMainFrame || !insideAtlasFolder(origin))
        return false;
    return MemoryAtlasSessionState::shared().acceptReport(body);
}

} // namespace vantor
