import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The microphone question over the window, asked when a call first needs the
// microphone, or before the first meeting recording, which also records this
// computer's sound (never at launch). Enter allows; Escape, closing and
// "Don't Allow" refuse. The answer is kept; Settings > Permissions changes it.
VdAlertDialog {
    id: dialog
    objectName: "microphoneConsentDialog"
    width: 400
    visible: MicrophoneConsent.asking
    title: MicrophoneConsent.askingForMeeting ? qsTrId("meeting.consent.title")
                                              : qsTrId("zop.mic.consent.title")
    Item {
        width: dialog.availableWidth
        implicitHeight: consentText.implicitHeight
        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Accessible.description: consentText.text
        Keys.onReturnPressed: MicrophoneConsent.answer(true)
        Keys.onEnterPressed: MicrophoneConsent.answer(true)
        Label {
            id: consentText
            width: parent.width
            wrapMode: Text.Wrap
            text: MicrophoneConsent.askingForMeeting ? qsTrId("meeting.consent.body")
                                                     : qsTrId("zop.mic.consent.body")
        }
    }
    footer: VdAlertButtons {
        VdButton {
            objectName: "microphoneConsentDeny"
            variant: VdButton.Ghost
            text: qsTrId("zop.mic.consent.deny")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: MicrophoneConsent.answer(false)
        }
        VdButton {
            objectName: "microphoneConsentAllow"
            variant: VdButton.Primary
            text: qsTrId("zop.mic.consent.allow")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            onClicked: MicrophoneConsent.answer(true)
        }
    }
    onClosed: MicrophoneConsent.answer(false)
}
