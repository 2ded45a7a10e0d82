import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The three allow lists, each free text with one entry per line under its
// title and an info button whose popover explains it.
ColumnLayout {
    id: block

    property GlobalAgentSettingsModel pageModel: null
    // What the bindings read: the page's model, or an empty form while
    // there is none.
    readonly property GlobalAgentSettingsModel form: pageModel ? pageModel : blankForm
    GlobalAgentSettingsModel {
        id: blankForm
    }
    // The open info popover of each list: commands, directories, network.
    property var infoOpen: [false, false, false]

    readonly property var lists: [
        { key: "allowedCommands", title: qsTrId("Allowed Commands"),
          help: qsTrId("Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.") },
        { key: "allowedDirs", title: qsTrId("Allowed Directories"),
          help: qsTrId("Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.") },
        { key: "networkAllowlist", title: qsTrId("Network Allowlist"),
          help: qsTrId("Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.") }
    ]
    function setInfo(index, open) {
        if (infoOpen[index] === open)
            return
        const flags = infoOpen.slice()
        flags[index] = open
        infoOpen = flags
    }

    objectName: "globalAccessBlock"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Access Control")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: block.lists
            ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    spacing: 4
                    Text {
                        text: entry.modelData.title
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    VdButton {
                        id: infoButton
                        objectName: "accessInfo_" + entry.modelData.key
                        variant: VdButton.Icon
                        iconName: "info.circle"
                        iconSize: 11
                        Accessible.name: entry.modelData.title
                        onClicked: block.setInfo(entry.index, !block.infoOpen[entry.index])
                        Popup {
                            objectName: "accessHelp_" + entry.modelData.key
                            x: infoButton.width + 6
                            y: (infoButton.height - height) / 2
                            padding: 12
                            visible: block.infoOpen[entry.index]
                            focus: true
                            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                            onClosed: block.setInfo(entry.index, false)
                            background: Rectangle {
                                radius: 8
                                color: Theme.vdSurface
                                border.color: Theme.vdBorderColor
                            }
                            contentItem: Text {
                                width: 260
                                text: entry.modelData.help
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: VdFont.poppins(13)
                                color: Theme.vdTextSecondary
                            }
                        }
                    }
                }
                VdTextArea {
                    objectName: "accessEditor_" + entry.modelData.key
                    Layout.fillWidth: true
                    // Named by the list's title above it, the field's only label.
                    Accessible.name: entry.modelData.title
                    Accessible.description: entry.modelData.help
                    variant: VdFieldChrome.Subtle
                    font.family: "monospace"
                    font.pixelSize: 13
                    implicitHeight: Math.min(120, Math.max(60, contentHeight + topPadding + bottomPadding))
                    text: block.form[entry.modelData.key]
                    onTextChanged: if (block.form[entry.modelData.key] !== text)
                                       block.form[entry.modelData.key] = text
                }
            }
        }
    }
    AgentEditorHint {
        Layout.topMargin: 2
        text: qsTrId("One entry per line. Empty means no restrictions.")
    }
}
