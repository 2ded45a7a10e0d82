#pragma once

#include <QStringList>

class QQmlApplicationEngine;

namespace vantor::app {

// --tray-card-sample: the tray item's card over the stand-in engine, which
// it starts itself (see startSampleStandInEngine), built as the tray item
// builds it for an opening of its panel and asking the engine's status
// once. A stored display name gives it the account row; --sample-dark starts
// it in the dark appearance. Returns the exit code.
int runTrayCardSample(QQmlApplicationEngine &engine, const QStringList &arguments);

} // namespace vantor::app
