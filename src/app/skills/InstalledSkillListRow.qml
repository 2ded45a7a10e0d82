import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One installed skill in the list: its badge tinted by where it came from,
// name (with a key mark while a secret is missing) and description, and a
// spinner while it is being removed. A secondary click opens the menu of
// what its category allows; a click is the list's to handle.
Item {
    id: row

    // The skill as the split view publishes it: name, description, tint,
    // secretsStatus, menu, isSelected, isUninstalling.
    property var skill: ({})
    readonly property bool isSelected: skill.isSelected === true
    readonly property bool isUninstalling: skill.isUninstalling === true
    readonly property bool isHovering: hover.hovered

    signal clicked()
    signal edit()
    signal uninstall()
    signal configureSecrets()

    objectName: "installedSkillRow-" + (skill.name || "")
    implicitHeight: content.implicitHeight + 24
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
            diameter: 36
            tint: row.skill.tint || Theme.vdAccent
            iconName: "bookOpenText"
            iconSize: 18
            strokeWidth: 1.35
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: implicitWidth > width
                    Layout.maximumWidth: implicitWidth
                    text: row.skill.name || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.vdTextPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                VantorIcon {
                    objectName: "secretsRequiredMark"
                    visible: row.skill.secretsStatus === "required"
                    name: "key.fill"
                    size: 10
                    color: Theme.vdWarning
                    HoverHandler { id: keyHover }
                    ToolTip.visible: keyHover.hovered
                    ToolTip.text: qsTrId("Skills.Secrets.Tag.Required")
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                Layout.fillWidth: true
                text: row.skill.description || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.vdTextSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        ActivitySpinner {
            objectName: "uninstallingSpinner"
            visible: row.isUninstalling
            size: 14
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.clicked()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            if ((row.skill.menu || []).length > 0)
                menu.popup(row, point.position.x, point.position.y)
        }
    }
    SkillRowMenu {
        id: menu
        entries: row.skill.menu || []
        onChosen: (action) => {
            if (action === "edit")
                row.edit()
            else if (action === "secrets")
                row.configureSecrets()
            else if (action === "uninstall")
                row.uninstall()
        }
    }
}
