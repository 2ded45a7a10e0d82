// The artifact sealer over real track files: render, silence check, AAC,
// digest, manifest, installs, usability and clean-up, with faults.

#include "MeetingTestSupport.h"
#include "meeting/recording/RecordingJson.h"
#include "meeting/sealing/AudioArtifactSealer.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantor::meeting;
using namespace vantor::meeting::test;

namespace {

// Both clocks of a job are built from this one value, so the tracks share their start, and
// sealsTheRecording can expect a DriftInfo of zeros.
constexpr quint64 h0 = 3'000'000'000;

// Fails the install of the manifest like a job folder that is read-only at
// that moment: the folder is made read-only for the rename (which, for root,
// does not bind, so the refusal is then made here) and writable again after.
class ReadOnlyAtManifestInstall final : public MeetingFileOperations
{
public:
    // Counted before either way of refusing, so a test can prove that the failure came from the
    // manifest's rename and how often it was tried.
    int refusals = 0;

    // Picks out one rename by both its ends: the target is manifest.json and the source has the
    // ".tmp." that temporaryPath puts into its names. A move to manifest.json from a name without
    // it goes through, so putting an earlier manifest back is not refused.
    void move(const QString &from, const QString &to) override
    {
        if (!to.endsWith(u"/manifest.json") || !from.contains(u".tmp.")) {
            MeetingFileOperations::move(from, to);
            return;
        }
        ++refusals;
        const QByteArray folder = QFile::encodeName(QFileInfo(to).path());
        ::chmod(folder.constData(), 0555);
        // Runs on leaving the scope, also when the move throws. The folder is therefore writable
        // again before the sealer sees the exception; otherwise its clean-up in that folder would
        // fail too.
        const auto writable = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
        if (::geteuid() == 0)
            throw MeetingFileError(u"move %1 to"_qs.arg(from), to, u"Permission denied"_qs);
        MeetingFileOperations::move(from, to);
    }
};

// Renders nothing but a short stereo file, and says the timeline is longer.
class ClaimingRenderer final : public StereoTimelineRendering
{
public:
    // Set by the test before sealing. It goes into the result as it is, while the file written by
    // render has 4800 samples per channel whatever is set here.
    qint64 frames = 0;
    // The tracks and the tick rate are ignored. The figures all differ, so a mix-up would show:
    // durationFollowsTheTimeline finds 1.5, -2.5 and 0.25 again as micPPM, systemPPM and
    // interTrackOffsetSeconds.
    StereoRenderResult render(const TrackRecording &, const TrackRecording &, const QUrl &output,
                              double) override
    {
        writeMonoTrack(output.toLocalFile(), sineSamples(4800), 2);
        return {frames, 1.5, -2.5, 0.25, true, true};
    }
};

} // namespace

// Tests that seal do so in a job folder of their own and then compare its whole listing: four
// files after a success, the two tracks after a refusal.
class TestAudioArtifactSealer : public QObject
{
    Q_OBJECT

private:
    // Holds every job folder and the digest test's file; all of it is removed with the test
    // object.
    QTemporaryDir m_jobs;
    // Raised before use, so the first job gets folder "1". Data rows get new folders as well, and
    // no listing contains another test's files.
    int m_jobCount = 0;

    // A job folder with both track files.
    struct Job
    {
        QString folder;
        MeetingRecordingPaths paths;
        TrackRecording mic;
        TrackRecording system;
    };
    // The clocks are given the sample counts of the files just written, so recordings and files
    // agree. The tracks may differ in length, as in silenceIsRefused with 48000 and 24000 samples.
    Job job(const std::vector<float> &micSamples, const std::vector<float> &systemSamples)
    {
        Job j;
        j.folder = m_jobs.filePath(QString::number(++m_jobCount));
        // The folder has to exist before the track files can be created in it.
        QDir().mkpath(j.folder);
        j.paths = MeetingRecordingPaths::inFolder(j.folder);
        writeMonoTrack(j.paths.micCAF.toLocalFile(), micSamples);
        writeMonoTrack(j.paths.systemCAF.toLocalFile(), systemSamples);
        j.mic = recordingOf(j.paths.micCAF.toLocalFile(),
                            clockFor(TrackSource::mic, qint64(micSamples.size()), h0));
        j.system = recordingOf(j.paths.systemCAF.toLocalFile(),
                               clockFor(TrackSource::system, qint64(systemSamples.size()), h0));
        return j;
    }
    // 48000 samples per track at 48 kHz are one second, the combinedDuration of 1.0 in
    // sealsTheRecording.
    Job voicedJob() { return job(sineSamples(48000, 300), sineSamples(48000, 880)); }

    // Sorted by name, because the tests compare it in order with filesIn. A surplus name fails the
    // comparison just as a missing one does.
    static QStringList sealedFiles()
    {
        return {u"combined.m4a"_qs, u"manifest.json"_qs, u"mic.caf"_qs, u"system.caf"_qs};
    }
    // What is left of a first sealing that fails: the inputs stay and neither output appears.
    static QStringList trackFiles() { return {u"mic.caf"_qs, u"system.caf"_qs}; }

private slots:
    // A failure here makes Qt Test skip the other test functions, which all rely on the folder.
    void initTestCase() { QVERIFY(m_jobs.isValid()); }

    void temporaryNames()
    {
        // The temporary file stays in the target's folder, so the later rename does not cross file
        // systems. It keeps the extension and gets a leading dot and an upper-case UUID.
        const QString name =
                AudioArtifactSealer::temporaryPath(QUrl::fromLocalFile(u"/jobs/7/combined.m4a"_qs));
        QVERIFY2(QRegularExpression(u"^/jobs/7/\\.combined\\.tmp\\.[0-9A-F]{8}-[0-9A-F]{4}-"
                                    u"[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.m4a$"_qs)
                         .match(name)
                         .hasMatch(),
                 qPrintable(name));
        // A target without an extension must work too.
        QVERIFY(AudioArtifactSealer::temporaryPath(QUrl::fromLocalFile(u"/jobs/7/manifest"_qs))
                        .startsWith(u"/jobs/7/.manifest.tmp."));
    }

    void sealsTheRecording()
    {
        const Job j = voicedJob();
        const MeetingSealingOutput output =
                AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        QCOMPARE(filesIn(j.folder), sealedFiles());
        const QString combined = j.paths.combinedM4A.toLocalFile();
        const QString manifestPath = j.paths.manifestJSON.toLocalFile();
        QVERIFY(isOwnerOnly(combined));
        QVERIFY(isOwnerOnly(manifestPath));

        QCOMPARE(output.artifact.combinedFileURL, j.paths.combinedM4A);
        QVERIFY(output.artifact.usable);
        QCOMPARE(output.manifestURL, j.paths.manifestJSON);
        QCOMPARE(output.rawTrackURLs, (QList<QUrl> {j.paths.micCAF, j.paths.systemCAF}));

        // Decoded from the installed file and compared with the returned value, so what callers
        // get and what is on disk cannot differ unnoticed.
        const TrackManifest manifest = decodeManifest(contentsOf(manifestPath));
        QCOMPARE(manifest, output.artifact.manifest);
        // Computed again over the installed audio: nothing may change its bytes once the digest is
        // taken.
        QCOMPARE(manifest.sha256, sha256Of(combined));
        QCOMPARE(manifest.formatVersion, 2);
        QCOMPARE(manifest.tracks, (QList<TrackClock> {j.mic.clock, j.system.clock}));
        QCOMPARE(manifest.combinedDuration, 1.0);
        QCOMPARE(manifest.trackMapping, TrackMapping::standard());
        QCOMPARE(manifest.driftCorrection, (DriftInfo {0, 0, 0, false}));
        // An MP4 file begins with a box whose first four bytes are its size; the type "ftyp"
        // follows at bytes 4 to 7.
        QVERIFY(contentsOf(combined).mid(4, 4) == "ftyp");
    }

    // Gaps of both tracks go into the manifest, microphone first; only lost
    // captured audio makes a recording unusable.
    void usability_data()
    {
        QTest::addColumn<QList<Gap>>("micGaps");
        QTest::addColumn<QList<Gap>>("systemGaps");
        QTest::addColumn<bool>("usable");
        // 4800 frames long and still harmless, while one frame of captureLoss is not: the reason
        // decides, not the length.
        const Gap route {TrackSource::mic, 100, 4800, CaptureGapReason::routeTransition};
        const Gap emptyLoss {TrackSource::system, 200, 0, CaptureGapReason::captureLoss};
        const Gap loss {TrackSource::system, 300, 1, CaptureGapReason::captureLoss};
        QTest::newRow("route transitions only") << QList<Gap> {route} << QList<Gap> {} << true;
        QTest::newRow("a loss of no frames")
                << QList<Gap> {route} << QList<Gap> {emptyLoss} << true;
        // The empty loss comes first, so a check that stopped at the first captureLoss gap would
        // wrongly find the recording usable.
        QTest::newRow("one lost frame")
                << QList<Gap> {route} << QList<Gap> {emptyLoss, loss} << false;
    }
    void usability()
    {
        QFETCH(QList<Gap>, micGaps);
        QFETCH(QList<Gap>, systemGaps);
        QFETCH(bool, usable);
        Job j = voicedJob();
        // Only the gap lists change, not the audio, so the verdict has to come from the lists.
        j.mic.gaps = micGaps;
        j.system.gaps = systemGaps;
        const MeetingSealingOutput output =
                AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        QCOMPARE(output.artifact.usable, usable);
        QCOMPARE(output.artifact.manifest.gaps, micGaps + systemGaps);
    }

    void silenceIsRefused()
    {
        const Job j = job(std::vector<float>(48000, 0.0f), std::vector<float>(24000, 0.0f));
        QVERIFY_THROWS_EXCEPTION(
                AudioArtifactSealerError,
                AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond));
        // Anything made before the refusal must be gone, and the silent tracks themselves are
        // kept.
        QCOMPARE(filesIn(j.folder), trackFiles());
    }

    void oneSampleIsSignal()
    {
        std::vector<float> system(24000, 0.0f);
        // Far below one 16-bit step (1/32768, about 3e-5), so a check on rounded samples would
        // call this silence. It also sits deep in the track, beyond a look at the beginning.
        system[17'000] = 1e-7f;
        const Job j = job(std::vector<float>(48000, 0.0f), system);
        AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        QCOMPARE(filesIn(j.folder), sealedFiles());
    }

    // The timeline's length decides the duration: 60 × 48000 frames are 60 s.
    void durationFollowsTheTimeline()
    {
        const Job j = voicedJob();
        AudioArtifactSealer sealer;
        auto renderer = std::make_shared<ClaimingRenderer>();
        // 2,880,000 frames claimed against 4800 in the file, so a duration taken from the file
        // would be 0.1 s instead of 60.
        renderer->frames = 60 * 48000;
        sealer.renderer = renderer;
        sealer.seal(j.mic, j.system, j.paths, ticksPerSecond);
        // The raw bytes are compared, not a decoded manifest, so the order of the keys and the
        // form of the numbers count as well: 60, not 60.0.
        const QByteArray manifest = contentsOf(j.paths.manifestJSON.toLocalFile());
        // Written with single quotes here, double in the file.
        const QByteArray expected =
                QByteArray("{'combinedDuration':60,'driftCorrection':{'interTrackOffsetSeconds':"
                           "0.25,'micPPM':1.5,'resampleApplied':true,'systemPPM':-2.5},")
                        .replace('\'', '"');
        QVERIFY2(manifest.startsWith(expected), manifest.constData());
    }

    // A second sealing replaces the first pair, ending 0600 as well.
    void resealReplacesThePair()
    {
        const Job j = voicedJob();
        for (const QUrl &url : {j.paths.combinedM4A, j.paths.manifestJSON}) {
            QFile file(url.toLocalFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
            file.close();
            // Mode 0604, readable by others. If the new files took over the mode of those they
            // replace, isOwnerOnly would fail below.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ReadOther));
        }
        const MeetingSealingOutput output =
                AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        QCOMPARE(filesIn(j.folder), sealedFiles());
        QCOMPARE(output.artifact.manifest.sha256, sha256Of(j.paths.combinedM4A.toLocalFile()));
        QVERIFY(isOwnerOnly(j.paths.combinedM4A.toLocalFile()));
        QVERIFY(isOwnerOnly(j.paths.manifestJSON.toLocalFile()));
    }

    // The manifest cannot be installed: the new audio goes again and the
    // earlier pair is back as it was; no temporary file stays.
    void manifestInstallFails_data()
    {
        QTest::addColumn<bool>("earlierPair");
        QTest::newRow("first sealing") << false;
        QTest::newRow("re-sealing") << true;
    }
    void manifestInstallFails()
    {
        QFETCH(bool, earlierPair);
        const Job j = voicedJob();
        // Made by a plain sealer, so the refusal cannot hit the earlier pair.
        if (earlierPair)
            AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        // On a first sealing neither file exists yet; there the folder listing shows that the new
        // audio was taken away.
        const QByteArray earlierAudio = contentsOf(j.paths.combinedM4A.toLocalFile());
        const QByteArray earlierManifest = contentsOf(j.paths.manifestJSON.toLocalFile());

        AudioArtifactSealer sealer;
        auto files = std::make_shared<ReadOnlyAtManifestInstall>();
        sealer.fileOperations = files;
        QVERIFY_THROWS_EXCEPTION(MeetingFileError,
                                 sealer.seal(j.mic, j.system, j.paths, ticksPerSecond));
        // Exactly one: the sealer gives up at the first refusal and does not try the rename again.
        QCOMPARE(files->refusals, 1);
        QCOMPARE(filesIn(j.folder), earlierPair ? sealedFiles() : trackFiles());
        QCOMPARE(contentsOf(j.paths.combinedM4A.toLocalFile()), earlierAudio);
        QCOMPARE(contentsOf(j.paths.manifestJSON.toLocalFile()), earlierManifest);
    }

    void twoChannelTrackFile()
    {
        Job j = voicedJob();
        // Replaces the file after the recording was made from a mono one, so the second channel
        // can be noticed only in the file itself.
        writeMonoTrack(j.paths.systemCAF.toLocalFile(), sineSamples(48000), 2);
        QString message;
        // If nothing is thrown, the message stays empty and the comparison below fails.
        try {
            AudioArtifactSealer().seal(j.mic, j.system, j.paths, ticksPerSecond);
        } catch (const StereoTimelineRendererError &e) {
            message = e.message();
        }
        QCOMPARE(message, u"nonMonoInput(track: system)"_qs);
        QCOMPARE(filesIn(j.folder), trackFiles());
    }

    void hasherReadsInBlocks()
    {
        const QString file = m_jobs.filePath(u"digest.bin"_qs);
        QByteArray bytes(200'000, 'x');
        // Makes one block differ from the rest: with 65536-byte blocks this byte is in the second.
        bytes[123'456] = 'y';
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QString expected = QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        // 200,000 bytes are three blocks of 65536 and a rest of 3392; in sevens, 28571 blocks and
        // a rest of 3. The last, partial block must count with its real length.
        QCOMPARE(MeetingFileHasher().sha256Hex(QUrl::fromLocalFile(file), 65536), expected);
        QCOMPARE(MeetingFileHasher().sha256Hex(QUrl::fromLocalFile(file), 7), expected);
        // A missing file is an error, not the digest of no bytes.
        QVERIFY_THROWS_EXCEPTION(MeetingFileError,
                                 MeetingFileHasher().sha256Hex(
                                         QUrl::fromLocalFile(m_jobs.filePath(u"none"_qs)), 65536));
    }
};

QTEST_GUILESS_MAIN(TestAudioArtifactSealer)
#include "tst_audio_artifact_sealer.moc"
