#include "core/Capabilities.h"

#include <QDir>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vantor;

namespace {

class FakeProbe final : public CapabilityProbe
{
public:
    bool audio = false;
    QString architecture;
    mutable int audioQueries = 0;

    bool audioServerReachable() const override
    {
        ++audioQueries;
        return audio;
    }
    QString processorArchitecture() const override { return architecture; }
};

// A socket file with nobody listening, as a crashed server leaves behind.
bool makeStaleSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

const QString audioReason = QStringLiteral("Needs a PulseAudio or PipeWire sound server.");
const QString processorReason = QStringLiteral("Needs a 64-bit x86 or ARM processor.");

} // namespace

class TestCapabilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gate_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("reason"); // empty: available
        const int meeting = int(Capability::meetingCapture);
        const int memory = int(Capability::episodicMemory);
        QTest::newRow("meeting, audio server") << meeting << true << u"riscv64"_qs << QString();
        QTest::newRow("meeting, no audio server")
                << meeting << false << u"x86_64"_qs << audioReason;
        QTest::newRow("memory, x86_64") << memory << false << u"x86_64"_qs << QString();
        QTest::newRow("memory, aarch64") << memory << false << u"aarch64"_qs << QString();
        QTest::newRow("memory, riscv64") << memory << true << u"riscv64"_qs << processorReason;
        QTest::newRow("memory, i686") << memory << true << u"i686"_qs << processorReason;
        QTest::newRow("memory, unknown") << memory << true << QString() << processorReason;
    }

    void gate()
    {
        QFETCH(int, capability);
        QFETCH(bool, audio);
        QFETCH(QString, architecture);
        QFETCH(QString, reason);
        FakeProbe probe;
        probe.audio = audio;
        probe.architecture = architecture;
        const CapabilityStatus expected = reason.isEmpty() ? CapabilityStatus::available()
                                                           : CapabilityStatus::unavailable(reason);
        QCOMPARE(CapabilityGate::status(Capability(capability), probe), expected);
        QCOMPARE(CapabilityGate::status(Capability(capability), audio, architecture), expected);
    }

    void memoryGateDoesNotProbeAudio()
    {
        FakeProbe probe;
        probe.architecture = u"x86_64"_qs;
        CapabilityGate::status(Capability::episodicMemory, probe);
        QCOMPARE(probe.audioQueries, 0);
    }

    void statusEquality()
    {
        QCOMPARE(CapabilityStatus::available(), CapabilityStatus::available());
        QCOMPARE(CapabilityStatus::unavailable(u"a"_qs), CapabilityStatus::unavailable(u"a"_qs));
        QVERIFY(CapabilityStatus::unavailable(u"a"_qs) != CapabilityStatus::unavailable(u"b"_qs));
        QVERIFY(CapabilityStatus::unavailable(QString()) != CapabilityStatus::available());
    }

    void systemProbeFindsAudioServer()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QVERIFY(QDir(runtime.path()).mkpath(u"pulse"_qs));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qunsetenv("PULSE_SERVER");
        const CapabilityProbe &probe = CapabilityProbe::system();

        QVERIFY(!probe.audioServerReachable());

        // A socket file nobody listens on is no server.
        QVERIFY(makeStaleSocket(runtime.filePath(u"pulse/native"_qs)));
        QVERIFY(!probe.audioServerReachable());
        QFile::remove(runtime.filePath(u"pulse/native"_qs));

        QLocalServer pulse;
        QVERIFY(pulse.listen(runtime.filePath(u"pulse/native"_qs)));
        QVERIFY(probe.audioServerReachable());
        pulse.close();

        QLocalServer pipewire;
        QVERIFY(pipewire.listen(runtime.filePath(u"pipewire-0"_qs)));
        QVERIFY(probe.audioServerReachable());
        pipewire.close();

        // PULSE_SERVER takes over from the runtime folder.
        QLocalServer elsewhere;
        QVERIFY(elsewhere.listen(runtime.filePath(u"other"_qs)));
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(runtime.filePath(u"other"_qs)));
        QVERIFY(probe.audioServerReachable());
        elsewhere.close();
        QVERIFY(!probe.audioServerReachable());
        qunsetenv("PULSE_SERVER");
    }

    void systemProbeNamesProcessor()
    {
        const QString architecture = CapabilityProbe::system().processorArchitecture();
        QVERIFY(!architecture.isEmpty());
#if defined(Q_PROCESSOR_X86_64)
        QCOMPARE(architecture, u"x86_64"_qs);
#endif
    }

    void bucketText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bucket"); // -1: none
        QTest::newRow("all") << u"all"_qs << int(ChannelBucket::all);
        QTest::newRow("favorite") << u"favorite"_qs << int(ChannelBucket::favorite);
        QTest::newRow("scheduled") << u"scheduled"_qs << int(ChannelBucket::scheduled);
        QTest::newRow("other") << u"other"_qs << int(ChannelBucket::other);
        QTest::newRow("schedule") << u"schedule"_qs << -1;
        QTest::newRow("capital") << u"Slack"_qs << -1;
    }

    void bucketText()
    {
        QFETCH(QString, text);
        QFETCH(int, bucket);
        const auto parsed = channelBucketFromString(text);
        QCOMPARE(parsed.has_value(), bucket >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), bucket);
            QCOMPARE(rawValue(*parsed), text);
        }
    }

    void bucketOrder()
    {
        QStringList raw;
        for (const ChannelBucket bucket : allChannelBuckets())
            raw << rawValue(bucket);
        QCOMPARE(raw,
                 (QStringList {u"all"_qs, u"favorite"_qs, u"slack"_qs, u"wecom"_qs, u"scheduled"_qs,
                               u"direct"_qs, u"other"_qs}));
    }

    void classify_data()
    {
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<int>("bucket");
        const auto text = [](const char *s) { return std::optional(QString::fromUtf8(s)); };
        QTest::newRow("absent") << std::optional<QString>() << int(ChannelBucket::direct);
        QTest::newRow("empty") << text("") << int(ChannelBucket::direct);
        QTest::newRow("Slack") << text("Slack") << int(ChannelBucket::slack);
        QTest::newRow("slack, leading blank") << text(" slack") << int(ChannelBucket::other);
        QTest::newRow("WeCom") << text("WeCom") << int(ChannelBucket::wecom);
        QTest::newRow("SCHEDULE") << text("SCHEDULE") << int(ChannelBucket::scheduled);
        QTest::newRow("scheduled") << text("scheduled") << int(ChannelBucket::other);
        QTest::newRow("dadeziz") << text("dadeziz") << int(ChannelBucket::direct);
        QTest::newRow("Vantor") << text("Vantor") << int(ChannelBucket::direct);
        QTest::newRow("web") << text("web") << int(ChannelBucket::direct);
        QTest::newRow("teams") << text("teams") << int(ChannelBucket::other);
        QTest::newRow("all") << text("all") << int(ChannelBucket::other);
        QTest::newRow("favorite") << text("favorite") << int(ChannelBucket::other);
    }

    void classify()
    {
        QFETCH(std::optional<QString>, source);
        QFETCH(int, bucket);
        QCOMPARE(int(classifyChannelBucket(source)), bucket);
    }

    void loopback_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("LOCALHOST") << u"http://LOCALHOST:8080"_qs << true;
        QTest::newRow("127.0.0.1") << u"http://127.0.0.1:3000/api"_qs << true;
        QTest::newRow("0.0.0.0") << u"http://0.0.0.0"_qs << true;
        QTest::newRow("[::1]") << u"http://[::1]:8080"_qs << true;
        QTest::newRow("https localhost") << u"https://localhost"_qs << true;
        QTest::newRow("127.0.0.2") << u"http://127.0.0.2"_qs << false;
        QTest::newRow("no scheme") << u"localhost:8080"_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("remote") << u"https://api.example.com"_qs << false;
        QTest::newRow("localhost as subdomain") << u"http://localhost.example.com"_qs << false;
    }

    void loopback()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, loopback);
        QCOMPARE(MorvaneEndpoint::isLoopback(endpoint), loopback);
    }

    void resolve_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("configured");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        const std::optional<QString> remoteStored = u"https://stored.example.com"_qs;
        const std::optional<QString> remoteConfigured = u"https://configured.example.com"_qs;
        const std::optional<QString> local = u"http://localhost:8080"_qs;
        QTest::newRow("configured loopback wins") << remoteStored << local << local;
        QTest::newRow("stored beats configured remote")
                << remoteStored << remoteConfigured << remoteStored;
        QTest::newRow("only configured remote") << none << remoteConfigured << remoteConfigured;
        QTest::newRow("only stored") << remoteStored << none << remoteStored;
        QTest::newRow("neither") << none << none << none;
    }

    void resolve()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, configured);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(MorvaneEndpoint::resolve(stored, configured), expected);
    }

    void checkedBaseUrl_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("development") << MorvaneEndpoint::development << true;
        QTest::newRow("https remote") << u"https://cloud.example.com"_qs << true;
        QTest::newRow("HTTPS capitals") << u"HTTPS://cloud.example.com"_qs << true;
        QTest::newRow("http loopback") << u"http://127.0.0.1:8443"_qs << true;
        QTest::newRow("http ipv6 loopback") << u"http://[::1]:8443"_qs << true;
        QTest::newRow("http remote") << u"http://cloud.example.com"_qs << false;
        QTest::newRow("http 127.0.0.2") << u"http://127.0.0.2"_qs << false;
        QTest::newRow("ftp loopback") << u"ftp://localhost"_qs << false;
        QTest::newRow("no scheme") << u"localhost:8080"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }

    void checkedBaseUrl()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, accepted);
        if (accepted) {
            QCOMPARE(MorvaneEndpoint::checkedBaseUrl(endpoint), QUrl(endpoint));
            return;
        }
        try {
            MorvaneEndpoint::checkedBaseUrl(endpoint);
            QFAIL("accepted an endpoint that would send the key in the clear");
        } catch (const CloudEndpointError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // The refusal names the endpoint without its secrets, also one no
    // parser accepts.
    void refusalHidesPassword_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("password, plain http") << u"http://user:secret@cloud.example.com"_qs;
        QTest::newRow("query token, plain http") << u"http://cloud.example.com/?token=secret"_qs;
        QTest::newRow("password, not a valid address")
                << u"https://user:secret@cloud.example.com:x"_qs;
    }
    void refusalHidesPassword()
    {
        QFETCH(QString, endpoint);
        try {
            MorvaneEndpoint::checkedBaseUrl(endpoint);
            QFAIL("accepted an endpoint it should refuse");
        } catch (const CloudEndpointError &e) {
            QVERIFY(e.message().contains(u"cloud.example.com"));
            QVERIFY2(!e.message().contains(u"secret"), qPrintable(e.message()));
        }
    }

    void resolvedBaseUrl()
    {
        QCOMPARE(MorvaneEndpoint::resolvedBaseUrl(std::nullopt, std::nullopt),
                 QUrl(MorvaneEndpoint::development));
        QCOMPARE(MorvaneEndpoint::resolvedBaseUrl(u"https://stored.example.com"_qs,
                                                  u"http://evil.example.com"_qs),
                 QUrl(u"https://stored.example.com"_qs));
        QVERIFY_THROWS_EXCEPTION(
                CloudEndpointError,
                MorvaneEndpoint::resolvedBaseUrl(std::nullopt, u"http://evil.example.com"_qs));
        const QUrl development(MorvaneEndpoint::development);
        QCOMPARE(development.scheme(), u"https"_qs);
        QVERIFY(development.path().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCapabilities)
#include "tst_capabilities.moc"
