#pragma once

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUseDecisionWaiting.h"
#include "computeruse/statusitem/ComputerUseControlPanel.h"
#include "computeruse/statusitem/ComputerUseRiskConfirmationSheet.h"
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;

namespace vantor {

namespace platform {
class Clock;
}

class ComputerUsePreviewPanelController;

// The tray entry the controller drives: the application's second tray icon
// (QSystemTrayIcon), or a stand-in in tests.
class ComputerUseTrayItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setIcon(const QImage &image) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // Where the tray host shows the icon; empty when it does not say (a
    // StatusNotifierItem host never does).
    virtual QRect geometry() const = 0;

Q_SIGNALS:
    // A click on the icon.
    void activated();
};

// The computer-use status item: a second tray icon, shown only while an agent
// operates this computer, with the operated application's icon; activating
// it shows or hides the control panel near it. Independently it puts up one
// risk confirmation window for each confirmation the runtime holds, and keeps
// the live preview's controller. It follows the runtime by one-shot tracking
// that a queued main-thread step re-arms after every change; the runtime
// never calls it. Main thread only.
class ComputerUseStatusItemController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasPresentation READ hasPresentation NOTIFY presentationChanged)

public:
    static constexpr char accessibilityIdentifier[] = "vantor.computer-use.status-item";
    static constexpr int iconSize = 22;
    static constexpr int panelGap = 4;
    static constexpr int riskPanelWidth = 480;
    static constexpr int riskPanelMinimumHeight = 320;
    // Rendered indicators kept by identity, so a presentation that flips
    // back and forth draws each of its looks once.
    static constexpr int indicatorCacheSize = 8;

    // One screen: its whole frame and the part panels may cover (without
    // the desktop's own panels).
    struct ScreenArea
    {
        QRect frame;
        QRect visible;
    };

    struct Environment
    {
        // Opens a session in the main window (Open Task).
        ComputerUseTaskOpener *taskOpener = nullptr;
        // Builds the panels; none: no panel is ever made (tests of the item).
        QQmlEngine *engine = nullptr;
        // Default: a QSystemTrayIcon.
        std::function<std::unique_ptr<ComputerUseTrayItem>()> makeTrayItem;
        // Default: the pointer's position (QCursor::pos).
        std::function<QPoint()> pointer;
        // The screens, primary first; default: every QScreen's geometry and
        // availableGeometry().
        std::function<QList<ScreenArea>()> screenAreas;
        // The icon of a running or installed application; default: the
        // running window's _NET_WM_ICON, else its desktop entry's theme icon.
        std::function<QImage(const QString &bundleID)> findApplicationIcon;
        // Paces the sheet's expiry checks; default: the runtime's clock.
        platform::Clock *clock = nullptr;
    };

    ComputerUseStatusItemController(ComputerUseControlRuntime *runtime,
                                    bool automaticallyShowsControlPanelForIntegrationValidation,
                                    double integrationValidationAutoShowDelaySeconds,
                                    QObject *parent = nullptr);
    ComputerUseStatusItemController(ComputerUseControlRuntime *runtime,
                                    bool automaticallyShowsControlPanelForIntegrationValidation,
                                    double integrationValidationAutoShowDelaySeconds,
                                    Environment environment, QObject *parent = nullptr);
    ~ComputerUseStatusItemController() override;

    ComputerUseControlRuntime *runtime() const { return m_runtime; }
    bool automaticallyShowsControlPanelForIntegrationValidation() const { return m_autoShow; }
    double integrationValidationAutoShowDelay() const { return m_autoShowDelay; }
    ComputerUsePreviewPanelController *previewController() const { return m_preview.get(); }
    ComputerUseTrayItem *trayItem() const { return m_tray.get(); }
    ComputerUseControlPanel *panel() const { return m_panel; }
    // The control panel's current content (null while it has none).
    QQuickItem *panelContent() const;
    QQuickWindow *riskConfirmationPanel() const { return m_riskPanel; }
    // A decision waits while its window is out of sight: the preview, the
    // control panel and the island say so and ask for the window back.
    ComputerUseDecisionWaiting *decisionWaiting() { return &m_decisionWaiting; }
    // The risk window shown again, at the front, with the keyboard.
    void bringBackRiskConfirmation();
    ComputerUseRiskConfirmationSheet *riskConfirmationSheet() const { return m_riskSheet; }
    const std::optional<ComputerUseStatusItemPresentation> &currentPresentation() const
    {
        return m_currentPresentation;
    }
    bool hasPresentation() const { return m_currentPresentation.has_value(); }
    const std::optional<QString> &statusIndicatorIdentity() const
    {
        return m_statusIndicatorIdentity;
    }
    // The item's accessible text (the presentation's detail) and tool tip.
    QString accessibilityLabel() const { return m_accessibilityLabel; }
    QString toolTip() const { return m_toolTip; }
    bool appearsDisabled() const { return m_appearsDisabled; }
    bool isHighlighted() const { return m_highlighted; }
    bool didAutomaticallyShowControlPanel() const { return m_didAutoShow; }
    // For tests: indicators drawn, refreshes run, risk panels made.
    int indicatorDrawCount() const { return m_indicatorDraws; }
    int refreshCount() const { return m_refreshCount; }
    int riskPanelCount() const { return m_riskPanelCount; }

    // The icon of the operated application: cached once found; the dashed
    // placeholder when none is found, which is not cached, so an application
    // installed or started later still shows its own.
    QImage appIcon(const std::optional<QString> &bundleID, const QString &appName);

    // The tray icon's click; also the main window's "Computer Use…" command.
    Q_INVOKABLE void togglePanel();
    // The Window menu's Computer Use: no tray icon to hang the panel from,
    // so it opens centred on the screen rather than under the pointer.
    void togglePanelFromMenu();

    // Top-left of the control panel under `anchor` (right edges aligned,
    // `panelGap` below), kept inside `visible`: the left and bottom limits
    // first, so a panel larger than the area ends at its right and top edges.
    static QPoint panelOrigin(const QRect &anchor, const QRect &visible, const QSize &size);
    // Where a panel of `size` at `origin` goes so that it leaves `avoid` (the
    // risk window, which stays above it) in sight: beside it on the right,
    // else on the left, else below, else above, each inside `visible`; where
    // none of those fits, the one of them (kept inside `visible`) that
    // `avoid` covers least. Nothing in the way: at `origin`.
    static QPoint clearOf(const QPoint &origin, const QSize &size, const QRect &avoid,
                          const QRect &visible);
    // A window of `frame` that lies on none of `areas` moves onto the first,
    // clamped as above; one that lies on an area stays. Null areas: no move.
    static std::optional<QPoint> keepOnScreens(const QRect &frame, const QList<ScreenArea> &areas);
    // The 22 x 22 tray image: the accent tile with the computer symbol and
    // the application's icon as an emblem in the lower right; at 0.55
    // opacity while degraded.
    static QImage renderIndicator(bool degraded, const QImage &appIcon, qreal devicePixelRatio);

public Q_SLOTS:
    void refresh();
    // The screens changed: windows left on none of them come back.
    void screensChanged();

Q_SIGNALS:
    void presentationChanged();
    void refreshed();

private:
    void observeRuntime();
    void trackedChange();
    void updateStatusButton();
    void showPanel(bool automatic);
    void togglePanelAt(bool centred);
    bool positionPanel(bool automatic);
    void orderPanelOut();
    void scheduleIntegrationValidationAutoShow();
    void syncRiskConfirmationPanel();
    void closeRiskConfirmationPanel();
    void riskConfirmationExpired();
    // Whether the person can see the risk window, told to decisionWaiting.
    void updateDecisionWaiting();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fitRiskConfirmationPanel();
    void centreRiskConfirmationPanel();
    QList<ScreenArea> screenAreas() const;
    QRect anchorRect() const;

    QPointer<ComputerUseControlRuntime> m_runtime;
    bool m_autoShow;
    double m_autoShowDelay;
    Environment m_env;
    std::unique_ptr<ComputerUseTrayItem> m_tray;
    std::unique_ptr<ComputerUsePreviewPanelController> m_preview;
    QPointer<ComputerUseControlPanel> m_panel;
    QPointer<QQuickWindow> m_riskPanel;
    QPointer<ComputerUseRiskConfirmationSheet> m_riskSheet;
    const void *m_presentedRiskModelID = nullptr;
    std::optional<ComputerUseStatusItemPresentation> m_currentPresentation;
    std::optional<QString> m_statusIndicatorIdentity;
    QHash<QString, QImage> m_appIconCache;
    QList<std::pair<QString, QImage>> m_indicatorCache;
    QString m_accessibilityLabel;
    QString m_toolTip;
    bool m_appearsDisabled = false;
    bool m_highlighted = false;
    bool m_didAutoShow = false;
    bool m_autoShowPending = false;
    QList<QMetaObject::Connection> m_tracking;
    bool m_trackedChangeQueued = false;
    int m_indicatorDraws = 0;
    int m_refreshCount = 0;
    int m_riskPanelCount = 0;
    bool m_centreNextPanel = false;
    // The panel stays after its confirmation expired, saying so, until the
    // person closes it or another confirmation takes its place.
    bool m_riskPanelShowsExpiry = false;
    // The risk window has been on the screen: from then on, when it is not,
    // the person has lost sight of it (until then it is on its way).
    bool m_riskPanelWasExposed = false;
    // The risk window shows now, as last seen.
    bool m_riskPanelShowing = false;
    // The confirmation's window is hidden and shown again to bring it back.
    bool m_remappingRiskPanel = false;
    ComputerUseDecisionWaiting m_decisionWaiting;
};

} // namespace vantor
