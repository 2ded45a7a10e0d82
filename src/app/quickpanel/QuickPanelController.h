#pragma once

#include "engine/records/EngineControlRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::app {

// The quick panel's controller. The panel does not exist yet: the
// controller records what it is asked ("show", "hide", "toggle",
// "registerShortcuts") with the last prefill and foreground hint, and shows
// nothing.
class QuickPanelController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)

public:
    static QuickPanelController &shared();

    explicit QuickPanelController(QObject *parent = nullptr);

    bool isShown() const { return m_shown; }
    // While a screen region is being captured `show` is ignored.
    bool isCapturingRegion() const { return m_capturing; }
    void setCapturingRegion(bool capturing) { m_capturing = capturing; }

    void show(const std::optional<QString> &prefill,
              const std::optional<ForegroundHint> &foreground);
    Q_INVOKABLE void hide();
    Q_INVOKABLE void toggle();
    // Installs the quick panel's shortcuts (once per process).
    void registerShortcuts();

    const QStringList &recordedCalls() const { return m_calls; }
    const std::optional<QString> &lastPrefill() const { return m_lastPrefill; }
    const std::optional<ForegroundHint> &lastForeground() const { return m_lastForeground; }

Q_SIGNALS:
    void isShownChanged();

private:
    void setShown(bool shown);

    bool m_shown = false;
    bool m_capturing = false;
    bool m_shortcutsRegistered = false;
    QStringList m_calls;
    std::optional<QString> m_lastPrefill;
    std::optional<ForegroundHint> m_lastForeground;
};

} // namespace vantor::app
