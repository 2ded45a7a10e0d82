#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

class QThreadPool;

namespace vantor::platform {

// A buffer of several megabytes that was just allocated is mapped in page by
// page as it is first written, and each of those faults costs a few
// microseconds (more in a virtual machine): for a long conversation, the
// file's bytes and their parsed form fault in about as long as they take to
// parse. These helpers spread the faults over the threads of a pool.

// Maps in the pages of [data, data + bytes) on up to `helpers` tasks of
// `pool`, in order from the start, without writing to them: a writer that
// fills the range from its start meanwhile finds them mapped. Stops and
// waits for its tasks when destroyed; does nothing where the system cannot
// map pages in without touching them.
class PageWarmer
{
public:
    PageWarmer(QThreadPool &pool, void *data, std::size_t bytes, int helpers);
    ~PageWarmer();
    PageWarmer(const PageWarmer &) = delete;
    PageWarmer &operator=(const PageWarmer &) = delete;

    struct Work;

private:
    std::shared_ptr<Work> m_work;
};

// Reads up to `size` bytes from the start of the open file `fd` into `out`,
// in pieces read at the same time on up to `helpers` tasks of `pool` and on
// the calling thread (which reads the pieces no task has taken yet, so that a
// busy pool only makes it slower). Returns the bytes read, fewer when the
// file is shorter, or -1 with `error` set to the system's error number.
qint64 readInPieces(QThreadPool &pool, int fd, char *out, qint64 size, int helpers, int &error);

} // namespace vantor::platform
