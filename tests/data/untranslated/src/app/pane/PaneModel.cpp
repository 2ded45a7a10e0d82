/*
 * Sends labels, messages and errors to the model's setters, some as plain literals and some looked
 * up with qtTrId.
 */
#include "app/pane/PaneModel.h"

void PaneModel::run(bool automatic)
{
    setStepLabel(QStringLiteral("Checking environment..."));
    setStepLabel(qtTrId("Checking environment..."));
    setSaveMessage(automatic ? QStringLiteral("Set to automatic") : qtTrId("Updated"));
    fail(QStringLiteral("Node.js is required. Install it from ") + host, false);
    // The %1 marker lets a translation place the host anywhere in the sentence, where joining
    // strings fixes it at the end.
    fail(qtTrId("Node.js is required. Install it from %1 and try again.").arg(host), false);
    setState(1, u"Login failed: "_qs + reason);
    setAgentName(QStringLiteral("Default"));
    remember(QStringLiteral("Last Pane"));
    image.setText(QStringLiteral("Description"), name);
    // The feature's name, not translated.
    setStepLabel(QStringLiteral("Vantor Computer Use"));
}
