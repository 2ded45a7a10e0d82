import QtQuick
import Vantor.Design
import Vantor.Chat

// The approval and question cards in their forms and answered, from sample
// requests. Shown by the design gallery's "Cards" tab (--gallery-cards);
// --sample-dark starts it in the dark appearance. The sample action takes
// every answer after a short pause.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 900

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
    }

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 2
    }

    readonly property real cardWidth: 460

    component Approval: ApprovalCardView {
        width: root.cardWidth
        agentName: "Researcher"
        approvalAction: ChatCardSamples.approvalAction
        resolvedCheck: ChatCardSamples.approvalResolvedCheck
    }

    component Questions: QuestionCardView {
        width: root.cardWidth
        questionAction: ChatCardSamples.questionAction
        resolvedCheck: ChatCardSamples.questionResolvedCheck
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 40
        clip: true

        Row {
            id: content
            x: 24
            y: 16
            spacing: 32

            Column {
                width: root.cardWidth
                spacing: 8

                Heading {
                    text: "Approval: a described command"
                }
                Approval {
                    info: ChatCardSamples.approval("described")
                }
                Heading {
                    text: "Approval: cannot be always allowed"
                }
                Approval {
                    info: ChatCardSamples.approval("fresh")
                }
                Heading {
                    text: "Approval: computer use"
                }
                Approval {
                    info: ChatCardSamples.approval("computer_use")
                }
            }

            Column {
                width: root.cardWidth
                spacing: 8

                Heading {
                    text: "Approval: e-mail details"
                }
                Approval {
                    info: ChatCardSamples.approval("email")
                }
                Heading {
                    text: "Approval: answered"
                }
                Approval {
                    info: ChatCardSamples.approval("answered-described")
                }
                Heading {
                    text: "Question: answered"
                }
                Questions {
                    info: ChatCardSamples.question("answered-single")
                }
            }

            Column {
                width: root.cardWidth
                spacing: 8

                Heading {
                    text: "Question: several choices and Other…"
                }
                Questions {
                    info: ChatCardSamples.question("multi")
                }
                Heading {
                    text: "Question: choices and a typed answer"
                }
                Questions {
                    info: ChatCardSamples.question("multi-typed")
                    Component.onCompleted: {
                        model.toggleOption("sources", "Web analytics")
                        model.toggleOption("sources", "Sales database")
                        model.toggleOther("sources")
                        model.setOtherText("sources", "The finance team's sheet")
                    }
                }
                Heading {
                    text: "Question: two questions, one choice with a preview"
                }
                Questions {
                    info: ChatCardSamples.question("pair")
                    Component.onCompleted: {
                        model.toggleOption("sources", "Support tickets")
                        model.toggleOption("format", "Markdown file")
                    }
                }
            }
        }
    }
}
