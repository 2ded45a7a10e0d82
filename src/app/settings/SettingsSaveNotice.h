#pragma once

#include "platform/Defaults.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// Tells the person, in the window's notices, that their settings could not
// be written (and why), once for each run of failed writes: the changes still
// apply until the application quits, and each later change tries again.
// Main thread only.
class SettingsSaveNotice : public QObject
{
    Q_OBJECT

public:
    SettingsSaveNotice(platform::Defaults &defaults, design::ToastManager &toasts,
                       QObject *parent = nullptr);

    // The notice's words for a failure.
    static QString message(const platform::Defaults::WriteFailure &failure);

private:
    void tell(const platform::Defaults::WriteFailure &failure);

    QPointer<platform::Defaults> m_defaults;
    QPointer<design::ToastManager> m_toasts;
};

} // namespace vantor::app
