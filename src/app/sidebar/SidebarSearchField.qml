import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The sidebar's search field: the magnifying glass, the text (the model's
// search text, both ways) and, while there is text, the clear button. Its
// focus is written to the sidebar's `isSearchFocused`; Return does nothing.
// Escape clears it, as the desktop's search fields clear on Escape; an empty
// field lets Escape through.
Rectangle {
    id: field

    property DaemonSidebar view: null
    readonly property alias input: input

    implicitHeight: Math.max(input.implicitHeight, 16) + 14
    radius: 6
    color: Theme.vdSurfaceSecondary
    clip: true

    // The keyboard in the field shows as on every control: the ring, inside
    // the field's edge (the field clips what lies outside it).
    VdFocusRing {
        target: field
        shown: input.activeFocus
        targetRadius: field.radius
        gap: -2
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        VantorIcon {
            name: "magnifyingglass"
            size: 12
            color: Theme.vdTextSecondary
        }
        TextField {
            id: input
            objectName: "sidebarSearchInput"
            Layout.fillWidth: true
            padding: 0
            background: null
            placeholderText: qsTrId("Search tasks")
            Accessible.name: placeholderText
            Accessible.searchEdit: true
            placeholderTextColor: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.8),
                                                     field.color)
            color: Theme.vdTextPrimary
            selectionColor: Theme.faded(Theme.vdAccent, 0.35)
            font.pixelSize: 13
            text: field.view ? field.view.searchQuery : ""
            onTextEdited: if (field.view) field.view.searchQuery = text
            onActiveFocusChanged: if (field.view) field.view.isSearchFocused = activeFocus
            // The sidebar's focus state both ways: letting go of it there
            // takes the focus from the field.
            Connections {
                target: field.view
                function onIsSearchFocusedChanged() {
                    if (!field.view.isSearchFocused && input.activeFocus)
                        input.focus = false
                    else if (field.view.isSearchFocused && !input.activeFocus)
                        input.forceActiveFocus()
                }
            }
            // Claimed before a page's own Escape (an editor's Back) while
            // there is text to clear.
            Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                                                              && input.text !== ""
            Keys.onEscapePressed: event => {
                event.accepted = input.text !== ""
                if (event.accepted && field.view)
                    field.view.searchQuery = ""
            }
            Keys.onReturnPressed: event => event.accepted = true
            Keys.onEnterPressed: event => event.accepted = true
        }
        Item {
            objectName: "sidebarSearchClear"
            visible: input.text !== ""
            implicitWidth: 14
            implicitHeight: 14
            VantorIcon {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 11
                color: Theme.vdTextSecondary
            }
            PointerCursor {}
            VdClickable {
                anchors.fill: parent
                anchors.margins: -3
                accessibleName: qsTrId("Clear")
                onClicked: if (field.view) field.view.searchQuery = ""
            }
        }
    }
}
