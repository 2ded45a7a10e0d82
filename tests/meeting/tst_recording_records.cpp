/*
 * Checks how the recording records turn into JSON and back, and what happens when they can't. Most
 * tests start from one sample manifest: they compare its encoded bytes with a fixed text, push its
 * numbers to their limits, or spoil a single value and expect an error that names the place.
 * Encoding errors carry a path, decoding errors a path and a kind. The data-driven tests take
 * their rows from the slot of the same name ending in _data, which Qt Test runs first. Nothing
 * here touches a file or a sound device.
 */
#include "meeting/recording/RecordingJson.h"
#include "meeting/recording/RecordingRecords.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor::meeting;
using vantor::json::DecodeError;
using Json = nlohmann::json;

namespace {

// One more than the largest qint64, so a host time that passes through a signed integer on its way
// would come out negative.
constexpr quint64 twoToThe63 = quint64(1) << 63;

// The values are chosen to tell fields apart and to be hard to print. manifestBytes() spells out
// every one of them, so a change here needs the same change in its expected text.
TrackManifest sampleManifest()
{
    TrackManifest m;
    // The order is source, sample rate, total frames, first and last host time, first and last
    // sample time, dropped frames. The last sample time is the start of the final 480-frame
    // buffer: 480000 - 480 = 479520, and 96000 more for the system track.
    m.tracks = {
            TrackClock {TrackSource::mic, 48000, 480000, 1000, 10000001000, 0, 479520, 480},
            TrackClock {TrackSource::system, 48000, 480000, twoToThe63, twoToThe63 + 10000000000,
                        96000, 575520, 0},
    };
    m.combinedDuration = 10.0;
    m.gaps = {Gap {TrackSource::mic, 1480, 480, CaptureGapReason::captureLoss},
              Gap {TrackSource::system, 2000, 960, CaptureGapReason::routeTransition}};
    // Microphone PPM, system PPM, offset in seconds, resampling flag. 0.1 has no exact binary
    // form, so it shows whether doubles are printed in their shortest form.
    m.driftCorrection = DriftInfo {100.5, -0.25, 0.1, true};
    // As long as a SHA-256 digest in hexadecimal, though not the digest of any audio here.
    m.sha256 = QString(64, u'a');
    return m;
}

} // namespace

class TestRecordingRecords : public QObject
{
    Q_OBJECT

private slots:
    void wireStrings()
    {
        // Going over allTrackSources takes in a source added to that list later, while the fixed
        // strings below pin the spelling stored in files.
        for (TrackSource source : allTrackSources)
            QCOMPARE(trackSourceFromWire(wireString(source)), source);
        QCOMPARE(wireString(TrackSource::mic), u"mic"_qs);
        QCOMPARE(wireString(TrackSource::system), u"system"_qs);
        QCOMPARE(wireString(CaptureGapReason::captureLoss), u"captureLoss"_qs);
        QCOMPARE(wireString(CaptureGapReason::routeTransition), u"routeTransition"_qs);
        QCOMPARE(captureGapReasonFromWire(u"routeTransition"), CaptureGapReason::routeTransition);
        // Matching is exact: neither case nor surrounding space is forgiven, and an unknown or
        // empty name gives no value instead of a default.
        for (const auto *text : {u"Mic", u" mic", u"", u"speaker"})
            QVERIFY(!trackSourceFromWire(QStringView(text)));
        QVERIFY(!captureGapReasonFromWire(u"capture_loss"));
        QCOMPARE(TrackMapping::standard(), (TrackMapping {TrackSource::mic, TrackSource::system}));
    }

    void recordingPaths()
    {
        // Only the names are compared; the test opens no file, so the folder need not exist.
        const auto paths = MeetingRecordingPaths::inFolder(u"/data/jobs/J1"_qs);
        QCOMPARE(paths.micCAF.toLocalFile(), u"/data/jobs/J1/mic.caf"_qs);
        QCOMPARE(paths.systemCAF.toLocalFile(), u"/data/jobs/J1/system.caf"_qs);
        QCOMPARE(paths.renderedStereoCAF.toLocalFile(), u"/data/jobs/J1/rendered.caf"_qs);
        QCOMPARE(paths.combinedM4A.toLocalFile(), u"/data/jobs/J1/combined.m4a"_qs);
        QCOMPARE(paths.manifestJSON.toLocalFile(), u"/data/jobs/J1/manifest.json"_qs);
    }

    // Sorted keys, no whitespace, exact 64-bit integers, shortest doubles
    // (whole ones without a fraction).
    void manifestBytes()
    {
        // The exact text of the format. The version and the track mapping are not set in
        // sampleManifest(), so they come from the record's own defaults. A renamed key, another
        // order or another number style breaks this comparison even when decoding would still
        // work.
        const QByteArray expected = QByteArrayLiteral(
                "{\"combinedDuration\":10,"
                "\"driftCorrection\":{\"interTrackOffsetSeconds\":0.1,\"micPPM\":100.5,"
                "\"resampleApplied\":true,\"systemPPM\":-0.25},"
                "\"formatVersion\":2,"
                "\"gaps\":[{\"droppedFrames\":480,\"reason\":\"captureLoss\",\"startSample\":1480,"
                "\"track\":\"mic\"},{\"droppedFrames\":960,\"reason\":\"routeTransition\","
                "\"startSample\":2000,\"track\":\"system\"}],"
                "\"sha256\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\","
                "\"trackMapping\":{\"left\":\"mic\",\"right\":\"system\"},"
                "\"tracks\":[{\"droppedFrames\":480,\"firstHostTime\":1000,\"firstSampleTime\":0,"
                "\"lastHostTime\":10000001000,\"lastSampleTime\":479520,\"sampleRate\":48000,"
                "\"source\":\"mic\",\"totalFrames\":480000},"
                "{\"droppedFrames\":0,\"firstHostTime\":9223372036854775808,"
                "\"firstSampleTime\":96000,\"lastHostTime\":9223372046854775808,"
                "\"lastSampleTime\":575520,\"sampleRate\":48000,\"source\":\"system\","
                "\"totalFrames\":480000}]}");
        const TrackManifest manifest = sampleManifest();
        QCOMPARE(encodeManifest(manifest), expected);
        // Equal values, equal bytes.
        QCOMPARE(encodeManifest(sampleManifest()), expected);
        // The text "10" has to be read back into a double, so the decoder must accept an integer
        // where a double is expected.
        QCOMPARE(decodeManifest(expected), manifest);
    }

    void roundTripsExactly()
    {
        TrackManifest manifest = sampleManifest();
        // 18446744073709551615 can't be held exactly in a double, so this fails if the number
        // takes that route.
        manifest.tracks[0].firstHostTime = std::numeric_limits<quint64>::max();
        manifest.tracks[0].firstSampleTime = std::numeric_limits<qint64>::min();
        // The next double above 44100: a single digit too few in the output would read back as
        // plain 44100.
        manifest.tracks[1].sampleRate = 44100.000000000007;
        manifest.driftCorrection.micPPM = 1.0 / 3.0;
        // The smallest positive double, which becomes zero if it is rounded down.
        manifest.combinedDuration = 5e-324;
        QCOMPARE(decodeManifest(encodeManifest(manifest)), manifest);

        // An empty list is written as [] and not left out, and it comes back as an empty list.
        manifest.gaps.clear();
        const QByteArray bytes = encodeManifest(manifest);
        QVERIFY(bytes.contains("\"gaps\":[]"));
        QCOMPARE(decodeManifest(bytes).gaps, QList<Gap>());

        // The same limits for a clock encoded by itself, outside a manifest: 2^63 has to appear as
        // a positive number.
        const Json clock =
                toJson(TrackClock {TrackSource::mic, 48000, 1, twoToThe63, twoToThe63, 0, 0, 0});
        QVERIFY(encodeJson(clock).contains("\"firstHostTime\":9223372036854775808"));
        QCOMPARE(trackClockFromJson(clock).firstHostTime, twoToThe63);
    }

    void nonFiniteDoubleFailsTheWrite_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        // JSON has no notation for NaN or infinity, so the encoder has to refuse them instead of
        // writing something else, such as null.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("duration") << u"combinedDuration"_qs << nan;
        QTest::newRow("mic drift") << u"driftCorrection.micPPM"_qs << inf;
        QTest::newRow("system drift") << u"driftCorrection.systemPPM"_qs << -inf;
        QTest::newRow("offset") << u"driftCorrection.interTrackOffsetSeconds"_qs << nan;
        // An element of a list appears in the path with its index in brackets.
        QTest::newRow("track rate") << u"tracks[1].sampleRate"_qs << inf;
    }
    void nonFiniteDoubleFailsTheWrite()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        TrackManifest manifest = sampleManifest();
        // The final branch takes every other name, so a new row needs its own branch here;
        // otherwise its value would end up in the sample rate of the second track.
        if (field == u"combinedDuration")
            manifest.combinedDuration = value;
        else if (field == u"driftCorrection.micPPM")
            manifest.driftCorrection.micPPM = value;
        else if (field == u"driftCorrection.systemPPM")
            manifest.driftCorrection.systemPPM = value;
        else if (field == u"driftCorrection.interTrackOffsetSeconds")
            manifest.driftCorrection.interTrackOffsetSeconds = value;
        else
            manifest.tracks[1].sampleRate = value;
        try {
            encodeManifest(manifest);
            // Reached only if nothing was thrown. QFAIL returns from the slot and does not throw,
            // so the handler below can't mistake it for the expected error.
            QFAIL("a non-finite double was written");
        } catch (const RecordingEncodeError &error) {
            // The row's field doubles as the expected path, so it must be spelled the way the
            // encoder spells it.
            QCOMPARE(error.path(), field);
        }
    }

    void gapReason_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<CaptureGapReason>("reason");
        // Left without its closing brace, so that each row can add a reason, or nothing, and close
        // the object itself.
        const QByteArray base = "{\"droppedFrames\":5,\"startSample\":7,\"track\":\"system\"";
        // A gap without a reason still decodes and counts as captureLoss; an explicit null in the
        // next row means the same.
        QTest::newRow("absent") << base + "}" << CaptureGapReason::captureLoss;
        QTest::newRow("null") << base + ",\"reason\":null}" << CaptureGapReason::captureLoss;
        QTest::newRow("route") << base + ",\"reason\":\"routeTransition\"}"
                               << CaptureGapReason::routeTransition;
        // Unknown keys are ignored, whatever the type of their value.
        QTest::newRow("loss") << base + ",\"reason\":\"captureLoss\",\"extra\":[1]}"
                              << CaptureGapReason::captureLoss;
    }
    void gapReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(CaptureGapReason, reason);
        // The record takes the start before the length, the reverse of the order in the text:
        // startSample 7 comes first, then droppedFrames 5.
        QCOMPARE(gapFromJson(parseJson(json)), (Gap {TrackSource::system, 7, 5, reason}));
    }

    void decodeFailures_data()
    {
        // The pointer says where to spoil the document and the path what the error must report.
        // They name the same place in two notations: /tracks/1/firstHostTime and
        // tracks[1].firstHostTime.
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("replacement"); // empty: remove the key
        QTest::addColumn<DecodeError::Kind>("kind");
        QTest::addColumn<QString>("path");
        using K = DecodeError::Kind;
        QTest::newRow("missing host time") << u"/tracks/1/firstHostTime"_qs << QByteArray()
                                           << K::KeyNotFound << u"tracks[1].firstHostTime"_qs;
        QTest::newRow("missing drift") << u"/driftCorrection"_qs << QByteArray() << K::KeyNotFound
                                       << u"driftCorrection"_qs;
        QTest::newRow("missing gap track")
                << u"/gaps/1/track"_qs << QByteArray() << K::KeyNotFound << u"gaps[1].track"_qs;
        // A null where a value is required is told apart from a missing key. Only the reason of a
        // gap treats both as a default, as gapReason() shows.
        QTest::newRow("null digest")
                << u"/sha256"_qs << QByteArray("null") << K::ValueNotFound << u"sha256"_qs;
        QTest::newRow("version as text") << u"/formatVersion"_qs << QByteArray("\"2\"")
                                         << K::TypeMismatch << u"formatVersion"_qs;
        // 2^32 would turn into 0 if it were cut down to 32 bits, so the range has to be checked
        // before the conversion.
        QTest::newRow("version beyond int") << u"/formatVersion"_qs << QByteArray("4294967296")
                                            << K::TypeMismatch << u"formatVersion"_qs;
        QTest::newRow("fractional frames") << u"/tracks/0/totalFrames"_qs << QByteArray("1.5")
                                           << K::TypeMismatch << u"tracks[0].totalFrames"_qs;
        // The value is whole, but the decimal point makes it a floating-point number in JSON, and
        // integer fields don't accept those. The opposite case, an integer for a double, is
        // allowed.
        QTest::newRow("frames with a point")
                << u"/tracks/0/totalFrames"_qs << QByteArray("480000.0") << K::TypeMismatch
                << u"tracks[0].totalFrames"_qs;
        // Converted to an unsigned integer, -1 would wrap around to 18446744073709551615.
        QTest::newRow("negative host time") << u"/tracks/0/lastHostTime"_qs << QByteArray("-1")
                                            << K::TypeMismatch << u"tracks[0].lastHostTime"_qs;
        // 2^64, one more than the largest quint64.
        QTest::newRow("host time beyond 64 bits")
                << u"/tracks/0/firstHostTime"_qs << QByteArray("18446744073709551616")
                << K::TypeMismatch << u"tracks[0].firstHostTime"_qs;
        // 2^63 fits a quint64 but not the signed frame count, so each field is checked against its
        // own range.
        QTest::newRow("frames beyond int64")
                << u"/gaps/0/droppedFrames"_qs << QByteArray("9223372036854775808")
                << K::TypeMismatch << u"gaps[0].droppedFrames"_qs;
        QTest::newRow("rate as text") << u"/tracks/1/sampleRate"_qs << QByteArray("\"48000\"")
                                      << K::TypeMismatch << u"tracks[1].sampleRate"_qs;
        // A flag must be true or false; 1 does not count as true.
        QTest::newRow("flag as number") << u"/driftCorrection/resampleApplied"_qs << QByteArray("1")
                                        << K::TypeMismatch << u"driftCorrection.resampleApplied"_qs;
        // The type is right but the name is unknown, which makes it corrupt data and not a type
        // mismatch. The same goes for an unknown reason: only an absent or null one falls back to
        // captureLoss.
        QTest::newRow("unknown track") << u"/gaps/0/track"_qs << QByteArray("\"speaker\"")
                                       << K::DataCorrupted << u"gaps[0].track"_qs;
        QTest::newRow("unknown reason") << u"/gaps/1/reason"_qs << QByteArray("\"drop\"")
                                        << K::DataCorrupted << u"gaps[1].reason"_qs;
        QTest::newRow("mapping as number") << u"/trackMapping/left"_qs << QByteArray("0")
                                           << K::TypeMismatch << u"trackMapping.left"_qs;
        QTest::newRow("tracks as object")
                << u"/tracks"_qs << QByteArray("{}") << K::TypeMismatch << u"tracks"_qs;
        // The error names the element itself, as the decoder must notice the wrong type before it
        // looks for any key inside.
        QTest::newRow("clock as array")
                << u"/tracks/0"_qs << QByteArray("[]") << K::TypeMismatch << u"tracks[0]"_qs;
    }
    void decodeFailures()
    {
        QFETCH(QString, pointer);
        QFETCH(QByteArray, replacement);
        QFETCH(DecodeError::Kind, kind);
        QFETCH(QString, path);
        // Starts from a document that decodes, so that the one change made below is the only cause
        // of the error.
        Json document = toJson(sampleManifest());
        const Json::json_pointer at(pointer.toStdString());
        // For /tracks/1/firstHostTime the parent is /tracks/1 and the last part firstHostTime.
        // Erasing by name works on objects only, so a row that removes something must point at a
        // key and not at a list element.
        if (replacement.isEmpty())
            document[at.parent_pointer()].erase(at.back());
        else
            document[at] = parseJson(replacement);
        try {
            decodeManifest(encodeJson(document));
            QFAIL("decoded");
        } catch (const DecodeError &error) {
            // The kind alone would let an error from another field pass, so the path is compared
            // too.
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.path(), path);
        }
    }

    void malformedDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DecodeError::Kind>("kind");
        // The rows fail at successive stages: text that isn't complete JSON is corrupt data, valid
        // JSON of the wrong type is a mismatch, and an object without the needed keys is a missing
        // key.
        QTest::newRow("empty") << QByteArray() << DecodeError::Kind::DataCorrupted;
        QTest::newRow("truncated") << QByteArray("{\"gaps\":[") << DecodeError::Kind::DataCorrupted;
        QTest::newRow("array") << QByteArray("[]") << DecodeError::Kind::TypeMismatch;
        QTest::newRow("empty object") << QByteArray("{}") << DecodeError::Kind::KeyNotFound;
    }
    void malformedDocuments()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DecodeError::Kind, kind);
        try {
            decodeManifest(bytes);
            QFAIL("decoded");
        } catch (const DecodeError &error) {
            // Only the kind is compared: an empty object lacks every required key, and which one
            // is reported first is left open.
            QCOMPARE(error.kind(), kind);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordingRecords)
#include "tst_recording_records.moc"
