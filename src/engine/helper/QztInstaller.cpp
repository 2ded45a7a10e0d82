/*
 * Installs one pinned helper release through a fixed chain: download into a fresh staging folder,
 * compare the digest, unpack, pick out the helper's folder, swap it into the install root, write a
 * receipt. install() drives the chain as a coroutine, and the order matters: nothing is unpacked
 * before its digest matched, and the receipt is written only after the swap. A failure inside a
 * stage deletes the staging folder and leaves as an InstallError naming that stage. Staging
 * folders that outlive their install are caught by the sweep the constructor runs.
 */
#include "engine/helper/QztInstaller.h"

#include "engine/helper/SHA256Verifier.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PathExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

VANTOR_DEFINE_LOG(lcQztInstaller, "qztinstaller")

namespace vantor {

namespace {

const QString kAppName = QStringLiteral("qzt");
const QString kExecutable = QStringLiteral("qzt");
const QString kReceiptName = QStringLiteral("qzt.installed.json");
// The sweep finds leftovers by this prefix alone, so install() has to build its folder names from
// it.
const QString kStagingPrefix = QStringLiteral(".staging-");
const QString kArchiveName = QStringLiteral("qzt.tar.gz");
const QString kMountName = QStringLiteral("mount");

// A plain file-system failure with the system's reason.
class FileSystemError : public Error
{
public:
    using Error::Error;
};

// Takes errors that already are an exception_ptr. As the non-template overload it wins for
// std::current_exception(), and the template below ends here once it has wrapped its error.
[[noreturn]] void failStage(InstallStage stage, std::exception_ptr error)
{
    throw InstallError(stage, std::move(error));
}

template<typename E>
[[noreturn]] void failStage(InstallStage stage, E error)
{
    failStage(stage, std::make_exception_ptr(std::move(error)));
}

void makePath(const QString &path)
{
    // mkpath also succeeds when the folder exists already, so repeated installs into one root
    // pass.
    if (!QDir().mkpath(path))
        throw FileSystemError(QStringLiteral("Cannot create the folder %1").arg(path));
}

} // namespace

QString installStageName(InstallStage stage)
{
    switch (stage) {
    case InstallStage::downloading:
        return QStringLiteral("downloading");
    case InstallStage::verifying:
        return QStringLiteral("verifying");
    case InstallStage::mounting:
        return QStringLiteral("mounting");
    case InstallStage::extracting:
        return QStringLiteral("extracting");
    case InstallStage::finalizing:
        return QStringLiteral("finalizing");
    case InstallStage::completed:
        return QStringLiteral("completed");
    }
    return {};
}

// Kept by hand in install order: a stage added to the enum must be added here too, or
// installStageFromName cannot find it.
const QList<InstallStage> &allInstallStages()
{
    static const QList<InstallStage> stages {InstallStage::downloading, InstallStage::verifying,
                                             InstallStage::mounting,    InstallStage::extracting,
                                             InstallStage::finalizing,  InstallStage::completed};
    return stages;
}

std::optional<InstallStage> installStageFromName(QStringView name)
{
    for (const InstallStage stage : allInstallStages()) {
        if (installStageName(stage) == name)
            return stage;
    }
    return std::nullopt;
}

// The base class is built first, so the message reads the parameter before it is moved from; the
// last member then reads m_underlying, which is declared, and so initialised, before it.
InstallError::InstallError(InstallStage stage, std::exception_ptr underlying)
    : Error(QStringLiteral("The helper install failed while %1: %2")
                    .arg(installStageName(stage), describeError(underlying)))
    , m_stage(stage)
    , m_underlying(std::move(underlying))
    , m_underlyingMessage(describeError(m_underlying))
{
}

bool InstallError::isCancellation() const
{
    // std::rethrow_exception must not be given a null pointer, so an error without a cause counts
    // as no cancellation.
    if (!m_underlying)
        return false;
    try {
        std::rethrow_exception(m_underlying);
    } catch (const OperationCancelledError &) {
        return true;
    } catch (...) {
        return false;
    }
}

QztInstaller::QztInstaller(QZTPin pin, QString installRoot, QUrl releaseBaseURL,
                           std::shared_ptr<DMGDownloader> downloader, Clock now)
    : m_pin(std::move(pin))
    , m_installRoot(QDir::cleanPath(installRoot))
    , m_releaseBaseURL(std::move(releaseBaseURL))
    , m_downloader(std::move(downloader))
    , m_now(std::move(now))
{
    // The sweep takes every staging folder in the root, a live one included, so construct an
    // installer only while no other install is running there.
    sweepStaleStaging();
}

QString QztInstaller::appPath() const
{
    return m_installRoot + u'/' + kAppName;
}

QString QztInstaller::executablePath() const
{
    return appPath() + u'/' + kExecutable;
}

QString QztInstaller::receiptPath() const
{
    return m_installRoot + u'/' + kReceiptName;
}

// Reads nothing but the install root, which stays fixed after construction; the view model calls
// this on a pool thread.
std::optional<InstallReceipt> QztInstaller::installedReceipt() const
{
    QFile file(receiptPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return InstallReceipt::fromJson(file.readAll());
}

void QztInstaller::writeReceipt(const InstallReceipt &receipt) const
{
    platform::writeFileAtomically(receiptPath(), receipt.toJson());
}

// The result is ignored: a folder that cannot be fully deleted keeps its prefix and is tried again
// by the next sweep.
void QztInstaller::removeStaging(const QString &folder)
{
    QDir(folder).removeRecursively();
}

void QztInstaller::sweepStaleStaging() const
{
    const QDir root(m_installRoot);
    if (!root.exists())
        return;
    // Hidden is needed because the staging names start with a dot, and System because broken links
    // are listed only with it.
    const QFileInfoList stale = root.entryInfoList({kStagingPrefix + u'*'},
                                                   QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : stale) {
        // A link is removed itself, never followed.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            removeStaging(entry.absoluteFilePath());
        qCInfo(lcQztInstaller).noquote()
                << QString(platform::LogLine(QStringLiteral("qztinstaller"),
                                             QStringLiteral("removed stale staging folder"))
                                   .kv(u"path", entry.absoluteFilePath()));
    }
}

void QztInstaller::detach(const QString &mountPoint)
{
    // Only tidies up; the staging folder goes anyway.
    QDir(mountPoint).removeRecursively();
}

QCoro::Task<> QztInstaller::unpack(QString archive, QString mountPoint)
{
    // Up to 4 GiB are written: never on the GUI thread. The error travels
    // back as a value, since the pool thread cannot throw across.
    QFuture<std::exception_ptr> unpacking = QtConcurrent::run([archive, mountPoint] {
        try {
            unpackHelperArchive(archive, mountPoint);
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
    // A null pointer means success. Otherwise the error is thrown again here, in the coroutine,
    // where install() can catch it and name the stage.
    const std::exception_ptr error = co_await unpacking;
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<InstallReceipt> QztInstaller::install(ProgressFn progress, CancellationToken *cancel)
{
    // Holding `progress` by reference is fine: it is a parameter of the coroutine and lives in its
    // frame until install() ends.
    const auto report = [&progress](InstallStage stage, std::optional<double> fraction = {}) {
        if (progress)
            progress(InstallProgress {stage, fraction});
    };

    // Both folders are made outside any try block, so a failure leaves as a bare FileSystemError
    // with no stage attached.
    makePath(m_installRoot);
    // Staging sits inside the install root so that later moves stay on one file system, and the
    // random UUID gives each install a folder of its own.
    const QString staging = m_installRoot + u'/' + kStagingPrefix
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    makePath(staging);

    const QString archive = staging + u'/' + kArchiveName;
    const QString mountPoint = staging + u'/' + kMountName;
    const QString stagedApp = staging + u'/' + kAppName;
    const QUrl url = QZTPin::downloadURL(m_pin.version, m_releaseBaseURL);

    // Downloading.
    try {
        // Checked inside the try block, so a bad address also removes the staging folder and is
        // reported as a failed download.
        if (!url.isValid())
            throw DownloadTransportError(QStringLiteral("No valid download address for %1 at %2")
                                                 .arg(m_pin.version, m_releaseBaseURL.toString()));
        ProgressFn forward = progress;
        DMGDownloader::Progress onFraction = [forward](double fraction) {
            if (forward)
                forward(InstallProgress {InstallStage::downloading, fraction});
        };
        // Tasks are named before they are awaited: GCC 12 mishandles
        // temporaries inside co_await expressions.
        QCoro::Task<> downloading = m_downloader->download(url, archive, onFraction, cancel);
        co_await downloading;
    } catch (...) {
        removeStaging(staging);
        failStage(InstallStage::downloading, std::current_exception());
    }

    // Verifying.
    report(InstallStage::verifying);
    QString actual;
    try {
        QCoro::Task<QString> digesting = SHA256Verifier::sha256(archive);
        actual = co_await digesting;
    } catch (...) {
        removeStaging(staging);
        failStage(InstallStage::verifying, std::current_exception());
    }
    // Only the pin is lower-cased, so a pin of "AB12..." matches a digest of "ab12..."; the
    // comparison relies on the verifier returning lower-case hex.
    const QString expected = m_pin.sha256.toLower();
    // Compared after the try block: thrown inside it, the InstallError would be caught and wrapped
    // in a second one.
    if (actual != expected) {
        removeStaging(staging);
        failStage(InstallStage::verifying, SHA256Verifier::MismatchError(expected, actual));
    }

    // Mounting: check and unpack the archive.
    report(InstallStage::mounting);
    try {
        makePath(mountPoint);
        QCoro::Task<> unpacking = unpack(archive, mountPoint);
        co_await unpacking;
    } catch (...) {
        removeStaging(staging);
        failStage(InstallStage::mounting, std::current_exception());
    }

    // Extracting: take the helper's folder out of the unpacked tree.
    report(InstallStage::extracting);
    try {
        const QString unpackedApp = mountPoint + u'/' + kAppName;
        const QFileInfo app(unpackedApp);
        // isDir() follows links, so a link named like the folder has to be ruled out separately.
        if (app.isSymLink() || !app.isDir())
            throw FileSystemError(
                    QStringLiteral("The archive holds no folder \"%1\"").arg(kAppName));
        const QFileInfo executable(unpackedApp + u'/' + kExecutable);
        if (!executable.isFile() || !executable.isExecutable())
            throw FileSystemError(QStringLiteral("The archive holds no executable \"%1/%2\"")
                                          .arg(kAppName, kExecutable));
        const QByteArray from = QFile::encodeName(unpackedApp);
        const QByteArray to = QFile::encodeName(stagedApp);
        // Source and target are both under staging, so this is a plain rename without copying. The
        // target cannot exist yet, because the staging folder is new.
        if (::rename(from.constData(), to.constData()) != 0)
            throw FileSystemError(
                    QStringLiteral("Cannot move %1 to %2: %3")
                            .arg(unpackedApp, stagedApp, QString::fromLocal8Bit(strerror(errno))));
    } catch (...) {
        detach(mountPoint);
        removeStaging(staging);
        failStage(InstallStage::extracting, std::current_exception());
    }
    detach(mountPoint);

    // Finalizing: swap the helper in, then write the receipt.
    report(InstallStage::finalizing);
    try {
        // Everything so far happened under staging; this is the first step that touches the
        // installed helper.
        platform::exchangeIntoPlace(stagedApp, appPath());
    } catch (...) {
        removeStaging(staging);
        failStage(InstallStage::finalizing, std::current_exception());
    }
    // The time is cut to whole seconds in UTC: 14:00:05.900 at +02:00 is recorded as 12:00:05.
    const InstallReceipt receipt {
            m_pin.version, m_pin.sha256,
            QDateTime::fromSecsSinceEpoch(m_now().toSecsSinceEpoch(), Qt::UTC)};
    try {
        writeReceipt(receipt);
    } catch (...) {
        // The helper is in place but later starts would not know it: that is
        // a failed install, not a success.
        removeStaging(staging);
        failStage(InstallStage::finalizing, std::current_exception());
    }
    // Also takes the downloaded archive with it. By now the install has succeeded, so a failed
    // removal does not change the outcome.
    removeStaging(staging);

    report(InstallStage::completed);
    co_return receipt;
}

} // namespace vantor
