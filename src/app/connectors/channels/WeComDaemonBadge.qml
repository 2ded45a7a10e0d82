import QtQuick
import Vantor.App

// Whether the local engine is online, as the page tells it.
ChannelBadge {
    property IntegrationsPageState page: null

    objectName: "WeComDaemonBadge"
    text: page ? page.daemonBadgeText : ""
    toneName: page ? page.daemonBadgeTone : ""
}
