import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.ComputerUse

// What one picture shows: the target app in the header, the picture with the
// agent's pointer, and a row with the status line and the controls. The
// controls call the runtime directly; Pause/Resume and Take Over wait while
// any command is in flight, Stop only while a stop is.
Item {
    id: card
    objectName: "previewCard"
    width: 328
    height: 246

    property ComputerUsePreviewPanelView view: null
    property ComputerUseDecisionWaiting decision: null
    readonly property bool decisionWaits: decision !== null && decision.unseen
    // A drag of the header: how far the panel is to follow the pointer.
    signal movedBy(real dx, real dy)
    readonly property ComputerUseControlRuntime runtime: view ? view.runtime : null
    readonly property bool shown: view !== null && view.hasActivity
    readonly property bool dark: Theme.dark
    readonly property color primaryText: dark ? Qt.rgba(1, 1, 1, 0.92) : Qt.rgba(0, 0, 0, 0.86)
    readonly property color secondaryText: dark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
    // The command last sent from this card, while the engine answers it.
    property string pending: ""
    readonly property bool waiting: runtime !== null
                                    && (runtime.isControlInFlight || runtime.isStopInFlight)
    // What the agent is doing, or, while a command waits, what was asked; a
    // paused agent says so.
    readonly property string statusLine: {
        if (waiting) {
            switch (pending) {
            case "pause": return qsTrId("Pausing…")
            case "resume": return qsTrId("Resuming…")
            case "take_over": return qsTrId("Taking over…")
            case "stop": return qsTrId("Stopping…")
            }
        }
        if (view !== null && view.isPaused)
            return qsTrId("Paused")
        return view ? view.statusText : ""
    }

    function send(action) {
        pending = action
        runtime.control(action)
    }

    Rectangle {
        id: material
        anchors.fill: parent
        visible: card.shown
        radius: 14
        color: card.dark ? Qt.rgba(0.16, 0.16, 0.18, 0.94) : Qt.rgba(0.97, 0.97, 0.98, 0.94)
        clip: true

        Column {
            anchors.fill: parent
            spacing: 0

            // Header: the app, the background badge and the hide button. It
            // also moves the panel, out of the way of what the person works on.
            Item {
                id: header
                width: parent.width
                height: 34

                MouseArea {
                    objectName: "previewMoveHandle"
                    anchors.fill: parent
                    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    // Where the header was taken, in the card: the panel moves
                    // so that the pointer stays on that spot (the window
                    // manager's own move does not follow a frameless panel's
                    // pointer reliably).
                    property point grip
                    onPressed: mouse => grip = Qt.point(mouse.x, mouse.y)
                    onPositionChanged: mouse => {
                        const dx = mouse.x - grip.x
                        const dy = mouse.y - grip.y
                        if (Math.abs(dx) + Math.abs(dy) >= 1)
                            card.movedBy(dx, dy)
                    }
                }

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Rectangle {
                        width: 26
                        height: 18
                        radius: 9
                        color: Qt.rgba(0.38, 0.31, 0.95, 1)
                        anchors.verticalCenter: parent.verticalCenter
                        VantorIcon {
                            anchors.centerIn: parent
                            name: "rectangle.inset.filled.and.person.filled"
                            size: 12
                            color: "white"
                        }
                    }
                    Text {
                        objectName: "previewAppName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.view ? card.view.appName : ""
                        color: card.primaryText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, 190)
                    }
                    Text {
                        objectName: "previewBackgroundBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.view !== null && card.view.showsBackground
                        text: qsTrId("Background")
                        color: card.secondaryText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                }

                PreviewButton {
                    objectName: "previewHideButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "xmark"
                    iconColor: card.secondaryText
                    accessibleName: qsTrId("Hide Computer Use preview")
                    onClicked: if (card.view) card.view.hide()
                }
            }

            // The picture, on black, with the agent's pointer.
            Rectangle {
                id: imageArea
                objectName: "previewImageArea"
                width: parent.width
                height: 172
                color: Qt.rgba(0, 0, 0, 0.72)
                clip: true

                readonly property rect imageRect: card.view
                        ? card.view.imageRectIn(width, height) : Qt.rect(0, 0, 0, 0)

                Image {
                    objectName: "previewImage"
                    x: imageArea.imageRect.x
                    y: imageArea.imageRect.y
                    width: imageArea.imageRect.width
                    height: imageArea.imageRect.height
                    source: card.view ? card.view.imageSource : ""
                    cache: false
                    smooth: true
                    mipmap: true
                    fillMode: Image.Stretch
                }

                ComputerUseCursorGlide {
                    id: glide
                    reduceMotion: card.view ? card.view.reduceMotion : false
                    target: card.view && card.view.hasCursor
                            ? card.view.cursorTargetIn(imageArea.width, imageArea.height)
                            : Qt.point(0, 0)
                    onGlideStarted: {
                        glideAnimation.stop()
                        glideAnimation.duration = glide.duration
                        glideAnimation.start()
                    }
                }
                // A decision waits while its confirmation window is out of
                // sight: said over the picture, and the window brought back.
                Rectangle {
                    objectName: "previewDecisionWaits"
                    z: 2
                    visible: card.decisionWaits
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 30
                    color: card.dark ? Qt.rgba(0.24, 0.17, 0.06, 0.94) : Qt.rgba(1, 0.95, 0.86, 0.96)
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "exclamationmark.shield.fill"
                            size: 12
                            color: Theme.vdWarning
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "previewDecisionText"
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            //% "A decision waits for you."
                            text: qsTrId("computerUse.decision.waits")
                            color: card.primaryText
                            font.pixelSize: 11
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, 328 - 20 - 18 - 12 - showDecision.width - 8)
                        }
                    }
                    VdButton {
                        id: showDecision
                        objectName: "previewShowConfirmation"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        variant: VdButton.Secondary
                        topPadding: 3
                        bottomPadding: 3
                        font.pixelSize: 11
                        //% "Show Confirmation"
                        text: qsTrId("computerUse.decision.show")
                        Accessible.name: text
                        onClicked: if (card.decision) card.decision.bringBack()
                    }
                }

                NumberAnimation {
                    id: glideAnimation
                    target: glide
                    property: "progress"
                    from: 0
                    to: 1
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.22, 0.72, 0.18, 1.0, 1, 1]
                }

                Item {
                    id: pointer
                    objectName: "previewPointer"
                    anchors.fill: parent
                    visible: card.view !== null && card.view.hasCursor
                    enabled: false
                    Accessible.ignored: true

                    Repeater {
                        model: glide.trail
                        Image {
                            // ComputerUseCursorTrailModel's roles.
                            required property point center
                            required opacity
                            source: "image://computeruse-preview/cursor"
                            sourceSize: Qt.size(22, 22)
                            width: 22
                            height: 22
                            scale: 0.72
                            x: center.x - width / 2
                            y: center.y - height / 2
                        }
                    }
                    Image {
                        objectName: "previewPointerGlyph"
                        source: "image://computeruse-preview/cursor"
                        sourceSize: Qt.size(22, 22)
                        width: 22
                        height: 22
                        x: glide.point.x - width / 2
                        y: glide.point.y - height / 2
                    }
                }
            }

            // The status line and the controls.
            Item {
                width: parent.width
                height: 40

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !card.waiting
                        name: card.view !== null && card.view.isPaused ? "pause.fill"
                                                                       : "cursorarrow.motionlines"
                        size: 12
                        color: card.secondaryText
                    }
                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.waiting
                        running: visible
                        implicitWidth: 12
                        implicitHeight: 12
                    }
                    Text {
                        objectName: "previewStatus"
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: card.statusLine
                        color: card.secondaryText
                        font.pixelSize: 11
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, 170)
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    PreviewButton {
                        objectName: "previewPauseButton"
                        readonly property bool resumes: card.view !== null && card.view.isPaused
                        iconName: resumes ? "play.fill" : "pause.fill"
                        iconColor: card.primaryText
                        accessibleName: resumes ? qsTrId("Resume") : qsTrId("Pause")
                        enabled: card.runtime !== null && !card.runtime.isControlInFlight
                        onClicked: card.send(resumes ? "resume" : "pause")
                    }
                    PreviewButton {
                        objectName: "previewTakeOverButton"
                        iconName: "hand.raised.fill"
                        iconColor: card.primaryText
                        accessibleName: qsTrId("Take Over")
                        enabled: card.runtime !== null && !card.runtime.isControlInFlight
                        onClicked: card.send("take_over")
                    }
                    PreviewButton {
                        objectName: "previewStopButton"
                        iconName: "stop.fill"
                        iconColor: Qt.rgba(0.92, 0.26, 0.24, 1)
                        accessibleName: qsTrId("Stop")
                        enabled: card.runtime !== null && !card.runtime.isStopInFlight
                        onClicked: card.send("stop")
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: card.shown
        radius: 14
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
}
