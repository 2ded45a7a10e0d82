import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The agent's work plan under the transcript: a header with the plan's
// progress that collapses and expands the card, and the steps with their
// marks. The collapsed state is the model's, per plan id.
Item {
    id: root
    objectName: "WorkPlanCardView"

    // The chat session model (DaemonChatViewModel).
    property DaemonChatViewModel viewModel: null
    readonly property alias card: card
    readonly property bool collapsed: card.collapsed

    // The card's outer margins; a host may line the card up with its
    // neighbours (the chat column lines it up with the composer).
    property real leadingMargin: 54
    property real trailingMargin: 16

    implicitHeight: frame.height + 4
    implicitWidth: 640

    WorkPlanCard {
        id: card
        viewModel: root.viewModel
    }

    Rectangle {
        id: frame
        x: root.leadingMargin
        y: 2
        width: Math.max(0, root.width - root.leadingMargin - root.trailingMargin)
        height: body.implicitHeight + 24
        radius: 8
        color: Theme.vdSurfaceSecondary
        border.width: 0.5
        border.color: Theme.vdBorderColor
        clip: true
        Behavior on height {
            NumberAnimation { duration: VdMotion.duration(180); easing.type: Easing.InOutQuad }
        }

        Column {
            id: body
            x: 12
            y: 12
            width: frame.width - 24
            spacing: 0

            // The header: one button over its whole row.
            VdClickable {
                id: header
                objectName: "workPlanHeader"
                width: parent.width
                height: Math.max(16, title.implicitHeight)
                accessibleName: card.summary
                accessibleDescription: qsTrId("WorkPlan.Accessibility.ToggleHint")
                // It folds the steps, and says whether they show.
                accessibleExpandable: true
                accessibleExpanded: !root.collapsed
                onClicked: card.toggleCollapsed()

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checklist"
                        size: 13
                        color: Theme.vdAccent
                    }
                    Text {
                        id: title
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("WorkPlan.Title")
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.vdTextPrimary
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "workPlanCounter"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.completed + "/" + card.total
                        font.pixelSize: 12
                        color: Theme.vdTextSecondary
                    }
                    // The progress bar, while collapsed.
                    Item {
                        objectName: "workPlanProgress"
                        visible: root.collapsed
                        anchors.verticalCenter: parent.verticalCenter
                        width: 126
                        height: 3
                        Rectangle {
                            x: 6
                            width: 120
                            height: 3
                            radius: 1.5
                            color: Theme.vdBorderColor
                        }
                        Rectangle {
                            x: 6
                            width: 120 * Math.min(Math.max(card.progress, 0), 1)
                            height: 3
                            radius: 1.5
                            color: Theme.vdAccent
                        }
                    }
                }

                VantorIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 10
                    color: Theme.vdTextSecondary
                    rotation: root.collapsed ? -90 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: VdMotion.duration(180); easing.type: Easing.InOutQuad }
                    }
                }

                PointerCursor {}
            }

            // The steps, while expanded; from nine on they scroll.
            Item {
                id: stepsSection
                objectName: "workPlanSteps"
                width: parent.width
                visible: opacity > 0
                opacity: root.collapsed ? 0 : 1
                height: root.collapsed ? 0 : stepsView.height + 10
                Behavior on opacity {
                    NumberAnimation { duration: VdMotion.duration(180); easing.type: Easing.InOutQuad }
                }

                Flickable {
                    id: stepsView
                    objectName: "workPlanStepScroller"
                    readonly property bool scrolls: card.total >= 9
                    y: 10
                    width: parent.width
                    height: scrolls ? Math.min(220, stepColumn.implicitHeight) : stepColumn.implicitHeight
                    contentWidth: width
                    contentHeight: stepColumn.implicitHeight
                    interactive: scrolls
                    clip: scrolls
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        policy: stepsView.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }

                    Column {
                        id: stepColumn
                        width: stepsView.width - (stepsView.scrolls ? 12 : 0)
                        spacing: 6
                        // A step whose text is unchanged keeps its row (and
                        // its pulse) across revisions.
                        Repeater {
                            model: card.steps
                            delegate: WorkPlanStepRow {
                                // WorkPlanStepModel's roles.
                                required content
                                required mark
                                required accessibleText
                                width: stepColumn.width
                            }
                        }
                    }
                }
            }
        }
    }
}
