#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class StoredCloudCredentials;
class TransferSession;
} // namespace vantor

namespace vantor::app {

// The state of the server-setup sheet: the endpoint and API key being
// edited, the health test against the server, and the save that hands the
// pair to the engine (its configuration route, else the shared file) and
// stores it as the application's own. One model per presentation; a test or
// save still running when the sheet goes writes nothing more.
class SetupSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY endpointChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool isTesting READ isTesting NOTIFY busyChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY busyChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY endpointChanged)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY buttonsEnabledChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool resultSucceeded READ resultSucceeded NOTIFY resultChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultChanged)

public:
    // What the model talks to; tests give their own.
    struct Environment
    {
        // The engine that takes the configuration; a new client when null.
        std::shared_ptr<DaemonClient> engine;
        // The shared file and the application's stored items; the
        // application's when null.
        StoredCloudCredentials *credentials = nullptr;
        // Where the health check goes; the shared session when null.
        TransferSession *session = nullptr;
        // Stores E and K as the application's endpoint and key; throws on a
        // refusal. Runs on a worker thread. The checked store when unset.
        std::function<void(const QString &endpoint, const QString &key)> storeAppCredentials;
    };

    // The test's outcome, or the save failure.
    struct TestResult
    {
        bool success = false;
        QString message; // a failure's text
    };

    static constexpr int kHealthTimeoutMs = 10000;

    explicit SetupSheetModel(QObject *parent = nullptr);
    SetupSheetModel(Environment environment, QObject *parent = nullptr);
    ~SetupSheetModel() override;

    QString endpoint() const { return m_endpoint; }
    void setEndpoint(const QString &endpoint);
    QString apiKey() const { return m_apiKey; }
    void setApiKey(const QString &apiKey);
    bool isTesting() const { return m_isTesting; }
    bool isSaving() const { return m_isSaving; }
    bool canSubmit() const;
    bool buttonsEnabled() const { return canSubmit() && !m_isTesting && !m_isSaving; }
    bool hasResult() const { return m_result.has_value(); }
    bool resultSucceeded() const { return m_result && m_result->success; }
    QString resultMessage() const;
    const std::optional<TestResult> &result() const { return m_result; }

    // The health address for an endpoint: trimmed, every "/" at either end
    // removed, "/health" appended; none unless http or https with a host.
    static std::optional<QUrl> healthUrl(const QString &endpoint);
    // An http address that is not on this computer would send the key in
    // the clear.
    static bool sendsKeyInTheClear(const QUrl &url);

    // "Test Connection" and "Get Started". Each returns at once; nothing
    // starts while one runs or the fields do not allow it.
    Q_INVOKABLE void test();
    Q_INVOKABLE void getStarted();

    QCoro::Task<> runTest();
    QCoro::Task<> runGetStarted();

Q_SIGNALS:
    void endpointChanged();
    void apiKeyChanged();
    void busyChanged();
    void buttonsEnabledChanged();
    void resultChanged();
    // The save succeeded: the presenter closes the sheet.
    void completed();

private:
    void setResult(std::optional<TestResult> result);
    void setBusy(bool testing, bool saving);

    Environment m_env;
    QString m_endpoint;
    QString m_apiKey;
    bool m_isTesting = false;
    bool m_isSaving = false;
    std::optional<TestResult> m_result;
};

} // namespace vantor::app
