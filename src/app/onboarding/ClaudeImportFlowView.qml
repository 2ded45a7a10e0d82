import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The sheet that imports a Claude Code configuration into the engine: one
// screen per phase of its own model (loading, preview, applying, result,
// failed). It never calls the engine itself; `closed` tells the presenter
// whether an import finished (Done) or not (Cancel, Close).
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("ClaudeMigrate.Title")
    objectName: "claudeImportSheet"

    signal closeRequested(bool finished)

    // Each presentation gets its own model and engine client.
    readonly property ClaudeImportViewModel model: ClaudeImportViewModel {}
    readonly property string phase: model.phase

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 24
    width: 520
    height: Math.min(column.implicitHeight + 48, 640, parent ? parent.height - 40 : 640)
    background: Rectangle {
        color: Theme.vdSurface
        radius: 12
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
    }
    onOpened: model.sheetShown()
    // Each phase shows its own buttons, and the one between them (applying)
    // none: the keyboard goes on to the new phase's once they show.
    onPhaseChanged: if (opened) Qt.callLater(focusReturn.focusFirstControl)

    function cancelAndClose() {
        model.cancel()
        sheet.closeRequested(false)
    }

    // Escape and Return: the row's cancel and default buttons. Nothing while
    // applying.
    Shortcut {
        sequence: "Escape"
        enabled: sheet.opened && sheet.phase !== "applying" && sheet.phase !== "result"
        onActivated: sheet.cancelAndClose()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: {
            if (sheet.phase === "preview" && sheet.model.canImport)
                sheet.model.apply()
            else if (sheet.phase === "result")
                sheet.closeRequested(true)
            else if (sheet.phase === "failed" && sheet.model.retryable)
                sheet.model.loadPreview()
        }
    }

    component Title: Text {
        text: qsTrId("ClaudeMigrate.Title")
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: Theme.vdTextPrimary
    }
    component ProgressLine: RowLayout {
        property alias text: status.text
        spacing: 10
        BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: true }
        Text { id: status; font.pixelSize: 15; color: Theme.vdTextSecondary }
    }
    component Notice: Rectangle {
        property alias text: noticeText.text
        property string iconName: ""
        property color tint: Theme.vdAccent
        Layout.fillWidth: true
        implicitHeight: noticeRow.implicitHeight + 20
        radius: 6
        color: Theme.faded(tint, 0.1)
        RowLayout {
            id: noticeRow
            x: 10; y: 10
            width: parent.width - 20
            spacing: 8
            VantorIcon { Layout.alignment: Qt.AlignTop; name: parent.parent.iconName; size: 14; color: parent.parent.tint }
            Text {
                id: noticeText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.vdTextPrimary
            }
        }
    }
    component Bullet: RowLayout {
        property alias text: bulletText.text
        property string secondary: ""
        spacing: 6
        Layout.fillWidth: true
        Text { Layout.alignment: Qt.AlignTop; text: "•"; font.pixelSize: 12; color: Theme.vdTextSecondary }
        Text {
            id: bulletText
            Layout.fillWidth: parent.secondary === ""
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.vdTextPrimary
        }
        Text {
            visible: parent.secondary !== ""
            Layout.fillWidth: true
            text: "(" + parent.secondary + ")"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.vdTextSecondary
        }
    }
    component Line: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.vdTextPrimary
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.vdBorderColor
    }
    component ButtonRow: RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Item { Layout.fillWidth: true }
    }

    ColumnLayout {
        id: column
        width: sheet.availableWidth
        height: Math.min(implicitHeight, sheet.availableHeight)
        spacing: 16

        // ---- Loading
        ColumnLayout {
            objectName: "claudeImportLoading"
            visible: sheet.phase === "idle" || sheet.phase === "loadingPreview"
            spacing: 12
            Title {}
            ProgressLine { text: qsTrId("ClaudeMigrate.Loading") }
            ButtonRow {
                VdButton { objectName: "claudeImportCancel"; text: qsTrId("ClaudeMigrate.Cancel"); onClicked: sheet.cancelAndClose() }
            }
        }

        // ---- Preview
        Title { visible: sheet.phase === "preview" }
        Notice {
            objectName: "claudeImportStaleNotice"
            visible: sheet.phase === "preview" && sheet.model.planStaleNotice
            iconName: "arrow.triangle.2.circlepath"
            tint: Theme.vdAccent
            text: qsTrId("ClaudeMigrate.Preview.StaleNotice")
        }
        ScrollView {
            visible: sheet.phase === "preview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: previewList.implicitHeight
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            ColumnLayout {
                id: previewList
                width: parent.width
                spacing: 14
                ColumnLayout {
                    objectName: "claudeImportList"
                    visible: sheet.model.importRows.length > 0
                    spacing: 6
                    Text { text: qsTrId("ClaudeMigrate.Preview.WeWillImport"); font.pixelSize: 15; color: Theme.vdTextPrimary }
                    Repeater {
                        model: sheet.model.importRows
                        Bullet { required property string modelData; text: modelData }
                    }
                }
                Divider { visible: skips.visible }
                ColumnLayout {
                    id: skips
                    objectName: "claudeImportSkips"
                    visible: skipRepeater.count > 0
                    spacing: 4
                    Text { text: qsTrId("ClaudeMigrate.Preview.WeWillSkip"); font.pixelSize: 15; color: Theme.vdTextPrimary }
                    Repeater {
                        id: skipRepeater
                        model: sheet.model.skipRows
                        // ImportLineListModel's roles.
                        Bullet {
                            required property string title
                            required property string detail
                            text: title
                            secondary: detail
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("ClaudeMigrate.Preview.NoSecretsCopied")
                    font.pixelSize: 12
                    color: Theme.vdTextSecondary
                }
            }
        }
        ButtonRow {
            visible: sheet.phase === "preview"
            VdButton {
                objectName: "claudeImportPreviewCancel"
                text: qsTrId("ClaudeMigrate.Cancel")
                onClicked: sheet.cancelAndClose()
            }
            VdButton {
                objectName: "claudeImportImport"
                variant: VdButton.Primary
                text: qsTrId("ClaudeMigrate.Import")
                enabled: sheet.model.canImport
                onClicked: sheet.model.apply()
            }
        }

        // ---- Applying: no way out while the plan is applied.
        ColumnLayout {
            objectName: "claudeImportApplying"
            visible: sheet.phase === "applying"
            spacing: 12
            Title {}
            ProgressLine { text: qsTrId("ClaudeMigrate.Applying") }
            Text { text: qsTrId("ClaudeMigrate.Applying.DoNotQuit"); font.pixelSize: 12; color: Theme.vdTextSecondary }
        }

        // ---- Result
        RowLayout {
            visible: sheet.phase === "result"
            spacing: 8
            VantorIcon {
                name: sheet.model.partialResult ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                size: 20
                color: sheet.model.partialResult ? Theme.vdWarning : Theme.vdSuccess
            }
            Text {
                objectName: "claudeImportResultTitle"
                text: sheet.model.partialResult ? qsTrId("ClaudeMigrate.Result.PartialTitle") : qsTrId("ClaudeMigrate.Result.Title")
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
        }
        Notice {
            visible: sheet.phase === "result" && sheet.model.partialResult
            iconName: "exclamationmark.triangle"
            tint: Theme.vdWarning
            text: qsTrId("ClaudeMigrate.Result.PartialBanner")
        }
        ScrollView {
            visible: sheet.phase === "result"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: resultList.implicitHeight
            contentWidth: availableWidth
            ColumnLayout {
                id: resultList
                width: parent.width
                spacing: 10
                ColumnLayout {
                    visible: countRepeater.count > 0
                    spacing: 4
                    Repeater {
                        id: countRepeater
                        model: sheet.model.countRows
                        RowLayout {
                            id: countLine
                            // ImportLineListModel's roles.
                            required property string title
                            required property string detail
                            required property string note
                            spacing: 6
                            Text { text: "•"; font.pixelSize: 12; color: Theme.vdTextSecondary }
                            Text { text: countLine.title; font.pixelSize: 12; color: Theme.vdTextPrimary }
                            Text { text: countLine.detail; font.pixelSize: 12; color: Theme.vdTextSecondary }
                            Text { visible: countLine.note !== ""; text: countLine.note; font.pixelSize: 12; color: Theme.vdTextSecondary }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
                Line {
                    visible: sheet.model.failureLine !== ""
                    text: sheet.model.failureLine
                    color: Theme.vdDestructive
                }
                Divider { visible: mcpSection.visible }
                ColumnLayout {
                    id: mcpSection
                    visible: sheet.model.missingKeyLines.length > 0 || sheet.model.unsupportedFieldLines.length > 0
                    spacing: 6
                    Text { text: qsTrId("ClaudeMigrate.Result.MCPDisabledHeader"); font.pixelSize: 15; color: Theme.vdTextPrimary }
                    ColumnLayout {
                        visible: sheet.model.missingKeyLines.length > 0
                        spacing: 4
                        Line { text: qsTrId("ClaudeMigrate.Result.NeedsAPIKey"); color: Theme.vdTextSecondary }
                        Repeater { model: sheet.model.missingKeyLines; Line { required property string modelData; text: modelData } }
                    }
                    ColumnLayout {
                        visible: sheet.model.unsupportedFieldLines.length > 0
                        spacing: 4
                        Line { text: qsTrId("ClaudeMigrate.Result.NeedsReconfig"); color: Theme.vdTextSecondary }
                        Repeater { model: sheet.model.unsupportedFieldLines; Line { required property string modelData; text: modelData } }
                    }
                }
                Divider { visible: sheet.model.skippedLines.length > 0 }
                ColumnLayout {
                    visible: sheet.model.skippedLines.length > 0
                    spacing: 2
                    Line { text: sheet.model.skippedHeader; color: Theme.vdTextSecondary }
                    Repeater { model: sheet.model.skippedLines; Line { required property string modelData; text: modelData } }
                }
                Divider { visible: sheet.model.showsGlobalRulesNote }
                Line {
                    visible: sheet.model.showsGlobalRulesNote
                    text: qsTrId("ClaudeMigrate.Result.GlobalRulesInherit")
                    color: Theme.vdTextSecondary
                }
            }
        }
        ButtonRow {
            visible: sheet.phase === "result"
            VdButton {
                objectName: "claudeImportDone"
                variant: VdButton.Primary
                text: qsTrId("ClaudeMigrate.Done")
                onClicked: sheet.closeRequested(true)
            }
        }

        // ---- Failed
        ColumnLayout {
            objectName: "claudeImportFailed"
            visible: sheet.phase === "failed"
            spacing: 14
            RowLayout {
                spacing: 8
                VantorIcon { name: "exclamationmark.circle.fill"; size: 20; color: Theme.vdDestructive }
                Text {
                    text: qsTrId("ClaudeMigrate.Failed.Title")
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                }
            }
            Text {
                objectName: "claudeImportFailureMessage"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: sheet.model.failureMessage
                font.pixelSize: 15
                color: Theme.vdTextSecondary
                // A screen reader reads what went wrong as the step shows;
                // the keyboard is on its buttons.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            ButtonRow {
                VdButton { objectName: "claudeImportClose"; text: qsTrId("ClaudeMigrate.Close"); onClicked: sheet.cancelAndClose() }
                VdButton {
                    objectName: "claudeImportRetry"
                    visible: sheet.model.retryable
                    variant: VdButton.Primary
                    text: qsTrId("ClaudeMigrate.Retry")
                    onClicked: sheet.model.loadPreview()
                }
            }
        }
    }
}
