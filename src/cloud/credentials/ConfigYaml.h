#pragma once

#include <QString>

#include <optional>

namespace vantor::ConfigYaml {

// The line rules of the configuration file the application shares with the
// engine (~/.morvane/config.yaml). Only the keys "endpoint" and "api_key" are
// ever read or written; every other line is the engine's and passes through
// untouched. Lines end at a line feed only (a carriage return stays part of
// its line). A top-level line of key K is a non-empty line whose first
// character is not white space and that begins with K immediately followed by
// a colon.

// The value of the first top-level line of `key`; later lines are never
// consulted, even when the first yields nothing. Quoted values ("..." with
// backslash escapes, '...' literal) end at the next matching quote; an
// unquoted value ends before the first " #". Empty gives nothing.
std::optional<QString> configYAMLValue(const QString &key, const QString &text);

// True for a value the file can hold: no character U+0000-U+001F or U+007F
// (a line feed would add lines to the file).
bool isWritableValue(const QString &value);

// `key: "value"` with backslashes doubled and double quotes escaped. Throws
// CloudCredentialError(invalidValue) for a value isWritableValue refuses.
QString writtenLine(const QString &key, const QString &value);

// The first top-level line of `key` becomes the written line and later ones
// go; without one, trailing empty lines are dropped and the line appended.
// The result is in normal form. Throws as writtenLine.
QString upsertConfigYAMLValue(const QString &text, const QString &key, const QString &value);

// Every top-level line of `key` dropped; the result is in normal form.
QString removingConfigYAMLKey(const QString &text, const QString &key);

// The trailing run of line feeds replaced by exactly one; empty stays empty.
QString normalizedConfigYAMLText(const QString &text);

} // namespace vantor::ConfigYaml
