#pragma once

#include "chat/model/AgentDisplayNameError.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/models/TemplateListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::app {

// The create-agent sheet's state: the starting point picked in its first
// step, the name typed in its second, and the one creation in flight. The
// engine names the new agent; the sheet asks to be dismissed and then
// reports that name, so the page can open the editor on it.
class CreateAgentSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    // The catalogue's templates, in its order, as the cards show them.
    Q_PROPERTY(vantor::design::TemplateListModel *templates READ templateRows CONSTANT)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    // The picked template's id; empty for "Start from scratch".
    Q_PROPERTY(QString pickedTemplateID READ pickedTemplateID NOTIFY stepChanged)
    Q_PROPERTY(QString pickedTemplateName READ pickedTemplateName NOTIFY stepChanged)
    Q_PROPERTY(bool advancedToName READ advancedToName NOTIFY stepChanged)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY isCreatingChanged)
    Q_PROPERTY(QVariant createError READ createErrorValue NOTIFY createErrorChanged)
    Q_PROPERTY(QVariant displayNameError READ displayNameErrorValue NOTIFY displayNameChanged)
    // The line under the field: the local rule's message first.
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY errorLineChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY displayNameChanged)

public:
    using CreateResult = ChatAgents::CreateAgentResult;
    using CreateFunction = std::function<QCoro::Task<CreateResult>(QString, QString)>;

    static constexpr qsizetype maximumNameScalars = maximumAgentDisplayNameScalars;
    static QString defaultAgentPrompt();

    explicit CreateAgentSheetModel(QObject *parent = nullptr);
    ~CreateAgentSheetModel() override;

    DaemonChatViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(DaemonChatViewModel *model);
    // Stands in for the chat model's createAgent.
    void setCreateFunction(CreateFunction function) { m_createFunction = std::move(function); }

    static QList<design::TemplateChoice> templates();
    design::TemplateListModel *templateRows() { return &m_templates; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &name);
    const QString &pickedTemplateID() const { return m_pickedTemplateID; }
    QString pickedTemplateName() const;
    bool advancedToName() const { return m_advancedToName; }
    bool isCreating() const { return m_isCreating; }
    const std::optional<QString> &createError() const { return m_createError; }
    std::optional<QString> displayNameError() const;
    QString errorLine() const;
    bool canCreate() const;

    Q_INVOKABLE void pickTemplate(const QString &id);
    Q_INVOKABLE void startFromScratch();
    Q_INVOKABLE void goBack();
    // From the Create button or Return in the field; does nothing unless
    // the name can be used and no creation is in flight.
    Q_INVOKABLE void create();
    QVariant createErrorValue() const;
    QVariant displayNameErrorValue() const;

signals:
    void viewModelChanged();
    void displayNameChanged();
    void stepChanged();
    void isCreatingChanged();
    void createErrorChanged();
    void errorLineChanged();
    // The sheet closes itself first, then reports the engine's name.
    void dismissRequested();
    void created(const QString &name);

private:
    void setCreateError(std::optional<QString> error);
    void setIsCreating(bool creating);
    QCoro::Task<> run(QString name, QString prompt);

    QPointer<DaemonChatViewModel> m_viewModel;
    CreateFunction m_createFunction;
    QString m_displayName;
    QString m_pickedTemplateID;
    bool m_advancedToName = false;
    bool m_isCreating = false;
    std::optional<QString> m_createError;
    QString m_lastErrorLine;
    design::TemplateListModel m_templates;
};

} // namespace vantor::app
