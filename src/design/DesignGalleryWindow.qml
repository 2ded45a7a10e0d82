import QtQuick
import QtQuick.Window
import Vantor.Design

// A window holding the design gallery; opened by the --design-gallery flag.
Window {
    objectName: "designGallery"
    title: "Vantor Dadeziz — Design gallery"
    width: 1500
    height: 960
    visible: true

    DesignGallery {
        anchors.fill: parent
    }
}
