import QtQuick
import Vantor.Design

// The sign-in screens (the sign-in gate, or the browser sign-in alone for an
// engine without local sign-in). They are not built yet: a line says the
// account must sign in.
Rectangle {
    property bool browserOnly: false

    color: Theme.vdSurface
    Text {
        anchors.centerIn: parent
        text: qsTrId("App.SignIn.Required")
        font.family: "Poppins"
        font.pixelSize: 15
        color: Theme.vdTextSecondary
    }
}
