#include "app/projects/ProjectColorPanel.h"

#include <QColorDialog>

namespace vantor::app {

ProjectColorPanel::~ProjectColorPanel() = default;

ProjectColorPanel &ProjectColorPanel::shared()
{
    static ProjectColorPanel *panel = new ProjectColorPanel();
    return *panel;
}

void ProjectColorPanel::open(const QColor &initial, PickHandler onPick)
{
    // The newest opener wins; the callback before it is released here.
    m_onPick = std::move(onPick);
    if (!m_dialog) {
        m_dialog = new QColorDialog();
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        m_dialog->setOption(QColorDialog::NoButtons, true);
        m_dialog->setWindowTitle(qtTrId("Projects.Editor.CustomColor"));
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog,
                         [this](const QColor &color) { deliver(color); });
    }
    {
        // Setting the starting colour is not a pick.
        const PickHandler held = std::exchange(m_onPick, {});
        m_dialog->setCurrentColor(initial);
        m_onPick = held;
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ProjectColorPanel::close()
{
    if (!m_onPick)
        return;
    m_onPick = {};
    if (m_dialog)
        m_dialog->hide();
}

bool ProjectColorPanel::isOpen() const
{
    return m_dialog && m_dialog->isVisible();
}

void ProjectColorPanel::deliver(const QColor &color)
{
    if (m_onPick) {
        // The handler may open or close the panel; it runs from a copy.
        const PickHandler handler = m_onPick;
        handler(color);
    }
}

} // namespace vantor::app
