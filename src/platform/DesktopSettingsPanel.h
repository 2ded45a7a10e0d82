#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vantor::platform {

// Opens a page of the desktop's own settings application. Only GNOME's
// settings panel is known; where it is not installed nothing can be opened,
// and callers hide their buttons. Pages are fixed names chosen here, never
// text from outside.
class DesktopSettingsPanel
{
public:
    // The program and its arguments, started without waiting; false when it
    // could not be started.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

    // The settings panel found on PATH and started as a detached process.
    DesktopSettingsPanel();
    // Tests: a program path (empty: none installed) and a launcher of their own.
    DesktopSettingsPanel(QString program, Launcher launcher);

    bool isAvailable() const { return !m_program.isEmpty(); }

    // The privacy page for a system list: "Privacy_ScreenCapture" and
    // "Privacy_Microphone". A page the panel refuses falls back to the
    // privacy overview; a refused fallback is left at that.
    bool openPrivacy(const QString &anchor) const;

    // The sound page; when the panel refuses it, the panel's first page is
    // tried once and its answer ignored.
    bool openSound() const;

    static QString pageForAnchor(const QString &anchor);

private:
    QString m_program;
    Launcher m_launcher;
};

} // namespace vantor::platform
