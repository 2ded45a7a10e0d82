import QtQuick
import Vantor.Design
import Vantor.Chat

// One step of the work-plan card: its mark and its text. An in-progress
// step's dot pulses between full and 35 % opacity, steady under Reduce
// Motion; a step that leaves "in progress" stops pulsing at once.
Item {
    id: root
    objectName: "WorkPlanStepRow"

    // A step of WorkPlanCard.steps.
    property string content: ""
    // "completed", "inProgress" or "pending".
    property string mark: "pending"
    property string accessibleText: ""
    readonly property bool inProgress: mark === "inProgress"
    property bool pulsing: false

    implicitHeight: Math.max(16, contentText.implicitHeight)
    implicitWidth: 16 + 8 + contentText.implicitWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleText

    Item {
        id: marker
        width: 16
        height: 16
        // Centred on the first line of the text.
        y: Math.max(0, (contentText.fontInfo.pixelSize * 1.2 - height) / 2)
        Accessible.ignored: true

        VantorIcon {
            anchors.centerIn: parent
            visible: root.mark === "completed"
            name: "checkmark.circle.fill"
            size: 12
            color: Theme.vdSuccess
        }
        Rectangle {
            id: dot
            objectName: "workPlanStepDot"
            anchors.centerIn: parent
            visible: root.inProgress
            width: 6
            height: 6
            radius: 3
            color: Theme.vdAccent
            // Full while steady; the pulse below drives it otherwise.
            opacity: 1
        }
        VantorIcon {
            anchors.centerIn: parent
            visible: root.mark === "pending"
            name: "circle"
            size: 12
            color: Theme.faded(Theme.vdTextSecondary, 0.5)
        }
    }

    Text {
        id: contentText
        x: 24
        width: Math.max(0, root.width - 24)
        text: root.content
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: 13
        font.weight: root.inProgress ? Font.Medium : Font.Normal
        color: root.inProgress ? Theme.vdTextPrimary : Theme.vdTextSecondary
        Accessible.ignored: true
    }

    // The pulse: the dot's opacity swings to 0.35 and back every 1.2 s.
    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        NumberAnimation { target: dot; property: "opacity"; from: 1; to: 0.35; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { target: dot; property: "opacity"; from: 0.35; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
    }

    function updatePulse() {
        pulse.stop()
        pulsing = false
        dot.opacity = 1
        if (!inProgress || VdMotion.reduceMotion)
            return
        pulsing = true
        pulse.start()
    }
    onInProgressChanged: updatePulse()
    Connections {
        target: VdMotion
        function onReduceMotionChanged() { root.updatePulse() }
    }
    Component.onCompleted: updatePulse()
}
