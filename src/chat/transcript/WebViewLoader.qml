import QtQuick
import Vantor.Chat

// Loads a file that holds a web view, by its address, once the web engine is
// loaded: the file's types need the engine's, which the application opens
// only when a view is about to be needed. The caller gives the item its
// properties in onLoaded.
Loader {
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
}
