#pragma once

#include <QObject>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <functional>
#include <map>

namespace vantor::platform {

// A connection of our own to the X11 display for global keyboard input (key
// grabs, raw key events), read on the GUI thread through a socket notifier.
// It does not depend on Qt's windowing plugin, so the global shortcuts and
// the key monitor work whichever plugin the application runs with. None
// without a display. GUI thread only.
class X11Input : public QObject
{
    Q_OBJECT

public:
    // The process's connection, opened on first use; nullptr when DISPLAY
    // names no reachable X11 server.
    static X11Input *shared();

    ~X11Input() override;

    xcb_connection_t *connection() const { return m_connection; }
    std::uint32_t root() const { return m_root; }
    xcb_key_symbols_t *symbols() const { return m_symbols; }
    // The XInput extension's major opcode when XInput 2.2 is there; 0 without.
    std::uint8_t xinputOpcode() const { return m_xinputOpcode; }
    // Detectable auto-repeat was granted: a held key sends no release until
    // it is let go.
    bool detectableAutoRepeat() const { return m_detectableAutoRepeat; }

    // Keysym of keycode `code` in the first column of the keyboard mapping.
    std::uint32_t keysymOf(std::uint32_t code) const;

    using Listener = std::function<void(const xcb_generic_event_t *)>;
    int addListener(Listener listener);
    void removeListener(int id);

    void flush();

private:
    X11Input(xcb_connection_t *connection, int screen);
    void drain();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    xcb_key_symbols_t *m_symbols = nullptr;
    std::uint8_t m_xinputOpcode = 0;
    bool m_detectableAutoRepeat = false;
    int m_nextListener = 1;
    std::map<int, Listener> m_listeners;
};

} // namespace vantor::platform
