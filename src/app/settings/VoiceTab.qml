import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Voice pane: the voice on/off switch of its Behavior section; the
// pane's other rows come with the voice settings rows.
Flickable {
    id: tab
    objectName: "voiceTab"

    property var daemonManager: null
    property var toast: null
    readonly property alias model: voiceState

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    VoiceTabModel {
        id: voiceState
        daemonManager: tab.daemonManager
        onFailed: (message) => { if (tab.toast) tab.toast.show(message) }
    }
    Component.onCompleted: voiceState.load()

    ColumnLayout {
        id: form
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 12

        Text {
            text: qsTrId("Behavior")
            font: VdFont.poppinsMedium(13)
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Vantor Voice")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Listen and respond hands-free while Vantor completes real work.")
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Voice.TokenUsage.Note")
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            VdSwitch {
                objectName: "voiceEnabledSwitch"
                Layout.alignment: Qt.AlignTop
                checked: voiceState.voiceEnabled
                enabled: !voiceState.isLoadingVoiceEnabled && !voiceState.isSavingVoiceEnabled
                Accessible.name: qsTrId("Vantor Voice")
                onToggled: voiceState.voiceEnabled = checked
            }
        }
    }
}
