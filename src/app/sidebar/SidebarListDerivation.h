#pragma once

#include "chat/model/DaemonChatViewModel.h"
#include "chat/sidebar/ProjectEntityGrouping.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SessionRow.h"
#include "chat/sidebar/SessionTimeGrouping.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace vantor {

class MessagesInboxViewModel;
class ProjectsStore;
class SessionIdentityRegistry;

// The row sets of one pass over the chat session model.
struct SidebarRows
{
    QSet<QString> pendingSessionIDs;
    QSet<QString> listedSessionIDs;
    // Every id in its own, pending-key and resolved forms.
    QSet<QString> awaitingApprovalIDs;
    // Of those, the ones that wait on a question only, in the same forms.
    QSet<QString> awaitingAnswerIDs;
    QList<SessionRow> drafts; // the sidebar keeps no drafts of its own
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;

    bool operator==(const SidebarRows &) const = default;
};

// Everything the grouped list shows, derived afresh from the models.
struct SidebarDerivation
{
    SidebarRows rows;
    SessionListOrganization organization = SessionListOrganization::byDate;
    std::optional<QString> selectedSessionID;
    std::optional<QString> selectedDraftID;
    // Only the organisation in force has groups.
    QList<SessionProjectGroup> folderGroups;
    QList<ProjectEntityGroup> projectGroups;
    QList<SessionTimeGroup> timeGroups;

    bool operator==(const SidebarDerivation &) const = default;
};

// What the list's views set besides the models.
struct SidebarViewInputs
{
    bool highlightsSelection = true;
    // Moves the date buckets; the view refreshes it at a change of day.
    QDateTime timeGroupingReferenceDate;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
};

// The sidebar's list as a pure function of the chat session model, the
// message inbox and the projects store: nothing is kept between passes, and
// every membership test uses a hash set built once per pass.
namespace SidebarListDerivation {

// The inbox's sessions with a todo and the model's awaiting rows, each in
// its own, pending-key and resolved forms, so a row matches whichever id it
// carries.
QSet<QString> awaitingApprovalIDs(const DaemonChatViewModel &model,
                                  const MessagesInboxViewModel *inbox);
// The model's rows that wait on a question and on no approval, in the same
// forms.
QSet<QString> awaitingAnswerIDs(const DaemonChatViewModel &model);

// Whether a listed session counts as running. The engine's own in-progress
// flag is deliberately not consulted: the model's run sets are fresher.
bool isSessionActive(const DaemonSession &session, const DaemonChatViewModel &model);

SessionRow makeRow(const DaemonSession &session, bool isInProgress,
                   const SessionIdentityRegistry &registry);
SessionRow makePendingRow(const DaemonChatViewModel::PendingSession &pending,
                          const SessionIdentityRegistry &registry);

// The inbox's source filter; `other` keeps the desktop's own sessions too,
// since the source menu offers no separate choice for them.
bool passesSourceFilter(const SessionRow &row, ChannelBucket filter);

// Copies of the rows marked by their displayTarget (not their id).
QList<SessionRow> markResultRows(QList<SessionRow> rows, const QSet<QString> &unreadIDs,
                                 const QSet<QString> &partialIDs);

struct StatusFilteredRows
{
    QList<SessionRow> drafts;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;
};
// Keeps order; awaiting membership is tested on the row's id.
StatusFilteredRows filterRowsByStatus(QList<SessionRow> drafts, QList<SessionRow> inProgress,
                                      QList<SessionRow> recent,
                                      const QSet<QString> &awaitingApprovalIDs,
                                      SidebarSessionStatusFilter filter);

SidebarRows sidebarRows(const DaemonChatViewModel &model, const MessagesInboxViewModel *inbox);

// The whole pass: rows, selection and the groups of the organisation in
// force. `inbox` and `projects` may be null (no todos, no source filter, no
// known projects).
SidebarDerivation derive(const DaemonChatViewModel &model, const MessagesInboxViewModel *inbox,
                         const ProjectsStore *projects, const SidebarViewInputs &view);

} // namespace SidebarListDerivation

} // namespace vantor
