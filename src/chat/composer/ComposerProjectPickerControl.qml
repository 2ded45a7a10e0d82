import QtQuick
import Vantor.Design
import Vantor.Chat

// The project of a new task: a grey "select project" trigger, or the chosen
// project's coloured tag; the list holds a caption, the no-project row and
// every project, in the given order. `projects` are maps of id, name,
// description and color. `open` is announced each time the list shows.
VdDropdown {
    id: root

    property var projects: []
    // Absent (undefined or null): no project.
    property var selectedProjectID: undefined
    readonly property real maxDropdownHeight: 320
    readonly property real dropdownRowHeight: 40

    // The chosen project's id, or undefined for the no-project row.
    signal select(var projectID)
    signal open

    readonly property var selectedProject: ComposerPickerSupport.selectedProject(projects, selectedProjectID)
    readonly property bool hasSelection: selectedProjectID !== undefined && selectedProjectID !== null
    readonly property real listHeight: ComposerPickerSupport.projectListHeight(projects.length)

    triggerMaxWidth: 180
    minWidth: 260
    arrowEdge: VdDropdown.BottomEdge
    plainTrigger: selectedProject !== null && selectedProject !== undefined
    Accessible.name: plainTrigger ? (selectedProject.name || "") : qsTrId("Projects.Picker.SelectProject")

    Connections {
        target: root.menu
        function onOpened() {
            root.open()
        }
    }

    triggerContent: root.plainTrigger ? chosenTrigger : emptyTrigger

    Component {
        id: emptyTrigger
        Row {
            spacing: 6
            VantorIcon {
                name: "folderKanban"
                size: 12
                strokeWidth: 1
                color: Theme.vdTextSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTrId("Projects.Picker.SelectProject")
                font: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 12, "weight": Font.Medium })
                color: Theme.vdTextSecondary
                maximumLineCount: 1
                anchors.verticalCenter: parent.verticalCenter
            }
            VantorIcon {
                name: "chevron.down"
                size: 8
                strokeWidth: 2
                color: Theme.vdTextSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Component {
        id: chosenTrigger
        ComposerProjectTag {
            project: root.selectedProject
            showsChevron: true
            showsTooltip: false
        }
    }

    Column {
        id: listColumn
        Text {
            id: caption
            text: qsTrId("Projects.Picker.Caption")
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
        }
        Rectangle {
            x: 10
            width: listColumn.width - 20
            height: 1
            color: Theme.vdBorderColor
        }
        ListView {
            id: list
            objectName: "projectPickerList"
            width: listColumn.width
            // No taller than its rows (no empty band under a short list),
            // and within the room the menu has where it opens, after the
            // caption and its divider.
            height: Math.max(0, Math.min(root.listHeight, contentHeight, root.menuContentRoom - caption.height - 1))
            clip: true
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            // The no-project row (null), then every project.
            model: [null].concat(root.projects)
            delegate: Column {
                id: row
                required property var modelData
                required property int index
                readonly property bool isNoProject: row.modelData === null
                width: ListView.view.width
                Rectangle {
                    visible: !row.isNoProject
                    x: 10
                    width: parent.width - 20
                    height: row.isNoProject ? 0 : 1
                    color: Theme.vdBorderColor
                }
                VdDropdownItem {
                    objectName: "projectRow" + row.index
                    width: parent.width
                    isSelected: row.isNoProject ? !root.hasSelection
                                                : root.hasSelection && row.modelData.id === root.selectedProjectID
                    onSelect: root.select(row.isNoProject ? undefined : row.modelData.id)
                    Accessible.name: row.isNoProject ? qsTrId("Projects.Picker.NoProject") : row.modelData.name
                    Accessible.description: row.isNoProject ? "" : (row.modelData.description || "")
                    Row {
                        spacing: 8
                        Item {
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            VantorIcon {
                                anchors.centerIn: parent
                                name: row.isNoProject || ProjectAppearanceStore.revision < 0 ? "xmark" : ProjectAppearanceStore.glyphName(row.modelData.id)
                                size: row.isNoProject ? 10 : 14
                                strokeWidth: row.isNoProject ? 2 : 1.05
                                color: {
                                    if (row.isNoProject)
                                        return Theme.vdTextSecondary
                                    const revision = ProjectAppearanceStore.revision
                                    const c = ProjectAppearanceStore.color(row.modelData.id, row.modelData.color || "")
                                    return c ? c : Theme.vdAccent
                                }
                            }
                        }
                        Column {
                            spacing: 1
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: row.isNoProject ? qsTrId("Projects.Picker.NoProject") : row.modelData.name
                                textFormat: Text.PlainText
                                font: VdFont.vdCaption
                                color: Theme.vdTextPrimary
                                maximumLineCount: 1
                            }
                            Text {
                                visible: !row.isNoProject && (row.modelData.description || "") !== ""
                                text: row.isNoProject ? "" : (row.modelData.description || "")
                                textFormat: Text.PlainText
                                font: VdFont.poppins(13)
                                color: Theme.vdTextSecondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, 300)
                            }
                        }
                    }
                }
            }
        }
    }
}
