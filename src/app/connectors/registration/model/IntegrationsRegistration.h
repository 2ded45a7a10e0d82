#pragma once

#include "app/connectors/core/APIErrorBody.h"
#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "cloud/records/ChannelRecords.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
} // namespace vantor

namespace vantor::app {

// The registrations' side of the integrations model, a part the model owns
// (`IntegrationsViewModel::registration`). It owns the registration forms of
// the WeCom bots, the Feishu/Lark apps and the Teams bots with their field
// errors (chosen by the cloud's error bodies), the connect sheets' state and
// codes (the WeChat QR login, the LINE pairing code, the Teams binding code)
// with their polls and deadlines, and the presenting and closing of those
// sheets. The channels' lists it adds to, the mappings a Teams binding
// watches, the cloud client, the agents and the page's messages are not its
// own: the part reaches them through its `Host`.
//
// Who calls it: the integrations model, which forwards every operation and
// property of its own to this part and re-announces its signals, and the
// views through the model. Its tasks hold the part weakly: one still running
// when the part is gone ends without touching anything; its polls are
// cancelled with it.
class IntegrationsRegistration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int feishuAppRegistrationStep READ feishuAppRegistrationStep NOTIFY
                       feishuAppRegistrationStepChanged)
    Q_PROPERTY(bool isRegisteringFeishuApp READ isRegisteringFeishuApp NOTIFY
                       isRegisteringFeishuAppChanged)
    Q_PROPERTY(std::optional<QString> feishuAppRegistrationChannel READ feishuAppRegistrationChannel
                       NOTIFY feishuAppRegistrationChannelChanged)
    Q_PROPERTY(QString feishuAppId READ feishuAppId NOTIFY feishuAppIdChanged)
    Q_PROPERTY(QString feishuAppSecret READ feishuAppSecret NOTIFY feishuAppSecretChanged)
    Q_PROPERTY(QString feishuAppDisplayName READ feishuAppDisplayName NOTIFY
                       feishuAppDisplayNameChanged)
    Q_PROPERTY(QString feishuAppAgentName READ feishuAppAgentName NOTIFY feishuAppAgentNameChanged)
    Q_PROPERTY(std::optional<QString> feishuAppIdError READ feishuAppIdError NOTIFY
                       feishuAppIdErrorChanged)
    Q_PROPERTY(std::optional<QString> feishuAppSecretError READ feishuAppSecretError NOTIFY
                       feishuAppSecretErrorChanged)
    Q_PROPERTY(std::optional<QString> feishuAppFormError READ feishuAppFormError NOTIFY
                       feishuAppFormErrorChanged)
    Q_PROPERTY(std::optional<FeishuAppInstall> feishuAppViewingInstall READ feishuAppViewingInstall
                       NOTIFY feishuAppViewingInstallChanged)
    Q_PROPERTY(bool isRegisteringWeCom READ isRegisteringWeCom NOTIFY isRegisteringWeComChanged)
    Q_PROPERTY(bool isShowingWeComRegistration READ isShowingWeComRegistration NOTIFY
                       isShowingWeComRegistrationChanged)
    Q_PROPERTY(QString weComBotId READ weComBotId NOTIFY weComBotIdChanged)
    Q_PROPERTY(QString weComBotSecret READ weComBotSecret NOTIFY weComBotSecretChanged)
    Q_PROPERTY(QString weComDisplayName READ weComDisplayName NOTIFY weComDisplayNameChanged)
    Q_PROPERTY(QString weComAgentName READ weComAgentName NOTIFY weComAgentNameChanged)
    Q_PROPERTY(std::optional<QString> weComBotIdError READ weComBotIdError NOTIFY
                       weComBotIdErrorChanged)
    Q_PROPERTY(std::optional<QString> weComBotSecretError READ weComBotSecretError NOTIFY
                       weComBotSecretErrorChanged)
    Q_PROPERTY(std::optional<QString> weComAgentNameError READ weComAgentNameError NOTIFY
                       weComAgentNameErrorChanged)
    Q_PROPERTY(
            std::optional<QString> weComFormError READ weComFormError NOTIFY weComFormErrorChanged)
    Q_PROPERTY(bool isShowingWeChatConnect READ isShowingWeChatConnect NOTIFY
                       isShowingWeChatConnectChanged)
    Q_PROPERTY(std::optional<WeChatQRStartResponse> weChatQR READ weChatQR NOTIFY weChatQRChanged)
    Q_PROPERTY(bool isConnectingWeChat READ isConnectingWeChat NOTIFY isConnectingWeChatChanged)
    Q_PROPERTY(bool weChatScanned READ weChatScanned NOTIFY weChatScannedChanged)
    Q_PROPERTY(bool weChatConnected READ weChatConnected NOTIFY weChatConnectedChanged)
    Q_PROPERTY(
            bool weChatConnectExpired READ weChatConnectExpired NOTIFY weChatConnectExpiredChanged)
    Q_PROPERTY(std::optional<QString> weChatConnectError READ weChatConnectError NOTIFY
                       weChatConnectErrorChanged)
    Q_PROPERTY(QString weChatAgentName READ weChatAgentName NOTIFY weChatAgentNameChanged)
    Q_PROPERTY(QString weChatConnectedAgentName READ weChatConnectedAgentName NOTIFY
                       weChatConnectedAgentNameChanged)
    Q_PROPERTY(bool isShowingTeamsConnect READ isShowingTeamsConnect NOTIFY
                       isShowingTeamsConnectChanged)
    Q_PROPERTY(std::optional<TeamsBindingCode> teamsBindingCode READ teamsBindingCode NOTIFY
                       teamsBindingCodeChanged)
    Q_PROPERTY(bool isGeneratingTeamsCode READ isGeneratingTeamsCode NOTIFY
                       isGeneratingTeamsCodeChanged)
    Q_PROPERTY(std::optional<QString> teamsConnectError READ teamsConnectError NOTIFY
                       teamsConnectErrorChanged)
    Q_PROPERTY(QString teamsBindAgentName READ teamsBindAgentName NOTIFY teamsBindAgentNameChanged)
    Q_PROPERTY(bool isShowingTeamsRegistration READ isShowingTeamsRegistration NOTIFY
                       isShowingTeamsRegistrationChanged)
    Q_PROPERTY(bool isRegisteringTeams READ isRegisteringTeams NOTIFY isRegisteringTeamsChanged)
    Q_PROPERTY(QString teamsAppId READ teamsAppId NOTIFY teamsAppIdChanged)
    Q_PROPERTY(QString teamsAppPassword READ teamsAppPassword NOTIFY teamsAppPasswordChanged)
    Q_PROPERTY(QString teamsDisplayName READ teamsDisplayName NOTIFY teamsDisplayNameChanged)
    Q_PROPERTY(std::optional<QString> teamsAppIdError READ teamsAppIdError NOTIFY
                       teamsAppIdErrorChanged)
    Q_PROPERTY(std::optional<QString> teamsAppPasswordError READ teamsAppPasswordError NOTIFY
                       teamsAppPasswordErrorChanged)
    Q_PROPERTY(
            std::optional<QString> teamsFormError READ teamsFormError NOTIFY teamsFormErrorChanged)
    Q_PROPERTY(
            std::optional<LinePairResponse> linePairing READ linePairing NOTIFY linePairingChanged)
    Q_PROPERTY(
            bool isShowingLineConnect READ isShowingLineConnect NOTIFY isShowingLineConnectChanged)
    Q_PROPERTY(bool isPairingLine READ isPairingLine NOTIFY isPairingLineChanged)
    Q_PROPERTY(std::optional<QString> lineConnectError READ lineConnectError NOTIFY
                       lineConnectErrorChanged)
    Q_PROPERTY(QString lineAgentName READ lineAgentName NOTIFY lineAgentNameChanged)

public:
    // What the part asks of the model that owns it; the model outlives it.
    class Host
    {
    public:
        // The cloud client, none while signed out.
        virtual const std::shared_ptr<MorvaneClient> &morvaneClient() const = 0;
        virtual void setError(std::optional<QString> value) = 0;
        virtual void setSaveMessage(std::optional<QString> value) = 0;
        // A rejected credential: signs out.
        virtual void handleCloudAuthFailure() = 0;
        // The agents the sheets choose from; never fails.
        virtual QCoro::Task<> loadAgents() = 0;
        // The channels' lists a registration or connection adds to.
        virtual QCoro::Task<bool> refreshWeComBots(bool showLoading, bool reportErrors) = 0;
        virtual QCoro::Task<bool> refreshWeChatAccounts(bool showLoading, bool reportErrors) = 0;
        virtual QCoro::Task<bool> refreshTeamsBots(bool showLoading, bool reportErrors) = 0;
        virtual QCoro::Task<bool> refreshFeishuBots(bool showLoading, bool reportErrors) = 0;
        virtual const QList<WeChatInstall> &weChatInstalls() const = 0;
        virtual void setWeChatInstalls(QList<WeChatInstall> value) = 0;
        virtual void setLineLink(std::optional<LineLinkStatus> value) = 0;
        virtual void setLineUnavailable(bool value) = 0;
        // The mappings, which a Teams binding is waited for in.
        virtual void setChannelMappings(QList<ChannelMapping> value) = 0;
        virtual QList<ChannelMapping> enabledTeamsMappings() const = 0;

    protected:
        ~Host() = default;
    };

    IntegrationsRegistration(Host &host, std::shared_ptr<IntegrationSleeping> sleeper,
                             QObject *parent = nullptr);
    ~IntegrationsRegistration() override;

    // ---- Observable state. The WeChat code announces every write; the
    // others only real changes.
    const int &feishuAppRegistrationStep() const { return m_feishuAppRegistrationStep; }
    void setFeishuAppRegistrationStep(int value);
    const bool &isRegisteringFeishuApp() const { return m_isRegisteringFeishuApp; }
    void setIsRegisteringFeishuApp(bool value);
    const std::optional<QString> &feishuAppRegistrationChannel() const
    {
        return m_feishuAppRegistrationChannel;
    }
    void setFeishuAppRegistrationChannel(std::optional<QString> value);
    const QString &feishuAppId() const { return m_feishuAppId; }
    void setFeishuAppId(QString value);
    const QString &feishuAppSecret() const { return m_feishuAppSecret; }
    void setFeishuAppSecret(QString value);
    const QString &feishuAppDisplayName() const { return m_feishuAppDisplayName; }
    void setFeishuAppDisplayName(QString value);
    const QString &feishuAppAgentName() const { return m_feishuAppAgentName; }
    void setFeishuAppAgentName(QString value);
    const std::optional<QString> &feishuAppIdError() const { return m_feishuAppIdError; }
    void setFeishuAppIdError(std::optional<QString> value);
    const std::optional<QString> &feishuAppSecretError() const { return m_feishuAppSecretError; }
    void setFeishuAppSecretError(std::optional<QString> value);
    const std::optional<QString> &feishuAppFormError() const { return m_feishuAppFormError; }
    void setFeishuAppFormError(std::optional<QString> value);
    const std::optional<FeishuAppInstall> &feishuAppViewingInstall() const
    {
        return m_feishuAppViewingInstall;
    }
    void setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value);
    const bool &isRegisteringWeCom() const { return m_isRegisteringWeCom; }
    void setIsRegisteringWeCom(bool value);
    const bool &isShowingWeComRegistration() const { return m_isShowingWeComRegistration; }
    void setIsShowingWeComRegistration(bool value);
    const QString &weComBotId() const { return m_weComBotId; }
    void setWeComBotId(QString value);
    const QString &weComBotSecret() const { return m_weComBotSecret; }
    void setWeComBotSecret(QString value);
    const QString &weComDisplayName() const { return m_weComDisplayName; }
    void setWeComDisplayName(QString value);
    const QString &weComAgentName() const { return m_weComAgentName; }
    void setWeComAgentName(QString value);
    const std::optional<QString> &weComBotIdError() const { return m_weComBotIdError; }
    void setWeComBotIdError(std::optional<QString> value);
    const std::optional<QString> &weComBotSecretError() const { return m_weComBotSecretError; }
    void setWeComBotSecretError(std::optional<QString> value);
    const std::optional<QString> &weComAgentNameError() const { return m_weComAgentNameError; }
    void setWeComAgentNameError(std::optional<QString> value);
    const std::optional<QString> &weComFormError() const { return m_weComFormError; }
    void setWeComFormError(std::optional<QString> value);
    const bool &isShowingWeChatConnect() const { return m_isShowingWeChatConnect; }
    void setIsShowingWeChatConnect(bool value);
    const std::optional<WeChatQRStartResponse> &weChatQR() const { return m_weChatQR; }
    void setWeChatQR(std::optional<WeChatQRStartResponse> value);
    const bool &isConnectingWeChat() const { return m_isConnectingWeChat; }
    void setIsConnectingWeChat(bool value);
    const bool &weChatScanned() const { return m_weChatScanned; }
    void setWeChatScanned(bool value);
    const bool &weChatConnected() const { return m_weChatConnected; }
    void setWeChatConnected(bool value);
    const bool &weChatConnectExpired() const { return m_weChatConnectExpired; }
    void setWeChatConnectExpired(bool value);
    const std::optional<QString> &weChatConnectError() const { return m_weChatConnectError; }
    void setWeChatConnectError(std::optional<QString> value);
    const QString &weChatAgentName() const { return m_weChatAgentName; }
    void setWeChatAgentName(QString value);
    const QString &weChatConnectedAgentName() const { return m_weChatConnectedAgentName; }
    void setWeChatConnectedAgentName(QString value);
    const bool &isShowingTeamsConnect() const { return m_isShowingTeamsConnect; }
    void setIsShowingTeamsConnect(bool value);
    const std::optional<TeamsBindingCode> &teamsBindingCode() const { return m_teamsBindingCode; }
    void setTeamsBindingCode(std::optional<TeamsBindingCode> value);
    const bool &isGeneratingTeamsCode() const { return m_isGeneratingTeamsCode; }
    void setIsGeneratingTeamsCode(bool value);
    const std::optional<QString> &teamsConnectError() const { return m_teamsConnectError; }
    void setTeamsConnectError(std::optional<QString> value);
    const QString &teamsBindAgentName() const { return m_teamsBindAgentName; }
    void setTeamsBindAgentName(QString value);
    const bool &isShowingTeamsRegistration() const { return m_isShowingTeamsRegistration; }
    void setIsShowingTeamsRegistration(bool value);
    const bool &isRegisteringTeams() const { return m_isRegisteringTeams; }
    void setIsRegisteringTeams(bool value);
    const QString &teamsAppId() const { return m_teamsAppId; }
    void setTeamsAppId(QString value);
    const QString &teamsAppPassword() const { return m_teamsAppPassword; }
    void setTeamsAppPassword(QString value);
    const QString &teamsDisplayName() const { return m_teamsDisplayName; }
    void setTeamsDisplayName(QString value);
    const std::optional<QString> &teamsAppIdError() const { return m_teamsAppIdError; }
    void setTeamsAppIdError(std::optional<QString> value);
    const std::optional<QString> &teamsAppPasswordError() const { return m_teamsAppPasswordError; }
    void setTeamsAppPasswordError(std::optional<QString> value);
    const std::optional<QString> &teamsFormError() const { return m_teamsFormError; }
    void setTeamsFormError(std::optional<QString> value);
    const std::optional<LinePairResponse> &linePairing() const { return m_linePairing; }
    void setLinePairing(std::optional<LinePairResponse> value);
    const bool &isShowingLineConnect() const { return m_isShowingLineConnect; }
    void setIsShowingLineConnect(bool value);
    const bool &isPairingLine() const { return m_isPairingLine; }
    void setIsPairingLine(bool value);
    const std::optional<QString> &lineConnectError() const { return m_lineConnectError; }
    void setLineConnectError(std::optional<QString> value);
    const QString &lineAgentName() const { return m_lineAgentName; }
    void setLineAgentName(QString value);
    // ---- Plain storage.
    const std::optional<IntegrationTaskHandle> &lineLinkPollTask() const
    {
        return m_lineLinkPollTask;
    }
    const std::optional<IntegrationTaskHandle> &teamsBindPollTask() const
    {
        return m_teamsBindPollTask;
    }
    const std::optional<IntegrationTaskHandle> &weChatConnectPollTask() const
    {
        return m_weChatConnectPollTask;
    }
    void setLineLinkPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_lineLinkPollTask = std::move(task);
    }
    void setTeamsBindPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_teamsBindPollTask = std::move(task);
    }
    void setWeChatConnectPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weChatConnectPollTask = std::move(task);
    }
    // Deadlines in milliseconds of the sleeper's monotonic clock.
    const std::optional<qint64> &linePairDeadline() const { return m_linePairDeadline; }
    void setLinePairDeadline(std::optional<qint64> deadline)
    {
        m_linePairDeadline = std::move(deadline);
    }
    const std::optional<qint64> &teamsBindDeadline() const { return m_teamsBindDeadline; }
    int teamsConversationCountAtMint() const { return m_teamsConversationCountAtMint; }
    // The enabled Teams mapping ids noted when the current code was asked for.
    const QSet<QUuid> &teamsMappingIDsAtMint() const { return m_teamsMappingIDsAtMint; }

    // ---- Closing the sheets: the sheet's poll stops first, its state
    // clears, its showing flag drops last.
    void dismissLineConnect();
    void dismissTeamsConnect();
    void dismissWeChatConnect();
    void dismissWeComRegistration();
    void closeFeishuAppRegistration();
    void dismissTeamsRegistration();
    // The Feishu/Lark form back to its first step, empty, unless a
    // registration sheet is still open.
    void resetFeishuAppForm();
    // The QR wait, the LINE link and the Teams binding polls stop.
    void stopPolls();

    // ---- Registering bots and apps (the secret and password never stay in
    // the form once a request used them; failures land on fields, the form
    // or the banner by status). Cancel does not stop a request on its way:
    // when the sheet was closed before the answer, a registration the cloud
    // made shows in its section with its notice, and a failure says nothing
    // (the form it belonged to is gone).
    QCoro::Task<> registerWeComBot();
    QCoro::Task<> registerFeishuApp();
    QCoro::Task<> registerTeamsBot();
    bool canRegisterWeCom() const;
    // The trimmed app id and secret are not empty and no registration runs.
    bool canRegisterFeishuApp() const;
    // The Teams sheet's Register: App ID and password non-blank once
    // trimmed, and no request running.
    bool canRegisterTeams() const;

    // The cloud's error body of a failed call; all members absent for a body
    // that does not decode.
    static APIErrorBody decodeAPIErrorBody(const QString &text);
    static QString fieldErrorMessage(const QString &field, const std::optional<QString> &code);
    static bool isWeComBotIdConflict(const APIErrorBody &body, const QString &text);
    static bool isFeishuAppIdConflict(const APIErrorBody &body);

    // ---- The WeChat QR login, the LINE pairing code and the Teams binding
    // code, with their polls.
    QCoro::Task<> connectWeChat();
    QCoro::Task<> startWeChatQR();
    void startWeChatConnectPoll();
    enum class QRPollOutcome { stop, proceed, failure };
    QCoro::Task<QRPollOutcome> pollWeChatQRStatus(QString sessionKey);
    QCoro::Task<> startLinePairing();
    QCoro::Task<bool> pollLineLink();
    QCoro::Task<> generateTeamsBindingCode();
    QCoro::Task<bool> pollTeamsBinding();
    // Milliseconds of the sleeper's monotonic clock, which the deadlines use.
    qint64 monotonicNowMs() const;

    // ---- Presenting the connect and registration sheets.
    void presentWeComRegistration();
    void presentTeamsRegistration();
    QCoro::Task<> presentWeChatConnect();
    QCoro::Task<> presentLineConnect();
    QCoro::Task<> presentTeamsConnect();
    void presentFeishuAppRegistration(std::optional<QString> channel);
    void presentFeishuAppInstall(const FeishuAppInstall &install);

Q_SIGNALS:
    void feishuAppRegistrationStepChanged();
    void isRegisteringFeishuAppChanged();
    void feishuAppRegistrationChannelChanged();
    void feishuAppIdChanged();
    void feishuAppSecretChanged();
    void feishuAppDisplayNameChanged();
    void feishuAppAgentNameChanged();
    void feishuAppIdErrorChanged();
    void feishuAppSecretErrorChanged();
    void feishuAppFormErrorChanged();
    void feishuAppViewingInstallChanged();
    void isRegisteringWeComChanged();
    void isShowingWeComRegistrationChanged();
    void weComBotIdChanged();
    void weComBotSecretChanged();
    void weComDisplayNameChanged();
    void weComAgentNameChanged();
    void weComBotIdErrorChanged();
    void weComBotSecretErrorChanged();
    void weComAgentNameErrorChanged();
    void weComFormErrorChanged();
    void isShowingWeChatConnectChanged();
    void weChatQRChanged();
    void isConnectingWeChatChanged();
    void weChatScannedChanged();
    void weChatConnectedChanged();
    void weChatConnectExpiredChanged();
    void weChatConnectErrorChanged();
    void weChatAgentNameChanged();
    void weChatConnectedAgentNameChanged();
    void isShowingTeamsConnectChanged();
    void teamsBindingCodeChanged();
    void isGeneratingTeamsCodeChanged();
    void teamsConnectErrorChanged();
    void teamsBindAgentNameChanged();
    void isShowingTeamsRegistrationChanged();
    void isRegisteringTeamsChanged();
    void teamsAppIdChanged();
    void teamsAppPasswordChanged();
    void teamsDisplayNameChanged();
    void teamsAppIdErrorChanged();
    void teamsAppPasswordErrorChanged();
    void teamsFormErrorChanged();
    void linePairingChanged();
    void isShowingLineConnectChanged();
    void isPairingLineChanged();
    void lineConnectErrorChanged();
    void lineAgentNameChanged();

private:
    QCoro::Task<> weChatConnectPollLoop(IntegrationTaskHandle task, QString sessionKey);
    QCoro::Task<> codeLinkPollLoop(IntegrationTaskHandle task, bool line);
    // Cancels the task in `slot` and stores a new one running the LINE link
    // or Teams binding loop.
    void restartPollTask(std::optional<IntegrationTaskHandle> &slot, bool line);
    bool validateWeComForm();
    bool validateFeishuAppForm();
    bool validateTeamsForm();
    void applyWeComRegistrationError(const std::exception_ptr &failure);
    void applyFeishuRegistrationError(const std::exception_ptr &failure);
    void applyTeamsRegistrationError(const std::exception_ptr &failure);
    bool applyWeComFieldErrors(const APIErrorBody &body, const QString &text);
    bool applyFeishuFieldErrors(const APIErrorBody &body, const QString &text);
    bool applyTeamsFieldErrors(const APIErrorBody &body);
    bool applyWeComFieldErrorsFromText(const QString &text);
    bool applyFeishuFieldErrorsFromText(const QString &text);

    Host &m_host;
    const std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    int m_feishuAppRegistrationStep = 1;
    bool m_isRegisteringFeishuApp = false;
    std::optional<QString> m_feishuAppRegistrationChannel {};
    QString m_feishuAppId {};
    QString m_feishuAppSecret {};
    QString m_feishuAppDisplayName {};
    QString m_feishuAppAgentName {};
    std::optional<QString> m_feishuAppIdError {};
    std::optional<QString> m_feishuAppSecretError {};
    std::optional<QString> m_feishuAppFormError {};
    std::optional<FeishuAppInstall> m_feishuAppViewingInstall {};
    // Bumped as each registration sheet closes: a request started under an
    // older number belongs to a sheet the person closed.
    quint64 m_weComSheetOpening = 0;
    quint64 m_feishuSheetOpening = 0;
    quint64 m_teamsSheetOpening = 0;
    bool m_isRegisteringWeCom = false;
    bool m_isShowingWeComRegistration = false;
    QString m_weComBotId {};
    QString m_weComBotSecret {};
    QString m_weComDisplayName {};
    QString m_weComAgentName {};
    std::optional<QString> m_weComBotIdError {};
    std::optional<QString> m_weComBotSecretError {};
    std::optional<QString> m_weComAgentNameError {};
    std::optional<QString> m_weComFormError {};
    bool m_isShowingWeChatConnect = false;
    std::optional<WeChatQRStartResponse> m_weChatQR {};
    bool m_isConnectingWeChat = false;
    bool m_weChatScanned = false;
    bool m_weChatConnected = false;
    bool m_weChatConnectExpired = false;
    std::optional<QString> m_weChatConnectError {};
    QString m_weChatAgentName {};
    QString m_weChatConnectedAgentName {};
    bool m_isShowingTeamsConnect = false;
    std::optional<TeamsBindingCode> m_teamsBindingCode {};
    bool m_isGeneratingTeamsCode = false;
    std::optional<QString> m_teamsConnectError {};
    QString m_teamsBindAgentName {};
    bool m_isShowingTeamsRegistration = false;
    bool m_isRegisteringTeams = false;
    QString m_teamsAppId {};
    QString m_teamsAppPassword {};
    QString m_teamsDisplayName {};
    std::optional<QString> m_teamsAppIdError {};
    std::optional<QString> m_teamsAppPasswordError {};
    std::optional<QString> m_teamsFormError {};
    std::optional<LinePairResponse> m_linePairing {};
    bool m_isShowingLineConnect = false;
    bool m_isPairingLine = false;
    std::optional<QString> m_lineConnectError {};
    QString m_lineAgentName {};
    std::optional<IntegrationTaskHandle> m_weChatConnectPollTask;
    std::optional<qint64> m_teamsBindDeadline;
    QSet<QUuid> m_teamsMappingIDsAtMint;
    std::optional<IntegrationTaskHandle> m_teamsBindPollTask;
    int m_teamsConversationCountAtMint = 0;
    std::optional<IntegrationTaskHandle> m_lineLinkPollTask;
    std::optional<qint64> m_linePairDeadline;
};

} // namespace vantor::app
