import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Permissions pane: what the application holds (App Access) and what
// computer use needs from the engine (Computer Control). Statuses are read
// when the pane appears and again whenever the application becomes active.
Flickable {
    id: tab
    objectName: "permissionsTab"

    property DaemonManager daemonManager: null

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    // Reads again by itself whenever the application becomes active.
    PermissionsTabModel { id: permissions }
    readonly property PermissionsSheetModel engineStatus: permissions.engine
    readonly property ComputerUsePermissionModel computerUse: permissions.computerUse

    Component.onCompleted: permissions.appeared()

    component SectionTitle: Text {
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }

    // A row of the pane: its words at the left, its status and buttons at
    // the right, centred on the words. Placed by anchors: a row layout inside
    // the pane's column could keep the places it gave them while the pane was
    // still getting its width (the words wrapped narrow, the row tall), when
    // the row came out of it as tall as it had been before.
    component StatusRow: Item {
        id: statusRow
        default property alias words: wordsColumn.data
        property alias controls: controlsRow.data
        Layout.fillWidth: true
        implicitHeight: Math.max(wordsColumn.implicitHeight, controlsRow.implicitHeight)
        ColumnLayout {
            id: wordsColumn
            anchors.left: parent.left
            anchors.right: controlsRow.left
            anchors.rightMargin: controlsRow.implicitWidth > 0 ? 24 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
        }
        Row {
            id: controlsRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 24
        }
    }

    component PermissionRow: StatusRow {
        id: row
        property string title: ""
        property string detail: ""
        property string status: ""
        property string permission: ""
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            text: row.detail
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
        controls: [
            VantorIcon {
                objectName: "granted_" + row.permission
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                visible: row.status === "granted"
                name: "checkmark.circle.fill"
                size: 18
                color: Theme.vdSuccess
                // What the mark means, for a screen reader, and whose it is.
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTrId("Granted")
                Accessible.description: row.title
            },
            VdButton {
                readonly property bool running: permissions.requesting.indexOf(row.permission) >= 0
                objectName: "grant_" + row.permission
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                visible: row.status !== "granted"
                enabled: !running
                variant: VdButton.Tinted
                text: running ? qsTrId("Requesting…") : qsTrId("Grant")
                // Each permission has one: its title tells them apart.
                Accessible.description: row.title
                font: VdFont.poppins(13)
                onClicked: permissions.grant(row.permission)
            }
        ]
    }

    component ErrorLabel: Item {
        id: errorLabel
        property string message: ""
        Layout.fillWidth: true
        implicitHeight: Math.max(errorIcon.height, errorText.implicitHeight)
        VantorIcon {
            id: errorIcon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle"
            size: 13
            color: Theme.vdDestructive
        }
        Text {
            id: errorText
            objectName: errorLabel.objectName + "Text"
            anchors.left: errorIcon.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: errorLabel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdDestructive
        }
    }

    ColumnLayout {
        id: form
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 12

        SectionTitle { text: qsTrId("App Access") }
        // Calendar access: the application's own consent, which the
        // engine's calendar calls go through as well.
        StatusRow {
            id: calendarRow
            objectName: "calendarRow"
            property CalendarPermissionsViewModel calendar: CalendarPermissionsViewModel
            readonly property string status: calendar ? calendar.status : "not_determined"
            readonly property bool requesting: calendar !== null && calendar.isRequesting
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            Component.onCompleted: if (calendar) calendar.refresh()
            Connections {
                target: Qt.application
                function onStateChanged() {
                    if (Qt.application.state === Qt.ApplicationActive && calendarRow.calendar)
                        calendarRow.calendar.refresh()
                }
            }
            RowLayout {
                spacing: 6
                Text {
                    text: qsTrId("Calendar")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                VantorIcon {
                    objectName: "calendarGuideLink"
                    name: "questionmark.circle"
                    size: 11
                    color: Theme.vdTextSecondary
                    HoverHandler { id: calendarGuideHover }
                    VdClickable {
                        anchors.fill: parent
                        anchors.margins: -3
                        accessibleName: qsTrId("Open the setup guide")
                        onClicked: if (calendarRow.calendar)
                                       WebLinks.open(String(calendarRow.calendar.setupGuideURL()))
                    }
                    ToolTip.visible: calendarGuideHover.hovered
                    ToolTip.text: qsTrId("Open the setup guide")
                    PointerCursor {}
                }
            }
            Text {
                objectName: "calendarStatusText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: {
                    switch (calendarRow.status) {
                    case "granted": return qsTrId("Full access granted")
                    case "write_only": return qsTrId("Write-only — grant full access to read events")
                    case "denied":
                        return calendarRow.calendar && calendarRow.calendar.canAskAgainAfterRefusal()
                                ? qsTrId("Denied — press Grant to allow access")
                                : qsTrId("Denied — enable in the system settings → Privacy → Calendars")
                    case "restricted": return qsTrId("Restricted by device policy")
                    default: return qsTrId("Required to query and manage your events")
                    }
                }
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            controls: [
                VantorIcon {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "granted_calendar"
                    visible: calendarRow.status === "granted"
                    name: "checkmark.circle.fill"
                    size: 18
                    color: Theme.vdSuccess
                    // What the mark means, for a screen reader, and whose it is.
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTrId("Granted")
                    Accessible.description: qsTrId("Calendar")
                },
                VdButton {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "grant_calendar"
                    visible: calendarRow.status !== "granted"
                    enabled: !calendarRow.requesting
                    variant: VdButton.Tinted
                    text: calendarRow.requesting ? qsTrId("Requesting…") : qsTrId("Grant")
                    Accessible.description: qsTrId("Calendar")
                    font: VdFont.poppins(13)
                    onClicked: calendarRow.calendar.startRequestAccess()
                }
            ]
        }
        // The microphone: the application's own consent, which voice calls
        // and meeting recordings ask for the first time they need it; and
        // whether the sound server has a microphone at all.
        StatusRow {
            id: microphoneRow
            objectName: "microphoneRow"
            readonly property string status: MicrophoneConsent.status
            // Grant and Turn Off take each other's place. Pressed from the
            // keys, the one that takes its place takes the keyboard too, as
            // a button that only changed its text would keep it, rather than
            // the keyboard going on to the next control.
            property bool answeredFromKeys: false
            function answer(allowed, button) {
                answeredFromKeys = button.activeFocus
                MicrophoneConsent.setAllowed(allowed)
            }
            function takeKeyboard(button) {
                if (button.visible && answeredFromKeys) {
                    answeredFromKeys = false
                    button.forceActiveFocus(Qt.TabFocusReason)
                }
            }
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            Text {
                Layout.fillWidth: true
                text: qsTrId("Microphone")
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Required for voice conversations and meeting capture")
                wrapMode: Text.Wrap
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            Text {
                objectName: "microphoneStatus"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: microphoneRow.status === "granted" ? qsTrId("Permissions.Microphone.Allowed")
                    : microphoneRow.status === "denied" ? qsTrId("Permissions.Microphone.Denied")
                    : microphoneRow.status === "restricted" ? qsTrId("Permissions.Microphone.Missing")
                    : qsTrId("Permissions.Microphone.NotAsked")
                font: VdFont.poppins(12)
                color: microphoneRow.status === "denied" || microphoneRow.status === "restricted"
                       ? Theme.vdTextPrimary : Theme.vdTextSecondary
            }
            controls: [
                VantorIcon {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "granted_microphone"
                    visible: microphoneRow.status === "granted"
                    name: "checkmark.circle.fill"
                    size: 18
                    color: Theme.vdSuccess
                    // What the mark means, for a screen reader, and whose it is.
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTrId("Granted")
                    Accessible.description: qsTrId("Microphone")
                },
                VdButton {
                    id: revokeMicrophone
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "revoke_microphone"
                    visible: microphoneRow.status === "granted"
                    variant: VdButton.Ghost
                    text: qsTrId("Permissions.Microphone.TurnOff")
                    font: VdFont.poppins(13)
                    onClicked: microphoneRow.answer(false, revokeMicrophone)
                    onVisibleChanged: microphoneRow.takeKeyboard(revokeMicrophone)
                },
                VdButton {
                    id: grantMicrophone
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "grant_microphone"
                    visible: microphoneRow.status === "denied" || microphoneRow.status === "not_determined"
                    variant: VdButton.Tinted
                    text: qsTrId("Grant")
                    Accessible.description: qsTrId("Microphone")
                    font: VdFont.poppins(13)
                    onClicked: microphoneRow.answer(true, grantMicrophone)
                    onVisibleChanged: microphoneRow.takeKeyboard(grantMicrophone)
                },
                VdButton {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "soundSettings_microphone"
                    visible: microphoneRow.status === "restricted" && MicrophoneConsent.canOpenSoundSettings
                    variant: VdButton.Tinted
                    text: qsTrId("Permissions.Microphone.SoundSettings")
                    font: VdFont.poppins(13)
                    onClicked: MicrophoneConsent.openSoundSettings()
                }
            ]
        }
        StatusRow {
            objectName: "systemAudioRow"
            Text {
                Layout.fillWidth: true
                text: qsTrId("Permissions.SystemAudio.Title")
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("Permissions.SystemAudio.Detail")
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            controls: [
                VdButton {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    visible: SettingsLinks.available
                    variant: VdButton.Tinted
                    text: qsTrId("Permissions.OpenSystemSettings")
                    font: VdFont.poppins(13)
                    onClicked: SettingsLinks.openScreenRecordingSettings()
                }
            ]
        }

        SectionTitle {
            Layout.topMargin: 12
            text: qsTrId("Computer Control")
        }
        PermissionRow {
            objectName: "screenRecordingRow"
            title: qsTrId("Screen Recording")
            detail: qsTrId("Required for screenshot and screen capture tools")
            status: engineStatus.screenRecording
            permission: "screen_recording"
        }
        ScreenRecordingSettingsHint {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            visible: engineStatus.hintVisible
        }
        PermissionRow {
            objectName: "accessibilityRow"
            title: qsTrId("Accessibility")
            detail: qsTrId("Required for UI automation and shortcuts")
            status: permissions.accessibilityStatus
            permission: "accessibility"
        }
        StatusRow {
            Text {
                Layout.fillWidth: true
                text: qsTrId("Always Allow Computer Use")
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: computerUse.alwaysAllowed
                      ? qsTrId("Enabled for permitted apps and automated tasks")
                      : qsTrId("Required before Vantor can observe or control apps")
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            controls: [
                VdSwitch {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "alwaysAllowSwitch"
                    checked: computerUse.alwaysAllowed
                    enabled: !computerUse.isUpdating
                    Accessible.name: qsTrId("Always Allow Computer Use")
                    onToggled: {
                        const wanted = checked
                        // The model, not the switch, holds the value.
                        checked = Qt.binding(function () { return computerUse.alwaysAllowed })
                        computerUse.changeAlwaysAllowed(wanted)
                    }
                }
            ]
        }
        ErrorLabel {
            objectName: "computerUseError"
            visible: computerUse.errorMessage !== ""
            message: computerUse.errorMessage
        }
        StatusRow {
            objectName: "savedBlocksRow"
            visible: computerUse.savedBlocks.length > 0
            Text {
                Layout.fillWidth: true
                text: qsTrId("Saved App Blocks")
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "savedBlocksCount"
                Layout.fillWidth: true
                text: qsTrId("%n user-saved blocks", computerUse.savedBlocks.length)
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            controls: [
                VdButton {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    objectName: "clearBlocksButton"
                    variant: VdButton.Secondary
                    enabled: !computerUse.isClearing
                    text: qsTrId("Clear")
                    onClicked: computerUse.clear()
                }
            ]
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("Permissions.ComputerControl.Footer")
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }

        ErrorLabel {
            objectName: "permissionError"
            Layout.topMargin: 12
            visible: engineStatus.errorMessage !== ""
            message: engineStatus.errorMessage
        }
    }
}
