#include "app/settings/VoiceInfoTip.h"

namespace vantor::app {

VoiceInfoTip::VoiceInfoTip(QObject *parent)
    : VoiceInfoTip(platform::Clock::system(), parent)
{
}

VoiceInfoTip::VoiceInfoTip(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void VoiceInfoTip::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void VoiceInfoTip::hoverChanged(bool inside)
{
    m_pendingShow.cancel();
    m_pendingShow = {};
    if (inside) {
        // The call dies with this object, so a pane closed mid-wait is safe.
        m_pendingShow = m_clock.callAfter(kShowDelayMs, this, [this] {
            m_pendingShow = {};
            setShown(true);
        });
        return;
    }
    setShown(false);
}

} // namespace vantor::app
