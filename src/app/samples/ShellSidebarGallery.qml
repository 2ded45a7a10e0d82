import QtQuick
import Vantor.Design
import Vantor.App

// The main sidebar's own views from sample values: the section rows with
// their badge, the More row open and locked, both submenu sidebars, the
// action row in each call and meeting state, and the call and meeting marks.
// Shown by the design gallery's "Shell sidebar" tab (--gallery-shell-sidebar);
// --sample-dark starts it in the dark appearance.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 900

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
    }

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 4
    }
    component Caption: Text {
        font.pixelSize: 10
        color: Theme.vdTextSecondary
        textFormat: Text.PlainText
        topPadding: 6
    }

    Row {
        x: 24
        y: 16
        spacing: 32

        Column {
            width: 280
            spacing: 2
            Heading { text: "Chat sidebar rows" }
            Rectangle {
                width: parent.width
                height: chatColumn.implicitHeight + 20
                color: Theme.vdSidebarBg
                radius: 10
                Column {
                    id: chatColumn
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 4
                    SidebarPrimaryActionRow { width: parent.width }
                    Item { width: 1; height: 6 }
                    NavRow { width: parent.width; section: 0; isSelected: true; badgeCount: 3 }
                    NavRow { width: parent.width; section: 2 }
                    NavRow { width: parent.width; section: 9 }
                    NavRow { width: parent.width; section: 8 }
                    NavRow { width: parent.width; section: 3 }
                    SidebarMoreRow { width: parent.width; isExpanded: true }
                    NavRow { width: parent.width; section: 6 }
                    NavRow { width: parent.width; section: 4 }
                }
            }
            Caption { text: "badge of 1000 in full; Home unselected" }
            NavRow { width: parent.width; section: 0; badgeCount: 1000 }
            Caption { text: "More closed" }
            SidebarMoreRow { width: parent.width }
            Caption { text: "More locked open (Artifacts selected)" }
            SidebarMoreRow { width: parent.width; isExpanded: true; isLocked: true }
            NavRow { width: parent.width; section: 6; isSelected: true }
        }

        Column {
            spacing: 2
            Heading { text: "Customize submenu (neutral selection)" }
            SubmenuSidebar {
                width: 260
                height: 270
                title: "Customize"
                sections: ShellSectionListModel { values: [5, 7, 10, 11, 12] }
                selectedSection: 5
            }
            Heading { text: "Settings submenu (accent selection)" }
            SubmenuSidebar {
                width: 260
                height: 270
                title: "Settings"
                sections: ShellSectionListModel { values: [13, 17, 18, 15, 16] }
                selectedSection: 17
                accentSelection: true
            }
        }

        Column {
            width: 300
            spacing: 2
            Heading { text: "Action row by call and meeting state" }
            Caption { text: "idle, voice on, capture available" }
            SidebarPrimaryActionRow { width: parent.width; callPhase: 0; voiceEnabled: true; meetingPhase: 1; captureAvailable: true }
            Caption { text: "voice off, capture unavailable (dimmed)" }
            SidebarPrimaryActionRow { width: parent.width; callPhase: 0; voiceEnabled: false; meetingPhase: 1; captureAvailable: false }
            Caption { text: "call starting, recording" }
            SidebarPrimaryActionRow { width: parent.width; callPhase: 1; meetingPhase: 2; captureAvailable: true }
            Caption { text: "on call with the mic off, finalizing" }
            SidebarPrimaryActionRow { width: parent.width; callPhase: 2; micOff: true; meetingPhase: 4; captureAvailable: true }
            Caption { text: "call stopping (disabled), done" }
            SidebarPrimaryActionRow { width: parent.width; callPhase: 3; meetingPhase: 5; captureAvailable: true }

            Heading { text: "Marks" }
            Caption { text: "call: thinking, speaking, mic off; meeting recording; reduced-motion rings" }
            Row {
                spacing: 14
                SidebarCallActivityMark { voice: -1; micOff: false }
                SidebarCallActivityMark { voice: 2; micOff: false }
                SidebarCallActivityMark { voice: 0; micOff: true }
                SidebarMeetingRecordingActivityMark { tint: Theme.vdDestructive }
                SidebarMeetingRecordingActivityMark { tint: Theme.vdBrandAccent }
            }
            Caption { text: "status indicator (live state): " + indicator.statusText }
            SidebarCallStatusIndicator { id: indicator }
            Caption { text: "quick-action button, armed stop face as shown under the pointer" }
            SidebarQuickActionButton {
                label: "End call"
                destructiveHoverIcon: "phone.down.fill"
                // Set after the icon, whose first value disarms.
                Component.onCompleted: {
                    isHovered = true
                    destructiveHoverArmed = true
                }
            }
        }
    }
}
