import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The quick bar's card: the chips of the pending attachments, the input row
// (logo, region screenshot, application picker, the one-line field, the
// Escape hint, agent picker, send) and the error line. Always dark. Every
// state comes from the bar's view model, every action goes back to it.
Item {
    id: view

    // The bar's QuickPanelViewModel; without one the card shows empty.
    property QuickPanelViewModel viewModel: null
    // Mirrors the view model's barVisible; drives the logo's breathing.
    property bool heartbeat: false

    readonly property AttachmentState attachments: viewModel ? viewModel.attachmentState : null
    readonly property string modelText: viewModel ? viewModel.text : ""
    readonly property bool modelBarVisible: viewModel ? viewModel.barVisible : false
    readonly property int pendingCount: attachments ? attachments.count : 0
    readonly property bool canSubmit: modelText.trim().length > 0 || pendingCount > 0
    readonly property string escHint: modelText !== "" || pendingCount > 0
                                      ? qsTrId("quickbar.esc.clear") : qsTrId("quickbar.exit")

    readonly property color glowColor: Qt.rgba(0.941, 0.376, 0.439, 1)
    readonly property color systemOrange: "#FF9F0A"

    function submitIfPossible() {
        if (view.canSubmit && view.viewModel)
            view.viewModel.submit()
    }
    function focusComposer() {
        field.forceActiveFocus()
    }

    implicitWidth: 680
    // Summed here, not read from the column: its layout runs only when the
    // window polishes, and the controller measures before that.
    implicitHeight: chipRow.height + inputRow.height + errorRow.height
    width: 680

    onPendingCountChanged: if (viewModel) viewModel.contentResized()
    onModelBarVisibleChanged: {
        heartbeat = modelBarVisible
        // Every showing starts in the field, wherever the keyboard was
        // (a picker's button) when the bar went.
        if (modelBarVisible)
            view.focusComposer()
    }
    Component.onCompleted: {
        view.focusComposer()
        view.heartbeat = view.modelBarVisible
        if (view.viewModel)
            view.viewModel.setComposerFocusHandler(function () { view.focusComposer() })
    }

    // Background: the translucent dark card with the glow rising from its
    // lower edge, clipped to its corners and edged with a fine line.
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(0.13, 0.13, 0.14, 0.55)
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(0.1, 0.1, 0.11, 0.62)
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(view.glowColor.r, view.glowColor.g, view.glowColor.b, 0.14) }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Column {
        id: rows
        width: 680
        spacing: 0

        // Chip row, while something is attached.
        Flickable {
            id: chipRow
            objectName: "quickPanelChipRow"
            visible: view.pendingCount > 0
            width: parent.width
            height: visible ? chips.height + 16 : 0
            contentWidth: chips.width + 28
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                x: 14
                y: 8
                spacing: 8
                Repeater {
                    model: view.attachments
                    delegate: AttachmentChip {
                        required property int index
                        required property var model
                        objectName: "quickPanelChip" + index
                        darkScheme: true
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        filename: model.filename
                        subtitle: model.subtitle
                        thumbnailSource: model.thumbnailSource
                        isLoadingThumbnail: model.isLoadingThumbnail
                        fileKindSymbol: model.fileKindSymbol
                        onRemoveRequested: view.attachments.remove(model.attachmentId)
                    }
                }
            }
        }

        // Input row.
        Item {
            id: inputRow
            objectName: "quickPanelInputRow"
            width: parent.width
            height: 44 + 36

            Row {
                id: leading
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 11

                Item {
                    id: logoBox
                    objectName: "quickPanelLogo"
                    width: 44
                    height: 44
                    anchors.verticalCenter: parent.verticalCenter
                    property real pulse: 0.94

                    // The glow behind the logo takes no layout space.
                    Shape {
                        x: -10
                        y: -10
                        width: 64
                        height: 64
                        ShapePath {
                            strokeWidth: 0
                            strokeColor: "transparent"
                            fillGradient: RadialGradient {
                                centerX: 32; centerY: 32; centerRadius: 30
                                focalX: 32; focalY: 32; focalRadius: 4
                                GradientStop { position: 0; color: Qt.rgba(view.glowColor.r, view.glowColor.g, view.glowColor.b, 0.55) }
                                GradientStop { position: 1; color: Qt.rgba(view.glowColor.r, view.glowColor.g, view.glowColor.b, 0) }
                            }
                            PathAngleArc { centerX: 32; centerY: 32; radiusX: 32; radiusY: 32; startAngle: 0; sweepAngle: 360 }
                        }
                    }
                    VdRoundedImage {
                        anchors.fill: parent
                        cornerRadius: 12
                        source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                        scale: logoBox.pulse
                    }

                    SequentialAnimation {
                        id: breathing
                        loops: Animation.Infinite
                        NumberAnimation { target: logoBox; property: "pulse"; to: 1.0; duration: 950; easing.type: Easing.InOutQuad }
                        NumberAnimation { target: logoBox; property: "pulse"; to: 0.94; duration: 950; easing.type: Easing.InOutQuad }
                    }
                    NumberAnimation {
                        id: settling
                        target: logoBox
                        property: "pulse"
                        to: 0.94
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }
                    Connections {
                        target: view
                        function onHeartbeatChanged() {
                            if (view.heartbeat) {
                                settling.stop()
                                breathing.restart()
                            } else {
                                breathing.stop()
                                settling.restart()
                            }
                        }
                    }
                }

                // Tab reaches it between the logo and the application picker;
                // Space and Return start the region shot as a click does.
                VdClickable {
                    id: regionButton
                    objectName: "quickPanelRegionButton"
                    width: 30
                    height: 30
                    accessibleName: qsTrId("quickbar.dragToScreenshot")
                    focusRadius: 8
                    // The pointer is the area's, which shows the tooltip.
                    tapEnabled: false
                    onClicked: if (view.viewModel) view.viewModel.beginRegionCapture()
                    anchors.verticalCenter: parent.verticalCenter
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "scan"
                        size: 16
                        strokeWidth: 2
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                    // The ring in the dark scheme's accent, as the bar always
                    // is, over the button's own.
                    VdFocusRing {
                        target: regionButton
                        targetRadius: 8
                        border.color: Theme.tokenColor("vdAccent", true)
                    }
                    MouseArea {
                        id: regionArea
                        // Pressed: the overlay takes the screen and says what
                        // to do; the tooltip does not come back over the bar
                        // when it goes, until the pointer comes again.
                        property bool used: false
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onContainsMouseChanged: if (!containsMouse) used = false
                        onClicked: {
                            used = true
                            regionButton.activate()
                        }
                        ToolTip.visible: containsMouse && !used
                        ToolTip.delay: 600
                        ToolTip.text: qsTrId("quickbar.dragToScreenshot")
                    }
                }

                QuickPanelAppMenu {
                    objectName: "quickPanelAppMenu"
                    anchors.verticalCenter: parent.verticalCenter
                    viewModel: view.viewModel
                }
            }

            // The field takes the width the others leave. It stands between
            // the leading and the trailing controls here too, so that Tab
            // goes through the row in the order it shows. It scrolls by
            // whole characters, so that a text longer than the field never
            // shows half a letter at its leading edge.
            Item {
                id: fieldBox
                objectName: "quickPanelFieldBox"
                anchors.left: leading.right
                anchors.leftMargin: 11
                anchors.right: trailing.left
                anchors.rightMargin: 11
                anchors.verticalCenter: parent.verticalCenter
                height: field.implicitHeight
                clip: true

                // How far the text is moved to the left: always the start
                // of a character.
                property real scroll: 0

                function keepCaretInView() {
                    const caret = field.cursorRectangle
                    const room = fieldBox.width - caret.width
                    let wanted = fieldBox.scroll
                    if (caret.x - wanted > room)
                        wanted = caret.x - room
                    if (caret.x < wanted)
                        wanted = caret.x
                    // No empty space after the text while it is longer than
                    // the field.
                    wanted = Math.min(wanted, Math.max(0, field.contentWidth + caret.width - fieldBox.width))
                    if (wanted <= 0) {
                        fieldBox.scroll = 0
                        return
                    }
                    const position = field.positionAt(wanted, field.height / 2)
                    let start = field.positionToRectangle(position).x
                    if (start < wanted - 0.5 && position < field.length)
                        start = field.positionToRectangle(position + 1).x
                    fieldBox.scroll = start
                }

                onWidthChanged: keepCaretInView()

                TextInput {
                    id: field
                    objectName: "quickPanelField"
                    Accessible.name: qsTrId("quickbar.placeholder")
                    activeFocusOnTab: true
                    x: -fieldBox.scroll
                    width: Math.max(fieldBox.width, contentWidth + 2)
                    autoScroll: false
                    text: view.modelText
                    onTextEdited: if (view.viewModel) view.viewModel.text = text
                    onCursorRectangleChanged: fieldBox.keepCaretInView()
                    onContentWidthChanged: fieldBox.keepCaretInView()
                    font.pixelSize: 17
                    color: "white"
                    selectionColor: Theme.vdBrandAccent
                    selectedTextColor: "white"
                    selectByMouse: true
                    cursorDelegate: Rectangle {
                        width: 2
                        color: Theme.vdBrandAccent
                        visible: field.cursorVisible
                    }
                    onAccepted: view.submitIfPossible()
                }
                Text {
                    anchors.fill: parent
                    visible: field.text === "" && field.preeditText === ""
                    text: qsTrId("quickbar.placeholder")
                    font.pixelSize: 17
                    color: Qt.rgba(1, 1, 1, 0.38)
                    elide: Text.ElideRight
                }
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 11

                Row {
                    id: escHintRow
                    objectName: "quickPanelEscHint"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Rectangle {
                        width: Math.max(30, keyCap.implicitWidth + 12)
                        height: 19
                        radius: 5
                        anchors.verticalCenter: parent.verticalCenter
                        color: Qt.rgba(1, 1, 1, 0.08)
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, 0.14)
                        Text {
                            id: keyCap
                            anchors.centerIn: parent
                            text: "esc"
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                    }
                    Text {
                        objectName: "quickPanelEscHintText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.escHint
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.38)
                    }
                }

                QuickPanelAgentMenu {
                    objectName: "quickPanelAgentMenu"
                    anchors.verticalCenter: parent.verticalCenter
                    viewModel: view.viewModel
                }

                // Last on the row's Tab path while there is something to
                // send; dimmed (and passed by) while there is not. Space and
                // Return send, as Return in the field does.
                VdClickable {
                    id: sendButton
                    objectName: "quickPanelSendButton"
                    readonly property bool enabledForSend: view.canSubmit
                    width: 40
                    height: 40
                    accessibleName: qsTrId("Send")
                    // Held while it has the keyboard, which goes back to the
                    // field as soon as there is nothing left to send (sent,
                    // or cleared with Escape).
                    actionable: enabledForSend || activeFocus
                    onEnabledForSendChanged: if (!enabledForSend && activeFocus) view.focusComposer()
                    focusRadius: 13
                    // The pointer is the area's.
                    tapEnabled: false
                    onClicked: view.submitIfPossible()
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.fill: parent
                        radius: 13
                        color: Qt.rgba(1, 1, 1, 0.14)
                    }
                    Rectangle {
                        objectName: "quickPanelSendGradient"
                        anchors.fill: parent
                        radius: 13
                        visible: sendButton.enabledForSend
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: Qt.rgba(1.0, 0.42, 0.29, 1) }
                            GradientStop { position: 0.5; color: Qt.rgba(1.0, 0.19, 0.36, 1) }
                            GradientStop { position: 1.0; color: Qt.rgba(1.0, 0.09, 0.53, 1) }
                        }
                    }
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "arrowUp"
                        size: 17
                        strokeWidth: 2.4
                        color: "white"
                    }
                    VdFocusRing {
                        target: sendButton
                        targetRadius: 13
                        border.color: Theme.tokenColor("vdAccent", true)
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: sendButton.enabledForSend
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sendButton.activate()
                    }
                }
            }

        }

        // Error row, while there is an error to show.
        Rectangle {
            id: errorRow
            objectName: "quickPanelErrorRow"
            visible: view.viewModel ? view.viewModel.hasError : false
            width: parent.width
            height: visible ? Math.max(errorText.implicitHeight, 16) + 12 : 0
            color: Qt.rgba(1.0, 0.62, 0.04, 0.15)
            radius: 0

            VantorIcon {
                id: errorIcon
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "triangleAlert"
                size: 12
                strokeWidth: 2
                color: view.systemOrange
            }
            Text {
                id: errorText
                objectName: "quickPanelErrorText"
                anchors.left: errorIcon.right
                anchors.leftMargin: 6
                anchors.right: dismiss.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: view.viewModel ? view.viewModel.errorMessage : ""
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            VdClickable {
                id: dismiss
                objectName: "quickPanelErrorDismiss"
                width: 18
                height: 18
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                accessibleName: qsTrId("Dismiss")
                focusRadius: 9
                // The pointer is the area's.
                tapEnabled: false
                // The row goes with the message: the keyboard goes back to
                // the field rather than to nothing.
                onClicked: {
                    view.focusComposer()
                    if (view.viewModel)
                        view.viewModel.errorMessage = ""
                }
                VantorIcon {
                    anchors.centerIn: parent
                    name: "x"
                    size: 11
                    strokeWidth: 2
                    color: Qt.rgba(1, 1, 1, 0.4)
                }
                VdFocusRing {
                    target: dismiss
                    targetRadius: 9
                    border.color: Theme.tokenColor("vdAccent", true)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dismiss.activate()
                }
            }
        }
    }
}
