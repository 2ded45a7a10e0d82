import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The default model block: the tier (dimmed, with the "Exact model" badge,
// while an exact model is in force; an info symbol with a tip for Large),
// the default effort and, when the engine offers it, the response detail.
// Alt-click on the tier opens the developer routing popover; so does
// Ctrl+Alt+Shift+D, as window managers often take Alt+click for themselves.
ColumnLayout {
    id: block

    property GlobalAgentSettingsModel pageModel: null
    // What the bindings read: the page's model, or an empty form while
    // there is none.
    readonly property GlobalAgentSettingsModel form: pageModel ? pageModel : blankForm
    GlobalAgentSettingsModel {
        id: blankForm
    }
    property bool showLargeTierTip: false
    property bool showDeveloperRouting: false
    readonly property alias overlay: overlay

    readonly property var effortOptions: [
        { value: "", title: qsTrId("Default") },
        { value: "low", title: qsTrId("Effort.Light") },
        { value: "high", title: qsTrId("Balanced") },
        { value: "xhigh", title: qsTrId("Deep") },
        { value: "max", title: qsTrId("Max") }
    ]
    readonly property var detailOptions: [
        { value: "concise", title: qsTrId("ResponseDetail.Concise") },
        { value: "balanced", title: qsTrId("ResponseDetail.Balanced") },
        { value: "detailed", title: qsTrId("ResponseDetail.Detailed") }
    ]
    function indexOf(options, value) {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i
        }
        return -1
    }

    objectName: "globalDefaultModelBlock"
    spacing: 10

    // The tip shows once the pointer has rested on the info symbol for a
    // tenth of a second and hides as soon as it leaves.
    Timer {
        id: largeTierHoverWork
        interval: 100
        repeat: false
        onTriggered: block.showLargeTierTip = true
    }
    function largeTierHover(entered) {
        largeTierHoverWork.stop()
        if (entered)
            largeTierHoverWork.start()
        else
            showLargeTierTip = false
    }
    Connections {
        target: block.form
        function onFormChanged() {
            if (block.form.model !== "large") {
                largeTierHoverWork.stop()
                block.showLargeTierTip = false
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+Alt+Shift+D"
        enabled: block.visible
        onActivated: block.showDeveloperRouting = true
    }

    AgentEditorAdvancedTitle {
        id: defaultModelTitle
        text: qsTrId("Default Model")
    }
    RowLayout {
        spacing: 8
        Item {
            id: tierArea
            objectName: "globalTierArea"
            // As wide as the picker, whose segments keep their own widths,
            // so the badge and the info follow it closely.
            Layout.preferredWidth: tierPicker.implicitWidth
            implicitHeight: tierPicker.implicitHeight
            VdSegmentedControl {
                id: tierPicker
                objectName: "globalTierPicker"
                // Nothing stands beside it: read by the heading it sits under.
                Accessible.name: defaultModelTitle.text
                enabled: !block.form.exactModelEnabled
                opacity: enabled ? 1 : 0.55
                options: FixedOptionListModel {
                    values: ["medium", "large"]
                    titles: [qsTrId("Medium"), qsTrId("Large")]
                }
                onActivated: value => block.form.model = value
                PointerCursor {}
            }
            Binding {
                target: tierPicker
                property: "selection"
                value: block.form.model
            }
            DeveloperRoutingOptionClickOverlay {
                id: overlay
                objectName: "developerRoutingOverlay"
                anchors.fill: parent
                onActivated: block.showDeveloperRouting = true
            }
            HoverHandler {
                id: tierHover
            }
            // A hover that outlives the sheet (closed under the pointer) shows
            // nothing: the tip has no window to open in.
            ToolTip.visible: tierHover.hovered && !block.showDeveloperRouting
                             && tierArea.Window.window !== null
            ToolTip.delay: 800
            ToolTip.text: qsTrId("Alt-click for developer routing")

            Popup {
                id: developerPopup
                objectName: "developerRoutingPopover"
                y: tierArea.height + 6
                width: 420
                // Kept inside the window; a long panel scrolls.
                margins: 12
                padding: 0
                visible: block.showDeveloperRouting
                focus: true
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                onClosed: block.showDeveloperRouting = false
                background: Rectangle {
                    radius: 10
                    color: Theme.vdSurface
                    border.width: 0.5
                    border.color: Theme.vdBorderColor
                }
                contentItem: Flickable {
                    implicitHeight: routingPanel.implicitHeight
                    contentWidth: width
                    contentHeight: routingPanel.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    GlobalAgentSettingsDeveloperRouting {
                        id: routingPanel
                        width: parent.width
                        pageModel: block.pageModel
                    }
                }
            }
        }
        Badge {
            objectName: "exactModelBadge"
            visible: block.form.exactModelEnabled
            text: qsTrId("Exact model")
            color: Theme.vdTextSecondary
        }
        VdButton {
            id: largeTierInfo
            objectName: "globalLargeTierInfo"
            visible: block.form.model === "large"
            variant: VdButton.Icon
            iconName: "info.circle"
            iconSize: 12
            Accessible.name: qsTrId("Large tier info")
            Accessible.description: qsTrId("Large uses a stronger model: higher quality, higher cost.")
            HoverHandler {
                onHoveredChanged: block.largeTierHover(hovered)
            }
            Popup {
                objectName: "globalLargeTierTip"
                y: largeTierInfo.height + 6
                x: -padding
                padding: 12
                visible: block.showLargeTierTip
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
                    font: VdFont.poppins(12)
                    color: Theme.vdTextPrimary
                }
                onClosed: block.showLargeTierTip = false
            }
        }
    }
    AgentEditorHint {
        text: qsTrId("Used by all agents unless overridden in agent settings.")
    }

    AgentEditorAdvancedTitle {
        Layout.topMargin: 4
        text: qsTrId("Default Effort")
    }
    AgentEditorMenuPicker {
        objectName: "globalEffortPicker"
        Layout.preferredWidth: 200
        label: qsTrId("Effort")
        options: block.effortOptions
        currentIndex: block.indexOf(block.effortOptions, block.form.effort)
        onChosen: index => block.form.effort = block.effortOptions[index].value
    }
    AgentEditorHint {
        text: qsTrId("Effort.Global.Footer")
    }

    AgentEditorAdvancedTitle {
        objectName: "globalDetailTitle"
        visible: block.form.supportsResponseDetail
        Layout.topMargin: 4
        text: qsTrId("ResponseDetail.Title")
    }
    AgentEditorMenuPicker {
        objectName: "globalDetailPicker"
        visible: block.form.supportsResponseDetail
        Layout.preferredWidth: 200
        label: qsTrId("ResponseDetail.Title")
        options: block.detailOptions
        currentIndex: block.indexOf(block.detailOptions, block.form.responseDetail)
        onChosen: index => block.form.responseDetail = block.detailOptions[index].value
    }
}
