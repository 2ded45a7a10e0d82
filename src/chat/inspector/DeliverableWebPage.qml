import QtQuick
import QtWebEngine
import Vantor.Design
import Vantor.Chat

// The web view of the deliverable preview (DeliverablePreviewPane), in a file
// of its own: the pane loads it by its address once the web engine is.
WebEngineView {
    id: web
    objectName: "deliverableWebView"

    // What drives the view.
    property DeliverablePreviewModel previewModel: null

    // The last load failed: nothing of it is shown.
    property bool failed: false
    // The pages are made for the window's appearance (light text in the
    // dark one) and have no background of their own: they sit on the pane,
    // which shows while one loads, never a white sheet. A file's own HTML
    // keeps its own look.
    backgroundColor: "transparent"
    Binding {
        target: web.previewModel
        when: web.previewModel !== null
        property: "dark"
        value: Theme.dark
    }
    // Off the record and private: nothing of a preview stays on
    // disk, and the preview's schemes are served here only.
    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
    }
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.navigateOnDropEnabled: false
    settings.pluginsEnabled: true
    settings.pdfViewerEnabled: true
    // Not the engine's own white error page, which ignores the theme: the
    // pane tells of a failed load itself.
    settings.errorPageEnabled: false

    // A preview never navigates away from what it was given.
    onNavigationRequested: request => {
        if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
                || request.navigationType === WebEngineNavigationRequest.FormSubmittedNavigation)
            request.reject()
    }
    onNewWindowRequested: request => {}
    onLoadingChanged: info => {
        if (info.status === WebEngineView.LoadStartedStatus)
            web.failed = false
        else if (info.status === WebEngineView.LoadFailedStatus && info.errorCode !== -3)
            web.failed = true
        host.handleLoadingChanged(info.url, info.status, info.errorCode)
    }

    DeliverableWebView {
        id: host
        view: web
        model: web.previewModel
    }
    Component.onCompleted: host.attach()
    Component.onDestruction: host.detach()
}
