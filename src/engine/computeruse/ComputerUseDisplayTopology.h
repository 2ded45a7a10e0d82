#pragma once

#include "core/Json.h"
#include "engine/computeruse/ComputerUseOpenEnums.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The engine helper's description of the displays while an agent operates
// the computer, and the two global coordinate spaces it uses, both in points:
//
// - Quartz global space: origin at the top-left corner of the main display,
//   y grows downward. Display bounds and the engine's pointer positions.
// - AppKit global space: origin at the bottom-left corner of the main
//   display, y grows upward. Display frames; the overlay windows are placed
//   from it.
//
// On this platform the Quartz space is the X11 root space moved so that the
// primary screen's top-left corner is the origin, and the AppKit space is the
// same space with y flipped about the primary screen.
//
// Reading checks shape and types only: required keys present and of their
// type, optional ones absent or null, unknown keys ignored, integers in range
// for their width. Whether a topology can be trusted is `validate()`'s call.

namespace vantor {

class WireJsonObject;

struct ComputerUseQuartzGlobalPoint
{
    double x = 0;
    double y = 0;
    bool isFinite() const;
    bool operator==(const ComputerUseQuartzGlobalPoint &) const = default;
};

struct ComputerUseAppKitGlobalPoint
{
    double x = 0;
    double y = 0;
    bool isFinite() const;
    bool operator==(const ComputerUseAppKitGlobalPoint &) const = default;
};

// x and y name the top-left corner.
struct ComputerUseQuartzGlobalRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    // Finite, with a positive width and height.
    bool isValid() const;
    // Left and top edges inside, right and bottom edges outside; a point that
    // is not finite is never inside.
    bool contains(const ComputerUseQuartzGlobalPoint &point) const;

    static ComputerUseQuartzGlobalRect fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseQuartzGlobalRect &) const = default;
};

// x and y name the bottom-left corner.
struct ComputerUseAppKitGlobalRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isValid() const;

    static ComputerUseAppKitGlobalRect fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseAppKitGlobalRect &) const = default;
};

// One topology at one generation.
struct ComputerUseTopologyReference
{
    QString topologyId;
    quint64 generation = 0;

    static ComputerUseTopologyReference fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseTopologyReference &) const = default;
};

struct ComputerUseDisplay
{
    quint32 displayId = 0; // 0 is never a valid display
    bool isMain = false;
    bool isBuiltin = false;
    bool isActive = false;
    bool isOnline = false;
    bool isAsleep = false;
    ComputerUseQuartzGlobalRect quartzBounds;
    ComputerUseAppKitGlobalRect appkitFrame;
    // The part not covered by panels and the taskbar.
    ComputerUseAppKitGlobalRect appkitVisibleFrame;
    double backingScaleFactor = 1;
    qint64 pixelWidth = 0;
    qint64 pixelHeight = 0;
    double rotationDegrees = 0;
    std::optional<quint32> mirrorMasterDisplayId;

    static ComputerUseDisplay fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseDisplay &) const = default;
};

struct ComputerUseDisplayTopologyValidationError
{
    enum class Case {
        unsupportedSchemaVersion,
        emptyTopologyID,
        emptyHelperBootID,
        nonPositiveGeneration,
        invalidCapturedAt,
        noDisplays,
        invalidMainDisplayID,
        invalidDisplayID,
        duplicateDisplayID,
        missingMainDisplay,
        mainDisplayFlagMismatch,
        invalidQuartzBounds,
        invalidAppKitFrame,
        invalidAppKitVisibleFrame,
        invalidBackingScale,
        invalidPixelSize,
        invalidRotation,
        logicalSizeMismatch,
        invalidMirrorMaster,
    };
    Case kind = Case::noDisplays;
    // unsupportedSchemaVersion: the version.
    qint64 schemaVersion = 0;
    // The display the error names (for mainDisplayFlagMismatch the expected
    // main display, for invalidMainDisplayID the main id).
    quint32 displayID = 0;
    // invalidMirrorMaster.
    quint32 masterDisplayID = 0;
    // mainDisplayFlagMismatch: every display flagged main, in display order.
    QList<quint32> flagged;

    static ComputerUseDisplayTopologyValidationError make(Case kind, quint32 displayID = 0);
    bool operator==(const ComputerUseDisplayTopologyValidationError &) const = default;
    // For logs and test failures, e.g. "duplicateDisplayID(5)".
    QString description() const;
};

// Thrown by the engine's topology route for a topology that fails validation.
class ComputerUseDisplayTopologyInvalid : public Error
{
public:
    explicit ComputerUseDisplayTopologyInvalid(ComputerUseDisplayTopologyValidationError error)
        : Error(QStringLiteral("invalid display topology: ") + error.description())
        , m_error(std::move(error))
    {
    }
    const ComputerUseDisplayTopologyValidationError &error() const { return m_error; }

private:
    ComputerUseDisplayTopologyValidationError m_error;
};

struct ComputerUseCoordinateConversionError
{
    enum class Case {
        staleTopology,
        displayNotFound,
        displayInactive,
        displayOffline,
        displayAsleep,
        mirrorFollower,
        unsupportedRotation,
        pointOutsideDisplay,
    };
    Case kind = Case::staleTopology;
    quint32 displayID = 0;
    quint32 masterDisplayID = 0; // mirrorFollower
    double degrees = 0;          // unsupportedRotation

    bool operator==(const ComputerUseCoordinateConversionError &) const = default;
    QString description() const;
};

struct ComputerUseDisplayTopology
{
    qint64 schemaVersion = 1;
    QString topologyId;
    QString helperBootId;
    quint64 generation = 0;
    QString capturedAt; // RFC 3339, parsed by validation
    quint32 mainDisplayId = 0;
    QList<ComputerUseDisplay> displays;

    ComputerUseTopologyReference reference() const { return {topologyId, generation}; }

    // The first failure in rule order, or nothing for a topology that can be
    // trusted. Pure.
    std::optional<ComputerUseDisplayTopologyValidationError> validate() const;

    static ComputerUseDisplayTopology fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseDisplayTopology &) const = default;
};

// What a captured frame shows.
namespace computeruse_detail {
struct FrameScope
{
    enum class Case { Display, Window, Region, Dadeziz, Overview, Unknown };
    static constexpr std::array kWireTexts {"display"sv, "window"sv, "region"sv, "dadeziz"sv,
                                            "overview"sv};
};
struct PixelOrigin
{
    enum class Case { TopLeftPixelCenters, Unknown };
    static constexpr std::array kWireTexts {"top_left_pixel_centers"sv};
};
} // namespace computeruse_detail

using ComputerUseFrameScope = ComputerUseOpenStringEnum<computeruse_detail::FrameScope>;
using ComputerUsePixelOrigin = ComputerUseOpenStringEnum<computeruse_detail::PixelOrigin>;

// How one captured frame relates to the display topology.
struct ComputerUseCoordinateFrameProjection
{
    qint64 schemaVersion = 1;
    QString frameId;
    ComputerUseTopologyReference topologyRef;
    ComputerUseFrameScope scope = ComputerUseFrameScope::Case::Display;
    bool actionable = false;
    std::optional<quint32> displayId;
    ComputerUseQuartzGlobalRect capturedQuartzRect;

    static ComputerUseCoordinateFrameProjection fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseCoordinateFrameProjection &) const = default;
};

struct ComputerUseCoordinateImageProfileValidationError
{
    enum class Case { nonPositiveMaxEncodedBytes, exceedsUniversalWireSafeRawByteCap };
    Case kind = Case::nonPositiveMaxEncodedBytes;
    qint64 actual = 0;
    qint64 maximum = 0; // exceedsUniversalWireSafeRawByteCap
    bool operator==(const ComputerUseCoordinateImageProfileValidationError &) const = default;
};

// The encoding profile of images whose pixel coordinates are mapped.
struct ComputerUseCoordinateImageProfile
{
    static constexpr qint64 universalWireSafeRawByteCap = 3'929'088; // 0x3BF400

    qint64 schemaVersion = 1;
    QString id;
    qint64 version = 0;
    QString mediaType;
    qint64 maxEncodedBytes = 0;
    std::optional<ComputerUsePixelOrigin> pixelOrigin;

    // Looks at maxEncodedBytes only.
    std::optional<ComputerUseCoordinateImageProfileValidationError> validate() const;

    static ComputerUseCoordinateImageProfile fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseCoordinateImageProfile &) const = default;
};

// Mapping (x, y) of frame `frameId` of `frameFixture` while
// `currentTopologyRef` is current must fail with `expectedError`.
struct ComputerUseCoordinateMapErrorVector
{
    QString name;
    QString frameFixture;
    ComputerUseTopologyReference currentTopologyRef;
    QString frameId;
    double x = 0;
    double y = 0;
    QString expectedError;

    static ComputerUseCoordinateMapErrorVector fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseCoordinateMapErrorVector &) const = default;
};

struct ComputerUseCoordinateMapErrorVectorSet
{
    qint64 schemaVersion = 1;
    QList<ComputerUseCoordinateMapErrorVector> vectors;

    static ComputerUseCoordinateMapErrorVectorSet fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseCoordinateMapErrorVectorSet &) const = default;
};

// Quartz points on one display into AppKit points at the same place on the
// screen, refusing every doubtful case. Stateless.
namespace ComputerUseCoordinateConverter {

using Result = std::variant<ComputerUseAppKitGlobalPoint, ComputerUseCoordinateConversionError>;
using ValidatingResult =
        std::variant<ComputerUseAppKitGlobalPoint, ComputerUseCoordinateConversionError,
                     ComputerUseDisplayTopologyValidationError>;

// `topology` must have passed validation.
Result appKitPoint(ComputerUseQuartzGlobalPoint point, quint32 displayID,
                   const ComputerUseTopologyReference &topologyRef,
                   const ComputerUseDisplayTopology &topology);
// Validation first; its error wins over any conversion error.
ValidatingResult appKitPointValidatingTopology(ComputerUseQuartzGlobalPoint point,
                                               quint32 displayID,
                                               const ComputerUseTopologyReference &topologyRef,
                                               const ComputerUseDisplayTopology &topology);

} // namespace ComputerUseCoordinateConverter

} // namespace vantor
