#pragma once

class QQmlApplicationEngine;

namespace vantor::app {

// Takes the file selector off an engine before anything loads.
//
// QQmlApplicationEngine puts a file selector in place at its first load. It
// then looks every file the engine takes up again, on the loader thread and
// in each URL a view resolves on the GUI thread, for a variant in a "+name"
// folder: 10-20 ms of a start, for variants no file of the application's
// has. Removed after the window's load, it would be too late for the window
// and could race the loader thread, which reads the engine's list. So the
// engine's first load is made here, of a bare object that needs no module,
// and the selector goes with it. Call it once, right after the engine is
// made; the engine then has no root object and no URL interceptor.
void removeFileSelector(QQmlApplicationEngine &engine);

} // namespace vantor::app
