/*
 * Turns a snapshot of the model's rows into menu items. The setters only store a pointer and
 * signal the change; fill does the building, so model, delegate and menu must be set before it
 * runs. A triggered item reports back through itemTriggered, which reads the value off the sending
 * item.
 */
#include "app/sidebar/SidebarMenuRows.h"

#include "app/sidebar/SessionListControls.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace vantor {

void SidebarMenuRows::setModel(SidebarMenuListModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    emit modelChanged();
}

void SidebarMenuRows::setDelegate(QQmlComponent *delegate)
{
    if (m_delegate == delegate)
        return;
    m_delegate = delegate;
    emit delegateChanged();
}

void SidebarMenuRows::setMenu(QObject *menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit menuChanged();
}

void SidebarMenuRows::fill()
{
    // QPointers hold these three, so one destroyed in the meantime reads as null and nothing is
    // added.
    if (!m_model || !m_delegate || !m_menu)
        return;
    const QHash<int, QByteArray> roles = m_model->roleNames();
    QQmlContext *context = m_delegate->creationContext();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        QVariantMap properties;
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            properties.insert(QString::fromUtf8(it.value()), index.data(it.key()));
        auto *item = qobject_cast<QQuickItem *>(
                m_delegate->createWithInitialProperties(properties, context));
        // A row whose item fails is skipped; the rows after it are still added.
        if (!item) {
            qWarning() << "SidebarMenuRows: the delegate made no item:"
                       << m_delegate->errorString();
            continue;
        }
        // As an item the menu's script made: the menu's clearing destroys it.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
        // Connected by name, because QQuickItem, the only type known here, declares no triggered
        // signal.
        connect(item, SIGNAL(triggered()), this, SLOT(itemTriggered()));
        QMetaObject::invokeMethod(m_menu, "addItem", Q_ARG(QQuickItem *, item));
    }
}

void SidebarMenuRows::itemTriggered()
{
    if (QObject *item = sender())
        emit rowTriggered(item->property("value").toString());
}

} // namespace vantor
