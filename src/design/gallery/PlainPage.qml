import QtQuick
import Vantor.Design

// The stand-in content of a window whose real pages have not been built yet:
// a centred status in the design's colours and type scale, light or dark.
// Optional parts, top to bottom: the start-up mark or a warning sign, the
// title, one line of detail, a short list of notes, one action button, and
// a disclosure of details (lines that can be selected and copied).
Rectangle {
    id: root
    property string title: ""
    property string detail: ""
    // The start-up mark above the title (while something is starting).
    property bool busy: false
    // A warning sign above the title (something failed).
    property bool warning: false
    // Smaller lines under the detail, e.g. the places that were searched.
    property string notesTitle: ""
    property var notes: []
    // The action button; none when empty.
    property string actionTitle: ""
    // The disclosure; none when there are no lines.
    property string detailsTitle: ""
    property var details: []
    property bool detailsShown: false
    readonly property alias detailsArea: detailsBox

    signal action

    color: Theme.vdSurface

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VdLayout.contentPadding, 480)
        spacing: Theme.spacing8

        HeartAnimationView {
            visible: root.busy
            anchors.horizontalCenter: parent.horizontalCenter
            mode: HeartAnimationView.Startup
            animating: root.busy && root.visible
        }
        VantorIcon {
            visible: root.warning && !root.busy
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: 22
            color: Theme.vdDestructive
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        Text {
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.detail
            font: VdFont.vdCaption
            color: Theme.vdTextSecondary
        }
        Column {
            visible: root.notes.length > 0
            width: parent.width
            topPadding: Theme.spacing4
            spacing: 2
            Text {
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.notesTitle
                font: VdFont.vdLabel
                color: Theme.vdTextSecondary
            }
            Repeater {
                model: root.notes
                Text {
                    required property string modelData
                    width: column.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    text: modelData
                    font: VdFont.vdTimestamp
                    color: Theme.faded(Theme.vdTextSecondary, 0.8)
                }
            }
        }
        Item {
            visible: root.actionTitle !== ""
            width: parent.width
            height: actionButton.implicitHeight + Theme.spacing8
            VdButton {
                id: actionButton
                objectName: "statusAction"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                variant: VdButton.Tinted
                text: root.actionTitle
                onClicked: root.action()
            }
        }
        // A quiet disclosure: secondary text, brighter under the pointer.
        Item {
            id: disclosure
            objectName: "detailsDisclosure"
            visible: root.details.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: disclosureRow.implicitWidth + 2 * Theme.spacing8
            implicitHeight: disclosureRow.implicitHeight + Theme.spacing8
            width: implicitWidth
            height: implicitHeight
            Row {
                id: disclosureRow
                anchors.centerIn: parent
                spacing: Theme.spacing4
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.detailsShown ? "chevron.down" : "chevron.right"
                    size: 11
                    color: disclosureLabel.color
                }
                Text {
                    id: disclosureLabel
                    text: root.detailsTitle
                    font: VdFont.vdCaption
                    color: disclosureArea.containsMouse ? Theme.vdTextPrimary : Theme.vdTextSecondary
                }
            }
            MouseArea {
                id: disclosureArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.detailsShown = !root.detailsShown
            }
        }
        Rectangle {
            id: detailsBox
            objectName: "detailsBox"
            visible: root.detailsShown && root.details.length > 0
            width: parent.width
            height: Math.min(detailsText.contentHeight + 2 * Theme.spacing12, 240)
            radius: Theme.cornerRadius
            color: Theme.vdSurfaceSecondary
            border.width: 0.5
            border.color: Theme.vdBorderColor
            clip: true
            Flickable {
                anchors.fill: parent
                anchors.margins: Theme.spacing12
                contentWidth: width
                contentHeight: detailsText.contentHeight
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: detailsText
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: root.details.join("\n")
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 12
                    color: Theme.vdTextPrimary
                    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                    selectedTextColor: Theme.vdTextPrimary
                }
            }
        }
    }
}
