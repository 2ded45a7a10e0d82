import QtQuick
import QtWebEngine
import QtWebChannel
import Vantor.Design
import Vantor.Chat

// The web transcript of one MessageWebViewModel. The item makes a web view
// of its own and attaches it to the model, whose coordinator drives the page
// from then on; whatever the owner places after this item in the same parent
// is drawn over the page. After the model tore its view down (signing out)
// the item makes a fresh one.
Item {
    id: root

    // The model of the transcript; the same object for the item's whole life.
    property MessageWebViewModel webViewModel: null

    // True while the torn-down view is being replaced.
    property bool _replacing: false

    // The old view goes in one turn of the event loop, the new one comes in
    // the next: never while the model is still tearing down.
    function _replaceView() {
        _replacing = true
        Qt.callLater(root._finishReplacing)
    }
    function _finishReplacing() {
        _replacing = false
    }

    // Under the page while it loads, and beyond its edges.
    Rectangle {
        anchors.fill: parent
        color: Theme.vdSurface
    }

    // Once the item has been on screen, the page's size follows the item's
    // only while it is on screen. A hidden screen's layouts drop their
    // hidden rows and give the page another height, and each change makes
    // the page lay the whole conversation out again: twice for every leave
    // and return. Before its first showing the page takes every size, so
    // that it is laid out at the size it will show at.
    property size _pageSize
    property bool _wasShown: false
    function _followSize() {
        if (visible)
            _wasShown = true
        if ((visible || !_wasShown) && (_pageSize.width !== width || _pageSize.height !== height))
            _pageSize = Qt.size(width, height)
    }
    onWidthChanged: _followSize()
    onHeightChanged: _followSize()
    onVisibleChanged: _followSize()
    Component.onCompleted: _followSize()

    Loader {
        id: loader
        objectName: "transcriptWebViewLoader"
        width: root._pageSize.width
        height: root._pageSize.height
        active: root.webViewModel !== null && !root._replacing
        sourceComponent: webViewComponent
    }

    Component {
        id: webViewComponent

        WebEngineView {
            id: web
            objectName: "transcriptWebView"

            // Off the record and private to this view: nothing of the page
            // is kept on disk, and the model's image scheme is served here.
            profile: WebEngineProfile {
                offTheRecord: true
                httpCacheType: WebEngineProfile.MemoryHttpCache
                persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            }
            // The page reaches the application only through "bridge".
            webChannel: WebChannel {}
            settings.localContentCanAccessRemoteUrls: false
            settings.localContentCanAccessFileUrls: false
            settings.javascriptCanOpenWindows: false
            settings.javascriptCanAccessClipboard: false
            settings.pluginsEnabled: false
            settings.navigateOnDropEnabled: false

            onLoadingChanged: loadingInfo => host.handleLoadingChanged(loadingInfo.url, loadingInfo.status, loadingInfo.errorString)
            onNavigationRequested: request => host.handleNavigationRequested(request)
            onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => host.handleConsoleMessage(level, message, lineNumber, sourceID)
            onRenderProcessTerminated: (terminationStatus, exitCode) => host.handleRenderProcessTerminated(terminationStatus, exitCode)

            TranscriptWebView {
                id: host
                view: web
                webViewModel: root.webViewModel
                onTornDown: Qt.callLater(root._replaceView)
            }

            Component.onCompleted: host.attach()
            Component.onDestruction: host.detach()
        }
    }
}
