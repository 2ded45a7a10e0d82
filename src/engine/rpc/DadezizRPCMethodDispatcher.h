#pragma once

#include "engine/rpc/CalendarProviding.h"
#include "engine/rpc/RPCProtocol.h"

#include <QString>

#include <QCoroTask>

namespace vantor::platform {
class Clock;
}

namespace vantor {

// Answers the engine's requests over the desktop RPC channel: the two system
// methods itself, the eight calendar methods through the calendar provider.
// Every failure becomes an answer (ok false, never retriable); nothing is
// thrown. Parameters are read and results written on a pool thread, so a
// large answer does not hold up the thread that serves the socket. A value
// that holds no state: copies answer alike.
class DadezizRPCMethodDispatcher
{
public:
    struct Platform
    {
        QString os;
        QString osVersion;
        QString appVersion;

        // "Linux", the system's human-readable name and the given version.
        static Platform host(QString appVersion);
        JSONValue toJSONValue() const;
        bool operator==(const Platform &) const = default;
    };

    // `calendar` must outlive every dispatch.
    DadezizRPCMethodDispatcher(CalendarProviding &calendar, Platform platform);
    DadezizRPCMethodDispatcher(CalendarProviding &calendar, Platform platform,
                               platform::Clock &clock);

    // Never throws; the result's id is the request's.
    QCoro::Task<RPCResult> dispatch(RPCRequest request) const;

    const Platform &platform() const { return m_platform; }

    // The fixed refusal of an update with scope "all".
    static QString updateScopeAllMessage();
    // What request_permission passes on: the request's time-out, at least
    // five minutes.
    static qint64 permissionTimeoutMs(qint64 requestTimeoutMs);
    static constexpr qint64 defaultListLimit = 500;

private:
    QCoro::Task<JSONValue> calendarCall(const QString &method, const RPCRequest &request) const;

    CalendarProviding *m_calendar;
    Platform m_platform;
    platform::Clock *m_clock;
};

} // namespace vantor
