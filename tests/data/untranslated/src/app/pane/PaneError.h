#pragma once

// An error's message goes to the log; no class QML reads.
class PaneError
{
public:
    explicit PaneError(QString message);
};

inline PaneError refused() { return PaneError(QStringLiteral("The pane refused the request.")); }
