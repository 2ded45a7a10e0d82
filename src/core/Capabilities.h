#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// Platform-bound features that are offered only where the machine supports them.
enum class Capability { meetingCapture, episodicMemory };

struct CapabilityStatus
{
    // Empty when available; otherwise the reason shown to the user.
    std::optional<QString> unavailableReason;

    static CapabilityStatus available() { return {}; }
    static CapabilityStatus unavailable(QString reason) { return {std::move(reason)}; }
    bool isAvailable() const { return !unavailableReason.has_value(); }

    friend bool operator==(const CapabilityStatus &, const CapabilityStatus &) = default;
};

// What the gate needs to know about the running machine. Tests supply their own.
class CapabilityProbe
{
public:
    virtual ~CapabilityProbe() = default;
    // A PulseAudio server (or PipeWire's PulseAudio service) answers.
    virtual bool audioServerReachable() const = 0;
    // The processor as the kernel names it ("x86_64", "aarch64").
    virtual QString processorArchitecture() const = 0;

    // Looks at $PULSE_SERVER, $XDG_RUNTIME_DIR/pulse/native and
    // $XDG_RUNTIME_DIR/pipewire-0, and at uname().
    static const CapabilityProbe &system();
};

namespace CapabilityGate {

// Meeting capture needs an audio server to record from; episodic memory needs
// a memory-engine helper build for this processor (x86_64 and aarch64).
CapabilityStatus status(Capability capability, const CapabilityProbe &probe);
CapabilityStatus status(Capability capability, bool audioServerReachable,
                        const QString &processorArchitecture);
// Whether this computer has it now (the system's own probe).
bool isAvailableHere(Capability capability);

// The processors the memory-engine helper is built for.
bool hasMemoryEngineBuild(const QString &processorArchitecture);

} // namespace CapabilityGate

// Where a session came from, for the task list's filters.
enum class ChannelBucket { all, favorite, slack, wecom, scheduled, direct, other };

const QList<ChannelBucket> &allChannelBuckets();
// Exact, case-sensitive: "schedule" builds nothing, "scheduled" builds `scheduled`.
std::optional<ChannelBucket> channelBucketFromString(QStringView text);
QString rawValue(ChannelBucket bucket);

// Buckets a session's source: absent -> direct; otherwise compared whole in
// lower case, untrimmed. Never gives `all` or `favorite`.
ChannelBucket classifyChannelBucket(const std::optional<QString> &source);

// A cloud endpoint that is no valid address, or that would carry the API key
// unencrypted (neither https nor http to a loopback host).
class CloudEndpointError : public Error
{
public:
    explicit CloudEndpointError(const QString &message);
};

namespace MorvaneEndpoint {

// The built-in cloud API base address: scheme and host, no trailing slash.
inline const QString development = QStringLiteral("https://api.dev.morvane.run");

// True for a URL whose host is localhost, 127.0.0.1, 0.0.0.0 or ::1.
bool isLoopback(const QString &endpoint);

// A configured loopback endpoint wins; else the stored one; else the
// configured one (possibly none).
std::optional<QString> resolve(const std::optional<QString> &stored,
                               const std::optional<QString> &configured);

// The base address to send requests (and the API key) to. Accepts https, or
// http to a loopback host; throws CloudEndpointError for anything else.
QUrl checkedBaseUrl(const QString &endpoint);

// `resolve`, falling back to `development`, then `checkedBaseUrl`.
QUrl resolvedBaseUrl(const std::optional<QString> &stored,
                     const std::optional<QString> &configured);

} // namespace MorvaneEndpoint

} // namespace vantor
