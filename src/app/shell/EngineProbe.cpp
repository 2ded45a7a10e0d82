/*
 * Requests the engine's health route on a timer and signals when the answer changes. At most one
 * request is under way at a time, guarded by a flag that poll() sets and check() clears.
 */
#include "app/shell/EngineProbe.h"

#include "engine/client/EngineEndpoint.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace vantor::app {

EngineProbe::EngineProbe(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_port(engine::enginePort())
{
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, &EngineProbe::poll);
    m_timer.start();
    // Gives the first answer without waiting out the two-second interval.
    QTimer::singleShot(0, this, &EngineProbe::poll);
}

void EngineProbe::poll()
{
    if (m_inFlight)
        return;
    m_inFlight = true;
    check();
}

QCoro::Task<> EngineProbe::check()
{
    QPointer<EngineProbe> self(this);
    QUrl url = engine::engineBaseUrl(m_port);
    url.setPath(QStringLiteral("/health"));
    QNetworkRequest request(url);
    // Shorter than the poll interval, so a silent engine ends as an error and does not block
    // polling.
    request.setTransferTimeout(1500);
    QPointer<QNetworkReply> reply = m_network->get(request);
    co_await reply.data();
    if (!self || !reply)
        co_return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_inFlight = false;
    const bool up = reply->error() == QNetworkReply::NoError && status == 200;
    // The first result is signalled even when it is false, which equals the initial value;
    // otherwise checked would change unannounced.
    if (up != m_reachable || !m_checked) {
        m_reachable = up;
        m_checked = true;
        Q_EMIT reachableChanged();
    }
}

} // namespace vantor::app
