#include "platform/MemoryAllocator.h"

#include <QTest>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_TEST_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VANTOR_TEST_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// Through a volatile pointer, so that no allocation is optimised away.
void *(*volatile allocate)(std::size_t) = std::malloc;
void (*volatile release)(void *) = std::free;

} // namespace

class TestMemoryAllocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C library's allocator would, after a large block was freed, serve
    // every later block up to that size from its heap.
    void largeBlocksAreMappedAfterALargerOneWasFreed()
    {
#if !defined(__GLIBC__) || defined(VANTOR_TEST_OWN_ALLOCATOR)
        QSKIP("the C library's allocator is not the one in use");
#else
        QVERIFY(vantor::platform::returnLargeBlocksWhenFreed());
        void *larger = allocate(16 << 20);
        std::memset(larger, 1, 16 << 20);
        release(larger);

        const std::size_t mappedBefore = mallinfo2().hblkhd;
        void *block = allocate(1 << 20);
        std::memset(block, 1, 1 << 20);
        const std::size_t mappedWith = mallinfo2().hblkhd;
        release(block);
        QVERIFY(mappedWith >= mappedBefore + (1 << 20));
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);

        // Small blocks still come from the heap.
        void *small = allocate(vantor::platform::separatelyMappedBlockBytes / 2);
        const std::size_t mappedWithSmall = mallinfo2().hblkhd;
        release(small);
        QCOMPARE(mappedWithSmall, mappedBefore);
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoryAllocator)
#include "tst_memory_allocator.moc"
