#pragma once

#include "cloud/records/ChannelRecords.h"
#include "core/CloudAgent.h"
#include "design/models/KeyedListModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// The sample sidebar's channels in list order, keyed by id.
class SampleChannelListModel : public design::KeyedRowsModel<Channel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sample sidebar fills its channels")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ChannelIDRole = Qt::UserRole + 1,
        NameRole,
        IsPrivateRole,
        UnreadCountRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const Channel &row) const override { return row.id; }
};

// What one card of the sample agent gallery shows.
struct SampleAgentCard
{
    QString agentID;
    QString name;
    QString role;
    // Empty without a picture.
    QString avatarURL;
    bool isEnabled = false;
    QStringList connectedApps;
    // The name's first user-perceived character, as written.
    QString monogram;

    bool operator==(const SampleAgentCard &) const = default;
};

// The sample gallery's agent cards in list order, keyed by id.
class SampleAgentListModel : public design::KeyedRowsModel<SampleAgentCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sample gallery fills its agents")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AgentIDRole = Qt::UserRole + 1,
        NameRole,
        RoleRole,
        AvatarURLRole,
        IsEnabledRole,
        ConnectedAppsRole,
        MonogramRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const SampleAgentCard &row) const override { return row.agentID; }
};

// The sample channel sidebar's state: four built-in channels and the chosen
// one. Nothing is loaded or stored. GUI thread.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The channels in list order.
    Q_PROPERTY(vantor::app::SampleChannelListModel *channelRows READ channelRows CONSTANT)
    // The chosen channel's id, or null.
    Q_PROPERTY(QVariant selectedChannelID READ selectedChannelIDForViews WRITE
                       setSelectedChannelIDFromView NOTIFY selectedChannelIDChanged)

public:
    explicit SidebarViewModel(QObject *parent = nullptr);

    const QList<Channel> &channels() const { return m_channels; }
    // Always notifies.
    void setChannels(QList<Channel> channels);
    const std::optional<QString> &selectedChannelID() const { return m_selectedChannelID; }
    // Notifies only when the value changes (none and none, or equal ids, do not).
    void setSelectedChannelID(std::optional<QString> id);
    // Chooses the channel with this id.
    Q_INVOKABLE void select(const QString &channelID);

    SampleChannelListModel *channelRows() { return &m_channelRows; }
    QVariant selectedChannelIDForViews() const;
    void setSelectedChannelIDFromView(const QVariant &id);

Q_SIGNALS:
    void channelsChanged();
    void selectedChannelIDChanged();

private:
    QList<Channel> m_channels;
    SampleChannelListModel m_channelRows;
    std::optional<QString> m_selectedChannelID;
};

// The sample agent gallery's state: three built-in agents. GUI thread.
class AgentListViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The agents' cards in list order.
    Q_PROPERTY(vantor::app::SampleAgentListModel *agentRows READ agentRows CONSTANT)

public:
    explicit AgentListViewModel(QObject *parent = nullptr);

    const QList<Agent> &agents() const { return m_agents; }
    // Always notifies.
    void setAgents(QList<Agent> agents);
    SampleAgentListModel *agentRows() { return &m_agentRows; }

Q_SIGNALS:
    void agentsChanged();

private:
    void refreshAgentRows();

    QList<Agent> m_agents;
    SampleAgentListModel m_agentRows;
};

// The texts of the sample views that the locale decides.
class SampleText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A message's time of day ("2:05 PM" in American English, "14:05" in
    // German). `localeName` empty: the user's locale.
    Q_INVOKABLE static QString timeOfDay(const QDateTime &when, const QString &localeName = {});
    // "<completed> of <total> completed", the counts as given.
    Q_INVOKABLE static QString progress(qint64 completed, qint64 total);
    // The first user-perceived character of a name, as written.
    Q_INVOKABLE static QString monogram(const QString &name);
};

} // namespace vantor::app
