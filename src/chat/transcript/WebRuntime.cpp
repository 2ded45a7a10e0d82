/*
 * Relays the shared web engine's state to QML: each read asks the engine anew and its two signals
 * are passed on, so no state is cached here.
 */
#include "chat/transcript/WebRuntime.h"

#include "core/WindowProbe.h"
#include "platform/WebEngine.h"

namespace vantor {

WebRuntime::WebRuntime(QObject *parent)
    : QObject(parent)
{
    connect(&platform::WebEngine::shared(), &platform::WebEngine::loaded, this,
            &WebRuntime::loadedChanged);
    connect(&platform::WebEngine::shared(), &platform::WebEngine::failed, this,
            &WebRuntime::failedChanged);
}

bool WebRuntime::isLoaded() const
{
    return platform::WebEngine::shared().isLoaded();
}

bool WebRuntime::hasFailed() const
{
    return !platform::WebEngine::shared().error().isEmpty();
}

void WebRuntime::request()
{
    // Requests made before the engine is loaded each reach the mark; later ones skip it.
    if (!isLoaded())
        windowprobe::mark("webengine-requested");
    platform::WebEngine::shared().loadInBackground();
}

} // namespace vantor
