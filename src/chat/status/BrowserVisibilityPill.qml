import QtQuick
import Vantor.Design
import Vantor.Chat

// The run-status line's browser pill: while the engine's automation browser
// runs, a capsule that shows or hides it, with a failed toggle's reason in
// one line under it. Until the browser runs the pill draws nothing and asks
// the engine for the browser's status every 2 seconds.
Column {
    id: root
    objectName: "BrowserVisibilityPill"

    // The chat session model (DaemonChatViewModel).
    property DaemonChatViewModel viewModel: null
    readonly property alias pill: pill

    spacing: 2
    visible: pill.isChromeRunning

    BrowserPill {
        id: pill
        viewModel: root.viewModel
    }

    Rectangle {
        id: button
        objectName: "browserToggle"
        implicitWidth: label.implicitWidth + 16
        implicitHeight: label.implicitHeight + 6
        radius: height / 2
        color: Theme.vdSurfaceSecondary

        Row {
            id: label
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: pill.isBrowserVisible ? "eye.slash" : "eye"
                size: 10
                color: Theme.vdTextSecondary
            }
            Text {
                id: toggleText
                objectName: "browserToggleText"
                anchors.verticalCenter: parent.verticalCenter
                text: pill.isBrowserVisible ? qsTrId("Hide Browser") : qsTrId("Show Browser")
                font: VdFont.vdTimestamp
                color: Theme.vdTextSecondary
            }
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        VdClickable {
            anchors.fill: parent
            accessibleName: toggleText.text
            focusRadius: parent.radius
            onClicked: pill.toggle()
        }
    }

    Text {
        objectName: "browserToggleError"
        visible: pill.toggleError !== ""
        width: Math.min(implicitWidth, root.parent ? root.parent.width : implicitWidth)
        text: pill.toggleError
        textFormat: Text.PlainText
        font: VdFont.vdTimestamp
        color: Theme.vdWarning
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
