import QtQuick
import Vantor.Design
import Vantor.Chat

// The composer's controls in their states: agent avatars, the agent and
// project pickers, the project tag, the working-folder control and the
// strip of sent attachments. Shown by the design gallery's "Composer" tab
// and usable on its own; --sample-dark starts it in the dark appearance,
// --open-agent-picker opens the first agent picker.
Rectangle {
    id: root
    color: Theme.vdSurface

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        if (Qt.application.arguments.indexOf("--open-agent-picker") >= 0)
            openPicker.start()
    }
    // After the first layout, so that the list opens where the trigger is.
    Timer {
        id: openPicker
        interval: 300
        onTriggered: galleryAgentPicker.isPresented = true
    }
    implicitWidth: 1400
    implicitHeight: 900

    readonly property var agents: ComposerControlsSample.agents()
    readonly property var projects: ComposerControlsSample.projects()
    property var chosenAgent: null
    property var chosenProjectID: undefined
    property string lastAction: "none"

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 4
    }
    component Caption: Text {
        font: VdFont.vdTimestamp
        color: Theme.vdTextSecondary
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 40
        clip: true

        Row {
            id: content
            x: 24
            y: 16
            spacing: 48

            Column {
                spacing: 10
                width: 560

                Heading {
                    text: "Agent avatars"
                }
                Row {
                    spacing: 14
                    Repeater {
                        model: ComposerControlsSample.agentRows
                        delegate: Column {
                            id: sampleAvatar
                            required property avatarAgent avatarAgent
                            required property string displayName
                            spacing: 4
                            AgentAvatarView {
                                agent: sampleAvatar.avatarAgent
                                size: 42
                                anchors.horizontalCenter: parent.horizontalCenter
                            }
                            Caption {
                                text: sampleAvatar.displayName
                                anchors.horizontalCenter: parent.horizontalCenter
                            }
                        }
                    }
                }
                Row {
                    spacing: 14
                    AgentAvatarView {
                        size: 42
                    }
                    AgentAvatarView {
                        agent: ComposerControlsSample.avatarAgent(1)
                        size: 20
                        cornerRadius: 5
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AgentAvatarView {
                        agent: ComposerControlsSample.avatarAgent(1)
                        size: 42
                        cornerRadius: 0
                    }
                    AgentAvatarView {
                        agent: ComposerControlsSample.avatarAgent(1)
                        size: 42
                        rawAvatarOverride: "vantor-heart://5"
                    }
                    AgentAvatarView {
                        agent: ComposerControlsSample.avatarAgent(2)
                        size: 64
                        cornerRadius: 14
                    }
                    Caption {
                        text: "no agent · 20 r5 · square · heart override · 64 r14"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                Heading {
                    text: "Agent picker"
                }
                Row {
                    spacing: 16
                    ComposerAgentPickerControl {
                        id: galleryAgentPicker
                        objectName: "galleryAgentPicker"
                        agents: ComposerControlsSample.agentRows
                        selectedAgent: root.chosenAgent
                        onSelect: (agent) => root.chosenAgent = agent.id === "" ? null : agent
                    }
                    ComposerAgentPickerControl {
                        agents: ComposerControlsSample.agentRows
                        selectedAgent: root.agents[4]
                    }
                    ComposerAgentPickerControl {
                        agents: ComposerControlsSample.noAgentRows
                        selectedAgent: null
                    }
                }

                Heading {
                    text: "Project picker and tag"
                }
                Row {
                    spacing: 16
                    ComposerProjectPickerControl {
                        projects: ComposerControlsSample.projectRows
                        selectedProjectID: root.chosenProjectID
                        onSelect: (id) => root.chosenProjectID = id
                        onOpen: root.lastAction = "project picker opened"
                    }
                    ComposerProjectPickerControl {
                        projects: ComposerControlsSample.projectRows
                        selectedProjectID: "p3"
                    }
                    ComposerProjectTag {
                        project: root.projects[0]
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Caption {
                    text: "Last action: " + root.lastAction
                }
            }

            Column {
                spacing: 10
                width: 620

                Heading {
                    text: "Working folder"
                }
                Repeater {
                    model: [
                        { "title": "Locked", "path": "/home/ada/Projects/website", "origin": ComposerPickerSupport.ResumedSession, "locked": true, "canSet": false },
                        { "title": "Locked, no folder (shows nothing)", "path": undefined, "origin": ComposerPickerSupport.Standard, "locked": true, "canSet": false },
                        { "title": "Agent default", "path": "/home/ada/Documents/Research", "origin": ComposerPickerSupport.AgentDefault, "locked": false, "canSet": false },
                        { "title": "Ad hoc, can become the default", "path": "/home/ada/Downloads/customer-interviews-2026-spring", "origin": ComposerPickerSupport.AdHoc, "locked": false, "canSet": true },
                        { "title": "Ad hoc", "path": "/srv/data", "origin": ComposerPickerSupport.AdHoc, "locked": false, "canSet": false },
                        { "title": "Standard folder", "path": "/home/ada", "origin": ComposerPickerSupport.Standard, "locked": false, "canSet": false }
                    ]
                    delegate: Row {
                        required property var modelData
                        spacing: 12
                        Caption {
                            width: 220
                            text: modelData.title
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        ComposerWorkFolderControl {
                            path: modelData.path
                            origin: modelData.origin
                            isLocked: modelData.locked
                            canSetDefault: modelData.canSet
                            anchors.verticalCenter: parent.verticalCenter
                            onPick: root.lastAction = "pick"
                            onRevert: root.lastAction = "revert"
                            onSetAsDefault: root.lastAction = "set as default"
                        }
                    }
                }

                Heading {
                    text: "Sent attachments"
                }
                AttachmentStripView {
                    width: 600
                    attachments: ComposerControlsSample.sentAttachments
                }
            }
        }
    }
}
