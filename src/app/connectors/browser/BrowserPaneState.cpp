// The browser automation pane's and setup blocks' reads and actions over
// the connectors model.

#include "app/connectors/browser/BrowserPaneState.h"

#include "platform/Defaults.h"
#include "platform/WebBrowser.h"

namespace vantor::app {

namespace {

using Kind = BrowserSetupState::Kind;

const QString kBrowserServer = QStringLiteral("playwright");

bool isRunningStep(Kind kind)
{
    return kind == Kind::checking || kind == Kind::installingNode
            || kind == Kind::installingPlaywright || kind == Kind::configuring;
}

bool hasConnectedWord(const IntegrationsViewModel &model)
{
    return model.mcpStatus().value(kBrowserServer) == u"connected";
}

} // namespace

BrowserSetupBlock browserSetupBlock(const IntegrationsViewModel &model)
{
    const Kind kind = model.browserSetupState().kind;
    switch (kind) {
    case Kind::idle:
        if (model.isBrowserConnected())
            return BrowserSetupBlock::connected;
        if (model.isPlaywrightConfigured())
            return BrowserSetupBlock::configured;
        return BrowserSetupBlock::enable;
    case Kind::needsSetup:
        return BrowserSetupBlock::needsSetup;
    case Kind::chromeNotInstalled:
        return BrowserSetupBlock::chromeRequired;
    case Kind::connected:
        return BrowserSetupBlock::connected;
    case Kind::error:
        return BrowserSetupBlock::error;
    case Kind::checking:
    case Kind::installingNode:
    case Kind::installingPlaywright:
    case Kind::configuring:
        break;
    }
    return BrowserSetupBlock::progress;
}

QString browserSetupBlockName(BrowserSetupBlock block)
{
    switch (block) {
    case BrowserSetupBlock::connected:
        return QStringLiteral("connected");
    case BrowserSetupBlock::configured:
        return QStringLiteral("configured");
    case BrowserSetupBlock::enable:
        return QStringLiteral("enable");
    case BrowserSetupBlock::needsSetup:
        return QStringLiteral("needsSetup");
    case BrowserSetupBlock::chromeRequired:
        return QStringLiteral("chromeRequired");
    case BrowserSetupBlock::progress:
        return QStringLiteral("progress");
    case BrowserSetupBlock::error:
        break;
    }
    return QStringLiteral("error");
}

QString browserStatusText(const IntegrationsViewModel &model)
{
    const BrowserSetupState &state = model.browserSetupState();
    if (isRunningStep(state.kind)) {
        const QString &label = model.browserSetupStepLabel();
        return label.isEmpty() ? qtTrId("Checking connection...") : label;
    }
    switch (state.kind) {
    case Kind::idle:
        if (hasConnectedWord(model))
            return qtTrId("Connected to Chrome");
        if (model.isBrowserConnected())
            return qtTrId("Ready (connects on demand)");
        if (model.isPlaywrightConfigured())
            return qtTrId("Configured but not connected");
        return qtTrId("Not configured");
    case Kind::needsSetup:
        return qtTrId("Needs setup");
    case Kind::chromeNotInstalled:
        return qtTrId("Chrome not installed");
    case Kind::connected:
        return hasConnectedWord(model) ? qtTrId("Connected to Chrome")
                                       : qtTrId("Ready (connects on demand)");
    case Kind::error:
        return state.errorText;
    default:
        break;
    }
    return {};
}

bool isBrowserSetupFinished(const IntegrationsViewModel &model)
{
    return model.isBrowserConnected() || model.browserSetupState().kind == Kind::connected;
}

QUrl browserDownloadUrl(const QString &key, const QString &fallback)
{
    const QString text = platform::Defaults::standard().value(key, fallback).toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // Only a web page: the setting never opens a file or a program.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != u"https" && url.scheme() != u"http"))
        return {};
    return url;
}

BrowserPaneState::BrowserPaneState(QObject *parent)
    : QObject(parent)
    , m_openUrl([](const QUrl &url) { platform::WebBrowser::shared().open(url); })
{
    connect(this, &BrowserPaneState::changed, this,
            [this] { m_profileOptions.setRows(profileOptionList()); });
    m_profileOptions.setRows(profileOptionList());
}

BrowserPaneState::~BrowserPaneState() = default;

void BrowserPaneState::setViewModel(IntegrationsViewModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        for (auto signal :
             {&IntegrationsViewModel::mcpServersChanged, &IntegrationsViewModel::mcpStatusChanged,
              &IntegrationsViewModel::browserSetupStateChanged,
              &IntegrationsViewModel::browserSetupStepLabelChanged,
              &IntegrationsViewModel::chromeProfileStateChanged,
              &IntegrationsViewModel::isUpdatingChromeProfileChanged})
            m_connections.append(connect(model, signal, this, &BrowserPaneState::changed));
        m_connections.append(connect(model, &QObject::destroyed, this, [this] {
            m_connections.clear();
            Q_EMIT viewModelChanged();
            Q_EMIT changed();
        }));
    }
    Q_EMIT viewModelChanged();
    Q_EMIT changed();
}

QString BrowserPaneState::statusText() const
{
    return m_model ? browserStatusText(*m_model) : qtTrId("Not configured");
}

bool BrowserPaneState::isBrowserConnected() const
{
    return m_model && m_model->isBrowserConnected();
}

bool BrowserPaneState::isPlaywrightConfigured() const
{
    return m_model && m_model->isPlaywrightConfigured();
}

bool BrowserPaneState::isFinished() const
{
    return m_model && isBrowserSetupFinished(*m_model);
}

QString BrowserPaneState::setupBlock() const
{
    return browserSetupBlockName(m_model ? browserSetupBlock(*m_model) : BrowserSetupBlock::enable);
}

QString BrowserPaneState::stepLabel() const
{
    return m_model ? m_model->browserSetupStepLabel() : QString();
}

QString BrowserPaneState::errorMessage() const
{
    if (!m_model || m_model->browserSetupState().kind != Kind::error)
        return {};
    return m_model->browserSetupState().errorText;
}

bool BrowserPaneState::isKeepAlive() const
{
    return m_model && m_model->isBrowserKeepAlive();
}

QString BrowserPaneState::keepAliveInfoText() const
{
    return isKeepAlive() ? qtTrId("Chrome stays hidden in background. Faster browser tools.")
                         : qtTrId("Chrome opens on demand and closes after each turn.");
}

QList<ChannelOptionRow> BrowserPaneState::profileOptionList() const
{
    QList<ChannelOptionRow> options {
            {.value = QString(autoProfileTag), .label = qtTrId("Automatic (last used profile)")}};
    if (m_model && m_model->chromeProfileState())
        for (const ChromeProfileOption &profile : m_model->chromeProfileState()->profiles)
            options.append(
                    {.value = profile.name, .label = m_model->chromeProfileOptionLabel(profile)});
    const int selected = profileSelectionIndex();
    if (selected >= 0 && selected < options.size())
        options[selected].current = true;
    return options;
}

QString BrowserPaneState::profileSelectionLabel() const
{
    for (const ChannelOptionRow &option : profileOptionList())
        if (option.current)
            return option.label;
    return {};
}

QString BrowserPaneState::profileSelection() const
{
    return m_model ? m_model->browserSourceProfileSelection() : QString(autoProfileTag);
}

int BrowserPaneState::profileSelectionIndex() const
{
    const QString selection = profileSelection();
    if (selection == autoProfileTag || !m_model || !m_model->chromeProfileState())
        return 0;
    const QList<ChromeProfileOption> &profiles = m_model->chromeProfileState()->profiles;
    for (qsizetype i = 0; i < profiles.size(); ++i)
        if (profiles.at(i).name == selection)
            return int(i) + 1;
    // A pinned name the list does not hold has no entry to show.
    return -1;
}

QString BrowserPaneState::sourceProfileDescription() const
{
    return m_model ? m_model->sourceProfileDescription() : QString();
}

QString BrowserPaneState::cloneStatusDescription() const
{
    return m_model ? m_model->cloneStatusDescription() : QString();
}

QString BrowserPaneState::profileWarning() const
{
    return m_model ? m_model->browserProfileWarning().value_or(QString()) : QString();
}

bool BrowserPaneState::isUpdatingChromeProfile() const
{
    return m_model && m_model->isUpdatingChromeProfile();
}

bool BrowserPaneState::canRefreshClone() const
{
    if (!m_model || m_model->isUpdatingChromeProfile() || !m_model->chromeProfileState())
        return false;
    return m_model->chromeProfileState()->resolvedCloneStatus() != u"missing";
}

QUrl BrowserPaneState::chromeDownloadUrl() const
{
    return browserDownloadUrl(QStringLiteral("connectors/chromeDownloadUrl"),
                              QStringLiteral("https://www.google.com/chrome/"));
}

QUrl BrowserPaneState::nodeDownloadUrl() const
{
    return browserDownloadUrl(QStringLiteral("connectors/nodeDownloadUrl"),
                              QStringLiteral("https://nodejs.org/en/download"));
}

void BrowserPaneState::enableBrowserAutomation()
{
    if (m_model)
        m_model->setupBrowserAutomation();
}

void BrowserPaneState::setUp()
{
    if (m_model)
        m_model->setupBrowserAutomation();
}

void BrowserPaneState::retryConnection()
{
    if (m_model)
        m_model->checkBrowserConnection();
}

void BrowserPaneState::retryChrome()
{
    if (m_model)
        m_model->setupBrowserAutomation();
}

void BrowserPaneState::retryAfterError()
{
    if (!m_model)
        return;
    if (m_model->isPlaywrightConfigured())
        m_model->checkBrowserConnection();
    else
        m_model->setupBrowserAutomation();
}

void BrowserPaneState::cancelSetup()
{
    if (m_model)
        m_model->cancelBrowserSetup();
}

void BrowserPaneState::openUrl(const QUrl &url)
{
    if (url.isValid() && m_openUrl)
        m_openUrl(url);
}

void BrowserPaneState::openChromeDownload()
{
    openUrl(chromeDownloadUrl());
}

void BrowserPaneState::openNodeDownload()
{
    openUrl(nodeDownloadUrl());
}

void BrowserPaneState::setKeepAlive(bool value)
{
    if (!m_model)
        return;
    if (value == m_model->isBrowserKeepAlive()) {
        Q_EMIT keepAliveSettled();
        return;
    }
    runKeepAlive(value);
}

QCoro::Task<> BrowserPaneState::runKeepAlive(bool value)
{
    QPointer<BrowserPaneState> self(this);
    QPointer<IntegrationsViewModel> model = m_model;
    auto change = model->setBrowserKeepAlive(value);
    co_await std::move(change);
    // A refused change leaves the switch where the user put it: the model's
    // value is drawn again.
    if (self) {
        Q_EMIT self->changed();
        Q_EMIT self->keepAliveSettled();
    }
}

void BrowserPaneState::selectSourceProfile(const QString &tag)
{
    if (m_model)
        m_model->setBrowserSourceProfile(tag);
}

void BrowserPaneState::refreshClone()
{
    if (m_model && canRefreshClone())
        m_model->refreshBrowserClone();
}

} // namespace vantor::app
