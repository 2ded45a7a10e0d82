import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The gallery over the inspector: the selected image large (a cached
// thumbnail stands in while the full image loads), and with two or more
// images a row to step through them. Stepping is the creator's (`prev`,
// `next`); the same image view is kept, so an earlier load never shows.
Item {
    id: root
    objectName: "resourcePreviewPane"

    property ResourcesInspectorModel inspector: null
    property string resourceID: ""
    property int imageCount: 0
    // The position of the image among the images; 0 when not among them.
    property int currentIndex: 0
    readonly property alias imageView: image

    signal prev()
    signal next()

    Item {
        id: imageArea
        x: 12
        y: 12
        width: root.width - 24
        height: root.height - 24 - (navigation.visible ? navigation.height + 12 : 0)

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.faded(Theme.vdSurfaceSecondary, 0.4)
        }
        ResourceImageItem {
            id: image
            objectName: "previewImage"
            anchors.fill: parent
            inspector: root.inspector
            resourceID: root.resourceID
            mode: "full"
            radius: 8
        }
        BusyIndicator {
            objectName: "previewSpinner"
            anchors.centerIn: parent
            visible: image.loadState === "loading"
            running: visible
        }
        Column {
            objectName: "previewFailed"
            anchors.centerIn: parent
            visible: image.loadState === "failed"
            spacing: 6
            opacity: 0.7
            VantorIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "photo.badge.exclamationmark"
                size: 22
                color: Theme.vdTextSecondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("Resources.Preview.LoadFailed")
                font.pixelSize: 11
                color: Theme.vdTextSecondary
            }
        }
        // The full image is on its way.
        Rectangle {
            objectName: "upgradeBadge"
            visible: image.loadState === "upgrading" && image.hasImage
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.55)
            BusyIndicator {
                anchors.centerIn: parent
                width: 16
                height: 16
                running: parent.visible
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 0.5
            border.color: Theme.faded(Theme.vdBorderColor, 0.4)
        }
    }

    Row {
        id: navigation
        objectName: "previewNavigation"
        visible: root.imageCount >= 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        height: 24
        spacing: 14

        component StepButton: Rectangle {
            id: step
            property string symbol: ""
            property string tip: ""
            signal clicked()
            width: 28
            height: 24
            radius: 12
            color: Theme.vdSurfaceSecondary
            VantorIcon {
                anchors.centerIn: parent
                name: step.symbol
                size: 13
                strokeWidth: 2.2
                color: Theme.vdTextPrimary
            }
            HoverHandler {
                id: stepHover
                cursorShape: Qt.PointingHandCursor
            }
            VdClickable {
                anchors.fill: parent
                accessibleName: tip
                onClicked: step.clicked()
            }
            ToolTip.visible: stepHover.hovered
            ToolTip.delay: 600
            ToolTip.text: tip
        }

        StepButton {
            objectName: "previousButton"
            symbol: "chevron.left"
            tip: qsTrId("Resources.Preview.Previous")
            onClicked: root.prev()
        }
        Text {
            objectName: "previewCounter"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("Resources.Preview.Counter").replace("%1", root.currentIndex + 1)
                                                             .replace("%2", root.imageCount)
            font.pixelSize: 12
            color: Theme.vdTextSecondary
        }
        StepButton {
            objectName: "nextButton"
            symbol: "chevron.right"
            tip: qsTrId("Resources.Preview.Next")
            onClicked: root.next()
        }
    }
}
