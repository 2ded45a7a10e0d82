import QtQuick
import QtWebEngine
import Vantor.Design

// The published files preview's one web view. Pages that agents published
// are outside content: they get a private off-the-record profile, no web
// channel, no local files, only http and https navigations and no new
// windows. The model drives it through loadUrl, reloadPage, stopPage and
// blankPage and hears through `reporter` how each navigation ended. The web
// view itself is made once the driver switches `active` on.
Item {
    id: root

    // Switched on by the model's driver; until then there is no web view.
    property bool active: false
    // PublishedFileWebViewReporter, set by the model's driver.
    property var reporter: null
    // The address last asked for: a navigation that ends while no other
    // runs is that one's, even after redirects.
    property string requestedUrl: ""
    readonly property var view: loader.item

    function loadUrl(address) {
        requestedUrl = String(address)
        if (view)
            view.url = requestedUrl
    }
    function reloadPage() { if (view) view.reload() }
    function stopPage() { if (view) view.stop() }
    function blankPage() {
        requestedUrl = ""
        if (view)
            view.loadHtml("")
    }
    function isWebAddress(address) {
        const text = String(address).toLowerCase()
        return text.startsWith("http://") || text.startsWith("https://")
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: root.active
        sourceComponent: WebEngineView {
            id: web
            objectName: "publishedFileWebView"
            // The last navigation failed: nothing of it is shown.
            property bool failed: false
            // The shown page takes the window's appearance: it is told the
            // colour scheme, so that a page without colours of its own (and
            // one that offers both) draws dark in a dark window; a page with
            // its own colours keeps them. Until it has been told, a page
            // without a background is drawn on white, as a browser would,
            // where its default black text reads; a page that failed leaves
            // the panel as it is.
            property bool followsAppearance: false
            // The page has answered whether it takes the colour scheme. Until
            // then, in the dark appearance, the view shows nothing rather
            // than flash the white it loads on; the panel's own surface and
            // its loading veil show through.
            property bool appearanceAnswered: false
            backgroundColor: Theme.dark && !failed && !followsAppearance ? "white" : "transparent"
            opacity: Theme.dark && !failed && !appearanceAnswered ? 0 : 1
            function applyAppearance() {
                const scheme = Theme.dark ? "dark" : "light"
                web.runJavaScript("(function(){var r=document.documentElement;"
                                  + "if(!r)return false;r.style.colorScheme='" + scheme + "';return true;})()",
                                  WebEngineScript.ApplicationWorld,
                                  result => {
                                      web.followsAppearance = result === true
                                      web.appearanceAnswered = true
                                  })
            }
            Connections {
                target: Theme
                function onDarkChanged() { if (!web.loading && !web.failed) web.applyAppearance() }
            }
            profile: WebEngineProfile {
                offTheRecord: true
                httpCacheType: WebEngineProfile.MemoryHttpCache
                persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            }
            settings.pdfViewerEnabled: true
            settings.pluginsEnabled: true
            settings.localContentCanAccessRemoteUrls: false
            settings.localContentCanAccessFileUrls: false
            settings.javascriptCanOpenWindows: false
            settings.javascriptCanAccessClipboard: false
            settings.navigateOnDropEnabled: false
            settings.localStorageEnabled: false
            // A failed page loses its loading veil and shows nothing: not the
            // engine's own white error page, which ignores the theme.
            settings.errorPageEnabled: false

            onNavigationRequested: request => {
                // Frames inside a page follow the page's own rules (no local files);
                // the page itself must be on the web, apart from the tear-down's
                // blank page.
                const blanking = root.requestedUrl === ""
                const address = String(request.url)
                if (!request.isMainFrame || root.isWebAddress(address)
                        || (blanking && (address.startsWith("data:") || address.startsWith("about:"))))
                    request.accept()
                else
                    request.reject()
            }
            // New windows are dropped: nothing is opened, the request is not taken.
            onNewWindowRequested: request => {}
            onLoadingChanged: info => {
                if (info.status === WebEngineView.LoadStartedStatus) {
                    web.failed = false
                    web.followsAppearance = false
                    web.appearanceAnswered = false
                    return
                }
                if (info.status === WebEngineView.LoadSucceededStatus)
                    web.applyAppearance()
                const cancelled = info.status === WebEngineView.LoadStoppedStatus
                        || (info.status === WebEngineView.LoadFailedStatus && info.errorCode === -3)
                if (info.status === WebEngineView.LoadFailedStatus && !cancelled)
                    web.failed = true
                // What a stopped load drew is shown as it is.
                if (cancelled)
                    web.appearanceAnswered = true
                if (!root.reporter)
                    return
                const address = !web.loading && root.requestedUrl !== "" ? root.requestedUrl : String(info.url)
                root.reporter.navigationEnded(address, cancelled)
            }

            // The mouse's back and forward buttons would leave the file; zooming
            // stays with Ctrl and the wheel.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.BackButton | Qt.ForwardButton
                onPressed: mouse => mouse.accepted = true
            }
        }
    }
}
