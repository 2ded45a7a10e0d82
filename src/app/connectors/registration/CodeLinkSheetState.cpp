/*
 * Turns whichever connector model is set into the bindable state of one sheet, for either of two
 * channels chosen by a single flag. Model signals come in through reconnect(), which listens only
 * to the current channel's signals and sorts them into two paths: a possible code change, which
 * also drives the countdown, and a plain state change, which refills the agent picker. The getters
 * hold no copy of the model's data; they read it afresh on each call and give empty values without
 * a model. User actions go the other way, to the model, and their results come back through those
 * same signals.
 */
#include "app/connectors/registration/CodeLinkSheetState.h"

#include "app/connectors/core/AgentLabel.h"
#include "design/qr/QrCode.h"
#include "platform/Clock.h"
#include "platform/Thumbnails.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantor::app {

namespace {

constexpr qint64 countdownStepMs = 1000;
constexpr qint64 copiedStateMs = 1500;

} // namespace

CodeLinkSheetState::CodeLinkSheetState(QObject *parent)
    : QObject(parent)
    , m_clock(&platform::Clock::system())
{
    // Connected before outside listeners can attach, and Qt runs direct connections in the order
    // they were made, so the picker rows are already renewed when later listeners react to
    // stateChanged.
    connect(this, &CodeLinkSheetState::stateChanged, this,
            [this] { m_agentOptions.setRows(agentOptionList()); });
}

CodeLinkSheetState::~CodeLinkSheetState()
{
    // The pending calls capture this, so both are cancelled before the members go.
    if (m_tick)
        m_tick->cancel();
    if (m_copyReset)
        m_copyReset->cancel();
}

void CodeLinkSheetState::setViewModel(IntegrationsViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    reconnect();
    Q_EMIT viewModelChanged();
}

void CodeLinkSheetState::setChannel(const QString &channel)
{
    // Every text other than "teams" selects LINE, which is also the starting value, so setting
    // "line" on a new object changes nothing.
    const bool line = channel != u"teams";
    if (line == m_line)
        return;
    m_line = line;
    reconnect();
    Q_EMIT viewModelChanged();
}

// Drops the old model's or channel's connections before making new ones; otherwise a model given
// up earlier would still trigger updates here. It ends by running both update paths once, since
// the new source may already hold a code or an error for which no signal will come. With no model
// this same ending stops a running countdown.
void CodeLinkSheetState::reconnect()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    IntegrationsViewModel *model = m_viewModel;
    if (model) {
        using VM = IntegrationsViewModel;
        const auto code = [this] { codeMayHaveChanged(); };
        const auto state = [this] { Q_EMIT stateChanged(); };
        if (m_line) {
            m_connections.append(connect(model, &VM::linePairingChanged, this, code));
            m_connections.append(connect(model, &VM::isPairingLineChanged, this, state));
            m_connections.append(connect(model, &VM::lineConnectErrorChanged, this, state));
            m_connections.append(connect(model, &VM::lineAgentNameChanged, this, state));
        } else {
            m_connections.append(connect(model, &VM::teamsBindingCodeChanged, this, code));
            m_connections.append(connect(model, &VM::isGeneratingTeamsCodeChanged, this, state));
            m_connections.append(connect(model, &VM::teamsConnectErrorChanged, this, state));
            m_connections.append(connect(model, &VM::teamsBindAgentNameChanged, this, state));
        }
        m_connections.append(connect(model, &VM::availableAgentsChanged, this, state));
    }
    codeMayHaveChanged();
    Q_EMIT stateChanged();
}

// Absent means there is no model or no code yet, which the countdown logic tells apart from a code
// whose text is empty.
std::optional<QString> CodeLinkSheetState::currentCode() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return std::nullopt;
    if (m_line)
        return model->linePairing() ? std::optional(model->linePairing()->code) : std::nullopt;
    return model->teamsBindingCode() ? std::optional(model->teamsBindingCode()->code)
                                     : std::nullopt;
}

qint64 CodeLinkSheetState::currentValidity() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return 0;
    if (m_line)
        return model->linePairing() ? model->linePairing()->expiresInSeconds : 0;
    return model->teamsBindingCode() ? model->teamsBindingCode()->expiresInSeconds : 0;
}

// Announces the code first, because details such as the basic id or the QR address may differ even
// when the code text does not. Only a different text goes on to replace the countdown: the old
// tick is cancelled before the new validity is read, so two countdowns never run side by side.
void CodeLinkSheetState::codeMayHaveChanged()
{
    Q_EMIT codeChanged();
    const std::optional<QString> key = currentCode();
    // The same code text again keeps its countdown.
    if (key == m_countdownKey)
        return;
    m_countdownKey = key;
    if (m_tick)
        m_tick->cancel();
    m_tick.reset();
    if (!key) {
        Q_EMIT countdownChanged();
        return;
    }
    m_expired = false;
    // Clamped as a 64-bit value before narrowing to int. A validity of 0 or less, for example -5,
    // becomes 0 and the code counts as expired at once, with no tick scheduled.
    m_remaining = int(std::clamp<qint64>(currentValidity(), 0, longestCodeValiditySeconds));
    if (m_remaining <= 0)
        m_expired = true;
    else
        scheduleTick();
    Q_EMIT countdownChanged();
}

// Each call waits for a single step and schedules the next one itself. From 2 remaining, the first
// tick leaves 1 and schedules again; the second reaches 0, sets the expired flag and schedules
// nothing more.
void CodeLinkSheetState::scheduleTick()
{
    m_tick = std::make_unique<platform::ScheduledCall>(
            m_clock->callAfter(countdownStepMs, this, [this] {
                if (--m_remaining <= 0) {
                    m_remaining = 0;
                    m_expired = true;
                    m_tick.reset();
                } else {
                    scheduleTick();
                }
                Q_EMIT countdownChanged();
            }));
}

bool CodeLinkSheetState::hasCode() const
{
    return currentCode().has_value();
}

QString CodeLinkSheetState::codeText() const
{
    const QString code = currentCode().value_or(QString());
    return m_line ? code : QStringLiteral("/bind ") + code;
}

QString CodeLinkSheetState::basicId() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!m_line || !model || !model->linePairing())
        return {};
    return model->linePairing()->basicId.value_or(QString());
}

// Works as a one-entry cache keyed by the address. An empty address equals the initial empty key,
// so nothing is rendered for it at first.
QString CodeLinkSheetState::qrSource() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!m_line || !model || !model->linePairing())
        return {};
    const QString address = model->linePairing()->addFriendUrl.value_or(QString());
    if (address != m_qrKey) {
        // Made once per address: the image is redrawn on every frame.
        m_qrKey = address;
        // Cleared before rendering, so an address that yields no image gives an empty source
        // instead of the previous address's picture. The key is already stored, so that failure is
        // not tried again on every read.
        m_qrSource.clear();
        const QImage image = design::qrcode::render(address);
        if (!image.isNull()) {
            m_qrSource = ThumbnailGenerator::pngDataAddress(image);
        }
    }
    return m_qrSource;
}

bool CodeLinkSheetState::isRequesting() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return false;
    return m_line ? model->isPairingLine() : model->isGeneratingTeamsCode();
}

QString CodeLinkSheetState::errorText() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return {};
    return (m_line ? model->lineConnectError() : model->teamsConnectError()).value_or(QString());
}

// Agents are matched by name alone, so with two agents both named "Ada" and "Ada" chosen, only the
// first row is marked current. If no name matches, no row is.
QList<ChannelOptionRow> CodeLinkSheetState::agentOptionList() const
{
    QList<ChannelOptionRow> options;
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return options;
    const QString chosen = m_line ? model->lineAgentName() : model->teamsBindAgentName();
    bool found = false;
    for (const IntegrationsViewModel::AgentItem &agent : model->availableAgents()) {
        // The first agent of the chosen name is the current one.
        const bool current = !found && agent.name == chosen;
        found = found || current;
        options.append(
                {.value = agent.name, .label = connectorAgentLabel(agent), .current = current});
    }
    return options;
}

QString CodeLinkSheetState::agentLabel() const
{
    for (const ChannelOptionRow &option : agentOptionList())
        if (option.current)
            return option.label;
    return {};
}

bool CodeLinkSheetState::hasAgents() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && !model->availableAgents().isEmpty();
}

// Minutes are not padded and do not roll over into hours: 125 gives "2:05", 3600 gives "60:00",
// and a negative count gives "0:00".
QString CodeLinkSheetState::countdownText(int seconds)
{
    const int whole = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString CodeLinkSheetState::expiresText() const
{
    return qtTrId("Expires in %1").arg(countdownText(m_remaining));
}

void CodeLinkSheetState::requestCode()
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return;
    if (m_line)
        model->startLinePairing();
    else
        model->generateTeamsBindingCode();
}

void CodeLinkSheetState::chooseAgent(const QString &name)
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return;
    const QString current = m_line ? model->lineAgentName() : model->teamsBindAgentName();
    // Picking the agent already chosen must not request a new code in place of the one on show.
    if (current == name)
        return;
    if (m_line)
        model->setLineAgentName(name);
    else
        model->setTeamsBindAgentName(name);
    // The name has to be set first, since the request passes no agent of its own.
    requestCode();
}

void CodeLinkSheetState::copyCode()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(codeText());
    }
    // A repeated press still copies the text again above, but it neither signals again nor
    // prolongs the running copied state.
    if (m_didCopyCode)
        return;
    m_didCopyCode = true;
    Q_EMIT didCopyCodeChanged();
    m_copyReset = std::make_unique<platform::ScheduledCall>(
            m_clock->callAfter(copiedStateMs, this, [this] {
                m_didCopyCode = false;
                Q_EMIT didCopyCodeChanged();
            }));
}

} // namespace vantor::app
