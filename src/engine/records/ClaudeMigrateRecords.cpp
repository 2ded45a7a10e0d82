/*
 * Reads and writes the records of the import preview and of the apply result, and turns a failed
 * answer into a ClaudeMigrateError. The outer fromJson functions descend through nested records,
 * each of which wraps its own reader with engineReader before it reads its members. Members read
 * with the plain getters are written unconditionally, while optional ones go through insert
 * helpers after the object is started. Errors take a separate path: forAnswer picks a case from
 * the status and code, and the constructor has describe compose the text once.
 */
#include "engine/records/ClaudeMigrateRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

using engine::engineReader;
using engine::insertRecord;
using engine::insertRecords;
using engine::insertStringList;

namespace {

// Each element goes to T::fromJson, so any record with that static function can be listed. The
// result stays optional, which lets the records keep "no list" apart from "an empty list".
template<typename T>
std::optional<QList<T>> optList(const json::Reader &r, QStringView key)
{
    return r.optObjectList<T>(key, [](const json::Reader &item) { return T::fromJson(item); });
}

// The test is on the optional, not on the text: a present but empty text is still written, and
// only an absent one leaves the key out.
void insertText(QJsonObject &o, QStringView key, const std::optional<QString> &text)
{
    if (text)
        o.insert(key, *text);
}

// Tests whether there is a value, not what it is. A disabled member holding false is written as
// "disabled": false, while an absent one adds no key; testing *value instead would lose every
// false.
void insertBool(QJsonObject &o, QStringView key, const std::optional<bool> &value)
{
    if (value)
        o.insert(key, *value);
}

void insertDate(QJsonObject &o, QStringView key, const std::optional<QDateTime> &date)
{
    if (date)
        o.insert(key, engine::engineDateValue(*date));
}

} // namespace

// ---- Shared sub-records

MigrateConflict MigrateConflict::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // The three texts fill the record by position, so the order here must follow the order of the
    // members; a swap would still compile.
    return {r.string(u"category"), r.string(u"name"), r.string(u"reason")};
}

QJsonObject MigrateConflict::toJson() const
{
    return {{u"category"_qs, category}, {u"name"_qs, name}, {u"reason"_qs, reason}};
}

MigrateServerKeys MigrateServerKeys::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"server"), r.stringList(u"keys")};
}

QJsonObject MigrateServerKeys::toJson() const
{
    // An empty key list becomes an empty array, so "keys" is present in every object written here.
    return {{u"server"_qs, server}, {u"keys"_qs, QJsonArray::fromStringList(keys)}};
}

// The same shape as MigrateServerKeys, but the list sits under "fields". The two are separate
// types because the wire key differs, and optList picks the right reader from the type.
MigrateServerFields MigrateServerFields::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"server"), r.stringList(u"fields")};
}

QJsonObject MigrateServerFields::toJson() const
{
    return {{u"server"_qs, server}, {u"fields"_qs, QJsonArray::fromStringList(fields)}};
}

// ---- The preview

ClaudeMigratePreview::PathSet ClaudeMigratePreview::PathSet::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"claude_home"), r.string(u"claude_user_config"), r.string(u"target")};
}

QJsonObject ClaudeMigratePreview::PathSet::toJson() const
{
    return {{u"claude_home"_qs, claudeHome},
            {u"claude_user_config"_qs, claudeUserConfig},
            {u"target"_qs, target}};
}

ClaudeMigratePreview::CategorySummary
ClaudeMigratePreview::CategorySummary::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.int64(u"to_import"), r.int64(u"to_skip_conflict"), r.optBool(u"present")};
}

// With toImport 3, toSkipConflict 1 and no value in present, the object has two keys; with present
// set to false it has three. The two counts are written even when they are 0.
QJsonObject ClaudeMigratePreview::CategorySummary::toJson() const
{
    QJsonObject o {{u"to_import"_qs, toImport}, {u"to_skip_conflict"_qs, toSkipConflict}};
    insertBool(o, u"present", present);
    return o;
}

ClaudeMigratePreview::MCPSummary ClaudeMigratePreview::MCPSummary::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.int64(u"to_import"), r.int64(u"to_skip_conflict"),
            r.optStringList(u"missing_env_keys")};
}

QJsonObject ClaudeMigratePreview::MCPSummary::toJson() const
{
    QJsonObject o {{u"to_import"_qs, toImport}, {u"to_skip_conflict"_qs, toSkipConflict}};
    insertStringList(o, u"missing_env_keys", missingEnvKeys);
    return o;
}

ClaudeMigratePreview::Summary ClaudeMigratePreview::Summary::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // All five categories are read as plain objects, not as optional ones. The MCP servers have
    // their own summary type, which carries the missing environment keys in place of the present
    // flag.
    return {CategorySummary::fromJson(r.object(u"skills")),
            CategorySummary::fromJson(r.object(u"agents")),
            CategorySummary::fromJson(r.object(u"commands")),
            CategorySummary::fromJson(r.object(u"global_rules")),
            MCPSummary::fromJson(r.object(u"mcp_servers"))};
}

QJsonObject ClaudeMigratePreview::Summary::toJson() const
{
    return {{u"skills"_qs, skills.toJson()},
            {u"agents"_qs, agents.toJson()},
            {u"commands"_qs, commands.toJson()},
            {u"global_rules"_qs, globalRules.toJson()},
            {u"mcp_servers"_qs, mcpServers.toJson()}};
}

ClaudeMigratePreview::Item ClaudeMigratePreview::Item::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // One type serves the items of all four lists, so only name and status are common ground. The
    // rest is optional because it depends on the kind of item and on its status.
    Item item;
    item.name = r.string(u"name");
    item.status = r.string(u"status");
    item.srcRelpath = r.optString(u"src_relpath");
    item.layout = r.optString(u"layout");
    item.envKeys = r.optStringList(u"env_keys");
    item.command = r.optString(u"command");
    item.argsSummary = r.optString(u"args_summary");
    item.url = r.optString(u"url");
    item.errorReason = r.optString(u"error_reason");
    item.unsupportedFields = r.optStringList(u"unsupported_fields");
    item.disabled = r.optBool(u"disabled");
    return item;
}

QJsonObject ClaudeMigratePreview::Item::toJson() const
{
    QJsonObject o {{u"name"_qs, name}, {u"status"_qs, status}};
    insertText(o, u"src_relpath", srcRelpath);
    insertText(o, u"layout", layout);
    insertStringList(o, u"env_keys", envKeys);
    insertText(o, u"command", command);
    insertText(o, u"args_summary", argsSummary);
    insertText(o, u"url", url);
    insertText(o, u"error_reason", errorReason);
    insertStringList(o, u"unsupported_fields", unsupportedFields);
    insertBool(o, u"disabled", disabled);
    return o;
}

// The summary counts global rules, but there is no item list for them: only four of its five
// categories appear here. Each list is optional on its own.
ClaudeMigratePreview::Items ClaudeMigratePreview::Items::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {optList<Item>(r, u"skills"), optList<Item>(r, u"agents"), optList<Item>(r, u"commands"),
            optList<Item>(r, u"mcp_servers")};
}

QJsonObject ClaudeMigratePreview::Items::toJson() const
{
    QJsonObject o;
    insertRecords(o, u"skills", skills);
    insertRecords(o, u"agents", agents);
    insertRecords(o, u"commands", commands);
    insertRecords(o, u"mcp_servers", mcpServers);
    return o;
}

ClaudeMigratePreview::Warning ClaudeMigratePreview::Warning::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Only the kind is required. Which of the other members are filled is not checked against it,
    // so a reader of a warning must test each one before use.
    return {r.string(u"kind"), r.optString(u"server"), r.optStringList(u"keys"),
            r.optStringList(u"fields"), r.optString(u"path")};
}

QJsonObject ClaudeMigratePreview::Warning::toJson() const
{
    QJsonObject o {{u"kind"_qs, kind}};
    insertText(o, u"server", server);
    insertStringList(o, u"keys", keys);
    insertStringList(o, u"fields", fields);
    insertText(o, u"path", path);
    return o;
}

ClaudeMigratePreview ClaudeMigratePreview::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    ClaudeMigratePreview preview;
    preview.planId = r.string(u"plan_id");
    preview.planHash = r.optString(u"plan_hash");
    // The expiry is read with the plain date getter, so the record has no state for "no expiry";
    // the plan hash just above may be absent.
    preview.expiresAt = r.engineDate(u"expires_at");
    preview.sourcePathsSymbolic = PathSet::fromJson(r.object(u"source_paths_symbolic"));
    preview.targetPathSymbolic = r.string(u"target_path_symbolic");
    preview.summary = Summary::fromJson(r.object(u"summary"));
    preview.items = Items::fromJson(r.object(u"items"));
    preview.conflicts = optList<MigrateConflict>(r, u"conflicts");
    preview.warnings = optList<Warning>(r, u"warnings");
    preview.mcpMissingEnvKeys = optList<MigrateServerKeys>(r, u"mcp_missing_env_keys");
    preview.mcpUnsupportedFields = optList<MigrateServerFields>(r, u"mcp_unsupported_fields");
    preview.sourceErrors = engine::optTextMap(r, u"source_errors");
    return preview;
}

QJsonObject ClaudeMigratePreview::toJson() const
{
    // The initializer holds the six members that are written in any case. Optional ones follow
    // through the helpers, since a braced list has no way to leave a key out.
    QJsonObject o {{u"plan_id"_qs, planId},
                   {u"expires_at"_qs, engine::engineDateValue(expiresAt)},
                   {u"source_paths_symbolic"_qs, sourcePathsSymbolic.toJson()},
                   {u"target_path_symbolic"_qs, targetPathSymbolic},
                   {u"summary"_qs, summary.toJson()},
                   {u"items"_qs, items.toJson()}};
    insertText(o, u"plan_hash", planHash);
    insertRecords(o, u"conflicts", conflicts);
    insertRecords(o, u"warnings", warnings);
    insertRecords(o, u"mcp_missing_env_keys", mcpMissingEnvKeys);
    insertRecords(o, u"mcp_unsupported_fields", mcpUnsupportedFields);
    engine::insertTextMap(o, u"source_errors", sourceErrors);
    return o;
}

// ---- The apply result

ClaudeMigrateApplyResult::CountValue
ClaudeMigrateApplyResult::CountValue::fromJson(const json::Value &value)
{
    // A number first; when that fails, a Boolean, whose failure is the one
    // reported.
    if (value.isInteger())
        return integer(value.toInt64());
    // A wire value of 3 has already returned as an integer, while true arrives here and stays a
    // Boolean instead of becoming 1.
    return boolean(value.toBool());
}

QJsonValue ClaudeMigrateApplyResult::CountValue::toJson() const
{
    if (const auto *number = std::get_if<qint64>(&m_value))
        return QJsonValue(*number);
    // The value keeps its wire type, so true is written as true and 1 as 1. std::get throws when
    // the variant holds another type, so a further alternative in m_value would need its own
    // branch above this line.
    return QJsonValue(std::get<bool>(m_value));
}

// Gives no converted value: for a count that arrived as true the answer is nullopt, not 1. A
// caller that must handle both forms asks boolValue() as well; for a given CountValue one of the
// two answers and the other is empty.
std::optional<qint64> ClaudeMigrateApplyResult::CountValue::intValue() const
{
    if (const auto *number = std::get_if<qint64>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<bool> ClaudeMigrateApplyResult::CountValue::boolValue() const
{
    if (const auto *flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

ClaudeMigrateApplyResult::CategoryCount
ClaudeMigrateApplyResult::CategoryCount::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // The two values are decoded independently, so completed may be a Boolean while planned is a
    // number. Compare them only after checking which form each one has.
    return {CountValue::fromJson(r.value(u"completed")), CountValue::fromJson(r.value(u"planned"))};
}

QJsonObject ClaudeMigrateApplyResult::CategoryCount::toJson() const
{
    return {{u"completed"_qs, completed.toJson()}, {u"planned"_qs, planned.toJson()}};
}

ClaudeMigrateApplyResult::Imported
ClaudeMigrateApplyResult::Imported::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Here the MCP servers use the same type as the other categories, unlike in the preview's
    // summary.
    return {CategoryCount::fromJson(r.object(u"skills")),
            CategoryCount::fromJson(r.object(u"agents")),
            CategoryCount::fromJson(r.object(u"commands")),
            CategoryCount::fromJson(r.object(u"global_rules")),
            CategoryCount::fromJson(r.object(u"mcp_servers"))};
}

QJsonObject ClaudeMigrateApplyResult::Imported::toJson() const
{
    return {{u"skills"_qs, skills.toJson()},
            {u"agents"_qs, agents.toJson()},
            {u"commands"_qs, commands.toJson()},
            {u"global_rules"_qs, globalRules.toJson()},
            {u"mcp_servers"_qs, mcpServers.toJson()}};
}

ClaudeMigrateApplyResult::Failure
ClaudeMigrateApplyResult::Failure::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Four texts in a row are filled by position; exchanging reason and detail would compile and
    // only show up in what the user reads.
    return {r.string(u"category"), r.string(u"item"), r.string(u"reason"), r.string(u"detail")};
}

QJsonObject ClaudeMigrateApplyResult::Failure::toJson() const
{
    return {{u"category"_qs, category},
            {u"item"_qs, item},
            {u"reason"_qs, reason},
            {u"detail"_qs, detail}};
}

ClaudeMigrateApplyResult ClaudeMigrateApplyResult::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    ClaudeMigrateApplyResult result;
    // The result text is the only required member. It is kept as sent, without a check against
    // known words, and nothing here ties it to failure or imported, so both must be tested before
    // use.
    result.result = r.string(u"result");
    result.appliedAt = r.optEngineDate(u"applied_at");
    result.imported = engine::optRecord<Imported>(r, u"imported");
    result.skipped = optList<MigrateConflict>(r, u"skipped");
    result.mcpMissingEnvKeys = optList<MigrateServerKeys>(r, u"mcp_missing_env_keys");
    result.mcpUnsupportedFields = optList<MigrateServerFields>(r, u"mcp_unsupported_fields");
    result.failure = engine::optRecord<Failure>(r, u"failure");
    result.manifestId = r.optString(u"manifest_id");
    return result;
}

QJsonObject ClaudeMigrateApplyResult::toJson() const
{
    QJsonObject o {{u"result"_qs, result}};
    insertDate(o, u"applied_at", appliedAt);
    insertRecord(o, u"imported", imported);
    insertRecords(o, u"skipped", skipped);
    insertRecords(o, u"mcp_missing_env_keys", mcpMissingEnvKeys);
    insertRecords(o, u"mcp_unsupported_fields", mcpUnsupportedFields);
    insertRecord(o, u"failure", failure);
    insertText(o, u"manifest_id", manifestId);
    return o;
}

MigrateErrorBody MigrateErrorBody::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // The code is required and the message optional, so a caller needs a substitute text before it
    // passes the message on to forAnswer.
    return {r.string(u"error"), r.optString(u"message")};
}

// ---- The routes' error

ClaudeMigrateError::ClaudeMigrateError(Case errorCase, QString detail, int code)
    : Error(describe(errorCase, detail, code))
    , m_case(errorCase)
    , m_detail(std::move(detail))
    , m_code(code)
{
}

// The status is left at 0, as in every case but server. The detail is kept in the error, though
// describe does not put it in this case's text.
ClaudeMigrateError ClaudeMigrateError::planStale(const QString &detail)
{
    return {Case::planStale, detail, 0};
}

ClaudeMigrateError ClaudeMigrateError::applyFailed(const QString &detail)
{
    return {Case::applyFailed, detail, 0};
}

ClaudeMigrateError ClaudeMigrateError::server(int code, const QString &message)
{
    // The constructor takes the detail before the code, the reverse of this function's own
    // parameters.
    return {Case::server, message, code};
}

// For the cases whose text needs neither a detail nor a status. Used with Case::server it would
// read "Daemon error (0): ", so that case has its own factory.
ClaudeMigrateError ClaudeMigrateError::make(Case errorCase)
{
    return {errorCase, {}, 0};
}

ClaudeMigrateError ClaudeMigrateError::forAnswer(int status, const QString &code,
                                                 const QString &message)
{
    // A code counts only with its status.
    if (status == 404 && code == u"claude_not_found")
        return make(Case::claudeNotFound);
    // Both 404 answers are told apart by the code alone: one means there was nothing to import,
    // the other that the plan is gone and a new preview is needed.
    if (status == 404 && code == u"plan_not_found")
        return make(Case::planNotFound);
    if (status == 409 && code == u"plan_stale")
        return planStale(message);
    if (status == 409 && code == u"migration_in_progress")
        return make(Case::migrationInProgress);
    if (status == 410 && code == u"plan_expired")
        return make(Case::planExpired);
    if (status == 500 && code == u"apply_failed")
        return applyFailed(message);
    // Takes every pair not matched above. A 404 with "plan_stale" ends here, since that code
    // belongs to 409, and becomes a server error with status 404. The code text is dropped; only
    // the status and the message survive. Case::engineOutdated is never the outcome of this
    // function.
    return server(status, message);
}

// Runs while the base class is being initialized, before m_case, m_detail and m_code have their
// values, so it must work from its arguments alone. The constructor moves the detail into its
// member only after this call.
QString ClaudeMigrateError::describe(Case errorCase, const QString &detail, int code)
{
    // The English text is the id, so that a build without translations
    // still reads well.
    switch (errorCase) {
    case Case::planStale:
        return qtTrId("Your Claude Code files changed since we previewed.");
    case Case::applyFailed:
        //: %1 is the engine's detail.
        return qtTrId("Import failed: %1").arg(detail);
    // Both values go into one arg() call, which takes texts, hence QString::number. The
    // replacement is done in a single pass, so a "%1" inside the engine's message stays as it is.
    // Status 500 with "disk full" gives "Daemon error (500): disk full" when untranslated.
    case Case::server:
        //: %1 is the HTTP status, %2 the engine's message.
        return qtTrId("Daemon error (%1): %2").arg(QString::number(code), detail);
    case Case::claudeNotFound:
        return qtTrId("Nothing found to import from Claude Code.");
    case Case::planNotFound:
        return qtTrId("Import plan was lost. Please run preview again.");
    case Case::planExpired:
        return qtTrId("Import plan expired. Please run preview again.");
    case Case::migrationInProgress:
        return qtTrId("Another import is already running. Please wait.");
    case Case::engineOutdated:
        return qtTrId("Vantor Engine is out of date and doesn't support import yet.");
    }
    // Reached only by a value outside the listed cases. The switch has no default, which lets a
    // compiler warn when a new case has no text.
    return {};
}

} // namespace vantor
