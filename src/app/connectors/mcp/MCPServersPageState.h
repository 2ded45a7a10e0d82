#pragma once

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/mcp/AppIntegrationListModel.h"
#include "app/connectors/mcp/MCPServerEditorForm.h"
#include "app/connectors/mcp/MCPServerListModel.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// What the MCP servers page counts and which block stands where the server
// cards would: worked out afresh from the model each time it is asked.
struct MCPServersOverview
{
    enum class Placeholder { loading, empty, noSearchResults, none };

    // Where one app integration stands for the counters.
    struct BrokerState
    {
        bool isConfigured = false;
        bool isEnabled = false;
        bool isConnected = false;
        bool needsAttention = false;
        bool operator==(const BrokerState &) const = default;
    };

    qint64 configured = 0;
    qint64 enabled = 0;
    qint64 connected = 0;
    qint64 needsAttention = 0;
    Placeholder placeholder = Placeholder::none;
    bool operator==(const MCPServersOverview &) const = default;

    // The switch rule of an integration: on while its tools sync after a
    // connect, while it waits for or has its authorization, and, with no
    // flow (or a reconnect), exactly when a connection exists.
    static bool isBrokerEnabled(const std::optional<IntegrationConnection> &connection,
                                const std::optional<IntegrationFlowState> &state);
    static BrokerState brokerState(const std::optional<IntegrationConnection> &connection,
                                   const std::optional<IntegrationFlowState> &state);
    // `brokers` is empty while the engine has no integrations broker.
    static MCPServersOverview
    compute(const QList<MCPServerItem> &listedServers, const QMap<QString, QString> &status,
            qsizetype filteredServers, qsizetype filteredProviders, const QString &searchText,
            bool isLoading, bool integrationsUnsupported, const QList<BrokerState> &brokers);
    static QString placeholderName(Placeholder placeholder);
};

// The overview as the page shows it: the four counts and the placeholder's
// name ("loading", "empty", "noSearchResults", "none").
struct MCPServersOverviewState
{
    Q_GADGET
    QML_VALUE_TYPE(mcpServersOverviewState)
    Q_PROPERTY(int configured MEMBER configured)
    Q_PROPERTY(int enabled MEMBER enabled)
    Q_PROPERTY(int connected MEMBER connected)
    Q_PROPERTY(int needsAttention MEMBER needsAttention)
    Q_PROPERTY(QString placeholder MEMBER placeholder)

public:
    // A page's counts of servers and integrations.
    int configured = 0;
    int enabled = 0;
    int connected = 0;
    int needsAttention = 0;
    QString placeholder;

    bool operator==(const MCPServersOverviewState &) const = default;
};

// The edited copy's fields as the page reads them; all empty or false
// while the editor is closed.
struct MCPEditingServerState
{
    Q_GADGET
    QML_VALUE_TYPE(mcpEditingServerState)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString command MEMBER command)
    Q_PROPERTY(QString args MEMBER args)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString context MEMBER context)
    Q_PROPERTY(bool isHTTP MEMBER isHTTP)
    Q_PROPERTY(bool disabled MEMBER disabled)

public:
    QString name;
    QString command;
    QString args;
    QString url;
    QString context;
    bool isHTTP = false;
    bool disabled = false;

    bool operator==(const MCPEditingServerState &) const = default;
};

// The address sheet's provider: its id and name, the address field's
// label, placeholder and hint (empty without an address to ask), the field
// and form errors, Continue's enabling and whether this provider's connect
// is under way. `isShown` is false, and everything empty, while the sheet
// is closed.
struct MCPAddressProviderState
{
    Q_GADGET
    QML_VALUE_TYPE(mcpAddressProviderState)
    Q_PROPERTY(bool isShown MEMBER isShown)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString fieldLabel MEMBER fieldLabel)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QString fieldError MEMBER fieldError)
    Q_PROPERTY(QString formError MEMBER formError)
    Q_PROPERTY(QString formErrorDetail MEMBER formErrorDetail)
    Q_PROPERTY(bool canSubmit MEMBER canSubmit)
    Q_PROPERTY(bool isConnecting MEMBER isConnecting)

public:
    bool isShown = false;
    QString id;
    QString name;
    QString fieldLabel;
    QString placeholder;
    QString hint;
    QString fieldError;
    QString formError;
    QString formErrorDetail;
    bool canSubmit = false;
    bool isConnecting = false;

    bool operator==(const MCPAddressProviderState &) const = default;
};

// The MCP servers page without its drawing: the search, the listed and
// filtered servers and integrations, the overview, the editor and the
// address sheet, the delete and enable confirmations, and the page's load
// tasks. Every value comes from the shared model; the page keeps only what
// it presents. Main thread only.
class MCPServersPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::IntegrationsViewModel *viewModel READ viewModel WRITE setViewModel
                       NOTIFY viewModelChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The filtered servers' cards, kept equal to serverCardList() whenever
    // contentChanged.
    Q_PROPERTY(vantor::app::MCPServerListModel *serverCards READ serverCardsModel CONSTANT)
    // The filtered app integrations' cards, kept equal to integrationRowList()
    // whenever contentChanged; none while the engine has no integrations.
    Q_PROPERTY(vantor::app::AppIntegrationListModel *integrationRows READ integrationRowsModel
                       CONSTANT)
    Q_PROPERTY(
            vantor::app::MCPServersOverviewState overview READ overviewState NOTIFY contentChanged)
    Q_PROPERTY(bool isEditorOpen READ isEditorOpen NOTIFY editorChanged)
    Q_PROPERTY(bool isAddingNew READ isAddingNew NOTIFY editorChanged)
    // The editor's Save waits for the engine: the sheet stays up, dimmed,
    // until the engine took the server (it closes) or refused it (it stays
    // with what was typed and the engine's reason).
    Q_PROPERTY(bool isSavingEditor READ isSavingEditor NOTIFY editorChanged)
    // Why the engine refused the editor's last Save, shown in the sheet;
    // empty otherwise.
    Q_PROPERTY(QString editorSaveError READ editorSaveError NOTIFY editorChanged)
    Q_PROPERTY(vantor::app::MCPEditingServerState editingServer READ editingServerState NOTIFY
                       editorChanged)
    // The editor's private copy with its checks, reset at each add or edit.
    Q_PROPERTY(vantor::app::MCPServerEditorForm *editor READ editor CONSTANT)
    Q_PROPERTY(QString deleteTarget READ deleteTargetText NOTIFY deleteTargetChanged)
    // Why the servers could not be read, in place of the list; empty while
    // the last read read them.
    Q_PROPERTY(QString loadFailure READ loadFailure NOTIFY contentChanged)
    Q_PROPERTY(bool isEnableConfirmOpen READ isEnableConfirmOpen NOTIFY contentChanged)
    Q_PROPERTY(QString pendingAuthServerDisplayName READ pendingAuthServerDisplayName NOTIFY
                       contentChanged)
    Q_PROPERTY(vantor::app::MCPAddressProviderState addressProvider READ addressProvider NOTIFY
                       addressChanged)

public:
    explicit MCPServersPageState(QObject *parent = nullptr);
    ~MCPServersPageState() override;

    IntegrationsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(IntegrationsViewModel *model);

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }
    QString loadFailure() const;
    // Reads the servers again (the failure's Retry).
    Q_INVOKABLE void retryLoad() { appeared(); }

    // The rows but the browser automation's "playwright", in the model's
    // order / those the search keeps.
    QList<MCPServerItem> visibleServers() const;
    QList<MCPServerItem> filteredServers() const;
    QList<IntegrationProvider> filteredProviders() const;
    MCPServersOverview overview() const;

    // The query: the search text trimmed of white space and line breaks.
    static QString searchQuery(const QString &searchText);
    // Case-insensitive, in the current locale.
    static bool textContains(const QString &text, const QString &query);
    // Name, command, url, then the last space-separated word of the args.
    static bool serverMatches(const MCPServerItem &server, const QString &query);
    static bool providerMatches(const IntegrationProvider &provider, const QString &query);

    QList<MCPServerCardRow> serverCardList() const;
    MCPServerListModel *serverCardsModel() { return &m_serverCards; }
    QList<AppIntegrationRow> integrationRowList() const;
    AppIntegrationListModel *integrationRowsModel() { return &m_integrationRows; }
    MCPServersOverviewState overviewState() const;

    // ---- The editor.
    bool isEditorOpen() const { return m_editingServer.has_value(); }
    bool isAddingNew() const { return m_isAddingNew; }
    bool isSavingEditor() const { return m_savingEditor; }
    const QString &editorSaveError() const { return m_editorSaveError; }
    const std::optional<MCPServerItem> &editingServer() const { return m_editingServer; }
    MCPEditingServerState editingServerState() const;
    // A blank server (command "npx", stdio) in the editor, to be added.
    Q_INVOKABLE void addServer();
    // A copy of the server with that id in the editor.
    Q_INVOKABLE void editServer(const QString &id);
    // The editor's Save with its fields (the keys of `editingServer`): the
    // copy is appended (adding) or put in place of the row with its id and
    // a save starts, also when nothing was replaced; the editor closes once
    // the engine took it. Refused, the rows are as before and the editor
    // stays with its copy.
    Q_INVOKABLE void saveEditor(const QVariantMap &fields);
    void saveEditedServer(const MCPServerItem &edited);
    MCPServerEditorForm *editor() const { return m_editor; }
    // The editor's Save: the form's copy as typed, only while it is valid.
    Q_INVOKABLE void saveEditorForm();
    // Nothing while the editor's save runs: the engine takes the server
    // whatever the sheet does.
    Q_INVOKABLE void cancelEditor();

    // ---- Delete and enable.
    QString deleteTargetText() const
    {
        return m_deleteTarget ? m_deleteTarget->toString() : QString();
    }
    Q_INVOKABLE void requestDelete(const QString &id);
    // "Delete": every row with that id goes, then a save starts.
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void dismissDelete();
    // The card's switch: on asks to enable (the model may ask the user
    // first), off disables.
    Q_INVOKABLE void toggleServer(const QString &id, bool on);
    // The card's switch set to `value`, by the card's rule: while the
    // server enables only "off" counts, else only a change.
    Q_INVOKABLE void switchServer(const QString &id, bool value);
    // The server's setup guide (empty without one), and opening it in the
    // default browser (https only).
    QUrl setupGuideAddress(const QString &id) const;
    Q_INVOKABLE void openSetupGuide(const QString &id);
    // Enables at once, without the confirmation.
    Q_INVOKABLE void retryServer(const QString &id);
    bool isEnableConfirmOpen() const;
    QString pendingAuthServerDisplayName() const;
    Q_INVOKABLE void confirmEnable();
    Q_INVOKABLE void dismissEnable();

    // ---- Integrations.
    // The card's title: the connection's display name unless absent or
    // empty, else the catalogue's name.
    static QString integrationCardTitle(const IntegrationProvider &provider,
                                        const std::optional<IntegrationConnection> &connection);
    static QString integrationStatusTone(const std::optional<IntegrationFlowState> &state);
    static QString integrationCardElement(const std::optional<IntegrationFlowState> &state);
    // By the first rule that applies: disconnecting; an engine update needed
    // and no connection; tools syncing, or a tool retry after a disconnect;
    // another provider connecting while this one has no connection.
    static bool isIntegrationSwitchDisabled(const QString &provider,
                                            const std::optional<IntegrationConnection> &connection,
                                            const std::optional<IntegrationFlowState> &state,
                                            bool disconnecting, bool needsEngineUpdate,
                                            const std::optional<QString> &connectingProvider);
    // On connects (the address sheet first where the provider needs an
    // address); off disconnects its connection, or without one cancels an
    // authorization it waits for.
    Q_INVOKABLE void toggleIntegration(const QString &providerID, bool on);
    // "Retry": the tool refresh again, only while it needs one.
    Q_INVOKABLE void retryIntegrationTools(const QString &providerID);
    // "Reconnect" and "Cancel".
    Q_INVOKABLE void reconnectIntegration(const QString &providerID);
    Q_INVOKABLE void cancelIntegration(const QString &providerID);
    MCPAddressProviderState addressProvider() const;
    // Continue and Return: the model's submission of the address.
    Q_INVOKABLE void submitAddress();
    // Cancel: this provider's connect stops, then the form is reset and
    // the sheet closes.
    Q_INVOKABLE void cancelAddressSheet();
    // The sheet went away, however: its form is reset; a connect goes on.
    Q_INVOKABLE void closeAddressSheet();

    // ---- Lifetime.
    // The page came on screen: the configuration task (load, then the
    // status refresh) and the integrations task (at most three list calls,
    // 2 seconds apart, while the engine has no broker). Both end with the
    // page and write nothing after it.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The application became active again: one integrations refresh.
    void applicationActivated();
    static constexpr std::chrono::milliseconds integrationsRetryInterval {2000};
    static constexpr int integrationsAttempts = 3;

Q_SIGNALS:
    void viewModelChanged();
    void searchTextChanged();
    void contentChanged();
    void editorChanged();
    void deleteTargetChanged();
    void addressChanged();

private:
    QCoro::Task<> runConfigurationTask(IntegrationTaskHandle task);
    QCoro::Task<> runIntegrationsTask(IntegrationTaskHandle task);
    std::optional<MCPServerItem> serverWithID(const QString &id) const;
    void startSave();
    void editorSaveEnded();
    QSet<QString> otherServerNames(const QUuid &id) const;

    MCPServerListModel m_serverCards;
    AppIntegrationListModel m_integrationRows;
    QPointer<IntegrationsViewModel> m_viewModel;
    QList<QMetaObject::Connection> m_modelConnections;
    QMetaObject::Connection m_activation;
    QString m_searchText;
    std::optional<MCPServerItem> m_editingServer;
    MCPServerEditorForm *m_editor = new MCPServerEditorForm(this);
    bool m_isAddingNew = false;
    bool m_savingEditor = false;
    QString m_editorSaveError;
    // The rows as the engine had them before the editor's save, put back
    // when it refuses.
    QList<MCPServerItem> m_rowsBeforeSave;
    std::optional<QUuid> m_deleteTarget;
    std::optional<IntegrationTaskHandle> m_configurationTask;
    std::optional<IntegrationTaskHandle> m_integrationsTask;
};

} // namespace vantor::app
