import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat

// The command palette over the whole window: a search field, then at most
// ten rows of commands, agents and sessions. The keys are the palette
// model's own (an application filter); this view only draws and reports
// clicks and hover.
Item {
    id: root

    // The shell's CommandPaletteModel while the palette is shown.
    property var palette: null
    readonly property var items: palette ? palette.items : []

    visible: palette !== null

    // The backdrop: a click closes the palette.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.palette) root.palette.dismiss()
        }
    }

    Rectangle {
        id: panel
        objectName: "commandPalettePanel"
        width: 500
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 80
        height: column.implicitHeight
        radius: 12
        color: Theme.vdSurface
        border.width: 1
        border.color: Theme.vdBorderColor
        // Clicks inside the panel do not reach the backdrop.
        MouseArea {
            anchors.fill: parent
        }

        // The shadow: black at 20%, 10 points down.
        Rectangle {
            z: -1
            x: -4
            y: 10
            width: parent.width + 8
            height: parent.height + 6
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.2)
            opacity: 0.6
        }

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: field.implicitHeight + 28
                VantorIcon {
                    id: searchIcon
                    name: "magnifyingglass"
                    size: 14
                    color: Theme.vdTextSecondary
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
                TextField {
                    id: field
                    objectName: "commandPaletteField"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    padding: 0
                    placeholderText: qsTrId("Search tasks, agents, and actions…")
                    placeholderTextColor: Theme.vdTextSecondary
                    color: Theme.vdTextPrimary
                    font.pixelSize: 15
                    text: root.palette ? root.palette.query : ""
                    onTextEdited: if (root.palette) root.palette.query = text
                }
                // Focus a moment after appearing, as the window settles.
                Timer {
                    interval: 50
                    running: root.palette !== null
                    onTriggered: field.forceActiveFocus()
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.vdBorderColor
            }

            Item {
                width: parent.width
                height: 20 + 20 + 16
                visible: root.palette !== null && root.palette.isSearching
                BusyIndicator {
                    anchors.centerIn: parent
                    scale: 0.7
                    running: parent.visible
                }
            }

            Item {
                width: parent.width
                height: 20 + 20 + empty.implicitHeight
                visible: root.palette !== null && !root.palette.isSearching && root.items.length === 0
                Text {
                    id: empty
                    anchors.centerIn: parent
                    text: qsTrId("No results")
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }

            ListView {
                id: list
                objectName: "commandPaletteList"
                width: parent.width
                height: Math.min(contentHeight, 300)
                visible: root.palette !== null && !root.palette.isSearching && root.items.length > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.items
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }
                highlightMoveDuration: 100
                delegate: PaletteRow {
                    width: list.width
                    item: modelData
                    isSelected: root.palette !== null && index === root.palette.selectedIndex
                    onClicked: root.palette.select(index)
                    onHoveredChanged: if (root.palette) root.palette.rowHoverChanged(index, hovered)
                }
            }
        }
    }

    Connections {
        target: root.palette
        ignoreUnknownSignals: true
        function onScrollToIndex(index) {
            list.positionViewAtIndex(index, ListView.Center)
        }
    }

    // A move of the mouse ends keyboard navigation: the model sees it through
    // its application filter as well; this covers moves over the panel.
    HoverHandler {
        onPointChanged: if (root.palette) root.palette.handleMouseMoved()
    }
}
