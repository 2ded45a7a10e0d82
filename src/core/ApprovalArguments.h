#pragma once

#include <QString>

namespace vantor {

// A tool-approval request in words: the label the approval card shows and
// the raw form it can reveal.
struct ParsedApprovalArgs
{
    // The arguments text exactly as passed in.
    QString raw;
    QString displayLabel;
    // The command, path, address or summary behind the label.
    QString rawCommand;
    // `displayLabel` is the agent's own description of the call.
    bool hasDescription = false;
    // The raw form is worth showing even without a description (e-mail tools).
    bool alwaysShowRaw = false;

    bool operator==(const ParsedApprovalArgs &) const = default;
};

namespace ApprovalArgsParser {

// `arguments` is the tool's arguments as JSON text. Never fails: text that is
// not a JSON object is shown as it is.
ParsedApprovalArgs parse(const QString &toolName, const QString &arguments);

} // namespace ApprovalArgsParser

} // namespace vantor
