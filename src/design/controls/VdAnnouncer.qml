import QtQuick

// Tells a screen reader something without moving the keyboard: each
// `announce(text)` shows a notice (an alert when `alert` is set) with the
// text as its name, and the desktop's screen readers read a notice as it
// shows. It takes no room and nothing sees it.
Item {
    id: announcer

    property bool alert: false
    property string spoken: ""

    function announce(text) {
        if (text === "")
            return
        notice.visible = false
        spoken = text
        notice.visible = true
    }

    width: 0
    height: 0

    Item {
        id: notice
        objectName: "vdAnnouncerNotice"
        visible: false
        width: 1
        height: 1
        Accessible.role: announcer.alert ? Accessible.AlertMessage : Accessible.Notification
        Accessible.name: announcer.spoken
    }
}
