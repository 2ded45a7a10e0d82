#pragma once

#include <QPointer>

namespace vantor::platform {

// The process's shared objects that hold windows, and the QML engines those
// windows come from, are deleted as the application object goes: from the
// first step of its destructor, while the windowing system is still there.
// Deleted any later, a window would outlive its platform; never deleted, a
// QML engine keeps what it made in a heap of its own, out of the leak
// checker's sight. The owners go first, the newest first (they may still
// reach older ones), then the engines. An object deleted before that simply
// drops out. GUI thread only.
void deleteWithApplication(QObject *owner);
void deleteEngineWithApplication(QObject *engine);

// True while those objects are being deleted: a deleteLater() then would
// never run.
bool isApplicationTearingDown();

// The one instance of T that shared() hands out: made on first use and
// deleted with the application (a use after that makes another).
template<typename T, typename Make>
T &applicationInstance(QPointer<T> &slot, Make make)
{
    if (!slot) {
        slot = make();
        deleteWithApplication(slot.data());
    }
    return *slot;
}

} // namespace vantor::platform
