import QtQuick

// Whether the local engine is online.
ChannelBadge {
    objectName: "WeComDaemonBadge"
}
