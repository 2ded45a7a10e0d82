import QtQuick
import Vantor.Design

// One pending attachment above the composer's text: its thumbnail (a shimmer
// while it is being made, else a tile with the file kind's symbol), the file
// name, the kind and size, and a remove button.
Rectangle {
    id: chip

    property string filename: ""
    property string subtitle: ""
    // A data address of the PNG thumbnail; empty for none.
    property string thumbnailSource: ""
    property bool isLoadingThumbnail: false
    property string fileKindSymbol: "doc"
    // The longest the name may grow before it is shortened in the middle.
    property real maximumNameWidth: 220
    // The colour scheme the chip is drawn in; a host that is always dark
    // (the quick bar) sets it whatever the application's appearance.
    property bool darkScheme: Theme.dark

    // `live` while the chip follows the application's scheme, else the
    // token's colour in the chip's own.
    function tint(token, live) {
        return chip.darkScheme === Theme.dark ? live : Theme.tokenColor(token, chip.darkScheme)
    }

    signal removeRequested()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: Theme.cornerRadius
    color: chip.tint("vdSurfaceSecondary", Theme.vdSurfaceSecondary)
    border.width: 0.5
    border.color: chip.tint("vdBorderColor", Theme.vdBorderColor)

    Row {
        id: row
        x: 8
        y: 4
        spacing: 8

        Item {
            id: visual
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool hasThumbnail: chip.thumbnailSource !== "" && thumbnail.status !== VdRoundedImage.Error

            VdRoundedImage {
                id: thumbnail
                anchors.fill: parent
                cornerRadius: 6
                source: chip.thumbnailSource
                visible: visual.hasThumbnail
            }
            ShimmerPlaceholder {
                anchors.fill: parent
                cornerRadius: 6
                visible: !visual.hasThumbnail && chip.isLoadingThumbnail
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: chip.tint("vdSurface", Theme.vdSurface)
                visible: !visual.hasThumbnail && !chip.isLoadingThumbnail
                VantorIcon {
                    anchors.centerIn: parent
                    name: chip.fileKindSymbol
                    size: 18
                    color: chip.tint("vdAccent", Theme.vdAccent)
                }
            }
        }

        Column {
            spacing: 1
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "chipName"
                text: chip.filename
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(11)
                color: chip.tint("vdTextPrimary", Theme.vdTextPrimary)
                elide: Text.ElideMiddle
                maximumLineCount: 1
                width: Math.min(implicitWidth, chip.maximumNameWidth)
            }
            Text {
                objectName: "chipSubtitle"
                text: chip.subtitle
                textFormat: Text.PlainText
                font: VdFont.poppins(9)
                color: chip.tint("vdTextSecondary", Theme.vdTextSecondary)
            }
        }

        Item {
            objectName: "chipRemove"
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            // A filled disc with the cross cut out of it.
            Rectangle {
                anchors.centerIn: parent
                width: 13
                height: 13
                radius: 6.5
                color: removeHover.hovered ? chip.tint("vdTextPrimary", Theme.vdTextPrimary) : chip.tint("vdTextSecondary", Theme.vdTextSecondary)
                VantorIcon {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 9
                    strokeWidth: 1.8
                    color: chip.color
                }
            }
            HoverHandler {
                id: removeHover
                cursorShape: Qt.PointingHandCursor
            }
            VdClickable {
                anchors.fill: parent
                accessibleName: qsTrId("Remove")
                accessibleDescription: chip.filename
                focusRadius: width / 2
                onClicked: chip.removeRequested()
            }
        }
    }
}
