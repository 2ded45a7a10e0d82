#pragma once

#include "engine/records/RemotePairingRecords.h"

#include <QCoroTask>

namespace vantor {

// The engine's side of pairing a phone, as the pairing model uses it. The
// engine client implements it; tests put a scripted one in its place. A
// successful status with an "error" text is not thrown: the caller decides.
class RemotePairingCodeProviding
{
public:
    virtual ~RemotePairingCodeProviding() = default;
    // POST /remote/pairing-code
    virtual QCoro::Task<RemotePairingCodeResponse> createRemotePairingCode() const = 0;
    // GET /remote/pairings
    virtual QCoro::Task<RemotePairingsResponse> listRemotePairings() const = 0;
    // POST /remote/revoke: ends this computer's pairing as a whole.
    virtual QCoro::Task<RemoteRevokeResponse> revokeRemotePairing() const = 0;
};

} // namespace vantor
