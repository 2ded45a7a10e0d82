import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat

// The folder the agent works in for this task, in the composer's bottom row:
// a locked chip that opens the folder, the agent-default chip (click: pick
// another), the ad hoc chip (click: revert) with its set-as-default button,
// or the work-in-folder button. It keeps no state and never picks a folder
// itself: the owner answers the signals.
Item {
    id: root

    // The folder's absolute path, or undefined; and where it came from.
    property var path: undefined
    property int origin: ComposerPickerSupport.Standard
    property bool canSetDefault: false
    property bool isLocked: false

    signal pick
    signal revert
    signal setAsDefault

    readonly property int display: ComposerPickerSupport.folderDisplay(path, origin, isLocked)
    readonly property string folderName: typeof path === "string" ? ComposerPickerSupport.folderDisplayName(path) : ""

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    visible: display !== ComposerPickerSupport.Nothing

    Loader {
        id: loader
        sourceComponent: {
            switch (root.display) {
            case ComposerPickerSupport.LockedChip:
                return lockedChip
            case ComposerPickerSupport.AgentDefaultChip:
                return agentDefaultChip
            case ComposerPickerSupport.AdHocChip:
                return adHocGroup
            case ComposerPickerSupport.WorkInFolderButton:
                return workInFolderButton
            default:
                return null
            }
        }
    }

    component FolderChip: T.AbstractButton {
        id: chip
        property string leadingSymbol: "folder.fill"
        property string trailingSymbol: ""
        property string help: ""
        property string label: ""
        objectName: "folderChip"
        Accessible.name: label
        Accessible.description: help
        hoverEnabled: true
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: chipRow.implicitHeight + 6
        background: Rectangle {
            radius: height / 2
            color: Theme.faded(Theme.vdAccent, chip.hovered ? 0.16 : 0.1)
        }
        contentItem: Item {
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                VantorIcon {
                    name: chip.leadingSymbol
                    size: 10
                    color: Theme.vdAccent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: chip.label
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdAccent
                    maximumLineCount: 1
                    anchors.verticalCenter: parent.verticalCenter
                }
                VantorIcon {
                    visible: chip.trailingSymbol !== ""
                    name: chip.trailingSymbol
                    // The small semibold symbol of the chip's end: drawn a
                    // little larger than its point size, with a line that
                    // stays open at that size, so that the arrow reads.
                    size: 11
                    strokeWidth: 1.5
                    color: Theme.vdAccent
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        ToolTip.visible: help !== "" && hovered
        ToolTip.delay: 600
        ToolTip.text: help
    }

    Component {
        id: lockedChip
        FolderChip {
            label: root.folderName
            help: qsTrId("Composer.ProjectFolder.LockedHelp")
            onClicked: ComposerPickerSupport.openFolder(root.path)
        }
    }
    Component {
        id: agentDefaultChip
        FolderChip {
            label: root.folderName
            leadingSymbol: "pin.fill"
            help: qsTrId("Composer.ProjectFolder.AgentDefaultHelp")
            onClicked: root.pick()
        }
    }
    Component {
        id: adHocGroup
        Row {
            spacing: 4
            FolderChip {
                label: root.folderName
                trailingSymbol: "arrow.uturn.backward"
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.revert()
            }
            VdButton {
                objectName: "setAsDefaultButton"
                visible: root.canSetDefault
                variant: VdButton.Ghost
                text: qsTrId("Composer.ProjectFolder.SetAsDefault")
                font: VdFont.poppins(13)
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.setAsDefault()
            }
        }
    }
    Component {
        id: workInFolderButton
        VdButton {
            id: folderButton
            objectName: "workInFolderButton"
            variant: VdButton.Ghost
            // As the paperclip: a click leaves the keyboard in the text.
            focusPolicy: Qt.TabFocus
            contentItem: Item {
                implicitWidth: buttonRow.implicitWidth
                implicitHeight: buttonRow.implicitHeight
                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 6
                    VantorIcon {
                        name: "folder.badge.plus"
                        size: 12
                        color: Theme.vdTextSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: qsTrId("Dashboard.WorkInFolder.Button")
                        font: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 12, "weight": Font.Medium })
                        color: Theme.vdTextSecondary
                        maximumLineCount: 1
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("Set project folder")
            Accessible.name: qsTrId("Dashboard.WorkInFolder.Button")
            Accessible.description: ToolTip.text
            onClicked: root.pick()
        }
    }
}
