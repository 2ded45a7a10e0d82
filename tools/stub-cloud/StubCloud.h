#pragma once

// morvane-stub: a stand-in for the Morvane cloud service. It shares no code
// with the application on purpose (its own HTTP, TLS and JSON libraries), so
// a mistake in the application's wire code cannot hide itself on both sides.

#include "StubControl.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace stubcloud {

using json = nlohmann::json;

struct Options
{
    int port = 0;        // 0: any free port
    int controlPort = 0; // 0: any free port
    std::string certFile;
    std::string keyFile;
};

struct Account
{
    std::string userId;
    std::string tenantId;
    std::string email;
    std::string password;
    std::string username;
    std::string name;
    std::string apiKey;
    std::string accessToken;
    std::string tier = "free";
    // Extra members of the profile answer (plan, quotas, onboarding...).
    json profile = json::object();
};

struct TranscriptionOptions
{
    bool checksumInQuery = false;
    bool omitUploadUrl = false;
    json extraUploadHeaders = json::object();
    // The states GET answers after the confirmation, one per read (the last
    // one stays); empty: "processing" once, then "completed".
    std::vector<std::string> states;
    // The transcript of a completed job; null: the built-in two utterances.
    json utterances;
    // The "error" of a job in "retryable_failed".
    std::string error;
    // Non-zero: the storage route refuses every PUT with this status.
    int storageStatus = 0;
};

struct TranscriptionJob
{
    std::string id; // upper-case, as the cloud sends it
    std::string clientJobId;
    std::string contentType;
    long long expectedBytes = 0;
    std::string checksum; // base64 of the SHA-256
    std::string signature;
    std::string state = "upload_pending";
    bool uploaded = false;
    std::deque<std::string> script; // states still to come, one per read
    json utterances;
    std::string error;
    std::string createdAt;
    std::string updatedAt;
    std::string expiresAt;
};

// What the storage route received for one job.
struct StoredObject
{
    std::string id;
    long long bytes = 0;
    std::string checksum;
};

// The billing routes' scripted state (BillingRoutes.cpp).
struct BillingOptions
{
    std::deque<json> checkoutAnswers;
    json catalogue; // null: the built-in catalogue
    // The hosted checkout pages handed out, by session id: {"user_id",
    // "plan" or "pack_cents", "success_url", "cancel_url"}.
    std::map<std::string, json> sessions;
    // A downgrade scheduled for the end of the period, by user id:
    // {"plan", "effective_at"}; the plans answer lists it.
    std::map<std::string, json> pendingDowngrades;
};

class StubCloud;

// Registers the cloud's routes; every route first gives a scripted answer its
// turn (see stubcontrol::ScriptRule).
class Routes
{
public:
    explicit Routes(StubCloud &cloud);

    void Get(const std::string &pattern, httplib::Server::Handler handler);
    void Post(const std::string &pattern, httplib::Server::Handler handler);
    void Patch(const std::string &pattern, httplib::Server::Handler handler);
    void Delete(const std::string &pattern, httplib::Server::Handler handler);
    // A route that reads its body as it streams in.
    void Put(const std::string &pattern, httplib::Server::HandlerWithContentReader handler);

private:
    httplib::Server::Handler scripted(httplib::Server::Handler handler);

    StubCloud &m_cloud;
};

class StubCloud
{
public:
    explicit StubCloud(Options options);

    // Binds both ports; false when a port cannot be bound or TLS is not set up.
    bool bind();
    // Serves until stop(); blocks.
    void run();
    void stop();

    int port() const { return m_port; }
    int controlPort() const { return m_controlPort; }
    // "https://127.0.0.1:<port>"
    std::string origin() const;

    Routes &api() { return m_routes; }
    httplib::Server &control() { return m_control; }
    std::mutex &mutex() { return m_mutex; }

    // The account a request's credential belongs to (bearer token or API
    // key), or none. Call with the lock held.
    Account *authorised(const httplib::Request &req);
    // Answers 401 and returns null when the request has no valid credential.
    Account *requireAccount(const httplib::Request &req, httplib::Response &res);
    Account &addAccount(Account account);
    Account *accountByEmail(const std::string &email);

    // The stand-in's state, guarded by mutex().
    std::vector<std::unique_ptr<Account>> accounts;
    std::vector<json> agents;
    std::map<std::string, std::vector<json>> channelMessages;
    std::map<std::string, TranscriptionJob> jobs; // by lower-case id
    std::vector<StoredObject> stored;
    TranscriptionOptions transcriptionOptions;
    // Each account's messaging channels, by user id (ChannelRoutes.cpp).
    std::map<std::string, json> channelState;
    BillingOptions billing;

    // Notes a body a route read itself (from its content reader).
    void recordBody(const std::string &body);
    // Notes the size of a body that was streamed rather than kept.
    void recordStreamedBody(long long bytes);
    // Answers the request as scripted, after the rule's delay; false when no
    // rule gives it a status.
    bool answerScripted(const httplib::Request &req, httplib::Response &res);

private:
    void installRecording();
    void installFallbackRoutes();
    void installControlRoutes();

    friend class Routes;

    Options m_options;
    std::unique_ptr<httplib::SSLServer> m_api;
    Routes m_routes;
    httplib::Server m_control;
    int m_port = 0;
    int m_controlPort = 0;

    std::mutex m_mutex;
    stubcontrol::RequestLog m_log;
    std::vector<stubcontrol::ScriptRule> m_rules;
    std::map<std::string, int> m_gateArrivals;
    std::condition_variable m_gateOpened;
    // Requests held until a test lets them go (POST /control/hold, /control/release).
    struct Hold
    {
        std::string name;
        std::string method;
        std::string path;
        int timeoutMs = 30000;
        bool released = false;
    };
    std::vector<Hold> m_holds;
    std::condition_variable m_holdReleased;
};

using stubcontrol::reply;
// A random text of `length` letters and digits.
std::string randomToken(size_t length);
// A fresh UUID in upper-case text.
std::string newUuid();
// The current time as an internet date-time, with or without milliseconds.
std::string nowIso(bool fraction, long long offsetSeconds = 0);
std::string lower(std::string text);

// The monthly token allotment of `tier` in the plans answer (null when the
// plan is not listed). Call with the lock held.
json monthlyTokensOf(StubCloud &cloud, const std::string &tier);

void installAccountRoutes(StubCloud &cloud);
void installCatalogueRoutes(StubCloud &cloud);
void installUploadRoutes(StubCloud &cloud);
void installTranscriptionRoutes(StubCloud &cloud);
void installRemoteRoutes(StubCloud &cloud);
void installChannelRoutes(StubCloud &cloud);
void installBillingRoutes(StubCloud &cloud);

} // namespace stubcloud
