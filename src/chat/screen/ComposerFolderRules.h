#pragma once

#include "chat/model/DaemonChatViewModel.h"

#include <QCoroTask>

namespace vantor {

class ProjectsStore;

// The rules behind the composer's working-folder control. Pure reads of the
// chat session model; main thread only.
namespace ComposerFolderRules {

using Selection = DaemonChatViewModel::WorkFolderSelection;

// What the control shows: in a conversation the folder it runs in (the
// standard folder when it has none), marked as the resumed session's; in
// a new task the model's selection as it is.
Selection shownSelection(const DaemonChatViewModel &model);
// Whether the ad hoc folder can become the selected agent's default: the
// engine keeps defaults, a named agent is selected, its default is known
// and differs from the folder.
bool canSetDefault(const DaemonChatViewModel &model);
// The selection a revert goes back to: the agent's known default, else the
// standard folder.
Selection revertedSelection(const DaemonChatViewModel &model);

} // namespace ComposerFolderRules

// Fetches the projects of `store` again. Never throws.
QCoro::Task<> refreshProjectsStore(QPointer<ProjectsStore> store);
// The same for the application's shared projects store, which every screen
// refreshes before it shows a project menu.
QCoro::Task<> refreshSharedProjectsStore();

} // namespace vantor
