/*
 * Writes tracks with CAFTrackWriter and reads them back, through readTrackFile or AudioFileReader,
 * to check mode, format, frame counts and samples. The kill tests start this same executable again
 * with --write-ramp; main then runs writeRampForever instead of the tests, and killedRamp ends
 * that child with SIGKILL and returns the last count it printed. Each ramp sample encodes its own
 * frame number, so a lost, repeated or shifted frame shows up in firstRampMismatch. The remaining
 * tests stay in one process and cover refused writes, conversion, silence and closing.
 */
#include "MeetingTestSupport.h"
#include "meeting/recording/CAFTrackWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

#include <cstdio>

using namespace vantor::meeting;
using namespace vantor::meeting::test;

namespace {

QUrl fileIn(const QTemporaryDir &dir, const char *name)
{
    return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
}

// Returns 0 when stat fails, so a missing file cannot pass for one with mode 0600. The mask drops
// the file type bits from st_mode.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A sample that tells which frame it is, exactly (a ramp of 2^16 steps).
float rampSample(qint64 frame)
{
    // Frame 0 gives -1.0, frame 32768 gives 0.0 and frame 65535 gives 32767/32768; then the ramp
    // starts over, about every 1.37 s at 48 kHz. Multiples of 1/32768 in this range are exact in a
    // float, which lets the readers compare with ==.
    return float(int(frame % 65536) - 32768) / 32768.0f;
}

// 10 ms at 48 kHz. It is also the most a killed track may hold beyond the reported count.
constexpr quint32 rampBufferFrames = 480;

// The child side of the kill test: writes the ramp in buffers, saying after
// each how many frames it has written, until it is killed.
int writeRampForever(const QString &path)
{
    CAFTrackWriter writer(QUrl::fromLocalFile(path), mono48k());
    // The loop has no way out, so close is not reached and the track stays as the kill leaves it.
    for (qint64 frames = 0;;) {
        const PCMBuffer buffer =
                signalBuffer(mono48k(), rampBufferFrames, frames, [](double seconds) {
                    // Turns the time back into its frame number. Rounding matters: a product a
                    // hair below a whole number would be cut to the previous frame.
                    return rampSample(std::llround(seconds * 48000));
                });
        // Written before the count is printed, so a printed count stands for frames already handed
        // over in full.
        writer.write(buffer, rampBufferFrames);
        frames += rampBufferFrames;
        std::printf("%lld\n", static_cast<long long>(frames));
        // Standard output into a pipe is buffered in blocks; without the flush the counts would
        // sit in the child's memory and be lost with the kill.
        std::fflush(stdout);
        QThread::usleep(50);
    }
}

// Runs writeRampForever in a child, kills it (SIGKILL) after a random
// moment, and returns the frames it last said it had written.
qint64 killedRamp(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--write-ramp"_qs, path});
    // Waiting for the first output means that at least one buffer was written before the kill. A
    // child that does not start, or prints nothing for 10 seconds, gives -1.
    if (!child.waitForStarted() || !child.waitForReadyRead(10000))
        return -1;
    // Up to 20 ms, different each time, so that the kills hit the writer at different points.
    QThread::usleep(QRandomGenerator::global()->bounded(20000));
    // SIGKILL cannot be caught: no destructor runs and nothing completes the file.
    child.kill();
    if (!child.waitForFinished())
        return -1;
    // Read after the child has ended, so counts printed up to the kill are included. Trimming
    // drops the last newline, which would otherwise leave an empty last item.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().toLongLong();
}

// The frames an AudioFileReader gives, all of them.
std::vector<float> readAllFrames(AudioFileReader &reader)
{
    std::vector<float> samples(size_t(reader.frameCount()) * size_t(reader.channelCount()));
    qint64 done = 0;
    while (done < reader.frameCount()) {
        // The reader counts in frames and the vector in samples, hence the factor for the
        // channels.
        const qint64 got = reader.read(samples.data() + done * reader.channelCount(),
                                       reader.frameCount() - done);
        // No progress ends the loop; without this a reader that delivers less than its frameCount
        // would be asked forever.
        if (got == 0)
            break;
        done += got;
    }
    // Cut to what really came, so callers see a short read by comparing the size with frameCount.
    samples.resize(size_t(done) * size_t(reader.channelCount()));
    return samples;
}

// The first frame that is not the ramp, or -1.
qint64 firstRampMismatch(const std::vector<float> &samples)
{
    for (size_t i = 0; i < samples.size(); ++i) {
        // Takes the index as the frame number, so the samples must be mono and start at frame 0.
        if (samples[i] != rampSample(qint64(i)))
            return qint64(i);
    }
    return -1;
}

} // namespace

class TestCAFTrackWriter : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, and data rows and kill rounds reuse their names, so a writer often
    // opens a path that already holds an earlier track.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void createsAnOwnerOnlyMonoFloatFile()
    {
        const QUrl url = fileIn(m_dir, "mic.caf");
        {
            // Told to expect 44.1 kHz stereo but fed 48 kHz mono: the file is 48 kHz mono either
            // way, and the format given here does not bind the later buffers.
            CAFTrackWriter writer(url, stereo44k());
            // Checked while the writer is still open: the mode must be narrow from the beginning,
            // not just after close.
            QCOMPARE(modeOf(url.toLocalFile()), mode_t(0600));
            QCOMPARE(writer.write(sineBuffer(mono48k(), 480, 0), 480), 480u);
            // Completes the header, so it has to come before the file is read back.
            writer.close();
        }
        const TrackFile file = readTrackFile(url.toLocalFile());
        QVERIFY(file.opened);
        QCOMPARE(file.info.format, SF_FORMAT_CAF | SF_FORMAT_FLOAT);
        QCOMPARE(file.info.channels, 1);
        QCOMPARE(file.info.samplerate, 48000);
        QCOMPARE(file.info.frames, 480);
        // Written unchanged.
        const PCMBuffer expected = sineBuffer(mono48k(), 480, 0);
        for (int i = 0; i < 480; ++i)
            QCOMPARE(file.samples[size_t(i)], expected.data(0)[i]);
    }

    void narrowsAnExistingFile()
    {
        const QString path = m_dir.filePath(u"existing.caf"_qs);
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old contents");
        existing.close();
        // Mode 0644. An existing file keeps its mode when it is merely opened again, so the writer
        // has to narrow it itself.
        QVERIFY(existing.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        CAFTrackWriter writer(QUrl::fromLocalFile(path), mono48k());
        QCOMPARE(modeOf(path), mode_t(0600));
        writer.close();
        // The old text is gone, and a track closed without any write is still a valid file with no
        // frames.
        QCOMPARE(readTrackFile(path).info.frames, 0);
    }

    void failedOpenLeavesNoFile()
    {
        const QString path = m_dir.filePath(u"missing/folder/mic.caf"_qs);
        QVERIFY_THROWS_EXCEPTION(AudioFileError,
                                 CAFTrackWriter(QUrl::fromLocalFile(path), mono48k()));
        QVERIFY(!QFile::exists(path));
        // A URL that names no local file is refused with the same error as a path that cannot be
        // opened.
        QVERIFY_THROWS_EXCEPTION(AudioFileError, CAFTrackWriter(QUrl(u"mailto:mic"_qs), mono48k()));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<PCMFormat>("format");
        QTest::addColumn<quint32>("frames");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << mono48k() << 480u << qint64(0)
                              << u"invalid expected frame count 0"_qs;
        QTest::newRow("negative") << mono48k() << 480u << qint64(-1)
                                  << u"invalid expected frame count -1"_qs;
        // 2^32 would become 0 if it were narrowed to 32 bits, so the range is checked on the
        // 64-bit value, and the message still shows the full number.
        QTest::newRow("beyond 32 bits") << stereo44k() << 441u << qint64(4294967296)
                                        << u"invalid expected frame count 4294967296"_qs;
        // Without conversion nothing can be cut or filled up, so the count must match the buffer
        // exactly.
        QTest::newRow("direct, one short") << mono48k() << 480u << qint64(479)
                                           << u"expected 479 direct frames, received 480"_qs;
        // The room for 100 input frames at an unchanged rate is 132 frames, and 200 would not fit.
        QTest::newRow("beyond capacity") << PCMFormat {48000, 2, false} << 100u << qint64(200)
                                         << u"expected 200 frames exceeds capacity 132"_qs;
    }
    void refusedWrites()
    {
        QFETCH(PCMFormat, format);
        QFETCH(quint32, frames);
        QFETCH(qint64, expected);
        QFETCH(QString, message);
        const QUrl url = fileIn(m_dir, "refused.caf");
        CAFTrackWriter writer(url, format);
        try {
            writer.write(sineBuffer(format, frames, 0), expected);
            // Reached if the write did not throw; QFAIL records the failure and returns.
            QFAIL("written");
        } catch (const CAFTrackWriterError &error) {
            QCOMPARE(error.errorCase(), CAFTrackWriterError::Case::conversionFailed);
            QCOMPARE(error.detail(), message);
            QCOMPARE(error.message(), u"conversionFailed("_qs + message + u')');
        }
        writer.close();
        // A refused write adds nothing, and the writer can still be closed into a valid file.
        QCOMPARE(readTrackFile(url.toLocalFile()).info.frames, 0);
    }

    // A buffer that claims more frames than its memory holds is never read.
    void shortBorrowedBufferIsRefused()
    {
        std::vector<float> samples(100, 0.25f);
        float *channels[] = {samples.data()};
        // 400 bytes are 100 floats, while 480 mono frames need 1920 bytes. The count passed to
        // write agrees with the claimed 480, so the memory size is what gives the buffer away.
        const PCMBuffer borrowed = PCMBuffer::borrow(mono48k(), 480, channels, 400);
        CAFTrackWriter writer(fileIn(m_dir, "short.caf"), mono48k());
        QVERIFY_THROWS_EXCEPTION(CAFTrackWriterError, writer.write(borrowed, 480));
    }

    // Each buffer advances the file by exactly the expected count, whatever
    // the resampler delivered.
    void convertsToTheExpectedCount_data()
    {
        QTest::addColumn<PCMFormat>("format");
        QTest::addColumn<quint32>("frames");
        QTest::addColumn<qint64>("expected");
        // 441 frames at 44.1 kHz and 480 at 48 kHz are both 10 ms.
        QTest::newRow("44.1 kHz stereo") << stereo44k() << 441u << qint64(480);
        QTest::newRow("44.1 kHz mono planar") << PCMFormat {44100, 1, false} << 441u << qint64(480);
        QTest::newRow("48 kHz stereo planar") << PCMFormat {48000, 2, false} << 480u << qint64(480);
        QTest::newRow("48 kHz mono interleaved")
                << PCMFormat {48000, 1, true} << 480u << qint64(480);
        // 160 frames at 16 kHz make 480 at 48 kHz, ten more than expected. The surplus must not
        // reach the file: 100 buffers end at 47000 frames, not 48000.
        QTest::newRow("16 kHz, cut short") << PCMFormat {16000, 1, false} << 160u << qint64(470);
        QTest::newRow("96 kHz 6 channels") << PCMFormat {96000, 6, true} << 960u << qint64(480);
    }
    void convertsToTheExpectedCount()
    {
        QFETCH(PCMFormat, format);
        QFETCH(quint32, frames);
        QFETCH(qint64, expected);
        const QUrl url = fileIn(m_dir, "converted.caf");
        const int buffers = 100;
        {
            CAFTrackWriter writer(url, format);
            // Each buffer starts where the previous one ended, so the sine runs on without jumps
            // through all 100.
            for (int i = 0; i < buffers; ++i)
                QCOMPARE(
                        writer.write(sineBuffer(format, frames, qint64(i) * frames, 440), expected),
                        quint32(expected));
            // One converter serves all 100 buffers; input already in the output format gets none.
            QCOMPARE(writer.convertersBuilt(), format == mono48k() ? 0 : 1);
            writer.close();
        }
        const TrackFile file = readTrackFile(url.toLocalFile());
        QCOMPARE(file.info.frames, expected * buffers);
        // Every channel carried the same sine at 0.5; the mono mix keeps it.
        const double level = rms(file.samples, file.info.frames / 2, 4800);
        // A sine of amplitude 0.5 has an RMS of 0.5/√2, about 0.354. Adding two equal channels
        // instead of averaging them would give about 0.71. Measuring from the middle keeps the
        // resampler's start out of it.
        QVERIFY2(level > 0.3 && level < 0.4, qPrintable(QString::number(level)));
    }

    void converterFollowsTheSourceFormat()
    {
        CAFTrackWriter writer(fileIn(m_dir, "alternating.caf"), mono48k());
        const PCMFormat a = stereo44k();
        const PCMFormat b {32000, 1, false};
        for (int i = 0; i < 3; ++i)
            writer.write(sineBuffer(a, 441, 0), 480);
        QCOMPARE(writer.convertersBuilt(), 1);
        // Six changes of format after the first converter make seven. Just the latest converter is
        // kept, so going back to an earlier format builds a new one.
        for (int i = 0; i < 3; ++i) {
            writer.write(sineBuffer(b, 320, 0), 480);
            writer.write(sineBuffer(a, 441, 0), 480);
        }
        QCOMPARE(writer.convertersBuilt(), 7);
        // A buffer already in the output format needs no converter.
        writer.write(sineBuffer(mono48k(), 480, 0), 480);
        QCOMPARE(writer.convertersBuilt(), 7);
        writer.close();
    }

    void unsupportedRateHasNoConverter()
    {
        CAFTrackWriter writer(fileIn(m_dir, "odd.caf"), mono48k());
        try {
            // A rate that is not a whole number. The error comes from the write that needs the
            // converter, not from opening the file.
            writer.write(sineBuffer(PCMFormat {44100.5, 1, false}, 441, 0), 480);
            QFAIL("written");
        } catch (const CAFTrackWriterError &error) {
            QCOMPARE(error.errorCase(), CAFTrackWriterError::Case::cannotCreateConverter);
        }
    }

    void silence()
    {
        const QUrl url = fileIn(m_dir, "silence.caf");
        {
            CAFTrackWriter writer(url, mono48k());
            writer.write(sineBuffer(mono48k(), 480, 0), 480);
            writer.writeSilence(10000);
            // Zero frames of silence are accepted and add nothing, whereas write refuses an
            // expected count of 0.
            writer.writeSilence(0);
            writer.write(sineBuffer(mono48k(), 480, 0), 480);
            writer.close();
        }
        const TrackFile file = readTrackFile(url.toLocalFile());
        // 480 + 10000 + 480. The silence covers frames 480 to 10479, and the tone is back at
        // 10480.
        QCOMPARE(file.info.frames, 10960);
        QVERIFY(allZero(file.samples, 480, 10000));
        QVERIFY(rms(file.samples, 10480, 480) > 0.3);
    }

    // A writer killed mid-track never completes the file's header, whose
    // data size still says "no frames"; every sample it wrote reads back.
    void killedWriterLeavesReadableTrack()
    {
        for (int round = 0; round < 20; ++round) {
            const QString path = m_dir.filePath(u"killed.caf"_qs);
            const qint64 reported = killedRamp(path);
            // At least one full buffer; this also catches the -1 of a child that failed.
            QVERIFY2(reported >= rampBufferFrames, qPrintable(QString::number(round)));
            AudioFileReader reader(path);
            QCOMPARE(reader.channelCount(), 1);
            QCOMPARE(reader.sampleRate(), 48000);
            // What it said it wrote, and at most the buffer it was writing.
            QVERIFY2(reader.frameCount() >= reported
                             && reader.frameCount() <= reported + rampBufferFrames,
                     qPrintable(u"round %1: %2 frames, %3 reported"_qs.arg(round)
                                        .arg(reader.frameCount())
                                        .arg(reported)));
            const std::vector<float> samples = readAllFrames(reader);
            QCOMPARE(qint64(samples.size()), reader.frameCount());
            // Matching from frame 0 to the end shows that no buffer is missing or out of place,
            // which the count alone would not.
            QCOMPARE(firstRampMismatch(samples), qint64(-1));
        }
    }

    // How a killed track's end and its data size are read: only whole
    // frames, whether the size is the writer's "no frames yet" or the
    // format's "unknown"; a completed file keeps the size it states.
    void unsetDataSizeReadsWholeFrames_data()
    {
        QTest::addColumn<int>("trailingBytes");
        QTest::addColumn<bool>("unknownSize");
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("as killed") << 0 << false << false;
        QTest::newRow("one byte of a frame") << 1 << false << false;
        QTest::newRow("three bytes of a frame") << 3 << false << false;
        QTest::newRow("unknown size") << 0 << true << false;
        QTest::newRow("unknown size, two bytes of a frame") << 2 << true << false;
        // Eight bytes would be two more mono float frames. A reader that went by the file's length
        // would find 4802 instead of 4800.
        QTest::newRow("closed, then bytes appended") << 8 << false << true;
    }
    void unsetDataSizeReadsWholeFrames()
    {
        QFETCH(int, trailingBytes);
        QFETCH(bool, unknownSize);
        QFETCH(bool, closeFirst);
        const QString path = m_dir.filePath(u"cut.caf"_qs);
        qint64 frames = 0;
        if (closeFirst) {
            frames = 4800;
            CAFTrackWriter writer(QUrl::fromLocalFile(path), mono48k());
            writer.write(signalBuffer(mono48k(), quint32(frames), 0,
                                      [](double seconds) {
                                          return rampSample(std::llround(seconds * 48000));
                                      }),
                         frames);
            writer.close();
        } else {
            QVERIFY(killedRamp(path) > 0);
            // Counted before the file is altered; the changes below must not move this number.
            frames = AudioFileReader(path).frameCount();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (unknownSize) {
            // In a CAF file the chunk type "data" is followed by its size as a signed 64-bit
            // number. Eight bytes of 0xff make it -1, the format's value for an unknown size.
            const qint64 marker = file.peek(8192).indexOf("data");
            QVERIFY(marker > 0);
            QVERIFY(file.seek(marker + 4));
            QCOMPARE(file.write(QByteArray(8, '\xff')), 8);
        }
        // The position may still be behind the size field, and writing there would overwrite
        // audio.
        QVERIFY(file.seek(file.size()));
        QCOMPARE(file.write(QByteArray(trailingBytes, '\x7f')), trailingBytes);
        file.close();

        AudioFileReader reader(path);
        QCOMPARE(reader.frameCount(), frames);
        const std::vector<float> samples = readAllFrames(reader);
        QCOMPARE(qint64(samples.size()), frames);
        // The appended 0x7f bytes make no ramp value, so if they were read as a sample it would
        // show here.
        QCOMPARE(firstRampMismatch(samples), qint64(-1));
    }

    void closedWriterRefuses()
    {
        const QUrl url = fileIn(m_dir, "closed.caf");
        CAFTrackWriter writer(url, mono48k());
        writer.close();
        // Closing twice is allowed and does nothing more.
        writer.close();
        // Close must give the file up at once, not when the writer is destroyed at the end of the
        // test.
        QCOMPARE(openDescriptorsOn(url.toLocalFile()), 0);
        // Both ways of writing must refuse with the same error, so the first call tries write and
        // the second writeSilence.
        for (int call = 0; call < 2; ++call) {
            try {
                if (call == 0)
                    writer.write(sineBuffer(mono48k(), 480, 0), 480);
                else
                    writer.writeSilence(10);
                QFAIL("written after close");
            } catch (const CAFTrackWriterError &error) {
                QCOMPARE(error.errorCase(), CAFTrackWriterError::Case::writerClosed);
                QCOMPARE(error.message(), u"writerClosed"_qs);
            }
        }
    }
};

// Written out instead of using a QTEST macro, because the executable has a second role as the
// child of the kill tests.
int main(int argc, char **argv)
{
    // Decided before Qt Test sees the arguments, as it would reject the unknown option. The child
    // needs no application object.
    if (argc == 3 && qstrcmp(argv[1], "--write-ramp") == 0)
        return writeRampForever(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestCAFTrackWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_caf_track_writer.moc"
