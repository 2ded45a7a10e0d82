#pragma once

#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/computeruse/ComputerUseDisplayTopology.h"
#include "engine/computeruse/ComputerUsePreviewFrame.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class QQmlEngine;
class QQuickWindow;

namespace vantor {

class ComputerUseControlRuntime;
class ComputerUseDecisionWaiting;
class ComputerUsePreviewImages;

// What one installed picture of the live preview shows: the runtime's
// activity for the frame's lease, the frame and its decoded image. The
// preview card binds to it; a new revision of the same picture installs a
// new one in the same card, so the card's pointer glides on.
class ComputerUsePreviewPanelView : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("computeruse/runtime/ComputerUseControlRuntime.h")
    Q_PROPERTY(vantor::ComputerUseControlRuntime *runtime READ runtime CONSTANT)
    // False when the store presents no active activity of the frame's lease:
    // the card then shows nothing.
    Q_PROPERTY(bool hasActivity READ hasActivity NOTIFY activityChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY activityChanged)
    Q_PROPERTY(bool showsBackground READ showsBackground NOTIFY activityChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY activityChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY activityChanged)
    Q_PROPERTY(QUrl imageSource READ imageSource CONSTANT)
    Q_PROPERTY(double frameWidth READ frameWidth CONSTANT)
    Q_PROPERTY(double frameHeight READ frameHeight CONSTANT)
    Q_PROPERTY(bool hasCursor READ hasCursor CONSTANT)
    Q_PROPERTY(quint64 revision READ revision CONSTANT)
    // The desktop's reduce-motion setting, for the pointer's glide.
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)

public:
    ComputerUsePreviewPanelView(ComputerUseControlRuntime *runtime, ComputerUsePreviewFrame frame,
                                QImage image, QUrl imageSource, QObject *parent = nullptr);

    ComputerUseControlRuntime *runtime() const;
    const ComputerUsePreviewFrame &frame() const { return m_frame; }
    const QImage &image() const { return m_image; }
    std::optional<ComputerUseActivity> activity() const;
    bool hasActivity() const { return activity().has_value(); }
    QString appName() const;
    bool showsBackground() const;
    QString statusText() const;
    // From the activity as it is now: an engine that pauses the lease stops
    // sending pictures, so the last one's view must still turn Pause into
    // Resume.
    bool isPaused() const;
    QUrl imageSource() const { return m_imageSource; }
    double frameWidth() const { return double(m_frame.width()); }
    double frameHeight() const { return double(m_frame.height()); }
    bool hasCursor() const { return m_frame.cursor().has_value(); }
    quint64 revision() const { return m_frame.revision(); }
    bool reduceMotion() const;

    // The image's rectangle fitted into an area of `width` x `height`,
    // centred; empty at the origin when any size is not positive.
    static QRectF imageRect(double frameWidth, double frameHeight, double width, double height);
    Q_INVOKABLE QRectF imageRectIn(double width, double height) const;
    // Where the pointer's glyph goes in such an area.
    Q_INVOKABLE QPointF cursorTargetIn(double width, double height) const;
    // The hide button: withholds the preview of the runtime's current frame.
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void activityChanged();

private:
    QPointer<ComputerUseControlRuntime> m_runtime;
    ComputerUsePreviewFrame m_frame;
    QImage m_image;
    QUrl m_imageSource;
};

// The live preview panel: a small floating window in the bottom-right
// corner of a display with the engine's latest picture of work the agent
// does out of the user's sight, and the controls to pause, take over or stop
// it. It fetches nothing: it follows the runtime's visible frame, the
// activity store's presentation and the topology, bringing the panel in
// line with them once per burst of changes. A picture is decoded once per
// lease and frame id; a new revision of it only installs a new view.
class ComputerUsePreviewPanelController : public QObject
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 328;
    static constexpr int panelHeight = 248;
    static constexpr double cornerInset = 18;
    static constexpr int cornerRadius = 14;

    struct Environment
    {
        // False in tests that only follow the state: no window is made.
        bool createsPanels = true;
    };

    explicit ComputerUsePreviewPanelController(ComputerUseControlRuntime *runtime,
                                               QObject *parent = nullptr);
    ComputerUsePreviewPanelController(ComputerUseControlRuntime *runtime, Environment environment,
                                      QObject *parent = nullptr);
    ~ComputerUsePreviewPanelController() override;

    // The display the panel goes to: among the displays that are active,
    // online, awake and have a usable visible frame, by id, the preferred
    // one, else the fallback, else the main display, else the first.
    static std::optional<std::pair<quint32, ComputerUseAppKitGlobalRect>>
    previewDisplay(std::optional<quint32> preferred, std::optional<quint32> fallback,
                   const ComputerUseDisplayTopology &topology);

    // Brings the panel in line with the inputs.
    void update();
    // A decision that waits out of sight: the card says so and brings its
    // window back.
    void setDecisionWaiting(ComputerUseDecisionWaiting *decision);
    // The person moved the panel (dragged its header, or moved it as the
    // desktop lets them move any window): it stays where they put it (kept
    // on the screen), also for the next lease and when it is shown again
    // after it was hidden, rather than going back to its corner.
    bool placedByPerson() const { return m_personsPlace.has_value(); }

    QQuickWindow *panel() const { return m_panel; }
    ComputerUsePreviewPanelView *view() const { return m_view; }
    bool hasHostView() const { return m_hostInstalled; }
    const std::optional<QString> &displayedFrameID() const { return m_displayedFrameID; }
    const std::optional<QString> &displayedLeaseID() const { return m_displayedLeaseID; }
    const std::optional<QImage> &displayedImage() const { return m_displayedImage; }
    const std::optional<QString> &placementLeaseID() const { return m_placementLeaseID; }
    const std::optional<quint32> &pinnedDisplayID() const { return m_pinnedDisplayID; }
    const std::optional<quint64> &previewRevision() const { return m_previewRevision; }
    int imageDecodeCount() const { return m_imageDecodeCount; }
    int rootViewUpdateCount() const { return m_rootViewUpdateCount; }
    // Updates run, the one at creation included.
    int updateCount() const { return m_updateCount; }
    // Host views made (a new picture), for tests.
    int hostViewCount() const { return m_hostViewCount; }

Q_SIGNALS:
    void updated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trackInputs();
    void inputsDidChange();
    void hide();
    bool ensurePanel();
    std::optional<QImage> decode(const ComputerUsePreviewFrame &frame);
    void install(const ComputerUsePreviewFrame &frame, const QImage &image, bool newHost);
    void positionPanel(const ComputerUseActivity &activity);
    static QPoint keptOnScreen(const QRect &frame);
    void takePersonsPlace();
    void askPosition(const QPoint &position);
    void panelMoved();

    QPointer<ComputerUseControlRuntime> m_runtime;
    Environment m_environment;
    QQmlEngine *m_engine = nullptr;
    // Owned by the engine.
    ComputerUsePreviewImages *m_images = nullptr;
    QPointer<QQuickWindow> m_panel;
    QPointer<ComputerUsePreviewPanelView> m_view;
    bool m_hostInstalled = false;
    std::optional<QString> m_displayedFrameID;
    std::optional<QString> m_displayedLeaseID;
    std::optional<QImage> m_displayedImage;
    std::optional<QString> m_placementLeaseID;
    std::optional<quint32> m_pinnedDisplayID;
    std::optional<quint64> m_previewRevision;
    int m_imageDecodeCount = 0;
    int m_rootViewUpdateCount = 0;
    int m_updateCount = 0;
    int m_hostViewCount = 0;
    bool m_updateQueued = false;
    QPointer<ComputerUseDecisionWaiting> m_decision;
    // Where the person put the panel, the last time they moved it.
    std::optional<QPoint> m_personsPlace;
    // Where the controller last asked for the panel, whether the window
    // system's answer (the panel there, or where the window manager put it
    // instead) is still to come, and where the panel was last reported. A
    // move reported otherwise is the person's.
    std::optional<QPoint> m_askedAt;
    bool m_answerAwaited = false;
    std::optional<QPoint> m_lastReported;
    // Shown since its place was asked for: the first exposure confirms it.
    bool m_placeToConfirm = false;
};

} // namespace vantor
