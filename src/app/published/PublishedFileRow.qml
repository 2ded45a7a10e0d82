import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Vantor.Design

// One published file in the page's list: its tile, title, type chip, size
// and age, who published it, and at the trailing edge the actions or a
// note while it is being removed or downloaded. A click, or Space or
// Return on the row, selects it for the preview; the secondary button or
// the menu key opens the context menu. The facts are a row of
// PublishedFileListModel; the row keeps only whether the pointer is over it.
// Its delete and open-task buttons show under the pointer, and while the
// keyboard is on the row or on one of its buttons: Tab goes from the row on
// through its buttons, in the order they show, before the next row.
VdClickable {
    id: row

    property string fileID
    property string displayTitle
    property string typeLabel
    property string sizeText
    property string ageText
    property string agentName
    property bool hasAgent: false
    property bool hasSession: false
    // "kind", "thumbnail" or "logo".
    property string tile: "kind"
    property string tileSymbol: "doc"
    property string tileColor: "secondary"
    property url thumbnailUrl
    property bool isSelected: false
    // Replaces the buttons while not empty.
    property string note
    property bool showsDownload: false
    property url logoUrl
    property bool isHovering: false
    // Tab from the row's last button, or Shift+Tab from the row itself:
    // `tabStep(forward, from)` takes the keyboard from `from` to the row
    // beside it in the order the list shows and answers whether it did.
    // The list makes its rows as it scrolls, so the order of its items is
    // not the order shown.
    property var tabStep: null
    // The keyboard on the row or on one of its buttons. A sheet or menu
    // over the window that takes it from there (the delete confirmation)
    // leaves the buttons shown, so that the keyboard comes back to the
    // button that opened it once it closes; so does the window's content,
    // which holds the keyboard for a moment as the sheet closes.
    property bool keyboardWithin: false
    readonly property Item keyboardAt: Window.activeFocusItem
    onKeyboardAtChanged: {
        if (keyboardAt && keyboardAt !== Window.contentItem && !inPopup(keyboardAt))
            keyboardWithin = holds(keyboardAt)
    }
    function inPopup(item) {
        const overlay = T.Overlay.overlay
        for (let at = item; at && overlay; at = at.parent) {
            if (at === overlay)
                return true
        }
        return false
    }
    // Selection wins over hover.
    readonly property color rowBackground: row.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.10)
                                           : row.isHovering ? Theme.faded(Theme.vdTextPrimary, 0.05)
                                                            : "transparent"
    // The row's dimmer and secondary texts as they read on its background
    // (a selected row's too), and the type's on its pill.
    readonly property color dimText: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                                        rowBackground)
    readonly property color secondaryText: Theme.readableText(Theme.vdTextSecondary, rowBackground)

    signal tapped()
    signal copyLink()
    signal openFile()
    signal quickLook()
    signal revealInFinder()
    signal openTask()
    signal deleteRequested()
    signal download()

    objectName: "publishedRow-" + fileID
    implicitHeight: content.implicitHeight + 24
    accessibleRole: Accessible.ListItem
    accessibleName: displayTitle
    accessibleDescription: typeLabel
    selected: isSelected
    // Inside the row: the list clips what lies outside it.
    focusGap: -2
    onClicked: row.tapped()

    Rectangle {
        objectName: "publishedRowFill"
        anchors.fill: parent
        color: row.rowBackground
    }
    HoverHandler {
        onHoveredChanged: if (row.isHovering !== hovered) row.isHovering = hovered
    }
    // The menu key on the row or its controls opens its menu there.
    Keys.onMenuPressed: contextMenu.openFor(row)
    Keys.onTabPressed: (event) => row.tabFrom(row, event)
    Keys.onBacktabPressed: (event) => row.tabFrom(row, event)

    function holds(item) {
        for (let at = item; at; at = at.parent) {
            if (at === row)
                return true
        }
        return false
    }
    // Within the row the keys go as its controls do; out of it, to the row
    // beside it.
    function tabFrom(item, event) {
        const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
        const next = item.nextItemInFocusChain(forward)
        event.accepted = next !== null && next !== item && !holds(next) && row.tabStep !== null
                && row.tabStep(forward, item)
    }
    // Where Shift+Tab comes into the row from the one below: its last button
    // (the buttons show once the row has the keyboard).
    function lastTabStop() {
        let last = row
        for (let next = row.nextItemInFocusChain(true); next && next !== row && holds(next);
             next = next.nextItemInFocusChain(true))
            last = next
        return last
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: contextMenu.popup()
    }

    // A row too narrow for its text beside the buttons (the list squeezed
    // beside the preview) puts the buttons on a line of their own under
    // the text, so that the title and the facts keep their words.
    readonly property bool compact: width - content.anchors.leftMargin - content.anchors.rightMargin
                                    - 36 - 2 * content.columnSpacing - actions.implicitWidth < 200
    // The text's width, known before the layout first places the text: a
    // row the list makes as it scrolls has from the start the height it
    // keeps, so that the list does not move the rows beside it (the one
    // with the keyboard out of sight) once the row is laid out.
    readonly property real textWidth: width - content.anchors.leftMargin - content.anchors.rightMargin
                                      - 36 - content.columnSpacing
                                      - (compact ? 0 : content.columnSpacing
                                                       + (note !== "" ? noteLine.implicitWidth
                                                                      : actions.implicitWidth))

    GridLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        columns: 3
        columnSpacing: 12
        rowSpacing: 6

        PublishedFileTile {
            Layout.row: 0
            Layout.column: 0
            Layout.rowSpan: row.compact ? 2 : 1
            Layout.alignment: Qt.AlignTop
            mode: row.tile
            thumbnailUrl: row.thumbnailUrl
            symbol: row.tileSymbol
            tint: row.tileColor
            logoUrl: row.logoUrl
        }

        ColumnLayout {
            id: textColumn
            Layout.row: 0
            Layout.column: 1
            Layout.columnSpan: row.compact ? 2 : 1
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            clip: true
            spacing: 2

            Text {
                id: title
                objectName: "publishedRowTitle"
                Layout.fillWidth: true
                text: row.displayTitle
                textFormat: Text.PlainText
                // One line, however narrow the row: the middle gives way, so
                // that a file name keeps its ending and its extension.
                elide: Text.ElideMiddle
                maximumLineCount: 1
                // The tooltip shows the whole title.
                readonly property bool showsWholeTextOnHover: true
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
                ToolTip.visible: titleHover.hovered
                ToolTip.delay: 600
                ToolTip.text: title.text
                HoverHandler { id: titleHover }
            }
            // The chip, the size and the age on one line where they fit;
            // else the age goes under them, without the separator.
            Item {
                id: infoLine
                readonly property bool oneLine: chipPlate.implicitWidth + sizeText.implicitWidth
                                                + separator.implicitWidth + ageText.implicitWidth
                                                + 3 * infoRow.spacing <= row.textWidth
                Layout.fillWidth: true
                implicitHeight: infoRow.implicitHeight
                                + (oneLine ? 0 : ageBelow.implicitHeight + 2)
                Row {
                    id: infoRow
                    spacing: 6
                    Rectangle {
                        id: chipPlate
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: chip.implicitWidth + 10
                        implicitHeight: chip.implicitHeight + 4
                        width: implicitWidth
                        height: implicitHeight
                        radius: height / 2
                        color: Theme.faded(Theme.vdTextSecondary, 0.12)
                        Text {
                            id: chip
                            objectName: "publishedRowType"
                            anchors.centerIn: parent
                            text: row.typeLabel
                            textFormat: Text.PlainText
                            font.pixelSize: 9
                            font.weight: Font.DemiBold
                            color: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                                      chipPlate.color, row.rowBackground)
                        }
                    }
                    Text {
                        id: sizeText
                        objectName: "publishedRowSize"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.sizeText
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: row.dimText
                    }
                    Text {
                        id: separator
                        anchors.verticalCenter: parent.verticalCenter
                        visible: infoLine.oneLine
                        text: "·"
                        font: VdFont.poppins(13)
                        color: row.dimText
                    }
                    Text {
                        id: ageText
                        objectName: "publishedRowAge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: infoLine.oneLine
                        text: row.ageText
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: row.dimText
                    }
                }
                Text {
                    id: ageBelow
                    y: infoRow.implicitHeight + 2
                    width: parent.width
                    visible: !infoLine.oneLine
                    wrapMode: Text.Wrap
                    text: ageText.text
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: row.dimText
                }
            }
            // The agent and the task; the task's label goes under the
            // agent's where both do not fit on one line.
            Flow {
                objectName: "publishedRowProvenance"
                Layout.fillWidth: true
                visible: row.hasAgent || row.hasSession
                spacing: 6
                VantorIconLabel {
                    visible: row.hasAgent
                    vantorIcon: "person.crop.circle"
                    size: 12
                    spacing: 4
                    font: VdFont.poppins(13)
                    color: row.secondaryText
                    text: row.agentName
                }
                VantorIconLabel {
                    visible: row.hasSession
                    vantorIcon: "checklist"
                    size: 12
                    spacing: 4
                    font: VdFont.poppins(13)
                    color: row.secondaryText
                    text: qsTrId("PublishedFiles.Provenance.Task")
                }
            }
        }

        // While removed or downloaded: the note instead of the buttons.
        RowLayout {
            id: noteLine
            objectName: "publishedRowNote"
            Layout.row: row.compact ? 1 : 0
            Layout.column: row.compact ? 1 : 2
            Layout.alignment: row.compact ? Qt.AlignLeft | Qt.AlignVCenter : Qt.AlignVCenter
            visible: row.note !== ""
            spacing: 6
            BusyIndicator {
                implicitWidth: 14
                implicitHeight: 14
                running: parent.visible
            }
            Text {
                text: row.note
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }

        RowLayout {
            id: actions
            objectName: "publishedRowActions"
            Layout.row: row.compact ? 1 : 0
            Layout.column: row.compact ? 1 : 2
            Layout.columnSpan: row.compact ? 2 : 1
            Layout.alignment: row.compact ? Qt.AlignRight | Qt.AlignVCenter : Qt.AlignVCenter
            visible: row.note === ""
            spacing: 8
            RowAction {
                objectName: "publishedRowDelete"
                hoverOnly: true
                iconName: "trash"
                iconSize: 11
                tint: Theme.vdDestructive
                tip: qsTrId("PublishedFiles.Row.Delete")
                onClicked: row.deleteRequested()
            }
            RowAction {
                objectName: "publishedRowOpenTask"
                visible: row.hasSession
                hoverOnly: true
                iconName: "checklist"
                tip: qsTrId("PublishedFiles.OpenTask")
                onClicked: row.openTask()
            }
            RowAction {
                objectName: "publishedRowCopy"
                iconName: "doc.on.doc"
                tip: qsTrId("PublishedFiles.Row.Copy")
                onClicked: row.copyLink()
            }
            RowAction {
                objectName: "publishedRowQuickLook"
                iconName: "eye"
                tip: qsTrId("PublishedFiles.QuickLook")
                onClicked: row.quickLook()
            }
            RowAction {
                objectName: "publishedRowDownload"
                visible: row.showsDownload
                iconName: "arrow.down.circle"
                tip: qsTrId("PublishedFiles.Row.Download")
                onClicked: row.download()
            }
            RowAction {
                objectName: "publishedRowOpen"
                visible: !row.showsDownload
                iconName: "arrow.up.right.square"
                tip: qsTrId("PublishedFiles.Row.Open")
                onClicked: row.openFile()
            }
        }
    }

    // A hover-only button keeps its place away from the pointer and the
    // keyboard, unseen, deaf to clicks, passed by Tab and not read out, so
    // that its neighbours never move. A click leaves the keyboard where it
    // is, as a click on the row does.
    component RowAction: VdButton {
        id: action
        property bool hoverOnly: false
        property color tint: Theme.vdTextSecondary
        property string tip: ""
        readonly property bool shown: !hoverOnly || row.isHovering || row.keyboardWithin
        variant: VdButton.Icon
        focusPolicy: Qt.TabFocus
        Accessible.ignored: !shown
        Keys.onTabPressed: (event) => row.tabFrom(action, event)
        Keys.onBacktabPressed: (event) => row.tabFrom(action, event)
        iconSize: 12
        implicitWidth: 24
        implicitHeight: 24
        opacity: shown ? 1 : 0
        enabled: shown
        contentItem: Item {
            VantorIcon {
                anchors.centerIn: parent
                name: action.iconName
                size: action.iconSize
                color: action.tint
            }
        }
        ToolTip.visible: hovered && shown
        ToolTip.delay: 500
        ToolTip.text: tip
    }

    PublishedFilesMenu {
        id: contextMenu
        objectName: "publishedRowMenu"
        entries: {
            const list = [{ "action": "quickLook", "title": qsTrId("PublishedFiles.QuickLook") },
                          { "action": "reveal", "title": qsTrId("PublishedFiles.ShowInFinder") }]
            if (row.hasSession)
                list.push({ "action": "openTask", "title": qsTrId("PublishedFiles.OpenTask") })
            list.push({ "action": "separator" })
            list.push({ "action": "copy", "title": qsTrId("PublishedFiles.Row.Copy") })
            list.push({ "action": "delete", "title": qsTrId("PublishedFiles.Row.Delete"), "destructive": true })
            return list
        }
        onChosen: action => {
            switch (action) {
            case "quickLook": row.quickLook(); break
            case "reveal": row.revealInFinder(); break
            case "openTask": row.openTask(); break
            case "copy": row.copyLink(); break
            case "delete": row.deleteRequested(); break
            }
        }
    }
}
