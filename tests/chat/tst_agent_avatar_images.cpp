// The agents' avatar pipeline against the stand-in engine: the prefetch after
// an agent load, the disk cache across pipelines, failures, lowering instead
// of cancelling, the provider's clipped squares and the avatar views' look.

#include "ChatModelFixture.h"
#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/ComposerPickers.h"
#include "chat/model/AgentAvatar.h"
#include "design/images/ImagePipeline.h"
#include "design/images/PipelineImageProvider.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantor;
using chattest::Fixture;
using design::ImagePipeline;
using AgentItem = DaemonChatViewModelTypes::AgentItem;

namespace {

// `done` tells a load that is still running from one that failed: a failed load has `done` set and
// no bytes.
struct Loaded
{
    bool done = false;
    std::optional<QByteArray> bytes;
};

// Starts a load and returns at once; the caller waits on `done`. The callback holds its own
// reference to the result, so a late answer still has somewhere to write, even if the test has
// dropped its pointer.
std::shared_ptr<Loaded> load(ImagePipeline &pipeline, const QUrl &url,
                             ImagePipeline::Priority priority = ImagePipeline::Priority::high)
{
    auto result = std::make_shared<Loaded>();
    pipeline.load(url, priority, &pipeline, [result](const std::optional<QByteArray> &bytes) {
        result->done = true;
        result->bytes = bytes;
    });
    return result;
}

// The default limit of 1 << 20 is 1 MiB. An empty folder turns the disk cache off, which the queue
// test uses.
ImagePipeline::Configuration configuration(const QString &folder, qint64 limit = 1 << 20)
{
    ImagePipeline::Configuration config;
    config.diskCacheFolder = folder;
    config.diskCacheSizeLimit = limit;
    config.prefetchWidth = 3;
    return config;
}

// The stub records other calls too, such as the agent list, so only picture requests are kept, in
// the order they arrived.
QStringList avatarRequests(test::StubEngineProcess &stub)
{
    QStringList paths;
    for (const QJsonValue &request : stub.requests())
        if (request[u"path"_qs].toString().startsWith(u"/test/avatars/"))
            paths.append(request[u"path"_qs].toString());
    return paths;
}

} // namespace

// One stub engine serves the whole class, while pipelines and cache folders belong to single
// tests. A picture cached in memory or on disk by one test therefore can't hide a network read in
// another.
class TestAgentAvatarImages : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::StubEngineProcess &stub() { return *m_stub; }
    // Uses the stub's current port, so it is valid only after initTestCase has started the stub.
    QUrl picture(const QString &name) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/test/avatars/%2.png")
                            .arg(m_stub->port())
                            .arg(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // Set before a test builds a model, so that its agent calls go to the stub.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void cleanupTestCase()
    {
        qunsetenv("VANTOR_ENGINE_PORT");
        m_stub.reset();
    }
    // Runs before each test function, so the request lists checked below hold that test's requests
    // only.
    void init() { stub().clearRequests(); }

    void sharedPipelineSettings()
    {
        const auto config = AgentAvatarImages::configuration(u"/home/u/.cache"_qs);
        QCOMPARE(config.diskCacheFolder,
                 u"/home/u/.cache/run.morvane.quillmar.agent-avatar-cache"_qs);
        // 300 MiB: 300 * 1024 * 1024.
        QCOMPARE(config.diskCacheSizeLimit, qint64(314572800));
        QCOMPARE(config.prefetchWidth, 3);
        // No caches folder: the pipeline works without a disk cache.
        ImagePipeline withoutDisk(AgentAvatarImages::configuration(QString()));
        QVERIFY(!withoutDisk.diskCache());
        const auto loaded = load(withoutDisk, picture(u"7"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(loaded->done, 20000);
        // Checks the start of the PNG signature, so an error page passed on as image data would
        // not count as a success.
        QVERIFY(loaded->bytes && loaded->bytes->startsWith("\x89PNG"));
    }

    // The model's agent load prefetches the first 80 addresses in list order,
    // three at a time, into the disk cache only; a new pipeline over the same
    // folder then shows them without a network read.
    void agentLoadPrefetchesIntoTheDiskCache()
    {
        // Sets up 100 agents, more than the prefetch limit of 80, and gives agent 2 an address
        // that answers 404.
        stub().controlCall(
                "POST", u"/control/avatar-agents"_qs,
                QJsonDocument(QJsonObject {{u"count"_qs, 100}, {u"missing"_qs, QJsonArray {2}}})
                        .toJson());
        QTemporaryDir cacheDir;
        ImagePipeline pipeline(configuration(cacheDir.path(), 300 << 20));
        PipelineAvatarPrefetcher prefetcher(pipeline);
        Fixture f;
        f.model.chatAgents()->setAgentAvatarPrefetcher(&prefetcher);
        // The spy must exist before the agents are loaded, or the signal could be missed.
        QSignalSpy idle(&pipeline, &ImagePipeline::prefetchIdle);
        test::wait(f.model.chatAgents()->loadAgents());
        // Loading the agents does not wait for the pictures, so the end of the prefetch is awaited
        // separately.
        QTRY_COMPARE_WITH_TIMEOUT(idle.size(), 1, 20000);

        QStringList expected;
        // Agents 0 to 79; the failing one takes up one of the 80 places and is not replaced by
        // agent 80.
        for (int i = 0; i < 80; ++i)
            expected.append(i == 2 ? u"/test/avatars/missing.png"_qs
                                   : QStringLiteral("/test/avatars/%1.png").arg(i));
        QStringList requested = avatarRequests(stub());
        // Three run side by side, so neighbours may arrive in either order.
        QCOMPARE(requested.size(), 80);
        // Both lists are sorted as text ("10.png" before "2.png"), which is enough to compare them
        // as sets with duplicates.
        std::sort(requested.begin(), requested.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(requested, expected);
        QVERIFY(pipeline.maxPrefetchesInFlight() <= 3);
        QVERIFY(pipeline.maxDownloadsInFlight() <= 3);
        // The 404 is a finished download, not an aborted one.
        QCOMPARE(pipeline.abortedDownloads(), 0);
        QVERIFY(pipeline.diskCache()->contains(picture(u"0"_qs)));
        // Agent 79 is the last inside the limit and 80 the first outside it, so this pair of
        // checks pins the boundary.
        QVERIFY(pipeline.diskCache()->contains(picture(u"79"_qs)));
        QVERIFY(!pipeline.diskCache()->contains(picture(u"80"_qs)));
        // A failed download must leave no file, or later launches would read it as a picture.
        QVERIFY(!pipeline.diskCache()->contains(picture(u"missing"_qs)));

        // A later launch: another pipeline over the same folder.
        stub().clearRequests();
        // A new pipeline starts with nothing in memory, so what it shows without a network read
        // must come from the folder.
        ImagePipeline later(configuration(cacheDir.path(), 300 << 20));
        const auto first = load(later, picture(u"0"_qs));
        const auto last = load(later, picture(u"79"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(first->done && last->done, 20000);
        QVERIFY(first->bytes && last->bytes);
        QCOMPARE(later.networkReads(), 0);
        QVERIFY(avatarRequests(stub()).isEmpty());
        // The 404 fails (no retry); the view then shows the generated face.
        const auto missing = load(later, picture(u"missing"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(missing->done, 20000);
        QVERIFY(!missing->bytes);
        // Exactly one request: the failure was not remembered from the first pipeline, and it was
        // not tried again.
        QCOMPARE(avatarRequests(stub()), QStringList {u"/test/avatars/missing.png"_qs});
    }

    // The new task's composer lists the engine's agents; a pick switches the
    // chat to the picked agent.
    void pickingAnAgentSwitchesTheChat()
    {
        stub().controlCall("POST", u"/control/avatar-agents"_qs,
                           QJsonDocument(QJsonObject {{u"count"_qs, 3}}).toJson());
        Fixture f;
        test::wait(f.model.chatAgents()->loadAgents());
        QVariantList listed;
        // The agents go through the same variant maps that QML receives, so the picker is tested
        // on the form it really gets.
        for (const AgentItem &agent : f.model.agents())
            listed.append(AgentAvatarImages::agentToVariant(agent));
        ComposerPickerSupport picker;
        // The default agent is the entry with an empty id.
        QCOMPARE(picker.defaultAgentItem(listed).value(u"id"_qs).toString(), QString());
        const QVariantList named = picker.namedAgents(listed);
        // One less than the full list, because the default agent is left out.
        QCOMPARE(named.size(), f.model.agents().size() - 1);
        QCOMPARE(named[0].toMap().value(u"id"_qs).toString(), u"avatar-agent-000"_qs);
        QCOMPARE(named[0].toMap().value(u"avatar"_qs).toUrl(), picture(u"0"_qs));
        // Position 1 is the second named agent, which is why the label checked at the end is
        // "Avatar agent 1".
        const std::optional<AgentItem> chosen = AgentAvatarImages::agentFromVariant(named[1]);
        QVERIFY(chosen);
        test::wait(f.model.selectAgent(chosen));
        // Compares the whole item, so a field lost on the way through the variant map would show
        // here.
        QCOMPARE(f.model.selectedAgent(), chosen);
        QCOMPARE(picker.triggerLabel(AgentAvatarImages::agentToVariant(*f.model.selectedAgent())),
                 u"Avatar agent 1"_qs);
    }

    // A view that goes away lowers its load; the download finishes and is
    // stored, and a view that comes back joins it.
    void detachingLowersWithoutAborting()
    {
        QTemporaryDir cacheDir;
        ImagePipeline pipeline(configuration(cacheDir.path()));
        // Holds the answer back for 400 ms, so the detach and the second load both happen while
        // the download is running.
        stub().delayNext(u"GET"_qs, u"/test/avatars/11.png"_qs, 400);
        bool called = false;
        const ImagePipeline::Ticket ticket =
                pipeline.load(picture(u"11"_qs), ImagePipeline::Priority::high, &pipeline,
                              [&called](const std::optional<QByteArray> &) { called = true; });
        // Wait until the download has really started; detaching a load that is still queued would
        // be a different case.
        QTRY_COMPARE_WITH_TIMEOUT(pipeline.downloadsInFlight(), 1, 20000);
        QCOMPARE(pipeline.currentPriority(picture(u"11"_qs)),
                 std::optional(ImagePipeline::Priority::high));
        // Only the interest of this caller ends: the priority falls to low, but the download goes
        // on.
        pipeline.detach(ticket);
        QCOMPARE(pipeline.currentPriority(picture(u"11"_qs)),
                 std::optional(ImagePipeline::Priority::low));
        // Joins the running download and raises its priority above what the first caller had asked
        // for.
        const auto again = load(pipeline, picture(u"11"_qs), ImagePipeline::Priority::veryHigh);
        QCOMPARE(pipeline.currentPriority(picture(u"11"_qs)),
                 std::optional(ImagePipeline::Priority::veryHigh));
        QTRY_VERIFY_WITH_TIMEOUT(again->done, 20000);
        QVERIFY(again->bytes);
        // A detached caller must not be called back, even though its picture did arrive.
        QVERIFY(!called);
        // One read for two loads shows that the second joined the first instead of starting again.
        QCOMPARE(pipeline.networkReads(), 1);
        QCOMPARE(pipeline.abortedDownloads(), 0);
        QVERIFY(pipeline.diskCache()->contains(picture(u"11"_qs)));
    }

    // Waiting loads start by priority, then in the order they came.
    void queueFollowsPriority()
    {
        // No disk cache, so each of the loads has to go through the download queue.
        ImagePipeline::Configuration config = configuration(QString());
        // With a single slot, the order in which downloads start is exactly the order of the
        // queue.
        config.maxConcurrentDownloads = 1;
        ImagePipeline pipeline(config);
        QSignalSpy started(&pipeline, &ImagePipeline::downloadStarted);
        // Keeps the only slot busy for 300 ms while the other four loads are queued behind it.
        stub().delayNext(u"GET"_qs, u"/test/avatars/20.png"_qs, 300);
        const auto blocker = load(pipeline, picture(u"20"_qs));
        const auto low = load(pipeline, picture(u"21"_qs), ImagePipeline::Priority::veryLow);
        const auto normal = load(pipeline, picture(u"22"_qs), ImagePipeline::Priority::normal);
        const auto high = load(pipeline, picture(u"23"_qs), ImagePipeline::Priority::veryHigh);
        const auto normal2 = load(pipeline, picture(u"24"_qs), ImagePipeline::Priority::normal);
        // The load with the lowest priority starts last, so once it is done the other four have
        // started too.
        QTRY_VERIFY_WITH_TIMEOUT(low->done, 20000);
        QStringList order;
        for (const QList<QVariant> &args : started)
            order.append(args[0].toUrl().fileName());
        // The blocker 20 comes first, then 23 (very high), then 22 and 24, which share normal
        // priority and keep their order of arrival, and 21 (very low) last.
        QCOMPARE(order,
                 (QStringList {u"20.png"_qs, u"23.png"_qs, u"22.png"_qs, u"24.png"_qs,
                               u"21.png"_qs}));
    }

    void diskCacheEvictsLeastRecentlyUsed()
    {
        QTemporaryDir dir;
        // With a limit of 1000, a single entry may take up to 250 bytes.
        auto cache = design::ImageDiskCache::open(dir.path(), 1000);
        QVERIFY(cache);
        const QUrl a(u"https://x.test/a"_qs), b(u"https://x.test/b"_qs), c(u"https://x.test/c"_qs);
        QVERIFY(cache->store(a, QByteArray(200, 'a')));
        QVERIFY(cache->store(b, QByteArray(200, 'b')));
        // Reading counts as use. Without this line, a would be the oldest entry and would be
        // removed instead of b.
        QVERIFY(cache->read(a)); // a is now the most recent
        // More than a quarter of the limit is never stored.
        QVERIFY(!cache->store(c, QByteArray(700, 'c')));
        QVERIFY(!cache->contains(c));
        // The same address with 240 bytes fits under the 250, so the refusal above was about size
        // and left nothing behind. The data now adds up to 640.
        QVERIFY(cache->store(c, QByteArray(240, 'c')));
        QVERIFY(cache->store(QUrl(u"https://x.test/d"_qs), QByteArray(240, 'd')));
        // With d the data comes to 880; e would make it 1120, so b with its 200 bytes has to go,
        // which leaves 920.
        QVERIFY(cache->store(QUrl(u"https://x.test/e"_qs), QByteArray(240, 'e')));
        QVERIFY(cache->totalSize() <= 1000);
        QVERIFY(!cache->contains(b)); // least recently used went first
        QVERIFY(cache->contains(a));
        // The file names are digests: nothing of the address reaches the disk.
        QVERIFY(!design::ImageDiskCache::fileName(QUrl(u"https://x.test/../../etc"_qs))
                         .contains(u'/'));
        // A folder that cannot be made: no disk cache.
        QVERIFY(!design::ImageDiskCache::open(u"/proc/no-such/cache"_qs, 1000));
    }

    void providerRequestsAndClippedSquares()
    {
        // The address holds a space, an encoded slash, a query with a plus sign and a fragment,
        // which are the parts that would be damaged if it were placed in the id unencoded.
        design::PipelineImageRequest request;
        request.url = QUrl(u"https://img.test/a b/%2F?q=1+2#x"_qs);
        request.priority = ImagePipeline::Priority::high;
        request.cornerRadius = 12;
        const auto parsed = design::PipelineImageRequest::fromID(request.id());
        QVERIFY(parsed);
        QCOMPARE(parsed->url, request.url);
        QCOMPARE(parsed->priority, request.priority);
        QCOMPARE(parsed->cornerRadius, std::optional<double>(12));
        // A malformed id must give no request at all instead of one filled with defaults. The
        // message names the id that failed.
        for (const QString &bad :
             {u""_qs, u"9/c/aHR0cA"_qs, u"3/q/aHR0cA"_qs, u"3/r-1/aHR0cA"_qs, u"3/c/***"_qs})
            QVERIFY2(!design::PipelineImageRequest::fromID(bad), qPrintable(bad));

        // Three times as wide as it is high, so a square result shows that the shape of the source
        // is not carried over.
        QImage source(300, 100, QImage::Format_RGB32);
        source.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        // No radius means a full circle: the corner pixel is transparent and the centre keeps the
        // picture's colour.
        const QImage circle = design::squareClippedImage(png, 40, std::nullopt);
        QCOMPARE(circle.size(), QSize(40, 40));
        QCOMPARE(qAlpha(circle.pixel(0, 0)), 0);
        QCOMPARE(circle.pixelColor(20, 20), QColor(Qt::red));
        // A radius of zero is not the same as none: it gives a plain square with opaque corners.
        const QImage square = design::squareClippedImage(png, 40, 0.0);
        QCOMPARE(qAlpha(square.pixel(0, 0)), 255);
        // Radius 10 on 40 pixels clips the corner, while x = 20 on the top edge lies in the
        // straight part between 10 and 30.
        const QImage rounded = design::squareClippedImage(png, 40, 10.0);
        QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(rounded.pixel(20, 0)), 255);
        // Data that can't be decoded gives a null image, not an empty square.
        QVERIFY(design::squareClippedImage("not an image", 40, std::nullopt).isNull());
    }

    // `usesOverride` exists because an absent override has two meanings: keep the stored
    // reference, or show the agent with no reference.
    void avatarLookFollowsTheReferenceInForce_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("override");
        QTest::addColumn<bool>("usesOverride");
        QTest::addColumn<std::optional<QUrl>>("url");
        const QString image = u"https://img.test/me.png"_qs;
        QTest::newRow("stored image") << std::optional(image) << std::optional<QString>() << false
                                      << std::optional(QUrl(image));
        // The flag makes the absent override count, so the stored image is dropped.
        QTest::newRow("override forced absent") << std::optional(image) << std::optional<QString>()
                                                << true << std::optional<QUrl>();
        // An override that is present wins without the flag, even when it is a heart and the
        // stored reference is an image.
        QTest::newRow("heart override beats image")
                << std::optional(image) << std::optional(u"vantor-heart://4"_qs) << false
                << std::optional<QUrl>();
        QTest::newRow("image override") << std::optional<QString>() << std::optional(image) << false
                                        << std::optional(QUrl(image));
        // A preset is not an address, so the look falls back to the generated face.
        QTest::newRow("preset") << std::optional(u"a-07"_qs) << std::optional<QString>() << false
                                << std::optional<QUrl>();
    }
    void avatarLookFollowsTheReferenceInForce()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, override);
        QFETCH(bool, usesOverride);
        QFETCH(std::optional<QUrl>, url);
        AgentItem agent;
        agent.id = agent.name = agent.displayName = u"writer"_qs;
        agent.avatar = stored;
        const auto look = AgentAvatarImages::avatarLook(agent, override, usesOverride);
        QCOMPARE(look.url, url);
        // With an image there are no colours to check. Otherwise they must match the override if
        // the flag is set or an override is present, and the stored reference if not.
        if (!url) {
            // The generated face of the reference in force.
            const auto style =
                    agentGeneratedAvatarStyle(agent, usesOverride || override ? override : stored);
            QCOMPARE(look.iconColor, style.iconColor);
            QCOMPARE(look.containerColor, style.containerColor);
        }
    }

    void noAgentShowsTheGreyFace()
    {
        // With no agent, even a valid image override is ignored.
        const auto look = AgentAvatarImages::avatarLook(std::nullopt, u"https://x.test/a"_qs, true);
        QVERIFY(!look.url);
        QCOMPARE(look.iconColor, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
        QCOMPARE(look.containerColor, QColor::fromRgbF(0.945f, 0.945f, 0.945f));
        QVERIFY(look.monogram.isEmpty());
    }

    // The avatar's value holds only what the face is made of: a change of
    // the agent's counts or flags leaves it equal, a change of its names or
    // reference does not. Through the views' singleton it draws as the agent.
    void avatarAgentHoldsTheFace()
    {
        AgentItem agent;
        agent.id = agent.name = u"coder"_qs;
        agent.displayName = u"Coder"_qs;
        agent.avatar = u"https://img.test/c.png"_qs;
        const AvatarAgent value = AvatarAgent::of(agent);
        QVERIFY(value.isSet());
        QCOMPARE(value.id(), u"coder"_qs);
        QCOMPARE(value.displayName(), u"Coder"_qs);
        // None of these three fields affects the face, so a view bound to the value has no reason
        // to redraw when they change.
        AgentItem busier = agent;
        busier.hasMemory = true;
        busier.isBuiltin = true;
        busier.skillCount = 4;
        QCOMPARE(AvatarAgent::of(busier), value);
        AgentItem renamed = agent;
        renamed.displayName = u"Builder"_qs;
        QVERIFY(AvatarAgent::of(renamed) != value);
        AgentItem repictured = agent;
        // Removing the picture has to count as a change, or a view would go on showing the old
        // one.
        repictured.avatar.reset();
        QVERIFY(AvatarAgent::of(repictured) != value);
        QVERIFY(!AvatarAgent().isSet());
        // An absent agent and a default-built value must be equal, so that views need to handle
        // only one empty state.
        QCOMPARE(AvatarAgent::of(std::optional<AgentItem>()), AvatarAgent());

        const AgentAvatarsQml avatars(nullptr);
        // An invalid QVariant is how QML's undefined arrives; here it means that there is no
        // override.
        QCOMPARE(avatars.look(value, QVariant(), false).url, QUrl(*agent.avatar));
        const AgentAvatarLook grey = avatars.look(AvatarAgent(), u"https://x.test/a"_qs, true);
        // The QML look has a plain QUrl where the C++ look has an optional one, so an empty URL
        // stands for no image.
        QVERIFY(grey.url.isEmpty());
        QCOMPARE(grey.iconColor, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
        QVERIFY(grey.monogram.isEmpty());
        const AgentAvatarLook heart = avatars.look(value, u"vantor-heart://2"_qs, false);
        const AgentGeneratedAvatarStyle style =
                agentGeneratedAvatarStyle(agent, u"vantor-heart://2"_qs);
        // Compares the complete look with the style computed directly, so the QML path can't drift
        // from the C++ rules.
        QCOMPARE(heart,
                 (AgentAvatarLook {QUrl(), style.iconColor, style.containerColor, style.monogram}));
        // The galleries' agents: the name is the id, a non-string reference none.
        const AvatarAgent sample = avatars.sampleAgent(u"writer"_qs, u"Writer"_qs, QVariant());
        QCOMPARE(sample.agent()->name, u"writer"_qs);
        QVERIFY(!sample.agent()->avatar);
    }

    void agentMapsRoundTrip()
    {
        AgentItem agent;
        agent.id = u"coder"_qs;
        agent.name = u"coder"_qs;
        agent.displayName = u"Coder"_qs;
        agent.avatar = u"https://img.test/c.png"_qs;
        agent.hasMemory = true;
        agent.commandCount = 3;
        // agentToVariant and agentFromVariant must agree on each field; one that only one of them
        // handles would be lost between the model and the views.
        QCOMPARE(AgentAvatarImages::agentFromVariant(AgentAvatarImages::agentToVariant(agent)),
                 std::optional(agent));
        // Again without a reference: it must come back as absent, not as an empty string, which
        // would compare as different.
        agent.avatar.reset();
        QCOMPARE(AgentAvatarImages::agentFromVariant(AgentAvatarImages::agentToVariant(agent)),
                 std::optional(agent));
        // An invalid variant means no agent, not an agent with empty fields.
        QVERIFY(!AgentAvatarImages::agentFromVariant(QVariant()));
    }
};

// Needs a GUI application, unlike the plain avatar rules test, as the code under test serves
// images and QML views.
QTEST_MAIN(TestAgentAvatarImages)
#include "tst_agent_avatar_images.moc"
