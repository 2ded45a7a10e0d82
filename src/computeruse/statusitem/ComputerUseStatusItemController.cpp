#include "computeruse/statusitem/ComputerUseStatusItemController.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUseCursorArtwork.h"
#include "computeruse/runtime/ComputerUsePreviewPanelController.h"
#include "computeruse/statusitem/ComputerUseRiskConfirmationSheet.h"
#include "design/icons/VantorIcon.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"
#include "platform/Clock.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopWindows.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

#include <cmath>

VANTOR_DEFINE_LOG(lcComputerUseItem, "computeruse.status-item")

namespace vantor {

namespace {

// The application as a GUI one, if it is (qGuiApp would merely cast a plain
// QCoreApplication).
QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

qreal guiDevicePixelRatio()
{
    QGuiApplication *application = guiApplication();
    return application ? application->devicePixelRatio() : 1.0;
}

// The real tray entry: a QSystemTrayIcon, which speaks StatusNotifierItem to
// a desktop that hosts such items.
class SystemComputerUseTrayItem final : public ComputerUseTrayItem
{
public:
    SystemComputerUseTrayItem()
        : m_icon(new QSystemTrayIcon(this))
    {
        m_icon->setObjectName(
                QString::fromLatin1(ComputerUseStatusItemController::accessibilityIdentifier));
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // The item has no menu: any click toggles the panel.
                    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                        Q_EMIT activated();
                });
    }
    void setVisible(bool visible) override
    {
        if (visible != m_icon->isVisible())
            m_icon->setVisible(visible);
    }
    bool isVisible() const override { return m_icon->isVisible(); }
    void setIcon(const QImage &image) override
    {
        m_icon->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    void setToolTip(const QString &text) override
    {
        if (m_icon->toolTip() != text)
            m_icon->setToolTip(text);
    }
    QRect geometry() const override { return m_icon->geometry(); }

private:
    QSystemTrayIcon *m_icon;
};

QImage runningOrInstalledIcon(const QString &bundleID)
{
    for (const platform::DesktopApplication &app : platform::desktopApplications())
        if (app.bundleID == bundleID && !app.icon.isNull())
            return app.icon;
    const std::optional<platform::DesktopEntry> entry =
            platform::findDesktopEntry(bundleID + QStringLiteral(".desktop"));
    if (!entry || entry->icon.isEmpty())
        return {};
    const QIcon icon = QFileInfo(entry->icon).isAbsolute() ? QIcon(entry->icon)
                                                           : QIcon::fromTheme(entry->icon);
    return icon.isNull() ? QImage() : icon.pixmap(QSize(64, 64)).toImage();
}

QList<ComputerUseStatusItemController::ScreenArea> qtScreenAreas()
{
    QList<ComputerUseStatusItemController::ScreenArea> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

QColor itemSrgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

ComputerUseStatusItemController::ComputerUseStatusItemController(
        ComputerUseControlRuntime *runtime,
        bool automaticallyShowsControlPanelForIntegrationValidation,
        double integrationValidationAutoShowDelaySeconds, QObject *parent)
    : ComputerUseStatusItemController(
            runtime, automaticallyShowsControlPanelForIntegrationValidation,
            integrationValidationAutoShowDelaySeconds, Environment {}, parent)
{
}

ComputerUseStatusItemController::ComputerUseStatusItemController(
        ComputerUseControlRuntime *runtime,
        bool automaticallyShowsControlPanelForIntegrationValidation,
        double integrationValidationAutoShowDelaySeconds, Environment environment, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_autoShow(automaticallyShowsControlPanelForIntegrationValidation)
    , m_autoShowDelay(integrationValidationAutoShowDelaySeconds)
    , m_env(std::move(environment))
{
    if (!m_env.makeTrayItem)
        m_env.makeTrayItem = [] { return std::make_unique<SystemComputerUseTrayItem>(); };
    if (!m_env.pointer)
        m_env.pointer = [] { return QCursor::pos(); };
    if (!m_env.screenAreas)
        m_env.screenAreas = qtScreenAreas;
    if (!m_env.findApplicationIcon)
        m_env.findApplicationIcon = runningOrInstalledIcon;
    if (!m_env.clock)
        m_env.clock = runtime && runtime->hooks().clock ? runtime->hooks().clock
                                                        : &platform::Clock::system();

    m_tray = m_env.makeTrayItem();
    connect(&m_decisionWaiting, &ComputerUseDecisionWaiting::bringBackRequested, this,
            &ComputerUseStatusItemController::bringBackRiskConfirmation);
    if (runtime)
        connect(runtime, &ComputerUseControlRuntime::riskConfirmationExpired, this,
                &ComputerUseStatusItemController::riskConfirmationExpired);
    if (runtime) {
        m_preview = std::make_unique<ComputerUsePreviewPanelController>(runtime);
        m_preview->setDecisionWaiting(&m_decisionWaiting);
    }
    if (m_tray) {
        connect(m_tray.get(), &ComputerUseTrayItem::activated, this,
                &ComputerUseStatusItemController::togglePanel);
        m_tray->setVisible(false);
    }
    if (QGuiApplication *application = guiApplication()) {
        connect(application, &QGuiApplication::screenRemoved, this,
                &ComputerUseStatusItemController::screensChanged, Qt::QueuedConnection);
        connect(application, &QGuiApplication::primaryScreenChanged, this,
                &ComputerUseStatusItemController::screensChanged, Qt::QueuedConnection);
    }
    observeRuntime();
    refresh();
}

ComputerUseStatusItemController::~ComputerUseStatusItemController()
{
    for (const QMetaObject::Connection &c : std::as_const(m_tracking))
        disconnect(c);
    closeRiskConfirmationPanel();
    delete m_panel;
}

// ---- Following the runtime

void ComputerUseStatusItemController::observeRuntime()
{
    for (const QMetaObject::Connection &c : std::as_const(m_tracking))
        disconnect(c);
    m_tracking.clear();
    if (!m_runtime)
        return;
    // Exactly what refresh reads: the activity's presentation, the control
    // error and in-flight flag, the risk confirmation and, while one exists,
    // its status and details.
    const auto track = [this](auto *sender, auto signal) {
        m_tracking.append(
                connect(sender, signal, this, &ComputerUseStatusItemController::trackedChange));
    };
    track(&m_runtime->activityStore(), &ComputerUseActivityStore::presentationChanged);
    track(m_runtime.data(), &ComputerUseControlRuntime::controlStateChanged);
    track(m_runtime.data(), &ComputerUseControlRuntime::riskConfirmationChanged);
    if (ComputerUseRiskConfirmationViewModel *model = m_runtime->riskConfirmationViewModel()) {
        track(model, &ComputerUseRiskConfirmationViewModel::statusChanged);
        track(model, &ComputerUseRiskConfirmationViewModel::presentationChanged);
    }
}

void ComputerUseStatusItemController::trackedChange()
{
    // One-shot: the first change ends the tracking; a queued step refreshes,
    // tracks again and refreshes once more, so nothing changed in between is
    // missed.
    for (const QMetaObject::Connection &c : std::as_const(m_tracking))
        disconnect(c);
    m_tracking.clear();
    if (m_trackedChangeQueued)
        return;
    m_trackedChangeQueued = true;
    QPointer<ComputerUseStatusItemController> self(this);
    QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                self->m_trackedChangeQueued = false;
                self->refresh();
                self->observeRuntime();
                self->refresh();
            },
            Qt::QueuedConnection);
}

void ComputerUseStatusItemController::refresh()
{
    ++m_refreshCount;
    syncRiskConfirmationPanel();
    const std::optional<ComputerUseStatusItemPresentation> presentation = m_runtime
            ? ComputerUseStatusItemPresentation::make(m_runtime->activityStore().presentation())
            : std::nullopt;
    const bool hadPresentation = m_currentPresentation.has_value();
    m_currentPresentation = presentation;
    if (hadPresentation != presentation.has_value())
        Q_EMIT presentationChanged();
    if (!presentation) {
        if (m_tray)
            m_tray->setVisible(false);
        orderPanelOut();
        m_highlighted = false;
        Q_EMIT refreshed();
        return;
    }
    m_appearsDisabled = presentation->isDegraded;
    updateStatusButton();
    // Shown once it has its icon: a tray entry without one is refused.
    if (m_tray)
        m_tray->setVisible(true);
    scheduleIntegrationValidationAutoShow();
    if (m_panel && m_panel->isVisible())
        m_panel->installPanelContent(*presentation);
    Q_EMIT refreshed();
}

// ---- The icon

void ComputerUseStatusItemController::updateStatusButton()
{
    if (!m_tray || !m_currentPresentation)
        return;
    const ComputerUseStatusItemPresentation &p = *m_currentPresentation;
    const QString identity = QStringList {p.targetBundleID.value_or(QString()), p.targetApp, p.mode,
                                          p.isDegraded ? u"degraded"_qs : u"active"_qs}
                                     .join(u'|');
    if (m_statusIndicatorIdentity != identity) {
        QImage indicator;
        for (qsizetype i = 0; i < m_indicatorCache.size(); ++i) {
            if (m_indicatorCache.at(i).first == identity) {
                indicator = m_indicatorCache.at(i).second;
                m_indicatorCache.move(i, 0);
                break;
            }
        }
        if (indicator.isNull()) {
            const QImage icon = appIcon(p.targetBundleID, p.targetApp);
            const qreal ratio = guiDevicePixelRatio();
            indicator = renderIndicator(p.isDegraded, icon, ratio);
            ++m_indicatorDraws;
            m_indicatorCache.prepend({identity, indicator});
            while (m_indicatorCache.size() > indicatorCacheSize)
                m_indicatorCache.removeLast();
        }
        m_tray->setIcon(indicator);
        m_statusIndicatorIdentity = identity;
    }
    m_accessibilityLabel = p.detail();
    //% "Computer Use connection interrupted"
    m_toolTip = p.isDegraded ? qtTrId("Computer Use connection interrupted") : m_accessibilityLabel;
    m_tray->setToolTip(m_toolTip);
}

QImage ComputerUseStatusItemController::appIcon(const std::optional<QString> &bundleID,
                                                const QString &appName)
{
    if (bundleID) {
        const auto cached = m_appIconCache.constFind(*bundleID);
        if (cached != m_appIconCache.constEnd())
            return *cached;
        QImage found = m_env.findApplicationIcon ? m_env.findApplicationIcon(*bundleID) : QImage();
        if (!found.isNull()) {
            m_appIconCache.insert(*bundleID, found);
            return found;
        }
    }
    // The placeholder, drawn afresh each time and never cached.
    const qreal ratio = guiDevicePixelRatio();
    QImage placeholder(QSize(18, 18) * ratio, QImage::Format_ARGB32_Premultiplied);
    placeholder.setDevicePixelRatio(ratio);
    placeholder.fill(Qt::transparent);
    placeholder.setText(QStringLiteral("Description"), appName);
    QPainter painter(&placeholder);
    painter.setRenderHint(QPainter::Antialiasing);
    design::IconRegistry::paint(painter, QStringLiteral("app.dashed"), QPointF(0, 0), 18, 1.8,
                                QColor(255, 255, 255, 220));
    return placeholder;
}

QImage ComputerUseStatusItemController::renderIndicator(bool degraded, const QImage &appIcon,
                                                        qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(QSize(iconSize, iconSize) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(degraded ? 0.55 : 1.0);

    // The accent tile of the badge's left pill, squared for a tray.
    const QRectF tile(1, 1, iconSize - 2, iconSize - 2);
    QLinearGradient gradient(tile.topLeft(), tile.topRight());
    gradient.setColorAt(0, itemSrgb(0.45, 0.36, 1.0));
    gradient.setColorAt(1, computerUseAccentColor());
    painter.setBrush(gradient);
    painter.setPen(QPen(itemSrgb(1, 1, 1, 0.18), 0.75));
    painter.drawRoundedRect(tile, 6, 6);
    design::IconRegistry::paint(painter, QStringLiteral("rectangle.inset.filled.and.person.filled"),
                                QPointF(3.5, 3), 13, 1.9, Qt::white);

    // The operated application's icon as an emblem in the lower right.
    if (!appIcon.isNull()) {
        const QRectF emblem(iconSize - 12, iconSize - 12, 12, 12);
        QPainterPath backing;
        backing.addRoundedRect(emblem.adjusted(-1, -1, 1, 1), 4, 4);
        painter.fillPath(backing, itemSrgb(0.12, 0.12, 0.14, 0.92));
        painter.drawImage(emblem, appIcon);
    }
    painter.end();
    return image;
}

// ---- The control panel

void ComputerUseStatusItemController::togglePanel()
{
    togglePanelAt(false);
}

void ComputerUseStatusItemController::togglePanelFromMenu()
{
    togglePanelAt(true);
}

void ComputerUseStatusItemController::togglePanelAt(bool centred)
{
    if (!m_panel || !m_panel->isVisible()) {
        m_centreNextPanel = centred;
        showPanel(false);
        m_centreNextPanel = false;
        return;
    }
    orderPanelOut();
    m_highlighted = false;
}

void ComputerUseStatusItemController::orderPanelOut()
{
    if (m_panel)
        m_panel->orderOut();
}

void ComputerUseStatusItemController::showPanel(bool automatic)
{
    if (!m_currentPresentation)
        return;
    m_highlighted = true;
    if (!m_panel && m_env.engine) {
        m_panel = ComputerUseControlPanel::create(
                *m_env.engine,
                m_autoShow ? ComputerUseControlPanel::Mode::integrationValidation
                           : ComputerUseControlPanel::Mode::ordinary,
                m_runtime, m_env.taskOpener, &m_decisionWaiting, this);
        if (m_panel)
            connect(m_panel, &ComputerUseControlPanel::dismissed, this,
                    [this] { m_highlighted = false; });
    }
    if (!m_panel) {
        m_highlighted = false;
        return;
    }
    m_panel->installPanelContent(*m_currentPresentation);
    if (!positionPanel(automatic)) {
        m_highlighted = false;
        return;
    }
    QQuickWindow *window = m_panel->window();
    window->show();
    window->raise();
    window->requestActivate();
}

QRect ComputerUseStatusItemController::anchorRect() const
{
    if (m_tray) {
        const QRect geometry = m_tray->geometry();
        if (geometry.isValid() && !geometry.isEmpty())
            return geometry;
    }
    // A StatusNotifierItem host does not say where the icon is; the pointer
    // that just clicked it is the best stand-in.
    return QRect(m_env.pointer(), QSize(1, 1));
}

QList<ComputerUseStatusItemController::ScreenArea>
ComputerUseStatusItemController::screenAreas() const
{
    return m_env.screenAreas ? m_env.screenAreas() : QList<ScreenArea>();
}

QQuickItem *ComputerUseStatusItemController::panelContent() const
{
    QQuickWindow *window = m_panel ? m_panel->window() : nullptr;
    QQuickItem *host = window ? window->findChild<QQuickItem *>(u"controlPanelHost"_qs) : nullptr;
    return host ? host->property("item").value<QQuickItem *>() : nullptr;
}

QPoint ComputerUseStatusItemController::panelOrigin(const QRect &anchor, const QRect &visible,
                                                    const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    int x = anchor.x() + anchor.width() - w;
    int y = anchor.y() + anchor.height() + panelGap;
    x = std::max(x, visible.left());
    x = std::min(x, visible.x() + visible.width() - w);
    y = std::min(y, visible.y() + visible.height() - h);
    y = std::max(y, visible.top());
    return {x, y};
}

QPoint ComputerUseStatusItemController::clearOf(const QPoint &origin, const QSize &size,
                                                const QRect &avoid, const QRect &visible)
{
    if (avoid.isEmpty() || !QRect(origin, size).intersects(avoid))
        return origin;
    const auto clamped = [&](int value, int low, int length, int room) {
        return std::max(low, std::min(value, low + room - length));
    };
    const int y = clamped(origin.y(), visible.top(), size.height(), visible.height());
    const int x = clamped(origin.x(), visible.left(), size.width(), visible.width());
    const QPoint candidates[] = {
            {avoid.x() + avoid.width() + panelGap, y},
            {avoid.x() - panelGap - size.width(), y},
            {x, avoid.y() + avoid.height() + panelGap},
            {x, avoid.y() - panelGap - size.height()},
    };
    for (const QPoint &candidate : candidates) {
        const QRect placed(candidate, size);
        if (visible.contains(placed) && !placed.intersects(avoid))
            return candidate;
    }
    // No room beside it (a small screen): of the places kept on the screen,
    // the one the window covers least, in that order of preference.
    std::optional<QPoint> best;
    qint64 leastCovered = 0;
    for (const QPoint &candidate : candidates) {
        const QPoint kept(clamped(candidate.x(), visible.left(), size.width(), visible.width()),
                          clamped(candidate.y(), visible.top(), size.height(), visible.height()));
        const QRect covered = QRect(kept, size).intersected(avoid);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (!best || area < leastCovered) {
            best = kept;
            leastCovered = area;
        }
    }
    return *best;
}

std::optional<QPoint> ComputerUseStatusItemController::keepOnScreens(const QRect &frame,
                                                                     const QList<ScreenArea> &areas)
{
    if (areas.isEmpty())
        return std::nullopt;
    for (const ScreenArea &area : areas)
        if (area.visible.intersects(frame))
            return std::nullopt;
    const QRect &v = areas.constFirst().visible;
    const int x = std::min(std::max(frame.x(), v.left()), v.x() + v.width() - frame.width());
    const int y = std::max(std::min(frame.y(), v.y() + v.height() - frame.height()), v.top());
    return QPoint(x, y);
}

bool ComputerUseStatusItemController::positionPanel(bool automatic)
{
    QQuickWindow *window = m_panel ? m_panel->window() : nullptr;
    if (!window)
        return false;
    const QList<ScreenArea> areas = screenAreas();
    const QSize size = window->size();
    // A risk window on the screen stays above the panel: the panel opens
    // beside it rather than under it, out of sight.
    const QRect riskWindow = m_riskPanel && m_riskPanel->isVisible()
                    && !(m_riskPanel->windowStates() & Qt::WindowMinimized)
            ? m_riskPanel->frameGeometry()
            : QRect();
    const auto place = [&](QPoint origin, const QRect &v) {
        origin = clearOf(origin, size, riskWindow, v);
        window->setPosition(origin);
        return QRect(origin, size).intersects(v);
    };
    const auto centreOn = [&](const QRect &v) {
        return place(QPoint(qRound(v.center().x() + 0.5 - size.width() * 0.5),
                            qRound(v.center().y() + 0.5 - size.height() * 0.5)),
                     v);
    };
    if (((automatic && m_autoShow) || m_centreNextPanel) && !areas.isEmpty())
        return centreOn(areas.constFirst().visible);
    // The screen under the anchor, by its whole frame: a tray sits in the
    // desktop's panel, outside the visible area.
    const QRect anchor = anchorRect();
    std::optional<QRect> visible;
    for (const ScreenArea &area : areas) {
        if (area.frame.intersects(anchor)) {
            visible = area.visible;
            break;
        }
    }
    if (!visible) {
        if (!automatic || areas.isEmpty())
            return false;
        return centreOn(areas.constFirst().visible);
    }
    return place(panelOrigin(anchor, *visible, size), *visible);
}

void ComputerUseStatusItemController::scheduleIntegrationValidationAutoShow()
{
    if (!m_autoShow || m_didAutoShow || m_autoShowPending)
        return;
    m_autoShowPending = true;
    QPointer<ComputerUseStatusItemController> self(this);
    m_env.clock->callAfter(qint64(std::llround(m_autoShowDelay * 1000)), this, [self] {
        if (!self)
            return;
        if (self->m_currentPresentation && self->m_tray && self->m_tray->isVisible()) {
            self->showPanel(true);
            self->m_didAutoShow = self->m_panel && self->m_panel->isVisible();
        }
        self->m_autoShowPending = false;
    });
}

void ComputerUseStatusItemController::screensChanged()
{
    const QList<ScreenArea> areas = screenAreas();
    if (m_panel && m_panel->isVisible()) {
        QQuickWindow *window = m_panel->window();
        if (const std::optional<QPoint> moved = keepOnScreens(window->geometry(), areas))
            window->setPosition(*moved);
    }
    if (m_riskPanel && m_riskPanel->isVisible()) {
        if (keepOnScreens(m_riskPanel->geometry(), areas))
            centreRiskConfirmationPanel();
    }
}

// ---- The risk confirmation panel

void ComputerUseStatusItemController::syncRiskConfirmationPanel()
{
    ComputerUseRiskConfirmationViewModel *model =
            m_runtime ? m_runtime->riskConfirmationViewModel() : nullptr;
    if (!model) {
        if (m_riskPanelShowsExpiry && m_riskPanel && m_riskPanel->isVisible()) {
            fitRiskConfirmationPanel();
            return;
        }
        closeRiskConfirmationPanel();
        return;
    }
    if (model == m_presentedRiskModelID && !m_riskPanelShowsExpiry && m_riskPanel
        && m_riskPanel->isVisible()) {
        fitRiskConfirmationPanel();
        return;
    }
    closeRiskConfirmationPanel();
    if (!m_env.engine)
        return;
    QPointer<ComputerUseControlRuntime> runtime(m_runtime);
    auto *sheet = new ComputerUseRiskConfirmationSheet(
            model,
            [runtime]() -> QCoro::Task<> {
                if (!runtime)
                    co_return;
                QCoro::Task<> deciding = runtime->allowRisk();
                co_await std::move(deciding);
            },
            [runtime]() -> QCoro::Task<> {
                if (!runtime)
                    co_return;
                QCoro::Task<> deciding = runtime->denyRisk();
                co_await std::move(deciding);
            },
            *m_env.clock, this);
    QQmlComponent component(m_env.engine,
                            QUrl(QStringLiteral("qrc:/Vantor/ComputerUse/statusitem/qml/"
                                                "ComputerUseRiskConfirmationPanel.qml")));
    QObject *made = component.isReady() ? component.createWithInitialProperties(
                            {{QStringLiteral("sheet"), QVariant::fromValue<QObject *>(sheet)}})
                                        : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcComputerUseItem).noquote()
                << platform::LogLine(u"status-item"_qs, u"risk panel not made"_qs)
                           .kv(u"error", component.errorString());
        delete made;
        delete sheet;
        return;
    }
    sheet->setParent(window);
    // The person's sight of the window: minimised, unmapped by the desktop
    // (its "show desktop") or on the screen again.
    connect(sheet, &ComputerUseRiskConfirmationSheet::changed, this,
            &ComputerUseStatusItemController::updateDecisionWaiting);
    connect(window, &QWindow::windowStateChanged, this,
            &ComputerUseStatusItemController::updateDecisionWaiting);
    connect(window, &QWindow::visibilityChanged, this,
            &ComputerUseStatusItemController::updateDecisionWaiting);
    window->installEventFilter(this);
    // A title and a close box, which refuses the action like Escape; no
    // minimise or maximise button.
    window->setFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                     | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Closed by the person once nothing is left to decide; not while it is
    // mapped afresh to bring it back.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible && window == m_riskPanel && !m_remappingRiskPanel)
            closeRiskConfirmationPanel();
    });
    window->create();
    platform::keepAboveOnEveryDesktop(*window);
    // Of fixed size and never to be put out of sight: moving and the close
    // box (which refuses) are all the window manager is asked to offer. One
    // that offers more anyway (openbox's minimise) is answered by the island,
    // the preview and the control panel, which say that the decision waits.
    platform::askForMoveAndCloseOnly(*window);
    m_riskPanel = window;
    m_riskSheet = sheet;
    m_presentedRiskModelID = model;
    ++m_riskPanelCount;
    fitRiskConfirmationPanel();
    centreRiskConfirmationPanel();
    window->show();
    // Over the preview, the control panel, the island and the main window,
    // whichever of them is shown or raised later: none of them may cover the
    // decision or its Deny.
    platform::keepAboveApplicationWindows(*window);
    window->raise();
    window->requestActivate();
}

void ComputerUseStatusItemController::fitRiskConfirmationPanel()
{
    if (!m_riskPanel)
        return;
    QVariant contentHeight;
    QMetaObject::invokeMethod(m_riskPanel, "contentHeight", Q_RETURN_ARG(QVariant, contentHeight));
    const int height = std::max(int(std::ceil(contentHeight.toDouble())), riskPanelMinimumHeight);
    // Fixed in size: the window manager offers no resizing.
    const QSize size(riskPanelWidth, height);
    m_riskPanel->setMinimumSize(size);
    m_riskPanel->setMaximumSize(size);
    // Only a new size is sent, and without the window's place: while the
    // window manager frames a window just shown the toolkit may hold that
    // place wrong for a moment (the screen's corner), and sent back it would
    // move the window there, its title bar and close box off the screen.
    if (m_riskPanel->size() != size)
        platform::resizeInPlace(*m_riskPanel, size);
}

void ComputerUseStatusItemController::centreRiskConfirmationPanel()
{
    if (!m_riskPanel)
        return;
    const QList<ScreenArea> areas = screenAreas();
    if (areas.isEmpty())
        return;
    // Centred across, a little above the middle, as dialogs sit.
    const QRect v = areas.constFirst().visible;
    const QSize size = m_riskPanel->size();
    const int x = v.x() + (v.width() - size.width()) / 2;
    const int y = v.y() + std::max(0, (v.height() - size.height()) * 2 / 5);
    m_riskPanel->setPosition(x, y);
}

void ComputerUseStatusItemController::riskConfirmationExpired()
{
    if (!m_riskSheet || !m_riskPanel || !m_riskPanel->isVisible() || !m_runtime
        || m_runtime->riskConfirmationViewModel() != m_presentedRiskModelID)
        return;
    // The runtime withdraws the confirmation next; the window stays to tell
    // the person that the action was not performed.
    m_riskPanelShowsExpiry = true;
    m_riskSheet->markExpired();
    fitRiskConfirmationPanel();
}

void ComputerUseStatusItemController::closeRiskConfirmationPanel()
{
    m_riskPanelShowsExpiry = false;
    m_riskPanelWasExposed = false;
    m_riskPanelShowing = false;
    m_presentedRiskModelID = nullptr;
    m_riskSheet = nullptr;
    if (m_riskPanel) {
        QQuickWindow *window = m_riskPanel;
        m_riskPanel = nullptr;
        window->removeEventFilter(this);
        window->hide();
        // Goes from the event loop: its sheet may be inside a button's handler.
        window->deleteLater();
    }
    updateDecisionWaiting();
}

bool ComputerUseStatusItemController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && m_riskPanel && watched == m_riskPanel) {
        // Told after the event, when the window knows whether it is exposed.
        QMetaObject::invokeMethod(this, &ComputerUseStatusItemController::updateDecisionWaiting,
                                  Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ComputerUseStatusItemController::updateDecisionWaiting()
{
    QQuickWindow *window = m_riskPanel;
    const bool open = window && m_riskSheet && !m_riskSheet->dismissible();
    const bool showing = window && window->isVisible() && window->isExposed()
            && !(window->windowStates() & Qt::WindowMinimized);
    if (showing)
        m_riskPanelWasExposed = true;
    // Back in sight (shown, brought back, on this desktop again): the window
    // manager that manages it afresh is asked again, now that it listens, to
    // keep it above the others on every desktop and above the application's
    // own windows. Taking it back after letting it go, it may have dropped
    // what the window asked for while it was still letting go (a busy
    // machine): the window came back on one desktop, not kept above, and a
    // click on the main window or the island's rising buried it.
    if (showing && !m_riskPanelShowing) {
        platform::keepAboveOnEveryDesktop(*window);
        platform::keepAboveApplicationWindows(*window);
    }
    m_riskPanelShowing = showing;
    // Minimised once nothing is left to decide in it (expired): nothing
    // would bring it back, as nothing waits, so it goes, as its Close would
    // have it.
    if (window && m_riskSheet && m_riskSheet->dismissible()
        && (window->windowStates() & Qt::WindowMinimized)) {
        QMetaObject::invokeMethod(
                this,
                [this, gone = QPointer<QQuickWindow>(window)] {
                    if (gone && gone == m_riskPanel && m_riskSheet && m_riskSheet->dismissible()
                        && (gone->windowStates() & Qt::WindowMinimized))
                        closeRiskConfirmationPanel();
                },
                Qt::QueuedConnection);
    }
    const bool unseen = open && m_riskPanelWasExposed && !showing;
    QString intent;
    QString session;
    QString app;
    if (unseen && m_runtime) {
        if (ComputerUseRiskConfirmationViewModel *model = m_runtime->riskConfirmationViewModel())
            intent = model->marker().intentID;
        const ComputerUseActivityPresentation presentation =
                m_runtime->activityStore().presentation();
        if (presentation.activity) {
            session = presentation.activity->sessionId;
            app = presentation.activity->targetAppName.value_or(QString());
        }
    }
    m_decisionWaiting.set(unseen, intent, session, app);
}

void ComputerUseStatusItemController::bringBackRiskConfirmation()
{
    QQuickWindow *window = m_riskPanel;
    if (!window)
        return;
    if (window->isVisible() && !window->isExposed()
        && !(window->windowStates() & Qt::WindowMinimized)) {
        // Unmapped by the desktop rather than minimised: mapped afresh, as
        // the window it was (the window manager forgot what it asked for
        // when it let the window go), and still waiting for the decision.
        m_remappingRiskPanel = true;
        window->hide();
        platform::keepAboveOnEveryDesktop(*window);
        platform::askForMoveAndCloseOnly(*window);
        window->show();
        platform::keepAboveApplicationWindows(*window);
        m_remappingRiskPanel = false;
    } else {
        window->showNormal();
    }
    window->raise();
    window->requestActivate();
}

} // namespace vantor
