import QtQuick
import Vantor.Design

// The content of a settings pane that is not built yet: an empty area the
// real pane takes over.
Item {
    implicitHeight: 240
}
