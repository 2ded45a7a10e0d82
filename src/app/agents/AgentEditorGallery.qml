import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The agent editor screen over sample editors: a named agent beside the
// default agent. Shown by the design gallery's "Agent editor" tab
// (--gallery-agent-editor); --sample-dark starts it in the dark appearance,
// --sample-unsaved-alert edits the named agent and presses its Back, so that
// the "Unsaved Changes" alert shows.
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
        if (Qt.application.arguments.indexOf("--sample-unsaved-alert") >= 0) {
            sample.editNamedAgent()
            namedEditor.goBack()
        }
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
                editingAgent: ({ kind: "named", name: "writer" })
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
                editingAgent: ({ kind: "default" })
                toast: toasts
            }
        }
    }

    ToastOverlay {
        anchors.fill: parent
        manager: toasts
    }
}
