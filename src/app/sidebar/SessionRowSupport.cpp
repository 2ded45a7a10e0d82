/*
 * Supports the sidebar's session rows with two independent helpers. One filters the whole
 * application's events while installed and reports a left or right press that lands outside its
 * item. The other keeps a map of project names in step with the shared projects store and turns a
 * row into a map that QML can read.
 */
#include "app/sidebar/SessionRowSupport.h"

#include "engine/projects/ProjectsStore.h"
#include "platform/FileManager.h"
#include "platform/WindowObject.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace vantor {

namespace {
int g_installedMonitors = 0;
}

SessionRowClickMonitor::SessionRowClickMonitor(QObject *parent)
    : QObject(parent)
{
}

// Qt would drop the filter of a dying object by itself, but the shared count would then stay one
// too high.
SessionRowClickMonitor::~SessionRowClickMonitor()
{
    remove();
}

void SessionRowClickMonitor::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT itemChanged();
}

void SessionRowClickMonitor::install()
{
    // Makes a repeated install count once: 1 goes to 0 and back to 1, not to 2.
    remove();
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
    ++g_installedMonitors;
    Q_EMIT installedChanged();
}

void SessionRowClickMonitor::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
    --g_installedMonitors;
    Q_EMIT installedChanged();
}

int SessionRowClickMonitor::installedCount()
{
    return g_installedMonitors;
}

bool SessionRowClickMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A press reaches the window first and then its items: the window's copy
    // alone is looked at, so one press reports once.
    if (event->type() != QEvent::MouseButtonPress || !platform::isApplicationWindow(watched))
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton)
        return false;
    if (!m_item || !m_item->window())
        return false;
    // Scene coordinates belong to one window, so a press in another window counts as outside
    // whatever its position.
    const bool sameWindow = watched == m_item->window();
    const QRectF frame = m_item->mapRectToScene(m_item->boundingRect());
    if (sameWindow && frame.contains(press->scenePosition()))
        return false;
    // Emitted before the pressed window handles the event. Returning false lets the press go on to
    // its target.
    Q_EMIT outsideClick();
    return false;
}

SidebarRowSupport::SidebarRowSupport(QObject *parent)
    : QObject(parent)
{
    refreshProjectNames();
    connect(&ProjectsStore::shared(), &ProjectsStore::projectsChanged, this, [this] {
        // Refreshed before the signal, so its handlers read the new map.
        refreshProjectNames();
        Q_EMIT projectNamesChanged();
    });
}

void SidebarRowSupport::refreshProjectNames()
{
    QVariantMap names;
    for (const ProjectEntity &project : ProjectsStore::shared().projects()) {
        // The first project with an id wins; a plain insert would let a later duplicate replace
        // it.
        if (!project.id.isEmpty() && !names.contains(project.id))
            names.insert(project.id, project.name);
    }
    m_projectNames = std::move(names);
}

QVariantMap SidebarRowSupport::projectNames() const
{
    return m_projectNames;
}

void SidebarRowSupport::revealFolder(const QString &path) const
{
    platform::FileManager().revealFile(path);
}

QVariantMap SidebarRowSupport::rowToVariant(const SessionRow &row)
{
    // Unset optionals become empty strings, so QML cannot tell unset from empty.
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("displayTarget"), row.displayTarget},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("isPinned"), row.isPinned},
            {QStringLiteral("isFavorite"), row.isFavorite},
            {QStringLiteral("hasUnreadResult"), row.hasUnreadResult},
            {QStringLiteral("hasPartialResult"), row.hasPartialResult},
            {QStringLiteral("kind"), row.kind.value_or(QString())},
            {QStringLiteral("agent"), row.agent.value_or(QString())},
            {QStringLiteral("projectID"), row.projectID.value_or(QString())}};
}

} // namespace vantor
