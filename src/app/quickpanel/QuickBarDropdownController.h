#pragma once

#include "app/quickpanel/QuickPanelController.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QJSEngine;

namespace vantor::app {

// One dropdown's window: frameless, above the others, on every desktop,
// dark. Frames are in bottom-left space. The controller sets the three
// callbacks; the window calls them on the GUI thread.
class QuickBarDropdownSurface
{
public:
    virtual ~QuickBarDropdownSurface() = default;
    virtual QRectF frame() const = 0;
    virtual void setContentSize(QSizeF size) = 0;
    virtual void setFrameOrigin(QPointF origin) = 0;
    virtual void orderFrontRegardless() = 0;
    // Takes the keyboard.
    virtual void makeKey() = 0;
    virtual void orderOut() = 0;
    // Lays the content out now and reports its height through onHeight.
    virtual void layoutNow() { }

    // The content's natural height, at every change from the first layout.
    std::function<void(double)> onHeight;
    // The window lost the keyboard after having it.
    std::function<void()> onResignKey;
    // Escape pressed in the window; the window consumes it.
    std::function<void()> onEscape;
};

// The floating dropdowns of the quick bar's pickers: at most one open at a
// time, placed against the bar and sized to its content. It closes when it
// loses the keyboard, on Escape, on a choice, when its trigger is clicked
// again and when the bar hides or moves. GUI thread only.
class QuickBarDropdownController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QuickBarDropdowns)
    QML_SINGLETON
    Q_PROPERTY(QString openID READ openIDText NOTIFY openIDChanged)

public:
    enum Side { Leading, Trailing };
    Q_ENUM(Side)

    static constexpr double width = 260;
    static constexpr double minimumHeight = 24;
    static constexpr double maximumHeight = 380;
    static constexpr double fallbackHeight = 240;
    static constexpr qint64 fallbackDelayMs = 200;
    static constexpr qint64 reopenGuardMs = 180;
    static constexpr double sideInset = 8;
    static constexpr double gapAboveBar = 6;
    static constexpr double screenMargin = 8;

    struct Environment
    {
        platform::Clock *clock = nullptr;
        // The bar's window; none: the shared quick panel controller's.
        std::function<QuickBarPanelSurface *()> bar;
        // The screens, the primary first; none: the system desktop's.
        std::function<QList<QuickBarScreen>()> screens;
        // Makes the window around `content` (a QML component whose root
        // item gets `dismiss`); none: the QML dropdown window.
        std::function<std::unique_ptr<QuickBarDropdownSurface>(QQmlComponent *content,
                                                               std::function<void()> dismiss)>
                makePanel;
    };

    static QuickBarDropdownController &shared();
    // The QML singleton is the shared controller.
    static QuickBarDropdownController *create(QQmlEngine *, QJSEngine *);

    explicit QuickBarDropdownController(Environment environment, QObject *parent = nullptr);
    ~QuickBarDropdownController() override;

    // Replaces the environment; tests only, while no dropdown is open.
    void setEnvironment(Environment environment);

    // Closes the dropdown `id` when it is the open one, else opens it.
    Q_INVOKABLE void toggle(const QString &id, vantor::app::QuickBarDropdownController::Side side,
                            QQmlComponent *content);
    // Closes the open dropdown; quiet when none is.
    Q_INVOKABLE void close();

    const std::optional<QString> &openID() const { return m_openID; }
    QString openIDText() const { return m_openID.value_or(QString()); }
    QuickBarDropdownSurface *panel() const { return m_panel.get(); }
    bool panelShown() const { return m_panelShown; }

    // Where a dropdown `height` high goes against the bar frame `bar`,
    // inside `bounds` (both bottom-left space).
    static QRectF placement(const QRectF &bar, const QRectF &bounds, Side side, double height);

Q_SIGNALS:
    void openIDChanged();

private:
    void open(const QString &id, Side side, QQmlComponent *content);
    void place(double height);
    void dismiss();
    void raiseBar();
    QuickBarPanelSurface *bar() const;
    QRectF boundsFor(const QRectF &bar) const;
    void setOpenID(std::optional<QString> id);

    Environment m_env;
    std::unique_ptr<QuickBarDropdownSurface> m_panel;
    std::optional<QString> m_openID;
    Side m_currentSide = Trailing;
    bool m_panelShown = false;
    std::optional<QString> m_lastCloseID;
    std::optional<qint64> m_lastCloseAt;
    // The panel the fallback placement belongs to.
    quint64 m_panelNumber = 0;
    platform::ScheduledCall m_fallback;
};

} // namespace vantor::app
