// The cloud factory of the meeting jobs with the session's real Secret
// Service (gnome-keyring on a private bus): the API key stored by sign-in
// reaches morvane-stub over HTTPS; without a stored key the factory fails
// with missingCloudCredentials and sends nothing.

#include "cloud/credentials/CloudCredentials.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"
#include "platform/SecretStore.h"
#include "support/KeyringDaemon.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using vantor::test::KeyringDaemon;

// Qt Test runs the slots in the order they are declared, and all of them share one keyring and one
// cloud process. The test without a key must therefore stay ahead of the one that stores a key, or
// it would find that key.
class TestMeetingCloudKeyring : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    KeyringDaemon m_keyring;
    vantor::test::StubCloudProcess m_cloud;

    // Lies inside the temporary directory, so the configuration file written by a test never lands
    // in the user's own home.
    QString home() const { return m_dir.path() + u"/.morvane"_qs; }

    // The factory's adapter, or its failure's text.
    std::pair<std::shared_ptr<MeetingTranscriptionCloud>, QString> make(CloudCredentials &creds)
    {
        // One half of the pair tells the outcome: a null adapter comes with the failure's text, a
        // made adapter with an empty text.
        std::shared_ptr<MeetingTranscriptionCloud> made;
        QString failure;
        try {
            made = vantor::test::wait(makeMeetingTranscriptionCloud(creds));
        } catch (const std::exception &error) {
            failure = describeError(error);
        }
        return {made, failure};
    }

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips the whole class, so a machine without these programs
        // reports a skip and not a failure.
        if (QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs).isEmpty()
            || QStandardPaths::findExecutable(u"secret-tool"_qs).isEmpty())
            QSKIP("gnome-keyring-daemon or secret-tool is not installed");
        QVERIFY(m_cloud.start());
        // Set before any test makes its credentials, so the certificate file is known by the time
        // of the first HTTPS request.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        QVERIFY(m_keyring.start());
    }

    void noStoredKey()
    {
        StoredCloudCredentials credentials(home(), platform::BlockingSecretStore::system(),
                                           StoredCloudCredentials::Switches::process());
        const auto [made, failure] = make(credentials);
        QVERIFY(!made);
        QCOMPARE(failure,
                 u"Meeting transcription is waiting for a valid Morvane Cloud sign-in."_qs);
        QVERIFY(m_cloud.requests(u"/api/v1/meeting/transcriptions"_qs).isEmpty());
    }

    void storedKeyReachesTheCloud()
    {
        const QString key = m_cloud.addAccount(u"keyring@example.test"_qs, u"pw"_qs);
        // The key goes in through the keyring's own store call and not through the credentials
        // object, so the factory has to read it back from the Secret Service.
        QVERIFY(KeyringDaemon::store(u"run.morvane.quillmar"_qs, u"api_key"_qs, key.toUtf8()));
        StoredCloudCredentials credentials(home(), platform::BlockingSecretStore::system(),
                                           StoredCloudCredentials::Switches::process());
        // A loopback endpoint in the engine's file wins over the stored one.
        credentials.writeConfigFile(u"endpoint: "_qs + m_cloud.baseUrl().toString() + u'\n');
        const auto result = make(credentials);
        const auto &made = result.first;
        QVERIFY2(made, qPrintable(result.second));
        // The size given to createJob must match these 64 bytes and the hash must be theirs. The
        // audio itself isn't sent here; the reply only says that an upload is required.
        const QByteArray audio(64, 'a');
        const QString sha = QString::fromLatin1(
                QCryptographicHash::hash(audio, QCryptographicHash::Sha256).toHex());
        const MeetingCloudUpload upload = vantor::test::wait(made->createJob(
                u"keyring-job"_qs, u"combined.m4a"_qs, u"audio/mp4"_qs, 64, sha, {}));
        QVERIFY(upload.uploadRequired);
        const QJsonObject sent = m_cloud.lastRequest(u"/api/v1/meeting/transcriptions"_qs);
        QString sentKey;
        const QJsonObject headers = sent.value(u"headers"_qs).toObject();
        // HTTP header names have no fixed case, so the headers are searched and not looked up by
        // one spelling.
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(u"x-api-key"_qs, Qt::CaseInsensitive) == 0)
                sentKey = it.value().toString();
        // The stand-in accepted the job only for that key.
        QCOMPARE(sentKey, key);
    }
};

QTEST_GUILESS_MAIN(TestMeetingCloudKeyring)
#include "tst_meeting_cloud_keyring.moc"
