import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The model overrides of a named agent: the tier, the reasoning effort and,
// when the engine supports it, the response detail, each with "Inherit"
// first and the inherit hint while it is chosen. While the tier is "large"
// an info symbol follows the tier picker; resting the pointer on it shows
// the large tier's tip. The tip's state and delay belong to the editor
// screen (`editor`), which also hides it when the tier changes away.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property string modelTier: ""
        property string effortTier: ""
        property string responseDetail: ""
        property bool supportsResponseDetail: false
    }
    // The AgentEditorView: showLargeTierTip, largeTierHover(entered).
    property Item editor: null

    readonly property FixedOptionListModel tierOptions: FixedOptionListModel {
        values: ["", "medium", "large"]
        titles: [qsTrId("Inherit"), qsTrId("Medium"), qsTrId("Large")]
    }
    readonly property var effortOptions: [
        { value: "", title: qsTrId("Inherit") },
        { value: "low", title: qsTrId("Effort.Light") },
        { value: "high", title: qsTrId("Balanced") },
        { value: "xhigh", title: qsTrId("Deep") },
        { value: "max", title: qsTrId("Max") }
    ]
    readonly property var detailOptions: [
        { value: "", title: qsTrId("Inherit") },
        { value: "concise", title: qsTrId("ResponseDetail.Concise") },
        { value: "balanced", title: qsTrId("ResponseDetail.Balanced") },
        { value: "detailed", title: qsTrId("ResponseDetail.Detailed") }
    ]
    readonly property string inheritingHint: qsTrId("Inheriting global default")

    function indexOf(options, value) {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i
        }
        return -1
    }

    objectName: "advancedModelSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Model")
    }
    RowLayout {
        spacing: 8
        Text {
            id: tierLabel
            text: qsTrId("Tier")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextPrimary
        }
        VdSegmentedControl {
            id: tierPicker
            objectName: "modelTierPicker"
            // Read by the label beside it.
            Accessible.name: tierLabel.text
            options: section.tierOptions
            onActivated: value => section.form.modelTier = value
            PointerCursor {}
        }
        Binding {
            target: tierPicker
            property: "selection"
            value: section.form.modelTier
        }
        VdButton {
            id: largeTierInfo
            objectName: "largeTierInfo"
            visible: section.form.modelTier === "large"
            variant: VdButton.Icon
            iconName: "info.circle"
            iconSize: 12
            Accessible.name: qsTrId("Large tier info")
            Accessible.description: qsTrId("Large uses a stronger model: higher quality, higher cost.")
            HoverHandler {
                onHoveredChanged: if (section.editor) section.editor.largeTierHover(hovered)
            }
            Popup {
                objectName: "largeTierTip"
                y: largeTierInfo.height + 6
                x: -padding
                padding: 12
                visible: section.editor !== null && section.editor.showLargeTierTip
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                background: Rectangle {
                    radius: 8
                    color: Theme.vdSurface
                    border.color: Theme.vdBorderColor
                }
                contentItem: Text {
                    width: Math.min(implicitWidth, 320)
                    text: qsTrId("Large uses a stronger model: higher quality, higher cost.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 12
                    color: Theme.vdTextPrimary
                }
                onClosed: if (section.editor) section.editor.showLargeTierTip = false
            }
        }
    }
    AgentEditorHint {
        objectName: "modelTierHint"
        visible: section.form.modelTier === ""
        text: section.inheritingHint
    }

    AgentEditorAdvancedTitle {
        objectName: "advancedSubTitle"
        Layout.topMargin: 4
        text: qsTrId("Effort")
    }
    AgentEditorMenuPicker {
        objectName: "effortPicker"
        label: qsTrId("Effort")
        Layout.preferredWidth: 200
        options: section.effortOptions
        currentIndex: section.indexOf(section.effortOptions, section.form.effortTier)
        onChosen: index => section.form.effortTier = section.effortOptions[index].value
    }
    AgentEditorHint {
        objectName: "effortHint"
        visible: section.form.effortTier === ""
        text: section.inheritingHint
    }

    AgentEditorAdvancedTitle {
        objectName: "advancedSubTitle"
        visible: section.form.supportsResponseDetail
        Layout.topMargin: 4
        text: qsTrId("ResponseDetail.Title")
    }
    AgentEditorMenuPicker {
        objectName: "responseDetailPicker"
        label: qsTrId("ResponseDetail.Title")
        visible: section.form.supportsResponseDetail
        Layout.preferredWidth: 200
        options: section.detailOptions
        currentIndex: section.indexOf(section.detailOptions, section.form.responseDetail)
        onChosen: index => section.form.responseDetail = section.detailOptions[index].value
    }
    AgentEditorHint {
        objectName: "responseDetailHint"
        visible: section.form.supportsResponseDetail && section.form.responseDetail === ""
        text: section.inheritingHint
    }
}
