import QtQuick
import Vantor.Design

// Draws a ToastManager's toasts at the top edge of what it covers, oldest at
// the top. Lay it over the window's content; it takes no clicks outside the
// toasts themselves.
Item {
    id: root
    property ToastManager manager: null

    ListView {
        id: list
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, root.width - 40)
        height: contentHeight
        interactive: false
        spacing: 8
        model: root.manager

        delegate: Item {
            id: slot
            required property string toastId
            required property string message
            required property bool isError
            required property string originalText
            required property bool hasDetails
            width: ListView.view ? ListView.view.width : 0
            height: toast.height

            ToastView {
                id: toast
                anchors.horizontalCenter: parent.horizontalCenter
                message: slot.message
                isError: slot.isError
                originalText: slot.originalText
                hasDetails: slot.hasDetails
                maximumWidth: slot.width
                onDismissRequested: root.manager.dismiss(slot.toastId)
                onCopyRequested: root.manager.copy(slot.toastId)
            }
        }

        add: Transition {
            ParallelAnimation {
                NumberAnimation {
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: VdMotion.duration(Theme.toastInMs)
                    easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    property: "y"
                    from: -40
                    duration: VdMotion.duration(Theme.toastInMs)
                    easing.type: Easing.OutQuad
                }
            }
        }
        remove: Transition {
            ParallelAnimation {
                NumberAnimation {
                    property: "opacity"
                    to: 0
                    duration: VdMotion.duration(Theme.toastOutMs)
                    easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    property: "y"
                    to: -40
                    duration: VdMotion.duration(Theme.toastOutMs)
                    easing.type: Easing.OutQuad
                }
            }
        }
        displaced: Transition {
            NumberAnimation {
                property: "y"
                duration: VdMotion.duration(Theme.toastOutMs)
                easing.type: Easing.OutQuad
            }
        }
    }
}
