import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The default working folder of a named agent: the stored path with "Change…"
// and "Clear", marked with a warning when it names no folder on disk; or the
// empty text with "Choose…". The folder is looked at again whenever the path
// changes, the row appears or the window becomes active.
RowLayout {
    id: row

    property AgentEditorViewModel viewModel: null
    // What the row sets (its section's title): its buttons say it to a
    // screen reader, which otherwise hears a bare "Choose…".
    property string label: ""
    // "Choose…" or "Change…" was pressed.
    signal chooseRequested()

    readonly property string path: viewModel && viewModel.cwd !== undefined && viewModel.cwd !== null
                                   ? viewModel.cwd : ""
    property bool invalid: false

    function refresh() {
        invalid = viewModel !== null && path !== "" && viewModel.cwdIsInvalid()
    }

    objectName: "agentEditorFolderRow"
    spacing: 8
    onPathChanged: refresh()
    onVisibleChanged: if (visible) refresh()
    Component.onCompleted: refresh()
    Connections {
        target: row.Window.window
        ignoreUnknownSignals: true
        function onActiveChanged() {
            row.refresh()
        }
    }

    VantorIcon {
        objectName: "folderWarningSymbol"
        visible: row.path !== "" && row.invalid
        name: "exclamationmark.triangle.fill"
        size: 14
        color: Theme.vdDestructive
        Layout.alignment: Qt.AlignVCenter
    }
    Text {
        objectName: "folderPath"
        visible: row.path !== ""
        Layout.fillWidth: true
        text: row.path
        textFormat: Text.PlainText
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextPrimary
        // A folder that is gone shows its whole path; a good one stays on one
        // line, shortened in the middle.
        elide: row.invalid ? Text.ElideNone : Text.ElideMiddle
        wrapMode: row.invalid ? Text.WrapAnywhere : Text.NoWrap
        maximumLineCount: row.invalid ? 100 : 1
    }
    Text {
        objectName: "folderEmptyText"
        visible: row.path === ""
        Layout.fillWidth: true
        text: qsTrId("Settings.DefaultWorkingFolder.Empty")
        textFormat: Text.PlainText
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextSecondary
        elide: Text.ElideRight
    }
    VdButton {
        objectName: "folderChange"
        Accessible.description: row.label
        visible: row.path !== ""
        variant: VdButton.Secondary
        text: qsTrId("Change…")
        onClicked: row.chooseRequested()
    }
    VdButton {
        objectName: "folderClear"
        Accessible.description: row.label
        visible: row.path !== ""
        variant: VdButton.Secondary
        text: qsTrId("Clear")
        onClicked: row.viewModel.cwd = null
    }
    VdButton {
        objectName: "folderChoose"
        Accessible.description: row.label
        visible: row.path === ""
        variant: VdButton.Secondary
        text: qsTrId("Choose…")
        onClicked: row.chooseRequested()
    }
}
