import QtQuick
import QtQuick.Window
import Vantor.Chat

// A square picture loaded from `url` through the agents' avatar pipeline,
// clipped to a circle (cornerRadius < 0) or a rounded square. The
// placeholder shows while it loads and when there is no address (the
// pipeline is then not used); the failure view shows when the load failed.
// The picture fades in over 0.12 seconds. A view that goes away while its
// picture loads leaves the download running at a lowered priority.
Item {
    id: root

    property url url: ""
    property real size: 24
    property real cornerRadius: -1
    property int priority: AgentAvatars.Normal
    property Component placeholder: null
    property Component failure: null

    readonly property bool hasURL: url.toString() !== ""
    // Image.Null without an address, else the load's status. A failed load
    // arrives as the provider's one-pixel failure picture.
    readonly property bool failed: image.status === Image.Error
                                   || (image.status === Image.Ready && image.implicitWidth === 1)
    readonly property int status: !hasURL ? Image.Null : failed ? Image.Error : image.status
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Loader {
        id: fallback
        anchors.centerIn: parent
        width: root.size
        height: root.size
        // Kept under the picture until it has faded in.
        active: root.status !== Image.Ready || image.opacity < 1
        sourceComponent: root.status === Image.Error ? root.failure : root.placeholder
    }

    Image {
        id: image
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        smooth: true
        sourceSize: Qt.size(Math.ceil(root.size * root.pixelRatio), Math.ceil(root.size * root.pixelRatio))
        source: root.hasURL
                ? AgentAvatars.source(root.url, root.priority,
                                      root.cornerRadius < 0 ? -1 : root.cornerRadius * root.pixelRatio)
                : ""
        visible: !root.failed
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 120
                easing.type: Easing.InOutQuad
            }
        }
    }
}
