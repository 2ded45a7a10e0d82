#pragma once

#include "engine/helper/HelperArchive.h"
#include "engine/helper/QztDownloader.h"
#include "engine/helper/QztVersionPin.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {

// The steps of one install, in order. "mounting" unpacks the archive into
// the staging folder (after checking every entry), "extracting" takes the
// helper's folder out of the unpacked tree.
enum class InstallStage { downloading, verifying, mounting, extracting, finalizing, completed };

QString installStageName(InstallStage stage);
// Exact names only.
std::optional<InstallStage> installStageFromName(QStringView name);
const QList<InstallStage> &allInstallStages();

struct InstallProgress
{
    InstallStage stage = InstallStage::downloading;
    // Only in reports of the downloading stage.
    std::optional<double> downloadFraction;

    bool operator==(const InstallProgress &) const = default;
};

// A stage of an install failed.
class InstallError : public Error
{
public:
    InstallError(InstallStage stage, std::exception_ptr underlying);

    InstallStage stage() const { return m_stage; }
    const std::exception_ptr &underlying() const { return m_underlying; }
    // The text of the error that made the stage fail.
    const QString &underlyingMessage() const { return m_underlyingMessage; }
    // True when the underlying error is an OperationCancelledError.
    bool isCancellation() const;

private:
    InstallStage m_stage;
    std::exception_ptr m_underlying;
    QString m_underlyingMessage;
};

// Puts the pinned release of the qzt helper into the install root:
//
//   <root>/qzt/                   the helper (replaced as a whole)
//   <root>/qzt/qzt                its executable
//   <root>/qzt.installed.json     the receipt
//   <root>/.staging-<UUID>/       one install's downloads and unpacked tree
//
// The archive is "qzt-<version>-linux-<arch>.tar.gz" and holds one folder
// "qzt". Runs on the thread that calls it (the main thread); the digest and
// the unpacking (unpackHelperArchive) run on pool threads.
class QztInstaller
{
public:
    using Clock = std::function<QDateTime()>;
    using ProgressFn = std::function<void(const InstallProgress &)>;

    // Removes staging folders that installs cut short (by a quit or a crash)
    // left behind in `installRoot`.
    QztInstaller(QZTPin pin, QString installRoot, QUrl releaseBaseURL,
                 std::shared_ptr<DMGDownloader> downloader, Clock now);

    const QZTPin &pin() const { return m_pin; }
    const QString &installRoot() const { return m_installRoot; }
    const QUrl &releaseBaseURL() const { return m_releaseBaseURL; }

    QString appPath() const;
    QString executablePath() const;
    QString receiptPath() const;

    // The receipt on disk; none when missing or unreadable.
    std::optional<InstallReceipt> installedReceipt() const;

    // Downloads, verifies, unpacks and swaps in the pinned release, then
    // writes the receipt. Throws InstallError with the failed stage, or a
    // bare file error when the install root or staging folder cannot be
    // made. The previous helper and receipt stay as they were on every
    // failure before the swap. `cancel` stops a download in flight; later
    // steps run to their end.
    QCoro::Task<InstallReceipt> install(ProgressFn progress, CancellationToken *cancel = nullptr);

    // Writes the receipt atomically; throws platform::FileWriteError.
    void writeReceipt(const InstallReceipt &receipt) const;
    static void removeStaging(const QString &folder);
    void sweepStaleStaging() const;

private:
    static QCoro::Task<> unpack(QString archive, QString mountPoint);
    static void detach(const QString &mountPoint);

    QZTPin m_pin;
    QString m_installRoot;
    QUrl m_releaseBaseURL;
    std::shared_ptr<DMGDownloader> m_downloader;
    Clock m_now;
};

} // namespace vantor
