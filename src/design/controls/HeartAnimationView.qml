import QtQuick
import Vantor.Design

// The application's mark with one of five small animations; the mode also
// sets its size. A change of mode restarts the animation from its start.
Item {
    id: root

    enum Mode {
        Startup,
        EmptyChat,
        NoSelection,
        Loading,
        Thinking
    }

    property int mode: HeartAnimationView.EmptyChat
    // The animation's phase target: false when made, true once started.
    property bool animating: false
    // 0 at the false phase, 1 at the true phase.
    property real phase: 0

    readonly property real side: {
        switch (mode) {
        case HeartAnimationView.Startup:
            return 80
        case HeartAnimationView.Loading:
            return 32
        case HeartAnimationView.Thinking:
            return 24
        default:
            return 64
        }
    }

    implicitWidth: side
    implicitHeight: side

    // Only a mark on screen animates: a running animation keeps its window
    // drawing frame after frame, whether the mark shows or not. Hidden, it
    // stops; shown again, it starts from its start.
    function start() {
        if (!root.visible)
            return
        root.animating = true
        if (root.mode === HeartAnimationView.Startup) {
            loop.stop()
            once.restart()
        } else {
            once.stop()
            loop.restart()
        }
    }

    // Back to the false phase, nothing running.
    function reset() {
        loop.stop()
        once.stop()
        root.animating = false
        root.phase = 0
    }

    Component.onCompleted: start()
    onVisibleChanged: visible ? start() : reset()
    onModeChanged: {
        reset()
        Qt.callLater(root.start)
    }

    Image {
        id: logo
        anchors.centerIn: parent
        width: root.side
        height: root.side
        source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
        sourceSize: Qt.size(root.side * 2, root.side * 2)
        fillMode: Image.PreserveAspectFit
        // Smooth, not mipmapped: drawn at half its source's size, a linear
        // filter already averages each 2x2 of its pixels. A mipmapped
        // texture costs the software renderer a shader compile of about
        // 100 ms at its first frame: at every start, in the engine's status
        // screen.
        smooth: true

        readonly property real p: root.phase
        scale: {
            switch (root.mode) {
            case HeartAnimationView.Startup:
                return 0.3 + 0.7 * p
            case HeartAnimationView.Loading:
                return 0.8 + 0.2 * p
            default:
                return 1
            }
        }
        opacity: {
            switch (root.mode) {
            case HeartAnimationView.Startup:
                return p
            case HeartAnimationView.Thinking:
                return 0.4 + 0.6 * p
            default:
                return 1
            }
        }
        transform: Translate {
            y: root.mode === HeartAnimationView.EmptyChat || root.mode === HeartAnimationView.NoSelection ? 3 - 6 * logo.p : 0
        }
    }

    // Startup: a spring of response 0.6 s and damping 0.6, played once.
    NumberAnimation {
        id: once
        target: root
        property: "phase"
        from: 0
        to: 1
        duration: 900
        easing.type: Easing.OutBack
        easing.overshoot: 1.2
    }

    // The looping modes run back and forth until the mode changes.
    SequentialAnimation {
        id: loop
        loops: Animation.Infinite
        readonly property int half: root.mode === HeartAnimationView.Loading ? 500 : (root.mode === HeartAnimationView.Thinking ? 700 : 2000)
        NumberAnimation {
            target: root
            property: "phase"
            from: 0
            to: 1
            duration: loop.half
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: root
            property: "phase"
            from: 1
            to: 0
            duration: loop.half
            easing.type: Easing.InOutQuad
        }
    }
}
