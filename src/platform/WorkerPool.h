#pragma once

class QThreadPool;

namespace vantor::platform {

// The pool for the application's own slow work: decoding and scaling
// images, rendering previews, parsing long texts, reading files and the
// keyring. Not QThreadPool::globalInstance(): Qt's raster painting splits
// large fills over the global pool and the GUI thread waits for them, so
// a global pool busy with slow jobs would stall the window's painting.
QThreadPool &workerPool();

} // namespace vantor::platform
