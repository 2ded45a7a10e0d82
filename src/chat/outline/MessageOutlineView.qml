import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat

// A floating navigator over the trailing edge of the message pane: a slim
// strip of dashes, one per turn, that opens into a list of the turns on
// hover. A row's click asks the transcript to scroll there; the highlight
// follows the message the transcript reports in view. Only the strip or the
// panel takes the pointer: the rest of the pane stays the transcript's.
Item {
    id: root
    objectName: "MessageOutlineView"

    // The conversation shown, oldest first (a list of messages).
    property var messages
    // More history exists before `messages`.
    property bool hasEarlierMessages: false
    // A load of earlier history is running.
    property bool isLoadingEarlier: false
    // Whether a handler is connected to loadEarlier (the row is disabled without one).
    property bool canLoadEarlier: true

    // Loads the previous window of history; the handler is optional.
    signal loadEarlier()

    property bool isExpanded: false
    readonly property alias model: outline
    readonly property bool reduceMotion: VdMotion.reduceMotion

    implicitWidth: outline.shown ? stack.width + 12 : 0
    implicitHeight: outline.shown ? stack.height : 0
    width: implicitWidth
    height: implicitHeight

    MessageOutlineModel {
        id: outline
        messages: root.messages
        hasEarlierMessages: root.hasEarlierMessages
        // Follows the transcript only while drawn.
        observing: root.visible && shown
    }

    Item {
        id: stack
        visible: outline.shown
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: root.isExpanded ? Math.max(panel.width + 2 - 12, strip.width) : strip.width
        height: root.isExpanded ? Math.max(panel.height, strip.height) : strip.height

        HoverHandler {
            id: hover
            onHoveredChanged: root.isExpanded = hovered
        }

        // The collapsed strip, kept in the layout while the panel shows.
        Item {
            id: strip
            objectName: "outlineStrip"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: dashes.width + 12
            height: dashes.height + 24
            opacity: root.isExpanded ? 0 : 1

            SoftShadow {
                anchors.fill: parent
                z: -1
                radius: 16
                blur: 4
                offsetY: 2
                strength: 0.08
                layers: 4
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Qt.rgba(Theme.vdSurface.r, Theme.vdSurface.g, Theme.vdSurface.b, 0.8)
            }
            Column {
                id: dashes
                anchors.centerIn: parent
                spacing: 12
                Repeater {
                    model: outline.dashCount
                    Rectangle {
                        required property int index
                        readonly property bool active: outline.turnCount >= 0 && outline.activeMessageID !== ""
                                                       && outline.isActive(index)
                        objectName: "outlineDash"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: active ? 12 : 8
                        height: 2
                        radius: 1
                        color: active ? Theme.vdTextPrimary
                                      : Qt.rgba(Theme.vdAccent.r, Theme.vdAccent.g, Theme.vdAccent.b, 0.5)
                        Behavior on width {
                            enabled: !root.reduceMotion
                            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                        }
                        Behavior on color {
                            enabled: !root.reduceMotion
                            ColorAnimation { duration: 180; easing.type: Easing.InOutQuad }
                        }
                    }
                }
                Text {
                    objectName: "outlineOverflow"
                    visible: outline.overflowCount > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("+%1").arg(outline.overflowCount)
                    font.pixelSize: 9
                    color: Theme.vdTextSecondary
                }
            }
        }

        // The expanded panel.
        Item {
            id: panel
            objectName: "outlinePanel"
            anchors.right: parent.right
            anchors.rightMargin: -10
            anchors.verticalCenter: parent.verticalCenter
            width: 280
            // The rows' own height where they need more than the estimate,
            // so that the last one is not cut off; past the cap they scroll.
            height: outline.fittedPanelHeight(outline.panelHeight, header.height + list.height)
            visible: opacity > 0
            opacity: root.isExpanded ? 1 : 0
            scale: root.isExpanded ? 1 : 0.95
            transformOrigin: Item.Right
            Behavior on opacity {
                enabled: !root.reduceMotion
                NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
            }
            Behavior on scale {
                enabled: !root.reduceMotion
                NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
            }

            SoftShadow {
                anchors.fill: parent
                z: -1
                radius: 16
                blur: 16
                offsetY: 4
                strength: 0.12
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.vdSurface
                border.width: 0.5
                border.color: Theme.vdBorderColor
            }

            Item {
                id: header
                width: parent.width
                height: 41
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("Outline")
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "outlineTurnCount"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(outline.turnCount)
                    font.pixelSize: 12
                    color: Theme.vdTextSecondary
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.vdBorderColor
                    opacity: 0.5
                }
            }

            Flickable {
                id: scroller
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                contentHeight: list.height
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                                       : Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { }

                Column {
                    id: list
                    width: scroller.width
                    bottomPadding: 8

                    ItemDelegate {
                        id: loadEarlierRow
                        objectName: "outlineLoadEarlier"
                        visible: root.hasEarlierMessages
                        width: parent.width
                        height: visible ? 39 : 0
                        enabled: !root.isLoadingEarlier && root.canLoadEarlier
                        hoverEnabled: true
                        background: null
                        onClicked: root.loadEarlier()
                        contentItem: Row {
                            leftPadding: 12
                            spacing: 8
                            Item {
                                width: 20
                                height: 20
                                anchors.verticalCenter: parent.verticalCenter
                                BusyIndicator {
                                    anchors.fill: parent
                                    visible: root.isLoadingEarlier
                                    running: visible
                                }
                                VantorIcon {
                                    anchors.centerIn: parent
                                    visible: !root.isLoadingEarlier
                                    name: "chevron.up"
                                    size: 11
                                    color: Theme.vdTextSecondary
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTrId("Load earlier messages")
                                font.pixelSize: 12
                                color: Theme.vdTextSecondary
                            }
                        }
                    }
                    Rectangle {
                        visible: root.hasEarlierMessages
                        x: 36
                        width: parent.width - 36
                        height: 1
                        color: Theme.vdBorderColor
                        opacity: 0.3
                    }

                    // Rows exist only while the panel shows.
                    Repeater {
                        model: panel.visible ? outline.turns : null
                        Column {
                            id: turnCell
                            required property int index
                            // OutlineTurnModel's roles.
                            required property string userPreview
                            required property bool hasReply
                            required property string replyPreview
                            readonly property bool active: outline.turnCount >= 0 && outline.activeMessageID !== ""
                                                           && outline.isActive(index)
                            width: list.width

                            ItemDelegate {
                                objectName: "outlineTurnRow"
                                width: parent.width
                                hoverEnabled: true
                                padding: 0
                                onClicked: outline.jumpTo(turnCell.index)
                                background: Rectangle {
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    anchors.rightMargin: 4
                                    radius: 8
                                    color: turnCell.active
                                           ? Qt.rgba(Theme.vdAccent.r, Theme.vdAccent.g, Theme.vdAccent.b, 0.06)
                                           : "transparent"
                                }
                                contentItem: Row {
                                    topPadding: 8
                                    bottomPadding: 8
                                    leftPadding: 12
                                    spacing: 10
                                    Text {
                                        width: 20
                                        horizontalAlignment: Text.AlignRight
                                        text: String(turnCell.index + 1)
                                        font.pixelSize: 11
                                        font.weight: Font.Medium
                                        color: turnCell.active
                                               ? Theme.vdAccent
                                               : Qt.rgba(Theme.vdTextSecondary.r, Theme.vdTextSecondary.g,
                                                         Theme.vdTextSecondary.b, 0.5)
                                    }
                                    Column {
                                        width: list.width - 12 - 20 - 10 - 12
                                        spacing: 3
                                        Text {
                                            width: parent.width
                                            text: turnCell.userPreview
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            font.pixelSize: 12
                                            font.weight: turnCell.active ? Font.Medium : Font.Normal
                                            color: turnCell.active ? Theme.vdTextPrimary : Theme.vdTextSecondary
                                        }
                                        Text {
                                            width: parent.width
                                            visible: turnCell.hasReply
                                            text: turnCell.replyPreview
                                            textFormat: Text.PlainText
                                            maximumLineCount: 1
                                            elide: Text.ElideRight
                                            font.pixelSize: 11
                                            color: Qt.rgba(Theme.vdTextSecondary.r, Theme.vdTextSecondary.g,
                                                           Theme.vdTextSecondary.b, 0.6)
                                        }
                                    }
                                }
                            }
                            Rectangle {
                                visible: turnCell.index < outline.turnCount - 1
                                x: 36
                                width: parent.width - 36
                                height: 1
                                color: Theme.vdBorderColor
                                opacity: 0.3
                            }
                        }
                    }
                }
            }
        }
    }
}
