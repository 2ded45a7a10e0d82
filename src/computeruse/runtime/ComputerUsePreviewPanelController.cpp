#include "computeruse/runtime/ComputerUsePreviewPanelController.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUseCursorArtwork.h"
#include "computeruse/runtime/ComputerUseDecisionWaiting.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "platform/Appearance.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <limits>

VANTOR_DEFINE_LOG(lcPreviewPanel, "computeruse.preview")

namespace vantor {

namespace {

constexpr char kImageProviderID[] = "computeruse-preview";
constexpr char kCursorImageID[] = "cursor";

QString imageID(const QString &leaseID, const QString &frameID)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(leaseID)) + u'/'
            + QString::fromLatin1(QUrl::toPercentEncoding(frameID));
}

bool previewsInBackground(const ComputerUseActivity &activity)
{
    return activity.executionLane
            && (*activity.executionLane == ComputerUseExecutionLane::Case::BackgroundSemantic
                || *activity.executionLane == ComputerUseExecutionLane::Case::BackgroundKeyboard);
}

} // namespace

// The decoded image on screen and the pointer's glyph, served to the card by
// id; nothing else is kept.
class ComputerUsePreviewImages : public QQuickImageProvider
{
public:
    ComputerUsePreviewImages()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    void setImage(const QString &id, const QImage &image)
    {
        m_id = id;
        m_image = image;
    }
    void clear()
    {
        m_id.clear();
        m_image = QImage();
    }
    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        QImage image;
        if (id == QLatin1StringView(kCursorImageID)) {
            const double side = requested.width() > 0 ? requested.width() : 22;
            image = computerUseCursorImage(
                    false, side, side, 4,
                    qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                            ? qGuiApp->devicePixelRatio()
                            : 1.0);
        } else if (id == m_id) {
            image = m_image;
        }
        if (size)
            *size = image.size();
        return image;
    }

private:
    QString m_id;
    QImage m_image;
};

// ---- The view of one picture

ComputerUsePreviewPanelView::ComputerUsePreviewPanelView(ComputerUseControlRuntime *runtime,
                                                         ComputerUsePreviewFrame frame,
                                                         QImage image, QUrl imageSource,
                                                         QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_frame(std::move(frame))
    , m_image(std::move(image))
    , m_imageSource(std::move(imageSource))
{
    if (runtime)
        connect(&runtime->activityStore(), &ComputerUseActivityStore::presentationChanged, this,
                &ComputerUsePreviewPanelView::activityChanged);
}

ComputerUseControlRuntime *ComputerUsePreviewPanelView::runtime() const
{
    return m_runtime;
}

std::optional<ComputerUseActivity> ComputerUsePreviewPanelView::activity() const
{
    if (!m_runtime)
        return std::nullopt;
    ComputerUseActivityPresentation presentation = m_runtime->activityStore().presentation();
    if (presentation.kind != ComputerUseActivityPresentation::Case::active || !presentation.activity
        || presentation.activity->leaseId != m_frame.leaseID())
        return std::nullopt;
    return std::move(presentation.activity);
}

QString ComputerUsePreviewPanelView::appName() const
{
    const std::optional<ComputerUseActivity> a = activity();
    if (a && a->targetAppName && !a->targetAppName->isEmpty())
        return *a->targetAppName;
    //% "Unknown app"
    return qtTrId("Unknown app");
}

bool ComputerUsePreviewPanelView::isPaused() const
{
    const std::optional<ComputerUseActivity> a = activity();
    return a && a->leaseState == ComputerUseLeaseState::Case::Paused;
}

bool ComputerUsePreviewPanelView::showsBackground() const
{
    const std::optional<ComputerUseActivity> a = activity();
    return a && previewsInBackground(*a);
}

QString ComputerUsePreviewPanelView::statusText() const
{
    const std::optional<ComputerUseActivity> a = activity();
    return computerUseActionLabel(a ? a->actionKind : std::nullopt);
}

bool ComputerUsePreviewPanelView::reduceMotion() const
{
    return platform::Appearance::shared().reduceMotion();
}

QRectF ComputerUsePreviewPanelView::imageRect(double frameWidth, double frameHeight, double width,
                                              double height)
{
    if (!(frameWidth > 0) || !(frameHeight > 0) || !(width > 0) || !(height > 0))
        return {};
    const double scale = std::min(width / frameWidth, height / frameHeight);
    const double w = frameWidth * scale;
    const double h = frameHeight * scale;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

QRectF ComputerUsePreviewPanelView::imageRectIn(double width, double height) const
{
    return imageRect(frameWidth(), frameHeight(), width, height);
}

QPointF ComputerUsePreviewPanelView::cursorTargetIn(double width, double height) const
{
    const QRectF rect = imageRectIn(width, height);
    if (!m_frame.cursor())
        return rect.topLeft();
    return {rect.x() + rect.width() * m_frame.cursor()->x(),
            rect.y() + rect.height() * m_frame.cursor()->y()};
}

void ComputerUsePreviewPanelView::hide()
{
    if (!m_runtime)
        return;
    const std::optional<ComputerUsePreviewFrame> &held = m_runtime->previewFrame();
    m_runtime->setPreviewDismissedLeaseID(held ? std::optional(held->leaseID()) : std::nullopt);
}

// ---- The controller

ComputerUsePreviewPanelController::ComputerUsePreviewPanelController(
        ComputerUseControlRuntime *runtime, QObject *parent)
    : ComputerUsePreviewPanelController(runtime, Environment {}, parent)
{
}

ComputerUsePreviewPanelController::ComputerUsePreviewPanelController(
        ComputerUseControlRuntime *runtime, Environment environment, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_environment(environment)
{
    trackInputs();
    update();
}

ComputerUsePreviewPanelController::~ComputerUsePreviewPanelController()
{
    delete m_panel;
}

std::optional<std::pair<quint32, ComputerUseAppKitGlobalRect>>
ComputerUsePreviewPanelController::previewDisplay(std::optional<quint32> preferred,
                                                  std::optional<quint32> fallback,
                                                  const ComputerUseDisplayTopology &topology)
{
    QList<const ComputerUseDisplay *> eligible;
    for (const ComputerUseDisplay &display : topology.displays)
        if (display.isActive && display.isOnline && !display.isAsleep
            && display.appkitVisibleFrame.isValid())
            eligible.append(&display);
    std::stable_sort(eligible.begin(), eligible.end(),
                     [](const ComputerUseDisplay *a, const ComputerUseDisplay *b) {
                         return a->displayId < b->displayId;
                     });
    if (eligible.isEmpty())
        return std::nullopt;
    for (const std::optional<quint32> &wanted :
         {preferred, fallback, std::optional<quint32>(topology.mainDisplayId)}) {
        if (!wanted)
            continue;
        for (const ComputerUseDisplay *display : std::as_const(eligible))
            if (display->displayId == *wanted)
                return std::pair(display->displayId, display->appkitVisibleFrame);
    }
    return std::pair(eligible.first()->displayId, eligible.first()->appkitVisibleFrame);
}

void ComputerUsePreviewPanelController::setDecisionWaiting(ComputerUseDecisionWaiting *decision)
{
    m_decision = decision;
    if (m_panel)
        m_panel->setProperty("decision", QVariant::fromValue<QObject *>(decision));
}

void ComputerUsePreviewPanelController::trackInputs()
{
    if (!m_runtime)
        return;
    // Every input's change notification leads to one queued update, however
    // many arrive before it runs.
    connect(m_runtime, &ComputerUseControlRuntime::previewChanged, this,
            &ComputerUsePreviewPanelController::inputsDidChange);
    connect(m_runtime, &ComputerUseControlRuntime::topologyStateChanged, this,
            &ComputerUsePreviewPanelController::inputsDidChange);
    connect(&m_runtime->activityStore(), &ComputerUseActivityStore::presentationChanged, this,
            &ComputerUsePreviewPanelController::inputsDidChange);
}

void ComputerUsePreviewPanelController::inputsDidChange()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_updateQueued = false;
                update();
            },
            Qt::QueuedConnection);
}

void ComputerUsePreviewPanelController::update()
{
    ++m_updateCount;
    if (!m_runtime) {
        hide();
        Q_EMIT updated();
        return;
    }
    const std::optional<ComputerUsePreviewFrame> frame = m_runtime->visiblePreviewFrame();
    const ComputerUseActivityPresentation presentation = m_runtime->activityStore().presentation();
    if (!frame || presentation.kind != ComputerUseActivityPresentation::Case::active
        || !presentation.activity || presentation.activity->leaseId != frame->leaseID()) {
        hide();
        Q_EMIT updated();
        return;
    }
    ensurePanel();

    const bool newPicture = m_displayedLeaseID != frame->leaseID()
            || m_displayedFrameID != frame->frameID() || !m_hostInstalled;
    if (newPicture) {
        const std::optional<QImage> image = decode(*frame);
        if (!image) {
            Q_EMIT updated();
            return;
        }
        install(*frame, *image, true);
    } else if (m_previewRevision != frame->revision()) {
        std::optional<QImage> image = m_displayedImage;
        if (!image)
            image = decode(*frame);
        if (!image) {
            Q_EMIT updated();
            return;
        }
        install(*frame, *image, false);
    }
    positionPanel(*presentation.activity);
    if (m_panel && !m_panel->isVisible()) {
        // Shown without activating the application.
        m_placeToConfirm = true;
        m_panel->show();
    }
    Q_EMIT updated();
}

std::optional<QImage>
ComputerUsePreviewPanelController::decode(const ComputerUsePreviewFrame &frame)
{
    ++m_imageDecodeCount;
    QImage image = QImage::fromData(frame.data());
    if (!image.isNull())
        return image;
    qCInfo(lcPreviewPanel) << "a preview image did not decode";
    if (m_panel)
        m_panel->hide();
    m_displayedFrameID.reset();
    m_displayedLeaseID.reset();
    m_displayedImage.reset();
    m_previewRevision.reset();
    return std::nullopt;
}

void ComputerUsePreviewPanelController::install(const ComputerUsePreviewFrame &frame,
                                                const QImage &image, bool newHost)
{
    const QString id = imageID(frame.leaseID(), frame.frameID());
    if (m_images)
        m_images->setImage(id, image);
    const QUrl source(QStringLiteral("image://%1/%2").arg(QLatin1StringView(kImageProviderID), id));
    auto *view = new ComputerUsePreviewPanelView(m_runtime, frame, image, source, this);
    ComputerUsePreviewPanelView *previous = m_view;
    m_view = view;
    if (m_panel) {
        m_panel->setProperty("view", QVariant::fromValue<QObject *>(view));
        if (newHost)
            QMetaObject::invokeMethod(m_panel, "installHost");
    }
    if (previous)
        previous->deleteLater();
    if (newHost) {
        m_hostInstalled = true;
        ++m_hostViewCount;
    }
    m_displayedFrameID = frame.frameID();
    m_displayedLeaseID = frame.leaseID();
    m_displayedImage = image;
    m_previewRevision = frame.revision();
    ++m_rootViewUpdateCount;
}

bool ComputerUsePreviewPanelController::ensurePanel()
{
    if (m_panel || !m_environment.createsPanels)
        return m_panel;
    if (!m_engine) {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_images = new ComputerUsePreviewImages;
        m_engine->addImageProvider(QLatin1StringView(kImageProviderID), m_images);
    }
    QQmlComponent component(
            m_engine,
            QUrl(QStringLiteral(
                    "qrc:/Vantor/ComputerUse/runtime/qml/ComputerUsePreviewPanel.qml")));
    QObject *made = component.isReady() ? component.create() : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcPreviewPanel) << "the preview panel could not be made:"
                                  << component.errorString();
        delete made;
        return false;
    }
    // Floats above every window on every desktop. Shown, it leaves the
    // keyboard where it was (the app the agent works in keeps it); it takes
    // the keyboard only when the person gives it (a click, the window
    // manager's focus keys), and then Tab walks its buttons.
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setProperty("_q_showWithoutActivating", true);
    window->setColor(Qt::transparent);
    window->resize(panelWidth, panelHeight);
    window->setProperty("decision", QVariant::fromValue<QObject *>(m_decision.data()));
    window->create();
    platform::keepAboveOnEveryDesktop(*window);
    // The card's rounded corners, also where no compositor draws the
    // transparent ones.
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (visible)
            platform::cutToRoundedCorners(*window, cornerRadius);
    });
    window->installEventFilter(this);
    connect(window, &QWindow::xChanged, this, &ComputerUsePreviewPanelController::panelMoved);
    connect(window, &QWindow::yChanged, this, &ComputerUsePreviewPanelController::panelMoved);
    m_panel = window;
    return true;
}

void ComputerUsePreviewPanelController::hide()
{
    if (m_panel)
        m_panel->hide();
    m_displayedFrameID.reset();
    m_displayedLeaseID.reset();
    m_displayedImage.reset();
    m_previewRevision.reset();
    // The placement lasts while its lease stays active: a preview hidden
    // and shown again comes back on the same display.
    const ComputerUseActivityPresentation presentation = m_runtime
            ? m_runtime->activityStore().presentation()
            : ComputerUseActivityPresentation::idle();
    const bool active = presentation.kind == ComputerUseActivityPresentation::Case::active
            && presentation.activity;
    if (active && m_placementLeaseID == presentation.activity->leaseId)
        return;
    m_placementLeaseID.reset();
    m_pinnedDisplayID.reset();
}

void ComputerUsePreviewPanelController::positionPanel(const ComputerUseActivity &activity)
{
    if (m_placementLeaseID != activity.leaseId) {
        m_placementLeaseID = activity.leaseId;
        m_pinnedDisplayID.reset();
    }
    // Moved away by the person: it stays where they put it, kept on the
    // screen, instead of going back to its corner over what they work on,
    // for this lease and the next ones, hidden and shown again. The place is
    // asked for again each time, so that the panel shown afresh (whose place
    // the window system reports only once it is framed) comes back there.
    takePersonsPlace();
    if (m_personsPlace) {
        if (m_panel)
            askPosition(keptOnScreen(QRect(*m_personsPlace, m_panel->size())));
        return;
    }
    const ComputerUseTopologyState &topologyState = m_runtime->topologyState();
    std::optional<std::pair<quint32, ComputerUseAppKitGlobalRect>> chosen;
    if (!topologyState.isInvalidated() && topologyState.currentTopology())
        chosen = previewDisplay(m_pinnedDisplayID,
                                activity.pointer ? std::optional(activity.pointer->displayId)
                                                 : std::nullopt,
                                *topologyState.currentTopology());
    const double width = m_panel ? m_panel->width() : panelWidth;
    const double height = m_panel ? m_panel->height() : panelHeight;
    QPointF topLeft;
    if (chosen) {
        m_pinnedDisplayID = chosen->first;
        const ComputerUseAppKitGlobalRect &area = chosen->second;
        // AppKit's origin is the primary screen's bottom left, y up.
        const ComputerUseAppKitGlobalPoint origin {area.x + area.width - width - cornerInset,
                                                   area.y + cornerInset};
        topLeft = ComputerUseScreenSpace::qtPoint({origin.x, origin.y + height});
    } else {
        // Pinned to a display the topology can no longer vouch for: stay put.
        if (m_pinnedDisplayID)
            return;
        const QScreen *primary = QGuiApplication::primaryScreen();
        if (!primary)
            return;
        const QRect area = primary->availableGeometry();
        topLeft = {area.x() + area.width() - width - cornerInset,
                   area.y() + area.height() - height - cornerInset};
    }
    if (m_panel)
        askPosition(keptOnScreen(QRect(topLeft.toPoint(), QSize(int(width), int(height)))));
}

void ComputerUsePreviewPanelController::takePersonsPlace()
{
    // The header's drag moves the window from QML and says so.
    if (!m_panel || !m_panel->property("movedByPerson").toBool())
        return;
    m_panel->setProperty("movedByPerson", false);
    m_personsPlace = m_panel->position();
}

void ComputerUsePreviewPanelController::askPosition(const QPoint &position)
{
    // Asked before the panel moves: a window system that moves it at once
    // reports the move from within setPosition.
    m_askedAt = position;
    m_answerAwaited = m_panel->position() != position;
    m_panel->setPosition(position);
}

bool ComputerUsePreviewPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == m_panel && m_placeToConfirm
        && m_panel->isExposed()) {
        // Framed by a reparenting window manager, a panel placed while hidden
        // is where it was asked, but the toolkit holds the place inside the
        // frame (the screen's corner) until a place is asked for again: a
        // drag of its header jumped there, a screen reader read it there.
        m_placeToConfirm = false;
        if (m_askedAt && m_panel->position() != *m_askedAt)
            askPosition(*m_askedAt);
    }
    return QObject::eventFilter(watched, event);
}

void ComputerUsePreviewPanelController::panelMoved()
{
    if (!m_panel)
        return;
    const QPoint now = m_panel->position();
    // Its x and its y are reported apart, each with the whole new place.
    if (m_lastReported == now)
        return;
    m_lastReported = now;
    // A hidden panel is where the window system last had it, not where the
    // controller asked: the answer comes as it is shown.
    if (!m_panel->isVisible())
        return;
    const bool whereAsked = m_askedAt && (now - *m_askedAt).manhattanLength() <= 2;
    if (whereAsked || m_answerAwaited) {
        m_answerAwaited = false;
        return;
    }
    // Neither the controller nor the answer to it: the desktop's own move
    // (Alt and a drag, its keys), or the header dragged.
    if (m_placementLeaseID)
        m_personsPlace = now;
}

QPoint ComputerUsePreviewPanelController::keptOnScreen(const QRect &frame)
{
    // The engine's topology is its picture of the displays, which can be
    // larger than the screen the window system gives us: the whole panel,
    // Stop included, stays on the screen that holds its centre (or the
    // nearest one).
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return frame.topLeft();
    const QPoint centre = frame.center();
    QRect area;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : screens) {
        const QRect geometry = screen->geometry();
        if (geometry.contains(centre)) {
            area = screen->availableGeometry();
            break;
        }
        const qint64 dx = centre.x() < geometry.left() ? geometry.left() - centre.x()
                : centre.x() > geometry.right()        ? centre.x() - geometry.right()
                                                       : 0;
        const qint64 dy = centre.y() < geometry.top() ? geometry.top() - centre.y()
                : centre.y() > geometry.bottom()      ? centre.y() - geometry.bottom()
                                                      : 0;
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            area = screen->availableGeometry();
        }
    }
    if (area.isEmpty())
        return frame.topLeft();
    const int x = std::clamp(frame.x(), area.left(),
                             std::max(area.left(), area.left() + area.width() - frame.width()));
    const int y = std::clamp(frame.y(), area.top(),
                             std::max(area.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

} // namespace vantor
