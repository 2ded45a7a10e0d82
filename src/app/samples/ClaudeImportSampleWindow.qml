import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The Claude Code import sheet over a plain window, as the dashboard will
// present it. Opened by --claude-import-sample over the stand-in engine;
// Done, Cancel and Close quit.
Window {
    id: window
    objectName: "claudeImportSample"
    title: "Vantor Dadeziz — Claude Code import sample"
    width: 720
    height: 760
    visible: true
    color: Theme.vdSurfaceSecondary

    ClaudeImportFlowView {
        id: sheet
        onCloseRequested: finished => Qt.quit()
    }
    Component.onCompleted: sheet.open()
}
