import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The schedule editor over sample values: the create sheet after its first
// template, beside the inline editor of a schedule made from a Slack
// conversation, with the broadcast choice. Shown by the design gallery's
// "Schedule editor" tab (--gallery-schedule-editor); --sample-dark starts it
// in the dark appearance. Nothing is sent anywhere.
Rectangle {
    id: root
    color: Theme.vdSurfaceSecondary
    implicitWidth: 1400
    implicitHeight: 900

    ScheduleEditorSample {
        id: sample
    }

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        createSheet.form.applyTemplate(0)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        // The sheet as the page presents it: a raised card of fixed width.
        Item {
            Layout.preferredWidth: 480
            Layout.fillHeight: true
            Rectangle {
                width: 480
                height: createSheet.implicitHeight
                radius: 12
                color: Theme.vdSurface
                border.color: Theme.vdBorderColor
                clip: true
                ScheduleEditor {
                    id: createSheet
                    objectName: "galleryCreateSheet"
                    anchors.fill: parent
                    anchors.margins: 1
                    presentation: ScheduleEditor.Sheet
                    agents: sample.agents
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
            clip: true
            ScheduleEditor {
                objectName: "galleryInlineEditor"
                anchors.fill: parent
                anchors.margins: 1
                presentation: ScheduleEditor.Inline
                schedule: sample.slackSchedule
                agents: sample.agents
                supportsBroadcastGate: true
                offersDelete: true
            }
        }
    }
}
