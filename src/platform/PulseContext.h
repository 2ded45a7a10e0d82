#pragma once

#include <pulse/context.h>
#include <pulse/subscribe.h>

namespace vantor::platform {

// Under the main loop's lock: the callbacks go first, so nothing of the
// context reaches its owner while it is disconnected and released.
inline void releasePulseContext(pa_context *&context)
{
    if (!context)
        return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

} // namespace vantor::platform
