/*
 * Tracks the browser status of one view model and polls it until Chrome runs. Setting a model
 * drops the old connections and polling, forwards the new model's status signals as `stateChanged`
 * and sends a first request. Each request is awaited in a detached coroutine, whose continuation
 * either ends the polling or schedules the next request through the clock. Two guards cover late
 * answers: a shared flag raised in the destructor, which outlives the pill, and a generation
 * number raised at each stop.
 */
#include "chat/status/BrowserPill.h"

#include "chat/model/DaemonChatViewModel.h"
#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcBrowserPill, "chat.status")

namespace vantor {

namespace {

// Runs a task of the pill to its end without anyone awaiting it; a failure
// becomes a log line.
QCoro::Task<> runDetached(QCoro::Task<> task, const char *what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcBrowserPill).noquote()
                << QStringLiteral("[BrowserPill] Could not %1: %2")
                           .arg(QLatin1StringView(what), QString::fromUtf8(error.what()));
    }
}

// One status request of the polling; `next` runs afterwards unless the pill
// went or a newer polling replaced this one.
QCoro::Task<> refreshThen(QPointer<DaemonChatViewModel> model, std::shared_ptr<bool> gone,
                          std::function<void()> next)
{
    // With the model gone the request is skipped, yet `next` still runs; it finds no model and
    // returns.
    if (model)
        co_await model->browserStatus()->refreshChromeStatus();
    // `next` holds a raw pointer to the pill, so the shared flag has to be read before it is
    // called.
    if (!*gone)
        next();
}

} // namespace

BrowserPill::BrowserPill(QObject *parent)
    : QObject(parent)
    , m_clock(&platform::Clock::system())
{
}

BrowserPill::~BrowserPill()
{
    *m_gone = true;
    m_nextPoll.cancel();
}

DaemonChatViewModel *BrowserPill::viewModel() const
{
    return m_model.data();
}

void BrowserPill::setViewModel(DaemonChatViewModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Comes before the new model is stored, so that an answer to the old model's request cannot
    // carry on polling with the new one.
    stopPolling();
    m_model = model;
    if (model) {
        const auto changed = [this] { Q_EMIT stateChanged(); };
        m_connections = {connect(model->browserStatus(), &ChatBrowserStatus::isChromeRunningChanged,
                                 this, changed),
                         connect(model->browserStatus(),
                                 &ChatBrowserStatus::isBrowserVisibleChanged, this, changed),
                         connect(model->browserStatus(),
                                 &ChatBrowserStatus::browserToggleErrorChanged, this, changed)};
        startPolling();
    }
    Q_EMIT viewModelChanged();
    Q_EMIT stateChanged();
}

bool BrowserPill::isChromeRunning() const
{
    return m_model && m_model->browserStatus()->isChromeRunning();
}

bool BrowserPill::isBrowserVisible() const
{
    return m_model && m_model->browserStatus()->isBrowserVisible();
}

QString BrowserPill::toggleError() const
{
    return m_model ? m_model->browserStatus()->browserToggleError().value_or(QString()) : QString();
}

void BrowserPill::toggle()
{
    if (m_model)
        runDetached(m_model->browserStatus()->toggleBrowserVisibility(), "toggle the browser");
}

void BrowserPill::setPolling(bool polling)
{
    if (m_polling == polling)
        return;
    m_polling = polling;
    Q_EMIT isPollingChanged();
}

void BrowserPill::startPolling()
{
    setPolling(true);
    pollOnce();
}

void BrowserPill::stopPolling()
{
    // Cancelling reaches only a scheduled pause; the new number also retires a request under way.
    // One sent at generation 3 finds 4 after a stop, and its continuation returns.
    ++m_pollGeneration;
    m_nextPoll.cancel();
    setPolling(false);
}

void BrowserPill::pollOnce()
{
    const quint64 generation = m_pollGeneration;
    auto next = [this, generation] {
        if (generation != m_pollGeneration || !m_model)
            return;
        if (m_model->browserStatus()->isChromeRunning()) {
            // Nothing here restarts the polling if Chrome stops later; only setting another model
            // does.
            setPolling(false);
            return;
        }
        // The pause starts after the answer, so requests of one polling do not overlap, and a slow
        // answer stretches the interval beyond 2 seconds.
        m_nextPoll = m_clock->callAfter(pollIntervalMs, this, [this, generation] {
            if (generation == m_pollGeneration)
                pollOnce();
        });
    };
    runDetached(refreshThen(m_model, m_gone, std::move(next)), "ask for the browser status");
}

} // namespace vantor
