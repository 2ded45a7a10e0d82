import QtQuick
import Vantor.App

// The permissions sheet. Its probes are not built yet.
StandInSheet {
    title: qsTrId("App.PermissionsSheet.Title")
    message: qsTrId("App.PermissionsSheet.Message")
}
