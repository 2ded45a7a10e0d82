import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One marketplace listing in the list: bag badge, name and description, and
// a spinner while it installs or a check mark once installed. A click
// anywhere in the row selects it.
Item {
    id: row

    // The listing: name, description, installed.
    property var entry: ({})
    property bool isInstalling: false
    property bool isSelected: false
    property color accentColor: Qt.rgba(1.0, 0.78, 0.40, 1)
    readonly property bool isHovering: hover.hovered

    signal tapped()

    objectName: "storeSkillRow-" + (entry.slug || "")
    implicitHeight: content.implicitHeight + 20
    implicitWidth: 240

    SkillRowHighlight {
        anchors.fill: parent
        isSelected: row.isSelected
        isHovering: row.isHovering
    }
    RowLayout {
        id: content
        x: 8
        width: parent.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        SkillBadge {
            diameter: 32
            tint: row.accentColor
            iconName: "bag.fill"
            iconSize: 16
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.entry.name || ""
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                Layout.fillWidth: true
                text: row.entry.description || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.vdTextSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        SidebarSpinner {
            visible: row.isInstalling
            size: 14
        }
        VantorIcon {
            visible: !row.isInstalling && row.entry.installed === true
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.faded(Theme.vdSuccess, 0.8)
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.tapped()
    }
}
