pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The developer routing popover: the exact global model with its effort
// and, for OpenAI, fast processing; the requested route's summary; and the
// voice call's route override. Edits here are page edits that only the
// page's save sends; the voice section saves on its own.
ColumnLayout {
    id: panel

    property GlobalAgentSettingsModel pageModel: null
    // What the bindings read: the page's model, or an empty form while
    // there is none.
    readonly property GlobalAgentSettingsModel form: pageModel ? pageModel : blankForm
    GlobalAgentSettingsModel {
        id: blankForm
    }

    readonly property var effortOptions: [
        { value: "", title: qsTrId("Default") },
        { value: "low", title: qsTrId("Effort.Light") },
        { value: "high", title: qsTrId("Balanced") },
        { value: "xhigh", title: qsTrId("Deep") },
        { value: "max", title: qsTrId("Max") }
    ]
    function effortIndex(value) {
        for (let i = 0; i < effortOptions.length; ++i) {
            if (effortOptions[i].value === value)
                return i
        }
        return -1
    }

    // One row of the route summary: its label, then the value as
    // selectable text.
    component SummaryRow: RowLayout {
        property string rowKey: ""
        property string label: ""
        property string value: ""
        spacing: 12
        Text {
            Layout.preferredWidth: 68
            text: parent.label
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
        TextEdit {
            objectName: "routeSummary_" + parent.rowKey
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            text: parent.value
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.family: "monospace"
            font.pixelSize: 13
            color: Theme.vdTextPrimary
            selectionColor: Theme.vdAccent
        }
    }

    objectName: "developerRoutingPanel"
    implicitWidth: 420
    spacing: 16

    Item {
        implicitHeight: 0
    }
    ColumnLayout {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 3
        Text {
            text: qsTrId("Developer Routing")
            textFormat: Text.PlainText
            font: VdFont.poppinsMedium(17)
            color: Theme.vdTextPrimary
        }
        Text {
            text: qsTrId("Internal test control")
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }
    VdSwitch {
        objectName: "exactModelSwitch"
        Layout.leftMargin: 16
        text: qsTrId("Use exact global model")
        font: VdFont.poppins(13)
        checked: panel.form.exactModelEnabled
        onToggled: panel.form.exactModelEnabled = checked
        PointerCursor {}
    }
    ColumnLayout {
        objectName: "exactRouteControls"
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 12
        enabled: panel.form.exactModelEnabled
        opacity: enabled ? 1 : 0.55

        RowLayout {
            spacing: 8
            Text {
                Layout.preferredWidth: 60
                text: qsTrId("Model")
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            // The model menu: one section per provider, then "Configured"
            // with an identifier the catalogue lacks.
            Item {
                id: modelPicker
                objectName: "exactModelPicker"
                implicitWidth: 240
                implicitHeight: 30
                VdFieldChrome {
                    anchors.fill: parent
                    variant: VdFieldChrome.Subtle
                    focused: modelMenu.isPresented
                }
                VdDropdown {
                    id: modelMenu
                    anchors.fill: parent
                    minWidth: width
                    plainTrigger: true
                    picksValue: true
                    Accessible.name: qsTrId("Model")
                    Accessible.description: panel.form.exactModelDisplayName
                    Repeater {
                        model: panel.form.modelMenu
                        // One entry, under its section's header when it is
                        // the section's first.
                        Column {
                            id: menuEntry
                            // ModelMenuListModel's roles.
                            required property string section
                            required property string modelID
                            required property string name
                            required property bool firstInSection
                            property real rowWidth: parent ? parent.width : implicitWidth
                            width: rowWidth
                            Text {
                                objectName: "exactModelSection_" + menuEntry.section
                                visible: menuEntry.firstInSection
                                leftPadding: 10
                                topPadding: 6
                                bottomPadding: 2
                                text: menuEntry.section
                                textFormat: Text.PlainText
                                font: VdFont.poppins(11)
                                color: Theme.vdTextSecondary
                            }
                            VdDropdownItem {
                                objectName: "exactModelOption_" + menuEntry.modelID
                                width: menuEntry.width
                                text: menuEntry.name
                                isSelected: menuEntry.modelID === panel.form.exactModel
                                onSelect: {
                                    const id = menuEntry.modelID
                                    Qt.callLater(function () { panel.form.exactModel = id })
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "exactModelPickerLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.form.exactModelDisplayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                VantorIcon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.up.chevron.down"
                    size: 12
                    color: Theme.vdTextSecondary
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
        RowLayout {
            spacing: 8
            Text {
                Layout.preferredWidth: 60
                text: qsTrId("Effort")
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            AgentEditorMenuPicker {
                objectName: "exactEffortPicker"
                label: qsTrId("Effort")
                Layout.preferredWidth: 240
                options: panel.effortOptions
                currentIndex: panel.effortIndex(panel.form.effort)
                onChosen: index => panel.form.effort = panel.effortOptions[index].value
            }
        }
        ColumnLayout {
            objectName: "fastProcessingBlock"
            visible: panel.form.exactModelIsOpenAI
            spacing: 4
            VdSwitch {
                objectName: "fastProcessingSwitch"
                text: qsTrId("Fast processing")
                font: VdFont.poppins(13)
                enabled: panel.form.supportsServiceTier
                checked: panel.form.fastProcessing
                onToggled: panel.form.fastProcessing = checked
                PointerCursor {}
            }
            Text {
                objectName: "fastProcessingNote"
                visible: !panel.form.supportsServiceTier
                text: qsTrId("Requires an engine with Fast processing support.")
                textFormat: Text.PlainText
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
        }
    }

    Rectangle {
        objectName: "routeSummary"
        visible: panel.form.exactModelEnabled
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.fillWidth: true
        implicitHeight: summary.implicitHeight + 24
        radius: 10
        color: Theme.vdSelectedFill
        ColumnLayout {
            id: summary
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Text {
                text: qsTrId("Requested global route")
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
            SummaryRow {
                rowKey: "model"
                label: qsTrId("Model")
                value: panel.form.exactModelProviderLabel + " · " + panel.form.exactModelDisplayName
            }
            SummaryRow {
                rowKey: "effort"
                label: qsTrId("Effort")
                value: panel.form.effortTierLabel + " · " + panel.form.providerEffortLabel
            }
            SummaryRow {
                rowKey: "processing"
                visible: panel.form.exactModelIsOpenAI
                label: qsTrId("Processing")
                value: panel.form.fastProcessing ? qsTrId("Fast") : qsTrId("Standard")
            }
        }
    }
    Text {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.fillWidth: true
        text: qsTrId("This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VdFont.poppins(12)
        color: Theme.vdTextSecondary
    }
    Rectangle {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.vdBorderColor
    }
    ZopDeveloperRoutingSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 16
        Layout.fillWidth: true
        model: panel.form.voiceRoutingModel
    }
}
