#include "engine/computeruse/ComputerUseDisplayTopology.h"

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/WireJsonWriter.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace vantor {

namespace {

using json::DecodeError;
using json::Reader;

// Sizes and rotations closer than this are the same.
constexpr double kTolerance = 1e-6;
constexpr double kRotationBound = 360.0;

std::optional<quint32> readOptionalUInt32(const Reader &r, QStringView key)
{
    const std::optional<quint64> value = r.optUInt64(key);
    if (!value)
        return std::nullopt;
    if (*value > 0xFFFFFFFFu)
        throw DecodeError(DecodeError::Kind::DataCorrupted, r.pathOf(key),
                          QStringLiteral("number %1 does not fit in 32 bits").arg(*value));
    return quint32(*value);
}

template<typename Rect>
Rect readRect(const Reader &r)
{
    Rect rect;
    rect.x = r.number(u"x");
    rect.y = r.number(u"y");
    rect.width = r.number(u"width");
    rect.height = r.number(u"height");
    return rect;
}

template<typename Rect>
QByteArray writeRect(const Rect &rect)
{
    return WireJsonObject()
            .number(u"x", rect.x)
            .number(u"y", rect.y)
            .number(u"width", rect.width)
            .number(u"height", rect.height)
            .toJson();
}

bool finiteRect(double x, double y, double width, double height)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height)
            && width > 0 && height > 0;
}

template<typename T, typename Decode>
QList<T> readList(const Reader &r, QStringView key, Decode decode)
{
    QList<T> out;
    const json::Array array = r.array(key);
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        out.append(decode(array.object(i)));
    return out;
}

QByteArray writeList(const QList<QByteArray> &items)
{
    return '[' + items.join(',') + ']';
}

using VError = ComputerUseDisplayTopologyValidationError;
using CError = ComputerUseCoordinateConversionError;

} // namespace

// ---- Points and rectangles

bool ComputerUseQuartzGlobalPoint::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y);
}

bool ComputerUseAppKitGlobalPoint::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y);
}

bool ComputerUseQuartzGlobalRect::isValid() const
{
    return finiteRect(x, y, width, height);
}

bool ComputerUseQuartzGlobalRect::contains(const ComputerUseQuartzGlobalPoint &point) const
{
    return point.isFinite() && point.x >= x && point.x < x + width && point.y >= y
            && point.y < y + height;
}

ComputerUseQuartzGlobalRect ComputerUseQuartzGlobalRect::fromJson(const Reader &r)
{
    return readRect<ComputerUseQuartzGlobalRect>(r);
}

QByteArray ComputerUseQuartzGlobalRect::toJson() const
{
    return writeRect(*this);
}

bool ComputerUseAppKitGlobalRect::isValid() const
{
    return finiteRect(x, y, width, height);
}

ComputerUseAppKitGlobalRect ComputerUseAppKitGlobalRect::fromJson(const Reader &r)
{
    return readRect<ComputerUseAppKitGlobalRect>(r);
}

QByteArray ComputerUseAppKitGlobalRect::toJson() const
{
    return writeRect(*this);
}

// ---- Reference and display

ComputerUseTopologyReference ComputerUseTopologyReference::fromJson(const Reader &r)
{
    return {r.string(u"topology_id"), r.uint64(u"generation")};
}

QByteArray ComputerUseTopologyReference::toJson() const
{
    return WireJsonObject()
            .string(u"topology_id", topologyId)
            .uint64(u"generation", generation)
            .toJson();
}

ComputerUseDisplay ComputerUseDisplay::fromJson(const Reader &r)
{
    ComputerUseDisplay d;
    d.displayId = readUInt32(r, u"display_id");
    d.isMain = r.boolean(u"is_main");
    d.isBuiltin = r.boolean(u"is_builtin");
    d.isActive = r.boolean(u"is_active");
    d.isOnline = r.boolean(u"is_online");
    d.isAsleep = r.boolean(u"is_asleep");
    d.quartzBounds = ComputerUseQuartzGlobalRect::fromJson(r.object(u"quartz_bounds"));
    d.appkitFrame = ComputerUseAppKitGlobalRect::fromJson(r.object(u"appkit_frame"));
    d.appkitVisibleFrame = ComputerUseAppKitGlobalRect::fromJson(r.object(u"appkit_visible_frame"));
    d.backingScaleFactor = r.number(u"backing_scale_factor");
    d.pixelWidth = r.int64(u"pixel_width");
    d.pixelHeight = r.int64(u"pixel_height");
    d.rotationDegrees = r.number(u"rotation_degrees");
    d.mirrorMasterDisplayId = readOptionalUInt32(r, u"mirror_master_display_id");
    return d;
}

QByteArray ComputerUseDisplay::toJson() const
{
    WireJsonObject out;
    out.uint64(u"display_id", displayId)
            .boolean(u"is_main", isMain)
            .boolean(u"is_builtin", isBuiltin)
            .boolean(u"is_active", isActive)
            .boolean(u"is_online", isOnline)
            .boolean(u"is_asleep", isAsleep)
            .raw(u"quartz_bounds", quartzBounds.toJson())
            .raw(u"appkit_frame", appkitFrame.toJson())
            .raw(u"appkit_visible_frame", appkitVisibleFrame.toJson())
            .number(u"backing_scale_factor", backingScaleFactor)
            .int64(u"pixel_width", pixelWidth)
            .int64(u"pixel_height", pixelHeight)
            .number(u"rotation_degrees", rotationDegrees);
    if (mirrorMasterDisplayId)
        out.uint64(u"mirror_master_display_id", *mirrorMasterDisplayId);
    return out.toJson();
}

// ---- Errors

VError VError::make(Case kind, quint32 displayID)
{
    VError e;
    e.kind = kind;
    e.displayID = displayID;
    return e;
}

QString VError::description() const
{
    switch (kind) {
    case Case::unsupportedSchemaVersion:
        return QStringLiteral("unsupportedSchemaVersion(%1)").arg(schemaVersion);
    case Case::emptyTopologyID:
        return QStringLiteral("emptyTopologyID");
    case Case::emptyHelperBootID:
        return QStringLiteral("emptyHelperBootID");
    case Case::nonPositiveGeneration:
        return QStringLiteral("nonPositiveGeneration");
    case Case::invalidCapturedAt:
        return QStringLiteral("invalidCapturedAt");
    case Case::noDisplays:
        return QStringLiteral("noDisplays");
    case Case::invalidMainDisplayID:
        return QStringLiteral("invalidMainDisplayID(%1)").arg(displayID);
    case Case::invalidDisplayID:
        return QStringLiteral("invalidDisplayID(%1)").arg(displayID);
    case Case::duplicateDisplayID:
        return QStringLiteral("duplicateDisplayID(%1)").arg(displayID);
    case Case::missingMainDisplay:
        return QStringLiteral("missingMainDisplay(%1)").arg(displayID);
    case Case::mainDisplayFlagMismatch: {
        QStringList ids;
        for (quint32 id : flagged)
            ids.append(QString::number(id));
        return QStringLiteral("mainDisplayFlagMismatch(expected: %1, flagged: [%2])")
                .arg(displayID)
                .arg(ids.join(u", "));
    }
    case Case::invalidQuartzBounds:
        return QStringLiteral("invalidQuartzBounds(%1)").arg(displayID);
    case Case::invalidAppKitFrame:
        return QStringLiteral("invalidAppKitFrame(%1)").arg(displayID);
    case Case::invalidAppKitVisibleFrame:
        return QStringLiteral("invalidAppKitVisibleFrame(%1)").arg(displayID);
    case Case::invalidBackingScale:
        return QStringLiteral("invalidBackingScale(%1)").arg(displayID);
    case Case::invalidPixelSize:
        return QStringLiteral("invalidPixelSize(%1)").arg(displayID);
    case Case::invalidRotation:
        return QStringLiteral("invalidRotation(%1)").arg(displayID);
    case Case::logicalSizeMismatch:
        return QStringLiteral("logicalSizeMismatch(%1)").arg(displayID);
    case Case::invalidMirrorMaster:
        return QStringLiteral("invalidMirrorMaster(%1, master: %2)")
                .arg(displayID)
                .arg(masterDisplayID);
    }
    return {};
}

QString CError::description() const
{
    switch (kind) {
    case Case::staleTopology:
        return QStringLiteral("staleTopology");
    case Case::displayNotFound:
        return QStringLiteral("displayNotFound(%1)").arg(displayID);
    case Case::displayInactive:
        return QStringLiteral("displayInactive(%1)").arg(displayID);
    case Case::displayOffline:
        return QStringLiteral("displayOffline(%1)").arg(displayID);
    case Case::displayAsleep:
        return QStringLiteral("displayAsleep(%1)").arg(displayID);
    case Case::mirrorFollower:
        return QStringLiteral("mirrorFollower(%1, master: %2)").arg(displayID).arg(masterDisplayID);
    case Case::unsupportedRotation:
        return QStringLiteral("unsupportedRotation(%1, degrees: %2)").arg(displayID).arg(degrees);
    case Case::pointOutsideDisplay:
        return QStringLiteral("pointOutsideDisplay(%1)").arg(displayID);
    }
    return {};
}

// ---- Topology

std::optional<VError> ComputerUseDisplayTopology::validate() const
{
    if (schemaVersion != 1) {
        VError e = VError::make(VError::Case::unsupportedSchemaVersion);
        e.schemaVersion = schemaVersion;
        return e;
    }
    if (topologyId.isEmpty())
        return VError::make(VError::Case::emptyTopologyID);
    if (helperBootId.isEmpty())
        return VError::make(VError::Case::emptyHelperBootID);
    if (generation == 0)
        return VError::make(VError::Case::nonPositiveGeneration);
    if (!json::tryParseEngineDate(capturedAt))
        return VError::make(VError::Case::invalidCapturedAt);
    if (displays.isEmpty())
        return VError::make(VError::Case::noDisplays);
    if (mainDisplayId == 0)
        return VError::make(VError::Case::invalidMainDisplayID, 0);

    QSet<quint32> ids;
    ids.reserve(displays.size());
    for (const ComputerUseDisplay &display : displays) {
        if (display.displayId == 0)
            return VError::make(VError::Case::invalidDisplayID, 0);
        if (ids.contains(display.displayId))
            return VError::make(VError::Case::duplicateDisplayID, display.displayId);
        ids.insert(display.displayId);
    }
    if (!ids.contains(mainDisplayId))
        return VError::make(VError::Case::missingMainDisplay, mainDisplayId);

    QList<quint32> flagged;
    for (const ComputerUseDisplay &display : displays)
        if (display.isMain)
            flagged.append(display.displayId);
    if (flagged != QList<quint32> {mainDisplayId}) {
        VError e = VError::make(VError::Case::mainDisplayFlagMismatch, mainDisplayId);
        e.flagged = flagged;
        return e;
    }

    for (const ComputerUseDisplay &d : displays) {
        const quint32 id = d.displayId;
        if (!d.quartzBounds.isValid())
            return VError::make(VError::Case::invalidQuartzBounds, id);
        if (!d.appkitFrame.isValid())
            return VError::make(VError::Case::invalidAppKitFrame, id);
        if (!d.appkitVisibleFrame.isValid())
            return VError::make(VError::Case::invalidAppKitVisibleFrame, id);
        if (!std::isfinite(d.backingScaleFactor) || !(d.backingScaleFactor > 0))
            return VError::make(VError::Case::invalidBackingScale, id);
        if (d.pixelWidth < 1 || d.pixelHeight < 1)
            return VError::make(VError::Case::invalidPixelSize, id);
        if (!std::isfinite(d.rotationDegrees) || !(d.rotationDegrees >= 0)
            || !(d.rotationDegrees < kRotationBound))
            return VError::make(VError::Case::invalidRotation, id);
        if (!(std::abs(d.quartzBounds.width - d.appkitFrame.width) <= kTolerance)
            || !(std::abs(d.quartzBounds.height - d.appkitFrame.height) <= kTolerance))
            return VError::make(VError::Case::logicalSizeMismatch, id);
        if (d.mirrorMasterDisplayId
            && (*d.mirrorMasterDisplayId == id || !ids.contains(*d.mirrorMasterDisplayId))) {
            VError e = VError::make(VError::Case::invalidMirrorMaster, id);
            e.masterDisplayID = *d.mirrorMasterDisplayId;
            return e;
        }
    }
    return std::nullopt;
}

ComputerUseDisplayTopology ComputerUseDisplayTopology::fromJson(const Reader &r)
{
    ComputerUseDisplayTopology t;
    t.schemaVersion = r.int64(u"schema_version");
    t.topologyId = r.string(u"topology_id");
    t.helperBootId = r.string(u"helper_boot_id");
    t.generation = r.uint64(u"generation");
    t.capturedAt = r.string(u"captured_at");
    t.mainDisplayId = readUInt32(r, u"main_display_id");
    t.displays = readList<ComputerUseDisplay>(r, u"displays", &ComputerUseDisplay::fromJson);
    return t;
}

QByteArray ComputerUseDisplayTopology::toJson() const
{
    QList<QByteArray> items;
    for (const ComputerUseDisplay &display : displays)
        items.append(display.toJson());
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"topology_id", topologyId)
            .string(u"helper_boot_id", helperBootId)
            .uint64(u"generation", generation)
            .string(u"captured_at", capturedAt)
            .uint64(u"main_display_id", mainDisplayId)
            .raw(u"displays", writeList(items))
            .toJson();
}

// ---- Frame projection, image profile, error vectors

ComputerUseCoordinateFrameProjection ComputerUseCoordinateFrameProjection::fromJson(const Reader &r)
{
    ComputerUseCoordinateFrameProjection p;
    p.schemaVersion = r.int64(u"schema_version");
    p.frameId = r.string(u"frame_id");
    p.topologyRef = ComputerUseTopologyReference::fromJson(r.object(u"topology_ref"));
    p.scope = ComputerUseFrameScope::read(r, u"scope");
    p.actionable = r.boolean(u"actionable");
    p.displayId = readOptionalUInt32(r, u"display_id");
    p.capturedQuartzRect = ComputerUseQuartzGlobalRect::fromJson(r.object(u"captured_quartz_rect"));
    return p;
}

QByteArray ComputerUseCoordinateFrameProjection::toJson() const
{
    WireJsonObject out;
    out.int64(u"schema_version", schemaVersion)
            .string(u"frame_id", frameId)
            .raw(u"topology_ref", topologyRef.toJson())
            .string(u"scope", scope.rawValue())
            .boolean(u"actionable", actionable);
    if (displayId)
        out.uint64(u"display_id", *displayId);
    out.raw(u"captured_quartz_rect", capturedQuartzRect.toJson());
    return out.toJson();
}

std::optional<ComputerUseCoordinateImageProfileValidationError>
ComputerUseCoordinateImageProfile::validate() const
{
    using E = ComputerUseCoordinateImageProfileValidationError;
    if (maxEncodedBytes <= 0)
        return E {E::Case::nonPositiveMaxEncodedBytes, maxEncodedBytes, 0};
    if (maxEncodedBytes > universalWireSafeRawByteCap)
        return E {E::Case::exceedsUniversalWireSafeRawByteCap, maxEncodedBytes,
                  universalWireSafeRawByteCap};
    return std::nullopt;
}

ComputerUseCoordinateImageProfile ComputerUseCoordinateImageProfile::fromJson(const Reader &r)
{
    ComputerUseCoordinateImageProfile p;
    p.schemaVersion = r.int64(u"schema_version");
    p.id = r.string(u"id");
    p.version = r.int64(u"version");
    p.mediaType = r.string(u"media_type");
    p.maxEncodedBytes = r.int64(u"max_encoded_bytes");
    p.pixelOrigin = ComputerUsePixelOrigin::readOptional(r, u"pixel_origin");
    return p;
}

QByteArray ComputerUseCoordinateImageProfile::toJson() const
{
    WireJsonObject out;
    out.int64(u"schema_version", schemaVersion)
            .string(u"id", id)
            .int64(u"version", version)
            .string(u"media_type", mediaType)
            .int64(u"max_encoded_bytes", maxEncodedBytes);
    if (pixelOrigin)
        out.string(u"pixel_origin", pixelOrigin->rawValue());
    return out.toJson();
}

ComputerUseCoordinateMapErrorVector ComputerUseCoordinateMapErrorVector::fromJson(const Reader &r)
{
    ComputerUseCoordinateMapErrorVector v;
    v.name = r.string(u"name");
    v.frameFixture = r.string(u"frame_fixture");
    v.currentTopologyRef =
            ComputerUseTopologyReference::fromJson(r.object(u"current_topology_ref"));
    v.frameId = r.string(u"frame_id");
    v.x = r.number(u"x");
    v.y = r.number(u"y");
    v.expectedError = r.string(u"expected_error");
    return v;
}

QByteArray ComputerUseCoordinateMapErrorVector::toJson() const
{
    return WireJsonObject()
            .string(u"name", name)
            .string(u"frame_fixture", frameFixture)
            .raw(u"current_topology_ref", currentTopologyRef.toJson())
            .string(u"frame_id", frameId)
            .number(u"x", x)
            .number(u"y", y)
            .string(u"expected_error", expectedError)
            .toJson();
}

ComputerUseCoordinateMapErrorVectorSet
ComputerUseCoordinateMapErrorVectorSet::fromJson(const Reader &r)
{
    ComputerUseCoordinateMapErrorVectorSet s;
    s.schemaVersion = r.int64(u"schema_version");
    s.vectors = readList<ComputerUseCoordinateMapErrorVector>(
            r, u"vectors", &ComputerUseCoordinateMapErrorVector::fromJson);
    return s;
}

QByteArray ComputerUseCoordinateMapErrorVectorSet::toJson() const
{
    QList<QByteArray> items;
    for (const ComputerUseCoordinateMapErrorVector &vector : vectors)
        items.append(vector.toJson());
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .raw(u"vectors", writeList(items))
            .toJson();
}

// ---- Conversion

namespace ComputerUseCoordinateConverter {

Result appKitPoint(ComputerUseQuartzGlobalPoint point, quint32 displayID,
                   const ComputerUseTopologyReference &topologyRef,
                   const ComputerUseDisplayTopology &topology)
{
    const auto fail = [displayID](CError::Case kind) {
        CError e;
        e.kind = kind;
        e.displayID = displayID;
        return e;
    };
    if (topologyRef.topologyId != topology.topologyId
        || topologyRef.generation != topology.generation)
        return CError {};
    const ComputerUseDisplay *display = nullptr;
    for (const ComputerUseDisplay &d : topology.displays)
        if (d.displayId == displayID) {
            display = &d;
            break;
        }
    if (!display)
        return fail(CError::Case::displayNotFound);
    if (!display->isActive)
        return fail(CError::Case::displayInactive);
    if (!display->isOnline)
        return fail(CError::Case::displayOffline);
    if (display->isAsleep)
        return fail(CError::Case::displayAsleep);
    if (display->mirrorMasterDisplayId) {
        CError e = fail(CError::Case::mirrorFollower);
        e.masterDisplayID = *display->mirrorMasterDisplayId;
        return e;
    }
    if (!(std::abs(display->rotationDegrees) <= kTolerance)) {
        CError e = fail(CError::Case::unsupportedRotation);
        e.degrees = display->rotationDegrees;
        return e;
    }
    const ComputerUseQuartzGlobalRect &q = display->quartzBounds;
    if (!q.contains(point))
        return fail(CError::Case::pointOutsideDisplay);
    const ComputerUseAppKitGlobalRect &a = display->appkitFrame;
    const double x = (point.x - q.x) + a.x;
    const double y = (a.y + a.height) - (point.y - q.y);
    return ComputerUseAppKitGlobalPoint {x, y};
}

ValidatingResult appKitPointValidatingTopology(ComputerUseQuartzGlobalPoint point,
                                               quint32 displayID,
                                               const ComputerUseTopologyReference &topologyRef,
                                               const ComputerUseDisplayTopology &topology)
{
    if (const std::optional<VError> invalid = topology.validate())
        return *invalid;
    const Result result = appKitPoint(point, displayID, topologyRef, topology);
    if (const auto *converted = std::get_if<ComputerUseAppKitGlobalPoint>(&result))
        return *converted;
    return std::get<CError>(result);
}

} // namespace ComputerUseCoordinateConverter

} // namespace vantor
