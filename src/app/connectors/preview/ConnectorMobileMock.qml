import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The phone mock-up of the connector preview: status bar, the chat's
// header in the channel's colour, the two messages and the input bar.
Item {
    id: phone

    property ConnectorPreviewModel preview: null
    readonly property color brandColor: preview ? preview.brandColor : "transparent"

    implicitHeight: 560

    SoftShadow {
        anchors.fill: parent
        z: -1
        radius: 34
        blur: 10
        offsetY: 8
        strength: 0.14
    }
    Rectangle {
        id: screen
        anchors.fill: parent
        radius: 34
        color: Theme.vdSurface
        clip: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Status bar.
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 15
                Layout.bottomMargin: 14
                Text {
                    text: qsTrId("9:41")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                }
                Item { Layout.fillWidth: true }
                Row {
                    spacing: 3
                    VantorIcon { name: "cellularbars"; size: 13; color: Theme.vdTextPrimary }
                    VantorIcon { name: "wifi"; size: 13; color: Theme.vdTextPrimary }
                    VantorIcon { name: "battery.100"; size: 13; color: Theme.vdTextPrimary }
                }
            }
            // The chat's header.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 34
                color: Theme.faded(phone.brandColor, 0.10)
                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.topMargin: 17
                    anchors.bottomMargin: 17
                    spacing: 9
                    IntegrationIcon {
                        name: phone.preview ? phone.preview.iconName : ""
                        size: 32
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "mobileTitle"
                            Layout.fillWidth: true
                            text: phone.preview ? phone.preview.mobileTitle : ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 19
                            font.weight: Font.DemiBold
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: phone.preview ? phone.preview.mobileSubtitle : ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            // As it reads on the header's tint of the brand.
                            color: Theme.readableText(Theme.vdTextSecondary,
                                                      Theme.faded(phone.brandColor, 0.10))
                        }
                    }
                    VantorIcon { name: "ellipsis"; size: 16; color: Theme.vdTextSecondary }
                }
            }
            // The messages take the height left; the input bar sits at the
            // bottom edge.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Column {
                    x: 12
                    y: 14
                    width: parent.width - 24
                    spacing: 10
                    Repeater {
                        model: phone.preview ? phone.preview.mobileMessages : null
                        ConnectorMobileBubble {
                            width: parent.width
                            brandColor: phone.brandColor
                        }
                    }
                }
            }
            // Opaque, and rounded like the phone at its lower corners: a
            // clip cannot round them.
            Rectangle {
                id: inputBarFill
                Layout.fillWidth: true
                implicitHeight: inputBar.implicitHeight + 24
                radius: 34
                color: Qt.tint(Theme.vdSurface, Theme.faded(Theme.vdSurfaceSecondary, 0.76))
                Rectangle {
                    width: parent.width
                    height: Math.max(0, parent.height - parent.radius)
                    color: parent.color
                }
                RowLayout {
                    id: inputBar
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: phone.preview ? phone.preview.mobileInput : ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                    Rectangle {
                        implicitWidth: 32
                        implicitHeight: 32
                        radius: 16
                        color: phone.brandColor
                        VantorIcon {
                            anchors.centerIn: parent
                            name: "paperplane.fill"
                            size: 14
                            color: "white"
                        }
                    }
                }
            }
        }
    }
    // The outline, and the speaker capsule over it.
    Rectangle {
        anchors.fill: parent
        radius: 34
        color: "transparent"
        border.width: 5
        border.color: Theme.faded(Theme.vdTextPrimary, 0.22)
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 64
        height: 16
        radius: 8
        color: Theme.vdTextPrimary
    }
}
