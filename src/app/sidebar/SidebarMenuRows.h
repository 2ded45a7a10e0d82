#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

namespace vantor {

class SidebarMenuListModel;

// Adds one item of `delegate` to the end of `menu` for every row of `model`
// as it is when `fill` is called, with the rows' roles as the item's initial
// properties of the same names. The items follow no later change: the menu
// that fills them clears and fills itself again when it opens and when the
// lists change while it is open. An item's `triggered` comes out as
// `rowTriggered` with its row's value.
class SidebarMenuRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::SidebarMenuListModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
    // The QML Menu the items go into; it owns them once they are in. An
    // object: Qt Quick's Menu has no public C++ type, so its addItem is
    // called by name.
    Q_PROPERTY(QObject *menu READ menu WRITE setMenu NOTIFY menuChanged)

public:
    using QObject::QObject;

    SidebarMenuListModel *model() const { return m_model; }
    void setModel(SidebarMenuListModel *model);
    QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);
    QObject *menu() const { return m_menu; }
    void setMenu(QObject *menu);

    Q_INVOKABLE void fill();

signals:
    void modelChanged();
    void delegateChanged();
    void menuChanged();
    void rowTriggered(const QString &value);

private slots:
    void itemTriggered();

private:
    QPointer<SidebarMenuListModel> m_model;
    QPointer<QQmlComponent> m_delegate;
    QPointer<QObject> m_menu;
};

} // namespace vantor
