import QtQuick
import Vantor.Design
import Vantor.App

// The small progress screen the sign-in gate shows while the engine signs
// the user in or prepares the account's key.
Item {
    id: view

    // AuthGateModel.SigningIn or AuthGateModel.Bootstrapping.
    property int message: AuthGateModel.SigningIn

    Column {
        anchors.centerIn: parent
        spacing: 18

        ActivitySpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 22
            running: view.visible
        }
        Text {
            objectName: "authLoadingText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.message === AuthGateModel.Bootstrapping
                  ? qsTrId("Auth.Loading.BootstrappingKey") : qsTrId("Auth.Loading.SigningIn")
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
    }
}
