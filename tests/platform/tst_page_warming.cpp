#include "platform/PageWarming.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryFile>
#include <QTest>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (qint64 i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// An anonymous mapping of its own, so that which of its pages are mapped in
// says what the warmer did.
struct Mapping
{
    explicit Mapping(std::size_t bytes)
        : size(bytes)
        , data(static_cast<char *>(
                  mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~Mapping() { munmap(data, size); }
    std::size_t residentPages() const
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> flags((size + page - 1) / page);
        if (mincore(data, size, flags.data()) != 0)
            return 0;
        std::size_t resident = 0;
        for (const unsigned char flag : flags)
            resident += flag & 1;
        return resident;
    }
    std::size_t size;
    char *data;
};

// Holds every thread of `pool` until released.
struct BusyPool
{
    explicit BusyPool(QThreadPool &pool)
        : pool(pool)
    {
        for (int i = 0; i < pool.maxThreadCount(); ++i)
            pool.start([this] {
                started.release();
                release.acquire();
            });
        started.acquire(pool.maxThreadCount());
    }
    ~BusyPool()
    {
        release.release(pool.maxThreadCount());
        pool.waitForDone();
    }
    QThreadPool &pool;
    QSemaphore started;
    QSemaphore release;
};

} // namespace

class TestPageWarming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFileInPieces_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<int>("helpers");
        QTest::newRow("empty") << qint64(0) << qint64(0) << 3;
        QTest::newRow("one byte") << qint64(1) << qint64(1) << 3;
        QTest::newRow("a piece and a byte") << kMiB + 1 << kMiB + 1 << 3;
        QTest::newRow("several pieces") << 5 * kMiB + 333 << 5 * kMiB + 333 << 3;
        QTest::newRow("no helpers") << 3 * kMiB << 3 * kMiB << 0;
        // The file was shortened after its size was taken.
        QTest::newRow("shorter than asked") << 2 * kMiB + 10 << 6 * kMiB << 3;
        QTest::newRow("ends on a piece") << 2 * kMiB << 4 * kMiB << 3;
    }
    void readsTheFileInPieces()
    {
        QFETCH(qint64, fileSize);
        QFETCH(qint64, asked);
        QFETCH(int, helpers);
        const QByteArray content = pattern(fileSize);
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(content), fileSize);
        QVERIFY(file.flush());

        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QByteArray out(asked + 1, '\xee');
        int error = 0;
        const qint64 read = vantor::platform::readInPieces(pool, int(file.handle()), out.data(),
                                                           asked, helpers, error);
        QCOMPARE(read, fileSize);
        QCOMPARE(error, 0);
        QVERIFY(out.left(fileSize) == content);
        QCOMPARE(out.at(asked), '\xee'); // nothing written past what was asked
    }

    void reportsTheSystemsError()
    {
        // A folder opens but cannot be read.
        const int fd = open("/", O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        QThreadPool pool;
        QByteArray out(3 * kMiB, Qt::Uninitialized);
        int error = 0;
        const qint64 read =
                vantor::platform::readInPieces(pool, fd, out.data(), out.size(), 3, error);
        close(fd);
        QCOMPARE(read, qint64(-1));
        QCOMPARE(error, EISDIR);
    }

    // A pool with no free thread leaves every piece to the calling thread.
    void aBusyPoolOnlySlowsTheRead()
    {
        const QByteArray content = pattern(4 * kMiB);
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(content), content.size());
        QVERIFY(file.flush());
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        const BusyPool busy(pool);
        QByteArray out(content.size(), Qt::Uninitialized);
        int error = 0;
        QCOMPARE(vantor::platform::readInPieces(pool, int(file.handle()), out.data(), out.size(), 3,
                                                error),
                 content.size());
        QVERIFY(out == content);
    }

    // The warmer maps the pages in without writing to them: a writer that
    // fills the range at the same time keeps every byte it wrote.
    void warmsPagesWithoutTouchingTheirContent()
    {
        constexpr std::size_t bytes = 24 * kMiB;
        const Mapping mapping(bytes);
        QVERIFY(mapping.data != MAP_FAILED);
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        {
            const vantor::platform::PageWarmer warmer(pool, mapping.data, bytes, 3);
            for (std::size_t i = 0; i < bytes; ++i)
                mapping.data[i] = char(i * 7 + 1);
        }
        for (std::size_t i = 0; i < bytes; ++i)
            if (mapping.data[i] != char(i * 7 + 1))
                QFAIL(qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }

    void mapsInTheWholePagesOfTheRange()
    {
#ifndef MADV_POPULATE_WRITE
        QSKIP("this system cannot map pages in without touching them");
#else
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        {
            const Mapping probe(page);
            if (madvise(probe.data, page, MADV_POPULATE_WRITE) != 0)
                QSKIP("this kernel cannot map pages in without touching them");
        }
        const std::size_t pages = 2048;
        const Mapping mapping(pages * page);
        QCOMPARE(mapping.residentPages(), std::size_t(0));
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        // From the middle of the first page to the middle of the last: the
        // partial pages at either end are left alone.
        const vantor::platform::PageWarmer warmer(pool, mapping.data + page / 2, (pages - 1) * page,
                                                  2);
        QElapsedTimer waited;
        waited.start();
        while (mapping.residentPages() < pages - 2 && waited.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCOMPARE(mapping.residentPages(), pages - 2);
#endif
    }

    // Destroyed before its tasks could run, the warmer does not wait for
    // them, and they map nothing in once they run.
    void aWarmerGoneBeforeItsTasksRanLeavesTheRange()
    {
        const std::size_t bytes = 8 * kMiB;
        const Mapping mapping(bytes);
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        {
            const BusyPool busy(pool);
            {
                const vantor::platform::PageWarmer warmer(pool, mapping.data, bytes, 2);
            }
            // Not waiting for the busy pool, which stays busy until this
            // scope ends: a warmer that waited would never be destroyed, and
            // this line would not be reached.
        }
        pool.waitForDone();
        QCOMPARE(mapping.residentPages(), std::size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestPageWarming)
#include "tst_page_warming.moc"
