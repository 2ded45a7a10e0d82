// The integrations model's registrations part: the bot and app
// registrations with the mapping of the cloud's error bodies, the WeChat QR,
// LINE pairing and Teams binding flows with their polls, and the presenters
// and closers of the connect and registration sheets.

#include "app/connectors/registration/model/IntegrationsRegistration.h"

#include "cloud/client/MorvaneClient.h"
#include "cloud/records/MorvaneClientError.h"
#include "platform/Error.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace vantor::app {

namespace {

// The pause before each look at a LINE or Teams code while that code is still valid.
constexpr std::chrono::milliseconds codeLinkPollInterval {3000};
// The pause between two WeChat wait calls, after a failed one as well, so that quick answers do
// not turn the loop into a stream of requests.
constexpr std::chrono::milliseconds weChatWaitInterval {1000};
// Counts failures in a row: one answered wait call sets the count back to zero.
constexpr int weChatFailuresBeforeGivingUp = 5;

// The cloud's HTTP failure of a registration or code call, when it was one.
struct RegistrationHTTPFailure
{
    int status = 0;
    QString text;
};

// Sorts a stored exception into "the cloud answered with an HTTP error" and everything else. A
// null pointer, another kind of client error and a foreign exception all give no value, which the
// callers treat as a failure without a status.
std::optional<RegistrationHTTPFailure> registrationHTTPFailure(const std::exception_ptr &failure)
{
    // Rethrowing a null exception pointer is undefined behaviour, so it has to be turned away
    // first.
    if (!failure)
        return std::nullopt;
    try {
        // An exception pointer cannot be looked into directly; rethrowing it here is how its type
        // and fields are reached.
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        // Client errors of another case leave the try block normally and reach the empty result at
        // the end.
        if (error.errorCase() == MorvaneClientError::Case::httpError)
            return RegistrationHTTPFailure {error.status(), error.text()};
    } catch (...) {
    }
    return std::nullopt;
}

// These two statuses concern the cloud sign-in and not the form's values, so the callers that test
// for them hand the failure to the host instead of marking a field.
bool isAuthStatus(int status)
{
    return status == 401 || status == 403;
}

// Whitespace left inside a value once its ends are trimmed.
bool hasInnerWhitespace(const QString &trimmed)
{
    return std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); });
}

// The message of an id field: "Required", "No whitespace allowed" or none.
std::optional<QString> idFieldMessage(const QString &value)
{
    // The ends are trimmed before the test because the requests send the trimmed value too: " ab "
    // passes as "ab", while "a b" is refused.
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return qtTrId("Required");
    if (hasInnerWhitespace(trimmed))
        return qtTrId("No whitespace allowed");
    return std::nullopt;
}

// Checks only that something is left after trimming. Unlike an id, a secret such as "a b" passes
// here, and a complaint about its content can come only from the cloud.
std::optional<QString> secretFieldMessage(const QString &value)
{
    if (value.trimmed().isEmpty())
        return qtTrId("Required");
    return std::nullopt;
}

// The field's entry when it is one the form may show (not a conflict).
std::optional<APIFieldError> shownFieldError(const APIErrorBody &body, const QString &field)
{
    if (!body.errors)
        return std::nullopt;
    const auto entry = body.errors->constFind(field);
    // An entry without a code is not equal to "conflict", so it is shown, and fieldErrorMessage
    // then words it as an invalid value. Conflicts are left out because the routing functions word
    // them separately for status 409.
    if (entry == body.errors->constEnd() || entry->code == u"conflict")
        return std::nullopt;
    // Returned as a copy, so the result does not depend on how long the body lives.
    return *entry;
}

QString notConfiguredText()
{
    return qtTrId("Morvane Cloud not configured — check Settings");
}

// The two setter rules: most values notify only when they change; the
// WeChat code notifies on every write.
template<typename T>
void assignIfChanged(IntegrationsRegistration *part, T &field, T value,
                     void (IntegrationsRegistration::*changed)())
{
    // Without this test a setter called from a binding on its own signal could go round in
    // circles, and views would refresh for nothing.
    if (field == value)
        return;
    // The field is written before the signal goes out, so a slot that reads the property back gets
    // the new value.
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

// Has no equality test, so writing a code equal to the shown one, or clearing an empty one, still
// signals.
template<typename T>
void assignAndNotify(IntegrationsRegistration *part, T &field, T value,
                     void (IntegrationsRegistration::*changed)())
{
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

} // namespace

// The host is kept by reference and must outlive this object. The sleeper is shared, because the
// poll loops hold it across their own waits.
IntegrationsRegistration::IntegrationsRegistration(Host &host,
                                                   std::shared_ptr<IntegrationSleeping> sleeper,
                                                   QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_integrationSleeper(std::move(sleeper))
{
}

// The loops are not awaited by anyone, so they can still be suspended when this object goes.
// Cancelling marks their handles, and their QPointer checks keep them from touching the members
// afterwards.
IntegrationsRegistration::~IntegrationsRegistration()
{
    stopPolls();
}

// ---- Observable state.

void IntegrationsRegistration::setFeishuAppRegistrationStep(int value)
{
    assignIfChanged(this, m_feishuAppRegistrationStep, std::move(value),
                    &IntegrationsRegistration::feishuAppRegistrationStepChanged);
}

void IntegrationsRegistration::setIsRegisteringFeishuApp(bool value)
{
    assignIfChanged(this, m_isRegisteringFeishuApp, std::move(value),
                    &IntegrationsRegistration::isRegisteringFeishuAppChanged);
}

// The channel also tells whether the Feishu sheet is in use: registerFeishuApp does nothing
// without one, and resetFeishuAppForm does nothing while there is one.
void IntegrationsRegistration::setFeishuAppRegistrationChannel(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppRegistrationChannel, std::move(value),
                    &IntegrationsRegistration::feishuAppRegistrationChannelChanged);
}

void IntegrationsRegistration::setFeishuAppId(QString value)
{
    assignIfChanged(this, m_feishuAppId, std::move(value),
                    &IntegrationsRegistration::feishuAppIdChanged);
}

void IntegrationsRegistration::setFeishuAppSecret(QString value)
{
    assignIfChanged(this, m_feishuAppSecret, std::move(value),
                    &IntegrationsRegistration::feishuAppSecretChanged);
}

void IntegrationsRegistration::setFeishuAppDisplayName(QString value)
{
    assignIfChanged(this, m_feishuAppDisplayName, std::move(value),
                    &IntegrationsRegistration::feishuAppDisplayNameChanged);
}

void IntegrationsRegistration::setFeishuAppAgentName(QString value)
{
    assignIfChanged(this, m_feishuAppAgentName, std::move(value),
                    &IntegrationsRegistration::feishuAppAgentNameChanged);
}

void IntegrationsRegistration::setFeishuAppIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppIdError, std::move(value),
                    &IntegrationsRegistration::feishuAppIdErrorChanged);
}

void IntegrationsRegistration::setFeishuAppSecretError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppSecretError, std::move(value),
                    &IntegrationsRegistration::feishuAppSecretErrorChanged);
}

void IntegrationsRegistration::setFeishuAppFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppFormError, std::move(value),
                    &IntegrationsRegistration::feishuAppFormErrorChanged);
}

// While an install is set here the sheet is showing an existing bot, and a registration that
// finishes meanwhile does not move it to step 2.
void IntegrationsRegistration::setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value)
{
    assignIfChanged(this, m_feishuAppViewingInstall, std::move(value),
                    &IntegrationsRegistration::feishuAppViewingInstallChanged);
}

void IntegrationsRegistration::setIsRegisteringWeCom(bool value)
{
    assignIfChanged(this, m_isRegisteringWeCom, std::move(value),
                    &IntegrationsRegistration::isRegisteringWeComChanged);
}

void IntegrationsRegistration::setIsShowingWeComRegistration(bool value)
{
    assignIfChanged(this, m_isShowingWeComRegistration, std::move(value),
                    &IntegrationsRegistration::isShowingWeComRegistrationChanged);
}

void IntegrationsRegistration::setWeComBotId(QString value)
{
    assignIfChanged(this, m_weComBotId, std::move(value),
                    &IntegrationsRegistration::weComBotIdChanged);
}

void IntegrationsRegistration::setWeComBotSecret(QString value)
{
    assignIfChanged(this, m_weComBotSecret, std::move(value),
                    &IntegrationsRegistration::weComBotSecretChanged);
}

void IntegrationsRegistration::setWeComDisplayName(QString value)
{
    assignIfChanged(this, m_weComDisplayName, std::move(value),
                    &IntegrationsRegistration::weComDisplayNameChanged);
}

void IntegrationsRegistration::setWeComAgentName(QString value)
{
    assignIfChanged(this, m_weComAgentName, std::move(value),
                    &IntegrationsRegistration::weComAgentNameChanged);
}

void IntegrationsRegistration::setWeComBotIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComBotIdError, std::move(value),
                    &IntegrationsRegistration::weComBotIdErrorChanged);
}

void IntegrationsRegistration::setWeComBotSecretError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComBotSecretError, std::move(value),
                    &IntegrationsRegistration::weComBotSecretErrorChanged);
}

void IntegrationsRegistration::setWeComAgentNameError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComAgentNameError, std::move(value),
                    &IntegrationsRegistration::weComAgentNameErrorChanged);
}

void IntegrationsRegistration::setWeComFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComFormError, std::move(value),
                    &IntegrationsRegistration::weComFormErrorChanged);
}

void IntegrationsRegistration::setIsShowingWeChatConnect(bool value)
{
    assignIfChanged(this, m_isShowingWeChatConnect, std::move(value),
                    &IntegrationsRegistration::isShowingWeChatConnectChanged);
}

void IntegrationsRegistration::setWeChatQR(std::optional<WeChatQRStartResponse> value)
{
    assignAndNotify(this, m_weChatQR, std::move(value), &IntegrationsRegistration::weChatQRChanged);
}

void IntegrationsRegistration::setIsConnectingWeChat(bool value)
{
    assignIfChanged(this, m_isConnectingWeChat, std::move(value),
                    &IntegrationsRegistration::isConnectingWeChatChanged);
}

void IntegrationsRegistration::setWeChatScanned(bool value)
{
    assignIfChanged(this, m_weChatScanned, std::move(value),
                    &IntegrationsRegistration::weChatScannedChanged);
}

void IntegrationsRegistration::setWeChatConnected(bool value)
{
    assignIfChanged(this, m_weChatConnected, std::move(value),
                    &IntegrationsRegistration::weChatConnectedChanged);
}

void IntegrationsRegistration::setWeChatConnectExpired(bool value)
{
    assignIfChanged(this, m_weChatConnectExpired, std::move(value),
                    &IntegrationsRegistration::weChatConnectExpiredChanged);
}

void IntegrationsRegistration::setWeChatConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_weChatConnectError, std::move(value),
                    &IntegrationsRegistration::weChatConnectErrorChanged);
}

void IntegrationsRegistration::setWeChatAgentName(QString value)
{
    assignIfChanged(this, m_weChatAgentName, std::move(value),
                    &IntegrationsRegistration::weChatAgentNameChanged);
}

void IntegrationsRegistration::setWeChatConnectedAgentName(QString value)
{
    assignIfChanged(this, m_weChatConnectedAgentName, std::move(value),
                    &IntegrationsRegistration::weChatConnectedAgentNameChanged);
}

void IntegrationsRegistration::setIsShowingTeamsConnect(bool value)
{
    assignIfChanged(this, m_isShowingTeamsConnect, std::move(value),
                    &IntegrationsRegistration::isShowingTeamsConnectChanged);
}

void IntegrationsRegistration::setTeamsBindingCode(std::optional<TeamsBindingCode> value)
{
    assignIfChanged(this, m_teamsBindingCode, std::move(value),
                    &IntegrationsRegistration::teamsBindingCodeChanged);
}

void IntegrationsRegistration::setIsGeneratingTeamsCode(bool value)
{
    assignIfChanged(this, m_isGeneratingTeamsCode, std::move(value),
                    &IntegrationsRegistration::isGeneratingTeamsCodeChanged);
}

void IntegrationsRegistration::setTeamsConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsConnectError, std::move(value),
                    &IntegrationsRegistration::teamsConnectErrorChanged);
}

void IntegrationsRegistration::setTeamsBindAgentName(QString value)
{
    assignIfChanged(this, m_teamsBindAgentName, std::move(value),
                    &IntegrationsRegistration::teamsBindAgentNameChanged);
}

void IntegrationsRegistration::setIsShowingTeamsRegistration(bool value)
{
    assignIfChanged(this, m_isShowingTeamsRegistration, std::move(value),
                    &IntegrationsRegistration::isShowingTeamsRegistrationChanged);
}

void IntegrationsRegistration::setIsRegisteringTeams(bool value)
{
    assignIfChanged(this, m_isRegisteringTeams, std::move(value),
                    &IntegrationsRegistration::isRegisteringTeamsChanged);
}

void IntegrationsRegistration::setTeamsAppId(QString value)
{
    assignIfChanged(this, m_teamsAppId, std::move(value),
                    &IntegrationsRegistration::teamsAppIdChanged);
}

void IntegrationsRegistration::setTeamsAppPassword(QString value)
{
    assignIfChanged(this, m_teamsAppPassword, std::move(value),
                    &IntegrationsRegistration::teamsAppPasswordChanged);
}

void IntegrationsRegistration::setTeamsDisplayName(QString value)
{
    assignIfChanged(this, m_teamsDisplayName, std::move(value),
                    &IntegrationsRegistration::teamsDisplayNameChanged);
}

void IntegrationsRegistration::setTeamsAppIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsAppIdError, std::move(value),
                    &IntegrationsRegistration::teamsAppIdErrorChanged);
}

void IntegrationsRegistration::setTeamsAppPasswordError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsAppPasswordError, std::move(value),
                    &IntegrationsRegistration::teamsAppPasswordErrorChanged);
}

void IntegrationsRegistration::setTeamsFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsFormError, std::move(value),
                    &IntegrationsRegistration::teamsFormErrorChanged);
}

void IntegrationsRegistration::setLinePairing(std::optional<LinePairResponse> value)
{
    assignIfChanged(this, m_linePairing, std::move(value),
                    &IntegrationsRegistration::linePairingChanged);
}

void IntegrationsRegistration::setIsShowingLineConnect(bool value)
{
    assignIfChanged(this, m_isShowingLineConnect, std::move(value),
                    &IntegrationsRegistration::isShowingLineConnectChanged);
}

void IntegrationsRegistration::setIsPairingLine(bool value)
{
    assignIfChanged(this, m_isPairingLine, std::move(value),
                    &IntegrationsRegistration::isPairingLineChanged);
}

void IntegrationsRegistration::setLineConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_lineConnectError, std::move(value),
                    &IntegrationsRegistration::lineConnectErrorChanged);
}

void IntegrationsRegistration::setLineAgentName(QString value)
{
    assignIfChanged(this, m_lineAgentName, std::move(value),
                    &IntegrationsRegistration::lineAgentNameChanged);
}

bool IntegrationsRegistration::canRegisterFeishuApp() const
{
    // Asks only whether both values are present and no request is running. Whitespace inside the
    // app id does not disable the action; validateFeishuAppForm reports it once the person
    // submits.
    return !trimmedChannelText(m_feishuAppId).isEmpty()
            && !trimmedChannelText(m_feishuAppSecret).isEmpty() && !m_isRegisteringFeishuApp;
}

// ---- Sheets.

void IntegrationsRegistration::dismissLineConnect()
{
    // The loop works on its own copy of the handle, so emptying the slot would not stop it; it has
    // to be cancelled first. A pairing request still on its way is not stopped here:
    // startLinePairing finds the sheet closed when the answer comes and drops the code.
    if (m_lineLinkPollTask)
        m_lineLinkPollTask->cancel();
    m_lineLinkPollTask.reset();
    setLinePairing(std::nullopt);
    setLineConnectError(std::nullopt);
    setIsShowingLineConnect(false);
}

void IntegrationsRegistration::dismissTeamsConnect()
{
    // Cancelled before the code is cleared, so that the loop ends at its next check instead of
    // looking on for a code that is no longer shown.
    if (m_teamsBindPollTask)
        m_teamsBindPollTask->cancel();
    m_teamsBindPollTask.reset();
    setTeamsBindingCode(std::nullopt);
    setTeamsConnectError(std::nullopt);
    setIsShowingTeamsConnect(false);
}

void IntegrationsRegistration::dismissWeChatConnect()
{
    // Stops the loop between its calls. A wait call already under way still returns, and
    // pollWeChatQRStatus then ends on the closed sheet without showing its result.
    if (m_weChatConnectPollTask)
        m_weChatConnectPollTask->cancel();
    m_weChatConnectPollTask.reset();
    setWeChatQR(std::nullopt);
    setWeChatConnectError(std::nullopt);
    setWeChatScanned(false);
    setWeChatConnectExpired(false);
    setWeChatConnected(false);
    setIsShowingWeChatConnect(false);
}

void IntegrationsRegistration::dismissWeComRegistration()
{
    setWeComBotId(QString());
    setWeComBotSecret(QString());
    setWeComDisplayName(QString());
    setWeComAgentName(QString());
    setWeComBotIdError(std::nullopt);
    setWeComBotSecretError(std::nullopt);
    setWeComAgentNameError(std::nullopt);
    setWeComFormError(std::nullopt);
    // Marks a registration under way as belonging to a closed form. If it started at opening 4, it
    // finds 5 on its return and takes the cancelled path, even when the sheet has been opened
    // again by then. The running flag is left alone, so canRegisterWeCom stays false until that
    // call is back.
    ++m_weComSheetOpening;
    setIsShowingWeComRegistration(false);
}

void IntegrationsRegistration::closeFeishuAppRegistration()
{
    // The count tells a running registration that its sheet was closed, even if the same channel
    // is presented again before the answer. The typed values stay here; resetFeishuAppForm clears
    // them once no channel is set.
    ++m_feishuSheetOpening;
    setFeishuAppRegistrationChannel(std::nullopt);
}

void IntegrationsRegistration::stopPolls()
{
    // Goes through pointers to the slots so that the reset empties the members themselves and not
    // copies of them. Cancel comes before reset because the slot is the way to reach the loop's
    // handle.
    for (auto *task : {&m_weChatConnectPollTask, &m_lineLinkPollTask, &m_teamsBindPollTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
}

// ---- Error bodies.

APIErrorBody IntegrationsRegistration::decodeAPIErrorBody(const QString &text)
{
    return APIErrorBody::fromText(text);
}

// Turns a field's error code into the form's wording. A missing or unknown code becomes "Invalid
// value". Only "required" depends on the field: for "agent_name" it gives "Choose an agent", for
// "bot_id" it gives "Required".
QString IntegrationsRegistration::fieldErrorMessage(const QString &field,
                                                    const std::optional<QString> &code)
{
    if (!code)
        return qtTrId("Invalid value");
    if (*code == u"required")
        return field == u"agent_name" ? qtTrId("Choose an agent") : qtTrId("Required");
    if (*code == u"whitespace_not_allowed")
        return qtTrId("No whitespace allowed");
    return qtTrId("Invalid value");
}

// Recognises a taken bot id in several shapes of error body, going from the exact to the loose: a
// field entry, a code, the raw text, and last the wording of the messages. The first match
// decides, and a false result makes the caller show a general form error.
bool IntegrationsRegistration::isWeComBotIdConflict(const APIErrorBody &body, const QString &text)
{
    if (body.errors) {
        const auto entry = body.errors->constFind(QStringLiteral("bot_id"));
        if (entry != body.errors->constEnd() && entry->code == u"conflict")
            return true;
    }
    // The error string stands in for the code only when the body has no code; if both are present,
    // the code is the one compared.
    const QString code = body.code ? *body.code : body.error.value_or(QString());
    if (code == u"bot_id_conflict")
        return true;
    // Also finds the marker when it sits in a part of the body that was not decoded, or when the
    // body could not be decoded at all. This search is case-sensitive.
    if (text.contains(u"bot_id_conflict"))
        return true;
    // Both words must stand in the same string, in either case. "BOT_ID already in use" matches,
    // while "bot_id is invalid" does not, and an absent string counts as empty.
    const auto mentionsTakenBotID = [](const std::optional<QString> &value) {
        const QString lower = value.value_or(QString()).toLower();
        return lower.contains(u"bot_id") && lower.contains(u"already");
    };
    return mentionsTakenBotID(body.error) || mentionsTakenBotID(body.message);
}

// Called for status 409. A body without a field map is taken as an app id conflict, since nothing
// in it says otherwise; once there is a map, only an "app_id" entry with the code "conflict"
// counts.
bool IntegrationsRegistration::isFeishuAppIdConflict(const APIErrorBody &body)
{
    if (!body.errors)
        return true;
    const auto entry = body.errors->constFind(QStringLiteral("app_id"));
    return entry != body.errors->constEnd() && entry->code == u"conflict";
}

// ---- Validation.

bool IntegrationsRegistration::validateWeComForm()
{
    // Clears the old messages, including those the cloud's last answer left, before it judges the
    // form anew. The agent name has no local rule, so a missing agent is reported only from the
    // cloud's answer. The form error is cleared too, but does not take part in the result.
    setWeComBotIdError(std::nullopt);
    setWeComBotSecretError(std::nullopt);
    setWeComAgentNameError(std::nullopt);
    setWeComFormError(std::nullopt);
    setWeComBotIdError(idFieldMessage(m_weComBotId));
    setWeComBotSecretError(secretFieldMessage(m_weComBotSecret));
    return !m_weComBotIdError && !m_weComBotSecretError && !m_weComAgentNameError;
}

// Both fields are judged before returning, so a form with two mistakes shows both at once. Earlier
// messages from the cloud are dropped first, because they speak of values that may have been
// corrected since.
bool IntegrationsRegistration::validateFeishuAppForm()
{
    setFeishuAppIdError(std::nullopt);
    setFeishuAppSecretError(std::nullopt);
    setFeishuAppFormError(std::nullopt);
    setFeishuAppIdError(idFieldMessage(m_feishuAppId));
    setFeishuAppSecretError(secretFieldMessage(m_feishuAppSecret));
    return !m_feishuAppIdError && !m_feishuAppSecretError;
}

// Follows the Feishu rules: the app id may have no inner whitespace, the password only has to be
// present, and both messages are set in one pass.
bool IntegrationsRegistration::validateTeamsForm()
{
    setTeamsAppIdError(std::nullopt);
    setTeamsAppPasswordError(std::nullopt);
    setTeamsFormError(std::nullopt);
    setTeamsAppIdError(idFieldMessage(m_teamsAppId));
    setTeamsAppPasswordError(secretFieldMessage(m_teamsAppPassword));
    return !m_teamsAppIdError && !m_teamsAppPasswordError;
}

// Fits the state of a button: it looks for content and for a running request, and leaves wrong
// content to validateWeComForm, which can explain it.
bool IntegrationsRegistration::canRegisterWeCom() const
{
    return !m_weComBotId.trimmed().isEmpty() && !m_weComBotSecret.trimmed().isEmpty()
            && !m_isRegisteringWeCom;
}

// The running flag stays set until the bot list has been refreshed, so this is false for a while
// after the cloud has answered.
bool IntegrationsRegistration::canRegisterTeams() const
{
    return !m_teamsAppId.trimmed().isEmpty() && !m_teamsAppPassword.trimmed().isEmpty()
            && !m_isRegisteringTeams;
}

// ---- Field errors.

bool IntegrationsRegistration::applyWeComFieldErrors(const APIErrorBody &body, const QString &text)
{
    // Marks each field the body names and returns whether at least one message was set; on false
    // the caller has to find another place for the failure. Conflict entries are skipped by
    // shownFieldError and so do not count.
    bool set = false;
    // Pairs the cloud's field names with the setters, so another field needs one more row and no
    // further branch.
    const std::pair<const char *, void (IntegrationsRegistration::*)(std::optional<QString>)>
            fields[] = {{"bot_id", &IntegrationsRegistration::setWeComBotIdError},
                        {"bot_secret", &IntegrationsRegistration::setWeComBotSecretError},
                        {"agent_name", &IntegrationsRegistration::setWeComAgentNameError}};
    for (const auto &[name, setter] : fields) {
        const QString field = QString::fromLatin1(name);
        if (const auto entry = shownFieldError(body, field)) {
            (this->*setter)(fieldErrorMessage(field, entry->code));
            set = true;
        }
    }
    // The raw text is searched only when the decoded entries gave nothing. Otherwise its rougher
    // guess could overwrite an exact message, such as "Invalid value" with "Required".
    return set || applyWeComFieldErrorsFromText(text);
}

// The Feishu counterpart of applyWeComFieldErrors, for "app_id" and "app_secret". The result has
// the same meaning: false leaves the caller to show a form error.
bool IntegrationsRegistration::applyFeishuFieldErrors(const APIErrorBody &body, const QString &text)
{
    bool set = false;
    if (const auto entry = shownFieldError(body, QStringLiteral("app_id"))) {
        setFeishuAppIdError(fieldErrorMessage(QStringLiteral("app_id"), entry->code));
        set = true;
    }
    if (const auto entry = shownFieldError(body, QStringLiteral("app_secret"))) {
        setFeishuAppSecretError(fieldErrorMessage(QStringLiteral("app_secret"), entry->code));
        set = true;
    }
    // The short circuit matters: a decoded entry keeps the text search from running and replacing
    // its message.
    return set || applyFeishuFieldErrorsFromText(text);
}

// Works from the decoded entries alone, with no search of the raw text. A body without usable
// entries gives false, and the caller then shows a general message.
bool IntegrationsRegistration::applyTeamsFieldErrors(const APIErrorBody &body)
{
    bool set = false;
    if (const auto entry = shownFieldError(body, QStringLiteral("app_id"))) {
        setTeamsAppIdError(fieldErrorMessage(QStringLiteral("app_id"), entry->code));
        set = true;
    }
    if (const auto entry = shownFieldError(body, QStringLiteral("app_password"))) {
        setTeamsAppPasswordError(fieldErrorMessage(QStringLiteral("app_password"), entry->code));
        set = true;
    }
    return set;
}

// Guesses the faulty fields from their names in the raw text, for bodies without usable entries.
// "bot_secret is missing" marks the secret as required and nothing else; a text that names two
// fields marks both. It returns false when no known name occurs.
bool IntegrationsRegistration::applyWeComFieldErrorsFromText(const QString &text)
{
    const QString lower = text.toLower();
    bool set = false;
    if (lower.contains(u"bot_id")) {
        // The word is looked for in the whole text and not next to the name, so "bot_id contains
        // whitespace" gives the whitespace message, and a text without the word falls back to
        // "Required".
        setWeComBotIdError(lower.contains(u"whitespace") ? qtTrId("No whitespace allowed")
                                                         : qtTrId("Required"));
        set = true;
    }
    if (lower.contains(u"bot_secret")) {
        setWeComBotSecretError(qtTrId("Required"));
        set = true;
    }
    if (lower.contains(u"agent_name")) {
        setWeComAgentNameError(qtTrId("Choose an agent"));
        set = true;
    }
    return set;
}

// The same guess for the Feishu names. For example, "APP_ID must not contain whitespace" is
// lowered first and then gives "No whitespace allowed" on the app id, leaving the secret unmarked.
bool IntegrationsRegistration::applyFeishuFieldErrorsFromText(const QString &text)
{
    const QString lower = text.toLower();
    bool set = false;
    if (lower.contains(u"app_id")) {
        setFeishuAppIdError(lower.contains(u"whitespace") ? qtTrId("No whitespace allowed")
                                                          : qtTrId("Required"));
        set = true;
    }
    if (lower.contains(u"app_secret")) {
        setFeishuAppSecretError(qtTrId("Required"));
        set = true;
    }
    return set;
}

// ---- Routing a failed registration.

void IntegrationsRegistration::applyWeComRegistrationError(const std::exception_ptr &failure)
{
    // Decides where a failed WeCom registration is shown: at a field, on the form, or through the
    // host. Field messages are tried first for statuses about the input, and the form or host gets
    // what could not be placed.
    const auto http = registrationHTTPFailure(failure);
    // There is no HTTP answer, for example after a network failure, so there is no body to decode
    // and the error's own description goes on the form.
    if (!http) {
        setWeComFormError(describeError(failure));
        return;
    }
    // Tested before the body is decoded: an authorization failure says nothing about the form,
    // whose messages stay as they are.
    if (isAuthStatus(http->status)) {
        m_host.handleCloudAuthFailure();
        return;
    }
    const APIErrorBody body = decodeAPIErrorBody(http->text);
    const int status = http->status;
    // An unplaced 400 goes to the host with a fixed text, while an unplaced 422 below goes on the
    // form and may carry the server's text.
    if (status == 400) {
        if (!applyWeComFieldErrors(body, http->text))
            m_host.setError(qtTrId("Invalid request"));
    } else if (status == 409) {
        if (isWeComBotIdConflict(body, http->text))
            setWeComBotIdError(qtTrId("This bot is already registered (possibly by another user)"));
        else
            setWeComFormError(body.serverText(qtTrId("This bot could not be registered")));
    } else if (status == 422) {
        if (!applyWeComFieldErrors(body, http->text))
            setWeComFormError(body.serverText(qtTrId("Check the highlighted fields")));
    } else if (status == 429) {
        m_host.setError(qtTrId("Too many requests, retry in a moment"));
    } else if (status >= 500 && status <= 599) {
        m_host.setError(qtTrId("WeCom registration failed — please try again"));
    } else {
        // Takes the statuses without a branch of their own, such as 404.
        setWeComFormError(body.serverText(qtTrId("WeCom registration failed")));
    }
}

// The Feishu counterpart of the WeCom routing. It differs in treating 400 and 422 alike, both
// ending on the form when no field could be marked. Rate limits and server errors go to the host,
// since changing the form would not help.
void IntegrationsRegistration::applyFeishuRegistrationError(const std::exception_ptr &failure)
{
    const auto http = registrationHTTPFailure(failure);
    if (!http) {
        setFeishuAppFormError(describeError(failure));
        return;
    }
    if (isAuthStatus(http->status)) {
        m_host.handleCloudAuthFailure();
        return;
    }
    const APIErrorBody body = decodeAPIErrorBody(http->text);
    const int status = http->status;
    if (status == 400 || status == 422) {
        if (!applyFeishuFieldErrors(body, http->text))
            setFeishuAppFormError(body.serverText(qtTrId("Invalid request")));
    } else if (status == 409) {
        // With an empty body this is true, so a bare 409 marks the app id. A body that lists
        // errors for other fields gives the form message instead.
        if (isFeishuAppIdConflict(body))
            setFeishuAppIdError(
                    qtTrId("This app is already registered (possibly by another user)"));
        else
            setFeishuAppFormError(body.serverText(qtTrId("This app could not be registered")));
    } else if (status == 429) {
        m_host.setError(qtTrId("Too many requests, retry in a moment"));
    } else if (status >= 500 && status <= 599) {
        m_host.setError(qtTrId("Registration failed — please try again"));
    } else {
        setFeishuAppFormError(body.serverText(qtTrId("Registration failed")));
    }
}

// Routes a failed Teams registration with fewer cases than the other two: the body is read only
// for 400, a 409 marks the app id without looking at the body, and the remaining statuses, 429 and
// 500 among them, share one form message.
void IntegrationsRegistration::applyTeamsRegistrationError(const std::exception_ptr &failure)
{
    const auto http = registrationHTTPFailure(failure);
    if (!http) {
        setTeamsFormError(describeError(failure));
        return;
    }
    if (isAuthStatus(http->status)) {
        m_host.handleCloudAuthFailure();
        return;
    }
    // The Teams form never shows the server's own words.
    if (http->status == 400) {
        if (!applyTeamsFieldErrors(decodeAPIErrorBody(http->text)))
            m_host.setError(qtTrId("Invalid request"));
    } else if (http->status == 409) {
        setTeamsAppIdError(qtTrId("This bot is already registered (possibly by another user)"));
    } else {
        setTeamsFormError(qtTrId("Couldn't register the bot — please try again"));
    }
}

// ---- Registrations.

QCoro::Task<> IntegrationsRegistration::registerWeComBot()
{
    // Sends the form as one request and then settles the sheet by what happened meanwhile: the
    // object may be gone, the sheet may have been closed, or the call may have failed. These are
    // tested in that order, since the later tests read members.
    if (!validateWeComForm())
        co_return;
    // Held by this coroutine, so the client stays alive through the call even if the host lets go
    // of it.
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        m_host.setError(notConfiguredText());
        co_return;
    }
    // The values are taken now, because the fields can be edited or cleared while the call is
    // suspended.
    WeComInstallRequest request;
    request.botId = m_weComBotId.trimmed();
    request.botSecret = m_weComBotSecret.trimmed();
    request.agentName = m_weComAgentName.trimmed();
    const QString displayName = m_weComDisplayName.trimmed();
    // A blank name leaves the request's field at its default instead of sending an empty name.
    if (!displayName.isEmpty())
        request.displayName = displayName;
    // The secret leaves the form before it travels, whatever the outcome.
    setWeComBotSecret(QString());
    setIsRegisteringWeCom(true);
    // Taken before the first suspension, so that every later closing of the sheet shows up as a
    // difference.
    const quint64 opening = m_weComSheetOpening;

    // This object can be destroyed during an await. The pointer then turns null, and it must be
    // tested after each await before a member is used.
    QPointer<IntegrationsRegistration> self(this);
    std::optional<WeComInstallResponse> answer;
    std::exception_ptr failure;
    try {
        auto call = cloud->createWeComInstall(std::move(request));
        answer = co_await std::move(call);
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the failure is only stored here and
        // dealt with below, where some paths await again.
        failure = std::current_exception();
    }
    // Drops what the move may have left in the local request, so the secret is not kept in this
    // coroutine through the waits that follow.
    request = {};
    if (!self)
        co_return;
    if (opening != m_weComSheetOpening) {
        // Cancelled on its way. Cancel cannot stop a registration the cloud
        // has taken: one it made is listed and said (the person must not
        // believe no bot exists); a refusal belongs to a form that is gone.
        if (answer) {
            co_await m_host.refreshWeComBots(false, false);
            if (self)
                m_host.setSaveMessage(qtTrId("WeCom bot registered"));
        }
        // Cleared on the cancelled path too; otherwise canRegisterWeCom would stay false for a
        // sheet opened again.
        if (self)
            setIsRegisteringWeCom(false);
        co_return;
    }
    if (!answer) {
        // The ids and names stay in the form for another try, but the secret was cleared before
        // sending and has to be typed again.
        applyWeComRegistrationError(failure);
        setIsRegisteringWeCom(false);
        co_return;
    }
    // The form is emptied and the sheet closed before the list refresh, so the person does not
    // wait on it. The opening count is left alone, since this is not a cancellation.
    setWeComBotId(QString());
    setWeComBotSecret(QString());
    setWeComDisplayName(QString());
    setWeComAgentName(QString());
    setWeComBotIdError(std::nullopt);
    setWeComBotSecretError(std::nullopt);
    setWeComAgentNameError(std::nullopt);
    setWeComFormError(std::nullopt);
    setIsShowingWeComRegistration(false);
    co_await m_host.refreshWeComBots(false, true);
    if (!self)
        co_return;
    // The bot exists in both cases. When its subscriber did not start, the message goes out as an
    // error instead of a confirmation.
    if (answer->subscriberStarted) {
        m_host.setSaveMessage(qtTrId("WeCom bot registered"));
    } else {
        QString text =
                qtTrId("WeCom bot saved, but the subscriber didn't start — the gateway will retry");
        // The server's warning is added in brackets: a warning "timeout" ends the text with "
        // (timeout)". A missing or empty one adds nothing, so no empty brackets appear.
        if (answer->warning && !answer->warning->isEmpty())
            text += u" (" + boundedServerText(*answer->warning) + u')';
        m_host.setError(text);
    }
    setIsRegisteringWeCom(false);
}

QCoro::Task<> IntegrationsRegistration::registerFeishuApp()
{
    // Copied because the sheet can move to another channel during the call; the request, the final
    // message and the step test must all speak of the channel that was submitted.
    const std::optional<QString> channel = m_feishuAppRegistrationChannel;
    if (!channel)
        co_return;
    if (!validateFeishuAppForm())
        co_return;
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        // Shown on the form itself, where WeCom and Teams report a missing configuration through
        // the host.
        setFeishuAppFormError(notConfiguredText());
        co_return;
    }
    FeishuAppInstallRequest request;
    request.channelType = *channel;
    request.appId = m_feishuAppId.trimmed();
    request.appSecret = m_feishuAppSecret.trimmed();
    request.agentName = m_feishuAppAgentName.trimmed();
    const QString displayName = m_feishuAppDisplayName.trimmed();
    if (!displayName.isEmpty())
        request.displayName = displayName;
    // The secret stays in the form during this call, unlike in the WeCom flow, so after a refusal
    // the person can correct one field and send again.
    setIsRegisteringFeishuApp(true);
    const quint64 opening = m_feishuSheetOpening;

    QPointer<IntegrationsRegistration> self(this);
    bool succeeded = false;
    std::exception_ptr failure;
    try {
        auto call = cloud->createFeishuAppInstall(std::move(request));
        co_await std::move(call);
        // The answer's content is not needed here, so a flag records that the call ended without
        // an exception.
        succeeded = true;
    } catch (...) {
        failure = std::current_exception();
    }
    request = {};
    if (!self)
        co_return;
    // True when the sheet was closed after sending, even if it has been opened again for the same
    // channel; comparing channels alone would miss that.
    if (opening != m_feishuSheetOpening) {
        // Cancelled on its way: a bot the cloud made is listed and said, a
        // refusal says nothing (as for WeCom above).
        setFeishuAppSecret(QString());
        // Only the value "lark" is named as Lark; other channel values are announced as Feishu.
        if (succeeded) {
            co_await m_host.refreshFeishuBots(false, false);
            if (self)
                m_host.setSaveMessage(*channel == u"lark" ? qtTrId("Lark bot registered")
                                                          : qtTrId("Feishu bot registered"));
        }
        if (self)
            setIsRegisteringFeishuApp(false);
        co_return;
    }
    if (!succeeded) {
        // The sheet stays on its step with its values, and the running flag is cleared last so the
        // action is not offered again before the messages are in place.
        applyFeishuRegistrationError(failure);
        setIsRegisteringFeishuApp(false);
        co_return;
    }
    co_await m_host.refreshFeishuBots(false, true);
    if (!self)
        co_return;
    m_host.setSaveMessage(*channel == u"lark" ? qtTrId("Lark bot registered")
                                              : qtTrId("Feishu bot registered"));
    // The secret goes once a request used it, even when the sheet moved on
    // meanwhile; only the sheet still on this registration steps forward.
    setFeishuAppSecret(QString());
    // Presenting another channel does not change the opening count, so it has to be caught here.
    // If "feishu" was submitted and the sheet now shows "lark", it stays on step 1; the same holds
    // when it now shows an existing install.
    if (m_feishuAppRegistrationChannel == channel && !m_feishuAppViewingInstall)
        setFeishuAppRegistrationStep(2);
    setIsRegisteringFeishuApp(false);
}

// Follows the order of the WeCom registration, without the subscriber part: validate, copy the
// values, empty the password, send, then test for a gone object, a closed sheet and a failure.
QCoro::Task<> IntegrationsRegistration::registerTeamsBot()
{
    if (!validateTeamsForm())
        co_return;
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        m_host.setError(notConfiguredText());
        co_return;
    }
    TeamsInstallRequest request;
    request.appId = m_teamsAppId.trimmed();
    request.appPassword = m_teamsAppPassword.trimmed();
    const QString displayName = m_teamsDisplayName.trimmed();
    if (!displayName.isEmpty())
        request.displayName = displayName;
    // Emptied once the request holds its copy, so the password does not stay in the form during
    // the call or after a refusal.
    setTeamsAppPassword(QString());
    setIsRegisteringTeams(true);
    const quint64 opening = m_teamsSheetOpening;

    QPointer<IntegrationsRegistration> self(this);
    bool succeeded = false;
    std::exception_ptr failure;
    try {
        auto call = cloud->createTeamsInstall(std::move(request));
        co_await std::move(call);
        succeeded = true;
    } catch (...) {
        // Kept for after the handler, as awaiting and routing happen outside it.
        failure = std::current_exception();
    }
    request = {};
    if (!self)
        co_return;
    // dismissTeamsRegistration raises the count. A difference means this form was closed, so
    // neither its fields nor its messages may be touched.
    if (opening != m_teamsSheetOpening) {
        // Cancelled on its way: a bot the cloud made is listed and said, a
        // refusal says nothing (as for WeCom above).
        if (succeeded) {
            co_await m_host.refreshTeamsBots(false, false);
            if (self)
                m_host.setSaveMessage(qtTrId("Teams bot registered"));
        }
        if (self)
            setIsRegisteringTeams(false);
        co_return;
    }
    if (!succeeded) {
        // The app id and display name remain for another try; the password must be entered again.
        applyTeamsRegistrationError(failure);
        setIsRegisteringTeams(false);
        co_return;
    }
    setTeamsAppId(QString());
    setTeamsAppPassword(QString());
    setTeamsDisplayName(QString());
    setTeamsAppIdError(std::nullopt);
    setTeamsAppPasswordError(std::nullopt);
    setTeamsFormError(std::nullopt);
    // Closed before the refresh, while the running flag stays set until the refresh is over, which
    // holds back a second registration in between.
    setIsShowingTeamsRegistration(false);
    co_await m_host.refreshTeamsBots(false, true);
    if (!self)
        co_return;
    m_host.setSaveMessage(qtTrId("Teams bot registered"));
    setIsRegisteringTeams(false);
}

// Clears what closeFeishuAppRegistration left behind, so it has an effect only after that call. If
// a new channel was presented in between, the values belong to the new sheet and are kept.
void IntegrationsRegistration::resetFeishuAppForm()
{
    if (m_feishuAppRegistrationChannel)
        return;
    setFeishuAppId(QString());
    setFeishuAppSecret(QString());
    setFeishuAppDisplayName(QString());
    setFeishuAppAgentName(QString());
    setFeishuAppIdError(std::nullopt);
    setFeishuAppSecretError(std::nullopt);
    setFeishuAppFormError(std::nullopt);
    setFeishuAppRegistrationStep(1);
    setFeishuAppViewingInstall(std::nullopt);
}

void IntegrationsRegistration::dismissTeamsRegistration()
{
    // The password is removed with the rest, so reopening the sheet starts from empty fields.
    setTeamsAppId(QString());
    setTeamsAppPassword(QString());
    setTeamsDisplayName(QString());
    setTeamsAppIdError(std::nullopt);
    setTeamsAppPasswordError(std::nullopt);
    setTeamsFormError(std::nullopt);
    // An answer that comes after this is treated as cancelled: a bot that was made is still
    // announced, while a refusal is not shown.
    ++m_teamsSheetOpening;
    setIsShowingTeamsRegistration(false);
}

// ---- WeChat QR login.

qint64 IntegrationsRegistration::monotonicNowMs() const
{
    // Read from the sleeper so that the code deadlines and the poll loop that compares them use
    // one clock.
    return m_integrationSleeper->monotonicNowMs();
}

// Asks for a new code on a sheet that is already open. It does not open the sheet, and
// startWeChatQR drops the code if the sheet is closed. The previous code stays set until the new
// one arrives.
QCoro::Task<> IntegrationsRegistration::connectWeChat()
{
    setWeChatScanned(false);
    setWeChatConnected(false);
    setWeChatConnectExpired(false);
    co_await startWeChatQR();
}

// Fetches a login code and starts the loop that watches it. Both the first presentation and a
// later retry come through here.
QCoro::Task<> IntegrationsRegistration::startWeChatQR()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        setWeChatConnectError(notConfiguredText());
        co_return;
    }
    // The loop for the previous code is ended before a new one is requested, so that it cannot go
    // on asking about a session that is being replaced.
    if (m_weChatConnectPollTask)
        m_weChatConnectPollTask->cancel();
    m_weChatConnectPollTask.reset();
    setWeChatConnectError(std::nullopt);
    setIsConnectingWeChat(true);

    QPointer<IntegrationsRegistration> self(this);
    std::optional<WeChatQRStartResponse> answer;
    std::exception_ptr failure;
    try {
        auto call = cloud->startWeChatQR(m_weChatAgentName, std::nullopt);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        // A code for a closed sheet is dropped and no loop starts, since nobody could scan it.
        if (m_isShowingWeChatConnect) {
            // Must come before the poll starts, because startWeChatConnectPoll takes the session
            // key from the stored code. The flags below are reset for the new session.
            setWeChatQR(std::move(answer));
            setWeChatScanned(false);
            setWeChatConnectExpired(false);
            startWeChatConnectPoll();
        }
        setIsConnectingWeChat(false);
        co_return;
    }
    const auto http = registrationHTTPFailure(failure);
    // A sign-in failure is left to the host and puts no message on the sheet; other failures get
    // one fixed text there.
    if (http && isAuthStatus(http->status))
        m_host.handleCloudAuthFailure();
    else
        setWeChatConnectError(qtTrId("Couldn't start WeChat connection — please try again"));
    setIsConnectingWeChat(false);
}

void IntegrationsRegistration::startWeChatConnectPoll()
{
    if (m_weChatConnectPollTask)
        m_weChatConnectPollTask->cancel();
    m_weChatConnectPollTask.reset();
    // Tested after the cancel, so calling this without a code still ends the old loop.
    if (!m_weChatQR)
        return;
    const IntegrationTaskHandle task;
    // Stored before the loop is started, because a QCoro task runs at once until its first
    // suspension and has to be cancellable from then on.
    m_weChatConnectPollTask = task;
    // The returned task is dropped and the loop runs on by itself; the stored handle is the means
    // to end it. The session key is copied, so the loop keeps its own when the code is replaced.
    weChatConnectPollLoop(task, m_weChatQR->sessionKey);
}

// Makes one wait call and tells the loop how to go on: stop when there is nothing more to learn,
// failure when the call may be tried again, proceed when the login is still open.
QCoro::Task<IntegrationsRegistration::QRPollOutcome>
IntegrationsRegistration::pollWeChatQRStatus(QString sessionKey)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return QRPollOutcome::stop;
    QPointer<IntegrationsRegistration> self(this);
    std::optional<WeChatQRWaitResponse> answer;
    std::exception_ptr failure;
    try {
        auto call = cloud->waitWeChatQR(sessionKey);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return QRPollOutcome::stop;
    if (!answer) {
        const auto http = registrationHTTPFailure(failure);
        // Ends the loop at once instead of counting as a failure, since repeating the call would
        // meet the same refusal.
        if (http && isAuthStatus(http->status)) {
            m_host.handleCloudAuthFailure();
            co_return QRPollOutcome::stop;
        }
        // Nothing is shown yet; the loop decides by the number of failures in a row.
        co_return QRPollOutcome::failure;
    }
    // The sheet may have closed during the wait. Its fields were reset then, and this answer must
    // not fill them again.
    if (!m_isShowingWeChatConnect)
        co_return QRPollOutcome::stop;
    if (answer->isConfirmed()) {
        // Connected takes the place of scanned, so the two are not both set.
        setWeChatScanned(false);
        setWeChatConnected(true);
        // An answer without an install names no agent, so the one sent with the request is shown.
        setWeChatConnectedAgentName(answer->install ? answer->install->agentName
                                                    : m_weChatAgentName);
        if (answer->install) {
            QList<WeChatInstall> installs = m_host.weChatInstalls();
            const QUuid id = answer->install->id;
            // The old entry with this id is removed before the new one goes in front, so no
            // duplicate appears: [A, B] with a new B becomes [B, A].
            installs.removeIf([&id](const WeChatInstall &install) { return install.id == id; });
            installs.prepend(*answer->install);
            m_host.setWeChatInstalls(std::move(installs));
        }
        // The list above already shows the account while this refresh runs. No member is used
        // after the await, so no further check of the object is needed.
        co_await m_host.refreshWeChatAccounts(false, false);
        co_return QRPollOutcome::stop;
    }
    if (answer->isExpired()) {
        // The code stays stored and only the flag tells that it ran out; a new one comes through
        // connectWeChat.
        setWeChatConnectExpired(true);
        co_return QRPollOutcome::stop;
    }
    // Written from each answer, so the flag also goes back when the cloud no longer reports a
    // scan.
    setWeChatScanned(answer->isScanned());
    co_return QRPollOutcome::proceed;
}

// Repeats the wait call until it is told to stop, is cancelled, or has failed five times in a row.
// The parameters are taken by value because the loop outlives its caller, and references would
// dangle after the first suspension.
QCoro::Task<> IntegrationsRegistration::weChatConnectPollLoop(IntegrationTaskHandle task,
                                                              QString sessionKey)
{
    QPointer<IntegrationsRegistration> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    int failures = 0;
    for (;;) {
        if (!self || task.isCancelled())
            co_return;
        const QRPollOutcome outcome = co_await pollWeChatQRStatus(sessionKey);
        if (!self || outcome == QRPollOutcome::stop)
            co_return;
        if (outcome == QRPollOutcome::proceed) {
            // Four failures, one answer and four more failures keep the loop going, while a fifth
            // failure without an answer between ends it.
            failures = 0;
        } else if (++failures >= weChatFailuresBeforeGivingUp) {
            // A cancelled loop must stay silent here, since the sheet may already show the code of
            // a newer one.
            if (!task.isCancelled() && m_isShowingWeChatConnect) {
                // The code is removed because no loop watches it any more, so a scan would go
                // unnoticed.
                setWeChatQR(std::nullopt);
                setWeChatConnectError(qtTrId("Couldn't reach WeChat — please try again"));
            }
            co_return;
        }
        if (task.isCancelled())
            co_return;
        co_await sleeper->sleep(weChatWaitInterval, this);
    }
}

// ---- LINE pairing and Teams binding codes.

void IntegrationsRegistration::restartPollTask(std::optional<IntegrationTaskHandle> &slot,
                                               bool line)
{
    // Serves both code flows: the slot says which loop to replace, and the flag says which
    // deadline and which check the new one uses. The deadline must be stored before the call,
    // because the loop reads it straight away.
    if (slot)
        slot->cancel();
    const IntegrationTaskHandle task;
    slot = task;
    codeLinkPollLoop(task, line);
}

QCoro::Task<> IntegrationsRegistration::codeLinkPollLoop(IntegrationTaskHandle task, bool line)
{
    // Waits, looks, and repeats until the link is found or the deadline has passed. With a code
    // valid for 10 seconds and quick calls, it looks at about 3, 6, 9 and 12 seconds, then finds
    // the deadline passed and looks once more before ending.
    QPointer<IntegrationsRegistration> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (;;) {
        if (!self || task.isCancelled())
            co_return;
        // Read anew in each round. Without a deadline the loop makes one look and ends, instead of
        // polling without limit.
        const std::optional<qint64> deadline = line ? m_linePairDeadline : m_teamsBindDeadline;
        if (deadline && sleeper->monotonicNowMs() < *deadline) {
            co_await sleeper->sleep(codeLinkPollInterval, this);
            // The sleep can outlast both the object and the sheet, so both are tested before the
            // check uses a member.
            if (!self || task.isCancelled())
                co_return;
            bool done = false;
            if (line)
                done = co_await pollLineLink();
            else
                done = co_await pollTeamsBinding();
            // A false result covers failed calls as well, so a short outage costs one round and
            // does not end the loop.
            if (done)
                co_return;
            continue;
        }
        // The code has expired: one last look, in case the link came late.
        if (self && !task.isCancelled()) {
            if (line)
                co_await pollLineLink();
            else
                co_await pollTeamsBinding();
        }
        co_return;
    }
}

QCoro::Task<> IntegrationsRegistration::startLinePairing()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        setLineConnectError(notConfiguredText());
        co_return;
    }
    // A loop for an earlier code is left running here. restartPollTask replaces it when the new
    // code arrives, and a failed request leaves it in place.
    setLineConnectError(std::nullopt);
    setIsPairingLine(true);

    QPointer<IntegrationsRegistration> self(this);
    std::optional<LinePairResponse> answer;
    std::exception_ptr failure;
    try {
        auto call = cloud->pairLine(m_lineAgentName);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        // A code that arrives after its sheet closed is dropped: shown later
        // it would look fresh while the cloud counts it down.
        if (m_isShowingLineConnect) {
            // Computed before the answer is moved away on the next line. The monotonic clock keeps
            // the deadline right when the system time is changed.
            const qint64 deadline = monotonicNowMs() + codeValidityMs(answer->expiresInSeconds);
            setLinePairing(std::move(answer));
            m_linePairDeadline = deadline;
            restartPollTask(m_lineLinkPollTask, true);
        }
        setIsPairingLine(false);
        co_return;
    }
    const auto http = registrationHTTPFailure(failure);
    // A 404 is taken to mean that LINE pairing is not offered: the host is told so, and the sheet
    // closes without an error message.
    if (http && http->status == 404) {
        m_host.setLineUnavailable(true);
        setIsShowingLineConnect(false);
        setIsPairingLine(false);
        co_return;
    }
    setLineConnectError(qtTrId("Couldn't start LINE pairing — please try again"));
    setIsPairingLine(false);
}

// Asks for the link status and, once linked, finishes the whole flow. It returns true only then; a
// missing client, a failed call and a status not yet linked all give false, and the loop goes on.
QCoro::Task<bool> IntegrationsRegistration::pollLineLink()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsRegistration> self(this);
    std::optional<LineLinkStatus> answer;
    try {
        auto call = cloud->getLineLinkStatus();
        answer = co_await std::move(call);
    } catch (...) {
    }
    if (!self || !answer || !answer->linked)
        co_return false;
    m_host.setLineLink(std::move(answer));
    m_host.setSaveMessage(qtTrId("LINE connected"));
    setLinePairing(std::nullopt);
    setIsShowingLineConnect(false);
    // This runs inside the loop that the slot refers to. Cancelling only marks it, and the true
    // result is what ends it; the emptied slot leaves nothing for a later dismissal to cancel.
    if (m_lineLinkPollTask)
        m_lineLinkPollTask->cancel();
    m_lineLinkPollTask.reset();
    co_return true;
}

QCoro::Task<> IntegrationsRegistration::generateTeamsBindingCode()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        setTeamsConnectError(notConfiguredText());
        co_return;
    }
    setTeamsConnectError(std::nullopt);
    setIsGeneratingTeamsCode(true);
    // The conversations that exist now; the binding is done when one that
    // is not among them shows up (a count would miss a new one while another
    // was disabled).
    const QList<ChannelMapping> enabled = m_host.enabledTeamsMappings();
    // Collected before the request, so a conversation that appears while the code is being made
    // already counts as new.
    QSet<QUuid> idsAtMint;
    for (const ChannelMapping &mapping : enabled)
        idsAtMint.insert(mapping.id);
    m_teamsConversationCountAtMint = int(enabled.size());

    QPointer<IntegrationsRegistration> self(this);
    std::optional<TeamsBindingCode> answer;
    try {
        auto call = cloud->createTeamsBindingCode(m_teamsBindAgentName);
        answer = co_await std::move(call);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!answer) {
        setTeamsConnectError(qtTrId("Couldn't generate a binding code — please try again"));
        setIsGeneratingTeamsCode(false);
        co_return;
    }
    // Replaced only once a code has arrived, so a failed request leaves the earlier code's loop
    // with the set it was started for.
    m_teamsMappingIDsAtMint = std::move(idsAtMint);
    // The validity is read before the answer is moved into the setter, and the deadline is stored
    // before the loop starts reading it.
    m_teamsBindDeadline = monotonicNowMs() + codeValidityMs(answer->expiresInSeconds);
    setTeamsBindingCode(std::move(answer));
    restartPollTask(m_teamsBindPollTask, false);
    setIsGeneratingTeamsCode(false);
}

// Fetches all channel mappings and compares the enabled Teams ones with those known when the code
// was made. It returns true once the binding is found and the sheet closed; failed calls give
// false and are repeated by the loop.
QCoro::Task<bool> IntegrationsRegistration::pollTeamsBinding()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsRegistration> self(this);
    std::optional<QList<ChannelMapping>> answer;
    try {
        auto call = cloud->listChannelMappings();
        answer = co_await std::move(call);
    } catch (...) {
    }
    if (!self || !answer)
        co_return false;
    // Stored first, because the enabled mappings on the next line are read back from the host and
    // would otherwise be the old ones.
    m_host.setChannelMappings(std::move(*answer));
    const QList<ChannelMapping> enabled = m_host.enabledTeamsMappings();
    // With {a, b} known and b since disabled, the enabled list {a, c} has the same size as before,
    // but c is not in the set and so counts as the new binding.
    const bool bound =
            std::any_of(enabled.cbegin(), enabled.cend(), [this](const ChannelMapping &m) {
                return !m_teamsMappingIDsAtMint.contains(m.id);
            });
    if (!bound)
        co_return false;
    m_host.setSaveMessage(qtTrId("Teams conversation connected"));
    // The code has done its work, so it is cleared with the sheet; the loop then ends on the true
    // result.
    setTeamsBindingCode(std::nullopt);
    setIsShowingTeamsConnect(false);
    if (m_teamsBindPollTask)
        m_teamsBindPollTask->cancel();
    m_teamsBindPollTask.reset();
    co_return true;
}

// ---- Presenting the sheets.

void IntegrationsRegistration::presentWeComRegistration()
{
    // Removes only the messages; values are cleared when the sheet is dismissed or a registration
    // succeeds.
    setWeComBotIdError(std::nullopt);
    setWeComBotSecretError(std::nullopt);
    setWeComAgentNameError(std::nullopt);
    setWeComFormError(std::nullopt);
    setIsShowingWeComRegistration(true);
    // Not awaited: the sheet is already open, and the list of agents can arrive later.
    m_host.loadAgents();
}

// Like the WeCom sheet, it opens at once with old messages removed, and the agents load alongside.
void IntegrationsRegistration::presentTeamsRegistration()
{
    setTeamsAppIdError(std::nullopt);
    setTeamsAppPasswordError(std::nullopt);
    setTeamsFormError(std::nullopt);
    setIsShowingTeamsRegistration(true);
    m_host.loadAgents();
}

// Resets what the last login left, opens the sheet, and then loads the agents and requests a code.
// The old code is cleared first, so the sheet does not open on a session that is over.
QCoro::Task<> IntegrationsRegistration::presentWeChatConnect()
{
    setWeChatConnectError(std::nullopt);
    setWeChatAgentName(QString());
    setWeChatConnectedAgentName(QString());
    setWeChatScanned(false);
    setWeChatConnected(false);
    setWeChatConnectExpired(false);
    setWeChatQR(std::nullopt);
    // Set before the code is requested, because startWeChatQR keeps an answer only while the sheet
    // is showing.
    setIsShowingWeChatConnect(true);
    QPointer<IntegrationsRegistration> self(this);
    co_await m_host.loadAgents();
    // Loading the agents is an await like the others, and startWeChatQR would use members of an
    // object that may be gone.
    if (!self)
        co_return;
    co_await startWeChatQR();
}

// Opens the sheet first, since startLinePairing drops a code that arrives while it is closed. The
// agent choice starts empty each time, and the pairing request sends the one set when it goes out.
QCoro::Task<> IntegrationsRegistration::presentLineConnect()
{
    setLineConnectError(std::nullopt);
    setLineAgentName(QString());
    setIsShowingLineConnect(true);
    QPointer<IntegrationsRegistration> self(this);
    co_await m_host.loadAgents();
    if (!self)
        co_return;
    co_await startLinePairing();
}

// Clears the last code before showing the sheet, so an old one is not taken for the new one that
// is requested after the agents have loaded.
QCoro::Task<> IntegrationsRegistration::presentTeamsConnect()
{
    setTeamsConnectError(std::nullopt);
    setTeamsBindingCode(std::nullopt);
    setTeamsBindAgentName(QString());
    setIsShowingTeamsConnect(true);
    QPointer<IntegrationsRegistration> self(this);
    co_await m_host.loadAgents();
    if (!self)
        co_return;
    co_await generateTeamsBindingCode();
}

// Prepares the sheet for a new registration, starting at step 1 with no install shown. Typed
// values are not cleared here; that is the part of resetFeishuAppForm.
void IntegrationsRegistration::presentFeishuAppRegistration(std::optional<QString> channel)
{
    setFeishuAppIdError(std::nullopt);
    setFeishuAppSecretError(std::nullopt);
    setFeishuAppFormError(std::nullopt);
    setFeishuAppRegistrationStep(1);
    setFeishuAppViewingInstall(std::nullopt);
    // Set last, so a view that reacts to the channel finds the step and the messages already
    // reset.
    setFeishuAppRegistrationChannel(std::move(channel));
}

// Fills the same form from an existing bot. The secret is emptied, so one typed for another app
// does not appear beside this app's id.
void IntegrationsRegistration::presentFeishuAppInstall(const FeishuAppInstall &install)
{
    setFeishuAppIdError(std::nullopt);
    setFeishuAppSecretError(std::nullopt);
    setFeishuAppFormError(std::nullopt);
    setFeishuAppId(install.appId);
    setFeishuAppSecret(QString());
    setFeishuAppAgentName(install.agentName);
    setFeishuAppDisplayName(install.displayName);
    setFeishuAppRegistrationStep(1);
    // Set before the channel, so the sheet is known to show an existing install by the time the
    // channel signals.
    setFeishuAppViewingInstall(install);
    setFeishuAppRegistrationChannel(install.channelType);
}

} // namespace vantor::app
