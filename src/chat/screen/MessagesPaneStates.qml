import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// What the messages pane draws over its transcript, later ones on top: the
// empty conversation (a greeting and the agent's starter cards when there is
// no session yet), the loading placeholder and the load-failure view with
// its reload.
Item {
    id: root

    // The messages pane (DaemonMessagesPane) whose state this shows.
    property DaemonMessagesPane pane: null

    readonly property bool showsEmptyState: pane !== null && pane.isEmptyConversation
    readonly property bool showsLoading: pane !== null && pane.isLoadingShown
    readonly property bool showsFailure: pane !== null && pane.isFailureShown

    // The empty conversation.
    Item {
        id: emptyState
        objectName: "MessagesPaneEmptyState"
        anchors.fill: parent
        visible: root.showsEmptyState

        Column {
            objectName: "MessagesPaneSessionEmpty"
            anchors.centerIn: parent
            spacing: 12
            visible: root.pane !== null && root.pane.hasCurrentSession

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 20
                height: 20
                visible: root.pane !== null && root.pane.isCurrentSessionRunning
                running: visible
            }

            Text {
                objectName: "MessagesPaneEmptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.pane !== null && root.pane.isCurrentSessionRunning ? qsTrId("Thinking")
                                                                              : qsTrId("Empty")
                font: VdFont.vdHeadline
                color: Theme.vdTextSecondary
            }
        }

        Column {
            objectName: "MessagesPaneWelcome"
            anchors.centerIn: parent
            width: parent.width
            spacing: 18
            visible: root.pane !== null && !root.pane.hasCurrentSession

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                    height: 44
                    width: implicitHeight > 0 ? implicitWidth * 44 / implicitHeight : 44
                    sourceSize.height: 88
                    fillMode: Image.PreserveAspectFit
                }

                Text {
                    objectName: "MessagesPaneGreeting"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.pane !== null ? root.pane.greeting : ""
                    font.pixelSize: 30
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
            }

            Grid {
                id: starterGrid
                objectName: "MessagesPaneStarterGrid"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(0, Math.min(640, parent.width - 40))
                columns: 2
                columnSpacing: 10
                rowSpacing: 10
                visible: starterCards.count > 0

                Repeater {
                    id: starterCards
                    model: root.pane?.starterPrompts ?? null

                    delegate: GuidePromptStarterCard {
                        id: card
                        required property int index
                        required title
                        required property string value
                        width: (starterGrid.width - starterGrid.columnSpacing) / 2
                        prompt: card.value
                        onTapped: root.pane.sendStarterPrompt(index)
                    }
                }
            }
        }
    }

    // The loading placeholder.
    Rectangle {
        objectName: "MessagesPaneLoading"
        anchors.fill: parent
        visible: root.showsLoading
        color: Theme.vdSurface

        SkeletonView {
            anchors.fill: parent
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }

    // The load-failure view.
    Rectangle {
        objectName: "MessagesPaneFailure"
        anchors.fill: parent
        visible: root.showsFailure
        color: Theme.vdSurface

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        Column {
            anchors.centerIn: parent
            spacing: 14

            VantorIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "exclamationmark.triangle"
                size: 28
                color: Theme.vdTextSecondary
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("Chat.ContentLoadFailed")
                font: VdFont.vdHeadline
                color: Theme.vdTextPrimary
            }

            VdButton {
                objectName: "MessagesPaneReloadButton"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: VdButton.Primary
                text: qsTrId("Chat.ReloadConversation")
                onClicked: root.pane.reloadAfterFailure()
            }
        }
    }
}
