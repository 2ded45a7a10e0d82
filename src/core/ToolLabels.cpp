/*
 * Turns a tool call into the short texts shown for it. toolLabelId looks the name up in a fixed
 * table that is hashed on first use. toolArgumentReading works on the raw argument text and
 * returns at the first step that yields something: the size and JSON checks, the first question,
 * the keys holding code, the keys holding words, and last a list of the plain values.
 */
#include "core/ToolLabels.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace vantor {

namespace {

struct Row
{
    const char16_t *name;
    const char *label;
};

// The English texts are the translation ids.
constexpr Row rows[] = {
        {u"cloud_delegate", QT_TRID_NOOP("Cloud agent")},
        {u"bash", QT_TRID_NOOP("Running command")},
        {u"use_skill", QT_TRID_NOOP("Running skill")},
        {u"think", QT_TRID_NOOP("Thinking")},
        {u"wait_for", QT_TRID_NOOP("Waiting")},
        {u"file_read", QT_TRID_NOOP("Reading file")},
        {u"file_write", QT_TRID_NOOP("Writing file")},
        {u"file_edit", QT_TRID_NOOP("Editing file")},
        {u"glob", QT_TRID_NOOP("Finding files")},
        {u"grep", QT_TRID_NOOP("Searching code")},
        {u"directory_list", QT_TRID_NOOP("Listing directory")},
        {u"browser", QT_TRID_NOOP("Browsing")},
        {u"http", QT_TRID_NOOP("Fetching URL")},
        {u"web_search", QT_TRID_NOOP("Searching web")},
        {u"web_fetch", QT_TRID_NOOP("Fetching page")},
        {u"web_subpage_fetch", QT_TRID_NOOP("Fetching page")},
        {u"web_crawl", QT_TRID_NOOP("Crawling site")},
        {u"page_screenshot", QT_TRID_NOOP("Taking screenshot")},
        {u"screenshot", QT_TRID_NOOP("Taking screenshot")},
        {u"computer", QT_TRID_NOOP("Controlling computer")},
        {u"applescript", QT_TRID_NOOP("Running script")},
        {u"accessibility", QT_TRID_NOOP("Reading UI")},
        {u"clipboard", QT_TRID_NOOP("Accessing clipboard")},
        {u"notify", QT_TRID_NOOP("Sending notification")},
        {u"process", QT_TRID_NOOP("Managing process")},
        {u"ghostty", QT_TRID_NOOP("Terminal action")},
        {u"system_info", QT_TRID_NOOP("Reading system info")},
        {u"imaging", QT_TRID_NOOP("Processing image")},
        {u"memory_append", QT_TRID_NOOP("Updating memory")},
        {u"session_search", QT_TRID_NOOP("Searching sessions")},
        {u"tool_search", QT_TRID_NOOP("Loading tools…")},
        {u"schedule_create", QT_TRID_NOOP("Creating schedule")},
        {u"schedule_list", QT_TRID_NOOP("Listing schedules")},
        {u"schedule_update", QT_TRID_NOOP("Updating schedule")},
        {u"schedule_remove", QT_TRID_NOOP("Removing schedule")},
        {u"generate_image", QT_TRID_NOOP("Generating image")},
        {u"edit_image", QT_TRID_NOOP("Editing image")},
        {u"publish_to_web", QT_TRID_NOOP("Publishing file")},
};

// Built by the first caller and shared from then on; a local static is initialised once even when
// threads race for it. The keys are views, not copies: they stay valid because the names in `rows`
// are literals, so a name built at run time must not be added this way.
const QHash<QStringView, const char *> &labelsByName()
{
    static const QHash<QStringView, const char *> table = [] {
        QHash<QStringView, const char *> out;
        // insert() replaces, so a name listed twice would get the label of its later row.
        for (const Row &row : rows)
            out.insert(QStringView(row.name), row.label);
        return out;
    }();
    return table;
}

} // namespace

const char *toolLabelId(QStringView toolName)
{
    // QHash::value() gives a default-constructed value for a missing key, here the null pointer.
    return labelsByName().value(toolName);
}

ToolArgumentReading toolArgumentReading(const QString &arguments)
{
    const QString trimmed = arguments.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Larger arguments (a file's whole text being written) are not read for
    // it: their beginning stands for them.
    if (trimmed.size() > toolArgumentsReadLimit)
        return {trimmed.left(toolArgumentTextLimit), true};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    // A valid JSON array such as [1] ends here too, since the steps below need named members.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {trimmed.left(toolArgumentTextLimit), true};
    const QJsonObject object = document.object();
    // toString() is empty for a value that is not a string, so a number under "path" counts as
    // absent and the search goes on.
    const auto shown = [](const QJsonValue &value) {
        return value.toString().trimmed().left(toolArgumentTextLimit);
    };
    // A missing or empty list is harmless: first() then gives an undefined value, which reads as
    // an empty text. A blank first question falls through to the keys below.
    const QJsonArray questions = object.value(u"questions").toArray();
    if (const QString asked = shown(questions.first().toObject().value(u"question"));
        !questions.isEmpty() && !asked.isEmpty())
        return {asked, false};
    static constexpr QStringView code[] = {u"command",  u"cmd",  u"path", u"file_path",
                                           u"filePath", u"file", u"url",  u"pattern"};
    static constexpr QStringView words[] = {u"question", u"description", u"query",
                                            u"name",     u"text",        u"prompt"};
    // The order of the list decides, not that of the object: {"description":"List
    // files","command":"ls"} reads as "ls" with isCode true.
    for (const QStringView key : code) {
        if (const QString value = shown(object.value(key)); !value.isEmpty())
            return {value, true};
    }
    for (const QStringView key : words) {
        if (const QString value = shown(object.value(key)); !value.isEmpty())
            return {value, false};
    }
    QStringList parts;
    // QJsonObject iterates in key order, so {"limit":5,"all":true} becomes "all: true · limit: 5".
    // Nested objects, arrays, nulls and blank strings are left out.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue &value = it.value();
        if (value.isString() && !value.toString().trimmed().isEmpty())
            parts.append(it.key() + u": " + shown(value));
        else if (value.isDouble())
            parts.append(it.key() + u": " + QString::number(value.toDouble()));
        else if (value.isBool())
            parts.append(it.key() + (value.toBool() ? u": true" : u": false"));
    }
    // Each text was cut on its own, but several joined can still pass the limit.
    return {parts.join(u" \u00b7 ").left(toolArgumentTextLimit), false};
}

} // namespace vantor
