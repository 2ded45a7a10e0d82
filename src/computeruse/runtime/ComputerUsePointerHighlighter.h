#pragma once

#include "computeruse/runtime/ComputerUseCursorArtwork.h"
#include "computeruse/runtime/PointerHighlightEventGate.h"
#include "engine/computeruse/ComputerUseDisplayTopology.h"
#include "engine/computeruse/ComputerUseTopologyState.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;
class QScreen;

namespace vantor {

// The agent's action label for an activity's action kind ("Click", "Move
// pointer", ...); "Working" without a kind, an unknown kind's own wire text.
QString computerUseActionLabel(const std::optional<ComputerUseActionKind> &kind);

// The screens in AppKit global points: the X11 root space with y flipped
// about the primary screen, whose bottom-left corner is the origin.
namespace ComputerUseScreenSpace {
// Qt's global coordinates of an AppKit point, and back.
QPointF qtPoint(const ComputerUseAppKitGlobalPoint &point);
ComputerUseAppKitGlobalPoint appKitPoint(QPointF qtGlobal);
// A screen's frame, AppKit rectangle as x, y (bottom-left), width, height.
QRectF appKitFrame(const QScreen &screen);
// The screen's test for a point in an unflipped rectangle: left and top
// edges inside (x from minX, y up to maxY), right and bottom edges outside.
bool contains(const QRectF &appKitFrame, const ComputerUseAppKitGlobalPoint &point);
} // namespace ComputerUseScreenSpace

// The application-wide pointer highlighter: a small cursor-shaped marker
// where the agent clicked, pressed or moved the pointer. It glides from the
// previous authoritative point in 14 steps with a short trail, pulses and
// fades, with a label naming the action and the application beside it. Two
// click-through panels that float above every window on every desktop and
// never take focus. Main thread only.
//
// One highlight at a time: every highlight that finds a screen, and every
// reset, moves the generation on; a running motion acts only while its
// generation is current, so a newer highlight or a reset supersedes it at
// once.
class ComputerUsePointerHighlighter : public QObject
{
    Q_OBJECT

public:
    struct Shown
    {
        PointerHighlightKind kind;
        std::optional<QString> statusText;
        // Where the marker was asked to land, in Qt's global coordinates.
        QPoint at;
        bool operator==(const Shown &) const = default;
    };

    // How many of the newest requests are kept.
    static constexpr qsizetype maxRecorded = 64;
    static constexpr int glideSteps = 14;
    static constexpr QSize highlightPanelSize {64, 64};
    static constexpr QSize statusPanelSize {190, 30};

    struct Environment
    {
        // The reduce-motion wish; default: the platform's appearance setting.
        std::function<bool()> reduceMotion;
        // Whether panels are made at all (off, tests record only).
        bool createsPanels = true;
    };

    explicit ComputerUsePointerHighlighter(QObject *parent = nullptr);
    ComputerUsePointerHighlighter(Environment environment, QObject *parent = nullptr);
    ~ComputerUsePointerHighlighter() override;

    // Created on first use on the GUI thread; lives until the process ends.
    static ComputerUsePointerHighlighter &shared();

    PointerHighlightEventGate &gate() { return m_gate; }

    // The agent's pointer for an activity of the engine, projected through
    // the topology state; activities without a highlight kind or position
    // change nothing, background ones hide everything.
    void highlightAuthoritative(const ComputerUseActivity &activity,
                                const ComputerUseTopologyState &topology);
    // A highlight of `kind` at `point` with an optional label; with
    // `followsMotion` it glides from the previous authoritative point.
    void show(PointerHighlightKind kind, const std::optional<QString> &statusText,
              bool followsMotion, const ComputerUseAppKitGlobalPoint &point);
    // Removes every highlight and empties the gate.
    void reset();

    // The kind an activity's phase and action ask for, if any.
    static std::optional<PointerHighlightKind> highlightKind(const ComputerUseActivity &activity);
    // "<action> · <application>".
    static QString statusText(const ComputerUseActivity &activity);
    // The activity record's identity: lease, action, phase, result, time.
    static QString authoritativeKey(const ComputerUseActivity &activity);
    // The screen holding `point`, else the primary, else the first; none
    // without screens.
    static QScreen *screen(const ComputerUseAppKitGlobalPoint &point);
    // The panels' origins (bottom-left, AppKit) for a marker at `point` on
    // a screen of `frame`; the status panel beside it, kept inside the screen.
    static QPointF highlightPanelOrigin(const QRectF &frame,
                                        const ComputerUseAppKitGlobalPoint &point);
    static QPointF statusPanelOrigin(const QRectF &frame,
                                     const ComputerUseAppKitGlobalPoint &point);

    const QList<Shown> &shown() const { return m_shown; }
    int resetCount() const { return m_resetCount; }
    quint64 generation() const { return m_generation; }
    bool hasRunningMotion() const { return m_motion != nullptr; }
    const std::optional<QString> &lastAuthoritativeKey() const { return m_lastAuthoritativeKey; }
    const std::optional<ComputerUseAppKitGlobalPoint> &lastAuthoritativePoint() const
    {
        return m_lastAuthoritativePoint;
    }
    QQuickWindow *highlightPanel() const { return m_panel; }
    QQuickWindow *statusPanel() const { return m_statusPanel; }

Q_SIGNALS:
    void highlightShown(const vantor::ComputerUsePointerHighlighter::Shown &shown);
    // A motion placed the marker (Qt global centre of the highlight panel).
    void markerMoved(QPoint centre);
    // A motion ended: after its hold, or superseded.
    void motionEnded();

private:
    class Motion;

    void place(const ComputerUseAppKitGlobalPoint &point, bool withStatus);
    void cancelMotion();
    QQuickWindow *makePanel(const char *qmlFile, QSize size);
    void orderOut(QQuickWindow *window);
    bool reduceMotion() const;

    Environment m_environment;
    PointerHighlightEventGate m_gate;
    QQmlEngine *m_engine = nullptr;
    QPointer<QQuickWindow> m_panel;
    QPointer<QQuickWindow> m_statusPanel;
    Motion *m_motion = nullptr;
    quint64 m_generation = 0;
    std::optional<QString> m_lastAuthoritativeKey;
    std::optional<ComputerUseAppKitGlobalPoint> m_lastAuthoritativePoint;
    QList<Shown> m_shown;
    int m_resetCount = 0;
};

} // namespace vantor
