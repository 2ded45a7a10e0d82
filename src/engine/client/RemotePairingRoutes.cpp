#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"

namespace vantor {

namespace {

// Pairing hands control of this computer to a phone, so every exchange
// proves it comes from this machine's application. The bodyless POSTs carry
// no content type; the control session's 5 s bound the wait.
DaemonClient::EngineRequest pairingRequest(const DaemonClient &client, QByteArray verb,
                                           QStringView route)
{
    DaemonClient::EngineRequest request;
    request.verb = std::move(verb);
    request.url = client.makeURL(EnginePath(route));
    request.session = &client.controlSession();
    request.timeout = DaemonClient::requestTimeout;
    if (request.verb == "POST")
        request.body = QByteArray();
    request.headers.append(
            {DaemonLocalPresence::headerName, DaemonLocalPresence::token().toUtf8()});
    return request;
}

} // namespace

QCoro::Task<RemotePairingCodeResponse> DaemonClient::createRemotePairingCode() const
{
    const EngineAnswer answer =
            co_await checked(pairingRequest(*this, "POST", u"/remote/pairing-code"));
    co_return engine::decodeBody<RemotePairingCodeResponse>(answer.body);
}

QCoro::Task<RemotePairingsResponse> DaemonClient::listRemotePairings() const
{
    const EngineAnswer answer = co_await checked(pairingRequest(*this, "GET", u"/remote/pairings"));
    co_return engine::decodeBody<RemotePairingsResponse>(answer.body);
}

QCoro::Task<RemoteRevokeResponse> DaemonClient::revokeRemotePairing() const
{
    const EngineAnswer answer = co_await checked(pairingRequest(*this, "POST", u"/remote/revoke"));
    co_return engine::decodeBody<RemoteRevokeResponse>(answer.body);
}

} // namespace vantor
