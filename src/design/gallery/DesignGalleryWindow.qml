import QtQuick
import QtQuick.Window
import Vantor.Design

// A window holding the design gallery; opened by the --design-gallery flag.
// Tabs switch between the tokens, the controls and the visual pieces.
Window {
    objectName: "designGallery"
    title: "Vantor Dadeziz — Design gallery"
    width: 1500
    height: 960
    visible: true
    color: Theme.vdSurface

    UnderlineTabBar {
        id: tabs
        anchors.left: parent.left
        anchors.right: parent.right
        selectedTab: 1
        tabs: [{ "id": 0, "title": "Tokens" }, { "id": 1, "title": "Controls" }, { "id": 2, "title": "Visuals" }]
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: tabs.selectedTab === 0 ? tokens : controls
    }

    Component {
        id: tokens
        DesignGallery {}
    }
    Component {
        id: controls
        ControlsGallery {
            section: tabs.selectedTab === 2 ? "visuals" : "controls"
        }
    }
}
