#pragma once

// A folder on a small filesystem that a test fills up, to see writers fail
// as they do on a full disk. Where the process may mount (root, or an
// unprivileged user namespace) it is a tmpfs of its own, mounted in a private
// mount namespace that nothing else sees and that ends with the process;
// elsewhere the folder is an ordinary one and platform::SimulatedFullDisk
// makes the writes into it fail the same way.
//
// The namespace must be entered before any thread starts: use
// VANTOR_FULL_DISK_TEST_MAIN instead of QTEST_MAIN (it also runs the tests a
// second time on the simulated full disk).

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {

namespace fulldisk {

inline bool &mountable()
{
    static bool value = false;
    return value;
}

// Whether FullDisk mounts a tmpfs (when it can) or simulates.
inline bool &preferTmpfs()
{
    static bool value = true;
    return value;
}

inline bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

inline bool unshareMounts()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        const QByteArray uid = QByteArray::number(::geteuid());
        const QByteArray gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // setgroups must be refused before an unprivileged gid_map is written.
        fulldisk::writeProcFile("/proc/self/setgroups", "deny");
        if (!fulldisk::writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1\n")
            || !fulldisk::writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1\n"))
            return false;
    }
    // Mounts made from here on stay in this namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace fulldisk

// Gives the process a mount namespace of its own. Without root this takes a
// user namespace in which the process keeps its own user and group ids, so
// files, sockets and the session bus see the same user as before. A child
// tries first: a half-made user namespace (one without an id map) would
// leave the process unable to create files.
inline bool enterPrivateMountNamespace()
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(fulldisk::unshareMounts() ? 0 : 1);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    fulldisk::mountable() = fulldisk::unshareMounts();
    return fulldisk::mountable();
}

class FullDisk
{
public:
    // A folder with `capacity` bytes of room.
    explicit FullDisk(qint64 capacity = 256 * 1024)
    {
        QVERIFY(m_dir.isValid());
        if (!fulldisk::mountable() || !fulldisk::preferTmpfs())
            return;
        const QByteArray options = "size=" + QByteArray::number(capacity) + ",mode=0700";
        m_tmpfs = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                          MS_NOSUID | MS_NODEV, options.constData())
                == 0;
    }

    ~FullDisk()
    {
        release();
        if (m_tmpfs)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte but `leaveFree` (or starts simulating a full
    // disk). New files can still be made; what they are given to hold cannot
    // be stored, beyond what was left free.
    void fill(qint64 leaveFree = 0)
    {
        if (!m_tmpfs) {
            if (!m_simulated)
                m_simulated = std::make_unique<platform::SimulatedFullDisk>(path());
            return;
        }
        QFile filler(fillerPath());
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) > 0) { }
        // What a large block no longer fits may still take a small one.
        while (filler.write(block.first(1)) > 0) { }
        if (leaveFree > 0)
            QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - leaveFree)));
    }

    // Frees the space again.
    void release()
    {
        m_simulated.reset();
        if (m_tmpfs)
            QFile::remove(fillerPath());
    }

private:
    QString fillerPath() const { return m_dir.filePath(QStringLiteral(".filler")); }

    QTemporaryDir m_dir;
    bool m_tmpfs = false;
    std::unique_ptr<platform::SimulatedFullDisk> m_simulated;
};

} // namespace vantor::test

// QTEST_MAIN, with the private mount namespace entered first. The tests run
// on a real full tmpfs where one can be mounted, and then once more on the
// simulated full disk, so that both stay honest.
#define VANTOR_FULL_DISK_TEST_MAIN(TestObject, Application)                \
    int main(int argc, char *argv[])                                       \
    {                                                                      \
        const bool mountable = vantor::test::enterPrivateMountNamespace(); \
        Application app(argc, argv);                                       \
        TestObject test;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                         \
        int failures = 0;                                                  \
        if (mountable) {                                                   \
            qInfo("full disk: a small tmpfs, filled up");                  \
            failures += QTest::qExec(&test, argc, argv);                   \
        } else {                                                           \
            qInfo("full disk: no mount namespace here, simulated only");   \
        }                                                                  \
        vantor::test::fulldisk::preferTmpfs() = false;                     \
        qInfo("full disk: simulated");                                     \
        failures += QTest::qExec(&test, argc, argv);                       \
        return failures;                                                   \
    }
