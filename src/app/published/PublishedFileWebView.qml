import QtQuick
import Vantor.App

// Where the preview model's one web view is shown. The view belongs to the
// model, not to this place: it is taken in when it exists and handed back
// (unparented, still alive) when this place goes.
Item {
    id: host

    property PublishedFilePreviewModel model: null
    readonly property var view: model ? model.webViewItem : null

    function adopt() {
        if (!view)
            return
        view.parent = host
        view.anchors.fill = host
    }

    onViewChanged: adopt()
    Component.onCompleted: adopt()
    Component.onDestruction: {
        if (view && view.parent === host)
            view.parent = null
    }
}
