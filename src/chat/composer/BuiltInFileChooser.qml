import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Vantor.Design
import Vantor.Chat

// The chooser a FileChooser falls back to where the desktop has none: a
// sheet over the window that opens in `chooser.startFolder` (the home
// folder, then the folder of the last choice), lists the folder (folders
// first), and takes a row, a name typed in the field (a file or folder of the
// folder shown) or a path (absolute, or "~/..."). Open acts on what is
// selected, as it is drawn: nothing is drawn selected before the person picks
// it. A folder chooser chooses the selected folder, else the one shown.
VdSheet {
    id: sheet
    objectName: "builtInFileChooser"
    accessibleName: title

    property FileChooser chooser: null
    readonly property bool folderMode: chooser ? chooser.selectFolder : false
    readonly property bool multiple: chooser ? chooser.multiple : false
    // Untitled (the desktop's own words asked for), it says what it chooses.
    readonly property string title: chooser && chooser.title !== "" ? chooser.title
                                    : folderMode ? qsTrId("A11y.Dialog.ChooseFolder")
                                                 : qsTrId("A11y.Dialog.ChooseFile")

    // The folder shown, a file URL.
    property url folder: chooser ? chooser.startFolder : ""
    // The rows picked, as file URLs, in the order they were picked.
    property var picked: []

    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 48 : 560)
    height: Math.min(480, parent ? parent.height - 48 : 480)
    padding: 16
    closePolicy: Popup.CloseOnEscape

    function show() {
        folder = chooser.startFolder
        picked = []
        nameField.text = ""
        open()
    }

    // Where one types a name: the keyboard goes there once the sheet is up
    // (the sheet takes the focus itself as it opens).
    onOpened: nameField.forceActiveFocus()

    function openFolder(url) {
        folder = url
        picked = []
        nameField.text = ""
        list.currentIndex = -1
    }

    function localPath(url) {
        return decodeURIComponent(url.toString().replace(/^file:\/\//, ""))
    }

    function toUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    // The typed text as an absolute path: "~" is the home folder, a relative
    // name is one of the folder shown.
    function typedPath() {
        const text = nameField.text.trim()
        if (text === "")
            return ""
        if (text === "~" || text.startsWith("~/"))
            return localPath(chooser.homeFolder) + text.substring(1)
        if (text.startsWith("/"))
            return text
        const base = localPath(folder)
        return (base.endsWith("/") ? base : base + "/") + text
    }

    function pick(index, adding) {
        const url = folderModel.get(index, "fileUrl").toString()
        if (adding && multiple) {
            const at = picked.indexOf(url)
            const next = picked.slice()
            if (at >= 0)
                next.splice(at, 1)
            else
                next.push(url)
            picked = next
        } else {
            picked = [url]
        }
        list.currentIndex = index
    }

    function activate(index) {
        if (folderModel.get(index, "fileIsDir"))
            openFolder(folderModel.get(index, "fileUrl"))
        else
            deliver([folderModel.get(index, "fileUrl")])
    }

    readonly property bool canAccept: nameField.text.trim() !== "" || picked.length > 0
                                      || folderMode

    function accept() {
        const path = typedPath()
        if (path !== "") {
            const kind = chooser.pathKind(path)
            if (kind === "folder" && !folderMode) {
                openFolder(toUrl(path))
                return
            }
            if (kind === "missing" || (kind === "file" && folderMode)) {
                problem.text = qsTrId("Nothing is at %1.").replace("%1", nameField.text.trim())
                return
            }
            deliver([toUrl(path)])
            return
        }
        if (picked.length > 0) {
            if (!folderMode && picked.length === 1
                    && chooser.pathKind(localPath(picked[0])) === "folder") {
                openFolder(picked[0])
                return
            }
            deliver(picked)
            return
        }
        if (folderMode)
            deliver([folder])
    }

    function deliver(urls) {
        close()
        chooser.deliver(urls)
    }

    onClosed: if (chooser && chooser.busy) chooser.finish()

    FolderListModel {
        id: folderModel
        folder: sheet.folder
        showDirsFirst: true
        showDotAndDotDot: false
        showFiles: !sheet.folderMode
        sortCaseSensitive: false
    }

    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.width: 1
        border.color: Theme.vdBorderColor
    }

    contentItem: ColumnLayout {
        spacing: 10
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title

        Text {
            Layout.fillWidth: true
            text: sheet.title
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VdButton {
                objectName: "builtInChooserUp"
                variant: VdButton.Icon
                iconName: "arrow.up"
                enabled: sheet.localPath(sheet.folder) !== "/"
                Accessible.name: qsTrId("Enclosing Folder")
                ToolTip.visible: hovered
                ToolTip.text: qsTrId("Enclosing Folder")
                onClicked: sheet.openFolder(folderModel.parentFolder)
            }
            Text {
                Layout.fillWidth: true
                text: sheet.localPath(sheet.folder)
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.vdTextSecondary
                elide: Text.ElideMiddle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ListView {
            id: list
            objectName: sheet.folderMode ? "folderDialogListView" : "fileDialogListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: folderModel
            currentIndex: -1
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // The list's ring, inside its edge (the list clips what lies out).
            VdFocusRing {
                parent: list
                target: list
                gap: -3
                targetRadius: 0
            }
            Accessible.role: Accessible.List
            Accessible.name: sheet.localPath(sheet.folder)
            Keys.onReturnPressed: if (currentIndex >= 0) sheet.activate(currentIndex)
            Keys.onSpacePressed: if (currentIndex >= 0) sheet.pick(currentIndex, true)
            onCurrentIndexChanged: {
                // Moving with the keys picks the row it lands on.
                if (activeFocus && currentIndex >= 0
                        && sheet.picked.indexOf(folderModel.get(currentIndex, "fileUrl").toString()) < 0)
                    sheet.pick(currentIndex, false)
            }

            delegate: Rectangle {
                id: row
                objectName: "fileDialogDelegate"
                required property int index
                required property string fileName
                required property bool fileIsDir
                required property url fileUrl
                readonly property bool selected: sheet.picked.indexOf(fileUrl.toString()) >= 0
                width: ListView.view.width
                height: 30
                radius: 6
                // What Open takes is drawn in the primary action's colours,
                // its name in their foreground: never mistaken for the faint
                // fill under the pointer, and legible in both appearances.
                color: selected ? Theme.vdPrimaryActionBackground
                                : rowHover.hovered ? Theme.vdHoverFill : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: fileName
                Accessible.selectable: true
                Accessible.selected: selected
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8
                    VantorIcon {
                        objectName: "fileDialogRowIcon"
                        opacity: row.fileIsDir ? 1 : 0
                        name: "folder"
                        size: 14
                        color: row.selected ? Theme.vdPrimaryActionForeground
                                            : Theme.vdTextSecondary
                    }
                    Text {
                        objectName: "fileDialogRowName"
                        Layout.fillWidth: true
                        text: row.fileName
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: row.selected ? Theme.vdPrimaryActionForeground
                                            : Theme.vdTextPrimary
                        elide: Text.ElideMiddle
                    }
                }
                HoverHandler { id: rowHover }
                TapHandler {
                    onTapped: (point) => sheet.pick(row.index,
                                                    (point.modifiers & Qt.ControlModifier) !== 0)
                    onDoubleTapped: sheet.activate(row.index)
                }
            }
        }

        VdTextField {
            id: nameField
            objectName: "builtInChooserName"
            Layout.fillWidth: true
            placeholderText: qsTrId("A name, or a path such as ~/Documents")
            Accessible.name: qsTrId("File or folder name")
            onTextChanged: problem.text = ""
            onAccepted: sheet.accept()
        }

        Text {
            id: problem
            Layout.fillWidth: true
            visible: text !== ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.vdDestructive
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "builtInChooserCancel"
                variant: VdButton.Secondary
                text: qsTrId("Cancel")
                onClicked: sheet.close()
            }
            VdButton {
                objectName: "builtInChooserOpen"
                variant: VdButton.Primary
                text: sheet.chooser && sheet.chooser.acceptLabel !== "" ? sheet.chooser.acceptLabel
                                                                        : qsTrId("Open")
                enabled: sheet.canAccept
                onClicked: sheet.accept()
            }
        }
    }
}
