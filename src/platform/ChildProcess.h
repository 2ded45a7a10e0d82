#pragma once

class QProcess;

namespace vantor::platform {

// The child ends with this process: should this one crash or be killed,
// the system sends the child SIGTERM rather than leaving it running on its
// own, a new one to be started beside it by the next run. Set before the
// child starts, on the thread that keeps running while the child should
// (the main thread): the system ties the signal to the thread that forked.
void endWithThisProcess(QProcess &child);

} // namespace vantor::platform
