/*
 * Maps each task state to a translation id, a symbol name and a tint in one switch, which both
 * public functions read, so the id from statusLabelKey is the one that statusPresentation
 * translates. Nothing is cached: the label is looked up on each call, so a caller that must follow
 * a language change has to ask again.
 */
#include "chat/planners/TaskStatusPresentation.h"

#include <QCoreApplication>

namespace vantor {

namespace {

// The two pointers refer to string literals, which live as long as the program, so a row can be
// copied and returned freely.
struct Row
{
    const char *labelKey;
    const char *systemImage;
    design::ColorToken tint;
};

// The ids are spelled out where lupdate sees them.
Row row(TaskPresentationState state)
{
    using S = TaskPresentationState;
    switch (state.value) {
    case S::needsApproval:
        return {QT_TRID_NOOP("TaskStatus.NeedsApproval"), "checkmark.shield",
                design::ColorToken::vdWarning};
    case S::needsInput:
        return {QT_TRID_NOOP("TaskStatus.NeedsInput"), "questionmark.bubble",
                design::ColorToken::vdWarning};
    case S::failed:
        return {QT_TRID_NOOP("TaskStatus.Failed"), "exclamationmark.triangle",
                design::ColorToken::vdDestructive};
    case S::running:
        return {QT_TRID_NOOP("TaskStatus.Running"), "bolt", design::ColorToken::vdAccent};
    case S::queued:
        return {QT_TRID_NOOP("TaskStatus.Queued"), "clock", design::ColorToken::vdTextSecondary};
    case S::readyForReview:
        return {QT_TRID_NOOP("TaskStatus.ReadyForReview"), "sparkles", design::ColorToken::vdInfo};
    case S::scheduled:
        return {QT_TRID_NOOP("TaskStatus.Scheduled"), "calendar.badge.clock",
                design::ColorToken::vdTextSecondary};
    case S::completed:
        break;
    }
    // Reached by completed through its break, and by a value outside the enumerators, so every
    // path returns a filled row.
    return {QT_TRID_NOOP("TaskStatus.Completed"), "checkmark.circle",
            design::ColorToken::vdSuccess};
}

} // namespace

QString statusLabelKey(TaskPresentationState state)
{
    return QString::fromLatin1(row(state).labelKey);
}

TaskStatusPresentation statusPresentation(TaskPresentationState state)
{
    const Row r = row(state);
    return {qtTrId(r.labelKey), QString::fromLatin1(r.systemImage), r.tint};
}

} // namespace vantor
