#pragma once

namespace vantor::app {

// Makes Ctrl+Q quit the application from every window, whatever shows in
// it. The menu's Quit answers to Ctrl+Q as a window shortcut, which Qt
// Quick holds back while a modal sheet or alert is open over the window
// (the key then reaches only the sheet, which has no use for it): the key
// that no shortcut took quits as the menu's command does. Call once, after
// the application object exists; calling again does nothing.
void quitOnCtrlQEverywhere();

} // namespace vantor::app
