#pragma once

#include <QObject>

#include <cstdint>
#include <set>

namespace vantor::platform {

// One key going down or up, as the key monitor reports it.
struct KeyEvent
{
    enum class Key { leftAlt, rightAlt, escape, other };
    Key key = Key::other;
    bool pressed = true;
    // The key was already down: a repeat, not a new press.
    bool repeat = false;
    std::uint32_t keysym = 0;
};

// Watches the keyboard system-wide. On X11 it reads the XInput2 raw key
// events of the root window: they include this application's own keys, so
// one monitor serves for other applications and for this one, and each press
// counts once. Without an X11 display only an application event filter runs
// (keys reach it only while this application is in front). Left Alt is
// Alt_L, right Alt is Alt_R or ISO_Level3_Shift, Esc is Escape. GUI thread
// only; a monitor stops itself when it is destroyed.
class KeyMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Source { none, x11Raw, applicationFilter };

    explicit KeyMonitor(QObject *parent = nullptr);
    ~KeyMonitor() override;

    // Starts watching (again after stop); true when a source runs.
    bool start();
    void stop();
    Source source() const { return m_source; }
    bool isActive() const { return m_source != Source::none; }

    // The key a keysym names for the monitor.
    static KeyEvent::Key keyOf(std::uint32_t keysym);

Q_SIGNALS:
    void keyEvent(const vantor::platform::KeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deliver(std::uint32_t code, std::uint32_t keysym, bool pressed);

    Source m_source = Source::none;
    int m_listener = 0;
    std::set<std::uint32_t> m_down;
};

// Whether keys of other applications reach the monitor. X11 delivers them to
// any client, so there is nothing to grant: true with an X11 display, false
// without one.
bool isAccessibilityTrusted();

} // namespace vantor::platform
