import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The engine's offer of skills the running agent lacks, inside the chat:
// install them and let the turn continue, or decline. The card keeps no
// state: it shows the recommendation in the phase its host gives it and
// reports the two decisions; the host redraws it with the next phase.
//
// `recommendation` holds `items`, each with catalogID, displayName,
// capabilitySummary, source and slug. `phase` is one of "offered",
// "continuing", "awaitingCompletion", "dismissing", "failed" and
// "dismissFailed"; anything else reads as "offered".
Rectangle {
    id: card

    property var recommendation: ({ "items": [] })
    property string phase: "offered"
    // True while the buttons that continue the turn must not be pressed.
    property bool actionsDisabled: false

    signal continueRequested()
    signal dismissRequested()

    readonly property var phases: ["offered", "continuing", "awaitingCompletion", "dismissing",
        "failed", "dismissFailed"]
    readonly property string shownPhase: phases.indexOf(phase) >= 0 ? phase : "offered"
    readonly property bool isBusy: shownPhase === "continuing" || shownPhase === "awaitingCompletion"
        || shownPhase === "dismissing"
    readonly property var items: recommendation && recommendation.items ? recommendation.items : []

    function subtitleKey() {
        if (shownPhase === "failed")
            return "Capability.Preparation.Failed"
        if (shownPhase === "dismissFailed")
            return "Capability.Preparation.DismissFailed"
        return "Capability.Preparation.Subtitle"
    }

    // The source label and the slug. Both go in one pass, so a "%2" inside
    // the source is shown as it is.
    function sourceLine(item) {
        const source = item.source || ""
        const label = source.toLowerCase() === "official" ? qsTrId("Official") : source
        const slug = item.slug || ""
        return qsTrId("Capability.Preparation.SourceLine").replace(/%([12])/g,
            (match, n) => n === "1" ? label : slug)
    }

    readonly property font titleFont: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 15,
                                                "weight": Font.DemiBold })
    readonly property font bodyFont: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 13 })
    readonly property font nameFont: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 13,
                                               "weight": Font.DemiBold })

    implicitWidth: 420
    implicitHeight: stack.implicitHeight + 28
    radius: 14
    color: Theme.vdSurfaceSecondary
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.7)

    Column {
        id: stack
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12

        // Header: the icon, the title and subtitle, the close button.
        Item {
            width: parent.width
            implicitHeight: Math.max(iconDisc.height, heading.implicitHeight, closeButton.implicitHeight)
            height: implicitHeight

            Rectangle {
                id: iconDisc
                width: 28
                height: 28
                radius: 14
                color: Theme.faded(Theme.vdAccent, 0.12)
                VantorIcon {
                    anchors.centerIn: parent
                    name: "wand.and.stars"
                    size: 16
                    color: Theme.vdAccent
                }
            }
            Column {
                id: heading
                anchors.left: iconDisc.right
                anchors.leftMargin: 10
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                spacing: 3
                Text {
                    objectName: "skillRecommendationTitle"
                    width: parent.width
                    text: qsTrId("Capability.Preparation.Title")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: card.titleFont
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "skillRecommendationSubtitle"
                    width: parent.width
                    text: qsTrId(card.subtitleKey())
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: card.bodyFont
                    color: Theme.vdTextSecondary
                }
            }
            VdButton {
                id: closeButton
                objectName: "skillRecommendationClose"
                anchors.right: parent.right
                variant: VdButton.Icon
                iconName: "xmark"
                visible: card.shownPhase !== "continuing" && card.shownPhase !== "dismissing"
                width: visible ? implicitWidth : 0
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTrId("Later")
                onClicked: card.dismissRequested()
            }
        }

        // One row per recommended skill.
        Column {
            objectName: "skillRecommendationItems"
            width: parent.width
            spacing: 8
            Repeater {
                model: card.items
                delegate: Row {
                    required property var modelData
                    width: stack.width
                    spacing: 9
                    VantorIcon {
                        y: 1
                        name: "checkmark.circle"
                        size: 13
                        color: Theme.vdAccent
                    }
                    Column {
                        width: parent.width - 22
                        spacing: 3
                        Text {
                            width: parent.width
                            text: modelData.displayName || ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: card.nameFont
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            width: parent.width
                            text: modelData.capabilitySummary || ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: card.bodyFont
                            color: Theme.vdTextSecondary
                        }
                        Text {
                            width: parent.width
                            text: card.sourceLine(modelData)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: card.bodyFont
                            color: Theme.vdTextSecondary
                        }
                    }
                }
            }
        }

        // The actions of the phase: two buttons, or progress while the
        // host's call runs.
        Row {
            spacing: 8
            visible: !card.isBusy
            VdButton {
                objectName: "skillRecommendationPrimary"
                variant: VdButton.Primary
                text: card.shownPhase === "offered" ? qsTrId("Capability.Preparation.InstallAndContinue")
                                                    : qsTrId("Retry")
                // Retrying a dismissal continues nothing.
                enabled: card.shownPhase === "dismissFailed" || !card.actionsDisabled
                onClicked: card.shownPhase === "dismissFailed" ? card.dismissRequested()
                                                               : card.continueRequested()
            }
            VdButton {
                objectName: "skillRecommendationSecondary"
                variant: VdButton.Ghost
                text: card.shownPhase === "dismissFailed" ? qsTrId("Capability.Preparation.InstallAndContinue")
                                                          : qsTrId("Later")
                enabled: card.shownPhase !== "dismissFailed" || !card.actionsDisabled
                onClicked: card.shownPhase === "dismissFailed" ? card.continueRequested()
                                                               : card.dismissRequested()
            }
        }
        Row {
            objectName: "skillRecommendationProgress"
            spacing: 8
            visible: card.isBusy
            BusyIndicator {
                width: 16
                height: 16
                padding: 0
                palette.dark: Theme.vdTextSecondary
                running: parent.visible
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: card.shownPhase === "dismissing" ? qsTrId("Capability.Preparation.Dismissing")
                                                       : qsTrId("Capability.Preparation.Installing")
                textFormat: Text.PlainText
                font: card.bodyFont
                color: Theme.vdTextSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
