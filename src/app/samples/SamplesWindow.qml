import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The record samples side by side: the channel sidebar under the workspace
// row, the agent gallery, and a message and a task of their own.
ApplicationWindow {
    id: window

    width: 1100
    height: 700
    visible: true
    title: qsTrId("Agents")
    color: Theme.vdSurface

    SidebarViewModel { id: channels }
    AgentListViewModel { id: agents }

    readonly property var sampleMessage: ({
        author: { id: "agent-launch-ops", name: "Launch Ops AI" },
        content: "The launch checklist is ready. Shall I post it to #engineering?",
        timestamp: new Date(2026, 2, 4, 14, 5),
        agentAction: { type: "confirmCancel", label: "Post checklist", toolIcons: ["notion", "linear"] }
    })
    readonly property var progressMessage: ({
        author: { id: "agent-finance-ops", name: "Finance Ops AI" },
        content: "Reconciling this month's invoices.",
        timestamp: new Date(2026, 2, 4, 9, 41),
        agentAction: { type: "progress", label: "3 of 12 invoices checked", toolIcons: ["sheets"] }
    })
    readonly property var sampleTask: ({
        id: "task-1",
        title: "Prepare the Q2 launch review",
        assignees: [{ id: "u1", name: "Lena Ortiz" }, { id: "u2", name: "Ivo Brandt" }],
        completedCount: 2,
        totalCount: 5
    })

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.preferredWidth: 240
            Layout.fillHeight: true
            color: Theme.vdSidebarBg
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                WorkspaceSwitcher {
                    Layout.fillWidth: true
                    workspace: ({ id: "w1", name: "Acme" })
                }
                SidebarView {
                    objectName: "sampleChannels"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    viewModel: channels
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            AgentListView {
                objectName: "sampleAgents"
                Layout.fillWidth: true
                Layout.preferredHeight: 250
                Layout.alignment: Qt.AlignTop
                viewModel: agents
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                spacing: 16
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    AgentMessageView {
                        Layout.fillWidth: true
                        message: window.sampleMessage
                    }
                    AgentMessageView {
                        Layout.fillWidth: true
                        message: window.progressMessage
                    }
                }
                TaskProgressView {
                    Layout.preferredWidth: 260
                    Layout.alignment: Qt.AlignTop
                    task: window.sampleTask
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
