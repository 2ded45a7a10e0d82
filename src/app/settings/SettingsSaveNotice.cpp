#include "app/settings/SettingsSaveNotice.h"

#include "design/feedback/ToastManager.h"

#include <cerrno>

namespace vantor::app {

SettingsSaveNotice::SettingsSaveNotice(platform::Defaults &defaults, design::ToastManager &toasts,
                                       QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_toasts(&toasts)
{
    connect(&defaults, &platform::Defaults::writeFailed, this, &SettingsSaveNotice::tell);
    // A write that failed before the window was there is told as it comes.
    if (const std::optional<platform::Defaults::WriteFailure> failure = defaults.writeFailure())
        tell(*failure);
}

QString SettingsSaveNotice::message(const platform::Defaults::WriteFailure &failure)
{
    QString why;
    switch (failure.code) {
    case ENOSPC:
    case EDQUOT:
        //% "the disk is full"
        why = qtTrId("settings.unsaved.diskFull");
        break;
    case EROFS:
        //% "the disk is read-only"
        why = qtTrId("settings.unsaved.readOnlyDisk");
        break;
    case EACCES:
    case EPERM:
        //% "the settings folder cannot be written to"
        why = qtTrId("settings.unsaved.folderLocked");
        break;
    default:
        why = failure.reason;
        break;
    }
    //% "Settings couldn't be saved: %1. Your changes stay until you quit, and saving is tried again
    //with your next change."
    return qtTrId("settings.unsaved.message").arg(why);
}

void SettingsSaveNotice::tell(const platform::Defaults::WriteFailure &failure)
{
    if (!m_toasts)
        return;
    design::PresentedError presented;
    presented.title = message(failure);
    // What Copy puts on the clipboard: the system's own words and the file.
    presented.originalText = failure.reason
            + (m_defaults ? QStringLiteral(" (%1)").arg(m_defaults->filePath()) : QString());
    presented.classKey = QStringLiteral("settings.unwritable");
    m_toasts->showError(presented);
}

} // namespace vantor::app
