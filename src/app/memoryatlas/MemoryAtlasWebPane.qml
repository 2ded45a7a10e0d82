import QtQuick
import QtWebEngine
import QtWebChannel
import Vantor.Design
import Vantor.App

// The atlas web page of one ready graph. The page gets the graph, its texts,
// the theme and the saved view state before its own scripts run; a failed
// load or a second crash of the page's process runs `failed`. The owner
// makes a new pane for every graph: the page is never updated in place.
Item {
    id: root
    objectName: "memoryAtlasWebPane"

    // The graph script, as the graph store returned it; no view without one.
    property string dataScript: ""
    readonly property Item webView: loader.item
    readonly property MemoryAtlasWebView host: loader.item ? loader.item.host : null

    signal failed()
    // For tests: the result of evaluate().
    signal evaluated(var result)

    function evaluate(script) {
        if (loader.item)
            loader.item.runJavaScript(script, result => root.evaluated(result))
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: root.dataScript !== ""
        sourceComponent: webViewComponent
    }

    Component {
        id: webViewComponent

        WebEngineView {
            id: web
            property alias host: host

            objectName: "memoryAtlasWebView"
            backgroundColor: Theme.vdSurface

            // Nothing of the page is kept on disk.
            profile: WebEngineProfile {
                offTheRecord: true
                httpCacheType: WebEngineProfile.MemoryHttpCache
                persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            }
            // The page reaches the application only through "atlasState".
            webChannel: WebChannel {}
            settings.localContentCanAccessRemoteUrls: false
            settings.localContentCanAccessFileUrls: false
            settings.javascriptCanOpenWindows: false
            settings.javascriptCanAccessClipboard: false
            settings.pluginsEnabled: false
            settings.navigateOnDropEnabled: false

            onLoadingChanged: loadingInfo => host.handleLoadingChanged(loadingInfo.status, loadingInfo.errorCode)
            onNavigationRequested: request => host.handleNavigationRequested(request)
            onRenderProcessTerminated: (terminationStatus, exitCode) => host.handleRenderProcessTerminated(terminationStatus, exitCode)

            MemoryAtlasWebView {
                id: host
                view: web
                dataScript: root.dataScript
                onWebFailure: root.failed()
            }

            Component.onCompleted: host.attach()
            Component.onDestruction: host.detach()
        }
    }
}
