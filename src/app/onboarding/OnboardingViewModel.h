#pragma once

#include "app/onboarding/OnboardingChoiceListModel.h"
#include "app/onboarding/OnboardingSetupProfile.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
}

namespace vantor::app {

// A cloud client handed through QML: the root view offers its client in
// one of these, and the onboarding screen gives it to its model.
class MorvaneClientHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view hands out its cloud client.")

public:
    explicit MorvaneClientHandle(std::shared_ptr<MorvaneClient> client, QObject *parent = nullptr)
        : QObject(parent)
        , m_client(std::move(client))
    {
    }
    const std::shared_ptr<MorvaneClient> &client() const { return m_client; }

private:
    std::shared_ptr<MorvaneClient> m_client;
};

// The first-run questionnaire's model: the answers of its two steps, when
// the role step may be left, and the submission of the answers to the
// cloud, after which the completion callback gets them as a profile. Lives
// on the GUI thread; every assignment that changes nothing stays silent,
// except the client's, which always announces.
class OnboardingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step WRITE setStep NOTIFY stepChanged)
    // The step for QML: 1 (role) or 2 (use cases).
    Q_PROPERTY(int stepNumber READ stepNumber WRITE setStepNumber NOTIFY stepChanged)
    // The chosen role key; empty while none is chosen.
    Q_PROPERTY(QString selectedRole READ selectedRoleText WRITE setSelectedRoleText NOTIFY
                       selectedRoleChanged)
    Q_PROPERTY(QString roleCustom READ roleCustom WRITE setRoleCustom NOTIFY roleCustomChanged)
    Q_PROPERTY(QStringList selectedUseCases READ selectedUseCaseList WRITE setSelectedUseCaseList
                       NOTIFY selectedUseCasesChanged)
    Q_PROPERTY(QString useCasesCustom READ useCasesCustom WRITE setUseCasesCustom NOTIFY
                       useCasesCustomChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    // The message of the last failed submission; empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY clientChanged)
    Q_PROPERTY(bool canContinueFromRole READ canContinueFromRole NOTIFY roleReadinessChanged)
    // The cards in the onboarding language the model was made in, in table
    // order, the answers' marked: the roles of the grid ("other" apart, with
    // its label and icon), and the use cases.
    Q_PROPERTY(vantor::app::OnboardingChoiceListModel *roleChoices READ roleChoiceRows CONSTANT)
    Q_PROPERTY(QString otherRoleLabel READ otherRoleLabel CONSTANT)
    Q_PROPERTY(QString otherRoleIcon READ otherRoleIcon CONSTANT)
    Q_PROPERTY(
            vantor::app::OnboardingChoiceListModel *useCaseChoices READ useCaseChoiceRows CONSTANT)

public:
    enum class Step { role, useCases };
    Q_ENUM(Step)

    struct RoleOption
    {
        QString key;
        QString label;
        bool operator==(const RoleOption &) const = default;
    };
    struct UseCaseOption
    {
        QString key;
        QString label;
        QString icon;
        bool operator==(const UseCaseOption &) const = default;
    };

    using Completion = std::function<void(const OnboardingSetupProfile &)>;

    explicit OnboardingViewModel(QObject *parent = nullptr);
    ~OnboardingViewModel() override;

    static QList<RoleOption> roleOptions();
    static QList<UseCaseOption> useCaseOptions();

    const std::shared_ptr<MorvaneClient> &client() const { return m_client; }
    void setClient(std::shared_ptr<MorvaneClient> client);
    bool hasClient() const { return m_client != nullptr; }
    // The screen's hand-over: the handle's client, or none.
    Q_INVOKABLE void adoptClient(QObject *handle);

    Step step() const { return m_step; }
    void setStep(Step step);
    int stepNumber() const { return m_step == Step::role ? 1 : 2; }
    void setStepNumber(int number) { setStep(number == 2 ? Step::useCases : Step::role); }
    const std::optional<QString> &selectedRole() const { return m_selectedRole; }
    void setSelectedRole(std::optional<QString> role);
    const QString &roleCustom() const { return m_roleCustom; }
    void setRoleCustom(const QString &text);
    const QSet<QString> &selectedUseCases() const { return m_selectedUseCases; }
    void setSelectedUseCases(const QSet<QString> &useCases);
    const QString &useCasesCustom() const { return m_useCasesCustom; }
    void setUseCasesCustom(const QString &text);
    bool isSubmitting() const { return m_isSubmitting; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    bool canContinueFromRole() const;
    // The chosen use-case keys in option order; keys that are no option are
    // left out.
    QStringList orderedUseCases() const;

    // Sends the answers and hands them to `onComplete` once the cloud took
    // them. Does nothing while a submission runs or after one succeeded, or
    // without a role; without a client it only sets the message. A failure
    // sets the message and keeps every answer for another try.
    QCoro::Task<> submit(Completion onComplete);

    // ---- For the views.
    Q_INVOKABLE void chooseRole(const QString &key);
    Q_INVOKABLE void toggleUseCase(const QString &key);
    Q_INVOKABLE bool isUseCaseSelected(const QString &key) const
    {
        return m_selectedUseCases.contains(key);
    }
    // Starts `submit` with a completion that announces `completed`.
    Q_INVOKABLE void submitAnswers();

    QString selectedRoleText() const { return m_selectedRole.value_or(QString()); }
    void setSelectedRoleText(const QString &role);
    QStringList selectedUseCaseList() const;
    void setSelectedUseCaseList(const QStringList &keys);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    // The grid's roles, every role but "other".
    QList<OnboardingChoice> roleChoices() const;
    QList<OnboardingChoice> useCaseChoices() const;
    OnboardingChoiceListModel *roleChoiceRows() { return &m_roleChoices; }
    OnboardingChoiceListModel *useCaseChoiceRows() { return &m_useCaseChoices; }
    const QString &otherRoleLabel() const { return m_otherRoleLabel; }
    QString otherRoleIcon() const;

    // "提交失败，请重试" in the application's language.
    static QString submitFailedText();

Q_SIGNALS:
    void clientChanged();
    void stepChanged();
    void selectedRoleChanged();
    void roleCustomChanged();
    void selectedUseCasesChanged();
    void useCasesCustomChanged();
    void isSubmittingChanged();
    void errorMessageChanged();
    void roleReadinessChanged();
    // The cloud took the answers (submitAnswers' completion).
    void completed(const QString &role, const QString &roleCustom, const QStringList &useCases,
                   const QString &useCasesCustom);

private:
    void setSubmitting(bool value);
    void setErrorMessage(std::optional<QString> message);

    std::shared_ptr<MorvaneClient> m_client;
    Step m_step = Step::role;
    std::optional<QString> m_selectedRole;
    QString m_roleCustom;
    QSet<QString> m_selectedUseCases;
    QString m_useCasesCustom;
    bool m_isSubmitting = false;
    QList<RoleOption> m_roles;
    QList<UseCaseOption> m_useCases;
    QString m_otherRoleLabel;
    OnboardingChoiceListModel m_roleChoices;
    OnboardingChoiceListModel m_useCaseChoices;
    std::optional<QString> m_errorMessage;
};

} // namespace vantor::app
