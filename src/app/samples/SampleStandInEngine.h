#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class QNetworkAccessManager;

namespace vantor::app {

// The stand-in engine of the developer's samples (--chat-screen-sample,
// --tray-card-sample): orlo-stub from ORLO_STUB_BIN, else the one built
// beside the application, on free loopback ports with its data in `dataDir`.
struct SampleStandInPorts
{
    int engine = 0;
    int control = 0;
};

// Starts the stand-in in `process` and answers its ports; both 0 when it did
// not start or did not report its ports within a few seconds.
SampleStandInPorts startSampleStandInEngine(QProcess &process, const QString &dataDir);

// A sample's stand-in for the sample's whole run: a folder of its own (for
// what the sample sets up before starting it), then the stand-in started in
// it and stopped when this goes.
class SampleStandIn
{
public:
    SampleStandIn() = default;
    ~SampleStandIn();
    SampleStandIn(const SampleStandIn &) = delete;
    SampleStandIn &operator=(const SampleStandIn &) = delete;

    QString path(const QString &name) const { return m_folder.filePath(name); }
    // False, after a line on stderr, when it did not start.
    bool start();
    const SampleStandInPorts &ports() const { return m_ports; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    SampleStandInPorts m_ports;
};

// One POST of `body` to the stand-in's test control at `path`; the answer is
// not read (a sample shows what follows on screen).
QCoro::Task<> postSampleControl(QNetworkAccessManager &network, int port, QString path,
                                QJsonObject body);

} // namespace vantor::app
