import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The sheet that files one session under a project: the title with a close
// button, the session's title, the search field and the list of projects
// (the no-project row first while the search is blank), the current one
// marked. While a move is in flight the whole sheet takes no input.
// Shown while `sheet` is set; closing it in any way asks the sheet to close.
VdSheet {
    id: popup

    property MoveToProjectSheet sheet: null

    objectName: "moveToProjectSheet"
    accessibleName: qsTrId("Projects.Move.Title")
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    width: 420
    visible: sheet !== null
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    closePolicy: sheet && sheet.isMoving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: if (sheet) sheet.shown()
    onClosed: if (sheet) sheet.close()

    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
    }

    contentItem: ColumnLayout {
        id: body
        objectName: "moveSheetBody"
        spacing: 12
        enabled: popup.sheet !== null && !popup.sheet.isMoving

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Text {
                Layout.fillWidth: true
                text: qsTrId("Projects.Move.Title")
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
                wrapMode: Text.Wrap
            }
            Item {
                id: closeButton
                objectName: "moveSheetClose"
                implicitWidth: 20
                implicitHeight: 20
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTrId("Close")
                Accessible.onPressAction: if (popup.sheet) popup.sheet.close()
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                            || event.key === Qt.Key_Enter) {
                        if (popup.sheet) popup.sheet.close()
                        event.accepted = true
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 6
                    color: "transparent"
                    border.width: closeButton.activeFocus ? 2 : 0
                    border.color: Theme.vdAccent
                }
                VantorIcon {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 12
                    color: Theme.vdTextSecondary
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: if (popup.sheet) popup.sheet.close() }
            }
        }
        Text {
            objectName: "moveSheetSessionTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            text: popup.sheet ? popup.sheet.sessionTitle : ""
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            // One line; the whole title shows on hover.
            readonly property bool showsWholeTextOnHover: true
            HoverHandler { id: sessionTitleHover }
            ToolTip.visible: sessionTitleHover.hovered && truncated
            ToolTip.text: text
            ToolTip.delay: 500
        }
        Text {
            objectName: "moveSheetError"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            visible: text.length > 0
            text: popup.sheet ? popup.sheet.errorText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdDestructive
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        VdTextField {
            id: search
            objectName: "moveSheetSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            variant: VdFieldChrome.Subtle
            placeholderText: qsTrId("Projects.Move.SearchPlaceholder")
            text: popup.sheet ? popup.sheet.query : ""
            onTextEdited: if (popup.sheet) popup.sheet.query = text
        }
        ScrollView {
            id: scroller
            objectName: "moveSheetList"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 18
            Layout.preferredHeight: Math.max(180, Math.min(300, column.implicitHeight))
            contentWidth: availableWidth
            clip: true
            // The bar shows when the list is longer than the sheet.
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Column {
                id: column
                width: scroller.availableWidth
                spacing: 2
                Repeater {
                    model: popup.sheet ? popup.sheet.rows : null
                    delegate: Rectangle {
                        id: row
                        // MoveToProjectRowModel's roles.
                        required property string projectID
                        required property string title
                        required property string subtitle
                        required property color tint
                        required property bool isCurrent
                        required property bool isNoProject
                        objectName: "moveSheetRow-" + (isNoProject ? "none" : projectID)
                        width: column.width
                        height: rowLayout.implicitHeight + 12
                        radius: 8
                        color: isCurrent ? Theme.vdSelectedFill : "transparent"
                        RowLayout {
                            id: rowLayout
                            x: 8
                            width: row.width - 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Rectangle {
                                implicitWidth: 26
                                implicitHeight: 26
                                radius: 6
                                color: row.isNoProject ? Theme.vdSelectedFill
                                                       : Theme.faded(row.tint, 0.16)
                                VantorIcon {
                                    anchors.centerIn: parent
                                    name: row.isNoProject ? "xmark" : "folderKanban"
                                    size: row.isNoProject ? 10 : 13
                                    strokeWidth: 1
                                    color: row.isNoProject ? Theme.vdTextSecondary : row.tint
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                // One line each; the whole name and
                                // description show on hover and are the
                                // row's accessible name and description.
                                Text {
                                    id: titleText
                                    Layout.fillWidth: true
                                    text: row.title
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(15)
                                    color: Theme.vdTextPrimary
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    readonly property bool showsWholeTextOnHover: true
                                }
                                Text {
                                    id: subtitleText
                                    Layout.fillWidth: true
                                    visible: text !== ""
                                    text: row.subtitle
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(13)
                                    color: Theme.vdTextSecondary
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    readonly property bool showsWholeTextOnHover: true
                                }
                            }
                            VantorIcon {
                                objectName: "moveSheetCheckmark"
                                Layout.leftMargin: 8
                                visible: row.isCurrent
                                name: "checkmark"
                                size: 11
                                strokeWidth: 2
                                color: Theme.vdAccent
                            }
                        }
                        HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                        ToolTip.visible: rowHover.hovered && (titleText.truncated || subtitleText.truncated)
                        ToolTip.text: row.subtitle !== "" ? row.title + "\n" + row.subtitle : row.title
                        ToolTip.delay: 500
                        VdClickable {
                            anchors.fill: parent
                            accessibleRole: Accessible.ListItem
                            accessibleName: row.title
                            accessibleDescription: row.subtitle
                            selected: row.isCurrent
                            focusRadius: row.radius
                            onClicked: if (popup.sheet) popup.sheet.move(row.projectID)
                        }
                    }
                }
                Text {
                    objectName: "moveSheetNoMatches"
                    visible: popup.sheet !== null && popup.sheet.showsNoMatches
                    width: column.width
                    topPadding: 16
                    bottomPadding: 16
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("Projects.Move.NoMatches")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
        }
    }
}
