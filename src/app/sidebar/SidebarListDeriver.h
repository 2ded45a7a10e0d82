#pragma once

#include "app/sidebar/SidebarListDerivation.h"

#include <QObject>
#include <QPointer>

namespace vantor {

// Keeps the sidebar's derivation current: any change of a value it reads
// schedules one new pass for the next turn of the event loop, however many
// inputs changed in between. Main thread only.
class SidebarListDeriver : public QObject
{
    Q_OBJECT

public:
    // `inbox` and `projects` may be null.
    SidebarListDeriver(DaemonChatViewModel &model, MessagesInboxViewModel *inbox,
                       ProjectsStore *projects, QObject *parent = nullptr);

    const SidebarDerivation &derivation() const { return m_derivation; }

    const SidebarViewInputs &viewInputs() const { return m_view; }
    void setHighlightsSelection(bool highlights);
    void setTimeGroupingReferenceDate(const QDateTime &date);
    // The zone the date buckets are cut in.
    void setTimeZone(const QTimeZone &zone);

    // Passes run so far (the first one runs in the constructor).
    qint64 passCount() const { return m_passCount; }

signals:
    // After a pass whose result differs from the previous one.
    void derivationChanged();

private:
    void invalidate();
    void recompute();

    DaemonChatViewModel &m_model;
    QPointer<MessagesInboxViewModel> m_inbox;
    QPointer<ProjectsStore> m_projects;
    SidebarViewInputs m_view;
    SidebarDerivation m_derivation;
    bool m_scheduled = false;
    qint64 m_passCount = 0;
};

} // namespace vantor
