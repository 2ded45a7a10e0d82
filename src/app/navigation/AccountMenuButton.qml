import QtQuick
import Vantor.Design
import Vantor.App

// The signed-in user at the foot of the sidebar: avatar, name and a chevron;
// a click opens the account menu. Everything it does goes through the shell.
VdDropdown {
    id: root

    // The NavigationShell.
    property NavigationShell shell: null

    minWidth: 220
    // The menu opens above the button, which sits at the window's foot.
    arrowEdge: VdDropdown.TopEdge
    Accessible.name: qsTrId("Account")

    triggerContent: Component {
        Row {
            spacing: 8
            Avatar {
                id: face
                anchors.verticalCenter: parent.verticalCenter
                name: root.shell ? root.shell.accountDisplayName : ""
                size: 28
                color: Theme.vdAccent
                imageUrl: root.shell ? root.shell.accountPictureUrl : ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 180)
                text: root.shell ? root.shell.accountDisplayName : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
            VantorIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.up.chevron.down"
                size: 12
                color: Theme.vdTextSecondary
            }
        }
    }

    component MenuRow: VdDropdownItem {
        id: menuRow
        property string title: ""
        property string glyph: ""
        property color tint: Theme.vdTextPrimary
        // The tint as it reads on the row's strongest fill (the current
        // row's): Log out's red fell to 4.0:1 on the hovered row.
        readonly property color drawnTint: Theme.readableText(tint, Theme.vdActiveBackground)
        Accessible.name: title
        Row {
            spacing: 8
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                name: menuRow.glyph
                size: 16
                strokeWidth: 1.25
                color: menuRow.drawnTint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: menuRow.title
                font: VdFont.vdCaption
                color: menuRow.drawnTint
            }
        }
    }

    MenuRow {
        objectName: "accountMenuSettings"
        title: qsTrId("Settings")
        glyph: "settings"
        onSelect: root.shell.openSettingsTab(0)
    }
    MenuRow {
        objectName: "accountMenuHelp"
        title: qsTrId("Get Help")
        glyph: "badgeQuestionMark"
        onSelect: root.shell.openHelpPage()
    }
    MenuRow {
        objectName: "accountMenuWhatsNew"
        title: qsTrId("What's New")
        glyph: "badgePlus"
        onSelect: root.shell.showAllNotes()
    }
    MenuRow {
        objectName: "accountMenuPlans"
        title: qsTrId("View plans")
        glyph: "scroll"
        onSelect: root.shell.openSettingsTab(3)
    }
    Item {
        implicitWidth: 1
        implicitHeight: 9
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            height: 1
            color: Theme.vdBorderColor
        }
    }
    MenuRow {
        objectName: "accountMenuLogOut"
        title: qsTrId("Log out")
        glyph: "logOut"
        tint: Theme.vdDestructive
        onSelect: root.shell.postSignOut()
    }
}
