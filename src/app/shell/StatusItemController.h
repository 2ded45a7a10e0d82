#pragma once

#include "island/store/IslandStateStore.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;
class QSystemTrayIcon;

namespace vantor {
class DaemonClient;
}

namespace vantor::app {

class UpdaterViewModel;

// What the tray panel shows about the engine: asked once per opening of the
// panel, with an engine client of its own.
class MenuBarStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tray item for each opening of its panel.")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(QString version READ version NOTIFY changed)
    // The version up to its first hyphen ("1.4.0-beta.2" shows "1.4.0");
    // empty while unknown.
    Q_PROPERTY(QString displayVersion READ displayVersion NOTIFY changed)

public:
    explicit MenuBarStatus(std::shared_ptr<DaemonClient> client, QObject *parent = nullptr);

    bool isConnected() const { return m_isConnected; }
    // Empty while unknown.
    QString version() const { return m_version; }
    QString displayVersion() const { return displayVersionFor(m_version).value_or(QString()); }
    // None for an unknown version; else its first hyphen-separated piece that
    // is not empty, or the whole version when it has none.
    static std::optional<QString> displayVersionFor(const std::optional<QString> &version);

    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<DaemonClient> m_client;
    bool m_isConnected = false;
    QString m_version;
};

// The application's tray item. Its icon shows whether the engine reports
// itself connected, asked every five seconds; it also carries the unread
// badge. A plain click asks for the quick panel; the context click toggles a
// small panel under the icon with the engine's state.
class StatusItemController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString iconName READ iconName NOTIFY iconNameChanged)

public:
    static constexpr char inactiveIcon[] = "StatusBarIcon";
    static constexpr char activeIcon[] = "StatusBarIconActive";
    static constexpr qint64 pollIntervalMs = 5000;
    static constexpr int panelWidth = 280;
    static constexpr int panelEdgeMargin = 6;
    static constexpr int panelGap = 4;

    // `client` is used for polling only; `makeClient` builds a fresh client
    // for each opening of the panel; `engine` builds the panel (none: no panel).
    StatusItemController(std::shared_ptr<DaemonClient> client,
                         std::function<std::shared_ptr<DaemonClient>()> makeClient,
                         platform::Clock &clock, QQmlEngine *engine, QObject *parent = nullptr);
    ~StatusItemController() override;

    // Shows the item in the tray when the desktop has one.
    void showInTray();

    // The icon state last shown: absent until the first poll.
    std::optional<bool> lastActive() const { return m_lastActive; }
    QString iconName() const;
    // How often the icon was replaced (steady states replace nothing).
    int iconChanges() const { return m_iconChanges; }

    void setBadgeLabel(const QString &label);
    QString badgeLabel() const { return m_badgeLabel; }

    void toggleMenuPanel();
    bool isMenuPanelShown() const;
    // The panel on show, or null.
    QQuickWindow *menuPanel() const;
    // The application's update view model, which the card's update row
    // reads and drives; none leaves that row disabled.
    void setUpdater(UpdaterViewModel *updater);
    // How the main window is opened anew; every card stores it as the
    // main-window coordinator's opener when it comes on screen.
    void setMainWindowOpener(std::function<void()> open) { m_mainWindowOpener = std::move(open); }
    // The application's island store, whose enabled setting the card shows
    // and toggles.
    void setIslandStore(island::IslandStateStore *island) { m_island = island; }

    // Top-left of the panel: centred under the icon, kept `panelEdgeMargin`
    // inside the visible area (the left margin wins on a narrow screen), its
    // top `panelGap` below the icon; above the icon when a bottom panel
    // leaves no room below.
    static QPoint menuPanelOrigin(const QRect &iconRect, const QRect &visibleFrame,
                                  const QSize &panelSize);

    // The icon image: a ring, filled while the engine is connected, with the
    // badge label drawn on top.
    static QImage renderIcon(bool active, const QString &badgeLabel, int size);

Q_SIGNALS:
    void iconNameChanged();
    // A plain click: the quick panel's toggle.
    void quickPanelToggleRequested();
    // One poll finished (tests wait for it).
    void polled();

private:
    void schedulePoll(qint64 delayMs);
    QCoro::Task<> poll();
    void applyActive(bool active);
    void updateTrayIcon();
    void closeMenuPanel();
    QRect iconRect() const;

    std::shared_ptr<DaemonClient> m_client;
    std::function<std::shared_ptr<DaemonClient>()> m_makeClient;
    platform::Clock &m_clock;
    QQmlEngine *m_engine;
    QSystemTrayIcon *m_tray = nullptr;
    QPointer<QQuickWindow> m_menuPanel;
    QPointer<UpdaterViewModel> m_updater;
    QPointer<island::IslandStateStore> m_island;
    std::function<void()> m_mainWindowOpener;
    platform::ScheduledCall m_nextPoll;
    std::optional<bool> m_lastActive;
    QString m_badgeLabel;
    int m_iconChanges = 0;
};

} // namespace vantor::app
