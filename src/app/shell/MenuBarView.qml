import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The tray item's card: the engine's status and version as asked when the
// card opened, then a column of menu-like rows. Each row is one button with
// an icon, a title and an optional trailing view; disabled rows are dimmed
// and ignore the pointer.
Item {
    id: root
    objectName: "MenuBarView"

    // Asked once per opening (MenuBarStatus).
    property MenuBarStatus status: null
    // The rows' states and actions (MenuBarCard).
    property MenuBarCard card: null

    readonly property bool isConnected: status !== null && status.isConnected
    readonly property string displayVersion: status !== null ? status.displayVersion : ""

    width: 280
    implicitWidth: 280
    implicitHeight: stack.implicitHeight

    // Every opening makes a new card, which stores its main-window opener
    // as it comes on screen.
    Component.onCompleted: {
        if (card !== null)
            card.registerMainWindowOpener()
    }

    MenuMaterialBackground {
        id: material
        anchors.fill: parent
        radius: 14
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 0.5
        border.color: Theme.faded(Theme.vdBorderColor, 0.7)
    }

    // One row: a button drawn by the row style.
    component MenuRow: Item {
        id: row
        property string icon: ""
        property string title: ""
        property bool destructive: false
        property Component trailing: null
        // A background under the highlight (the voice row's red while in a call).
        property color underlay: "transparent"
        signal triggered()

        readonly property bool hovering: rowHover.hovered && enabled
        readonly property bool pressed: rowTap.pressed && enabled

        Layout.fillWidth: true
        implicitHeight: rowLabel.implicitHeight + 12
        opacity: enabled ? 1 : 0.4

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.topMargin: 1
            anchors.bottomMargin: 1
            radius: 5
            color: row.underlay
        }
        Rectangle {
            objectName: "menuRowHighlight"
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.topMargin: 1
            anchors.bottomMargin: 1
            radius: 5
            color: !row.enabled ? "transparent"
                 : row.pressed ? Theme.vdActiveBackground
                 : row.hovering ? Theme.vdHoverBackground : "transparent"
            Behavior on color {
                enabled: !row.pressed
                ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
            }
        }
        RowLayout {
            id: rowLabel
            anchors.fill: parent
            anchors.margins: 6
            spacing: 8
            Item {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 16
                VantorIcon {
                    anchors.centerIn: parent
                    name: row.icon
                    size: 13
                    color: rowTitle.color
                }
            }
            Text {
                id: rowTitle
                objectName: "menuRowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: row.destructive ? Theme.vdDestructive : Theme.vdTextPrimary
            }
            Loader {
                Layout.leftMargin: 8
                active: row.trailing !== null
                visible: active
                sourceComponent: row.trailing
            }
        }
        HoverHandler {
            id: rowHover
            enabled: row.enabled
        }
        TapHandler {
            id: rowTap
            enabled: row.enabled
            onTapped: row.triggered()
        }
        VdClickable {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            tapEnabled: false
            accessibleRole: Accessible.MenuItem
            accessibleName: row.title
            focusRadius: 5
            onClicked: row.triggered()
        }
    }

    component Hint: Text {
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Theme.faded(Theme.vdTextPrimary, 0.35)
    }

    ColumnLayout {
        id: stack
        width: parent.width
        spacing: 0

        // The header: the engine's status and version.
        RowLayout {
            objectName: "menuBarHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 10
            Layout.bottomMargin: 8
            spacing: 6

            Rectangle {
                objectName: "engineStatusDot"
                width: 8
                height: 8
                radius: 4
                color: root.isConnected ? Theme.vdSuccess : Theme.vdWarning
            }
            Text {
                objectName: "engineStatusText"
                Layout.fillWidth: true
                text: root.isConnected ? qsTrId("Vantor Engine is running")
                                       : qsTrId("Vantor Engine starting…")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
            }
            Text {
                objectName: "engineVersion"
                Layout.leftMargin: 8
                visible: root.displayVersion !== ""
                text: qsTrId("menubar.version").arg(root.displayVersion)
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 10
                color: Theme.faded(Theme.vdTextPrimary, 0.35)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            Layout.preferredHeight: 0.5
            color: Theme.faded(Theme.vdBorderColor, 0.7)
        }

        ColumnLayout {
            objectName: "menuBarRows"
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 6
            spacing: 2

            MenuRow {
                objectName: "menuHome"
                icon: "house"
                title: qsTrId("menubar.home")
                onTriggered: root.card.openHome()
            }
            MenuRow {
                id: voiceRow
                objectName: "menuVoice"
                readonly property bool inCall: root.card !== null && root.card.inCall
                visible: root.card !== null && root.card.showsVoiceRow
                icon: inCall ? "stop.fill" : "waveform"
                title: inCall ? qsTrId("menubar.voice.stop") : qsTrId("menubar.voice.start")
                underlay: inCall ? Qt.rgba(1, 0.23, 0.19, 0.1) : "transparent"
                trailing: inCall ? onCallStatus
                        : (root.card !== null && root.card.voiceControllerEnabled ? readyDot : null)
                onTriggered: root.card.toggleVoiceCall(inCall)
            }
            // The meeting row, inset further than the others.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                spacing: 2
                MenuRow {
                    objectName: "menuMeeting"
                    readonly property string form: root.card !== null ? root.card.meetingForm : "start"
                    readonly property bool recording: form === "recording"
                    readonly property bool finalizing: form === "finalizing"
                    icon: recording ? "stop.circle" : finalizing ? "ellipsis.circle" : "mic.badge.plus"
                    title: form === "unavailable" ? qsTrId("meeting.menubar.unavailable.capture")
                         : form === "recording" ? qsTrId("meeting.menubar.stop")
                         : form === "finalizing" ? qsTrId("meeting.menubar.finalizing")
                         : qsTrId("meeting.menubar.start")
                    enabled: form === "recording" || form === "start"
                    onTriggered: {
                        if (form === "recording")
                            root.card.stopMeeting()
                        else
                            root.card.startMeeting()
                    }
                }
            }
            MenuRow {
                objectName: "menuIsland"
                icon: "capsule.portrait"
                title: qsTrId("settings.island.show")
                trailing: root.card !== null && root.card.islandEnabled ? checkMark : null
                onTriggered: root.card.toggleIsland()
            }
            MenuRow {
                objectName: "menuSettings"
                icon: "gearshape"
                title: "Settings…" // the tray menu's fixed words, not translated
                trailing: Component { Hint { text: "Ctrl+," } }
                onTriggered: root.card.openSettings()
            }
            MenuRow {
                objectName: "menuAccount"
                visible: root.card !== null && root.card.accountLabel !== ""
                icon: "person.crop.circle"
                title: root.card !== null ? root.card.accountLabel : ""
                trailing: chevron
                onTriggered: root.card.openAccount()
            }
            MenuRow {
                objectName: "menuUpdate"
                readonly property bool ready: root.card !== null && root.card.updateReady
                icon: "arrow.triangle.2.circlepath"
                title: ready ? qsTrId("Restart to update") : "Check for Updates…" // not translated
                enabled: ready || (root.card !== null && root.card.canCheckForUpdates)
                trailing: ready && root.card.pendingUpdateVersion !== "" ? pendingVersion : null
                onTriggered: {
                    if (ready)
                        root.card.installUpdate()
                    else
                        root.card.checkForUpdates()
                }
            }
            MenuRow {
                objectName: "menuQuit"
                icon: "power"
                title: "Quit Vantor" // not translated
                destructive: true
                trailing: Component { Hint { text: "Ctrl+Q" } }
                onTriggered: root.card.quit()
            }
        }
    }

    Component {
        id: onCallStatus
        Row {
            spacing: 4
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: "#ff3b30"
                SequentialAnimation on opacity {
                    loops: Animation.Infinite
                    running: !VdMotion.reduceMotion
                    NumberAnimation { to: 0.35; duration: 700; easing.type: Easing.InOutQuad }
                    NumberAnimation { to: 1; duration: 700; easing.type: Easing.InOutQuad }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("menubar.voice.oncall")
                font.pixelSize: 11
                color: Theme.vdTextSecondary
            }
        }
    }
    Component {
        id: readyDot
        Rectangle {
            width: 6
            height: 6
            radius: 3
            color: Theme.vdSuccess
        }
    }
    Component {
        id: checkMark
        VantorIcon {
            objectName: "islandCheckmark"
            name: "checkmark"
            size: 11
            strokeWidth: 2.5
            color: Theme.vdTextSecondary
        }
    }
    Component {
        id: chevron
        VantorIcon {
            name: "chevron.right"
            size: 11
            strokeWidth: 2.5
            color: Theme.faded(Theme.vdTextPrimary, 0.35)
        }
    }
    Component {
        id: pendingVersion
        Hint {
            text: root.card ? root.card.pendingUpdateVersion : ""
        }
    }
}
