#pragma once

// What the stand-in keeps across restarts, as files under its data folder.
// Every write goes to a temporary file that is flushed to the disk and then
// renamed over the old one, so a crash leaves the old file or the new one,
// never half of one. A file that cannot be read at start is logged and
// skipped, and left as it is: the stand-in starts without that record and
// never writes over what it could not read.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace stub {

// The stand-in's data folder (its --data-dir), set once at start.
void setDataFolder(const std::filesystem::path &folder);
const std::filesystem::path &dataFolder();

// Writes `value` to `path` atomically (see above); false when it cannot.
bool writeJsonAtomically(const std::filesystem::path &path, const nlohmann::json &value);
// The same for a text, created with `mode` (before the umask).
bool writeTextAtomically(const std::filesystem::path &path, const std::string &text, unsigned mode);
// Both, with the system's reason for a failed write in `why`.
bool writeJsonAtomically(const std::filesystem::path &path, const nlohmann::json &value,
                         std::string *why);
bool writeTextAtomically(const std::filesystem::path &path, const std::string &text, unsigned mode,
                         std::string *why);

// A record check: true when the record is one the routes can answer.
using RecordCheck = std::function<bool(const nlohmann::json &)>;

// One document kept in `name` under the data folder: `fallback` when the file
// is missing; when it does not parse or fails `check`, the file is logged,
// kept under "<name>.unreadable" beside it (the copy is made once) and
// `fallback` is answered, so that a later write cannot lose it.
nlohmann::json readKeptDocument(const std::string &name, nlohmann::json fallback,
                                const RecordCheck &check = {});
bool writeKeptDocument(const std::string &name, const nlohmann::json &value);

// Records kept one a file under the folder `name` of the data folder, each in
// "<hex of key>.json". A file that does not parse or fails `check` is logged
// and skipped, and stays where it is.
std::vector<nlohmann::json> readKeptRecords(const std::string &name, const RecordCheck &check);
bool writeKeptRecord(const std::string &name, const std::string &key, const nlohmann::json &record);
bool removeKeptRecord(const std::string &name, const std::string &key);

// The number after the last "-" of an id such as "proj-12", 0 for others:
// a counter of new ids goes on after the kept ones.
long long idNumber(const std::string &id);

} // namespace stub
