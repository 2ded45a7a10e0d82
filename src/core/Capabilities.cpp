/*
 * Answers three separate questions: whether this machine can run a capability, which bucket a
 * channel source belongs to, and which cloud address may be used. For capabilities, a probe reads
 * the system and passes plain facts to a status() overload that decides without touching the
 * system itself. For the cloud, resolve() picks between the stored and the configured address, and
 * checkedBaseUrl() either returns it as a URL or throws CloudEndpointError with the address
 * masked.
 */
#include "core/Capabilities.h"

#include "platform/LogRedaction.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

namespace vantor {

namespace {

// A unix socket that accepts a connection right now; a stale socket file left
// by a crashed server does not count.
bool unixSocketAnswers(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    // sun_path is a small fixed array. Refusing an equal size as well keeps one byte for the
    // terminating zero, which the zero-initialised address already holds; with Linux's 108 bytes
    // the longest accepted path is 107.
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // SOCK_CLOEXEC keeps the descriptor from being inherited by a program that another thread
    // starts in the meantime.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

class SystemCapabilityProbe final : public CapabilityProbe
{
public:
    bool audioServerReachable() const override
    {
        const QString server = qEnvironmentVariable("PULSE_SERVER").trimmed();
        // Once the variable is set it decides alone: if its socket does not answer, the sockets in
        // the runtime folder are not tried. Dropping the five characters of "unix:" leaves the
        // bare path.
        if (!server.isEmpty()) {
            // "unix:/path" is checked; a network server is taken at its word.
            if (server.startsWith(u"unix:"))
                return unixSocketAnswers(server.mid(5));
            if (server.startsWith(u'/'))
                return unixSocketAnswers(server);
            return true;
        }
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        // The PipeWire socket is tried only when the PulseAudio one does not answer; either is
        // enough.
        return unixSocketAnswers(runtime + u"/pulse/native")
                || unixSocketAnswers(runtime + u"/pipewire-0");
    }

    QString processorArchitecture() const override
    {
        utsname name {};
        // On failure the empty name matches no known processor, so hasMemoryEngineBuild() reports
        // no build.
        if (::uname(&name) != 0)
            return {};
        return QString::fromLatin1(name.machine);
    }
};

} // namespace

const CapabilityProbe &CapabilityProbe::system()
{
    // The probe holds no data, so one shared object will do and each question reads the system
    // afresh.
    static const SystemCapabilityProbe probe;
    return probe;
}

namespace CapabilityGate {

bool isAvailableHere(Capability capability)
{
    return status(capability, CapabilityProbe::system()).isAvailable();
}

bool hasMemoryEngineBuild(const QString &processorArchitecture)
{
    // Linux reports 64-bit ARM as "aarch64", other systems as "arm64". The comparison is exact, so
    // "i686", "armv7l" and the empty name all fail.
    return processorArchitecture == u"x86_64" || processorArchitecture == u"aarch64"
            || processorArchitecture == u"arm64";
}

CapabilityStatus status(Capability capability, bool audioServerReachable,
                        const QString &processorArchitecture)
{
    switch (capability) {
    case Capability::meetingCapture:
        if (audioServerReachable)
            return CapabilityStatus::available();
        return CapabilityStatus::unavailable(
                qtTrId("Needs a PulseAudio or PipeWire sound server."));
    case Capability::episodicMemory:
        if (hasMemoryEngineBuild(processorArchitecture))
            return CapabilityStatus::available();
        return CapabilityStatus::unavailable(qtTrId("Needs a 64-bit x86 or ARM processor."));
    }
    Q_UNREACHABLE();
    return {};
}

CapabilityStatus status(Capability capability, const CapabilityProbe &probe)
{
    // Ask only what the capability depends on: probing the audio server
    // touches sockets.
    switch (capability) {
    case Capability::meetingCapture:
        // The empty processor name is only a filler, as is the false below: the other overload
        // looks only at the argument its capability depends on.
        return status(capability, probe.audioServerReachable(), QString());
    case Capability::episodicMemory:
        return status(capability, false, probe.processorArchitecture());
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace CapabilityGate

const QList<ChannelBucket> &allChannelBuckets()
{
    static const QList<ChannelBucket> all {
            ChannelBucket::all,   ChannelBucket::favorite,  ChannelBucket::slack,
            ChannelBucket::wecom, ChannelBucket::scheduled, ChannelBucket::direct,
            ChannelBucket::other,
    };
    return all;
}

QString rawValue(ChannelBucket bucket)
{
    switch (bucket) {
    case ChannelBucket::all:
        return QStringLiteral("all");
    case ChannelBucket::favorite:
        return QStringLiteral("favorite");
    case ChannelBucket::slack:
        return QStringLiteral("slack");
    case ChannelBucket::wecom:
        return QStringLiteral("wecom");
    case ChannelBucket::scheduled:
        return QStringLiteral("scheduled");
    case ChannelBucket::direct:
        return QStringLiteral("direct");
    case ChannelBucket::other:
        return QStringLiteral("other");
    }
    Q_UNREACHABLE();
    return {};
}

// Searches allChannelBuckets(), so a new bucket must be listed there too, or its raw value cannot
// be read back.
std::optional<ChannelBucket> channelBucketFromString(QStringView text)
{
    for (const ChannelBucket bucket : allChannelBuckets()) {
        if (text == rawValue(bucket))
            return bucket;
    }
    return std::nullopt;
}

// Ignores case and never returns the all or favorite bucket, which no source stands for. A missing
// or empty source counts as direct, an unknown one as other.
ChannelBucket classifyChannelBucket(const std::optional<QString> &source)
{
    if (!source)
        return ChannelBucket::direct;
    const QString lower = source->toLower();
    if (lower == u"slack")
        return ChannelBucket::slack;
    if (lower == u"wecom")
        return ChannelBucket::wecom;
    // The source word is "schedule", whereas the bucket's raw value is "scheduled"; the two are
    // not interchangeable.
    if (lower == u"schedule")
        return ChannelBucket::scheduled;
    if (lower.isEmpty() || lower == u"dadeziz" || lower == u"vantor" || lower == u"web")
        return ChannelBucket::direct;
    return ChannelBucket::other;
}

CloudEndpointError::CloudEndpointError(const QString &message)
    : Error(message)
{
}

namespace {

QString shownEndpoint(const QString &endpoint)
{
    // Never repeat a password or a query secret that was written into the
    // address, also one no parser accepts.
    return platform::maskSecrets(endpoint);
}

} // namespace

namespace MorvaneEndpoint {

bool isLoopback(const QString &endpoint)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl gives the host in lower case and an IPv6 literal without brackets.
    const QString host = url.host().toLower();
    // Compares the whole host, so a longer name that merely begins with "localhost" does not pass.
    // Port and path play no part.
    return host == u"localhost" || host == u"127.0.0.1" || host == u"0.0.0.0" || host == u"::1";
}

std::optional<QString> resolve(const std::optional<QString> &stored,
                               const std::optional<QString> &configured)
{
    // A configured address on this computer outranks the stored one; any other configured address
    // is used only when nothing is stored. With neither, the result is empty.
    if (configured && isLoopback(*configured))
        return configured;
    if (stored)
        return stored;
    return configured;
}

QUrl checkedBaseUrl(const QString &endpoint)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    // The host check also catches "localhost:8080", which parses as a scheme "localhost" with no
    // host at all.
    if (!url.isValid() || url.host().isEmpty()) {
        throw CloudEndpointError(qtTrId("The cloud endpoint \"%1\" is not a valid address.")
                                         .arg(shownEndpoint(endpoint)));
    }
    const QString scheme = url.scheme().toLower();
    // Plain http to another host falls through to the refusal, and so does any scheme other than
    // these two.
    if (scheme == u"https" || (scheme == u"http" && isLoopback(endpoint)))
        return url;
    throw CloudEndpointError(
            qtTrId("The cloud endpoint \"%1\" is refused: only https, or http to this computer, "
                   "keeps the API key from travelling unencrypted.")
                    .arg(shownEndpoint(endpoint)));
}

QUrl resolvedBaseUrl(const std::optional<QString> &stored, const std::optional<QString> &configured)
{
    // The development address steps in only when neither value is set, and it passes the same
    // check. An empty text still counts as set, so it throws instead of falling back.
    return checkedBaseUrl(resolve(stored, configured).value_or(development));
}

} // namespace MorvaneEndpoint

} // namespace vantor
