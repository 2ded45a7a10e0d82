import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// One toast: an information line, or an error's title with its raw text
// under a details toggle and copy and close buttons.
Item {
    id: root
    property string message: ""
    property bool isError: false
    property string originalText: ""
    property bool hasDetails: false
    // The widest the toast may grow.
    property real maximumWidth: 480
    property bool showingDetails: false

    signal dismissRequested
    signal copyRequested

    readonly property color foreground: isError ? Qt.rgba(0.941, 0.627, 0.565, 1) : "white"
    readonly property color background: isError ? Qt.rgba(0.227, 0.102, 0.078, 1) : Qt.rgba(0.141, 0.141, 0.149, 1)
    readonly property real buttonsWidth: isError ? (copyButton.width + closeButton.width + 16) : 0
    readonly property real iconWidth: isError ? (warningIcon.width + 8) : 0
    readonly property real textRoom: Math.max(40, maximumWidth - 40 - iconWidth - buttonsWidth)

    // A screen reader reads the toast as it comes, as a sighted person
    // sees it: an information line as a notice, an error as an alert.
    VdAnnouncer {
        id: announcer
        alert: root.isError
    }
    // Once as the toast comes (its message is set before it is complete,
    // and told then), and again only when the words change after that.
    property bool told: false
    onMessageChanged: if (told) announcer.announce(message)
    Component.onCompleted: {
        told = true
        announcer.announce(message)
    }

    implicitWidth: row.width + 40
    implicitHeight: row.height + 20
    width: implicitWidth
    height: implicitHeight

    // A soft shadow below the toast, 4 down.
    SoftShadow {
        anchors.fill: parent
        radius: 10
        blur: 8
        offsetY: 4
        strength: 0.18
        layers: 4
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.background
        border.width: root.isError ? 1 : 0
        border.color: Qt.rgba(Theme.vdDestructive.r, Theme.vdDestructive.g, Theme.vdDestructive.b,
                              Theme.vdDestructive.a * 0.25)
    }

    TextMetrics {
        id: messageMetrics
        font: VdFont.vdCaption
        text: root.message
    }
    TextMetrics {
        id: originalMetrics
        font.pixelSize: 11
        font.family: "monospace"
        text: root.originalText
    }

    MouseArea {
        // Information toasts leave on a click; error toasts only by their close button.
        anchors.fill: parent
        enabled: !root.isError
        onClicked: root.dismissRequested()
    }

    Row {
        id: row
        x: 20
        y: 10
        spacing: 8

        VantorIcon {
            id: warningIcon
            visible: root.isError
            name: "exclamationmark.triangle"
            size: 12
            color: root.foreground
            y: 2
        }

        Column {
            spacing: 6
            width: Math.min(Math.max(messageMetrics.advanceWidth + 2,
                                     root.showingDetails ? originalMetrics.advanceWidth + 2 : 0,
                                     toggle.visible ? toggle.implicitWidth : 0), root.textRoom)

            TextEdit {
                width: parent.width
                text: root.message
                textFormat: TextEdit.PlainText
                font: VdFont.vdCaption
                color: root.foreground
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: root.isError
                selectionColor: Qt.rgba(1, 1, 1, 0.3)
            }

            VdClickable {
                id: toggle
                visible: root.isError && root.hasDetails && root.originalText !== ""
                implicitWidth: toggleRow.implicitWidth
                implicitHeight: toggleRow.implicitHeight
                opacity: 0.7
                accessibleName: root.showingDetails ? ErrorPresenter.hideDetailsTitle()
                                                    : ErrorPresenter.actionTitle("showDetails")
                onClicked: root.showingDetails = !root.showingDetails
                Row {
                    id: toggleRow
                    spacing: 4
                    VantorIcon {
                        name: root.showingDetails ? "chevron.up" : "chevron.down"
                        size: 9
                        color: root.foreground
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: toggle.accessibleName
                        font.pixelSize: 11
                        color: root.foreground
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            TextEdit {
                visible: toggle.visible && root.showingDetails
                width: parent.width
                topPadding: 2
                text: root.originalText
                textFormat: TextEdit.PlainText
                font.pixelSize: 11
                font.family: "monospace"
                color: Qt.rgba(root.foreground.r, root.foreground.g, root.foreground.b, 0.6)
                wrapMode: TextEdit.WrapAnywhere
                readOnly: true
                selectByMouse: true
            }
        }

        VantorIcon {
            id: copyButton
            visible: root.isError
            name: "doc.on.doc"
            size: 10
            color: root.foreground
            VdClickable {
                anchors.fill: parent
                anchors.margins: -3
                accessibleName: qsTrId("Copy error")
                onClicked: root.copyRequested()
            }
            HoverHandler {
                id: copyHover
            }
            ToolTip.visible: copyHover.hovered
            ToolTip.text: qsTrId("Copy error")
        }

        VantorIcon {
            id: closeButton
            visible: root.isError
            name: "xmark"
            size: 10
            color: root.foreground
            VdClickable {
                anchors.fill: parent
                anchors.margins: -3
                accessibleName: qsTrId("Close")
                onClicked: root.dismissRequested()
            }
        }
    }

    Behavior on height {
        NumberAnimation {
            duration: VdMotion.duration(150)
            easing.type: Easing.InOutQuad
        }
    }
}
