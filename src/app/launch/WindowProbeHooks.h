#pragma once

// The window benchmark's hooks in the running application, on top of the
// marks of core/WindowProbe.h: each drawn frame's time, the GUI thread's
// stalls, and a few commands read from standard input, one a line:
//
//   open <session id>   opens the stored session as the command palette does
//   press <session id>  what a press on its sidebar row does before the
//                       release (marked "press")
//   click <session id>  opens it as a click on its sidebar row does (marked
//                       "open" as well)
//   stream <session id> opens the session and sends the prompt the stand-in
//                       engine answers with its 2,000-delta reply
//   stream-md <session id>  the same with the 2,000-delta markdown reply
//                       that comes at a typist's pace
//   home                goes back to the home view
//   mark <name>         a mark now (with the GUI thread's CPU time)
//
// Installed only when VANTOR_WINDOW_PROBE=1.

#include <QString>

#include <functional>

class QQmlApplicationEngine;

namespace vantor::app {

// What the sidebar does for a stored session's row.
struct SidebarProbe
{
    // A press on the row, before its release.
    std::function<void(const QString &)> press;
    // A click on the row: the session opens.
    std::function<void(const QString &)> click;
};

void installWindowProbeHooks(QQmlApplicationEngine &engine, SidebarProbe sidebar);

// A character key taken by a focused composer: the first frame drawn after
// it is marked "key-drawn" with the count of such keys so far, so the
// benchmark times each key to its character on screen.
void noteComposerKey();

} // namespace vantor::app
