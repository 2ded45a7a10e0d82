import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The release-notes sheet: the controller's pending notes, newest first, and
// "Got it". It shows and hides with the controller's `isPresented`; however
// it closes ("Got it", Return, Escape as in every sheet, or the controller
// hiding it), `dismissed` follows once, and the presenter acknowledges the
// notes then.
VdSheet {
    id: sheet

    // The application's WhatsNewController.
    property WhatsNewController controller: null
    readonly property ReleaseNoteListModel notes: controller ? controller.pending : null

    signal dismissed

    function gotIt() {
        if (controller)
            controller.isPresented = false;
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    height: 460
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    accessibleName: qsTrId("What's New")
    padding: 0
    onClosed: sheet.dismissed()

    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdTextSecondary, 0.2)
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.vdBorderColor
    }

    contentItem: FocusScope {
        focus: true
        Keys.onReturnPressed: sheet.gotIt()
        Keys.onEnterPressed: sheet.gotIt()
        Keys.onEscapePressed: sheet.gotIt()
        // The keyboard stays on "Got it"; the notes scroll under it from the
        // keys too: the arrows by a line, Page Up and Page Down by a page,
        // Home and End to either end.
        Keys.onUpPressed: scrollNotes(-lineStep)
        Keys.onDownPressed: scrollNotes(lineStep)
        Keys.onPressed: (event) => {
            const page = scroller.height - lineStep
            if (event.key === Qt.Key_PageUp)
                scrollNotes(-page)
            else if (event.key === Qt.Key_PageDown)
                scrollNotes(page)
            else if (event.key === Qt.Key_Home)
                scrollNotes(-scroller.contentHeight)
            else if (event.key === Qt.Key_End)
                scrollNotes(scroller.contentHeight)
            else
                return
            event.accepted = true
        }
        readonly property real lineStep: 40
        function scrollNotes(by) {
            const flick = scroller.contentItem as Flickable
            if (!flick)
                return
            const lowest = Math.max(0, flick.contentHeight - flick.height)
            flick.contentY = Math.max(0, Math.min(lowest, flick.contentY + by))
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                objectName: "whatsNewHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 8
                VantorIcon {
                    name: "sparkles"
                    size: 15
                    color: Theme.vdAccent
                }
                Text {
                    text: qsTrId("What's New")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                }
                Item { Layout.fillWidth: true }
            }

            Divider { objectName: "whatsNewTopDivider" }

            ScrollView {
                id: scroller
                objectName: "whatsNewNotes"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                ColumnLayout {
                    width: scroller.availableWidth
                    spacing: 0
                    Item { implicitHeight: 20 }
                    Repeater {
                        model: sheet.notes
                        delegate: ColumnLayout {
                            id: note
                            // ReleaseNoteListModel's roles.
                            required property real build
                            required property string version
                            required property date releaseDate
                            required property var highlights
                            required property int index
                            objectName: "whatsNewNote_" + build
                            Layout.fillWidth: true
                            Layout.leftMargin: 20
                            Layout.rightMargin: 20
                            Layout.topMargin: index > 0 ? 20 : 0
                            spacing: 8
                            RowLayout {
                                spacing: 8
                                Text {
                                    objectName: "whatsNewVersion"
                                    text: note.version
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: Theme.vdTextPrimary
                                }
                                Text {
                                    text: "·"
                                    color: Theme.vdTextSecondary
                                }
                                Text {
                                    objectName: "whatsNewDate"
                                    text: WhatsNewSheetText.noteDate(note.releaseDate)
                                    font.pixelSize: 12
                                    color: Theme.vdTextSecondary
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                Repeater {
                                    model: note.highlights
                                    delegate: RowLayout {
                                        required property string modelData
                                        Layout.fillWidth: true
                                        spacing: 8
                                        Text {
                                            Layout.alignment: Qt.AlignTop
                                            text: "•"
                                            font.pixelSize: 13
                                            color: Theme.vdTextSecondary
                                        }
                                        Text {
                                            objectName: "whatsNewHighlight"
                                            Layout.fillWidth: true
                                            Layout.alignment: Qt.AlignTop
                                            text: parent.modelData
                                            wrapMode: Text.WordWrap
                                            font.pixelSize: 13
                                            color: Theme.vdTextPrimary
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Item { implicitHeight: 20 }
                }
            }

            Divider { objectName: "whatsNewBottomDivider" }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 14
                Layout.bottomMargin: 14
                Item { Layout.fillWidth: true }
                VdButton {
                    objectName: "whatsNewGotIt"
                    variant: VdButton.Secondary
                    text: qsTrId("Got it")
                    onClicked: sheet.gotIt()
                }
            }
        }
    }
}
