#include "app/samples/ClaudeImportSample.h"

#include "app/samples/SampleStandInEngine.h"
#include "design/theme/Theme.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>

namespace vantor::app {

namespace {

QJsonObject partialResult()
{
    // QJsonValue parameters let one helper take numbers and booleans, as global_rules has a yes or
    // no instead of a count.
    const auto count = [](QJsonValue completed, QJsonValue planned) {
        return QJsonObject {{u"completed"_qs, completed}, {u"planned"_qs, planned}};
    };
    // The skill numbers add up: 3 completed, "deploy" failed and "review" skipped make the 5
    // planned.
    return {{u"result"_qs, u"partial_applied"_qs},
            {u"imported"_qs,
             QJsonObject {{u"skills"_qs, count(3, 5)},
                          {u"agents"_qs, count(1, 1)},
                          {u"commands"_qs, count(2, 2)},
                          {u"global_rules"_qs, count(true, true)},
                          {u"mcp_servers"_qs, count(1, 2)}}},
            {u"failure"_qs,
             QJsonObject {{u"category"_qs, u"skills"_qs},
                          {u"item"_qs, u"deploy"_qs},
                          {u"reason"_qs, u"io"_qs},
                          {u"detail"_qs, u"permission denied"_qs}}},
            {u"mcp_missing_env_keys"_qs,
             QJsonArray {QJsonObject {{u"server"_qs, u"github"_qs},
                                      {u"keys"_qs, QJsonArray {u"GITHUB_TOKEN"_qs}}}}},
            {u"skipped"_qs,
             QJsonArray {QJsonObject {{u"category"_qs, u"skills"_qs},
                                      {u"name"_qs, u"review"_qs},
                                      {u"reason"_qs, u"exists"_qs}}}}};
}

} // namespace

int runClaudeImportSample(QQmlApplicationEngine &engine, const QStringList &arguments)
{
    design::Theme::shared().setAppearanceOverride(
            arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
    // Declared before `network`, so it is destroyed after it, and both early returns stop a
    // process that was started.
    SampleStandIn standIn;
    if (!standIn.start())
        return 1;
    const SampleStandInPorts &ports = standIn.ports();
    // The sheet's own client reads the configured port.
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(ports.engine));
    QNetworkAccessManager network;
    // The post goes out during the call; its reply is handled once exec() runs the event loop, so
    // `network` has to live that long.
    if (arguments.contains(QStringLiteral("--sample-partial")))
        postSampleControl(network, ports.control, u"/control/migrate"_qs,
                          {{u"result"_qs, partialResult()}});
    if (arguments.contains(QStringLiteral("--sample-stale"))) {
        postSampleControl(network, ports.control, u"/control/migrate"_qs,
                          {{u"plans"_qs, QJsonArray {u"plan-1"_qs, u"plan-2"_qs}}});
        // A count of 1 limits the 409 to the first apply, leaving a later one to be answered
        // normally.
        postSampleControl(network, ports.control, u"/control/fail"_qs,
                          {{u"method"_qs, u"POST"_qs},
                           {u"path"_qs, u"/migrate/claude-code/apply"_qs},
                           {u"status"_qs, 409},
                           {u"body"_qs, uR"({"error":"plan_stale"})"_qs},
                           {u"count"_qs, 1}});
    }
    engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/samples/ClaudeImportSampleWindow.qml")));
    // load() returns nothing, so an empty root list is the sign that the window could not be
    // created.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QCoreApplication::exec();
}

} // namespace vantor::app
