import QtQuick
import Vantor.Design

// The copy button in a code block's header: copies the code and shows
// "Copied" for 1.5 seconds after the click that started the feedback.
Item {
    id: root

    property string code: ""
    property bool copied: false

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    function copy() {
        Markdown.copyText(root.code)
        root.copied = true
    }

    // Restarted only when `copied` changes, so a second click while the
    // feedback shows does not extend it.
    onCopiedChanged: {
        if (copied)
            resetTimer.restart()
        else
            resetTimer.stop()
    }

    Timer {
        id: resetTimer
        interval: 1500
        onTriggered: root.copied = false
    }

    Row {
        id: label
        spacing: 3

        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.copied ? "checkmark" : "doc.on.doc"
            size: 10
            color: root.copied ? Theme.vdSuccess : Theme.vdTextSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.copied ? qsTrId("Copied") : qsTrId("Copy")
            font.pixelSize: 10
            color: root.copied ? Theme.vdSuccess : Theme.vdTextSecondary
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.copy()
    }
    VdClickable {
        anchors.fill: parent
        tapEnabled: false
        accessibleName: root.copied ? qsTrId("Copied") : qsTrId("Copy")
        onClicked: root.copy()
    }
}
