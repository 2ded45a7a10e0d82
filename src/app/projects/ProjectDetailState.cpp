/*
 * Flattens a project record and the appearance store's answers for its id into one plain value, so
 * a reader needs neither the store nor the record's optionals.
 */
#include "app/projects/ProjectDetailState.h"

#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectIcon.h"

namespace vantor::app {

ProjectDetailState ProjectDetailState::of(const ProjectEntity &project,
                                          const ProjectAppearanceStore &appearance)
{
    // Absent and empty instructions come out alike, as empty text with the flag false; the same
    // goes for memory.
    return {.id = project.id,
            .name = project.name,
            .description = project.description,
            .color = appearance.color(project.id, project.color),
            .glyph = ProjectIcons::glyph(appearance.icon(project.id)),
            .instructions = project.instructions.value_or(QString()),
            .memory = project.memory.value_or(QString()),
            .hasInstructions = project.instructions && !project.instructions->isEmpty(),
            .hasMemory = project.memory && !project.memory->isEmpty()};
}

} // namespace vantor::app
