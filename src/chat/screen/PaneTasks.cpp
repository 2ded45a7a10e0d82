/*
 * Logs a failed task as one warning.
 */
#include "chat/screen/PaneTasks.h"

#include "platform/Log.h"

#include <QString>

VANTOR_DEFINE_LOG(lcPaneTasks, "chat.screen")

namespace vantor {

void PaneTasks::logFailure(const char *what, const std::exception &error)
{
    // Both texts go into a single arg call, so a "%2" inside the first is not replaced.
    qCWarning(lcPaneTasks).noquote()
            << QStringLiteral("[ChatScreen] Could not %1: %2")
                       .arg(QLatin1StringView(what), QString::fromUtf8(error.what()));
}

} // namespace vantor
