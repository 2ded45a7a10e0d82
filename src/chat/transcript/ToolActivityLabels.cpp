/*
 * Turns a tool run into localized text: the question tool picks one of three texts by its status,
 * other tools go through toolLabelId, and a tool without a label keeps its raw name.
 */
#include "chat/transcript/ToolActivityLabels.h"

#include "core/ToolLabels.h"

#include <QCoreApplication>

namespace vantor {

namespace {

const char *questionLabel(ToolRunStatus status)
{
    // No default branch, so a compiler can point here when ToolRunStatus gains a value.
    switch (status) {
    case ToolRunStatus::running:
        return QT_TRID_NOOP("Waiting for your choice");
    case ToolRunStatus::completed:
        return QT_TRID_NOOP("Question answered");
    case ToolRunStatus::denied:
        return QT_TRID_NOOP("Question unavailable");
    }
    Q_UNREACHABLE();
}

} // namespace

QString toolActivityLabel(const QString &toolName, ToolRunStatus status)
{
    if (toolName == u"ask_user_question")
        return qtTrId(questionLabel(status));
    const char *label = toolLabelId(toolName);
    return label ? qtTrId(label) : toolName;
}

} // namespace vantor
