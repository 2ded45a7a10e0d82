import QtQuick
import Vantor.Design

// A centred row of text tabs over a hairline, with an accent underline that
// slides to the selected tab. `tabs` is a list of { id, title }; a click
// writes the tab's id into `selectedTab`.
Item {
    id: root

    property var tabs: []
    property int selectedTab: 0

    readonly property int selectedIndex: {
        for (let i = 0; i < tabs.length; ++i) {
            if (tabs[i].id === selectedTab)
                return i
        }
        return -1
    }

    // The delegate at `index` once `created` delegates exist (passing the
    // count makes the binding re-run as they appear).
    function itemAt(index, created) {
        return index >= 0 && index < created ? repeater.itemAt(index) : null
    }

    signal activated(int id)

    implicitWidth: row.implicitWidth + 80
    implicitHeight: Math.max(row.implicitHeight, 1)

    // The hairline along the bottom edge.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.faded(Theme.vdTextSecondary, 0.18)
    }

    Row {
        id: row
        spacing: 4
        // Centred in the width left inside 40 points on both sides.
        x: 40 + Math.max(0, (root.width - 80 - implicitWidth) / 2)
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            id: repeater
            // Bumped as delegates appear, so bindings that look items up re-run.
            property int createdItems: 0
            onItemAdded: createdItems++
            onItemRemoved: createdItems--
            model: root.tabs
            delegate: Item {
                id: tab
                required property var modelData
                required property int index
                readonly property bool isSelected: index === root.selectedIndex
                readonly property bool isHovered: hover.hovered
                readonly property color textColor: isSelected || isHovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 20
                width: implicitWidth
                height: implicitHeight

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: tab.modelData.title
                    textFormat: Text.PlainText
                    font.family: VdFont.vdCaption.family
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: tab.textColor
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                VdClickable {
                    anchors.fill: parent
                    accessibleRole: Accessible.PageTab
                    accessibleName: tab.modelData.title
                    selected: tab.isSelected
                    onClicked: {
                        root.selectedTab = tab.modelData.id
                        root.activated(tab.modelData.id)
                    }
                }
            }
        }
    }

    // The one underline, moving between tabs with a spring-like ease.
    Rectangle {
        id: underline
        readonly property Item target: root.itemAt(root.selectedIndex, repeater.createdItems)
        visible: target !== null
        x: target ? row.x + target.x : 0
        width: target ? target.width : 0
        height: 2
        y: row.y + row.height - height
        color: Theme.vdAccent
        Behavior on x {
            enabled: underline.visible
            NumberAnimation {
                duration: VdMotion.reduceMotion ? 0 : 350
                easing.type: Easing.OutBack
                easing.overshoot: 0.4
            }
        }
        Behavior on width {
            enabled: underline.visible
            NumberAnimation {
                duration: VdMotion.reduceMotion ? 0 : 350
                easing.type: Easing.OutBack
                easing.overshoot: 0.4
            }
        }
    }
}
