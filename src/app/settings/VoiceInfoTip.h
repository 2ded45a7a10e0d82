#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One hover tip of the Voice pane: shown once the pointer has rested on its
// info button for a tenth of a second, hidden the moment it leaves. Each
// tip holds its own flag and at most one pending show, so a pointer that
// only crosses the button shows nothing and tips never affect each other.
class VoiceInfoTip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Writable: the popover's own close (a click elsewhere) writes false.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr qint64 kShowDelayMs = 100;

    explicit VoiceInfoTip(QObject *parent = nullptr);
    explicit VoiceInfoTip(platform::Clock &clock, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // A show is scheduled and not yet run.
    bool pending() const { return m_pendingShow.isActive(); }

    // The pointer entered (true) or left (false) the info button.
    Q_INVOKABLE void hoverChanged(bool inside);

Q_SIGNALS:
    void shownChanged();

private:
    platform::Clock &m_clock;
    platform::ScheduledCall m_pendingShow;
    bool m_shown = false;
};

} // namespace vantor::app
