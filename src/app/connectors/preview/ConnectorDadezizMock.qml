import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The desktop-window mock-up of the connector preview: title bar, the
// app's sidebar with its channel list, and the open conversation.
Rectangle {
    id: desktop

    property ConnectorPreviewModel preview: null
    readonly property color brandColor: preview ? preview.brandColor : "transparent"

    implicitHeight: 400
    radius: 10
    color: Theme.vdSurface
    clip: true

    component ChannelEntry: Rectangle {
        id: entry
        property string label: ""
        property bool highlighted: false
        Layout.fillWidth: true
        implicitHeight: entryText.implicitHeight + 12
        radius: 5
        color: highlighted ? Theme.faded(Theme.vdTextPrimary, 0.10) : "transparent"
        Text {
            id: entryText
            x: 8
            y: 6
            width: parent.width - 16
            text: entry.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: entry.highlighted ? Font.DemiBold : Font.Normal
            color: entry.highlighted ? Theme.vdTextPrimary : Theme.vdTextSecondary
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Title bar.
        // Opaque, and rounded like the window at its upper corners: a clip
        // cannot round them.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: titleBar.implicitHeight + 14
            radius: desktop.radius
            color: Qt.tint(Theme.vdSurface, Theme.faded(Theme.vdTextPrimary, 0.05))
            Rectangle {
                y: parent.radius
                width: parent.width
                height: Math.max(0, parent.height - parent.radius)
                color: parent.color
            }
            RowLayout {
                id: titleBar
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 6
                Repeater {
                    model: [Qt.rgba(1, 0.36, 0.32, 0.9), Qt.rgba(1, 0.76, 0.2, 0.9),
                            Qt.rgba(0.22, 0.78, 0.35, 0.9)]
                    Rectangle {
                        required property color modelData
                        implicitWidth: 8
                        implicitHeight: 8
                        radius: 4
                        color: modelData
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: qsTrId("Web")
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Theme.vdTextSecondary
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Sidebar.
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 170
                radius: desktop.radius
                color: Qt.tint(Theme.vdSurface, Theme.faded(desktop.brandColor, 0.10))
                // Square everywhere but at the window's lower-left corner.
                Rectangle {
                    width: parent.width
                    height: Math.max(0, parent.height - parent.radius)
                    color: parent.color
                }
                Rectangle {
                    x: parent.radius
                    width: parent.width - parent.radius
                    height: parent.height
                    color: parent.color
                }
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 11
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        IntegrationIcon {
                            name: desktop.preview ? desktop.preview.iconName : ""
                            size: 16
                        }
                        Text {
                            Layout.fillWidth: true
                            text: desktop.preview ? desktop.preview.dadezizTitle : ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.vdTextPrimary
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: desktop.preview ? desktop.preview.dadezizSubtitle : ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Theme.vdTextSecondary
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Theme.vdBorderColor
                        opacity: 0.55
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 7
                        ChannelEntry { label: qsTrId("#general") }
                        ChannelEntry {
                            objectName: "highlightedChannel"
                            label: desktop.preview ? desktop.preview.dadezizChannel : ""
                            highlighted: true
                        }
                        ChannelEntry { label: qsTrId("vantor-notes") }
                    }
                    Item { Layout.fillHeight: true }
                }
            }
            // The conversation.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 7
                    Text {
                        objectName: "paneTitle"
                        Layout.fillWidth: true
                        text: desktop.preview ? desktop.preview.dadezizChannel : ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                    }
                    Rectangle {
                        implicitWidth: 6
                        implicitHeight: 6
                        radius: 3
                        color: Theme.vdSuccess
                    }
                    Text {
                        text: qsTrId("Vantor")
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.vdBorderColor
                    opacity: 0.45
                }
                // The messages take the height the composer leaves; in a
                // narrow window the last of them is cut at its edge.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    Column {
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 15
                        Repeater {
                            model: desktop.preview ? desktop.preview.dadezizMessages : null
                            ConnectorDadezizMessageRow {
                                width: parent.width
                                brandColor: desktop.brandColor
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 16
                    implicitHeight: composer.implicitHeight + 24
                    radius: 8
                    color: Theme.faded(Theme.vdSurfaceSecondary, 0.75)
                    RowLayout {
                        id: composer
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 7
                        VantorIcon { name: "plus.circle"; size: 12; color: Theme.vdTextSecondary }
                        Text {
                            Layout.fillWidth: true
                            text: desktop.preview ? desktop.preview.dadezizInput : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: Theme.vdTextSecondary
                        }
                        VantorIcon {
                            name: "paperplane.fill"
                            size: 11
                            color: desktop.brandColor
                        }
                    }
                }
            }
        }
    }
    // The outline, over the content.
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.faded(Theme.vdTextPrimary, 0.12)
    }
}
