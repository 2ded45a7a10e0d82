import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The voice call's developer route: the routing mode, the model and voice
// of each provider the engine offers, and a save that restarts voice. It
// loads the model's values each time it is shown and keeps no state.
ColumnLayout {
    id: section

    // The ZopDeveloperRoutingModel.
    property ZopDeveloperRoutingModel model: null

    function modeLabel(mode) {
        if (mode === "openai")
            return qsTrId("zop.developer.routing.mode.openai")
        if (mode === "qwen")
            return qsTrId("zop.developer.routing.mode.qwen")
        return qsTrId("zop.developer.routing.mode.auto")
    }

    // One provider's model and voice pickers, shown while the catalogue
    // offers that provider.
    component ProviderBox: Rectangle {
        id: box
        property string title: ""
        property string key: ""
        property var catalog: null
        objectName: "zopProviderBox_" + key
        visible: catalog !== null && catalog !== undefined
        readonly property var models: visible ? catalog.models : []
        readonly property var voices: visible ? catalog.voices : []
        readonly property string modelField: key + "Model"
        readonly property string voiceField: key + "Voice"
        Layout.fillWidth: true
        implicitHeight: boxColumn.implicitHeight + 20
        radius: 10
        color: Theme.vdSurfaceSecondary
        ColumnLayout {
            id: boxColumn
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 8
            Text {
                text: box.title
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
            RowLayout {
                spacing: 8
                Text {
                    Layout.preferredWidth: 60
                    text: qsTrId("zop.developer.routing.model")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
                AgentEditorMenuPicker {
                    objectName: "zopModelPicker_" + box.key
                    label: qsTrId("zop.developer.routing.model")
                    Layout.preferredWidth: 240
                    options: box.models.map(id => ({ title: id }))
                    currentIndex: section.model ? box.models.indexOf(section.model[box.modelField]) : -1
                    placeholder: section.model ? section.model[box.modelField] : ""
                    onChosen: index => section.model[box.modelField] = box.models[index]
                }
            }
            RowLayout {
                spacing: 8
                Text {
                    Layout.preferredWidth: 60
                    text: qsTrId("zop.developer.routing.voice")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
                AgentEditorMenuPicker {
                    objectName: "zopVoicePicker_" + box.key
                    label: qsTrId("zop.developer.routing.voice")
                    Layout.preferredWidth: 240
                    options: box.voices.map(id => ({ title: id }))
                    currentIndex: section.model ? box.voices.indexOf(section.model[box.voiceField]) : -1
                    placeholder: section.model ? section.model[box.voiceField] : ""
                    onChosen: index => section.model[box.voiceField] = box.voices[index]
                }
            }
        }
    }

    objectName: "zopDeveloperRoutingSection"
    spacing: 12

    onVisibleChanged: if (visible && model) model.startLoad()
    Component.onCompleted: if (visible && model) model.startLoad()

    ColumnLayout {
        spacing: 3
        Text {
            text: qsTrId("zop.developer.routing.title")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }
        Text {
            text: qsTrId("zop.developer.routing.subtitle")
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }

    BusyIndicator {
        objectName: "zopRoutingProgress"
        visible: section.model !== null && section.model.isLoading
        running: visible
        Layout.alignment: Qt.AlignHCenter
    }

    RowLayout {
        objectName: "zopRoutingUnavailable"
        visible: section.model !== null && !section.model.isLoading && !section.model.hasCatalog
        spacing: 6
        Layout.fillWidth: true
        VantorIcon {
            name: "waveform.badge.exclamationmark"
            size: 14
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "zopRoutingUnavailableText"
            Layout.fillWidth: true
            readonly property var error: section.model ? section.model.errorMessage : undefined
            text: typeof error === "string" ? error : qsTrId("zop.developer.routing.unavailable")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }

    ColumnLayout {
        objectName: "zopRoutingControls"
        visible: section.model !== null && !section.model.isLoading && section.model.hasCatalog
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            spacing: 8
            Text {
                id: modeLabel
                text: qsTrId("zop.developer.routing.mode")
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            VdSegmentedControl {
                id: modePicker
                objectName: "zopRoutingModePicker"
                // Read by the label beside it.
                Accessible.name: modeLabel.text
                options: FixedOptionListModel {
                    values: section.model ? section.model.providerModes : []
                    titles: section.model ? Array.from(section.model.providerModes, mode => section.modeLabel(mode)) : []
                }
                onActivated: value => section.model.provider = value
                PointerCursor {}
            }
            Binding {
                target: modePicker
                property: "selection"
                value: section.model ? section.model.provider : ""
            }
        }

        ProviderBox {
            title: "OpenAI"
            key: "openAI"
            catalog: section.model ? section.model.openAICatalog : null
        }
        ProviderBox {
            title: "Qwen" // a name, not translated
            key: "qwen"
            catalog: section.model ? section.model.qwenCatalog : null
        }

        Text {
            Layout.fillWidth: true
            text: qsTrId("zop.developer.routing.fallback_note")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }

        RowLayout {
            objectName: "zopRoutingSaveRow"
            Layout.fillWidth: true
            readonly property var error: section.model ? section.model.errorMessage : undefined
            // The outcome: an error first, else saved, else no changes.
            readonly property bool hasError: typeof error === "string"
            readonly property bool showsSaved: !hasError && section.model !== null && section.model.saved
            readonly property bool showsNoChanges: !hasError && !showsSaved && section.model !== null
                                                   && section.model.noChanges
            Text {
                objectName: "zopRoutingError"
                visible: parent.hasError
                Layout.fillWidth: true
                text: visible ? parent.error : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: VdFont.poppins(12)
                color: Theme.vdDestructive
            }
            RowLayout {
                objectName: "zopRoutingSaved"
                visible: parent.showsSaved
                spacing: 4
                VantorIcon {
                    name: "checkmark.circle.fill"
                    size: 12
                    color: Theme.vdSuccess
                }
                Text {
                    text: qsTrId("zop.developer.routing.saved")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdSuccess
                }
            }
            Text {
                objectName: "zopRoutingNoChanges"
                visible: parent.showsNoChanges
                text: qsTrId("zop.developer.routing.no_changes")
                textFormat: Text.PlainText
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            Item {
                Layout.fillWidth: !parent.hasError
            }
            VdButton {
                objectName: "zopRoutingSave"
                variant: VdButton.Primary
                enabled: section.model !== null && !section.model.isSaving
                text: section.model && section.model.isSaving ? "" : qsTrId("zop.developer.routing.save")
                font: VdFont.poppins(12)
                onClicked: section.model.startSave()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: section.model !== null && section.model.isSaving
                    running: visible
                }
            }
        }
    }
}
