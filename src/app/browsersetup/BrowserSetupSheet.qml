import QtQuick
import Vantor.App

// The browser automation setup sheet. Its steps are not built yet.
StandInSheet {
    title: qsTrId("App.BrowserSetupSheet.Title")
    message: qsTrId("App.BrowserSetupSheet.Message")
}
