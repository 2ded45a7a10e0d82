#pragma once

#include "chat/sidebar/SessionRow.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>
#include <QVariantMap>

namespace vantor {

// While a row's title is edited: watches every left and right press the
// application receives and reports the ones outside the row's frame, measured
// in window coordinates at the moment of the press. Presses are never
// consumed. One monitor per row: installing again replaces nothing, and the
// filter goes with the monitor.
class SessionRowClickMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool installed READ isInstalled NOTIFY installedChanged)

public:
    explicit SessionRowClickMonitor(QObject *parent = nullptr);
    ~SessionRowClickMonitor() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool isInstalled() const { return m_installed; }

    Q_INVOKABLE void install();
    Q_INVOKABLE void remove();

    // Monitors installed in the whole process; for tests.
    static int installedCount();

signals:
    void itemChanged();
    void installedChanged();
    // A press outside the row (in its window or another).
    void outsideClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_item;
    bool m_installed = false;
};

// The row views' helpers (QML singleton "SidebarRowSupport").
class SidebarRowSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The shared projects store's names by project id.
    Q_PROPERTY(QVariantMap projectNames READ projectNames NOTIFY projectNamesChanged)

public:
    explicit SidebarRowSupport(QObject *parent = nullptr);

    QVariantMap projectNames() const;

    // Shows the folder selected in the file manager (or opens its parent
    // folder); the path is never handed to the desktop to open.
    Q_INVOKABLE void revealFolder(const QString &path) const;

    // What a row view reads of a row.
    static QVariantMap rowToVariant(const SessionRow &row);

signals:
    void projectNamesChanged();

private:
    // Every row reads the names: they are worked out once a change.
    void refreshProjectNames();
    QVariantMap m_projectNames;
};

} // namespace vantor
