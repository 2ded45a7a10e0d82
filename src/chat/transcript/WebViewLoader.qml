import QtQuick
import Vantor.Design
import Vantor.Chat

// Loads a file that holds a web view, by its address, once the web engine is
// loaded: the file's types need the engine's, which the application opens
// only when a view is about to be needed. The caller gives the item its
// properties in onLoaded.
Loader {
    id: loader

    // The file, as an absolute address (Qt.resolvedUrl in the caller).
    property url file
    // Whether the item is to be made (once the engine is loaded).
    property bool wanted: true
    // Whether the view is needed now: the engine's load begins at once.
    property bool requestsEngine: wanted

    active: wanted && WebRuntime.loaded
    source: active ? file : ""

    onRequestsEngineChanged: if (requestsEngine) WebRuntime.request()
    Component.onCompleted: if (requestsEngine) WebRuntime.request()

    // Without the engine (a broken installation) the place says so instead
    // of staying blank; made only then.
    Loader {
        anchors.fill: parent
        active: loader.wanted && WebRuntime.failed
        sourceComponent: Item {
            Column {
                objectName: "webViewUnavailable"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 6

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("This view can't be shown")
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("The application's web component could not be loaded. Reinstalling the application may fix it.")
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }
        }
    }
}
