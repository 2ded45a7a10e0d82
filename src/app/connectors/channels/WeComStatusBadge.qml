import QtQuick

// A WeCom bot's subscriber state, as the cloud reports it.
ChannelBadge {
    objectName: "WeComStatusBadge"
}
