#pragma once

#include "support/StubProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace vantor::test {

// orlo-stub in its voice mode on a free port: the voice process's control
// API with `token`, and its test-control port.
class ZopStub : public StubProcess
{
public:
    bool start(const QString &token, const QStringList &extra = {})
    {
        // The child gets a copy of the test's own environment. A null token removes the variable,
        // so that an inherited value cannot reach the child, while an empty but non-null token
        // still sets it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (token.isNull())
            environment.remove(QStringLiteral("ZOP_CONTROL_TOKEN"));
        else
            environment.insert(QStringLiteral("ZOP_CONTROL_TOKEN"), token);
        // Must come before launch(): QProcess hands over the environment when the child starts.
        process().setProcessEnvironment(environment);
        return launch(qEnvironmentVariable("ORLO_STUB_BIN"),
                      QStringList {QStringLiteral("zop"), QStringLiteral("--control-port"),
                                   QStringLiteral("0"), QStringLiteral("--daemon-url"),
                                   QStringLiteral("http://127.0.0.1:7533")}
                              + extra + QStringList {QStringLiteral("--barge-in=true")});
    }

    void emitEvents(const QJsonArray &events)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{QStringLiteral("events"), events}})
                            .toJson(QJsonDocument::Compact));
    }
    // Given "a" and "b", this posts {"lines":["a","b"]}.
    void emitLines(const QStringList &lines)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{QStringLiteral("lines"),
                                                QJsonArray::fromStringList(lines)}})
                            .toJson(QJsonDocument::Compact));
    }
    // The bytes travel as a JSON string, so they must be valid UTF-8; others arrive as replacement
    // characters.
    void emitRaw(const QByteArray &raw)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{QStringLiteral("raw"), QString::fromUtf8(raw)}})
                            .toJson(QJsonDocument::Compact));
    }
    void closeStreams() { controlCall("POST", QStringLiteral("/control/zop/close")); }
    void acceptToken(const QString &token)
    {
        controlCall("POST", QStringLiteral("/control/zop/token"),
                    QJsonDocument(QJsonObject {{QStringLiteral("token"), token}})
                            .toJson(QJsonDocument::Compact));
    }
    // Asks afresh on each call. An answer that is not a JSON object gives an empty object, which
    // openStreams() reads as 0.
    QJsonObject state()
    {
        return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/zop/state")))
                .object();
    }
    int openStreams() { return state().value(QStringLiteral("streams")).toInt(); }
};

} // namespace vantor::test
