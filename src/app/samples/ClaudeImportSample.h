#pragma once

#include <QStringList>

class QQmlApplicationEngine;

namespace vantor::app {

// --claude-import-sample: the Claude Code import sheet in a window of its
// own over a stand-in engine it starts itself, until the dashboard and the
// general settings present it. --sample-stale makes the first apply find
// the plan stale; --sample-partial answers a partial import; --sample-dark
// draws it dark.
int runClaudeImportSample(QQmlApplicationEngine &engine, const QStringList &arguments);

} // namespace vantor::app
