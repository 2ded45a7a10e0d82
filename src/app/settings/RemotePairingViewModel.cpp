#include "app/settings/RemotePairingViewModel.h"

#include "core/Json.h"
#include "engine/client/DaemonClient.h"
#include "platform/ClockSleep.h"
#include "platform/Error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>

namespace vantor::app {

namespace {

// Blank: nothing left once white space and line breaks are trimmed.
bool countsAsPairingError(const std::optional<QString> &error)
{
    return error && !error->trimmed().isEmpty();
}

} // namespace

RemotePairingViewModel::RemotePairingViewModel(QObject *parent)
    : RemotePairingViewModel(std::make_shared<DaemonClient>(), platform::Clock::system(), parent)
{
}

RemotePairingViewModel::RemotePairingViewModel(std::shared_ptr<RemotePairingCodeProviding> provider,
                                               platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_provider(std::move(provider))
    , m_clock(clock)
{
}

RemotePairingViewModel::~RemotePairingViewModel() = default;

// ---- Texts.

QString RemotePairingViewModel::countdownText(int seconds)
{
    return QString::asprintf("%d:%02d", seconds / 60, seconds % 60);
}

QString RemotePairingViewModel::pairingLinkFor(const QString &code)
{
    // The code as one query value: "+", "&", "#" and the like cannot change
    // what the phone reads back; a code of digits stays as it is.
    QString link = u"vantor://remote-pair?code="_qs;
    link += QString::fromLatin1(QUrl::toPercentEncoding(code));
    return link;
}

QString RemotePairingViewModel::deviceTitle(const RemotePairedController &controller)
{
    const QString name = controller.displayName.value_or(QString()).trimmed();
    return name.isEmpty() ? u"iPhone"_qs : name;
}

QString RemotePairingViewModel::deviceSubtitle(const RemotePairedController &controller)
{
    QStringList parts;
    const QString platform = controller.platform.value_or(QString()).trimmed();
    if (!platform.isEmpty())
        parts.append(platform);
    const QString version = controller.appVersion.value_or(QString()).trimmed();
    if (!version.isEmpty())
        parts.append(qtTrId("App %@").replace(u"%@"_qs, version));
    if (!parts.isEmpty())
        return parts.join(u" \u00B7 "_qs);
    const QString time =
            QLocale().toString(controller.lastSeenAt.toLocalTime().time(), QLocale::ShortFormat);
    return qtTrId("Last seen %@").replace(u"%@"_qs, time);
}

std::optional<QDateTime> RemotePairingViewModel::parseExpiry(const QString &text)
{
    // A full internet date-time only: a date alone or any other text is none.
    return json::tryParseEngineDate(text);
}

QString RemotePairingViewModel::stateName() const
{
    switch (m_state.kind) {
    case RemotePairingState::Kind::code:
        return u"code"_qs;
    case RemotePairingState::Kind::expired:
        return u"expired"_qs;
    case RemotePairingState::Kind::error:
        return u"error"_qs;
    case RemotePairingState::Kind::loading:
        return u"loading"_qs;
    case RemotePairingState::Kind::idle:
        break;
    }
    return u"idle"_qs;
}

QString RemotePairingViewModel::code() const
{
    const bool shown = m_state.kind == RemotePairingState::Kind::code
            || m_state.kind == RemotePairingState::Kind::expired;
    return shown ? m_state.display.code : QString();
}

QString RemotePairingViewModel::pairingLink() const
{
    const QString shown = code();
    return shown.isEmpty() ? QString() : pairingLinkFor(shown);
}

// ---- Setters that announce only real changes.

void RemotePairingViewModel::setState(RemotePairingState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void RemotePairingViewModel::setRemainingSeconds(int seconds)
{
    if (m_remainingSeconds == seconds)
        return;
    m_remainingSeconds = seconds;
    Q_EMIT remainingSecondsChanged();
}

void RemotePairingViewModel::setPairedControllers(QList<RemotePairedController> controllers)
{
    if (m_pairedControllers == controllers)
        return;
    m_pairedControllers = std::move(controllers);
    m_pairedDevices.setRows(m_pairedControllers);
    Q_EMIT pairedControllersChanged();
}

void RemotePairingViewModel::setPairingsError(std::optional<QString> error)
{
    if (m_pairingsError == error)
        return;
    m_pairingsError = std::move(error);
    Q_EMIT pairingsErrorChanged();
}

void RemotePairingViewModel::setRevoking(bool revoking)
{
    if (m_isRevokingRemote == revoking)
        return;
    m_isRevokingRemote = revoking;
    Q_EMIT isRevokingRemoteChanged();
}

// ---- Operations.

void RemotePairingViewModel::cancelTasks()
{
    ++m_countdownGeneration;
    ++m_pollGeneration;
}

QCoro::Task<> RemotePairingViewModel::requestCode()
{
    QPointer<RemotePairingViewModel> self(this);
    cancelTasks();
    setState({RemotePairingState::Kind::loading, {}, {}});
    setRemainingSeconds(0);

    const std::shared_ptr<RemotePairingCodeProviding> provider = m_provider;
    std::optional<RemotePairingCodeResponse> answer;
    QString failure;
    try {
        QCoro::Task<RemotePairingCodeResponse> creating = provider->createRemotePairingCode();
        answer = co_await creating;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (!answer) {
        setState({RemotePairingState::Kind::error, {}, failure});
        co_return;
    }
    if (countsAsPairingError(answer->error)) {
        setState({RemotePairingState::Kind::error, {}, *answer->error});
        co_return;
    }
    const QString trimmed = answer->code.trimmed();
    if (trimmed.isEmpty()) {
        setState({RemotePairingState::Kind::error,
                  {},
                  qtTrId("Remote pairing did not return a code.")});
        co_return;
    }
    RemotePairingDisplay display {trimmed, answer->expiresAt, parseExpiry(answer->expiresAt)};
    setState({RemotePairingState::Kind::code, display, {}});
    startCountdown(display);
    startPairingsPolling();
}

void RemotePairingViewModel::startCountdown(RemotePairingDisplay display)
{
    runCountdown(++m_countdownGeneration, std::move(display));
}

QCoro::Task<> RemotePairingViewModel::runCountdown(quint64 generation, RemotePairingDisplay display)
{
    // Without an instant there is nothing to count down to: the figure
    // stands at ten minutes and the code never turns expired here.
    if (!display.expiresAt) {
        setRemainingSeconds(int(unparsedExpirySeconds));
        co_return;
    }
    const QDateTime deadline = *display.expiresAt;
    QPointer<RemotePairingViewModel> self(this);
    platform::Clock &clock = m_clock;
    while (self && generation == m_countdownGeneration) {
        const qint64 ms = clock.now().msecsTo(deadline);
        const int seconds = ms < 1000 ? 0 : int(std::min<qint64>(ms / 1000, INT_MAX));
        setRemainingSeconds(seconds);
        if (seconds == 0) {
            setState({RemotePairingState::Kind::expired, display, {}});
            co_return;
        }
        // A model that goes ends the wait at once: its frame would wait for
        // a second that no one sees, and on a clock that is not advanced
        // (a test's), for ever.
        platform::ClockSleep sleeping(clock, 1000, this, platform::ClockSleep::EndsWithContext);
        co_await sleeping;
    }
}

void RemotePairingViewModel::startPairingsPolling()
{
    runPairingsPoll(++m_pollGeneration);
}

QCoro::Task<> RemotePairingViewModel::runPairingsPoll(quint64 generation)
{
    QPointer<RemotePairingViewModel> self(this);
    platform::Clock &clock = m_clock;
    while (self && generation == m_pollGeneration) {
        QCoro::Task<> loading = loadPairings(false);
        co_await loading;
        platform::ClockSleep sleeping(clock, pollIntervalMs, this,
                                      platform::ClockSleep::EndsWithContext);
        co_await sleeping;
        if (!self || m_state.kind != RemotePairingState::Kind::code)
            co_return;
    }
}

QCoro::Task<> RemotePairingViewModel::loadPairings(bool showLoading)
{
    QPointer<RemotePairingViewModel> self(this);
    if (showLoading && ++m_loadingPairings == 1)
        Q_EMIT isLoadingPairingsChanged();
    const quint64 generation = m_listGeneration;
    const std::shared_ptr<RemotePairingCodeProviding> provider = m_provider;
    std::optional<RemotePairingsResponse> answer;
    QString failure;
    try {
        QCoro::Task<RemotePairingsResponse> listing = provider->listRemotePairings();
        answer = co_await listing;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    // An answer to a request made before a revoke or a clear may still hold
    // the revoked phone: it is dropped.
    if (generation == m_listGeneration) {
        if (!answer) {
            setPairingsError(failure);
        } else if (countsAsPairingError(answer->error)) {
            setPairingsError(*answer->error);
        } else {
            QList<RemotePairedController> active;
            for (const RemotePairedController &controller : answer->controllers)
                if (!controller.revokedAt)
                    active.append(controller);
            std::stable_sort(active.begin(), active.end(),
                             [](const RemotePairedController &a, const RemotePairedController &b) {
                                 return a.lastSeenAt > b.lastSeenAt;
                             });
            setPairedControllers(std::move(active));
            setPairingsError(std::nullopt);
        }
    }
    if (showLoading && --m_loadingPairings == 0)
        Q_EMIT isLoadingPairingsChanged();
}

QCoro::Task<> RemotePairingViewModel::revokeRemote()
{
    QPointer<RemotePairingViewModel> self(this);
    setRevoking(true);
    ++m_listGeneration;
    const std::shared_ptr<RemotePairingCodeProviding> provider = m_provider;
    std::optional<RemoteRevokeResponse> answer;
    QString failure;
    try {
        QCoro::Task<RemoteRevokeResponse> revoking = provider->revokeRemotePairing();
        answer = co_await revoking;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (!answer) {
        setPairingsError(failure);
    } else if (countsAsPairingError(answer->error)) {
        setPairingsError(*answer->error);
    } else {
        ++m_listGeneration;
        setPairedControllers({});
        setPairingsError(std::nullopt);
        clear();
    }
    setRevoking(false);
}

void RemotePairingViewModel::clear()
{
    cancelTasks();
    ++m_listGeneration;
    setRemainingSeconds(0);
    setState(RemotePairingState::idle());
}

void RemotePairingViewModel::pair()
{
    requestCode();
}

void RemotePairingViewModel::refresh()
{
    loadPairings(true);
}

void RemotePairingViewModel::revoke()
{
    revokeRemote();
}

void RemotePairingViewModel::copyCode() const
{
    const QString shown = code();
    if (shown.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(shown);
    }
}

} // namespace vantor::app
