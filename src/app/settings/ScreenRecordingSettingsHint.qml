import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The line under a Screen Recording row when the engine's request did not
// lead to a grant: where to allow it, and a button into the desktop's
// privacy settings when this desktop has a settings panel to open.
RowLayout {
    objectName: "screenRecordingSettingsHint"
    spacing: 8

    Text {
        Layout.fillWidth: true
        text: qsTrId("If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop's privacy settings.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VdFont.poppins(12)
        color: Theme.vdWarning
    }
    VdButton {
        objectName: "openPrivacySettingsButton"
        visible: SettingsLinks.available
        variant: VdButton.Tinted
        text: qsTrId("Open Privacy Settings")
        font: VdFont.poppins(13)
        onClicked: SettingsLinks.openScreenRecordingSettings()
    }
}
