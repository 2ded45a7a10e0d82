#pragma once

#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "cloud/records/ChannelRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
} // namespace vantor

namespace vantor::app {

// The messaging channels' side of the integrations model, a part the model
// owns (`IntegrationsViewModel::channels`). It owns the channels' lists read
// from the cloud (Slack workspaces and their channels, Feishu/Lark installs
// and chats, the Feishu/Lark app, WeCom, WeChat and Teams bots, the LINE
// link) with their loading flags, the agent mappings, the Slack and
// Feishu/Lark authorizations with their waits and return links, the eight
// removals of channel installations, the background polls of the
// connectors pane and the sign-out on a rejected credential. The cloud
// client, the page-wide loading flag, the page's messages, the agents and
// the order of the page load stay the model's: the part reaches them
// through its `Host`; the load's channel lists are the part's.
//
// Who calls it: the integrations model, which forwards every operation and
// property of its own to this part and re-announces its signals, and the
// views through the model. Its tasks hold the part weakly: one still running
// when the part is gone ends without touching anything; the polls and the
// authorization waits are cancelled with it.
class IntegrationsChannels : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<SlackWorkspace> workspaces READ workspaces NOTIFY workspacesChanged)
    Q_PROPERTY(QHash<QUuid, QList<SlackChannelInfo>> channelsByWorkspace READ channelsByWorkspace
                       NOTIFY channelsByWorkspaceChanged)
    Q_PROPERTY(QList<ChannelMapping> channelMappings READ channelMappings NOTIFY
                       channelMappingsChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(QList<FeishuInstall> feishuInstalls READ feishuInstalls NOTIFY feishuInstallsChanged)
    Q_PROPERTY(QHash<QUuid, QList<FeishuChat>> feishuChatsByInstall READ feishuChatsByInstall NOTIFY
                       feishuChatsByInstallChanged)
    Q_PROPERTY(std::optional<QString> connectingFeishuPlatform READ connectingFeishuPlatform NOTIFY
                       connectingFeishuPlatformChanged)
    Q_PROPERTY(QList<FeishuAppInstall> feishuAppInstalls READ feishuAppInstalls NOTIFY
                       feishuAppInstallsChanged)
    Q_PROPERTY(bool isLoadingFeishuApp READ isLoadingFeishuApp NOTIFY isLoadingFeishuAppChanged)
    Q_PROPERTY(QList<WeComInstall> weComInstalls READ weComInstalls NOTIFY weComInstallsChanged)
    Q_PROPERTY(bool isLoadingWeCom READ isLoadingWeCom NOTIFY isLoadingWeComChanged)
    Q_PROPERTY(QList<WeChatInstall> weChatInstalls READ weChatInstalls NOTIFY weChatInstallsChanged)
    Q_PROPERTY(bool isLoadingWeChat READ isLoadingWeChat NOTIFY isLoadingWeChatChanged)
    Q_PROPERTY(QList<TeamsInstall> teamsInstalls READ teamsInstalls NOTIFY teamsInstallsChanged)
    Q_PROPERTY(bool isLoadingTeams READ isLoadingTeams NOTIFY isLoadingTeamsChanged)
    Q_PROPERTY(std::optional<LineLinkStatus> lineLink READ lineLink NOTIFY lineLinkChanged)
    Q_PROPERTY(bool lineUnavailable READ lineUnavailable NOTIFY lineUnavailableChanged)
    Q_PROPERTY(bool lineCheckEnded READ lineCheckEnded NOTIFY lineCheckEndedChanged)

public:
    // What the part asks of the model that owns it; the model outlives it.
    class Host
    {
    public:
        // The cloud client, none while signed out.
        virtual const std::shared_ptr<MorvaneClient> &morvaneClient() const = 0;
        virtual void setIsLoading(bool value) = 0;
        virtual void setError(std::optional<QString> value) = 0;
        virtual void setFailure(const QString &text, const std::exception_ptr &failure) = 0;
        virtual void setSaveMessage(std::optional<QString> value) = 0;
        // The agents the mappings choose from; never fails.
        virtual QCoro::Task<> loadAgents() = 0;
        // The whole page's load, which a return link asks for.
        virtual QCoro::Task<> load() = 0;
        virtual void openInPreferredBrowser(const QUrl &url) = 0;
        // Where the person is: bumped each time they leave the Connectors
        // page; whether they left since `visit` and are not back. A page
        // that is never shown counts as never left.
        virtual quint64 pageVisit() const { return 0; }
        virtual bool leftPageSince(quint64 visit) const
        {
            Q_UNUSED(visit);
            return false;
        }
        // Said quietly to the person away from the page.
        virtual void sayWhileAway(const QString &notice) { Q_UNUSED(notice); }

    protected:
        ~Host() = default;
    };

    // Polls of the authorization waits: one every 3 seconds, 40 at most.
    static constexpr std::chrono::milliseconds oauthPollInterval {3000};
    static constexpr int oauthPollAttempts = 40;
    static constexpr char16_t cloudNotConfiguredText[] =
            u"Morvane Cloud not configured — check Settings";
    static constexpr std::chrono::milliseconds channelPollInterval {12000};

    IntegrationsChannels(Host &host, std::shared_ptr<IntegrationSleeping> sleeper,
                         QObject *parent = nullptr);
    ~IntegrationsChannels() override;

    // ---- Observable state. The lists and maps announce every write; the
    // others only real changes.
    const QList<SlackWorkspace> &workspaces() const { return m_workspaces; }
    void setWorkspaces(QList<SlackWorkspace> value);
    const QHash<QUuid, QList<SlackChannelInfo>> &channelsByWorkspace() const
    {
        return m_channelsByWorkspace;
    }
    void setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value);
    const QList<ChannelMapping> &channelMappings() const { return m_channelMappings; }
    void setChannelMappings(QList<ChannelMapping> value);
    const bool &isConnecting() const { return m_isConnecting; }
    void setIsConnecting(bool value);
    const QList<FeishuInstall> &feishuInstalls() const { return m_feishuInstalls; }
    void setFeishuInstalls(QList<FeishuInstall> value);
    const QHash<QUuid, QList<FeishuChat>> &feishuChatsByInstall() const
    {
        return m_feishuChatsByInstall;
    }
    void setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value);
    const std::optional<QString> &connectingFeishuPlatform() const
    {
        return m_connectingFeishuPlatform;
    }
    void setConnectingFeishuPlatform(std::optional<QString> value);
    const QList<FeishuAppInstall> &feishuAppInstalls() const { return m_feishuAppInstalls; }
    void setFeishuAppInstalls(QList<FeishuAppInstall> value);
    const bool &isLoadingFeishuApp() const { return m_isLoadingFeishuApp; }
    void setIsLoadingFeishuApp(bool value);
    const QList<WeComInstall> &weComInstalls() const { return m_weComInstalls; }
    void setWeComInstalls(QList<WeComInstall> value);
    const bool &isLoadingWeCom() const { return m_isLoadingWeCom; }
    void setIsLoadingWeCom(bool value);
    const QList<WeChatInstall> &weChatInstalls() const { return m_weChatInstalls; }
    void setWeChatInstalls(QList<WeChatInstall> value);
    const bool &isLoadingWeChat() const { return m_isLoadingWeChat; }
    void setIsLoadingWeChat(bool value);
    const QList<TeamsInstall> &teamsInstalls() const { return m_teamsInstalls; }
    void setTeamsInstalls(QList<TeamsInstall> value);
    const bool &isLoadingTeams() const { return m_isLoadingTeams; }
    void setIsLoadingTeams(bool value);
    const std::optional<LineLinkStatus> &lineLink() const { return m_lineLink; }
    void setLineLink(std::optional<LineLinkStatus> value);
    const bool &lineUnavailable() const { return m_lineUnavailable; }
    void setLineUnavailable(bool value);
    // A LINE status check ended without a status (no cloud to ask, or it
    // failed): the row stops saying it is checking.
    bool lineCheckEnded() const { return m_lineCheckEnded; }
    void setLineCheckEnded(bool value);
    // Saves of one mapping answer in any order: each save takes a number,
    // and only the latest one's answer is written back.
    quint64 beginMappingSave(const QUuid &mappingID)
    {
        return m_mappingSaves[mappingID] = ++m_mappingSaveCounter;
    }
    bool isLatestMappingSave(const QUuid &mappingID, quint64 save) const
    {
        return m_mappingSaves.value(mappingID) == save;
    }
    // The list with a change made here (a save's answer, a removal): a list
    // of the cloud's asked for before it came back does not hold it.
    void editChannelMappings(QList<ChannelMapping> value)
    {
        ++m_mappingEdits;
        setChannelMappings(std::move(value));
    }

    // ---- Plain storage.
    const std::optional<IntegrationTaskHandle> &slackPollingTask() const
    {
        return m_slackPollingTask;
    }
    const std::optional<IntegrationTaskHandle> &feishuPollingTask() const
    {
        return m_feishuPollingTask;
    }
    const std::optional<IntegrationTaskHandle> &weComPollingTask() const
    {
        return m_weComPollingTask;
    }
    void setWeComPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weComPollingTask = std::move(task);
    }
    const std::optional<IntegrationTaskHandle> &weChatPollingTask() const
    {
        return m_weChatPollingTask;
    }
    void setWeChatPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weChatPollingTask = std::move(task);
    }

    // ---- Derived values.

    // The mappings of type "teams" exactly that are enabled, in their order.
    QList<ChannelMapping> enabledTeamsMappings() const;

    // ---- Failures.

    // A rejected credential: the WeCom background poll stops, then
    // vdSessionExpired is posted (the root view signs out once, saying
    // why). The lists stay.
    void handleCloudAuthFailure();
    // How many times a refusal of the credential ended the session here.
    quint64 cloudAuthFailures() const { return m_cloudAuthFailures; }
    // The standard channel failure mapping, texts gated by `reportErrors`:
    // 401 and 403 sign out, 429 asks to retry, other statuses below 500 give
    // `shortText`, from 500 `longText`, other failures their description.
    void reportChannelFailure(const std::exception_ptr &failure, const QString &shortText,
                              const QString &longText, bool reportErrors);

    // ---- Refreshes of one channel's list from the cloud: true when the
    // list was stored. Without a cloud client nothing moves. `showLoading`
    // raises the channel's loading flag for the call; `reportErrors` lets a
    // failure reach `error` (a 401 or 403 signs out either way).
    QCoro::Task<bool> refreshWeComBots(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshWeChatAccounts(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshTeamsBots(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshFeishuBots(bool showLoading, bool reportErrors);
    // A 404 marks LINE unavailable, silently; a success clears the mark.
    QCoro::Task<bool> refreshLineLink(bool reportErrors);
    // Every failure is silent, a 401 too.
    QCoro::Task<bool> refreshChannelMappings();

    // ---- The page load's share: the Slack installs, the mappings and the
    // Feishu/Lark installs (a failure keeps that list and says nothing),
    // then the WeCom, Feishu/Lark app and Teams bots, silently. True when it
    // ran to its end; false without a cloud client, when the part went, or
    // when a later call started, whose answers are then the ones kept: an
    // earlier call's answers arriving late write nothing.
    QCoro::Task<bool> loadChannelLists();
    // What the last list load said when the cloud gave none of the
    // connections' lists (Slack's and Feishu/Lark's installs, the channel
    // mappings): what failed and why; none once a load has read one.
    const std::optional<QString> &listLoadFailure() const { return m_listLoadFailure; }

    // ---- The authorizations in the browser: the cloud's consent address
    // goes to the opener (an absolute https address, or http to this machine
    // only), and a wait polls the installs until one is new or authorized
    // again. A new start ends the earlier wait first.
    QCoro::Task<> startSlackOAuth(std::optional<QString> team = std::nullopt);
    QCoro::Task<> startFeishuOAuth(std::optional<QString> platform = std::nullopt);
    // The return links ("quillmar://slack...", "quillmar://feishu...") stop
    // that provider's wait, end its connecting state and reload the page;
    // a Slack link with status "error" and a printable error code of at
    // most 64 characters shows that code's text instead and reloads
    // nothing, whether a wait still ran or not.
    QCoro::Task<> handleSlackOAuthCallback(QUrl url);
    QCoro::Task<> handleFeishuOAuthCallback(QUrl url = {});
    // Whether an authorization start's address may go to the browser.
    static bool isOpenableOAuthURL(const QUrl &url);

    // ---- The background polls of the connectors pane.

    // The connectors pane on screen: a WeCom and a WeChat poll (a refresh,
    // then 12 seconds on the sleeper's clock, until cancelled), each started
    // only when none runs and a cloud client is set.
    void startChannelPolling();
    // The two authorization waits (their flags drop) and the two background
    // polls stop.
    void stopChannelPolling();

    // ---- Slack channels, Feishu/Lark chats and their agent mappings.

    // The installs, the mappings and every channel list loaded so far (with
    // the cloud's refresh), then the agents; true when every cloud call
    // succeeded. Raises `isLoading`; never writes `error`.
    QCoro::Task<bool> refreshSlack();
    // A 404 or 410 drops the workspace / install and its list silently;
    // other failures go to `error`.
    QCoro::Task<> loadSlackChannels(QUuid workspaceID, bool refresh);
    QCoro::Task<> loadFeishuChats(QUuid installID);
    // Updates the channel's first mapping, else creates one ("#" + name,
    // the workspace as install id); always enabled.
    QCoro::Task<> saveSlackChannelMapping(QUuid workspaceID, QString channelID, QString channelName,
                                          QString agentName);
    // The same for a chat (its name as it is). Without a stored bot open id
    // "mention_only" is sent as "all".
    QCoro::Task<> saveFeishuChatMapping(QUuid installID, QString chatID, QString chatName,
                                        QString agentName, QString replyMode);
    // The first mapping naming the channel / chat decides, whatever its type.
    std::optional<QString> agentNameForSlackChannel(const QString &channelID) const;
    std::optional<QString> agentNameForFeishuChat(const QString &chatID) const;
    // "mention_only" without a mapping or mode.
    QString replyModeForFeishuChat(const QString &chatID) const;

    // ---- Removals of channel installations. Each deletes in the cloud,
    // updates the local list, reloads what its channel needs and sets its
    // notice; an install the cloud no longer has leaves quietly.
    QCoro::Task<> deleteFeishuAppInstall(QUuid id);
    QCoro::Task<> disconnectSlackWorkspace(QUuid id);
    QCoro::Task<> disconnectFeishuInstall(QUuid id);
    QCoro::Task<> deleteWeComBot(QUuid id);
    QCoro::Task<> disconnectWeChatAccount(QUuid id);
    QCoro::Task<> deleteTeamsBot(QUuid id);
    QCoro::Task<> disconnectTeamsConversation(QUuid id);
    QCoro::Task<> disconnectLine();

Q_SIGNALS:
    void workspacesChanged();
    void channelsByWorkspaceChanged();
    void channelMappingsChanged();
    void isConnectingChanged();
    void feishuInstallsChanged();
    void feishuChatsByInstallChanged();
    void connectingFeishuPlatformChanged();
    void feishuAppInstallsChanged();
    void isLoadingFeishuAppChanged();
    void weComInstallsChanged();
    void isLoadingWeComChanged();
    void weChatInstallsChanged();
    void isLoadingWeChatChanged();
    void teamsInstallsChanged();
    void isLoadingTeamsChanged();
    void lineLinkChanged();
    void lineUnavailableChanged();
    void lineCheckEndedChanged();
    void listLoadFailureChanged();

private:
    void setListLoadFailure(std::optional<QString> failure);
    enum class OAuthProvider { slack, feishu };
    struct InstallSnapshot
    {
        QSet<QUuid> knownInstallIDs;
        // Every date an id had: a list that repeats an id is still read.
        QHash<QUuid, QList<QDateTime>> updatedAtBefore;
    };
    template<typename Install>
    static InstallSnapshot snapshotOf(const QList<Install> &installs);
    template<typename Install>
    static bool hasChangedInstall(const QList<Install> &installs, const InstallSnapshot &snapshot);
    QCoro::Task<> startOAuth(OAuthProvider provider, std::optional<QString> argument);
    QCoro::Task<> waitForSlackOAuth(std::shared_ptr<MorvaneClient> client,
                                    IntegrationTaskHandle task, InstallSnapshot snapshot);
    QCoro::Task<> waitForFeishuOAuth(std::shared_ptr<MorvaneClient> client,
                                     IntegrationTaskHandle task, InstallSnapshot snapshot);
    template<typename Install>
    QCoro::Task<bool> refreshInstalls(QCoro::Task<QList<Install>> (MorvaneClient::*call)(),
                                      void (IntegrationsChannels::*store)(QList<Install>),
                                      void (IntegrationsChannels::*setLoading)(bool),
                                      bool newestFirst, QString shortText, QString longText,
                                      bool showLoading, bool reportErrors);
    QCoro::Task<> pollChannelInstalls(IntegrationTaskHandle task, bool weCom);
    QCoro::Task<QList<ChannelMapping>> currentChannelMappings(std::shared_ptr<MorvaneClient> cloud);

    Host &m_host;
    const std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    QList<SlackWorkspace> m_workspaces {};
    QHash<QUuid, QList<SlackChannelInfo>> m_channelsByWorkspace {};
    QList<ChannelMapping> m_channelMappings {};
    bool m_isConnecting = false;
    QList<FeishuInstall> m_feishuInstalls {};
    QHash<QUuid, QList<FeishuChat>> m_feishuChatsByInstall {};
    std::optional<QString> m_connectingFeishuPlatform {};
    QList<FeishuAppInstall> m_feishuAppInstalls {};
    bool m_isLoadingFeishuApp = false;
    QList<WeComInstall> m_weComInstalls {};
    bool m_isLoadingWeCom = false;
    QList<WeChatInstall> m_weChatInstalls {};
    bool m_isLoadingWeChat = false;
    QList<TeamsInstall> m_teamsInstalls {};
    bool m_isLoadingTeams = false;
    std::optional<LineLinkStatus> m_lineLink {};
    bool m_lineUnavailable = false;
    bool m_lineCheckEnded = false;
    // Counts the page loads' shares; a call whose number is no longer the
    // latest stops at its next answer.
    quint64 m_channelListLoadGeneration = 0;
    std::optional<QString> m_listLoadFailure;
    QHash<QUuid, quint64> m_mappingSaves;
    quint64 m_mappingSaveCounter = 0;
    quint64 m_mappingEdits = 0;
    std::optional<IntegrationTaskHandle> m_slackPollingTask;
    std::optional<IntegrationTaskHandle> m_feishuPollingTask;
    std::optional<IntegrationTaskHandle> m_weComPollingTask;
    quint64 m_cloudAuthFailures = 0;
    std::optional<IntegrationTaskHandle> m_weChatPollingTask;
};

} // namespace vantor::app
