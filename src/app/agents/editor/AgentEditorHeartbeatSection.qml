import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A named agent's periodic heartbeat runs: on or off and, while on, the
// interval, the active hours, the model and the goals kept in its
// HEARTBEAT.md. Switching it off hides those rows and keeps their values.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property bool heartbeatEnabled: false
        property string heartbeatEvery: ""
        property string heartbeatActiveHours: ""
        property string heartbeatModel: ""
        property string heartbeatChecklist: ""
        property var heartbeatIntervalError: null
        property var heartbeatActiveHoursError: null
    }

    readonly property var modelOptions: [
        { value: "", title: qsTrId("Agent default") },
        { value: "small", title: qsTrId("Small") },
        { value: "default", title: qsTrId("Default") }
    ]

    function indexOf(value) {
        for (let i = 0; i < modelOptions.length; ++i) {
            if (modelOptions[i].value === value)
                return i
        }
        return -1
    }

    component RowLabel: Text {
        Layout.preferredWidth: 96
        textFormat: Text.PlainText
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextPrimary
    }
    component Message: Text {
        property var message
        visible: typeof message === "string"
        Layout.fillWidth: true
        text: visible ? message : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 12
        color: Theme.vdDestructive
    }

    objectName: "advancedHeartbeatSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Heartbeat")
    }
    VdSwitch {
        objectName: "heartbeatEnabled"
        text: qsTrId("Enabled")
        font: VdFont.poppins(13)
        checked: section.form.heartbeatEnabled
        onToggled: section.form.heartbeatEnabled = checked
        PointerCursor {}
    }
    ColumnLayout {
        objectName: "heartbeatSettings"
        visible: section.form.heartbeatEnabled
        Layout.fillWidth: true
        spacing: 10
        RowLayout {
            spacing: 8
            RowLabel {
                text: qsTrId("Interval")
            }
            VdTextField {
                objectName: "heartbeatEvery"
                Layout.preferredWidth: 120
                variant: VdFieldChrome.Subtle
                placeholderText: "30m"
                text: section.form.heartbeatEvery
                onTextChanged: if (section.form.heartbeatEvery !== text) section.form.heartbeatEvery = text
            }
        }
        Message {
            objectName: "heartbeatIntervalError"
            message: section.form.heartbeatIntervalError
        }
        RowLayout {
            spacing: 8
            RowLabel {
                text: qsTrId("Active hours")
            }
            VdTextField {
                objectName: "heartbeatActiveHours"
                Layout.preferredWidth: 160
                variant: VdFieldChrome.Subtle
                placeholderText: "09:00-22:00"
                text: section.form.heartbeatActiveHours
                onTextChanged: if (section.form.heartbeatActiveHours !== text) section.form.heartbeatActiveHours = text
            }
        }
        Message {
            objectName: "heartbeatActiveHoursError"
            message: section.form.heartbeatActiveHoursError
        }
        RowLayout {
            spacing: 8
            RowLabel {
                text: qsTrId("Model")
            }
            AgentEditorMenuPicker {
                objectName: "heartbeatModelPicker"
                label: qsTrId("Model")
                Layout.preferredWidth: 200
                options: section.modelOptions
                currentIndex: section.indexOf(section.form.heartbeatModel)
                onChosen: index => section.form.heartbeatModel = section.modelOptions[index].value
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AgentEditorHint {
                text: qsTrId("Goals (HEARTBEAT.md)")
            }
            VdTextArea {
                objectName: "heartbeatChecklist"
                // Named by the hint over it, which says what it holds.
                Accessible.name: qsTrId("Goals (HEARTBEAT.md)")
                Layout.fillWidth: true
                variant: VdFieldChrome.Subtle
                font.family: "monospace"
                font.pixelSize: 12
                implicitHeight: Math.max(60, contentHeight + topPadding + bottomPadding)
                text: section.form.heartbeatChecklist
                onTextChanged: if (section.form.heartbeatChecklist !== text) section.form.heartbeatChecklist = text
            }
            AgentEditorHint {
                text: qsTrId("Ongoing goals and priorities. If empty, heartbeat runs are skipped.")
            }
        }
    }
}
