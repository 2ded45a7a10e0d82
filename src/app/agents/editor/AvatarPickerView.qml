import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The sheet in which the edited agent's face is chosen: an image file (PNG,
// JPEG or WebP of at most 2 MB), the generated bot face, or the bot face in
// one of the palette's colours (named agents only). Every choice goes into
// the editor's form at once and is uploaded by the editor's save; Cancel
// (Escape) and Done (Return) only close the sheet. Each opening starts
// without a picked preview or error. Closing runs `dismissed`.
VdSheet {
    id: sheet
    accessibleName: qsTrId("Choose Avatar")

    property AgentEditorViewModel viewModel: null
    // Where a chooser that cannot open says so.
    property ToastManager toast: null
    // Opens an image chooser: any object with open() and the signal
    // chosen(urls). Tests script one; the default is the desktop's file
    // chooser, or the built-in dialog where the desktop has none.
    property QtObject imagePicker: defaultImagePicker

    signal dismissed()

    readonly property alias picker: picker

    // The palette's colours by their place, as a screen reader names them.
    readonly property var hueNames: [
        //% "Indigo"
        qsTrId("Avatar.Color.Indigo"),
        //% "Blue"
        qsTrId("Avatar.Color.Blue"),
        //% "Cyan"
        qsTrId("Avatar.Color.Cyan"),
        //% "Teal"
        qsTrId("Avatar.Color.Teal"),
        //% "Green"
        qsTrId("Avatar.Color.Green"),
        //% "Olive"
        qsTrId("Avatar.Color.Olive"),
        //% "Amber"
        qsTrId("Avatar.Color.Amber"),
        //% "Orange"
        qsTrId("Avatar.Color.Orange"),
        //% "Red"
        qsTrId("Avatar.Color.Red"),
        //% "Purple"
        qsTrId("Avatar.Color.Purple"),
        //% "Violet"
        qsTrId("Avatar.Color.Violet"),
        //% "Slate"
        qsTrId("Avatar.Color.Slate")
    ]

    parent: Overlay.overlay
    anchors.centerIn: parent
    // No taller than the window leaves it, 12 from its top and bottom.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: {
        picker.reset()
        hueGrid.tabStop = Math.max(0, picker.selectedHue)
    }
    onClosed: sheet.dismissed()
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }

    AvatarPickerModel {
        id: picker
        viewModel: sheet.viewModel
    }

    // The generated face of one hue: the heart colours without monogram for
    // the default agent, else the palette entry with the agent's initial.
    component BotFace: AgentBotAvatar {
        property real hue: 0
        readonly property var colors: {
            picker.isDefaultAgent
            return picker.colorsAt(hue)
        }
        iconColor: colors.iconColor
        containerColor: colors.containerColor
        monogram: picker.isDefaultAgent ? "" : picker.monogram
        cornerRadius: -1
        showsContainer: true
    }

    contentItem: ColumnLayout {
        implicitWidth: 320
        spacing: 20

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("Choose Avatar")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }

        // The preview, its buttons and the colours scroll between the title
        // and the buttons when the window is too low for all of them.
        Flickable {
            id: pickerScroll
            objectName: "avatarPickerScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: pickerBody.implicitHeight
            implicitWidth: pickerBody.implicitWidth
            contentWidth: width
            contentHeight: pickerBody.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ColumnLayout {
                id: pickerBody
                width: pickerScroll.width
                spacing: 20

                Item {
                    objectName: "avatarPreview"
                    readonly property string kind: picker.previewKind
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 80
                    implicitHeight: 80
                    VdRoundedImage {
                        objectName: "avatarPreviewLocal"
                        anchors.fill: parent
                        visible: picker.previewKind === "local"
                        source: picker.localPreviewSource
                        cornerRadius: -1
                    }
                    AgentCachedAvatarImage {
                        objectName: "avatarPreviewRemote"
                        anchors.fill: parent
                        visible: picker.previewKind === "remote"
                        url: picker.previewKind === "remote" ? picker.remoteURL : ""
                        size: 80
                        priority: AgentAvatars.High
                        placeholder: previewFace
                        failure: previewFace
                    }
                    Loader {
                        objectName: "avatarPreviewGenerated"
                        anchors.fill: parent
                        visible: picker.previewKind === "generated"
                        sourceComponent: previewFace
                    }
                    Component {
                        id: previewFace
                        BotFace {
                            size: 80
                            hue: picker.currentHue
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.faded(Theme.vdAccent, 0.4)
                    }
                }

                Row {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 12
                    VdButton {
                        objectName: "avatarUpload"
                        variant: VdButton.Secondary
                        iconName: "photo.badge.plus"
                        text: qsTrId("Upload Image")
                        onClicked: if (sheet.imagePicker) sheet.imagePicker.open()
                        PointerCursor {}
                    }
                    VdButton {
                        objectName: "avatarUseBotIcon"
                        variant: VdButton.Secondary
                        iconName: "bot"
                        iconSize: 16
                        text: "Use Bot Icon" // shown as written, not translated
                        onClicked: picker.useBotIcon()
                        PointerCursor {}
                    }
                }

                Text {
                    objectName: "avatarPickError"
                    readonly property var message: picker.pickError
                    visible: typeof message === "string"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: visible ? message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 12
                    color: Theme.vdDestructive
                }

                ColumnLayout {
                    objectName: "avatarColors"
                    visible: !picker.isDefaultAgent
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Theme.vdBorderColor
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Colors")
                        textFormat: Text.PlainText
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                    // The colours are one group of choices and one Tab stop,
                    // the chosen cell; the arrow keys move among them as they
                    // lie, Home and End to the first and the last, choosing
                    // the one they move to.
                    Grid {
                        id: hueGrid
                        Layout.alignment: Qt.AlignHCenter
                        columns: 4
                        columnSpacing: 12
                        rowSpacing: 12
                        property int tabStop: 0
                        // The chosen colour is the stop as the sheet opens
                        // and whenever another is chosen.
                        Connections {
                            target: picker
                            function onChanged() {
                                if (picker.selectedHue >= 0)
                                    hueGrid.tabStop = picker.selectedHue
                            }
                        }
                        function step(from, event) {
                            if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
                                return
                            const count = hueRepeater.count
                            let to = -1
                            switch (event.key) {
                            case Qt.Key_Left: to = from % columns > 0 ? from - 1 : -2; break
                            case Qt.Key_Right: to = from % columns < columns - 1 && from + 1 < count ? from + 1 : -2; break
                            case Qt.Key_Up: to = from - columns >= 0 ? from - columns : -2; break
                            case Qt.Key_Down: to = from + columns < count ? from + columns : -2; break
                            case Qt.Key_Home: to = 0; break
                            case Qt.Key_End: to = count - 1; break
                            default: return
                            }
                            // Handled at an edge too: nothing else moves.
                            // An arrow chooses the colour it moves to, as in
                            // any group of choices.
                            event.accepted = true
                            if (to < 0)
                                return
                            picker.selectHue(to)
                            hueRepeater.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
                        }
                        Repeater {
                            id: hueRepeater
                            model: AgentAvatarPalette.count
                            T.AbstractButton {
                                id: cell
                                required property int index
                                readonly property bool selected: picker.selectedHue === index
                                objectName: "avatarHue_" + index
                                width: 60
                                height: 60
                                // Read as one of a set of choices, named by its
                                // colour, checked while it is the one chosen.
                                // Space and the arrows choose; Return stays the
                                // sheet's Done.
                                readonly property int accessibleRole: Accessible.RadioButton
                                readonly property bool accessibleChecked: cell.selected
                                Accessible.name: sheet.hueNames[cell.index] || ""
                                // Tab stops at the chosen cell of the grid; a
                                // click takes the keyboard on any.
                                focusPolicy: hueGrid.tabStop === cell.index || activeFocus
                                             ? Qt.StrongFocus : Qt.ClickFocus
                                Keys.onPressed: (event) => hueGrid.step(cell.index, event)
                                onClicked: picker.selectHue(index)
                                background: Item {}
                                contentItem: Item {
                                    BotFace {
                                        anchors.fill: parent
                                        size: 60
                                        hue: cell.index
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: width / 2
                                        color: "transparent"
                                        border.width: 2.5
                                        border.color: cell.selected ? Theme.vdAccent : "transparent"
                                    }
                                }
                                VdFocusRing {
                                    shown: cell.visualFocus
                                    targetRadius: cell.width / 2
                                }
                                PointerCursor {}
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            VdButton {
                objectName: "avatarCancel"
                variant: VdButton.Secondary
                text: qsTrId("Cancel")
                onClicked: sheet.close()
                PointerCursor {}
            }
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "avatarDone"
                variant: VdButton.Primary
                text: qsTrId("Done")
                onClicked: sheet.close()
                PointerCursor {}
            }
        }
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: sheet.opened
            onActivated: sheet.close()
        }
    }

    // The default image chooser: the desktop's file chooser (through its
    // portal) for one PNG, JPEG or WebP file; the built-in Qt Quick dialog
    // where the desktop has none.
    FileChooser {
        id: defaultImagePicker
        objectName: "avatarImageChooser"
        title: qsTrId("Choose avatar image")
        filterName: qsTrId("Images")
        mimeTypes: ["image/png", "image/jpeg", "image/webp"]
        window: sheet.parent ? sheet.parent.Window.window : null
        toast: sheet.toast
        onFallbackRequested: {
            imageDialogLoader.active = true
            imageDialogLoader.item.open()
        }
    }
    Loader {
        id: imageDialogLoader
        visible: false
        active: false
        sourceComponent: FileDialog {
            objectName: "avatarImageDialog"
            title: defaultImagePicker.title
            currentFolder: defaultImagePicker.startFolder
            fileMode: FileDialog.OpenFile
            options: FileDialog.DontUseNativeDialog
            nameFilters: [qsTrId("Images") + " (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP)"]
            onAccepted: defaultImagePicker.deliver([selectedFile])
            onRejected: defaultImagePicker.finish()
        }
    }
    Connections {
        target: sheet.imagePicker
        ignoreUnknownSignals: true
        function onChosen(urls) {
            picker.pickImageFile(urls)
        }
    }
}
