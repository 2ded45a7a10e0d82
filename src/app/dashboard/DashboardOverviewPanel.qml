import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The card at the foot of the welcome hero: the workspace figures (agents,
// approvals waiting, schedules) and the month's token usage, each a way to
// the page behind it.
Rectangle {
    id: panel
    objectName: "dashboardOverviewPanel"

    property int awaiting: 0
    property int scheduled: 0
    property int agentCount: 0
    // DashboardPageState.usage.
    property dashboardUsage usage
    readonly property bool tokensHovered: usageHover.hovered

    signal tapAgents
    signal tapActivity
    signal tapSchedules
    signal tapBilling

    implicitHeight: Math.max(138, content.implicitHeight + 28)
    radius: 12
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.68)

    // The usage block's content is drawn dimmed while the pointer is over
    // it. Its texts are given in the shade that, dimmed so, still reads on
    // the card: the secondary label fell to about 3.2:1 under the pointer.
    readonly property real hoveredOpacity: 0.78
    function undimmed(shade) {
        const base = Qt.tint(Theme.vdSurface, panel.color)
        const drawn = Theme.readableText(Theme.faded(shade, hoveredOpacity), panel.color)
        const a = hoveredOpacity
        const undo = (d, b) => Math.max(0, Math.min(1, (d - b * (1 - a)) / a))
        return Qt.rgba(undo(drawn.r, base.r), undo(drawn.g, base.g), undo(drawn.b, base.b), 1)
    }
    function usageShade(shade) {
        return tokensHovered ? undimmed(shade) : shade
    }

    component Figure: Item {
        id: figure
        property int value: 0
        property string label: ""
        property color valueColor: Theme.vdAccent
        signal tapped
        implicitWidth: Math.max(54, figureColumn.implicitWidth)
        implicitHeight: Math.max(42, figureColumn.implicitHeight)
        Column {
            id: figureColumn
            spacing: 3
            Text {
                objectName: "figureValue"
                text: String(figure.value)
                font.pixelSize: 20
                font.weight: Font.DemiBold
                // The figure's colour as it reads on the card (the panel's
                // fill).
                color: Theme.readableText(figure.valueColor,
                                          Theme.faded(Theme.vdSurfaceSecondary, 0.68))
            }
            Text {
                text: figure.label
                font.pixelSize: 10
                color: Theme.vdTextSecondary
                maximumLineCount: 1
            }
        }
        HoverHandler { id: figureHover; cursorShape: Qt.PointingHandCursor }
        VdClickable {
            anchors.fill: parent
            accessibleName: figure.label
            accessibleDescription: String(figure.value)
            onClicked: figure.tapped()
        }
        ToolTip.visible: figureHover.hovered
        ToolTip.delay: 500
        ToolTip.text: label
    }

    component UsageRow: RowLayout {
        property string label: ""
        property string value: ""
        property color valueColor: Theme.vdTextPrimary
        spacing: 8
        Text {
            text: parent.label
            font.pixelSize: 13
            color: panel.usageShade(Theme.vdTextSecondary)
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "usageValue"
            text: parent.value
            font.pixelSize: 13
            font.weight: Font.Medium
            color: panel.usageShade(parent.valueColor)
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12

        // The caption beside the figures, or above them where the card is
        // too narrow for both on one line (a narrow window, long labels).
        GridLayout {
            id: figuresLine
            readonly property bool stacked: caption.implicitWidth + figures.implicitWidth
                                            + 2 * columnSpacing + 1 > content.width
            Layout.fillWidth: true
            columns: stacked ? 1 : 3
            columnSpacing: 14
            rowSpacing: 10
            Row {
                id: caption
                spacing: 7
                Layout.alignment: Qt.AlignVCenter
                Item {
                    width: 18
                    height: 18
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "rectangle.3.group"
                        size: 13
                        color: Theme.vdInfo
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("Workspace")
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.vdTextSecondary
                }
            }
            Rectangle {
                visible: !figuresLine.stacked
                Layout.preferredWidth: 1
                Layout.preferredHeight: 38
                color: Theme.vdBorderColor
                opacity: 0.6
            }
            RowLayout {
                id: figures
                spacing: 14
                Layout.fillWidth: true
                Figure {
                    objectName: "figureAgents"
                    value: panel.agentCount
                    label: qsTrId("Agents")
                    valueColor: Theme.vdAccent
                    onTapped: panel.tapAgents()
                }
                Figure {
                    objectName: "figureAwaiting"
                    value: panel.awaiting
                    label: qsTrId("Dashboard.Banner.Awaiting")
                    valueColor: Theme.vdWarning
                    onTapped: panel.tapActivity()
                }
                Figure {
                    objectName: "figureSchedules"
                    value: panel.scheduled
                    label: qsTrId("Schedules")
                    valueColor: Theme.vdAccent
                    onTapped: panel.tapSchedules()
                }
                Item { Layout.fillWidth: true }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.vdBorderColor
            opacity: 0.55
        }

        Item {
            id: usageBlock
            objectName: "usageBlock"
            Layout.fillWidth: true
            implicitHeight: usageColumn.implicitHeight
            ColumnLayout {
                id: usageColumn
                width: parent.width
                spacing: 8
                opacity: panel.tokensHovered ? panel.hoveredOpacity : 1
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 7
                    UsageRow {
                        objectName: "monthlyRow"
                        Layout.fillWidth: true
                        label: qsTrId("Monthly Tokens")
                        value: panel.usage.monthlyText
                    }
                    Rectangle {
                        objectName: "usageBar"
                        visible: panel.usage.showsBar
                        Layout.fillWidth: true
                        Layout.preferredHeight: 6
                        radius: 3
                        color: Theme.faded(Theme.vdTextPrimary, 0.08)
                        Rectangle {
                            objectName: "usageBarFill"
                            height: parent.height
                            width: parent.width * panel.usage.barFraction
                            radius: 3
                            color: Theme.faded(Theme.vdTextSecondary, 0.6)
                        }
                    }
                }
                RowLayout {
                    visible: panel.usage.hasExtraRows
                    Layout.fillWidth: true
                    spacing: 16
                    UsageRow {
                        objectName: "graceRow"
                        visible: panel.usage.graceText !== ""
                        Layout.fillWidth: true
                        label: qsTrId("Grace Tokens")
                        value: panel.usage.graceText
                        valueColor: Theme.vdTextSecondary
                    }
                    UsageRow {
                        objectName: "overageRow"
                        visible: panel.usage.overageText !== ""
                        Layout.fillWidth: true
                        label: qsTrId("Overage Tokens")
                        value: panel.usage.overageText
                        // The warning's orange as it reads on the card.
                        valueColor: Theme.readableText(Theme.vdWarning, panel.color)
                    }
                }
            }
            HoverHandler { id: usageHover; cursorShape: Qt.PointingHandCursor }
            VdClickable {
                anchors.fill: parent
                accessibleName: qsTrId("Monthly Tokens")
                accessibleDescription: panel.usage.monthlyText
                onClicked: panel.tapBilling()
            }
        }
    }
}
