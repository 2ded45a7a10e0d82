import QtQuick
import Vantor.Design

// Rebuilds its content whenever the user's colour theme changes, for content
// that reads a token once rather than through a binding.
Loader {
    id: root
    property Component content: null
    sourceComponent: content

    Connections {
        target: Theme
        function onColorThemeDidChange() {
            root.active = false;
            root.active = true;
        }
    }
}
