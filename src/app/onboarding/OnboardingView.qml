import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The onboarding questionnaire. The questions are not built yet: finishing
// hands empty answers on.
Rectangle {
    id: view

    signal completed(string role, string roleCustom, var useCases, string useCasesCustom)

    color: Theme.vdSurface
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("App.Onboarding.Title")
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
        VdButton {
            objectName: "onboardingDoneButton"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Primary
            text: qsTrId("App.Sheet.Continue")
            onClicked: view.completed("", "", [], "")
        }
    }
}
