#pragma once

#include "cloud/records/ChannelRecords.h"
#include "core/CloudAgent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// The sample channel sidebar's state: four built-in channels and the chosen
// one. Nothing is loaded or stored. GUI thread.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Maps of id, name, isPrivate, unreadCount, in list order.
    Q_PROPERTY(QVariantList channels READ channelsForViews NOTIFY channelsChanged)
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

    QVariantList channelsForViews() const;
    QVariant selectedChannelIDForViews() const;
    void setSelectedChannelIDFromView(const QVariant &id);

Q_SIGNALS:
    void channelsChanged();
    void selectedChannelIDChanged();

private:
    QList<Channel> m_channels;
    std::optional<QString> m_selectedChannelID;
};

// The sample agent gallery's state: three built-in agents. GUI thread.
class AgentListViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Maps of id, name, role, avatarURL (absent without one), isEnabled,
    // connectedApps and monogram (the name's first character, as written).
    Q_PROPERTY(QVariantList agents READ agentsForViews NOTIFY agentsChanged)

public:
    explicit AgentListViewModel(QObject *parent = nullptr);

    const QList<Agent> &agents() const { return m_agents; }
    // Always notifies.
    void setAgents(QList<Agent> agents);
    QVariantList agentsForViews() const;

Q_SIGNALS:
    void agentsChanged();

private:
    QList<Agent> m_agents;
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
