/*
 * Tests the display topology model with hand-built snapshots, so no real screen is read. The
 * helpers build a sound two-display topology, and a test then changes one detail and checks the
 * outcome. The slots follow the path of a snapshot: decoding from JSON, validation, conversion of
 * a Quartz point to an AppKit point, acceptance into ComputerUseTopologyState, and projection of a
 * pointer against the held snapshot. Validation is table driven, with validation_data filling the
 * rows that validation reads. The state tests depend on their order of calls, because each update
 * is judged against what the earlier ones left behind.
 */
#include "engine/computeruse/ComputerUseDisplayTopology.h"
#include "engine/computeruse/ComputerUseTopologyState.h"
#include "engine/records/EngineJson.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace vantor;
using VError = ComputerUseDisplayTopologyValidationError;
using CError = ComputerUseCoordinateConversionError;
using UR = ComputerUseTopologyUpdateResult::Case;

// The "edit" column of the validation table holds this type, and QtTest stores column values
// through the meta-type system.
Q_DECLARE_METATYPE(std::function<void(ComputerUseDisplayTopology &)>)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a display that passes validation as long as both rectangles are finite, positive and
// equal in size. The visible frame is set to the full frame. Sleep, rotation and mirror master
// keep their defaults, which encode as awake, 0 degrees and no master.
ComputerUseDisplay display(quint32 id, bool main, ComputerUseQuartzGlobalRect q,
                           ComputerUseAppKitGlobalRect a)
{
    ComputerUseDisplay d;
    d.displayId = id;
    d.isMain = main;
    d.isActive = true;
    d.isOnline = true;
    d.quartzBounds = q;
    d.appkitFrame = a;
    d.appkitVisibleFrame = a;
    d.backingScaleFactor = 2;
    // Pixel sizes follow the scale factor of 2, so a 1440 x 900 display gets 2880 x 1800 pixels.
    d.pixelWidth = qint64(q.width * 2);
    d.pixelHeight = qint64(q.height * 2);
    return d;
}

// Display 1 (main, 1440 x 900 at the origin) and display 2 above and right.
ComputerUseDisplayTopology twoDisplays(const char *captured = "2025-01-01T10:00:00Z")
{
    ComputerUseDisplayTopology t;
    t.topologyId = u"topo-a"_qs;
    t.helperBootId = u"boot-a"_qs;
    t.generation = 3;
    t.capturedAt = QString::fromLatin1(captured);
    t.mainDisplayId = 1;
    // Quartz y grows downwards from the top of the main display, AppKit y upwards from its bottom.
    // Display 2 ends at Quartz y -200 + 1080 = 880, which is 20 above the bottom edge at 900,
    // hence the AppKit y of 20.
    t.displays = {display(1, true, {0, 0, 1440, 900}, {0, 0, 1440, 900}),
                  display(2, false, {1440, -200, 1920, 1080}, {1440, 20, 1920, 1080})};
    return t;
}

// Gives every listed id the same 100 x 100 rectangle, since overlapping displays are allowed. The
// ids are not checked here, so zeros and duplicates reach validation as given. An id listed twice
// that equals main is flagged twice.
ComputerUseDisplayTopology withIds(const QList<quint32> &ids, quint32 main)
{
    ComputerUseDisplayTopology t = twoDisplays();
    t.mainDisplayId = main;
    t.displays.clear();
    for (quint32 id : ids)
        t.displays.append(display(id, id == main, {0, 0, 100, 100}, {0, 0, 100, 100}));
    return t;
}

// Sets just the case and the display id. Rows whose error carries more, such as a schema version,
// flagged ids or a mirror master, fill those fields in afterwards.
VError err(VError::Case kind, quint32 id = 0)
{
    return VError::make(kind, id);
}

// Parses and decodes without validating, so a topology that breaks the rules still comes back.
// Wrong types, out-of-range integers and missing required keys throw json::DecodeError.
ComputerUseDisplayTopology decode(const QByteArray &json)
{
    return ComputerUseDisplayTopology::fromJson(engine::engineReader(json::parseObject(json)));
}

// Folds the point or the error into one string, so that a test can compare either with a single
// QCOMPARE. Without ref the topology's own reference is used, which cannot be stale. Numbers are
// printed with at most six significant digits, so tiny differences do not show.
QString convert(double x, double y, quint32 displayID, const ComputerUseDisplayTopology &t,
                std::optional<ComputerUseTopologyReference> ref = {})
{
    const auto result = ComputerUseCoordinateConverter::appKitPoint({x, y}, displayID,
                                                                    ref.value_or(t.reference()), t);
    if (const auto *p = std::get_if<ComputerUseAppKitGlobalPoint>(&result))
        return u"(%1, %2)"_qs.arg(p->x).arg(p->y);
    return std::get<CError>(result).description();
}

// The defaults match the identity and generation of twoDisplays(), so a test that overrides one
// argument gets a pointer that is wrong in that one respect.
ComputerUseActivityPointer pointer(double x, double y, quint32 displayID = 1,
                                   const char *topology = "topo-a", quint64 generation = 3,
                                   const char *space = "quartz_global_points")
{
    ComputerUseActivityPointer p;
    p.displayId = displayID;
    p.topologyId = QString::fromLatin1(topology);
    p.topologyGeneration = generation;
    p.x = x;
    p.y = y;
    // Text that names no known space still gives a pointer; it is the projection that turns it
    // down.
    p.coordinateSpace = ComputerUsePointerCoordinateSpace::fromRawValue(QString::fromLatin1(space));
    return p;
}

} // namespace

// Each slot builds its own topologies and state, so the tests share nothing and can run alone or
// in another order.
class TestComputerUseTopology : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Model

    void rectanglesAndPoints()
    {
        const ComputerUseQuartzGlobalRect r {0, 0, 100, 50};
        QVERIFY(r.contains({0, 0}));
        QVERIFY(r.contains({99.5, 49.999}));
        // The left and top edges belong to the rectangle, the right and bottom edges do not. Two
        // displays that touch therefore never both claim a point on their common edge.
        QVERIFY(!r.contains({100, 10}));
        QVERIFY(!r.contains({10, 50}));
        // Comparisons with NaN are false, so containment has to be written as conditions that must
        // hold, not as conditions that exclude.
        QVERIFY(!r.contains({kNaN, 1}));
        QCOMPARE(r.maxX(), 100.0);
        QCOMPARE(r.maxY(), 50.0);
        QVERIFY(r.isValid());
        // Width and height must be above zero and every number finite; an empty rectangle is as
        // invalid as a negative one.
        QVERIFY(!(ComputerUseQuartzGlobalRect {0, 0, 0, 5}).isValid());
        QVERIFY(!(ComputerUseAppKitGlobalRect {0, 0, 5, -1}).isValid());
        QVERIFY(!(ComputerUseAppKitGlobalRect {kInf, 0, 5, 5}).isValid());
        QVERIFY(!(ComputerUseQuartzGlobalPoint {1, kNaN}).isFinite());
        // Floats compare by value: 0 equals -0, NaN equals nothing.
        QCOMPARE((ComputerUseQuartzGlobalRect {-0.0, 0, 1, 1}),
                 (ComputerUseQuartzGlobalRect {0, 0, 1, 1}));
        QVERIFY(!((ComputerUseQuartzGlobalRect {kNaN, 0, 1, 1})
                  == (ComputerUseQuartzGlobalRect {kNaN, 0, 1, 1})));
    }

    void decodingAndEncoding()
    {
        const ComputerUseDisplayTopology t = twoDisplays();
        const QByteArray json = t.toJson();
        QVERIFY(!json.contains("mirror_master_display_id"));
        QCOMPARE(decode(json), t);

        // A null mirror master is absent, and stays out when written again.
        QByteArray nulled = json;
        // Changes every display object. The pattern matches where rotation_degrees closes the
        // object, so it relies on the order in which the encoder writes its keys.
        nulled.replace("\"rotation_degrees\":0}",
                       "\"rotation_degrees\":0,\"mirror_master_display_id\":null}");
        const ComputerUseDisplayTopology again = decode(nulled);
        QVERIFY(!again.displays.first().mirrorMasterDisplayId);
        QVERIFY(!again.toJson().contains("mirror_master_display_id"));

        // Decoding checks types and widths only.
        ComputerUseDisplayTopology odd = t;
        // Validation would refuse each of these three edits, yet the value must survive the round
        // trip unchanged. Callers have to validate after decoding.
        odd.schemaVersion = 2;
        odd.topologyId.clear();
        odd.displays.clear();
        QCOMPARE(decode(odd.toJson()), odd);
        // Display ids are unsigned 32-bit integers: -1 lies below the range, 4294967296 is one
        // past the largest value, and 1.5 is not whole.
        for (const char *bad : {"-1", "4294967296", "1.5"}) {
            QByteArray broken = json;
            // The opening quote in the pattern keeps it from matching longer keys that end in
            // display_id.
            broken.replace("\"display_id\":2", QByteArray(QByteArray("\"display_id\":") + bad));
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, decode(broken));
        }
        QByteArray missing = json;
        // The trailing comma goes too, so the text remains well-formed JSON and the failure comes
        // from the absent key. Unlike the mirror master, is_asleep is required.
        missing.replace("\"is_asleep\":false,", "");
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, decode(missing));
    }

    void openEnumerationsAndTheImageProfile()
    {
        const auto scope = [](const char *text) {
            return ComputerUseFrameScope::fromRawValue(QString::fromLatin1(text));
        };
        QCOMPARE(scope("display"), ComputerUseFrameScope(ComputerUseFrameScope::Case::Display));
        // Matching is case-sensitive. Unmatched text is kept as an unknown value instead of
        // failing, and it does not equal the known case it resembles.
        QVERIFY(scope("Display").isUnknown());
        QVERIFY(!(scope("Display") == ComputerUseFrameScope::Case::Display));
        // Known text passed through unknown() equals the decoded value, so one scope cannot exist
        // in two unequal forms.
        QCOMPARE(ComputerUseFrameScope::unknown(u"display"_qs), scope("display"));

        // Leaves out display_id, which is optional. The comparison below is byte for byte, so it
        // also fixes the key order and the writing of whole numbers without a fraction.
        const QByteArray projection =
                "{\"schema_version\":1,\"frame_id\":\"f\",\"topology_ref\":"
                "{\"topology_id\":\"t\",\"generation\":2},\"scope\":\"overview\","
                "\"actionable\":true,\"captured_quartz_rect\":{\"x\":0,\"y\":0,"
                "\"width\":10,\"height\":10}}";
        const auto p = ComputerUseCoordinateFrameProjection::fromJson(
                engine::engineReader(json::parseObject(projection)));
        QCOMPARE(p.scope, ComputerUseFrameScope(ComputerUseFrameScope::Case::Overview));
        QVERIFY(!p.displayId);
        QCOMPARE(p.toJson(), projection);

        using PE = ComputerUseCoordinateImageProfileValidationError;
        ComputerUseCoordinateImageProfile profile;
        // The cap is inclusive: 3929088 passes and 3929089 fails. An empty result from validate()
        // means the profile is valid.
        profile.maxEncodedBytes = 3'929'088;
        QVERIFY(!profile.validate());
        profile.maxEncodedBytes = 3'929'089;
        // The error carries the offending value first and the limit second.
        QCOMPARE(*profile.validate(),
                 (PE {PE::Case::exceedsUniversalWireSafeRawByteCap, 3929089, 3929088}));
        // Zero is a separate case from exceeding the cap, and both numbers in its error stay 0.
        profile.maxEncodedBytes = 0;
        QCOMPARE(*profile.validate(), (PE {PE::Case::nonPositiveMaxEncodedBytes, 0, 0}));
        profile.pixelOrigin = ComputerUsePixelOrigin::Case::TopLeftPixelCenters;
        profile.maxEncodedBytes = 10;
        const QByteArray written = profile.toJson();
        QVERIFY(written.contains("\"pixel_origin\":\"top_left_pixel_centers\""));
        QCOMPARE(ComputerUseCoordinateImageProfile::fromJson(
                         engine::engineReader(json::parseObject(written))),
                 profile);
    }

    // ---- Validation: each rule, and the order between them

    void validation_data()
    {
        using Edit = std::function<void(ComputerUseDisplayTopology &)>;
        QTest::addColumn<Edit>("edit");
        // nullopt means that the edited topology must pass.
        QTest::addColumn<std::optional<VError>>("expected");
        // Taking the edit as an Edit parameter converts the generic lambda to std::function.
        // Streaming the lambda itself would not match the type declared for the column.
        const auto row = [](const char *name, Edit edit, std::optional<VError> expected) {
            QTest::newRow(name) << edit << expected;
        };
        VError schema = err(VError::Case::unsupportedSchemaVersion);
        schema.schemaVersion = 2;
        row(
                "valid", [](auto &) {}, std::nullopt);
        // Two faults at once show the order of the rules: the error returned is the first rule
        // broken, not a list.
        row(
                "schema before empty id",
                [](auto &t) {
                    t.schemaVersion = 2;
                    t.topologyId.clear();
                },
                schema);
        row(
                "empty topology id", [](auto &t) { t.topologyId.clear(); },
                err(VError::Case::emptyTopologyID));
        // The rule tests for emptiness and does not trim, so a single space is accepted.
        row(
                "blank topology id counts", [](auto &t) { t.topologyId = u" "_qs; }, std::nullopt);
        row(
                "empty helper boot", [](auto &t) { t.helperBootId.clear(); },
                err(VError::Case::emptyHelperBootID));
        row(
                "generation 0", [](auto &t) { t.generation = 0; },
                err(VError::Case::nonPositiveGeneration));
        row(
                "fractional capture",
                [](auto &t) { t.capturedAt = u"2025-01-02T03:04:05.123+09:00"_qs; }, std::nullopt);
        // The capture time needs the T separator and a zone, since without a zone it would not
        // name one instant that could be compared with another.
        row(
                "blank instead of T", [](auto &t) { t.capturedAt = u"2025-01-02 03:04:05"_qs; },
                err(VError::Case::invalidCapturedAt));
        row(
                "no zone", [](auto &t) { t.capturedAt = u"2025-01-02T03:04:05"_qs; },
                err(VError::Case::invalidCapturedAt));
        row(
                "no displays before main 0",
                [](auto &t) {
                    t.displays.clear();
                    t.mainDisplayId = 0;
                },
                err(VError::Case::noDisplays));
        row(
                "main 0", [](auto &t) { t.mainDisplayId = 0; },
                err(VError::Case::invalidMainDisplayID));
        // Ids are checked in one pass in list order. Here the 0 at index 1 is met before the
        // second 5 at index 2, so the zero is reported.
        row(
                "[5, 0, 5]",
                [](auto &t) {
                    t = withIds({5, 0, 5}, 5);
                },
                err(VError::Case::invalidDisplayID, 0));
        // The same ids in another order: the repeated 5 at index 1 now comes before the 0.
        // Separate passes for zeros and duplicates could not satisfy both this row and the one
        // above.
        row(
                "[5, 5, 0]",
                [](auto &t) {
                    t = withIds({5, 5, 0}, 5);
                },
                err(VError::Case::duplicateDisplayID, 5));
        // Display 1 is still flagged as main, which disagrees with 9 as well, but the missing
        // display is reported first.
        row(
                "missing main", [](auto &t) { t.mainDisplayId = 9; },
                err(VError::Case::missingMainDisplay, 9));
        // The error names the expected main display and lists the ids that are actually flagged,
        // here both 5 and 7.
        VError both = err(VError::Case::mainDisplayFlagMismatch, 5);
        both.flagged = {5, 7};
        row(
                "two flagged",
                [](auto &t) {
                    t = withIds({5, 7}, 5);
                    t.displays[1].isMain = true;
                },
                both);
        // The flagged list stays empty, which tells this case apart from a wrong display being
        // flagged.
        VError none = err(VError::Case::mainDisplayFlagMismatch, 1);
        row(
                "none flagged", [](auto &t) { t.displays[0].isMain = false; }, none);
        VError wrong = err(VError::Case::mainDisplayFlagMismatch, 1);
        wrong.flagged = {2};
        row(
                "other flagged",
                [](auto &t) {
                    t.displays[0].isMain = false;
                    t.displays[1].isMain = true;
                },
                wrong);
        // A width of 0 also differs from the AppKit width of 1920, so this row shows that the
        // bounds are tested before the two sizes are compared.
        row(
                "quartz bounds", [](auto &t) { t.displays[1].quartzBounds.width = 0; },
                err(VError::Case::invalidQuartzBounds, 2));
        row(
                "appkit frame", [](auto &t) { t.displays[1].appkitFrame.x = kNaN; },
                err(VError::Case::invalidAppKitFrame, 2));
        row(
                "visible frame", [](auto &t) { t.displays[1].appkitVisibleFrame.height = -1; },
                err(VError::Case::invalidAppKitVisibleFrame, 2));
        row(
                "backing scale", [](auto &t) { t.displays[1].backingScaleFactor = kInf; },
                err(VError::Case::invalidBackingScale, 2));
        row(
                "pixel size", [](auto &t) { t.displays[1].pixelHeight = 0; },
                err(VError::Case::invalidPixelSize, 2));
        // Rotation runs from 0 up to but not including 360; a full turn has to be given as 0.
        row(
                "rotation 360", [](auto &t) { t.displays[1].rotationDegrees = 360; },
                err(VError::Case::invalidRotation, 2));
        row(
                "rotation NaN", [](auto &t) { t.displays[1].rotationDegrees = kNaN; },
                err(VError::Case::invalidRotation, 2));
        row(
                "rotation negative", [](auto &t) { t.displays[1].rotationDegrees = -1; },
                err(VError::Case::invalidRotation, 2));
        // Negative zero is not less than 0, so it passes. A display turned by 90 degrees is a
        // valid part of a topology even though conversion refuses it.
        row(
                "rotation -0 and 90",
                [](auto &t) {
                    t.displays[0].rotationDegrees = -0.0;
                    t.displays[1].rotationDegrees = 90;
                },
                std::nullopt);
        // The Quartz and AppKit sizes may differ slightly through rounding: a gap of 0.0000005 is
        // accepted, while 0.00001 in the next row is refused.
        row(
                "size within tolerance",
                [](auto &t) { t.displays[0].quartzBounds.width = 1440.0000005; }, std::nullopt);
        row(
                "size beyond tolerance",
                [](auto &t) { t.displays[0].quartzBounds.width = 1440.00001; },
                err(VError::Case::logicalSizeMismatch, 1));
        // The size comparison uses the full AppKit frame. The visible frame is normally smaller,
        // because the menu bar and Dock take space from it.
        row(
                "visible frame takes no part",
                [](auto &t) { t.displays[0].appkitVisibleFrame.width = 10; }, std::nullopt);
        // A mirror master must be the id of another display in the same snapshot, so the error
        // carries both the follower and the master it named.
        VError mirror = err(VError::Case::invalidMirrorMaster, 2);
        mirror.masterDisplayID = 9;
        row(
                "mirror of a stranger", [](auto &t) { t.displays[1].mirrorMasterDisplayId = 9; },
                mirror);
        VError self = err(VError::Case::invalidMirrorMaster, 2);
        self.masterDisplayID = 2;
        row(
                "mirror of itself", [](auto &t) { t.displays[1].mirrorMasterDisplayId = 2; }, self);
        row(
                "valid mirror", [](auto &t) { t.displays[1].mirrorMasterDisplayId = 1; },
                std::nullopt);
        // One display's tests all before the next display's.
        row(
                "first display decides",
                [](auto &t) {
                    // Display 1 fails a late test and display 2 an early one. Running each test
                    // over all displays in turn would report display 2 instead.
                    t.displays[0].pixelWidth = 0;
                    t.displays[1].quartzBounds.width = 0;
                },
                err(VError::Case::invalidPixelSize, 1));
    }

    void validation()
    {
        QFETCH(std::function<void(ComputerUseDisplayTopology &)>, edit);
        QFETCH(std::optional<VError>, expected);
        ComputerUseDisplayTopology t = twoDisplays();
        edit(t);
        const std::optional<VError> got = t.validate();
        // The descriptions are compared first so that a failure prints readable text. The
        // comparison of the values afterwards also covers fields the text may not show.
        QCOMPARE(got ? got->description() : u"valid"_qs,
                 expected ? expected->description() : u"valid"_qs);
        QCOMPARE(got, expected);
    }

    // ---- Conversion

    void conversion()
    {
        ComputerUseDisplayTopology t = twoDisplays();
        // The y axis is flipped within the display: the point lies 100 below the top, and the
        // AppKit top is at 900, giving 800.
        QCOMPARE(convert(100, 100, 1, t), u"(100, 800)"_qs);
        QCOMPARE(convert(0, 0, 1, t), u"(0, 900)"_qs);
        // This point lies on display 2, but the conversion uses the display the caller names and
        // does not search the others.
        QCOMPARE(convert(1440, 10, 1, t), u"pointOutsideDisplay(1)"_qs);
        QCOMPARE(convert(10, 900, 1, t), u"pointOutsideDisplay(1)"_qs);
        QCOMPARE(convert(kNaN, 10, 1, t), u"pointOutsideDisplay(1)"_qs);
        // The offset inside display 2 is (60, 100). Its AppKit left edge is 1440 and its top is 20
        // + 1080 = 1100, which gives (1500, 1000).
        QCOMPARE(convert(1500, -100, 2, t), u"(1500, 1000)"_qs);
        // A stale reference fails before the display is looked up.
        QCOMPARE(convert(1, 1, 77, t, ComputerUseTopologyReference {u"topo-a"_qs, 2}),
                 u"staleTopology"_qs);
        QCOMPARE(convert(1, 1, 77, t), u"displayNotFound(77)"_qs);

        // Edits display 2 in a copy, so the cases do not build on each other. The reference comes
        // from that copy and stays current, and the point is one that converts when nothing is
        // edited.
        const auto with = [&](auto edit) {
            ComputerUseDisplayTopology copy = t;
            edit(copy.displays[1]);
            return convert(1500, -100, 2, copy);
        };
        QCOMPARE(with([](auto &d) { d.isActive = false; }), u"displayInactive(2)"_qs);
        QCOMPARE(with([](auto &d) { d.isOnline = false; }), u"displayOffline(2)"_qs);
        QCOMPARE(with([](auto &d) { d.isAsleep = true; }), u"displayAsleep(2)"_qs);
        QCOMPARE(with([](auto &d) { d.mirrorMasterDisplayId = 1; }),
                 u"mirrorFollower(2, master: 1)"_qs);
        QCOMPARE(with([](auto &d) { d.rotationDegrees = 90; }),
                 u"unsupportedRotation(2, degrees: 90)"_qs);
        // Rotation within a small tolerance of 0 counts as unrotated, so rounding noise does not
        // block a conversion.
        QCOMPARE(with([](auto &d) { d.rotationDegrees = 0.0000005; }), u"(1500, 1000)"_qs);
        QCOMPARE(with([](auto &d) { d.rotationDegrees = -0.0; }), u"(1500, 1000)"_qs);
        // NaN reaches the converter because this entry point does not validate. A test that merely
        // asks whether the rotation exceeds the tolerance would let it through. Only the start of
        // the text is checked, as the printed form of NaN does not matter.
        QVERIFY(with([](auto &d) {
                    d.rotationDegrees = kNaN;
                }).startsWith(u"unsupportedRotation"_qs));
        // A display that others mirror converts.
        ComputerUseDisplayTopology mirrored = t;
        mirrored.displays[1].mirrorMasterDisplayId = 1;
        QCOMPARE(convert(100, 100, 1, mirrored), u"(100, 800)"_qs);

        // Validation runs first and wins.
        ComputerUseDisplayTopology invalid = t;
        invalid.generation = 0;
        // The reference and the display id are wrong too, so the error shows which check came
        // first.
        const auto validating = ComputerUseCoordinateConverter::appKitPointValidatingTopology(
                {1, 1}, 77, {u"other"_qs, 9}, invalid);
        QCOMPARE(std::get<VError>(validating), err(VError::Case::nonPositiveGeneration));
        const auto converted = ComputerUseCoordinateConverter::appKitPointValidatingTopology(
                {100, 100}, 1, t.reference(), t);
        QCOMPARE(std::get<ComputerUseAppKitGlobalPoint>(converted),
                 (ComputerUseAppKitGlobalPoint {100, 800}));
    }

    // ---- State

    void updateRules()
    {
        ComputerUseTopologyState state;
        // With no snapshot held there is nothing to convert with, and the result is empty.
        QVERIFY(!ComputerUsePointerProjection::projectPointer(pointer(100, 100), state));
        state.invalidate();
        QVERIFY(state.isInvalidated());
        // The baseline is the capture time of the held snapshot, so invalidating an empty state
        // leaves none.
        QVERIFY(!state.invalidationBaselineInstant());
        // The first snapshot counts as applied, not recovered, although the state was invalidated
        // before it.
        QCOMPARE(state.update(twoDisplays()).kind, UR::applied);
        QVERIFY(!state.isInvalidated());

        // Unchanged, or the same content with another capture time.
        QCOMPARE(state.update(twoDisplays()).kind, UR::ignoredDuplicateOrOlder);
        QCOMPARE(state.update(twoDisplays("2025-01-01T11:00:00Z")).kind,
                 UR::ignoredDuplicateOrOlder);
        // A duplicate does not refresh the held capture time, even when it was captured an hour
        // later.
        QCOMPARE(state.currentTopology()->capturedAt, u"2025-01-01T10:00:00Z"_qs);

        // Invalidation, twice; the held snapshot again recovers only when
        // captured later than the baseline.
        state.invalidate();
        state.invalidate();
        // The second invalidation leaves the baseline where the first one put it.
        QCOMPARE(*state.invalidationBaselineInstant(),
                 *json::tryParseEngineDate(u"2025-01-01T10:00:00Z"));
        QCOMPARE(state.update(twoDisplays()).kind, UR::ignoredDuplicateOrOlder);
        QVERIFY(state.isInvalidated());
        // One millisecond past the baseline is enough. Equality is not, since a snapshot captured
        // at the baseline may predate the invalidation.
        QCOMPARE(state.update(twoDisplays("2025-01-01T10:00:00.001Z")).kind, UR::recovered);
        QVERIFY(!state.isInvalidated());
        QVERIFY(!state.invalidationBaselineInstant());

        // Lower generation: ignored, also while invalidated.
        ComputerUseDisplayTopology older = twoDisplays("2025-01-01T12:00:00Z");
        // A capture time two hours later does not help: within one identity, the generation is
        // decided before the time.
        older.generation = 2;
        QCOMPARE(state.update(older).kind, UR::ignoredDuplicateOrOlder);
        state.invalidate();
        QCOMPARE(state.update(older).kind, UR::ignoredDuplicateOrOlder);
        QVERIFY(state.isInvalidated());

        // Higher generation: the capture time must move on, then it applies
        // even from an invalidated state.
        ComputerUseDisplayTopology newer = twoDisplays("2025-01-01T10:00:00.001Z");
        newer.generation = 4;
        // Recovery moved the held capture time on to 10:00:00.001, so this snapshot is equal, not
        // later, and is rejected.
        QCOMPARE(state.update(newer).kind, UR::rejectedNonMonotonicCapturedAt);
        newer.capturedAt = u"2025-01-01T10:00:01Z"_qs;
        QCOMPARE(state.update(newer).kind, UR::applied);
        QCOMPARE(state.currentTopology()->generation, quint64(4));

        // Same identity and generation, other content.
        ComputerUseDisplayTopology conflict = newer;
        // One generation must describe one layout. When two disagree, the state cannot tell which
        // is right, so it keeps the held snapshot but marks it invalidated.
        conflict.displays[1].appkitFrame.y = 21;
        QCOMPARE(state.update(conflict).kind, UR::rejectedGenerationConflict);
        QVERIFY(state.isInvalidated());
        QCOMPARE(state.currentTopology()->displays[1].appkitFrame.y, 20.0);
        ComputerUseDisplayTopology otherMain = newer;
        // The main id and both flags change together to keep the snapshot valid; otherwise
        // validation would reject it before the conflict is seen.
        otherMain.mainDisplayId = 2;
        otherMain.displays[0].isMain = false;
        otherMain.displays[1].isMain = true;
        QCOMPARE(state.update(otherMain).kind, UR::rejectedGenerationConflict);

        // Invalid snapshots invalidate even a valid state.
        ComputerUseDisplayTopology recovered = newer;
        // The content matches the held snapshot again and the time is one second past the
        // baseline, so the state recovers and the next step starts from a valid one.
        recovered.capturedAt = u"2025-01-01T10:00:02Z"_qs;
        QCOMPARE(state.update(recovered).kind, UR::recovered);
        ComputerUseDisplayTopology invalid = newer;
        invalid.displays.clear();
        const ComputerUseTopologyUpdateResult rejected = state.update(invalid);
        QCOMPARE(rejected,
                 ComputerUseTopologyUpdateResult::rejected(err(VError::Case::noDisplays)));
        QVERIFY(state.isInvalidated());
    }

    void captureTimesCompareAsInstants()
    {
        ComputerUseTopologyState state;
        QCOMPARE(state.update(twoDisplays("2025-01-01T10:00:00.250Z")).kind, UR::applied);
        ComputerUseDisplayTopology next = twoDisplays("2025-01-01T10:00:01Z");
        next.generation = 4;
        QCOMPARE(state.update(next).kind, UR::applied);
        // 19:00 in Tokyo is 10:00 UTC: not later.
        ComputerUseDisplayTopology zoned = twoDisplays("2025-01-01T19:00:01+09:00");
        // In UTC this is 10:00:01, exactly the held time. Compared as text, 19:00:01 would wrongly
        // look later.
        zoned.generation = 5;
        QCOMPARE(state.update(zoned).kind, UR::rejectedNonMonotonicCapturedAt);
    }

    void identities()
    {
        ComputerUseTopologyState state;
        QCOMPARE(state.update(twoDisplays()).kind, UR::applied);
        ComputerUseDisplayTopology foreign = twoDisplays();
        // Changing just one of the two ids is not accepted as a restart. The snapshot is refused
        // and the state invalidated.
        foreign.helperBootId = u"boot-b"_qs;
        QCOMPARE(state.update(foreign).kind, UR::rejectedUntrustedForeignIdentity);
        foreign = twoDisplays();
        foreign.topologyId = u"topo-b"_qs;
        QCOMPARE(state.update(foreign).kind, UR::rejectedUntrustedForeignIdentity);
        QVERIFY(state.isInvalidated());

        // A new boot with a new topology, even at a lower generation.
        ComputerUseDisplayTopology reboot = twoDisplays("2024-01-01T00:00:00Z");
        // Both ids change together, which marks a new helper run. Generation and capture time are
        // not compared across runs, so generation 1 from a year earlier still applies.
        reboot.helperBootId = u"boot-b"_qs;
        reboot.topologyId = u"topo-b"_qs;
        reboot.generation = 1;
        QCOMPARE(state.update(reboot).kind, UR::applied);
        // The replaced ids are retired, so late snapshots from the previous run cannot take over
        // again.
        QCOMPARE(state.retiredHelperBootIDs(), QSet<QString> {u"boot-a"_qs});
        QCOMPARE(state.retiredTopologyIDs(), QSet<QString> {u"topo-a"_qs});
        const ComputerUseTopologyState before = state;
        ComputerUseDisplayTopology old = twoDisplays();
        // One retired id is enough. Both ids differ from the current pair here, so without the
        // retired check this would be applied as another new run.
        old.topologyId = u"topo-z"_qs;
        QCOMPARE(state.update(old).kind, UR::ignoredRetiredIdentity);
        old = twoDisplays();
        old.helperBootId = u"boot-z"_qs;
        QCOMPARE(state.update(old).kind, UR::ignoredRetiredIdentity);
        // Retired snapshots leave no trace; in particular they do not invalidate the state as a
        // foreign identity does.
        QCOMPARE(state, before);
    }

    // Fault: a helper that keeps rebooting between two boots. Once each boot
    // was retired, neither is taken again.
    void alternatingBootsEndRetired()
    {
        ComputerUseTopologyState state;
        ComputerUseDisplayTopology a = twoDisplays();
        ComputerUseDisplayTopology b = twoDisplays();
        b.helperBootId = u"boot-b"_qs;
        b.topologyId = u"topo-b"_qs;
        QCOMPARE(state.update(a).kind, UR::applied);
        QCOMPARE(state.update(b).kind, UR::applied);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(state.update(a).kind, UR::ignoredRetiredIdentity);
            // The current boot is not retired, so its repeated snapshot is just a duplicate.
            QCOMPARE(state.update(b).kind, UR::ignoredDuplicateOrOlder);
        }
        QCOMPARE(state.currentTopology()->helperBootId, u"boot-b"_qs);
    }

    // Fault: absurd topologies are refused or handled, never a crash or a
    // long stall.
    void hostileTopologies()
    {
        ComputerUseTopologyState state;
        ComputerUseDisplayTopology nanRotation = twoDisplays();
        nanRotation.displays[0].rotationDegrees = kNaN;
        QCOMPARE(state.update(nanRotation),
                 ComputerUseTopologyUpdateResult::rejected(err(VError::Case::invalidRotation, 1)));
        ComputerUseDisplayTopology none = twoDisplays();
        none.displays.clear();
        QCOMPARE(state.update(none).kind, UR::rejectedInvalidSnapshot);

        QList<quint32> ids;
        for (quint32 id = 1; id <= 10000; ++id)
            ids.append(id);
        // Identity and generation still come from twoDisplays(), which is why the pointer below
        // refers to topo-a at generation 3.
        ComputerUseDisplayTopology many = withIds(ids, 1);
        QElapsedTimer timer;
        timer.start();
        const QByteArray json = many.toJson();
        const ComputerUseDisplayTopology decoded = decode(json);
        QCOMPARE(decoded.displays.size(), 10000);
        QCOMPARE(state.update(decoded).kind, UR::applied);
        // Every display contains this point, so the id alone selects one. The display is 100 high,
        // and 100 - 10 gives 90.
        QCOMPARE(*ComputerUsePointerProjection::projectPointer(pointer(10, 10, 9999, "topo-a", 3),
                                                               state),
                 (ComputerUseAppKitGlobalPoint {10, 90}));
        // A bound for a hang or a blow-up, with room for a loaded machine.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }

    // ---- Projection

    void projection()
    {
        ComputerUseTopologyState state;
        ComputerUseDisplayTopology t = twoDisplays();
        // Display 3 sits directly above the main display, so its Quartz y is negative while its
        // AppKit y starts at 900.
        t.displays.append(display(3, false, {0, -1080, 1920, 1080}, {0, 900, 1920, 1080}));
        t.displays.append(display(4, false, {-500, 0, 500, 900}, {-500, 0, 500, 900}));
        t.displays[3].rotationDegrees = 90;
        QCOMPARE(state.update(t).kind, UR::applied);
        const auto project = [&](const ComputerUseActivityPointer &p) {
            return ComputerUsePointerProjection::projectPointer(p, state);
        };
        QCOMPARE(*project(pointer(100, 100)), (ComputerUseAppKitGlobalPoint {100, 800}));
        QCOMPARE(*project(pointer(0, 0)), (ComputerUseAppKitGlobalPoint {0, 900}));
        QVERIFY(!project(pointer(1440, 450)));
        // The point is 10 below the top of display 3, whose AppKit top is 900 + 1080 = 1980,
        // giving 1970.
        QCOMPARE(*project(pointer(10, -1070, 3)), (ComputerUseAppKitGlobalPoint {10, 1970}));
        // The next three pointers are each wrong in one respect: generation, topology id or
        // coordinate space. Projection returns nothing and gives no reason.
        QVERIFY(!project(pointer(100, 100, 1, "topo-a", 2)));
        QVERIFY(!project(pointer(100, 100, 1, "topo-b")));
        QVERIFY(!project(pointer(100, 100, 1, "topo-a", 3, "appkit_global_points")));
        // The point lies inside the bounds of display 4, so it is the rotation that stops it.
        QVERIFY(!project(pointer(-100, 100, 4)));

        ComputerUseActivity activity;
        QVERIFY(!ComputerUsePointerProjection::projectActivityPointer(activity, state));
        activity.pointer = pointer(100, 100);
        QCOMPARE(*ComputerUsePointerProjection::projectActivityPointer(activity, state),
                 (ComputerUseAppKitGlobalPoint {100, 800}));
        state.invalidate();
        // The topology is still held after the invalidation, but it is no longer used: the same
        // activity projected a moment earlier.
        QVERIFY(!ComputerUsePointerProjection::projectActivityPointer(activity, state));
    }
};

// Runs on QCoreApplication, so no window system is needed. The moc include that follows is
// required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestComputerUseTopology)
#include "tst_computer_use_topology.moc"
