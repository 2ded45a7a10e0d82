import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The folders whose file changes make a named agent react, each with an
// optional glob. A row shows its path with the home folder as "~" (the full
// path as its tooltip), Browse…, the glob and a remove button, and under it
// the warning for a folder that would take in too much. A removal runs once
// the click has been handled and takes the entry of the row's id.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property var watchEntries: null
        property var watchPathsError: null
    }

    // Browse… of the row with this id; the editor opens its folder chooser.
    signal browseRequested(string entryId)

    objectName: "advancedWatchPathsSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Watch Paths")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: section.form.watchEntries
            ColumnLayout {
                id: row
                // WatchEntryListModel's roles.
                required property string entryID
                required property string path
                required property string glob
                readonly property var warning: section.form.watchedFolderWarning(path)
                objectName: "watchRow"
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        id: pathLabel
                        objectName: "watchPathLabel"
                        Layout.fillWidth: true
                        text: row.path === "" ? qsTrId("No folder selected")
                                              : section.form.abbreviatedWatchPath(row.path)
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 13
                        color: row.path === "" ? Theme.vdTextSecondary : Theme.vdTextPrimary
                        HoverHandler {
                            id: pathHover
                        }
                        ToolTip.visible: pathHover.hovered && row.path !== ""
                        ToolTip.delay: 600
                        ToolTip.text: row.path
                    }
                    VdButton {
                        objectName: "watchBrowse"
                        variant: VdButton.Ghost
                        text: qsTrId("Browse…")
                        onClicked: section.browseRequested(row.entryID)
                        PointerCursor {}
                    }
                    VdTextField {
                        objectName: "watchGlob"
                        Layout.preferredWidth: 120
                        variant: VdFieldChrome.Subtle
                        placeholderText: qsTrId("e.g. *.go")
                        text: row.glob
                        onTextChanged: section.form.setWatchGlob(row.entryID, text)
                    }
                    VdButton {
                        objectName: "watchRemove"
                        variant: VdButton.Icon
                        iconName: "xmark.circle.fill"
                        Accessible.name: qsTrId("Remove")
                        onClicked: {
                            const model = section.viewModel
                            const id = row.entryID
                            Qt.callLater(function () { model.removeWatchEntry(id) })
                        }
                        PointerCursor {}
                    }
                }
                RowLayout {
                    objectName: "watchWarning"
                    visible: typeof row.warning === "string"
                    Layout.fillWidth: true
                    spacing: 4
                    VantorIcon {
                        name: "exclamationmark.triangle"
                        size: 12
                        color: Theme.vdWarning
                    }
                    Text {
                        objectName: "watchWarningText"
                        Layout.fillWidth: true
                        text: typeof row.warning === "string" ? row.warning : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 12
                        color: Theme.vdWarning
                    }
                }
            }
        }
        VdButton {
            objectName: "addWatchPath"
            variant: VdButton.Tinted
            iconName: "plus"
            text: qsTrId("Add Watch Path")
            onClicked: section.form.addWatchEntry()
            PointerCursor {}
        }
        Text {
            objectName: "watchPathsError"
            readonly property var message: section.form.watchPathsError
            visible: typeof message === "string"
            Layout.fillWidth: true
            text: visible ? message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: VdFont.vdBody.family
            font.pixelSize: 12
            color: Theme.vdDestructive
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        AgentEditorHint {
            text: qsTrId("Agent reacts to file changes in these directories. Glob is optional (empty = all files).")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            VantorIcon {
                Layout.alignment: Qt.AlignTop
                name: "exclamationmark.triangle"
                size: 12
                color: Theme.vdWarning
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: VdFont.vdBody.family
                font.pixelSize: 12
                color: Theme.vdWarning
            }
        }
    }
}
