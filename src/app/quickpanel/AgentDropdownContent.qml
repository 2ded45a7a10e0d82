import QtQuick
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The agent dropdown: a new-session row, the agents (the default first) and
// the chosen agent's recent sessions, the current target checked. Each row
// makes its choice on the view model, then dismisses the dropdown. A menu
// to assistive technology, named as its trigger is.
Item {
    id: content

    property QuickPanelViewModel viewModel: null
    // Set by the dropdown: closes it and gives the keyboard back to the bar.
    property var dismiss: null
    // Opened from the keyboard: the chosen row takes it at once.
    property bool keyed: false

    readonly property bool targeting: viewModel ? viewModel.hasTargetSession : false
    readonly property string selected: viewModel ? viewModel.selectedAgent : ""
    readonly property bool hasSelected: viewModel ? viewModel.hasSelectedAgent : false
    readonly property color primary: Theme.tokenColor("vdTextPrimary", true)
    readonly property color secondary: Theme.tokenColor("vdTextSecondary", true)

    function done() {
        if (content.dismiss)
            content.dismiss()
    }

    width: 260
    implicitWidth: 260
    Accessible.role: Accessible.PopupMenu
    Accessible.name: viewModel ? viewModel.triggerTitle : ""
    implicitHeight: list.implicitHeight + 12

    component SectionHeader: Text {
        leftPadding: 10
        rightPadding: 10
        topPadding: 8
        bottomPadding: 2
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: content.secondary
    }

    // The chosen row's check, stroked with the accent gradient from its
    // top-leading to its bottom-trailing corner (the icon set's "check"
    // path, in its 24-unit box).
    component Checkmark: Canvas {
        width: 14
        height: 14
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const unit = 12 / 24
            ctx.translate(1, 1)
            const fill = ctx.createLinearGradient(0, 0, 12, 12)
            fill.addColorStop(0, Qt.rgba(1.0, 0.42, 0.29, 1))
            fill.addColorStop(0.5, Qt.rgba(1.0, 0.19, 0.36, 1))
            fill.addColorStop(1, Qt.rgba(1.0, 0.09, 0.53, 1))
            ctx.strokeStyle = fill
            ctx.lineWidth = 1.8
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            ctx.moveTo(20 * unit, 6 * unit)
            ctx.lineTo(9 * unit, 17 * unit)
            ctx.lineTo(4 * unit, 12 * unit)
            ctx.stroke()
        }
    }

    component AgentRow: DropdownRowButtonStyle {
        id: agentRow
        property avatarAgent agent
        property string title: ""
        accessibleName: title
        implicitHeight: agentLabel.implicitHeight + 12
        height: implicitHeight
        Row {
            id: agentLabel
            x: 10
            y: 6
            width: parent.width - 20
            spacing: 10
            Item {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                AgentAvatarView {
                    anchors.fill: parent
                    agent: agentRow.agent
                    size: 22
                    cornerRadius: 6
                    usesRawAvatarOverride: false
                    showsGeneratedBackground: true
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "transparent"
                    border.width: 0.5
                    border.color: Qt.rgba(1, 1, 1, 0.15)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 22 - 10 - (agentRow.chosen ? 24 : 0)
                text: agentRow.title
                font.pixelSize: 13
                color: content.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Checkmark {
                objectName: "dropdownRowCheckmark"
                visible: agentRow.chosen
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Column {
        id: list
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 1

        DropdownRowButtonStyle {
            objectName: "agentDropdownNewSession"
            accessibleName: qsTrId("quickbar.newSession")
            implicitHeight: newLabel.implicitHeight + 12
            height: implicitHeight
            onClicked: {
                content.viewModel.startNewSession()
                content.done()
            }
            Row {
                id: newLabel
                x: 10
                y: 6
                spacing: 10
                Rectangle {
                    width: 22
                    height: 22
                    radius: 6
                    color: Qt.rgba(1.0, 0.19, 0.36, 0.16)
                    anchors.verticalCenter: parent.verticalCenter
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "plus"
                        size: 13
                        strokeWidth: 2.4
                        color: Qt.rgba(1.0, 0.48, 0.55, 1)
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("quickbar.newSession")
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: content.primary
                }
            }
        }

        SectionHeader {
            text: qsTrId("quickbar.switchAgent")
        }

        AgentRow {
            objectName: "agentDropdownDefault"
            agent: content.viewModel ? content.viewModel.defaultAgentItem : AgentAvatars.noAgent
            title: qsTrId("quickbar.defaultAgent")
            chosen: !content.targeting && !content.hasSelected
            onClicked: {
                content.viewModel.chooseAgent(null)
                content.done()
            }
        }

        Repeater {
            model: content.viewModel ? content.viewModel.agentRows : null
            delegate: AgentRow {
                id: agentEntry
                // QuickBarAgentListModel's roles.
                required property string name
                required title
                required agent
                required property int index
                objectName: "agentDropdownAgent" + index
                chosen: !content.targeting && content.hasSelected
                        && content.selected === agentEntry.name
                onClicked: {
                    content.viewModel.chooseAgent(agentEntry.name)
                    content.done()
                }
            }
        }

        SectionHeader {
            objectName: "agentDropdownRecentHeader"
            visible: content.viewModel !== null && content.viewModel.recentCount > 0
            text: qsTrId("quickbar.recentSessions")
        }

        Repeater {
            model: content.viewModel ? content.viewModel.recentRows : null
            delegate: DropdownRowButtonStyle {
                id: sessionRow
                // RecentSessionListModel's roles.
                required property string sessionID
                required property string title
                required property int index
                chosen: content.targeting && content.viewModel.targetSessionId === sessionID
                objectName: "agentDropdownSession" + index
                accessibleName: title
                implicitHeight: sessionLabel.implicitHeight + 12
                height: implicitHeight
                onClicked: {
                    content.viewModel.chooseSession(sessionRow.sessionID)
                    content.done()
                }
                Row {
                    id: sessionLabel
                    x: 10
                    y: 6
                    width: parent.width - 20
                    spacing: 10
                    Item {
                        width: 22
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        VantorIcon {
                            anchors.centerIn: parent
                            name: "bubble.left"
                            size: 12
                            strokeWidth: 2
                            color: sessionRow.chosen ? Qt.rgba(1.0, 0.42, 0.51, 1)
                                                     : Qt.rgba(1, 1, 1, 0.5)
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 22 - 10 - (sessionRow.chosen ? 24 : 0)
                        text: sessionRow.title
                        font.pixelSize: 13
                        color: content.primary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Checkmark {
                        objectName: "dropdownRowCheckmark"
                        visible: sessionRow.chosen
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
