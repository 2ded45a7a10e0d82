/*
 * Turns the integrations model's servers, statuses and connect flows into the rows, counts and
 * sheet states a page shows, and turns presses back into calls on that model. The model's change
 * signals are gathered into contentChanged, which rebuilds both row lists, and addressChanged. An
 * edit goes from addServer or editServer through the form to saveEditedServer, which puts the row
 * into the model and starts the save; editorSaveEnded then closes the sheet or restores the old
 * rows. Presses name a server by id, while the model's statuses and enable calls go by name.
 * Without a model both row lists are empty.
 */
#include "app/connectors/mcp/MCPServersPageState.h"

#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/mcp/MCPServerCardRules.h"
#include "platform/WebBrowser.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace vantor::app {

namespace {

// The row of this name is left out of the page's lists and counts but stays in the model's list.
// The comparison is exact, including case.
const QString kBrowserAutomationServer = QStringLiteral("playwright");

bool isServerWordConnected(const QMap<QString, QString> &status, const QString &name)
{
    // The map is keyed by server name, and a name with no entry counts as not connected.
    const auto it = status.constFind(name);
    return it != status.cend() && *it == u"connected";
}

// What an edited server is saved as: the fields of the transport the person
// chose, and none of the other one they may have filled in before switching
// (an address kept beside a subprocess, or a command beside an address, would
// leave the engine's entry saying both); the command and the address without
// the blanks a paste brings around them.
MCPServerItem withChosenTransportOnly(MCPServerItem server)
{
    // Any type other than "http" is treated as a subprocess. A server with type "http", command
    // "npx" and a filled address keeps only the address; switched to "stdio" it keeps only the
    // command and arguments.
    if (server.type == u"http") {
        server.command.clear();
        server.args.clear();
        // entryArgs holds the arguments already split, so it must go together with their text, or
        // the old list would outlive the cleared field.
        server.entryArgs.reset();
        server.url = server.url.trimmed();
    } else {
        server.url.clear();
        server.command = server.command.trimmed();
    }
    return server;
}

} // namespace

// ---- The overview.

bool MCPServersOverview::isBrokerEnabled(const std::optional<IntegrationConnection> &connection,
                                         const std::optional<IntegrationFlowState> &state)
{
    // A flow state, when there is one, decides before the connection does. Waiting for
    // authorization with no connection yet is already on, while a tool sync after a disconnect is
    // off even if a connection is still listed.
    if (state) {
        switch (state->kind) {
        case IntegrationFlowState::Kind::syncingTools:
        case IntegrationFlowState::Kind::needsToolRetry:
            return state->context == IntegrationToolRefreshContext::connected;
        case IntegrationFlowState::Kind::waitingForAuthorization:
        case IntegrationFlowState::Kind::ready:
            return true;
        // A reconnectable flow says nothing about on or off by itself, so it leaves the switch and
        // the connection below decides.
        case IntegrationFlowState::Kind::reconnectable:
            break;
        }
    }
    return connection.has_value();
}

MCPServersOverview::BrokerState
MCPServersOverview::brokerState(const std::optional<IntegrationConnection> &connection,
                                const std::optional<IntegrationFlowState> &state)
{
    BrokerState broker;
    // A flow under way is enough to count as configured. A provider waiting for authorization
    // without a connection is therefore configured and enabled, but not connected, and needs no
    // attention.
    broker.isConfigured = connection.has_value() || state.has_value();
    broker.isEnabled = isBrokerEnabled(connection, state);
    broker.isConnected = connection && connection->status == u"active";
    broker.needsAttention = state
            && (state->kind == IntegrationFlowState::Kind::needsToolRetry
                || state->kind == IntegrationFlowState::Kind::reconnectable);
    return broker;
}

MCPServersOverview
MCPServersOverview::compute(const QList<MCPServerItem> &listedServers,
                            const QMap<QString, QString> &status, qsizetype filteredServers,
                            qsizetype filteredProviders, const QString &searchText, bool isLoading,
                            bool integrationsUnsupported, const QList<BrokerState> &brokers)
{
    MCPServersOverview overview;
    // The counts take the servers before the search filter, so typing in the search field doesn't
    // change them. Two servers, one of them disabled and the other connected, plus one provider
    // waiting for authorization give 3 configured, 2 enabled and 1 connected.
    const qint64 serverCount = listedServers.size();
    overview.configured = serverCount;
    for (const MCPServerItem &server : listedServers) {
        if (!server.disabled)
            ++overview.enabled;
        if (isServerWordConnected(status, server.name))
            ++overview.connected;
        // One server adds at most one here, even when it both lacks credentials and reports an
        // error. A disabled server is counted too.
        if (MCPServerCardRules::hasMissingCredentials(server)
            || status.value(server.name) == u"error")
            ++overview.needsAttention;
    }
    for (const BrokerState &broker : brokers) {
        overview.configured += broker.isConfigured ? 1 : 0;
        overview.enabled += broker.isEnabled ? 1 : 0;
        overview.connected += broker.isConnected ? 1 : 0;
        overview.needsAttention += broker.needsAttention ? 1 : 0;
    }
    // The order of these tests matters. Loading shows only while there are no servers, so a reload
    // doesn't hide a filled list. Any match then wins over the empty states. With three servers
    // and a query that matches neither them nor a provider, the first three tests fail and the
    // result is noSearchResults.
    if (isLoading && serverCount == 0)
        overview.placeholder = Placeholder::loading;
    else if (filteredServers > 0 || (!integrationsUnsupported && filteredProviders > 0))
        overview.placeholder = Placeholder::none;
    else if (serverCount == 0 && brokers.isEmpty())
        overview.placeholder = Placeholder::empty;
    else if (!MCPServersPageState::searchQuery(searchText).isEmpty())
        overview.placeholder = Placeholder::noSearchResults;
    else
        overview.placeholder = Placeholder::none;
    return overview;
}

QString MCPServersOverview::placeholderName(Placeholder placeholder)
{
    switch (placeholder) {
    case Placeholder::loading:
        return QStringLiteral("loading");
    case Placeholder::empty:
        return QStringLiteral("empty");
    case Placeholder::noSearchResults:
        return QStringLiteral("noSearchResults");
    case Placeholder::none:
        break;
    }
    return QStringLiteral("none");
}

// ---- The page.

MCPServersPageState::MCPServersPageState(QObject *parent)
    : QObject(parent)
{
    // Connected in the constructor, this slot runs before those that others connect later, because
    // Qt calls direct connections in the order they were made. Whoever reacts to contentChanged
    // then finds both lists already rebuilt.
    connect(this, &MCPServersPageState::contentChanged, this, [this] {
        m_serverCards.setRows(serverCardList());
        m_integrationRows.setRows(integrationRowList());
    });
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_activation = connect(application, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState state) {
                                   // Only the change to the active state refreshes; going
                                   // inactive, hidden or suspended does nothing. Under an
                                   // application object that isn't a QGuiApplication the cast
                                   // gives null and there is no connection at all.
                                   if (state == Qt::ApplicationActive)
                                       applicationActivated();
                               });
}

MCPServersPageState::~MCPServersPageState()
{
    // Cancels both loading tasks, so they stop at their next check instead of making further calls
    // to the model.
    disappeared();
    // No one waits for the save's failure any more: the model tells it.
    if (m_savingEditor && m_viewModel)
        m_viewModel->mcp()->setSaveFailuresHeld(false);
}

void MCPServersPageState::setViewModel(IntegrationsViewModel *model)
{
    // Setting the same model again must change nothing, or its signals would be connected twice
    // and each change would rebuild the lists twice.
    if (model == m_viewModel)
        return;
    if (m_savingEditor && m_viewModel)
        m_viewModel->mcp()->setSaveFailuresHeld(false);
    // Without this the former model would go on triggering rebuilds of rows that now come from
    // another one.
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_viewModel = model;
    if (model) {
        using VM = IntegrationsViewModel;
        // Whatever the cards, the integration rows or the overview read from the model needs its
        // signal in this list; a property left out would leave the page stale until something else
        // changes. Several connect signals also stand in the second list below, since they affect
        // both the rows and the address sheet.
        for (void (VM::*changed)() :
             {&VM::mcpServersChanged, &VM::mcpStatusChanged, &VM::mcpServerInfoMapChanged,
              &VM::isLoadingChanged, &VM::integrationsUnsupportedChanged, &VM::integrationsChanged,
              &VM::integrationFlowStatesChanged, &VM::enablingServersChanged,
              &VM::enablingTimedOutServersChanged, &VM::applyingServersChanged,
              &VM::applyFailedServersChanged, &VM::pendingAuthConfirmServerNameChanged,
              &VM::connectParamProviderChanged, &VM::disconnectingProvidersChanged,
              &VM::connectParamFieldErrorChanged, &VM::connectParamFormErrorChanged,
              &VM::supportsConnectParamsChanged, &VM::connectingIntegrationProviderChanged})
            m_modelConnections.append(
                    connect(model, changed, this, &MCPServersPageState::contentChanged));
        m_modelConnections.append(connect(model->mcp(), &IntegrationsMCP::mcpLoadFailureChanged,
                                          this, &MCPServersPageState::contentChanged));
        // Saves also start from a delete, so the flag singles out the editor's own. The signal
        // fires at the start of a save as well, and the last test lets only its end through.
        m_modelConnections.append(connect(model, &VM::isSavingMCPChanged, this, [this] {
            if (m_savingEditor && m_viewModel && !m_viewModel->isSavingMCP())
                editorSaveEnded();
        }));
        for (void (VM::*changed)() :
             {&VM::connectParamProviderChanged, &VM::connectParamValueChanged,
              &VM::connectParamFieldErrorChanged, &VM::connectParamFormErrorChanged,
              &VM::connectParamFormErrorDetailChanged, &VM::connectingIntegrationProviderChanged,
              &VM::supportsConnectParamsChanged})
            m_modelConnections.append(
                    connect(model, changed, this, &MCPServersPageState::addressChanged));
    }
    // Announced once the new connections are in place. With a null model contentChanged empties
    // both lists, and addressChanged makes the sheet's state be read again.
    Q_EMIT viewModelChanged();
    Q_EMIT contentChanged();
    Q_EMIT addressChanged();
}

void MCPServersPageState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    // Stored before the signals, because the contentChanged slot filters by this text while the
    // signal is still being delivered.
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT contentChanged();
}

QString MCPServersPageState::searchQuery(const QString &searchText)
{
    // Blanks around the text don't count, so a field holding only spaces is the same as an empty
    // one and filters nothing out.
    return searchText.trimmed();
}

bool MCPServersPageState::textContains(const QString &text, const QString &query)
{
    // Both sides are lowered by the same rules of the current locale, so "hub" and "HUB" both find
    // "GitHub".
    const QLocale locale;
    return locale.toLower(text).contains(locale.toLower(query));
}

bool MCPServersPageState::serverMatches(const MCPServerItem &server, const QString &query)
{
    // An empty query accepts every server, which is how the unfiltered list comes about.
    if (query.isEmpty())
        return true;
    if (textContains(server.name, query) || textContains(server.command, query)
        || textContains(server.url, query))
        return true;
    // Of the arguments only the last is searched, so a word that stands only in an earlier one
    // finds nothing.
    const std::optional<QString> last = MCPServerCardRules::lastArgument(server.args);
    return last && textContains(*last, query);
}

bool MCPServersPageState::providerMatches(const IntegrationProvider &provider, const QString &query)
{
    return query.isEmpty() || textContains(provider.displayName, query)
            || textContains(provider.id, query);
}

QList<MCPServerItem> MCPServersPageState::visibleServers() const
{
    QList<MCPServerItem> servers;
    if (!m_viewModel)
        return servers;
    // Only this view of the list is shortened. Saving and deleting start from the model's full
    // list instead, since writing this one back would drop the hidden row.
    for (const MCPServerItem &server : m_viewModel->mcpServers())
        if (server.name != kBrowserAutomationServer)
            servers.append(server);
    return servers;
}

QList<MCPServerItem> MCPServersPageState::filteredServers() const
{
    const QString query = searchQuery(m_searchText);
    QList<MCPServerItem> servers;
    for (const MCPServerItem &server : visibleServers())
        if (serverMatches(server, query))
            servers.append(server);
    return servers;
}

QList<IntegrationProvider> MCPServersPageState::filteredProviders() const
{
    // The providers are a fixed list that needs no model. Whether the engine supports integrations
    // isn't checked here, so callers have to do it themselves.
    const QString query = searchQuery(m_searchText);
    QList<IntegrationProvider> providers;
    for (const IntegrationProvider &provider : IntegrationsViewModel::integrationProviders())
        if (providerMatches(provider, query))
            providers.append(provider);
    return providers;
}

MCPServersOverview MCPServersPageState::overview() const
{
    if (!m_viewModel)
        return {};
    // The list stays empty when integrations are unsupported, and compute() relies on that:
    // without servers and brokers it can then report the empty state.
    QList<MCPServersOverview::BrokerState> brokers;
    if (!m_viewModel->integrationsUnsupported())
        for (const IntegrationProvider &provider : IntegrationsViewModel::integrationProviders())
            brokers.append(MCPServersOverview::brokerState(
                    m_viewModel->integrationConnection(provider.id),
                    m_viewModel->integrationFlowState(provider.id)));
    return MCPServersOverview::compute(visibleServers(), m_viewModel->mcpStatus(),
                                       filteredServers().size(), filteredProviders().size(),
                                       m_searchText, m_viewModel->isLoading(),
                                       m_viewModel->integrationsUnsupported(), brokers);
}

MCPServersOverviewState MCPServersPageState::overviewState() const
{
    const MCPServersOverview counts = overview();
    // The wide counts are narrowed to int and the placeholder becomes a word, the forms in which
    // the view takes them.
    return {.configured = int(counts.configured),
            .enabled = int(counts.enabled),
            .connected = int(counts.connected),
            .needsAttention = int(counts.needsAttention),
            .placeholder = MCPServersOverview::placeholderName(counts.placeholder)};
}

QList<MCPServerCardRow> MCPServersPageState::serverCardList() const
{
    QList<MCPServerCardRow> cards;
    if (!m_viewModel)
        return cards;
    const IntegrationsViewModel &model = *m_viewModel;
    // The rows follow the model's order with the misses of the search left out. The status, the
    // info and the four progress flags are looked up by name, so two servers of one name would
    // show the same ones.
    for (const MCPServerItem &server : filteredServers()) {
        const auto info = model.mcpServerInfoMap().constFind(server.name);
        // No info entry and an entry that doesn't say both count as not authorized.
        const bool authorized =
                info != model.mcpServerInfoMap().cend() && info->authorized.value_or(false);
        const QString status = model.mcpStatus().value(server.name);
        const bool enabling = model.enablingServers().contains(server.name);
        const bool timedOut = model.enablingTimedOutServers().contains(server.name);
        const bool applying = model.applyingServers().contains(server.name);
        const bool applyFailed = model.applyFailedServers().contains(server.name);
        const std::optional<QString> detail = MCPServerCardRules::detailLine(server);
        // The id is written without braces, and QUuid parses it back from that form when a card's
        // press returns it. The detail needs its own flag, because the text alone can't tell a
        // missing line from an empty one.
        cards.append({
                .serverId = server.id.toString(QUuid::WithoutBraces),
                .name = server.name,
                .title = MCPServerCardRules::title(server),
                .detail = detail.value_or(QString()),
                .hasDetail = detail.has_value(),
                .missingCredentials = MCPServerCardRules::hasMissingCredentials(server),
                .tone = MCPServerCardRules::toneName(
                        MCPServerCardRules::statusTone(status, server.disabled)),
                .hint = MCPServerCardRules::hintName(MCPServerCardRules::hint(
                        applying, enabling, authorized, applyFailed, timedOut)),
                .switchOn = MCPServerCardRules::switchShowsOn(enabling, server.disabled),
                .hasGuide = MCPServerCardRules::setupGuideSlug(server.name).has_value(),
                .isBuiltin = server.isBuiltin,
        });
    }
    return cards;
}

// ---- The app integration card.

QString
MCPServersPageState::integrationCardTitle(const IntegrationProvider &provider,
                                          const std::optional<IntegrationConnection> &connection)
{
    // A connection's own name wins only when it is set and not empty, so a connection with the
    // name "" still shows the provider's name.
    if (connection && connection->displayName && !connection->displayName->isEmpty())
        return *connection->displayName;
    return provider.displayName;
}

QString MCPServersPageState::integrationStatusTone(const std::optional<IntegrationFlowState> &state)
{
    // No flow at all is neutral and differs from ready, which leaves the switch below and gives
    // "success".
    if (!state)
        return QStringLiteral("secondary");
    switch (state->kind) {
    case IntegrationFlowState::Kind::syncingTools:
    case IntegrationFlowState::Kind::needsToolRetry:
    case IntegrationFlowState::Kind::waitingForAuthorization:
        return QStringLiteral("warning");
    case IntegrationFlowState::Kind::reconnectable:
        return QStringLiteral("destructive");
    case IntegrationFlowState::Kind::ready:
        break;
    }
    return QStringLiteral("success");
}

QString
MCPServersPageState::integrationCardElement(const std::optional<IntegrationFlowState> &state)
{
    // An empty result means no extra control on the card. That holds both without a flow and for a
    // ready one, where the switch alone is enough.
    if (!state)
        return {};
    switch (state->kind) {
    case IntegrationFlowState::Kind::needsToolRetry:
        return QStringLiteral("retry");
    case IntegrationFlowState::Kind::reconnectable:
        return QStringLiteral("reconnect");
    case IntegrationFlowState::Kind::waitingForAuthorization:
        return QStringLiteral("cancel");
    case IntegrationFlowState::Kind::syncingTools:
        return QStringLiteral("spinner");
    case IntegrationFlowState::Kind::ready:
        break;
    }
    return {};
}

bool MCPServersPageState::isIntegrationSwitchDisabled(
        const QString &provider, const std::optional<IntegrationConnection> &connection,
        const std::optional<IntegrationFlowState> &state, bool disconnecting,
        bool needsEngineUpdate, const std::optional<QString> &connectingProvider)
{
    // The tests run from the provider's own state to that of others, and the first that applies
    // blocks the switch. A disconnect under way blocks it whatever else holds.
    if (disconnecting)
        return true;
    // A provider that needs a newer engine can't be connected, but one that already has a
    // connection can still be turned off.
    if (needsEngineUpdate && !connection)
        return true;
    // A tool sync blocks the switch in either direction. A failed one blocks it only after a
    // disconnect; after a connect the switch stays usable, so the person can turn the provider off
    // instead of retrying.
    if (state
        && (state->kind == IntegrationFlowState::Kind::syncingTools
            || (state->kind == IntegrationFlowState::Kind::needsToolRetry
                && state->context == IntegrationToolRefreshContext::disconnected)))
        return true;
    // Another provider connecting: only those with a connection may still
    // be turned off.
    return connectingProvider && *connectingProvider != provider && !connection;
}

QList<AppIntegrationRow> MCPServersPageState::integrationRowList() const
{
    // Unsupported integrations give no rows whatever the search says, in line with the overview,
    // which then ignores provider matches.
    QList<AppIntegrationRow> rows;
    if (!m_viewModel || m_viewModel->integrationsUnsupported())
        return rows;
    const IntegrationsViewModel &model = *m_viewModel;
    for (const IntegrationProvider &provider : filteredProviders()) {
        const auto connection = model.integrationConnection(provider.id);
        const auto state = model.integrationFlowState(provider.id);
        const bool disconnecting = model.disconnectingProviders().contains(provider.id);
        const bool needsUpdate = model.connectParamsUnsupported(provider);
        // While disconnecting the switch already shows off, although the connection still exists
        // and isBrokerEnabled alone might say on. The same flag also disables the switch, so it
        // can't be turned back meanwhile.
        rows.append({
                .integrationId = provider.id,
                .name = provider.displayName,
                .title = integrationCardTitle(provider, connection),
                .icon = provider.iconName,
                .isOn = !disconnecting && MCPServersOverview::isBrokerEnabled(connection, state),
                .switchEnabled = !isIntegrationSwitchDisabled(
                        provider.id, connection, state, disconnecting, needsUpdate,
                        model.connectingIntegrationProvider()),
                .isDisconnecting = disconnecting,
                .needsEngineUpdate = needsUpdate,
                .hasConnection = connection.has_value(),
                .status = IntegrationsViewModel::integrationStatusText(
                        provider.id, connection, state, disconnecting, needsUpdate),
                .tone = integrationStatusTone(state),
                .element = integrationCardElement(state),
        });
    }
    return rows;
}

// ---- The editor.

MCPEditingServerState MCPServersPageState::editingServerState() const
{
    // An empty m_editingServer means the editor is closed, and a default state goes back.
    // Otherwise the fields are those the editor was opened with; what has been typed since is in
    // the form.
    if (!m_editingServer)
        return {};
    const MCPServerItem &server = *m_editingServer;
    return {.name = server.name,
            .command = server.command,
            .args = server.args,
            .url = server.url,
            .context = server.context,
            .isHTTP = server.type == u"http",
            .disabled = server.disabled};
}

void MCPServersPageState::addServer()
{
    m_isAddingNew = true;
    MCPServerItem blank;
    // The id is made now rather than at the save, so the form, otherServerNames and the appended
    // row all speak of the same server.
    blank.id = QUuid::createUuid();
    blank.command = QStringLiteral("npx");
    blank.type = QStringLiteral("stdio");
    m_editingServer = blank;
    m_editorSaveError.clear();
    // The form is filled before editorChanged, so a view that opens the sheet on that signal reads
    // the new values and not those of the last edit.
    m_editor->reset(blank, true, otherServerNames(blank.id));
    Q_EMIT editorChanged();
}

void MCPServersPageState::editServer(const QString &id)
{
    const std::optional<MCPServerItem> server = serverWithID(id);
    // An id that no longer matches a row leaves the editor as it was, open or closed.
    if (!server)
        return;
    m_isAddingNew = false;
    m_editingServer = server;
    m_editorSaveError.clear();
    m_editor->reset(*server, false, otherServerNames(server->id));
    Q_EMIT editorChanged();
}

QSet<QString> MCPServersPageState::otherServerNames(const QUuid &id) const
{
    QSet<QString> names;
    if (m_viewModel)
        for (const MCPServerItem &row : m_viewModel->mcpServers())
            if (row.id != id)
                names.insert(row.name);
    return names;
}

void MCPServersPageState::saveEditorForm()
{
    // The form's checks are asked again here, so a call that doesn't come from an enabled Save
    // button can't store a refused name.
    if (!m_editingServer || !m_editor->isValid())
        return;
    // When adding, the comparison below is with the blank server, so any typed arguments count as
    // edited. An edit that touches only the name or the environment keeps the split arguments
    // exactly as they were.
    MCPServerItem edited = m_editor->server();
    // Edited argument text is split afresh when written back.
    if (edited.args != m_editingServer->args)
        edited.entryArgs.reset();
    saveEditedServer(edited);
}

void MCPServersPageState::saveEditor(const QVariantMap &fields)
{
    if (!m_editingServer)
        return;
    // Starts from the server as opened, so its id, environment and whatever else the map can't
    // carry survive the save.
    MCPServerItem edited = *m_editingServer;
    // A key missing from the map leaves the field alone, while a key with an empty text clears it:
    // a map holding only "url" with "" empties the address and keeps the command.
    const auto take = [&fields](const char *key, QString &into) {
        const QString name = QString::fromLatin1(key);
        if (fields.contains(name))
            into = fields.value(name).toString();
    };
    // Kept aside because the next lines overwrite the text that the later comparison needs.
    const QString argsBefore = edited.args;
    take("name", edited.name);
    take("command", edited.command);
    take("args", edited.args);
    take("url", edited.url);
    take("context", edited.context);
    if (fields.contains(QStringLiteral("isHTTP")))
        edited.type = fields.value(QStringLiteral("isHTTP")).toBool() ? QStringLiteral("http")
                                                                      : QStringLiteral("stdio");
    if (fields.contains(QStringLiteral("disabled")))
        edited.disabled = fields.value(QStringLiteral("disabled")).toBool();
    // Edited argument text is split afresh when written back.
    if (edited.args != argsBefore)
        edited.entryArgs.reset();
    saveEditedServer(edited);
}

void MCPServersPageState::saveEditedServer(const MCPServerItem &edited)
{
    // A second save during the first would take the already edited rows as m_rowsBeforeSave, and a
    // failure could then no longer bring back the original list.
    if (m_savingEditor)
        return;
    const MCPServerItem server = withChosenTransportOnly(edited);
    // Without a model there is nowhere to save, so the editor just closes.
    if (!m_viewModel) {
        m_isAddingNew = false;
        m_editingServer.reset();
        Q_EMIT editorChanged();
        return;
    }
    QList<MCPServerItem> rows = m_viewModel->mcpServers();
    // Must be copied before the row is appended or replaced, since editorSaveEnded puts exactly
    // this list back on a failure.
    m_rowsBeforeSave = rows;
    if (m_isAddingNew) {
        rows.append(server);
        m_viewModel->setMcpServers(std::move(rows));
    } else {
        // The row is found by id, so a renamed server is replaced in its place rather than added
        // beside the old one. If the row has gone meanwhile, the list stays as it is, but the save
        // still runs.
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&server](const auto &item) { return item.id == server.id; });
        if (row != rows.end()) {
            *row = server;
            m_viewModel->setMcpServers(std::move(rows));
        }
    }
    // Flag and hold are set before the save starts, because the model's signals can arrive within
    // startSave() itself. Set later, the end of a quick save would go unnoticed, and its failure
    // wouldn't be held for the sheet.
    m_savingEditor = true;
    m_editorSaveError.clear();
    m_viewModel->mcp()->setSaveFailuresHeld(true);
    Q_EMIT editorChanged();
    startSave();
    // A save that could not even start has ended already.
    if (m_savingEditor && m_viewModel && !m_viewModel->isSavingMCP())
        editorSaveEnded();
}

void MCPServersPageState::editorSaveEnded()
{
    // Cleared first: the calls below can raise signals, and both the saving slot and the check
    // after startSave() test this flag, so one save is ended only once.
    m_savingEditor = false;
    // Read while failures are still held, so the reason is in hand before the model is released
    // from holding it.
    const std::optional<QString> failure =
            m_viewModel ? m_viewModel->mcp()->lastMCPSaveFailure() : std::nullopt;
    if (m_viewModel)
        m_viewModel->mcp()->setSaveFailuresHeld(false);
    if (failure) {
        // The engine keeps what it had; so does the list, and the sheet
        // keeps what was typed for another Save, with the engine's reason.
        m_viewModel->setMcpServers(std::exchange(m_rowsBeforeSave, {}));
        // The message itself serves as the translation id, and qtTrId returns the id when there is
        // no translation, so the text is readable either way.
        m_editorSaveError = qtTrId("Couldn't save the server: %1").arg(*failure);
    } else {
        // Success drops the kept rows and closes the sheet by emptying m_editingServer. A failure
        // leaves both that and m_isAddingNew alone, so the next Save repeats the same add or edit.
        m_rowsBeforeSave.clear();
        m_isAddingNew = false;
        m_editingServer.reset();
    }
    Q_EMIT editorChanged();
}

void MCPServersPageState::cancelEditor()
{
    // A running save can't be cancelled here. Its failure needs m_editingServer and the open sheet
    // to show the reason and allow another try.
    if (m_savingEditor)
        return;
    m_isAddingNew = false;
    m_editingServer.reset();
    m_editorSaveError.clear();
    Q_EMIT editorChanged();
}

void MCPServersPageState::startSave()
{
    // Not bound to the page: the save finishes when the page goes away.
    if (m_viewModel)
        m_viewModel->saveMCPConfig();
}

// ---- Delete and enable.

std::optional<MCPServerItem> MCPServersPageState::serverWithID(const QString &id) const
{
    if (!m_viewModel)
        return std::nullopt;
    // Text that isn't a UUID parses to the null one, which matches no server as long as each has
    // an id of its own.
    const QUuid uuid(id);
    for (const MCPServerItem &server : m_viewModel->mcpServers())
        if (server.id == uuid)
            return server;
    return std::nullopt;
}

void MCPServersPageState::requestDelete(const QString &id)
{
    // Only remembers which server is meant; the list changes in confirmDelete(). Unreadable ids
    // are turned away here, so a target that is set is never null.
    const QUuid uuid(id);
    if (uuid.isNull())
        return;
    m_deleteTarget = uuid;
    Q_EMIT deleteTargetChanged();
}

void MCPServersPageState::confirmDelete()
{
    if (!m_deleteTarget)
        return;
    // The target is copied and cleared before anything is removed, so the question closes at once
    // and a second confirmation finds nothing to do.
    const QUuid target = *m_deleteTarget;
    m_deleteTarget.reset();
    Q_EMIT deleteTargetChanged();
    if (!m_viewModel)
        return;
    QList<MCPServerItem> rows = m_viewModel->mcpServers();
    // Works on the full list and by id, so the hidden row and the other servers stay. If the
    // server has already gone, the same list is saved again.
    rows.removeIf([&target](const MCPServerItem &item) { return item.id == target; });
    m_viewModel->setMcpServers(std::move(rows));
    startSave();
}

void MCPServersPageState::dismissDelete()
{
    if (!m_deleteTarget)
        return;
    m_deleteTarget.reset();
    Q_EMIT deleteTargetChanged();
}

void MCPServersPageState::toggleServer(const QString &id, bool on)
{
    // The id is turned into a name because the model enables and disables by name. Switching on
    // goes through the model's request, while confirmEnable() and retryServer() enable directly.
    const std::optional<MCPServerItem> server = serverWithID(id);
    if (!server || !m_viewModel)
        return;
    if (on)
        m_viewModel->requestEnableMCPServer(server->name);
    else
        m_viewModel->disableMCPServer(server->name);
}

void MCPServersPageState::switchServer(const QString &id, bool value)
{
    const std::optional<MCPServerItem> server = serverWithID(id);
    if (!server || !m_viewModel)
        return;
    // The card's switch depends on both enabling and disabled, so the new value alone doesn't say
    // what the person wants. toggleIntent weighs the three, and without an answer nothing is
    // called.
    const bool enabling = m_viewModel->enablingServers().contains(server->name);
    if (const std::optional<bool> intent =
                MCPServerCardRules::toggleIntent(enabling, server->disabled, value))
        toggleServer(id, *intent);
}

QUrl MCPServersPageState::setupGuideAddress(const QString &id) const
{
    const std::optional<MCPServerItem> server = serverWithID(id);
    if (!server)
        return {};
    const std::optional<QString> slug = MCPServerCardRules::setupGuideSlug(server->name);
    return slug ? setupGuideURL(*slug) : QUrl();
}

void MCPServersPageState::openSetupGuide(const QString &id)
{
    // An unknown server or one without a guide gives an empty address, which isn't valid, so
    // nothing opens. Addresses with a scheme other than https are ignored too.
    const QUrl url = setupGuideAddress(id);
    if (url.isValid() && url.scheme() == u"https")
        platform::WebBrowser::shared().open(url);
}

void MCPServersPageState::retryServer(const QString &id)
{
    // Enables at once, without going through requestEnableMCPServer as the switch does.
    const std::optional<MCPServerItem> server = serverWithID(id);
    if (server && m_viewModel)
        m_viewModel->enableMCPServer(server->name);
}

bool MCPServersPageState::isEnableConfirmOpen() const
{
    return m_viewModel && m_viewModel->pendingAuthConfirmServerName().has_value();
}

QString MCPServersPageState::pendingAuthServerDisplayName() const
{
    if (!m_viewModel || !m_viewModel->pendingAuthConfirmServerName())
        return {};
    // The pending entry is the server's plain name. The info map may hold a nicer one, and without
    // it the plain name is shown.
    const QString name = *m_viewModel->pendingAuthConfirmServerName();
    const auto info = m_viewModel->mcpServerInfoMap().constFind(name);
    if (info != m_viewModel->mcpServerInfoMap().cend() && info->displayName)
        return *info->displayName;
    return name;
}

void MCPServersPageState::confirmEnable()
{
    if (!m_viewModel)
        return;
    // Copied before the pending name is cleared, since the next line takes it away from the model.
    // Clearing first also closes the question before the enabling begins.
    const std::optional<QString> name = m_viewModel->pendingAuthConfirmServerName();
    m_viewModel->setPendingAuthConfirmServerName(std::nullopt);
    if (name)
        m_viewModel->enableMCPServer(*name);
}

void MCPServersPageState::dismissEnable()
{
    if (m_viewModel)
        m_viewModel->setPendingAuthConfirmServerName(std::nullopt);
}

// ---- Integrations.

void MCPServersPageState::toggleIntegration(const QString &providerID, bool on)
{
    if (!m_viewModel)
        return;
    if (on) {
        const std::optional<IntegrationProvider> provider =
                IntegrationsViewModel::integrationProvider(providerID);
        // A provider with a subdomain spec first needs an address from the person, so the sheet
        // opens and submitAddress() continues from there. Others start connecting right away.
        if (provider && provider->subdomain)
            m_viewModel->presentConnectParams(*provider, false);
        else
            m_viewModel->startIntegrationConnect(providerID, {}, false);
        return;
    }
    // Turning off ends an existing connection first. Only without one is a pending authorization
    // cancelled, and in the other flow states there is nothing to end and the call does nothing.
    if (const auto connection = m_viewModel->integrationConnection(providerID)) {
        m_viewModel->disconnectIntegration(connection->id);
        return;
    }
    const auto state = m_viewModel->integrationFlowState(providerID);
    if (state && state->kind == IntegrationFlowState::Kind::waitingForAuthorization)
        m_viewModel->cancelIntegrationConnect(providerID);
}

void MCPServersPageState::retryIntegrationTools(const QString &providerID)
{
    if (!m_viewModel)
        return;
    // The state is read again: a press that comes after it moved on does
    // nothing.
    const auto state = m_viewModel->integrationFlowState(providerID);
    // The flow's context is passed on, so the retry finishes the same kind of refresh that failed,
    // after a connect or after a disconnect.
    if (state && state->kind == IntegrationFlowState::Kind::needsToolRetry)
        m_viewModel->syncIntegrationTools(providerID, state->context);
}

void MCPServersPageState::reconnectIntegration(const QString &providerID)
{
    if (m_viewModel)
        m_viewModel->connectIntegration(providerID);
}

void MCPServersPageState::cancelIntegration(const QString &providerID)
{
    if (m_viewModel)
        m_viewModel->cancelIntegrationConnect(providerID);
}

MCPAddressProviderState MCPServersPageState::addressProvider() const
{
    // The sheet exists only while the model has a provider to connect; otherwise a default state
    // goes back.
    if (!m_viewModel || !m_viewModel->connectParamProvider())
        return {};
    const IntegrationProvider &provider = *m_viewModel->connectParamProvider();
    MCPAddressProviderState state {
            .isShown = true,
            .id = provider.id,
            .name = provider.displayName,
            .fieldError = m_viewModel->connectParamFieldError().value_or(QString()),
            .formError = m_viewModel->connectParamFormError().value_or(QString()),
            .formErrorDetail = m_viewModel->connectParamFormErrorDetail().value_or(QString()),
            .canSubmit = m_viewModel->canSubmitConnectParam(),
            .isConnecting = m_viewModel->isConnectingConnectParamProvider()};
    // Without a subdomain spec the label, placeholder and hint stay at their defaults.
    if (provider.subdomain) {
        const IntegrationSubdomainSpec &spec = *provider.subdomain;
        // The spec's text is the translation id. The temporary UTF-8 bytes live until the whole
        // statement ends, so the pointer stays valid during the call.
        state.fieldLabel = qtTrId(spec.fieldLabel.toUtf8().constData());
        state.placeholder = spec.placeholder;
        state.hint = qtTrId(spec.hint.toUtf8().constData());
    }
    return state;
}

void MCPServersPageState::submitAddress()
{
    if (m_viewModel)
        m_viewModel->submitConnectParam();
}

void MCPServersPageState::cancelAddressSheet()
{
    if (!m_viewModel || !m_viewModel->connectParamProvider())
        return;
    // A connect under way for this provider stops; one for another goes on.
    m_viewModel->cancelIntegrationConnect(m_viewModel->connectParamProvider()->id);
    closeAddressSheet();
}

void MCPServersPageState::closeAddressSheet()
{
    if (!m_viewModel)
        return;
    // The typed value and all three errors are cleared, so the next provider's sheet doesn't open
    // with the leftovers of this one.
    m_viewModel->setConnectParamValue(QString());
    m_viewModel->setConnectParamFieldError(std::nullopt);
    m_viewModel->setConnectParamFormError(std::nullopt);
    m_viewModel->setConnectParamFormErrorDetail(std::nullopt);
    // Asked again rather than assumed, because cancelAddressSheet() calls the model just before,
    // and the provider may have gone by now.
    if (m_viewModel->connectParamProvider())
        m_viewModel->dismissConnectParams(m_viewModel->connectParamProvider()->id);
}

// ---- Lifetime.

QString MCPServersPageState::loadFailure() const
{
    // Empty when the configuration loaded or there is no model. A change of the failure reaches
    // the page through contentChanged.
    return m_viewModel ? m_viewModel->mcp()->mcpLoadFailure().value_or(QString()) : QString();
}

void MCPServersPageState::appeared()
{
    // Ends the tasks of an earlier appearance first, so two calls in a row don't leave two sets
    // running.
    disappeared();
    if (!m_viewModel)
        return;
    // Each task has its own handle, and the member and the coroutine share it: cancelling through
    // the member is seen by the coroutine's isCancelled().
    const IntegrationTaskHandle configuration;
    const IntegrationTaskHandle integrations;
    m_configurationTask = configuration;
    m_integrationsTask = integrations;
    // A QCoro task runs at once up to its first suspension, so the handles are stored before this.
    // Neither task is awaited, and the two go on side by side.
    runConfigurationTask(configuration);
    runIntegrationsTask(integrations);
}

void MCPServersPageState::disappeared()
{
    // Cancelling only marks the handle; a call already under way finishes, and the coroutine stops
    // when it looks at the mark afterwards. Calling this with nothing running is harmless.
    if (m_configurationTask)
        m_configurationTask->cancel();
    if (m_integrationsTask)
        m_integrationsTask->cancel();
    m_configurationTask.reset();
    m_integrationsTask.reset();
}

void MCPServersPageState::applicationActivated()
{
    // Not bound to the page.
    if (m_viewModel)
        m_viewModel->refreshIntegrations();
}

QCoro::Task<> MCPServersPageState::runConfigurationTask(IntegrationTaskHandle task)
{
    // The model can be deleted while the coroutine is suspended. The QPointer then turns null,
    // which is why it is tested after each wait before it is used again.
    QPointer<IntegrationsViewModel> model = m_viewModel;
    co_await model->loadMCPConfig();
    if (!model || task.isCancelled())
        co_return;
    // The status is asked for only after the configuration has loaded, and not at all if the page
    // left in between.
    co_await model->refreshMCPStatus();
}

QCoro::Task<> MCPServersPageState::runIntegrationsTask(IntegrationTaskHandle task)
{
    QPointer<IntegrationsViewModel> model = m_viewModel;
    // Counts the refreshes, not the pauses: with a limit of 3 there would be at most 3 refreshes
    // and 2 pauses between them.
    for (int call = 1;; ++call) {
        co_await model->refreshIntegrations();
        // The null test must come first, since the later ones use the model. The loop ends as soon
        // as integrations are supported, so only an engine that still reports them unsupported is
        // asked again.
        if (!model || task.isCancelled() || !model->integrationsUnsupported()
            || call >= integrationsAttempts)
            co_return;
        co_await model->integrationSleeper().sleep(integrationsRetryInterval, model);
        // The pause is another suspension, so the model and the mark are tested again before the
        // next round uses the model.
        if (!model || task.isCancelled())
            co_return;
    }
}

} // namespace vantor::app
