import QtQuick

// A linked WeChat account's subscriber state.
ChannelBadge {
    objectName: "WeChatStatusBadge"
}
