#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::app {

// Laid over the tier picker: it takes a press only while Alt is held, so
// every other click, hover and wheel reaches the picker underneath. Where
// the press is taken it is never passed on, and it reports `activated` only
// when the press itself carries Alt.
class DeveloperRoutingOptionClickOverlay : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    // The keyboard state the hit test reads; tests replace it.
    using ModifierSource = std::function<Qt::KeyboardModifiers()>;

    explicit DeveloperRoutingOptionClickOverlay(QQuickItem *parent = nullptr);

    bool contains(const QPointF &point) const override;
    void setModifierSource(ModifierSource source);

Q_SIGNALS:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModifierSource m_modifiers;
};

} // namespace vantor::app
