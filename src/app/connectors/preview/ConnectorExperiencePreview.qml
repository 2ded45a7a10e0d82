import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// What working with the agent through the selected messaging connector
// looks like, by example: the phone mock-up above the desktop one. Fixed
// sample content; nothing here is read from an account or sent anywhere.
ColumnLayout {
    id: preview

    // The connector's raw value ("slack", "line", ...).
    property string provider: "slack"
    readonly property alias model: previewModel
    readonly property real phoneWidth: previewModel.phoneWidth(width)
    readonly property color brandColor: previewModel.brandColor
    // What the preview is drawn on (opaque), for the brand's mark to read on.
    property color backdrop: Theme.vdSurface

    objectName: "connectorExperiencePreview"
    spacing: 12

    ConnectorPreviewModel {
        id: previewModel
        provider: preview.provider
    }

    // Poppins 13, made semibold.
    readonly property font labelFont: VdFont.poppins(13)
    component SectionLabel: Text {
        font.family: preview.labelFont.family
        font.pixelSize: preview.labelFont.pixelSize
        font.weight: Font.DemiBold
        color: Theme.vdTextSecondary
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        // The brand colour, lifted (or darkened) where it would not show on
        // what the preview is drawn on.
        VantorIcon { name: "sparkles"; size: 13; color: Theme.readableMark(preview.brandColor, preview.backdrop) }
        Text {
            text: qsTrId("Example")
            font.family: preview.labelFont.family
            font.pixelSize: preview.labelFont.pixelSize
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }
        Item { Layout.fillWidth: true }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 4
        spacing: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            SectionLabel { text: qsTrId("Mobile") }
            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(600, phoneMock.implicitHeight)
                ConnectorMobileMock {
                    id: phoneMock
                    objectName: "connectorMobileMock"
                    anchors.centerIn: parent
                    width: preview.phoneWidth
                    height: implicitHeight
                    preview: previewModel
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            SectionLabel { text: qsTrId("Web") }
            ConnectorDadezizMock {
                objectName: "connectorDadezizMock"
                Layout.fillWidth: true
                Layout.preferredHeight: 400
                preview: previewModel
            }
        }
    }
}
