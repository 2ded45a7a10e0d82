/*
 * Polls the engine for its connection state and shows it, together with the unread badge, as a
 * tray icon; a context click builds a QML panel that asks the engine separately. Polling is a
 * chain: schedulePoll arms one call, and poll arms the next after its answer, so a slow engine
 * never faces two polls from here at once. Connection state and badge label meet in
 * updateTrayIcon, which does nothing until a tray item exists. A panel owns its status and card
 * objects, and all three are made anew for each opening.
 */
#include "app/shell/StatusItemController.h"

#include "app/shell/MenuBarCard.h"
#include "app/updates/UpdaterViewModel.h"
#include "core/Capabilities.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

VANTOR_DEFINE_LOG(lcStatusItem, "status-item")

namespace vantor::app {

MenuBarStatus::MenuBarStatus(std::shared_ptr<DaemonClient> client, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

QCoro::Task<> MenuBarStatus::refresh()
{
    // The panel that owns this object can close during the request; the pointer is then null and
    // no member may be touched.
    QPointer<MenuBarStatus> self(this);
    // The client lives in this frame as long as the request runs.
    std::shared_ptr<DaemonClient> client = m_client;
    std::optional<DaemonStatus> status;
    try {
        status = co_await client->status();
    } catch (const std::exception &) {
        // The panel shows "not connected"; the icon's poll keeps the log quiet.
    }
    // After a failure the old values stay and nothing is signalled. For a new object that means
    // not connected and no version.
    if (!self || !status)
        co_return;
    m_isConnected = status->isConnected;
    m_version = status->version.value_or(QString());
    Q_EMIT changed();
}

std::optional<QString> MenuBarStatus::displayVersionFor(const std::optional<QString> &version)
{
    if (!version || version->isEmpty())
        return std::nullopt;
    // Empty pieces are skipped, so "-1.4.0-beta" gives "1.4.0". "--" has no pieces at all and
    // comes back whole.
    const QStringList pieces = version->split(u'-', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? *version : pieces.constFirst();
}

StatusItemController::StatusItemController(
        std::shared_ptr<DaemonClient> client,
        std::function<std::shared_ptr<DaemonClient>()> makeClient, platform::Clock &clock,
        QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_makeClient(std::move(makeClient))
    , m_clock(clock)
    , m_engine(engine)
{
    schedulePoll(0);
}

StatusItemController::~StatusItemController()
{
    // This stops a poll that is still scheduled. One already waiting for its answer finds its
    // QPointer null and ends.
    m_nextPoll.cancel();
    closeMenuPanel();
}

void StatusItemController::showInTray()
{
    // A second call changes nothing. Without a tray, polling goes on, and a later call can still
    // add the item.
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(this);
    m_tray->setToolTip(QGuiApplication::applicationDisplayName());
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context)
                    toggleMenuPanel();
                else if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT quickPanelToggleRequested();
            });
    // State and badge may have been set before the tray item existed, when updateTrayIcon had
    // nothing to draw on.
    updateTrayIcon();
    m_tray->show();
}

QString StatusItemController::iconName() const
{
    return QString::fromLatin1(m_lastActive.value_or(false) ? activeIcon : inactiveIcon);
}

void StatusItemController::schedulePoll(qint64 delayMs)
{
    m_nextPoll = m_clock.callAfter(delayMs, this, [this] { poll(); });
}

QCoro::Task<> StatusItemController::poll()
{
    QPointer<StatusItemController> self(this);
    // The copy keeps the client alive until the answer arrives, even if the controller is
    // destroyed meanwhile.
    std::shared_ptr<DaemonClient> client = m_client;
    bool active = false;
    bool answered = false;
    try {
        const DaemonStatus status = co_await client->status();
        active = status.isConnected;
        answered = true;
    } catch (const std::exception &) {
        // Not running, refused or answered with an error: shown as not connected.
    }
    if (!self)
        co_return;
    // No answer counts as not connected. For the polls connected, failed, failed, the icon changes
    // twice: the third finds false already stored.
    if (answered)
        applyActive(active);
    else if (!m_lastActive || *m_lastActive)
        applyActive(false);
    // Armed only now, so the time between polls is five seconds plus the time the answer took.
    // Listeners of polled find the icon state updated and the next poll armed.
    schedulePoll(pollIntervalMs);
    Q_EMIT polled();
}

void StatusItemController::applyActive(bool active)
{
    // An absent state is not equal to false, so the first poll counts as a change even when the
    // engine is not connected.
    if (m_lastActive == active)
        return;
    m_lastActive = active;
    ++m_iconChanges;
    updateTrayIcon();
    Q_EMIT iconNameChanged();
}

void StatusItemController::setBadgeLabel(const QString &label)
{
    if (label == m_badgeLabel)
        return;
    m_badgeLabel = label;
    updateTrayIcon();
}

void StatusItemController::updateTrayIcon()
{
    if (!m_tray)
        return;
    QIcon icon;
    // Each size is drawn separately, so the strokes and badge text are fitted to it and not scaled
    // from one image.
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(
                QPixmap::fromImage(renderIcon(m_lastActive.value_or(false), m_badgeLabel, size)));
    m_tray->setIcon(icon);
}

QImage StatusItemController::renderIcon(bool active, const QString &badgeLabel, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(1.5, size / 10.0);
    // The pen is centred on the outline, so an inset of one full stroke leaves half a stroke free
    // at the edge. At size 16 the stroke is 1.6 and the ring's outline 12.8 wide.
    const QRectF ring = QRectF(0, 0, size, size).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setPen(QPen(QColor(0x8a, 0x8a, 0x8e), stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    if (active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x34, 0xc7, 0x59));
        // An inset of 30 percent on each side leaves a dot 40 percent wide: 6.4 pixels at size 16.
        const qreal inset = size * 0.3;
        painter.drawEllipse(QRectF(0, 0, size, size).adjusted(inset, inset, -inset, -inset));
    }
    if (!badgeLabel.isEmpty()) {
        QFont font;
        // Integer arithmetic gives 7 at size 16 and 28 at size 64; the minimum takes effect only
        // at smaller sizes.
        font.setPixelSize(qMax(7, size * 9 / 20));
        font.setBold(true);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const qreal height = metrics.height();
        // Never narrower than high, so a short label sits in a circle. With height 10, a text 4
        // wide gives 10 and one 12 wide gives 17; the badge grows leftwards from the right edge.
        const qreal width = qMax(height, metrics.horizontalAdvance(badgeLabel) + height / 2);
        const QRectF badge(size - width, 0, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0x3b, 0x30));
        painter.drawRoundedRect(badge, height / 2, height / 2);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, badgeLabel);
    }
    return image;
}

QPoint StatusItemController::menuPanelOrigin(const QRect &iconRect, const QRect &visibleFrame,
                                             const QSize &panelSize)
{
    const int w = panelSize.width();
    const int h = panelSize.height();
    const qreal x0 = iconRect.x() + iconRect.width() / 2.0 - 0.5 * w;
    const qreal left = visibleFrame.left() + panelEdgeMargin;
    // Uses x plus width because QRect::right() is one less. With a visible area 1920 wide from 0,
    // a panel 280 wide and an icon centred at 1812, x0 is 1672 and the limit 1634, so x is 1634.
    const qreal right =
            qMax<qreal>(visibleFrame.x() + visibleFrame.width() - w - panelEdgeMargin, left);
    const qreal x = qMin(qMax(x0, left), right);
    int y = iconRect.y() + iconRect.height() + panelGap;
    // For an icon at y 1056, 24 high, below a visible area 1056 high, a panel 300 high would start
    // at 1084 and so moves up to 752. If it fits neither way, it stays below.
    if (visibleFrame.isValid() && y + h > visibleFrame.y() + visibleFrame.height()
        && iconRect.y() - panelGap - h >= visibleFrame.y())
        y = iconRect.y() - panelGap - h;
    return QPoint(qRound(x), y);
}

QRect StatusItemController::iconRect() const
{
    if (m_tray) {
        const QRect geometry = m_tray->geometry();
        if (geometry.isValid() && !geometry.isEmpty())
            return geometry;
    }
    // A StatusNotifierItem host does not tell where the icon is; the pointer
    // that just clicked it is the best stand-in.
    return QRect(QCursor::pos(), QSize(1, 1));
}

bool StatusItemController::isMenuPanelShown() const
{
    return m_menuPanel && m_menuPanel->isVisible();
}

void StatusItemController::closeMenuPanel()
{
    if (!m_menuPanel)
        return;
    QQuickWindow *panel = m_menuPanel;
    // Cleared and disconnected before hiding, because hiding can deactivate the window and its
    // handler would call this method again. Deletion is deferred since that handler may be what is
    // running now.
    m_menuPanel = nullptr;
    panel->disconnect(this);
    panel->hide();
    panel->deleteLater();
}

void StatusItemController::setUpdater(UpdaterViewModel *updater)
{
    m_updater = updater;
}

QQuickWindow *StatusItemController::menuPanel() const
{
    return m_menuPanel.data();
}

void StatusItemController::toggleMenuPanel()
{
    if (isMenuPanelShown()) {
        closeMenuPanel();
        return;
    }
    // A panel that was hidden without being closed is still held here; it is discarded before a
    // new one is built.
    closeMenuPanel();
    if (!m_engine)
        return;
    // Neither this nor the card has a parent yet, so the failure branch must delete both by hand.
    // On success the panel becomes their parent.
    auto *status = new MenuBarStatus(m_makeClient ? m_makeClient() : m_client);
    const bool captureAvailable = CapabilityGate::isAvailableHere(Capability::meetingCapture);
    auto *card =
            new MenuBarCard(platform::Defaults::standard(), m_updater, captureAvailable, m_island);
    card->mainWindowOpener = m_mainWindowOpener;
    QQmlComponent component(m_engine,
                            QUrl(QStringLiteral("qrc:/Vantor/App/shell/MenuBarPanel.qml")));
    QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("status"), QVariant::fromValue(status)},
             {QStringLiteral("card"), QVariant::fromValue(card)}});
    auto *panel = qobject_cast<QQuickWindow *>(object);
    if (!panel) {
        qCWarning(lcStatusItem).noquote()
                << platform::LogLine(u"status-item"_qs, u"panel failed"_qs)
                           .kv(u"error", component.errorString());
        // The object goes first, as it may be bound to the status and card. It is null if creation
        // failed, or something other than a window.
        delete object;
        delete status;
        delete card;
        return;
    }
    status->setParent(panel);
    card->setParent(panel);
    // Not awaited: the panel opens at once and updates through the changed signal when the answer
    // comes.
    status->refresh();
    const QRect icon = iconRect();
    QScreen *screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    const QSize size(panelWidth, qMax(1, panel->height()));
    panel->setPosition(menuPanelOrigin(icon, visible, size));
    // Set before show(), since the handler below acts only for the panel held here.
    m_menuPanel = panel;
    // Losing the focus closes the panel, as a click elsewhere does.
    connect(panel, &QWindow::activeChanged, this, [this, panel] {
        if (!panel->isActive() && m_menuPanel == panel)
            closeMenuPanel();
    });
    panel->show();
    panel->raise();
    panel->requestActivate();
}

} // namespace vantor::app
