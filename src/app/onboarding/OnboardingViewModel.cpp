/*
 * Holds the answers of the two-step onboarding questionnaire and sends them to the cloud. Setters
 * compare first and signal only real changes, apart from the client's; the constructor wires those
 * signals so that the card lists and the role step's readiness follow the answers. Submission runs
 * as a coroutine: it takes a snapshot of the answers, awaits the client, then either unlocks the
 * form for another try or passes the snapshot to the completion. The submitting flag is both the
 * busy state for the views and the lock against a second submission.
 */
#include "app/onboarding/OnboardingViewModel.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Text.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"

#include <QPointer>

VANTOR_DEFINE_LOG(lcOnboarding, "onboarding")

namespace vantor::app {

namespace {

const QString otherRoleKey = QStringLiteral("other");

} // namespace

OnboardingViewModel::OnboardingViewModel(QObject *parent)
    : QObject(parent)
{
    // canContinueFromRole depends on the role and on the custom text, so a change of either
    // announces it again. With "other" chosen, typing the first letter turns it true without a
    // role change.
    connect(this, &OnboardingViewModel::selectedRoleChanged, this,
            &OnboardingViewModel::roleReadinessChanged);
    connect(this, &OnboardingViewModel::roleCustomChanged, this,
            &OnboardingViewModel::roleReadinessChanged);
    // The language is read once, as the screen opens.
    m_roles = roleOptions();
    m_useCases = useCaseOptions();
    for (const RoleOption &role : std::as_const(m_roles)) {
        if (role.key == otherRoleKey)
            m_otherRoleLabel = role.label;
    }
    // Both lists are rebuilt whole from the cached options and the current answers. They are
    // filled once by hand below, since no signal has fired yet, and afterwards by the change
    // signals.
    const auto markRoles = [this] { m_roleChoices.setRows(roleChoices()); };
    const auto markUseCases = [this] { m_useCaseChoices.setRows(useCaseChoices()); };
    markRoles();
    markUseCases();
    connect(this, &OnboardingViewModel::selectedRoleChanged, this, markRoles);
    connect(this, &OnboardingViewModel::selectedUseCasesChanged, this, markUseCases);
}

OnboardingViewModel::~OnboardingViewModel() = default;

QList<OnboardingViewModel::RoleOption> OnboardingViewModel::roleOptions()
{
    const OnboardingLanguage language = onboardingLanguage();
    QList<RoleOption> options;
    for (const OnboardingRoleRow &row : onboardingRoleTable())
        options.append({row.key, onboardingRoleLabel(row, QString(), language)});
    return options;
}

QList<OnboardingViewModel::UseCaseOption> OnboardingViewModel::useCaseOptions()
{
    const OnboardingLanguage language = onboardingLanguage();
    QList<UseCaseOption> options;
    for (const OnboardingUseCaseRow &row : onboardingUseCaseTable())
        options.append({useCaseRawValue(row.kind), onboardingUseCaseLabel(row.kind, language),
                        row.symbol});
    return options;
}

void OnboardingViewModel::setClient(std::shared_ptr<MorvaneClient> client)
{
    m_client = std::move(client);
    Q_EMIT clientChanged();
}

void OnboardingViewModel::adoptClient(QObject *handle)
{
    // The cast gives null for a null handle or an object of another type, and the model is then
    // left without a client; submit answers that state with an error message.
    auto *own = qobject_cast<MorvaneClientHandle *>(handle);
    setClient(own ? own->client() : nullptr);
}

void OnboardingViewModel::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void OnboardingViewModel::setSelectedRole(std::optional<QString> role)
{
    if (m_selectedRole == role)
        return;
    m_selectedRole = std::move(role);
    Q_EMIT selectedRoleChanged();
}

void OnboardingViewModel::setSelectedRoleText(const QString &role)
{
    // QML has no optional, so the empty string stands for "none chosen" in both directions.
    setSelectedRole(role.isEmpty() ? std::nullopt : std::optional<QString>(role));
}

void OnboardingViewModel::setRoleCustom(const QString &typed)
{
    // The comparison uses the cleaned text, so typing that oneLineText reduces to the value
    // already held signals nothing.
    const QString kept = text::oneLineText(typed);
    if (m_roleCustom == kept)
        return;
    m_roleCustom = kept;
    Q_EMIT roleCustomChanged();
}

void OnboardingViewModel::setSelectedUseCases(const QSet<QString> &useCases)
{
    if (m_selectedUseCases == useCases)
        return;
    m_selectedUseCases = useCases;
    Q_EMIT selectedUseCasesChanged();
}

QStringList OnboardingViewModel::selectedUseCaseList() const
{
    // The option order first, then anything else in a stable order.
    QStringList keys = orderedUseCases();
    // A QSet has no defined iteration order, so keys that are no option are sorted to keep the
    // result stable. With "research", "b" and "a" selected, of which only the first is an option,
    // the list is "research", "a", "b".
    QStringList rest;
    for (const QString &key : m_selectedUseCases) {
        if (!keys.contains(key))
            rest.append(key);
    }
    rest.sort();
    return keys + rest;
}

void OnboardingViewModel::setSelectedUseCaseList(const QStringList &keys)
{
    setSelectedUseCases(QSet<QString>(keys.begin(), keys.end()));
}

void OnboardingViewModel::setUseCasesCustom(const QString &typed)
{
    const QString kept = text::oneLineText(typed);
    if (m_useCasesCustom == kept)
        return;
    m_useCasesCustom = kept;
    Q_EMIT useCasesCustomChanged();
}

void OnboardingViewModel::setSubmitting(bool value)
{
    if (m_isSubmitting == value)
        return;
    m_isSubmitting = value;
    Q_EMIT isSubmittingChanged();
}

void OnboardingViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

bool OnboardingViewModel::canContinueFromRole() const
{
    if (!m_selectedRole)
        return false;
    if (*m_selectedRole != u"other")
        return true;
    // Only "other" needs text of its own: "other" with "  " stays blocked, while "other" with
    // "chef" may continue.
    return !m_roleCustom.trimmed().isEmpty();
}

QStringList OnboardingViewModel::orderedUseCases() const
{
    QStringList keys;
    // Walking the options instead of the set gives table order and drops unknown keys. The options
    // are built anew here, but only their keys are used, so a changed language has no effect.
    for (const UseCaseOption &option : useCaseOptions()) {
        if (m_selectedUseCases.contains(option.key))
            keys.append(option.key);
    }
    return keys;
}

QString OnboardingViewModel::submitFailedText()
{
    // The Chinese text is itself the translation id, and qtTrId returns the id when no translation
    // is found. Rewording it here also means changing it in the translation catalogues.
    return qtTrId("提交失败，请重试");
}

QCoro::Task<> OnboardingViewModel::submit(Completion onComplete)
{
    // This test and setSubmitting(true) run before the first suspension, so a second call finds
    // the flag set. The flag also stays set after a success, which keeps the answers from being
    // sent twice.
    if (m_isSubmitting)
        co_return;
    if (!m_selectedRole)
        co_return;
    // The local copy keeps the client alive across the await, even if setClient replaces it or the
    // model is destroyed meanwhile.
    std::shared_ptr<MorvaneClient> client = m_client;
    if (!client) {
        setErrorMessage(submitFailedText());
        co_return;
    }
    setSubmitting(true);
    setErrorMessage(std::nullopt);

    // The profile lives in the coroutine's frame: edits made during the request change neither
    // what was sent nor what the completion receives.
    OnboardingSetupProfile profile;
    profile.role = *m_selectedRole;
    // setSelectedRole leaves the custom text alone, so text typed for "other" may still be there
    // under another role; it is dropped here.
    profile.roleCustom = profile.role == u"other" ? m_roleCustom.trimmed() : QString();
    profile.useCases = orderedUseCases();
    profile.useCasesCustom = m_useCasesCustom.trimmed();

    // The model can be destroyed while the request is pending. After the await no member may be
    // touched until this pointer has been tested; the handlers below use only locals and statics.
    QPointer<OnboardingViewModel> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<> sending = client->updateOnboarding(profile.role, profile.roleCustom,
                                                         profile.useCases, profile.useCasesCustom);
        co_await std::move(sending);
    } catch (const MorvaneClientError &error) {
        // A session the cloud no longer takes is told the one way every
        // page tells it (the sign-in screens, saying so), not by its status;
        // the answers stay for Done once signed in again.
        if (isRefusedCredential(error)) {
            // An empty but present failure means "failed, with nothing to show on this screen":
            // the form is unlocked below, but no message is set. An absent value means success.
            failure = QString();
            Q_EMIT platform::AppNotifications::shared().vdSessionExpired();
        } else {
            const QString description = error.errorDescription();
            failure = description.isEmpty() ? submitFailedText() : description;
        }
    } catch (const std::exception &error) {
        qCWarning(lcOnboarding).noquote() << platform::LogLine(QStringLiteral("onboarding"),
                                                               QStringLiteral("submission failed"))
                                                     .kv(u"error", QString::fromUtf8(error.what()))
                                                     .text();
        failure = submitFailedText();
    }
    // With the model gone the completion is not called either, even if the cloud took the answers.
    if (!self)
        co_return;
    if (failure) {
        if (!failure->isEmpty())
            setErrorMessage(std::move(failure));
        setSubmitting(false);
        co_return;
    }
    // Still submitting: the finish button stays busy until the screen goes.
    if (onComplete)
        onComplete(profile);
}

void OnboardingViewModel::chooseRole(const QString &key)
{
    // The text is cleared before the role changes, so listeners of selectedRoleChanged already see
    // it empty. Choosing "other" again keeps what was typed.
    if (key != u"other")
        setRoleCustom(QString());
    setSelectedRole(key);
}

void OnboardingViewModel::toggleUseCase(const QString &key)
{
    // The change is made on a copy because the setter compares with the member; editing the member
    // in place would make the two equal and suppress the signal.
    QSet<QString> next = m_selectedUseCases;
    if (next.contains(key))
        next.remove(key);
    else
        next.insert(key);
    setSelectedUseCases(next);
}

void OnboardingViewModel::submitAnswers()
{
    QPointer<OnboardingViewModel> self(this);
    // The returned task is not awaited; the coroutine carries on by itself and holds the
    // completion in its frame. The signal carries the trimmed values from the profile, not the
    // model's raw fields.
    submit([self](const OnboardingSetupProfile &profile) {
        if (self)
            Q_EMIT self->completed(profile.role, profile.roleCustom, profile.useCases,
                                   profile.useCasesCustom);
    });
}

QList<OnboardingChoice> OnboardingViewModel::roleChoices() const
{
    QList<OnboardingChoice> list;
    for (const RoleOption &option : m_roles) {
        // "other" is left out because the view gets its label and icon separately. While no role
        // is chosen, the empty optional equals no key and no card is marked.
        if (option.key != otherRoleKey)
            list.append({option.key, option.label, onboardingRoleIcon(option.key),
                         m_selectedRole == option.key});
    }
    return list;
}

QString OnboardingViewModel::otherRoleIcon() const
{
    // The label is empty only if the options held no "other" row or a blank label for it; then
    // there is no icon either.
    return m_otherRoleLabel.isEmpty() ? QString() : onboardingRoleIcon(otherRoleKey);
}

QList<OnboardingChoice> OnboardingViewModel::useCaseChoices() const
{
    QList<OnboardingChoice> list;
    for (const UseCaseOption &option : m_useCases)
        list.append(
                {option.key, option.label, option.icon, m_selectedUseCases.contains(option.key)});
    return list;
}

} // namespace vantor::app
