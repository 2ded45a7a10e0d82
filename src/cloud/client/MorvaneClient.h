#pragma once

#include "cloud/auth/AuthManager.h"
#include "cloud/client/CloudTransport.h"
#include "cloud/client/Endpoint.h"
#include "cloud/records/BillingRecords.h"
#include "cloud/records/ChannelRecords.h"
#include "cloud/records/MeetingTranscription.h"
#include "cloud/records/MorvaneClientError.h"
#include "cloud/records/ProfileRecords.h"
#include "cloud/records/RemoteRecords.h"
#include "cloud/records/SignInRecords.h"
#include "core/CloudAgent.h"
#include "core/DemoConversation.h"
#include "core/Message.h"
#include "core/UrlPath.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

namespace vantor {

// The time limits of a cloud client's requests.
struct CloudTimeouts
{
    // Every request but the audio upload: this long without bytes ends it.
    std::chrono::milliseconds request {60000};
    // The PUT of meeting audio to its storage address.
    std::chrono::milliseconds upload {900000};
};

// The application's HTTPS client of the Morvane cloud. A client holds nothing
// that changes after it is made; its calls are coroutines on the thread that
// made it, they may overlap and finish in any order, and the client must
// outlive them. Failures are thrown: MorvaneClientError when the cloud refused
// (or a request could not be formed), CloudTransportError, unchanged, when it
// could not be reached or took too long, json::DecodeError when an answer
// does not read. Nothing is retried.
class MorvaneClient : public MessageProvider, public AgentProvider
{
public:
    using Timeouts = CloudTimeouts;

    // The process-wide session of cloud requests: connections are reused, a
    // dozen may be open to the cloud at once, no cookies are kept.
    static std::shared_ptr<TransferSession> sharedSession();

    // Makes no request and cannot fail.
    MorvaneClient(QUrl baseURL, std::shared_ptr<AuthManager> auth,
                  std::shared_ptr<TransferSession> session = sharedSession(),
                  Timeouts timeouts = {});
    ~MorvaneClient() override;

    const QUrl &baseURL() const { return m_baseURL; }
    AuthManager &auth() const { return *m_auth; }
    TransferSession &session() const { return *m_session; }
    const Timeouts &timeouts() const { return m_timeouts; }

    // ---- The request machinery.

    // The endpoint's path appended to the base address (a path of the base
    // stays in front), its method, the credential headers and, with a body,
    // the map as a JSON object with its keys as given. Returns the answer body
    // once `validate` has passed it.
    QCoro::Task<QByteArray> makeRequest(Endpoint endpoint,
                                        std::optional<QMap<QString, QString>> body = {});
    // The same with a record body (its snake_case JSON), always sent.
    QCoro::Task<QByteArray> makeRequest(Endpoint endpoint, QJsonObject body);
    // Adds the credential headers of `auth`, replacing headers of the same name.
    QCoro::Task<> authorize(cloud::Request &request);
    // Passes a non-HTTP answer and any status up to 399. For 400 or more:
    // creditsExhausted or quotaExceeded for a failure body whose "code" is one
    // of the limit codes, else httpError(status, body as UTF-8 or empty).
    static void validate(const QByteArray &body, const cloud::Response &response);
    // The error of a refusal that carries no account limit.
    static MorvaneClientError statusError(const cloud::Answer &answer);

    // The channel routes: `path` (and `query`) resolved at the root of the
    // base address, a fresh answer asked for, a body of the record's own keys
    // when given. A status of 400 or more is httpError with the body text,
    // never a quota or credits error.
    QCoro::Task<QByteArray> sendChannelRequest(UrlPath path, QueryItems query, QByteArray method,
                                               std::optional<QJsonObject> body = {});
    // Sends the GET of an authorization start without following its redirect
    // and returns the redirect's "Location" (taken literally). A status of 400
    // or more is httpError; anything else without a usable redirect is
    // oauthFailed("Expected redirect, got HTTP <status>").
    QCoro::Task<QUrl> captureRedirect(QUrl url);

    // The base address's scheme, host and port with `path` and `query`;
    // httpError(0, `invalidText`) when that cannot be formed.
    QUrl resolvedURL(const UrlPath &path, const QueryItems &query,
                     const QString &invalidText) const;
    // The base address with `path` appended; httpError(0, "Invalid URL: ...")
    // for a path with an empty, "." or ".." segment.
    QUrl appendedURL(const UrlPath &path) const;

    // ---- Sign-in and the catalogue.

    // No credential headers; the answer is returned as it is and nothing is
    // kept.
    virtual QCoro::Task<AuthLoginResponse> login(QString email, QString password);
    virtual QCoro::Task<AuthLoginResponse> registerWithGoogle(QString code, QString redirectURI);
    QCoro::Task<QList<Message>> fetchMessages(QString channelId) override;
    QCoro::Task<Message> sendMessage(QString content, QString channelId) override;
    QCoro::Task<QList<Agent>> fetchAgents() override;
    QCoro::Task<Agent> fetchAgent(QString agentId) override;
    // The catalogue's models in the order received.
    virtual QCoro::Task<QList<ModelInfo>> fetchModels();

    // ---- Meeting transcription. Paths sit at the root of the base address;
    // job ids go into them in lower case.

    QCoro::Task<MeetingTranscriptionUpload>
    createMeetingTranscription(QString clientJobId, QString filename, QString contentType,
                               qint64 expectedBytes, QString sha256, QStringList keyterms);
    // PUTs the file to the upload address, streamed from disk, with exactly the
    // upload headers (no credential). Throws MeetingTranscriptionUploadError
    // without an upload address; httpError(0, ...) for an address that is not
    // https (http only while the cloud itself is on this machine), a header
    // that holds a line break, or a file that cannot be read.
    QCoro::Task<> uploadMeetingAudio(QString filePath, MeetingTranscriptionUpload upload);
    QCoro::Task<CloudMeetingTranscriptionJob> confirmMeetingTranscription(QUuid id);
    QCoro::Task<CloudMeetingTranscriptionJob> getMeetingTranscription(QUuid id);
    QCoro::Task<> deleteMeetingTranscription(QUuid id);

    // The PUT for an upload record: nothing without an upload address. A
    // checksum item in the address's query ("X-Amz-Checksum-Sha256", any case)
    // leaves out the header "x-amz-checksum-sha256" (any case).
    static std::optional<cloud::Request>
    makeMeetingUploadRequest(const MeetingTranscriptionUpload &upload);

    // ---- The account's onboarding state and avatar images.

    // Completed or not; nothing when the answer does not say.
    QCoro::Task<std::optional<bool>> fetchOnboarding();
    QCoro::Task<> updateOnboarding(QString role, QString roleCustom, QStringList useCases,
                                   QString useCasesCustom);
    // Uploads an agent's avatar image and returns the address it is stored at.
    // A MIME type holding a line break or a double quote is refused
    // (httpError, status 0) before anything is sent.
    virtual QCoro::Task<QString> uploadAvatar(QByteArray image, QString mimeType);
    // The multipart body of an avatar upload.
    static QByteArray avatarUploadBody(const QString &boundary, const QByteArray &image,
                                       const QString &mimeType);

    // ---- Plans, credits and the customer portal (BillingCalls.cpp). Plan
    // bodies are string maps, credit bodies records without absent members.

    // A plan request without return links: {"plan"}.
    virtual QCoro::Task<CheckoutResponse> changePlan(PlanTier plan);
    // {"plan", "success_url", "cancel_url"}.
    virtual QCoro::Task<CheckoutResponse> createCheckout(PlanTier plan, QUrl successURL,
                                                         QUrl cancelURL);
    // {"return_url"}.
    virtual QCoro::Task<PortalResponse> createPortalSession(QUrl returnURL);
    // The catalogue; its dates are internet date-times without fractions.
    virtual QCoro::Task<PlanCatalog> fetchPlans();
    virtual QCoro::Task<CreditsCheckoutResponse>
    createCreditsCheckout(qint64 packCents, std::optional<QUrl> successURL = std::nullopt,
                          std::optional<QUrl> cancelURL = std::nullopt);
    // The answer body is not read.
    virtual QCoro::Task<> updateAutoRefill(bool enabled, std::optional<qint64> packCents);
    // The account's plan, billing state, quotas and credits.
    virtual QCoro::Task<BillingInfo> fetchMe();

    // ---- Messaging channels (ChannelCalls.cpp). Ids go into paths as their
    // upper-case UUID text; query values through the query builder. Deletes
    // read no answer body. Bodies that carry a secret are never logged.

    // The consent page's address: the base address with the start path
    // appended, "team" when given; the redirect is captured, not followed.
    virtual QCoro::Task<QUrl> startSlackOAuth(std::optional<QString> team = std::nullopt);
    virtual QCoro::Task<QList<SlackWorkspace>> listSlackInstalls();
    // "?refresh=true" only when `refresh`.
    virtual QCoro::Task<QList<SlackChannelInfo>> listSlackChannels(QUuid installId, bool refresh);
    virtual QCoro::Task<> deleteSlackInstall(QUuid installId);
    virtual QCoro::Task<QList<ChannelMapping>> listChannelMappings();
    virtual QCoro::Task<ChannelMapping> createChannelMapping(ChannelMappingRequest request);
    virtual QCoro::Task<ChannelMapping> updateChannelMapping(QUuid id,
                                                             ChannelMappingRequest request);
    virtual QCoro::Task<> deleteChannelMapping(QUuid id);
    // The start path resolved at the root of the base address, "platform"
    // when given; oauthFailed("Invalid URL") when no address can be formed.
    virtual QCoro::Task<QUrl> startFeishuOAuth(std::optional<QString> platform = std::nullopt);
    virtual QCoro::Task<QList<FeishuInstall>> listFeishuInstalls();
    virtual QCoro::Task<QList<FeishuChat>> listFeishuChats(QUuid installId);
    virtual QCoro::Task<> deleteFeishuInstall(QUuid installId);
    virtual QCoro::Task<QList<FeishuAppInstall>> listFeishuAppInstalls();
    virtual QCoro::Task<FeishuAppInstallResponse>
    createFeishuAppInstall(FeishuAppInstallRequest request);
    virtual QCoro::Task<> deleteFeishuAppInstall(QUuid id);

    virtual QCoro::Task<QList<WeComInstall>> listWeComInstalls();
    virtual QCoro::Task<WeComInstallResponse> createWeComInstall(WeComInstallRequest request);
    virtual QCoro::Task<> deleteWeComInstall(QUuid id);
    virtual QCoro::Task<WeChatQRStartResponse> startWeChatQR(QString agentName,
                                                             std::optional<QString> displayName);
    virtual QCoro::Task<WeChatQRWaitResponse> waitWeChatQR(QString sessionKey);
    virtual QCoro::Task<QList<WeChatInstall>> listWeChatInstalls();
    virtual QCoro::Task<> deleteWeChatInstall(QUuid id);
    virtual QCoro::Task<LinePairResponse> pairLine(QString agentName);
    virtual QCoro::Task<LineLinkStatus> getLineLinkStatus();
    virtual QCoro::Task<> unlinkLine();
    virtual QCoro::Task<QList<TeamsInstall>> listTeamsInstalls();
    // The answer is the created install itself, not a wrapper.
    virtual QCoro::Task<TeamsInstall> createTeamsInstall(TeamsInstallRequest request);
    virtual QCoro::Task<> deleteTeamsInstall(QUuid id);
    // No body; "agent" only when the trimmed agent is not empty.
    virtual QCoro::Task<TeamsBindingCode> createTeamsBindingCode(QString agent);

    // ---- The remote relay: a controlling device works a paired host. Ids go
    // into paths as one percent-encoded segment each; an id of "", "." or
    // ".." (in the relayed path too) is refused with httpError(0, "Invalid
    // URL: <path>") before anything is sent. A controller device id is sent
    // in "X-Vantor-Remote-Controller-Device-ID" when present and not empty.

    // `path` resolved at the root of the base address, a fresh answer asked
    // for, the credential and device-id headers, a JSON body with its type
    // when given (none otherwise, POST included); the body once `validate`
    // has passed it.
    QCoro::Task<QByteArray> sendRemoteRequest(UrlPath path, QByteArray method,
                                              std::optional<QByteArray> body,
                                              std::optional<QString> controllerDeviceId);
    QCoro::Task<RemoteHostsResponse> listRemoteHosts();
    QCoro::Task<RemoteAgentsResponse> listRemoteAgents(QString hostId,
                                                       std::optional<QString> controllerDeviceId);
    QCoro::Task<RemoteSessionsResponse>
    listRemoteSessions(QString hostId, std::optional<QString> agent,
                       std::optional<QString> controllerDeviceId);
    QCoro::Task<RemoteDaemonSessionDetail>
    fetchRemoteSession(QString hostId, QString sessionId, std::optional<QString> agent,
                       bool remoteTimeline, std::optional<QString> before,
                       std::optional<qint64> limit, std::optional<QString> controllerDeviceId);
    // No device-id header: the id travels in the body.
    QCoro::Task<RemotePairingClaimResponse>
    claimRemotePairing(QString code, std::optional<QString> controllerDeviceId,
                       std::optional<QString> controllerDisplayName,
                       std::optional<QString> controllerPlatform,
                       std::optional<QString> controllerAppVersion);
    // The new run's id. An empty `content` sends no "content" key.
    QCoro::Task<QString> createRemoteRun(QString hostId, QString text,
                                         std::optional<QString> sessionId,
                                         std::optional<QString> agent, bool newSession,
                                         std::optional<QString> clientMessageId,
                                         QList<ContentBlockPayload> content,
                                         QList<RemoteRunFileAttachment> files,
                                         std::optional<QString> controllerDeviceId);
    // The answer body is not read.
    QCoro::Task<> cancelRemoteRun(QString runId, std::optional<QString> controllerDeviceId);
    QCoro::Task<RemotePairingClaimResponse>
    revokeRemoteHost(QString hostId, std::optional<QString> controllerDeviceId);
    // An empty answer body gives a response without an approval.
    QCoro::Task<RemoteApprovalResolveResponse>
    resolveRemoteApproval(QString runId, QString requestId, RemoteApprovalDecision decision,
                          std::optional<QString> controllerDeviceId);
    QCoro::Task<RemoteRunStatusResponse>
    fetchRemoteRunStatus(QString runId, std::optional<QString> controllerDeviceId);
    // One multipart file part; the attachment a run is then handed.
    QCoro::Task<RemoteRunFileAttachment>
    uploadRemoteEphemeralFile(QByteArray bytes, QString fileName, QString contentType);

    // The relayed paths: "/sessions" with an "agent" item when the trimmed
    // agent is not empty; "/sessions/<id>" with "agent", then, only with the
    // timeline, "view=remote_timeline", a non-empty "before" and a "limit" of
    // at least 1.
    static QString remoteSessionsPath(const std::optional<QString> &agent);
    static QString remoteSessionPath(const QString &sessionId, const std::optional<QString> &agent,
                                     bool remoteTimeline, const std::optional<QString> &before,
                                     std::optional<qint64> limit);
    // The upload's file name: trimmed, control characters, '"', '/' and '\'
    // as '_', at most 255 user-perceived characters, "upload" when empty.
    static QString remoteUploadFilename(const QString &name);
    // A bare "type/subtype" of token characters, trimmed; anything else is
    // "application/octet-stream".
    static QString remoteUploadContentType(const QString &type);
    static QByteArray remoteUploadBody(const QString &boundary, const QByteArray &bytes,
                                       const QString &fileName, const QString &contentType);

private:
    // Builds, authorizes (unless `signed` is false), sends and validates.
    QCoro::Task<QByteArray> send(cloud::Request request, bool authorized = true);
    cloud::Request jsonRequest(QByteArray verb, QUrl url,
                               const std::optional<QJsonObject> &body) const;
    QCoro::Task<QByteArray> sendMeetingRequest(UrlPath path, QByteArray method,
                                               std::optional<QJsonObject> body = {});
    QCoro::Task<AuthLoginResponse> postSignIn(UrlPath path, QJsonObject body, QString invalidText);

    QUrl m_baseURL;
    std::shared_ptr<AuthManager> m_auth;
    std::shared_ptr<TransferSession> m_session;
    Timeouts m_timeouts;
};

} // namespace vantor
