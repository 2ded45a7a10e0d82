/*
 * Stores JSON and text files under one data folder and reads them back at start. The write
 * functions for documents and records all end in the four-argument writeTextAtomically, which
 * writes a temporary file and renames it into place. Both readers go through readDocument and
 * differ in what a bad file means: a single document is copied aside and replaced by the fallback,
 * a record is passed over.
 */
#include "KeptFiles.h"

#include "StubRequest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace stub {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::mutex folderMutex;
fs::path theFolder;
// Together with the process id this gives each write its own temporary name, even when threads
// write the same path at once.
std::atomic<unsigned long long> temporaryCount {0};

void logSkipped(const fs::path &path, const std::string &why)
{
    std::cerr << "orlo-stub: skipping " << path.string() << ": " << why
              << " (the file is left as it is)" << std::endl;
}

// The document in `path`: null when missing, discarded when unreadable
// (`why` says why).
json readDocument(const fs::path &path, std::string *why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file leaves `why` untouched; only one that exists but does not open gets a
        // reason.
        std::error_code error;
        if (fs::exists(path, error))
            *why = "cannot open it";
        return json::value_t::discarded;
    }
    std::stringstream text;
    text << in.rdbuf();
    json value = json::parse(text.str(), nullptr, false);
    if (value.is_discarded())
        *why = "not JSON";
    return value;
}

} // namespace

void setDataFolder(const fs::path &folder)
{
    std::lock_guard lock(folderMutex);
    theFolder = folder;
}

const fs::path &dataFolder()
{
    std::lock_guard lock(folderMutex);
    return theFolder;
}

bool writeJsonAtomically(const fs::path &path, const json &value)
{
    return writeTextAtomically(path, value.dump(2), 0644);
}

bool writeJsonAtomically(const fs::path &path, const json &value, std::string *why)
{
    return writeTextAtomically(path, value.dump(2), 0644, why);
}

bool writeTextAtomically(const fs::path &path, const std::string &text, unsigned mode)
{
    return writeTextAtomically(path, text, mode, nullptr);
}

bool writeTextAtomically(const fs::path &path, const std::string &text, unsigned mode,
                         std::string *why)
{
    // The system's words for the first step that failed, taken before the
    // clean-up can change errno.
    const auto fail = [why](const std::string &reason) {
        // `why` may be null, as it is for callers that only want to know whether the write
        // succeeded.
        if (why)
            *why = reason;
        return false;
    };
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return fail(error.message());
    // In the same folder as the target, so the rename stays within one file system. For "a.json"
    // the name is like "a.json.tmp.812.0".
    const fs::path temporary = path.string() + ".tmp." + std::to_string(::getpid()) + "."
            + std::to_string(temporaryCount++);
    // `mode` is given to the new file, which then takes the place of the old one, so the old
    // file's permissions do not carry over.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return fail(std::strerror(errno));
    size_t written = 0;
    // write() may take only part of the text: if it takes 4 of 10 bytes, the next call goes on at
    // offset 4 with the remaining 6. An empty text skips the loop and gives an empty file.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // Interrupted by a signal before anything was written; the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            fs::remove(temporary, error);
            return fail(reason);
        }
        written += size_t(n);
    }
    // Flushed before the rename, so that the final name does not point at data that has not
    // reached the disk.
    const bool synced = ::fsync(fd) == 0;
    const std::string syncReason = synced ? std::string() : std::strerror(errno);
    ::close(fd);
    if (!synced) {
        fs::remove(temporary, error);
        return fail(syncReason);
    }
    fs::rename(temporary, path, error);
    if (error) {
        const std::string reason = error.message();
        fs::remove(temporary, error);
        return fail(reason);
    }
    return true;
}

json readKeptDocument(const std::string &name, json fallback, const RecordCheck &check)
{
    const fs::path path = dataFolder() / name;
    std::error_code error;
    if (!fs::exists(path, error))
        return fallback;
    std::string why;
    json value = readDocument(path, &why);
    // Without a check, any document that parses is accepted.
    if (!value.is_discarded() && check && !check(value)) {
        why = "not a record the stand-in knows";
        value = json::value_t::discarded;
    }
    if (!value.is_discarded())
        return value;
    // Kept aside before anything is written in its place.
    const fs::path aside = path.string() + ".unreadable";
    // An earlier copy is not overwritten, so the first unreadable content is the one that stays.
    if (!fs::exists(aside, error))
        fs::copy_file(path, aside, error);
    std::cerr << "orlo-stub: cannot read " << path.string() << ": " << why
              << "; starting without it (kept as " << aside.string() << ")" << std::endl;
    return fallback;
}

bool writeKeptDocument(const std::string &name, const json &value)
{
    return writeJsonAtomically(dataFolder() / name, value);
}

std::vector<json> readKeptRecords(const std::string &name, const RecordCheck &check)
{
    std::vector<json> out;
    std::error_code error;
    std::vector<fs::path> files;
    // When the folder does not exist, the error code keeps this from throwing and the loop has no
    // entries, so the result is empty.
    for (const auto &entry : fs::directory_iterator(dataFolder() / name, error)) {
        // Passes over leftover temporary files too: "ab.json.tmp.812.0" has the extension ".0".
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting by path gives the same order on every start.
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files) {
        std::string why;
        json value = readDocument(file, &why);
        if (value.is_discarded()) {
            logSkipped(file, why);
            continue;
        }
        // Called without a test for an empty function, so `check` must be set here, unlike in
        // readKeptDocument.
        if (!check(value)) {
            logSkipped(file, "not a record the stand-in knows");
            continue;
        }
        out.push_back(std::move(value));
    }
    return out;
}

bool writeKeptRecord(const std::string &name, const std::string &key, const json &record)
{
    return writeJsonAtomically(dataFolder() / name / hexFileName(key), record);
}

bool removeKeptRecord(const std::string &name, const std::string &key)
{
    std::error_code error;
    // Removing a file that is not there is not an error, so it counts as success.
    fs::remove(dataFolder() / name / hexFileName(key), error);
    return !error;
}

long long idNumber(const std::string &id)
{
    const auto dash = id.rfind('-');
    const std::string digits = dash == std::string::npos ? std::string() : id.substr(dash + 1);
    // At most 15 digits, which fit a long long, so the conversion below cannot overflow. "a-b-7"
    // gives 7, while "proj-", "proj-1x" and "proj12" give 0.
    if (digits.empty() || digits.size() > 15
        || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(digits);
}

} // namespace stub
