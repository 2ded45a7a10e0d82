#pragma once

#include "design/models/KeyedListModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One choice of a channel row's menu.
struct ChannelOptionRow
{
    // What a choice hands back (an agent's name, a reply mode), the row's key.
    QString value;
    QString label;
    // Shown but not choosable when false.
    bool choosable = true;
    // The row's present choice.
    bool current = false;

    bool operator==(const ChannelOptionRow &) const = default;
};

// The choices of one channel row's menu, keyed by value.
class ChannelOptionListModel : public design::KeyedRowsModel<ChannelOptionRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills its menus")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ValueRole = Qt::UserRole + 1,
        LabelRole,
        ChoosableRole,
        CurrentRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ChannelOptionRow &row) const override { return row.value; }
};

// The list models a group model's rows own, one a row and key: each is made
// before its row shows, filled in place as the rows change (so a view of it
// keeps its delegates) and deleted once its row has gone.
template<typename Child>
class ChildListModels
{
public:
    explicit ChildListModels(QObject *owner)
        : m_owner(owner)
    {
    }

    Child *at(const QString &key) const { return m_children.value(key); }

    // Before the rows change: every key gets its model, with its rows.
    template<typename Rows>
    void fill(const QString &key, Rows rows)
    {
        Child *&child = m_children[key];
        if (!child)
            child = new Child(m_owner);
        child->setRows(std::move(rows));
    }
    // After: the models of keys no longer listed go.
    void keepOnly(const QSet<QString> &keys)
    {
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (keys.contains(it.key())) {
                ++it;
                continue;
            }
            // A binding may still hold it until the view drops the delegate.
            it.value()->deleteLater();
            it = m_children.erase(it);
        }
    }

private:
    QObject *m_owner;
    QHash<QString, Child *> m_children;
};

// One Slack channel of an opened workspace.
struct SlackChannelRow
{
    // The channel's Slack id, the row's key.
    QString channelId;
    QString name;
    bool isMember = false;
    // A mapping names the channel: the agent picker shows, else "Set agent".
    bool hasAgent = false;
    // The picker's shown entry, empty without a choice.
    QString agentLabel;
    // The picker's agents (value: the agent's name); empty without a mapping.
    QList<ChannelOptionRow> options;

    bool operator==(const SlackChannelRow &) const = default;
};

// An opened workspace's channels, keyed by channel id; each row owns its
// agent picker's options (`options`).
class SlackChannelListModel : public design::KeyedRowsModel<SlackChannelRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills the Slack section")

public:
    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        NameRole,
        IsMemberRole,
        HasAgentRole,
        AgentLabelRole,
        OptionsRole,
    };
    Q_ENUM(Role)

    explicit SlackChannelListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SlackChannelRow> rows);
    ChannelOptionListModel *optionsOf(const QString &channelId) const
    {
        return m_options.at(channelId);
    }

private:
    QString keyOf(const SlackChannelRow &row) const override { return row.channelId; }
    ChildListModels<ChannelOptionListModel> m_options;
};

// One Slack workspace group.
struct SlackWorkspaceRow
{
    // The install's id, the row's key.
    QString workspaceId;
    QString teamName;
    // Its channels came (they load when the group first opens).
    bool loaded = false;
    QList<SlackChannelRow> channels;

    bool operator==(const SlackWorkspaceRow &) const = default;
};

// The Slack section's workspaces in the model's order, keyed by install id;
// each row owns its channels' model (`channels`, with `channelCount`).
class SlackWorkspaceListModel : public design::KeyedRowsModel<SlackWorkspaceRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills the Slack section")

public:
    enum Role {
        WorkspaceIdRole = Qt::UserRole + 1,
        TeamNameRole,
        LoadedRole,
        ChannelsRole,
        ChannelCountRole,
    };
    Q_ENUM(Role)

    explicit SlackWorkspaceListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SlackWorkspaceRow> rows);
    SlackChannelListModel *channelsOf(const QString &workspaceId) const
    {
        return m_channels.at(workspaceId);
    }

private:
    QString keyOf(const SlackWorkspaceRow &row) const override { return row.workspaceId; }
    ChildListModels<SlackChannelListModel> m_channels;
};

// One Lark/Feishu chat of an opened workspace.
struct FeishuChatRow
{
    // The chat's id, the row's key.
    QString chatId;
    QString name;
    // A mapping names the chat: its two menus show, else "Set agent".
    bool hasAgent = false;
    // The reply-mode menu: its width, shown entry and choices (value: the
    // mode; the mentions choice needs the bot's open id).
    int replyMenuWidth = 0;
    QString replyLabel;
    QList<ChannelOptionRow> replyOptions;
    // The agent menu: its shown entry and choices (value: the agent's name).
    QString agentLabel;
    QList<ChannelOptionRow> agentOptions;

    bool operator==(const FeishuChatRow &) const = default;
};

// An opened workspace's chats, keyed by chat id; each row owns its two
// menus' options (`replyOptions`, `agentOptions`).
class FeishuChatListModel : public design::KeyedRowsModel<FeishuChatRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills the Lark/Feishu sections")

public:
    enum Role {
        ChatIdRole = Qt::UserRole + 1,
        NameRole,
        HasAgentRole,
        ReplyMenuWidthRole,
        ReplyLabelRole,
        ReplyOptionsRole,
        AgentLabelRole,
        AgentOptionsRole,
    };
    Q_ENUM(Role)

    explicit FeishuChatListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<FeishuChatRow> rows);
    ChannelOptionListModel *replyOptionsOf(const QString &chatId) const
    {
        return m_replyOptions.at(chatId);
    }
    ChannelOptionListModel *agentOptionsOf(const QString &chatId) const
    {
        return m_agentOptions.at(chatId);
    }

private:
    QString keyOf(const FeishuChatRow &row) const override { return row.chatId; }
    ChildListModels<ChannelOptionListModel> m_replyOptions;
    ChildListModels<ChannelOptionListModel> m_agentOptions;
};

// One Lark/Feishu workspace group.
struct FeishuWorkspaceRow
{
    // The install's id, the row's key.
    QString workspaceId;
    QString appName;
    // Its chats came (they load each time the group opens).
    bool loaded = false;
    QList<FeishuChatRow> chats;

    bool operator==(const FeishuWorkspaceRow &) const = default;
};

// A Lark or Feishu section's workspaces in the model's order, keyed by
// install id; each row owns its chats' model (`chats`, with `chatCount`).
class FeishuWorkspaceListModel : public design::KeyedRowsModel<FeishuWorkspaceRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills the Lark/Feishu sections")

public:
    enum Role {
        WorkspaceIdRole = Qt::UserRole + 1,
        AppNameRole,
        LoadedRole,
        ChatsRole,
        ChatCountRole,
    };
    Q_ENUM(Role)

    explicit FeishuWorkspaceListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<FeishuWorkspaceRow> rows);
    FeishuChatListModel *chatsOf(const QString &workspaceId) const
    {
        return m_chats.at(workspaceId);
    }

private:
    QString keyOf(const FeishuWorkspaceRow &row) const override { return row.workspaceId; }
    ChildListModels<FeishuChatListModel> m_chats;
};

} // namespace vantor::app
