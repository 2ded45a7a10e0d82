#pragma once

// A private sound server for tests: `pulseaudio` with its own socket in a
// temporary folder (so parallel tests never meet), two null sinks "vsinkA"
// and "vsinkB" (described "SpeakersA" and "SpeakersB"), and two inputs
// "vmicA" and "vmicB" ("MicrophoneA", "MicrophoneB") remapped from the
// sinks' monitors; the A devices are the defaults. `pactl` runs against it.
// The server is the test's own process and is ended by its pid.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace vantor::test {

class SoundServer
{
public:
    SoundServer()
        : m_server(QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("native")))
    {
    }
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;
    ~SoundServer() { stop(); }

    // Starts the server and waits until `pactl` reaches it. False with
    // error() set when it does not come up within 15 seconds.
    bool start()
    {
        const QString binary = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (binary.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            m_error = QStringLiteral("pulseaudio or pactl is not installed (scripts/setup)");
            return false;
        }
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return false;
        }
        const QString socket = m_folder.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.filePath(u"runtime"_qs));
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_folder.filePath(u"state"_qs));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_folder.filePath(u"server.log"_qs));
        const auto sink = [](QStringView letter) {
            return QStringLiteral("module-null-sink sink_name=vsink%1 "
                                  "sink_properties=device.description=Speakers%1")
                    .arg(letter);
        };
        const auto source = [](QStringView letter) {
            return QStringLiteral("module-remap-source master=vsink%1.monitor source_name=vmic%1 "
                                  "source_properties=device.description=Microphone%1")
                    .arg(letter);
        };
        m_process.start(
                binary,
                {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                 QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                 QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                 QStringLiteral("-L"),
                 QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                 QStringLiteral("-L"), sink(u"A"), QStringLiteral("-L"), sink(u"B"),
                 QStringLiteral("-L"), source(u"A"), QStringLiteral("-L"), source(u"B")});
        if (!m_process.waitForStarted(5000)) {
            m_error = m_process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (m_process.state() != QProcess::Running) {
                m_error = QStringLiteral("pulseaudio ended: ") + log();
                return false;
            }
            if (pactl({QStringLiteral("info")}))
                return true;
            QThread::msleep(100);
        }
        m_error = QStringLiteral("pulseaudio did not answer: ") + log();
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The libpulse server string ("unix:<folder>/native").
    const QString &server() const { return m_server; }
    const QString &error() const { return m_error; }
    QString log() const
    {
        QFile file(m_folder.filePath(u"server.log"_qs));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs pactl against this server; true when it succeeded. Its output
    // goes to `output` when given.
    bool pactl(const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), m_server);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    const QString m_server;
    QString m_error;
};

} // namespace vantor::test
