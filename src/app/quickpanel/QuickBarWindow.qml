import QtQuick
import QtQuick.Window
import Vantor.App

// The quick bar's window: frameless, transparent around the card; the
// controller sizes and places it.
Window {
    id: bar

    property QuickPanelViewModel viewModel: null

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    width: 680
    height: 52
    title: "Vantor Dadeziz"

    QuickPanelView {
        objectName: "quickPanelView"
        viewModel: bar.viewModel
        width: 680
    }
}
