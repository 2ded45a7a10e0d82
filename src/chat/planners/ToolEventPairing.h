#pragma once

#include "core/ToolBlocks.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::ToolEventPairing {

// Folds one tool event into the turn's tool rows, in arrival order. A start
// (status running) opens a row "<name>#<row count before it>"; an end closes
// the open row it belongs to, or, when there is none, still becomes a row,
// "<name>#orphan-<UUID>", so no reported call is lost. For the tool-use id,
// the arguments and the preview, an empty text counts as none.
void apply(QList<ToolEntrySnapshot> &entries, const QString &name, ToolRunStatus status,
           std::optional<double> elapsed, bool isError, const std::optional<QString> &args,
           const std::optional<QString> &preview, const std::optional<QString> &toolUseId);

// The open (running) row an end event closes: by tool-use id when the event
// has one (never falling back to the name), else the first open row of that
// name.
std::optional<qsizetype> openEntryIndex(const std::optional<QString> &toolUseId,
                                        const QList<ToolEntrySnapshot> &entries,
                                        const QString &name);

} // namespace vantor::ToolEventPairing
