import QtQuick
import Vantor.Design
import Vantor.Chat

// The project of a new task: a grey "select project" trigger, or the chosen
// project's coloured tag; the list holds a caption, the no-project row and
// every project, in the given order. `projects` holds those rows (none: the
// no-project row alone). `open` is announced each time the list shows.
VdDropdown {
    id: root

    property ComposerProjectListModel projects: null
    // Absent (undefined or null): no project.
    property var selectedProjectID: undefined
    readonly property real maxDropdownHeight: 320
    readonly property real dropdownRowHeight: 40

    // The chosen project's id, or undefined for the no-project row.
    signal select(var projectID)
    signal open

    // The chosen project as a map of id, name, description and color.
    readonly property var selectedProject: projects && projects.revision >= 0 ? projects.project(selectedProjectID) : undefined
    // Without rows: the no-project row alone.
    readonly property ComposerProjectListModel noProjectOnly: ComposerProjectListModel {}
    readonly property bool hasSelection: selectedProjectID !== undefined && selectedProjectID !== null
    readonly property real listHeight: ComposerPickerSupport.projectListHeight(projects ? projects.projectCount : 0)

    triggerMaxWidth: 180
    minWidth: 260
    arrowEdge: VdDropdown.BottomEdge
    plainTrigger: selectedProject !== null && selectedProject !== undefined
    // The task's project, picked among the projects: named by what it
    // picks, the project picked (or none yet) its value.
    picksValue: true
    Accessible.name: qsTrId("Project")
    Accessible.description: plainTrigger ? (selectedProject.name || "") : qsTrId("Projects.Picker.NoProject")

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
            // The no-project row, then every project.
            model: root.projects ?? root.noProjectOnly
            delegate: Column {
                id: row
                required property string projectID
                required property string name
                required property string description
                required property string color
                required property bool isNoProject
                required property int index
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
                                                : root.hasSelection && row.projectID === root.selectedProjectID
                    onSelect: root.select(row.isNoProject ? undefined : row.projectID)
                    Accessible.name: row.isNoProject ? qsTrId("Projects.Picker.NoProject") : row.name
                    Accessible.description: row.description
                    Row {
                        spacing: 8
                        Item {
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            VantorIcon {
                                anchors.centerIn: parent
                                name: row.isNoProject || ProjectAppearanceStore.revision < 0 ? "xmark" : ProjectAppearanceStore.glyphName(row.projectID)
                                size: row.isNoProject ? 10 : 14
                                strokeWidth: row.isNoProject ? 2 : 1.05
                                color: {
                                    if (row.isNoProject)
                                        return Theme.vdTextSecondary
                                    const revision = ProjectAppearanceStore.revision
                                    const c = ProjectAppearanceStore.color(row.projectID, row.color)
                                    return c ? c : Theme.vdAccent
                                }
                            }
                        }
                        Column {
                            spacing: 1
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: row.isNoProject ? qsTrId("Projects.Picker.NoProject") : row.name
                                textFormat: Text.PlainText
                                font: VdFont.vdCaption
                                color: Theme.vdTextPrimary
                                maximumLineCount: 1
                            }
                            Text {
                                visible: !row.isNoProject && row.description !== ""
                                text: row.description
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
