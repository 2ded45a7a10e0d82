#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <optional>

namespace vantor::design {

// Motion tokens: durations in seconds and the animations built from them.
namespace VdMotion {

constexpr double hoverDuration = 0.14;
constexpr double controlDuration = 0.18;
constexpr double panelDuration = 0.22;

enum class Curve { easeOut, easeInOut };

struct Animation
{
    Curve curve;
    double duration;
    friend bool operator==(const Animation &, const Animation &) = default;
};

inline Animation hover()
{
    return {Curve::easeOut, hoverDuration};
}
inline Animation control()
{
    return {Curve::easeInOut, controlDuration};
}
inline Animation panel()
{
    return {Curve::easeInOut, panelDuration};
}

// No animation while the user asks for reduced motion; otherwise the
// animation unchanged (an absent one stays absent).
inline std::optional<Animation> respectingReduceMotion(std::optional<Animation> animation,
                                                       bool reduceMotion)
{
    if (reduceMotion)
        return std::nullopt;
    return animation;
}

} // namespace VdMotion

// Layout lengths in logical pixels.
namespace VdLayout {
constexpr double contentMaxWidth = 880;
constexpr double contentPadding = 40;
constexpr double sectionSpacing = 24;
constexpr double panelCornerRadius = 10;
} // namespace VdLayout

// The type scale: the system font at fixed sizes (logical pixels) and weights.
namespace VdFont {
const QFont &vdTimestamp();
const QFont &vdCaption();
const QFont &vdBody();
const QFont &vdLabel();
const QFont &vdAgentName();
const QFont &vdHeadline();
// The system font in regular / medium weight, built anew on every call.
QFont poppins(double size);
QFont poppinsMedium(double size);
} // namespace VdFont

// Registers the shipped Poppins faces with the font database for this process.
class PoppinsFont
{
public:
    PoppinsFont() = delete;

    // The family the faces register under.
    static constexpr QStringView family = u"Poppins";

    // The compiled-in face files, regular then medium.
    static QStringList faceFiles();
    // Registers the faces on the first call and answers how many were
    // registered; later calls do nothing and answer 0. A missing or unreadable
    // face is logged and skipped: the system font stands in for it. Once the
    // family is there it becomes the application's font. Does nothing before
    // the application object exists.
    static int registerIfNeeded();
    // From any thread, once the application object exists: registers the
    // faces, which registerIfNeeded then finds registered (waiting for a
    // registration under way). Setting up the font database and decoding
    // the faces take some 7 ms that the start can spend on another thread.
    static void registerFacesAhead();
    // Registers the given files as faces of `family`, each with the style
    // its file name ends in ("Poppins-Medium.woff": "Medium"); answers how
    // many were registered.
    static int registerFaces(const QStringList &files);
};

// The motion tokens for QML, with the desktop's reduce-motion wish.
class MotionTokens : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdMotion)
    QML_SINGLETON
    Q_PROPERTY(int hoverDuration READ hoverDurationMs CONSTANT)
    Q_PROPERTY(int controlDuration READ controlDurationMs CONSTANT)
    Q_PROPERTY(int panelDuration READ panelDurationMs CONSTANT)
    Q_PROPERTY(int hoverEasing READ easeOut CONSTANT)
    Q_PROPERTY(int controlEasing READ easeInOut CONSTANT)
    Q_PROPERTY(int panelEasing READ easeInOut CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    // -1 follows the desktop; 0 or 1 force reduced motion off or on in this
    // engine (the gallery's switch, tests).
    Q_PROPERTY(int reduceMotionOverride READ reduceMotionOverride WRITE setReduceMotionOverride
                       NOTIFY reduceMotionChanged)

public:
    explicit MotionTokens(QObject *parent = nullptr);

    int hoverDurationMs() const { return 140; }
    int controlDurationMs() const { return 180; }
    int panelDurationMs() const { return 220; }
    int easeOut() const;
    int easeInOut() const;
    bool reduceMotion() const;
    int reduceMotionOverride() const { return m_override; }
    void setReduceMotionOverride(int value);

    // `ms`, or 0 while motion is reduced.
    Q_INVOKABLE int duration(int ms) const { return reduceMotion() ? 0 : ms; }

Q_SIGNALS:
    void reduceMotionChanged();

private:
    int m_override = -1;
};

class LayoutTokens : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdLayout)
    QML_SINGLETON
    Q_PROPERTY(double contentMaxWidth READ contentMaxWidth CONSTANT)
    Q_PROPERTY(double contentPadding READ contentPadding CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(double panelCornerRadius READ panelCornerRadius CONSTANT)

public:
    using QObject::QObject;
    double contentMaxWidth() const { return VdLayout::contentMaxWidth; }
    double contentPadding() const { return VdLayout::contentPadding; }
    double sectionSpacing() const { return VdLayout::sectionSpacing; }
    double panelCornerRadius() const { return VdLayout::panelCornerRadius; }
};

class FontTokens : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdFont)
    QML_SINGLETON
    Q_PROPERTY(QFont vdTimestamp READ vdTimestamp CONSTANT)
    Q_PROPERTY(QFont vdCaption READ vdCaption CONSTANT)
    Q_PROPERTY(QFont vdBody READ vdBody CONSTANT)
    Q_PROPERTY(QFont vdLabel READ vdLabel CONSTANT)
    Q_PROPERTY(QFont vdAgentName READ vdAgentName CONSTANT)
    Q_PROPERTY(QFont vdHeadline READ vdHeadline CONSTANT)

public:
    using QObject::QObject;
    QFont vdTimestamp() const { return VdFont::vdTimestamp(); }
    QFont vdCaption() const { return VdFont::vdCaption(); }
    QFont vdBody() const { return VdFont::vdBody(); }
    QFont vdLabel() const { return VdFont::vdLabel(); }
    QFont vdAgentName() const { return VdFont::vdAgentName(); }
    QFont vdHeadline() const { return VdFont::vdHeadline(); }
    Q_INVOKABLE QFont poppins(double size) const { return VdFont::poppins(size); }
    Q_INVOKABLE QFont poppinsMedium(double size) const { return VdFont::poppinsMedium(size); }
};

} // namespace vantor::design
