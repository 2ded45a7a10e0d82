#include "platform/PageWarming.h"

#include <QThreadPool>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace vantor::platform {

// Pieces of a range handed out in order to whichever thread asks next. A
// piece being worked on is counted until it is done, so that the owner can
// wait for every piece that was taken before it lets the range go; a task
// that starts after that takes none.
struct PageWarmer::Work
{
    std::mutex mutex;
    std::condition_variable idle;
    qsizetype next = 0;
    qsizetype pieces = 0;
    qsizetype working = 0;
    bool stopped = false;
    std::function<void(qsizetype)> each;

    bool take(qsizetype &piece)
    {
        const std::lock_guard lock(mutex);
        if (stopped || next >= pieces)
            return false;
        piece = next++;
        ++working;
        return true;
    }
    void done()
    {
        const std::lock_guard lock(mutex);
        if (--working == 0)
            idle.notify_all();
    }
    void run()
    {
        qsizetype piece = 0;
        while (take(piece)) {
            each(piece);
            done();
        }
    }
    // Waits until no piece is being worked on and none is left to take;
    // with `stop`, the pieces not taken yet are left.
    void finish(bool stop)
    {
        std::unique_lock lock(mutex);
        stopped = stopped || stop;
        idle.wait(lock, [this] { return working == 0 && (stopped || next >= pieces); });
    }
    static void start(const std::shared_ptr<Work> &work, QThreadPool &pool, int helpers)
    {
        const qsizetype tasks = std::min<qsizetype>(helpers, work->pieces);
        for (qsizetype i = 0; i < tasks; ++i)
            pool.start([work] { work->run(); });
    }
};

namespace {

constexpr std::size_t kWarmPiece = 512 * 1024;
constexpr qint64 kReadPiece = 1024 * 1024;

std::atomic<bool> populateRefused {false};

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

PageWarmer::PageWarmer(QThreadPool &pool, void *data, std::size_t bytes, int helpers)
{
#ifdef MADV_POPULATE_WRITE
    if (populateRefused.load(std::memory_order_relaxed) || helpers < 1)
        return;
    // Whole pages inside the range only: the partial ones at its ends may
    // share a page with other memory, and fault in at their first write.
    const std::size_t page = pageSize();
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end <= begin)
        return;
    m_work = std::make_shared<Work>();
    m_work->pieces = qsizetype((end - begin + kWarmPiece - 1) / kWarmPiece);
    m_work->each = [begin, end](qsizetype piece) {
        const std::uintptr_t from = begin + std::uintptr_t(piece) * kWarmPiece;
        const std::size_t length = std::min<std::size_t>(kWarmPiece, end - from);
        if (madvise(reinterpret_cast<void *>(from), length, MADV_POPULATE_WRITE) != 0
            && errno == EINVAL)
            populateRefused.store(true, std::memory_order_relaxed); // an older kernel
    };
    Work::start(m_work, pool, helpers);
#else
    Q_UNUSED(pool);
    Q_UNUSED(data);
    Q_UNUSED(bytes);
    Q_UNUSED(helpers);
#endif
}

PageWarmer::~PageWarmer()
{
    if (m_work)
        m_work->finish(true);
}

qint64 readInPieces(QThreadPool &pool, int fd, char *out, qint64 size, int helpers, int &error)
{
    if (size <= 0)
        return 0;
    struct Piece
    {
        qint64 read = 0;
        int error = 0;
    };
    const qsizetype count = qsizetype((size + kReadPiece - 1) / kReadPiece);
    std::vector<Piece> pieces(static_cast<size_t>(count));
    auto work = std::make_shared<PageWarmer::Work>();
    work->pieces = count;
    // Written only by the thread that took the piece, read after finish().
    Piece *results = pieces.data();
    work->each = [fd, out, size, results](qsizetype index) {
        const qint64 from = qint64(index) * kReadPiece;
        const qint64 length = std::min(kReadPiece, size - from);
        Piece &piece = results[index];
        while (piece.read < length) {
            const ssize_t got = pread(fd, out + from + piece.read, size_t(length - piece.read),
                                      from + piece.read);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                piece.error = errno;
            if (got <= 0)
                break;
            piece.read += got;
        }
    };
    PageWarmer::Work::start(work, pool, count > 1 ? helpers : 0);
    work->run();
    work->finish(false);
    // The bytes up to the first piece that came up short: the file ended
    // there (it may have been shortened meanwhile).
    qint64 total = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Piece &piece = pieces[size_t(i)];
        if (piece.error) {
            error = piece.error;
            return -1;
        }
        total += piece.read;
        if (piece.read < std::min(kReadPiece, size - qint64(i) * kReadPiece))
            break;
    }
    return total;
}

} // namespace vantor::platform
