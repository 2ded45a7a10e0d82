#include "platform/DesktopSettingsPanel.h"

#include <QProcess>
#include <QStandardPaths>

namespace vantor::platform {

DesktopSettingsPanel::DesktopSettingsPanel()
    : DesktopSettingsPanel(QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")),
                           [](const QString &program, const QStringList &arguments) {
                               return QProcess::startDetached(program, arguments);
                           })
{
}

DesktopSettingsPanel::DesktopSettingsPanel(QString program, Launcher launcher)
    : m_program(std::move(program))
    , m_launcher(std::move(launcher))
{
}

QString DesktopSettingsPanel::pageForAnchor(const QString &anchor)
{
    if (anchor == QLatin1String("Privacy_Microphone"))
        return QStringLiteral("microphone");
    // Screen capture has no list of its own on this desktop: the privacy
    // overview holds what there is.
    return QStringLiteral("privacy");
}

bool DesktopSettingsPanel::openPrivacy(const QString &anchor) const
{
    if (m_program.isEmpty() || !m_launcher)
        return false;
    const QString page = pageForAnchor(anchor);
    if (m_launcher(m_program, {page}))
        return true;
    if (page != QLatin1String("privacy"))
        return m_launcher(m_program, {QStringLiteral("privacy")});
    return false;
}

bool DesktopSettingsPanel::openSound() const
{
    if (m_program.isEmpty() || !m_launcher)
        return false;
    if (m_launcher(m_program, {QStringLiteral("sound")}))
        return true;
    m_launcher(m_program, {});
    return false;
}

} // namespace vantor::platform
