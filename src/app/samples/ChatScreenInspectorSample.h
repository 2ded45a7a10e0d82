#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vantor {
class DaemonChatViewModel;
}

namespace vantor::app {

// --sample-inspector: a turn with an approval left open, a work plan, cited
// sources, an image served from this computer and two deliverables (a
// markdown report and a spreadsheet in a folder of the sample's own), then
// the task inspector opened on it. `open` names what it shows: "overview",
// "artifacts", "image", "preview" (the markdown report) or "" for nothing.
QCoro::Task<> playInspectorSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                  QPointer<QObject> window, QString open);

} // namespace vantor::app
