import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The page's preview window: the file its controller shows, beside the
// main window and without blocking it. Closing the window empties the
// controller; the page's tear-down closes it too.
Window {
    id: window

    property PublishedFileQuickLookController controller: null

    objectName: "publishedQuickLookWindow"
    title: controller ? controller.fileName : ""
    width: 720
    height: 560
    minimumWidth: 320
    minimumHeight: 240
    flags: Qt.Window
    modality: Qt.NonModal
    color: Theme.vdSurface
    visible: controller !== null && controller.visible
    onClosing: if (controller) controller.close()
    // On the screen it opens on, whole: centred in its free area and never
    // larger than it.
    onVisibleChanged: {
        if (!visible)
            return
        const free = Qt.rect(screen.virtualX, screen.virtualY, screen.desktopAvailableWidth,
                             screen.desktopAvailableHeight)
        width = Math.min(width, free.width - 32)
        height = Math.min(height, free.height - 32)
        x = free.x + Math.max(16, (free.width - width) / 2)
        y = free.y + Math.max(16, (free.height - height) / 2)
    }

    Connections {
        target: window.controller
        function onRaiseRequested() {
            window.raise()
            window.requestActivate()
        }
    }

    readonly property string kind: controller ? controller.kind : ""

    BusyIndicator {
        anchors.centerIn: parent
        running: window.kind === "loading"
        visible: running
    }

    Image {
        objectName: "quickLookImage"
        anchors.fill: parent
        anchors.margins: 12
        visible: window.kind === "image"
        source: visible ? window.controller.imageSource : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
    }

    // A table as a table: its first row the header, the cells one line each.
    ScrollView {
        objectName: "quickLookTable"
        anchors.fill: parent
        anchors.margins: 12
        visible: window.kind === "table"
        clip: true
        Column {
            Repeater {
                model: window.kind === "table" ? window.controller.tableRows : null
                delegate: Row {
                    id: tableRow
                    required property list<string> cells
                    required property bool isHeader
                    Repeater {
                        model: tableRow.cells
                        delegate: Rectangle {
                            required property string modelData
                            width: 140
                            height: 28
                            color: tableRow.isHeader ? Theme.vdSurfaceSecondary : "transparent"
                            border.width: 0.5
                            border.color: Theme.vdBorderColor
                            Text {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                verticalAlignment: Text.AlignVCenter
                                text: parent.modelData
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: tableRow.isHeader ? Font.DemiBold : Font.Normal
                                color: Theme.vdTextPrimary
                            }
                        }
                    }
                }
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        visible: window.kind === "text"
        TextArea {
            objectName: "quickLookText"
            readOnly: true
            text: window.kind === "text" ? window.controller.text : ""
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.family: "monospace"
            font.pixelSize: 13
            color: Theme.vdTextPrimary
            padding: 16
            background: null
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: window.kind === "file"
        spacing: 10
        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 96
            Layout.preferredHeight: 96
            source: parent.visible ? window.controller.iconSource : ""
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "quickLookFileName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: window.controller ? window.controller.fileName : ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: VdFont.poppinsMedium(15)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: window.controller ? window.controller.sizeText : ""
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        VdButton {
            objectName: "quickLookOpenDefault"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Secondary
            text: qsTrId("PublishedFiles.QuickLook.OpenDefault")
            onClicked: window.controller.openWithDefaultApplication()
        }
    }
}
