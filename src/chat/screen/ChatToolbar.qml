import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The window toolbar of the chat screen: on the leading side the task's
// title with the agent's avatar and the agent's settings; on the trailing
// side "New Task", sharing the session and the task inspector's toggle
// (Ctrl+Shift+R). Every group follows the screen's state; nothing is kept.
Rectangle {
    id: root
    objectName: "ChatToolbar"

    // The chat screen's state (ChatScreen.view).
    property DaemonChatView view: null

    implicitHeight: 52
    color: Theme.vdSurface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 8

        // 1. The title with the agent's avatar. The groups sit in the one
        // row, not in a row of their own: a nested row that was laid out
        // while the toolbar was hidden kept the gear on the avatar and the
        // title at the width of "Agent" once an agent was chosen.
        AgentAvatarView {
            objectName: "toolbarAvatar"
            agent: root.view ? root.view.toolbarAgent : AgentAvatars.noAgent
            size: 30
            showsGeneratedBackground: true
        }
        MaxIntrinsicWidthLayout {
            maxWidth: 420
            Layout.fillWidth: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: implicitWidth
            Text {
                id: titleText
                objectName: "toolbarTitle"
                text: root.view ? root.view.toolbarTitle : "Agent" // not translated
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: VdFont.vdHeadline.family
                font.pixelSize: 17
                font.weight: Font.Medium
                font.letterSpacing: -0.32
                color: Theme.vdTextPrimary
                // Kept to one line at most 420 wide: a longer title shows
                // whole on hover and to a screen reader.
                readonly property bool showsWholeTextOnHover: true
                Accessible.name: text
                ToolTip.visible: titleHover.hovered && titleText.truncated
                ToolTip.text: text
                HoverHandler { id: titleHover }
            }
        }

        // 2. The agent's settings.
        VdButton {
            objectName: "toolbarConfigureAgent"
            visible: root.view !== null && root.view.showsConfigureAgentButton
            variant: VdButton.Icon
            iconName: "gearshape"
            iconSize: 15
            implicitWidth: 28
            implicitHeight: 28
            Accessible.name: qsTrId("Configure this agent")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("Configure this agent")
            onClicked: root.view.configureAgent()
        }
        Item {
            Layout.fillWidth: true
        }

        // 3. A new task.
        VdButton {
            objectName: "toolbarNewTask"
            visible: root.view !== null && root.view.showsNewTaskButton
            variant: VdButton.Ghost
            iconName: "plus"
            text: qsTrId("New Task")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("New Task")
            onClicked: root.view.startNewTask()
        }

        // 4. Share the session.
        VdButton {
            objectName: "toolbarShare"
            visible: root.view !== null && root.view.showsShareButton
            variant: VdButton.Icon
            iconName: "square.and.arrow.up"
            iconSize: 15
            implicitWidth: 28
            implicitHeight: 28
            Accessible.name: qsTrId("Session.Share.Button")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("Session.Share.Button")
            onClicked: root.view.openShareSheet()
        }

        // 5. The task inspector.
        VdButton {
            objectName: "toolbarInspectorToggle"
            variant: VdButton.Icon
            iconName: "sidebar.right"
            iconSize: 15
            implicitWidth: 28
            implicitHeight: 28
            checkable: false
            Accessible.name: qsTrId("TaskInspector.Title")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("TaskInspector.Toolbar.Toggle.Help")
            onClicked: root.view.toggleInspector()
        }
    }

    Shortcut {
        objectName: "inspectorShortcut"
        sequence: "Ctrl+Shift+R"
        context: Qt.WindowShortcut
        enabled: root.view !== null && root.visible
        onActivated: root.view.toggleInspector()
    }

    ShadowBorder {
        edge: ShadowBorder.Bottom
    }
}
