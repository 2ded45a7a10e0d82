import QtQuick
import QtQuick.Window

// The heads-up panel's window: frameless, transparent, above the other
// windows and never taking focus (flags set by ZopVoicePopupPanel), sized
// and placed by the popup controller.
Window {
    id: window

    property QtObject popupState: null
    property QtObject uiState: null
    property QtObject controller: null

    readonly property alias view: view

    color: "transparent"

    ZopVoicePopupView {
        id: view
        objectName: "voicePopupView"
        popupState: window.popupState
        uiState: window.uiState
        controller: window.controller
    }
}
