import QtQuick
import Vantor.App

// The release-notes sheet. The notes catalogue is not built yet, so the
// presenter never raises it; dismissing it tells the presenter.
StandInSheet {
    title: qsTrId("App.WhatsNewSheet.Title")
    message: qsTrId("App.WhatsNewSheet.Message")
}
