#pragma once

#include "meeting/sealing/AudioArtifactSealer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::meeting {

// The file operations of the job store, on top of those sealing makes. Each
// throws MeetingFileError (writes: platform::FileWriteError) with the
// system's reason; tests replace single operations to make them fail.
class MeetingJobFileOperations : public MeetingFileOperations
{
public:
    // Through platform::writeFileAtomically: the bytes go to a temporary
    // file given mode 0600 before it replaces `path` in one step.
    virtual void writeAtomically(const QString &path, const QByteArray &bytes);
    // The whole file; a file over `limit` bytes is an error.
    virtual QByteArray read(const QString &path, qint64 limit) const;
    // Creates `path` and its parents as needed (an existing folder is fine)
    // and sets it to 0700.
    virtual void makePrivateDirectoryPath(const QString &path);
    // Creates exactly `path` with mode 0700; fails when it exists or its
    // parent does not.
    virtual void makePrivateDirectory(const QString &path);
    // Deletes a folder with everything in it. A symbolic link is removed
    // itself, never followed.
    virtual void removeTree(const QString &path);
    virtual void removeFile(const QString &path);
    // The names of the entries directly in `path`, hidden ones left out.
    virtual QStringList listDirectory(const QString &path) const;
    // A real folder: a symbolic link to one is not.
    virtual bool isDirectory(const QString &path) const;
    virtual std::optional<QDateTime> modificationTime(const QString &path) const;
};

} // namespace vantor::meeting
