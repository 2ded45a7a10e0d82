import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// One published file in the page's list: its tile, title, type chip, size
// and age, who published it, and at the trailing edge the actions or a
// note while it is being removed or downloaded. A click selects it for the
// preview; the secondary button opens the context menu. The facts are the
// page state's row map; the row keeps only whether the pointer is over it.
Rectangle {
    id: row

    property var file: ({})
    property url logoUrl
    property bool isHovering: false

    signal tapped()
    signal copyLink()
    signal openFile()
    signal quickLook()
    signal revealInFinder()
    signal openTask()
    signal deleteRequested()
    signal download()

    objectName: "publishedRow-" + (file.id || "")
    implicitHeight: content.implicitHeight + 24
    color: file.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.10)
                           : row.isHovering ? Theme.faded(Theme.vdTextPrimary, 0.05) : "transparent"

    HoverHandler {
        onHoveredChanged: if (row.isHovering !== hovered) row.isHovering = hovered
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                contextMenu.popup()
            else
                row.tapped()
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        PublishedFileTile {
            Layout.alignment: Qt.AlignTop
            mode: row.file.tile || "kind"
            thumbnailUrl: row.file.thumbnailUrl || ""
            symbol: row.file.tileSymbol || "doc"
            tint: row.file.tileColor || "secondary"
            logoUrl: row.logoUrl
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            clip: true
            spacing: 2

            Text {
                id: title
                objectName: "publishedRowTitle"
                Layout.fillWidth: true
                text: row.file.displayTitle || ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
                ToolTip.visible: titleHover.hovered
                ToolTip.delay: 600
                ToolTip.text: title.text
                HoverHandler { id: titleHover }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                clip: true
                spacing: 6
                Rectangle {
                    Layout.minimumWidth: 0
                    implicitWidth: chip.implicitWidth + 10
                    implicitHeight: chip.implicitHeight + 4
                    radius: height / 2
                    color: Theme.faded(Theme.vdTextSecondary, 0.12)
                    Text {
                        id: chip
                        objectName: "publishedRowType"
                        anchors.centerIn: parent
                        text: row.file.typeLabel || ""
                        textFormat: Text.PlainText
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                        color: Theme.faded(Theme.vdTextSecondary, 0.7)
                    }
                }
                Text {
                    Layout.minimumWidth: 0
                    text: row.file.sizeText || ""
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
                Text {
                    Layout.minimumWidth: 0
                    text: "·"
                    font: VdFont.poppins(13)
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
                Text {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    elide: Text.ElideRight
                    text: row.file.ageText || ""
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
            }
            RowLayout {
                objectName: "publishedRowProvenance"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                clip: true
                visible: row.file.hasAgent === true || row.file.hasSession === true
                spacing: 6
                VantorIconLabel {
                    visible: row.file.hasAgent === true
                    vantorIcon: "person.crop.circle"
                    size: 12
                    spacing: 4
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                    text: row.file.agentName || ""
                }
                VantorIconLabel {
                    visible: row.file.hasSession === true
                    vantorIcon: "checklist"
                    size: 12
                    spacing: 4
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                    text: qsTrId("PublishedFiles.Provenance.Task")
                }
            }
        }

        // While removed or downloaded: the note instead of the buttons.
        RowLayout {
            objectName: "publishedRowNote"
            Layout.alignment: Qt.AlignVCenter
            visible: row.file.note !== undefined && row.file.note !== ""
            spacing: 6
            BusyIndicator {
                implicitWidth: 14
                implicitHeight: 14
                running: parent.visible
            }
            Text {
                text: row.file.note || ""
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }

        RowLayout {
            objectName: "publishedRowActions"
            Layout.alignment: Qt.AlignVCenter
            visible: !(row.file.note !== undefined && row.file.note !== "")
            spacing: 8
            RowAction {
                objectName: "publishedRowDelete"
                hoverOnly: true
                iconName: "trash"
                iconSize: 11
                tint: Theme.vdDestructive
                tip: qsTrId("PublishedFiles.Row.Delete")
                onClicked: row.deleteRequested()
            }
            RowAction {
                objectName: "publishedRowOpenTask"
                visible: row.file.hasSession === true
                hoverOnly: true
                iconName: "checklist"
                tip: qsTrId("PublishedFiles.OpenTask")
                onClicked: row.openTask()
            }
            RowAction {
                objectName: "publishedRowCopy"
                iconName: "doc.on.doc"
                tip: qsTrId("PublishedFiles.Row.Copy")
                onClicked: row.copyLink()
            }
            RowAction {
                objectName: "publishedRowQuickLook"
                iconName: "eye"
                tip: qsTrId("PublishedFiles.QuickLook")
                onClicked: row.quickLook()
            }
            RowAction {
                objectName: "publishedRowDownload"
                visible: row.file.showsDownload === true
                iconName: "arrow.down.circle"
                tip: qsTrId("PublishedFiles.Row.Download")
                onClicked: row.download()
            }
            RowAction {
                objectName: "publishedRowOpen"
                visible: row.file.showsDownload !== true
                iconName: "arrow.up.right.square"
                tip: qsTrId("PublishedFiles.Row.Open")
                onClicked: row.openFile()
            }
        }
    }

    // A hover-only button keeps its place away from the pointer, unseen and
    // deaf to clicks, so that its neighbours never move.
    component RowAction: VdButton {
        id: action
        property bool hoverOnly: false
        property color tint: Theme.vdTextSecondary
        property string tip: ""
        readonly property bool shown: !hoverOnly || row.isHovering
        variant: VdButton.Icon
        iconSize: 12
        implicitWidth: 24
        implicitHeight: 24
        opacity: shown ? 1 : 0
        enabled: shown
        contentItem: Item {
            VantorIcon {
                anchors.centerIn: parent
                name: action.iconName
                size: action.iconSize
                color: action.tint
            }
        }
        ToolTip.visible: hovered && shown
        ToolTip.delay: 500
        ToolTip.text: tip
    }

    PublishedFilesMenu {
        id: contextMenu
        objectName: "publishedRowMenu"
        entries: {
            const list = [{ "action": "quickLook", "title": qsTrId("PublishedFiles.QuickLook") },
                          { "action": "reveal", "title": qsTrId("PublishedFiles.ShowInFinder") }]
            if (row.file.hasSession === true)
                list.push({ "action": "openTask", "title": qsTrId("PublishedFiles.OpenTask") })
            list.push({ "action": "separator" })
            list.push({ "action": "copy", "title": qsTrId("PublishedFiles.Row.Copy") })
            list.push({ "action": "delete", "title": qsTrId("PublishedFiles.Row.Delete"), "destructive": true })
            return list
        }
        onChosen: action => {
            switch (action) {
            case "quickLook": row.quickLook(); break
            case "reveal": row.revealInFinder(); break
            case "openTask": row.openTask(); break
            case "copy": row.copyLink(); break
            case "delete": row.deleteRequested(); break
            }
        }
    }
}
