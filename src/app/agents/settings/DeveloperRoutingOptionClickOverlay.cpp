#include "app/agents/settings/DeveloperRoutingOptionClickOverlay.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace vantor::app {

DeveloperRoutingOptionClickOverlay::DeveloperRoutingOptionClickOverlay(QQuickItem *parent)
    : QQuickItem(parent)
    , m_modifiers([] { return QGuiApplication::queryKeyboardModifiers(); })
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

bool DeveloperRoutingOptionClickOverlay::contains(const QPointF &point) const
{
    if (!m_modifiers || !m_modifiers().testFlag(Qt::AltModifier))
        return false;
    return QQuickItem::contains(point);
}

void DeveloperRoutingOptionClickOverlay::setModifierSource(ModifierSource source)
{
    m_modifiers = std::move(source);
}

void DeveloperRoutingOptionClickOverlay::mousePressEvent(QMouseEvent *event)
{
    // Taken either way: a press that reached this item must not fall
    // through to the picker and change the tier.
    event->accept();
    if (event->modifiers().testFlag(Qt::AltModifier))
        Q_EMIT activated();
}

void DeveloperRoutingOptionClickOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace vantor::app
