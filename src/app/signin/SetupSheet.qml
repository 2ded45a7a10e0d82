import QtQuick
import Vantor.App

// The server-setup sheet (endpoint and API key). The form is not built yet.
StandInSheet {
    title: qsTrId("App.SetupSheet.Title")
    message: qsTrId("App.SetupSheet.Message")
    skipTitle: qsTrId("App.Sheet.Skip")
}
