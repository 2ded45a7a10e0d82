import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The application's one main window.
Window {
    id: window
    objectName: "main"
    title: "Vantor Dadeziz"
    width: 1100
    height: 700
    visible: true

    EngineProbe {
        id: probe
    }

    PlainPage {
        anchors.fill: parent
        title: qsTrId("Welcome to Vantor")
        detail: !probe.checked ? qsTrId("Starting engine…")
                               : probe.reachable ? qsTrId("App.Placeholder.EngineRunning").arg(probe.port)
                                                 : qsTrId("App.Placeholder.EngineUnreachable").arg(probe.port)
    }
}
