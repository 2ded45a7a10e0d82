import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The agent editor screen over sample editors: a named agent beside the
// default agent. Shown by the design gallery's "Agent editor" tab
// (--gallery-agent-editor); --sample-dark starts it in the dark appearance,
// --sample-unsaved-alert edits the named agent and presses its Back, so that
// the "Unsaved Changes" alert shows; --sample-advanced opens the named
// agent's advanced settings at its watched paths (--sample-advanced-top: at
// its model section); --sample-skill-picker
// opens its skill picker with a search, --sample-avatar-picker its avatar
// picker.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 900

    AgentEditorSample {
        id: sample
    }
    ToastManager {
        id: toasts
    }

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        const args = Qt.application.arguments
        if (args.indexOf("--sample-unsaved-alert") >= 0) {
            sample.editNamedAgent()
            namedEditor.goBack()
        }
        const top = args.indexOf("--sample-advanced-top") >= 0
        if (top || args.indexOf("--sample-advanced") >= 0) {
            namedEditor.showAdvanced = true
            revealWatchPaths.section = top ? "advancedModelSection" : "advancedCommandsSection"
            revealWatchPaths.start()
        }
        if (args.indexOf("--sample-skill-picker") >= 0) {
            namedEditor.showSkillPicker = true
            searchSkills.start()
        }
        if (args.indexOf("--sample-avatar-picker") >= 0)
            namedEditor.showAvatarPicker = true
    }

    // Once the advanced area is laid out: scroll a section of it into view.
    Timer {
        id: revealWatchPaths
        property string section: ""
        interval: 400
        onTriggered: {
            const form = root.findNamed(namedEditor, "agentEditorNamedForm")
            const target = root.findNamed(namedEditor, section)
            if (form && target)
                form.contentY = Math.max(0, Math.min(target.mapToItem(form.contentItem, 0, 0).y - 20,
                                                     form.contentHeight - form.height))
        }
    }
    // A search typed into the open skill picker.
    Timer {
        id: searchSkills
        interval: 400
        onTriggered: {
            const sheet = root.findNamed(namedEditor, "skillPickerSheet")
            if (sheet)
                sheet.searchText = "read"
        }
    }
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = (item.children ? Array.from(item.children) : [])
                     .concat(item.resources ? Array.from(item.resources) : [])
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 10
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
            AgentEditorView {
                id: namedEditor
                anchors.fill: parent
                anchors.margins: 1
                viewModel: sample.namedAgent
                editingAgent.isOpen: true
                editingAgent.name: "writer"
                toast: toasts
            }
        }
        Rectangle {
            Layout.preferredWidth: 520
            Layout.fillHeight: true
            radius: 10
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
            AgentEditorView {
                anchors.fill: parent
                anchors.margins: 1
                viewModel: sample.defaultAgent
                editingAgent.isOpen: true
                editingAgent.isDefault: true
                toast: toasts
            }
        }
    }

    ToastOverlay {
        anchors.fill: parent
        manager: toasts
    }
}
