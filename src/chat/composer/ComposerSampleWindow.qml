import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.Chat

// A window holding the composer sample page; opened by --composer-sample.
Window {
    objectName: "composerSample"
    title: "Vantor Dadeziz — Composer sample"
    width: 1100
    height: 720
    visible: true
    color: Theme.vdSurface

    ComposerSample {
        anchors.fill: parent
    }
}
