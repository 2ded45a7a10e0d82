#include "chat/transcript/VantorImageSchemeHandler.h"
#include "platform/WorkerPool.h"

#include "core/Text.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <atomic>
#include <deque>
#include <mutex>

namespace vantor {

// The handler's registrations and running requests, shared with the file
// tasks, which may outlive the handler.
struct VantorImageSchemeHandler::StateStore
{
    std::mutex lock;
    QHash<QString, Entry> entries;
    QHash<const Request *, std::shared_ptr<TaskContext>> activeTasks;
};

// One request's streaming. `request` and `stopped` are touched on the GUI
// thread only, which is why every answer is made there; the file tasks see
// a stop through `cancelled`. `file` is used by one task at a time: the next
// read is started only after the previous chunk went to the request.
struct VantorImageSchemeHandler::TaskContext
{
    std::shared_ptr<Request> request;
    Entry entry;
    bool stopped = false;
    std::atomic<bool> cancelled {false};
    std::unique_ptr<QFile> file;
};

namespace {

using RequestError = VantorImageSchemeHandler::RequestError;
using Request = VantorImageSchemeHandler::Request;
using StatePtr = std::shared_ptr<VantorImageSchemeHandler::StateStore>;
using ContextPtr = std::shared_ptr<VantorImageSchemeHandler::TaskContext>;

void onGuiThread(std::function<void()> work)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void inBackground(std::function<void()> work)
{
    platform::workerPool().start(std::move(work));
}

void endTask(const StatePtr &state, const ContextPtr &context)
{
    const std::lock_guard guard(state->lock);
    const auto it = state->activeTasks.constFind(context->request.get());
    if (it != state->activeTasks.cend() && *it == context)
        state->activeTasks.erase(it);
}

// GUI thread: the request's last answer, unless it was stopped.
void close(const StatePtr &state, const ContextPtr &context,
           const std::function<void(Request &)> &answer)
{
    if (!context->stopped) {
        context->stopped = true;
        answer(*context->request);
    }
    endTask(state, context);
}

void failLater(const StatePtr &state, const ContextPtr &context, RequestError error)
{
    context->file.reset();
    onGuiThread([state, context, error] {
        close(state, context, [error](Request &request) { request.didFail(error); });
    });
}

void readNextChunk(const StatePtr &state, const ContextPtr &context)
{
    if (context->cancelled) {
        context->file.reset();
        endTask(state, context);
        return;
    }
    QByteArray chunk(VantorImageSchemeHandler::chunkSize, Qt::Uninitialized);
    const qint64 read = context->file->read(chunk.data(), chunk.size());
    if (read < 0) {
        failLater(state, context, RequestError::requestFailed);
        return;
    }
    if (read == 0) {
        context->file.reset();
        if (context->cancelled) {
            endTask(state, context);
            return;
        }
        onGuiThread([state, context] {
            close(state, context, [](Request &request) { request.didFinish(); });
        });
        return;
    }
    chunk.truncate(read);
    onGuiThread([state, context, chunk] {
        if (context->stopped) {
            endTask(state, context);
            return;
        }
        // A consumer that reports a chunk twice must not start two reads.
        auto once = std::make_shared<std::atomic<bool>>(false);
        context->request->didReceiveData(chunk, [state, context, once] {
            if (!once->exchange(true))
                inBackground([state, context] { readNextChunk(state, context); });
        });
    });
}

void openAndRespond(const StatePtr &state, const ContextPtr &context)
{
    if (context->cancelled) {
        endTask(state, context);
        return;
    }
    const auto size = VantorImageSchemeHandler::regularFileSize(context->entry.filePath);
    if (!size) {
        failLater(state, context, RequestError::urlNotFound);
        return;
    }
    auto file = std::make_unique<QFile>(context->entry.filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        failLater(state, context, RequestError::requestFailed);
        return;
    }
    context->file = std::move(file);
    if (context->cancelled) {
        context->file.reset();
        endTask(state, context);
        return;
    }
    onGuiThread([state, context, size = *size] {
        if (context->stopped) {
            endTask(state, context);
            return;
        }
        context->request->didReceiveResponse(context->entry.mimeType.toUtf8(), size);
        inBackground([state, context] { readNextChunk(state, context); });
    });
}

// The bytes of a job's answer as they arrive from the file tasks. Sequential
// and unbuffered, so a chunk counts as taken only once the web engine has
// read it, and the next is read from the file only then.
class ImageStreamDevice : public QIODevice
{
public:
    explicit ImageStreamDevice(qint64 size)
        : m_size(size)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void append(const QByteArray &chunk, std::function<void()> taken)
    {
        m_chunks.push_back({chunk, std::move(taken)});
        m_available += chunk.size();
        emit readyRead();
    }
    void finish()
    {
        m_finished = true;
        emit readChannelFinished();
        // The web engine reads again on readyRead only; that read finds the end.
        emit readyRead();
    }

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_size; }
    qint64 bytesAvailable() const override { return m_available + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_finished && bytesAvailable() == 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 copied = 0;
        while (copied < maxSize && !m_chunks.empty()) {
            Pending &front = m_chunks.front();
            const qint64 count = std::min(maxSize - copied, front.bytes.size() - m_offset);
            std::memcpy(data + copied, front.bytes.constData() + m_offset, size_t(count));
            copied += count;
            m_offset += count;
            m_available -= count;
            if (m_offset == front.bytes.size()) {
                const std::function<void()> taken = std::move(front.taken);
                m_chunks.pop_front();
                m_offset = 0;
                taken();
            }
        }
        if (copied == 0 && m_finished)
            return -1;
        return copied;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Pending
    {
        QByteArray bytes;
        std::function<void()> taken;
    };
    std::deque<Pending> m_chunks;
    qint64 m_offset = 0;
    qint64 m_available = 0;
    qint64 m_size = 0;
    bool m_finished = false;
};

// A web engine job as a request. The job may go away at any time (the page
// navigated, the image was dropped); the handler then hears of it through
// stopTask, and the device goes with the job.
class JobRequest : public Request
{
public:
    explicit JobRequest(const platform::WebSchemeJob &job)
        : m_job(job)
        , m_url(job.url())
    {
    }

    QUrl url() const override { return m_url; }
    void didReceiveResponse(const QByteArray &mimeType, qint64 size) override
    {
        if (!m_job.object())
            return;
        auto *device = new ImageStreamDevice(size);
        QObject::connect(m_job.object(), &QObject::destroyed, device, &QObject::deleteLater);
        m_device = device;
        m_job.reply(mimeType, device);
    }
    void didReceiveData(const QByteArray &chunk, std::function<void()> taken) override
    {
        if (m_device)
            m_device->append(chunk, std::move(taken));
    }
    void didFinish() override
    {
        if (m_device)
            m_device->finish();
    }
    void didFail(RequestError error) override { m_job.fail(error); }

private:
    platform::WebSchemeJob m_job;
    QPointer<ImageStreamDevice> m_device;
    QUrl m_url;
};

// The text after percent-decoding, none when it is not UTF-8.
std::optional<QString> percentDecoded(QStringView encoded)
{
    return text::strictUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8()));
}

} // namespace

VantorImageSchemeHandler::Request::~Request() = default;

void VantorImageSchemeHandler::registerUrlScheme()
{
    // Secure: the transcript page may show them without mixed-content
    // warnings. Not local: the page is compiled in (qrc), and a qrc page may
    // not load local schemes. Only the transcript's own profiles answer this
    // scheme, and their views never leave the bundled page.
    platform::WebEngine::addScheme(QByteArray(scheme.data(), scheme.size()),
                                   platform::web::secureScheme);
}

VantorImageSchemeHandler::VantorImageSchemeHandler(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<StateStore>())
{
}

VantorImageSchemeHandler::~VantorImageSchemeHandler()
{
    // Running tasks keep the shared state; none of them answers a request
    // that nobody can stop any more.
    QHash<const Request *, std::shared_ptr<TaskContext>> active;
    {
        const std::lock_guard guard(m_state->lock);
        active.swap(m_state->activeTasks);
    }
    for (const auto &context : std::as_const(active)) {
        context->stopped = true;
        context->cancelled = true;
    }
}

std::optional<qint64> VantorImageSchemeHandler::regularFileSize(const QString &path)
{
    QFileInfo info(path);
    info.setCaching(false);
    // A path that reaches its file through a symbolic link resolves to
    // another path, and is never served.
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty() || resolved != QDir::cleanPath(path))
        return std::nullopt;
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    return info.size();
}

std::optional<QString> VantorImageSchemeHandler::registerAttachment(const QString &id,
                                                                    const QString &path,
                                                                    const QString &mimeType)
{
    if (id.isEmpty() || path.isEmpty() || !path.startsWith(u'/'))
        return std::nullopt;
    if (path.contains(u"/../") || path.endsWith(u"/.."))
        return std::nullopt;
    if (!regularFileSize(path))
        return std::nullopt;
    // The characters a URL path may carry as they are; "/" among them, so an
    // id with one is found again as the whole path after the host.
    const QByteArray encoded = QUrl::toPercentEncoding(id, QByteArrayLiteral("!$&'()*+,/:;=@"));
    {
        const std::lock_guard guard(m_state->lock);
        m_state->entries.insert(id, Entry {QFileInfo(path).canonicalFilePath(), mimeType});
    }
    return QString(urlPrefix + QString::fromLatin1(encoded));
}

void VantorImageSchemeHandler::removeAllEntries()
{
    const std::lock_guard guard(m_state->lock);
    m_state->entries.clear();
}

std::optional<VantorImageSchemeHandler::Entry>
VantorImageSchemeHandler::lookupEntry(const QUrl &url) const
{
    if (url.scheme().toLower() != scheme || url.host().toLower() != host)
        return std::nullopt;
    const QString path = url.path(QUrl::FullyEncoded);
    const auto id = percentDecoded(QStringView(path).mid(1));
    if (!id || id->isEmpty())
        return std::nullopt;
    const std::lock_guard guard(m_state->lock);
    const auto it = m_state->entries.constFind(*id);
    if (it == m_state->entries.cend())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<QByteArray>>
VantorImageSchemeHandler::imageData(const QString &urlText) const
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid())
        co_return std::nullopt;
    const auto entry = lookupEntry(url);
    if (!entry)
        co_return std::nullopt;
    QFuture<std::optional<QByteArray>> future =
            QtConcurrent::run([path = entry->filePath]() -> std::optional<QByteArray> {
                if (!regularFileSize(path))
                    return std::nullopt;
                // Checked again on what is read: the file may have grown.
                return platform::readFileUpTo(path, imageDataLimit);
            });
    co_return co_await future;
}

void VantorImageSchemeHandler::startTask(std::shared_ptr<Request> request)
{
    auto context = std::make_shared<TaskContext>();
    context->request = std::move(request);
    const auto entry = lookupEntry(context->request->url());
    if (!entry) {
        context->stopped = true;
        context->request->didFail(RequestError::urlNotFound);
        return;
    }
    context->entry = *entry;
    {
        const std::lock_guard guard(m_state->lock);
        m_state->activeTasks.insert(context->request.get(), context);
    }
    inBackground([state = m_state, context] { openAndRespond(state, context); });
}

void VantorImageSchemeHandler::stopTask(const Request *request)
{
    std::shared_ptr<TaskContext> context;
    {
        const std::lock_guard guard(m_state->lock);
        context = m_state->activeTasks.take(request);
    }
    if (!context)
        return;
    context->stopped = true;
    context->cancelled = true;
}

QObject *VantorImageSchemeHandler::engineHandler()
{
    if (!m_engineHandler)
        m_engineHandler = platform::WebEngine::shared().makeSchemeHandler(
                [this](const platform::WebSchemeJob &job) { requestStarted(job); }, this);
    return m_engineHandler;
}

void VantorImageSchemeHandler::requestStarted(const platform::WebSchemeJob &job)
{
    auto request = std::make_shared<JobRequest>(job);
    // Weak: a request that already ended may be gone, and its address reused.
    connect(job.object(), &QObject::destroyed, this,
            [this, weak = std::weak_ptr<Request>(request)] {
                if (const auto request = weak.lock())
                    stopTask(request.get());
            });
    startTask(std::move(request));
}

} // namespace vantor

#if defined(__SANITIZE_ADDRESS__)
// Only in the address-sanitizer build. Every process that shows web views
// links this file (it registers the scheme before the web engine starts), so
// this is where such a process tells the sanitizer what the web engine needs:
// the engine's own code, running in this process (network service, GPU
// thread), frees objects through a base of another size, which the new/delete
// size check reports (new-delete-type-mismatch, every frame inside
// libQt6WebEngineCore) and which no suppression file can except. Options in
// ASAN_OPTIONS still win over these defaults.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
