import QtQuick
import Vantor.App

// A channel's or an outside service's logo by its image name, `size` points
// square with rounded corners; a name without an image leaves the square
// empty.
IntegrationIconImage {
    id: icon

    property real size: 32

    objectName: "integrationIcon_" + name
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
}
