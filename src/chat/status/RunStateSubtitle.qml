import QtQuick
import Vantor.Design
import Vantor.Chat

// One line about the engine's run state: idle for how long (redrawn every
// second), retrying, stalled or tidying its context; nothing while the run
// is active. `runState` is the run-status feed's run state; unset, active.
Text {
    id: root
    objectName: "RunStateSubtitle"

    property alias runState: line.runState

    visible: line.text !== ""
    text: line.text
    textFormat: Text.PlainText
    // The caption-2 text style.
    font.pixelSize: 11
    color: line.isWarning ? Theme.vdWarning : Theme.vdTextSecondary

    RunStateLine {
        id: line
    }
}
