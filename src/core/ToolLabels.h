#pragma once

#include <QStringView>

namespace vantor {

// The label every tool view shows for a tool the engine names ("Reading file"
// for "file_read"). The English label is also its translation id. Names match
// exactly and case-sensitively; null for a name outside the table, which the
// views then show unchanged.
const char *toolLabelId(QStringView toolName);

} // namespace vantor
