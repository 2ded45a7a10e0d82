#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vantor {

// The memory provider section of the engine's configuration.
struct MemoryProviderConfig
{
    std::optional<QString> provider; // "cloud" switches memory on, "disabled" off
    std::optional<QString> qztPath;  // the installed helper's executable
    bool operator==(const MemoryProviderConfig &) const = default;

    static MemoryProviderConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The synchronisation switch that travels with the memory provider.
struct SyncConfig
{
    std::optional<bool> enabled;
    bool operator==(const SyncConfig &) const = default;

    static SyncConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The engine's global configuration, with the sections the application
// reads or writes so far. Every section is optional: a patch carries only the
// sections it changes, and keys of sections not modelled here are ignored
// when reading.
struct GlobalConfig
{
    std::optional<QString> endpoint;
    std::optional<QString> apiKey;
    std::optional<MemoryProviderConfig> memory;
    std::optional<SyncConfig> sync;
    bool operator==(const GlobalConfig &) const = default;

    static GlobalConfig fromJson(const json::Reader &reader);
    // Absent sections and fields are left out, never written as null.
    QJsonObject toJson() const;
};

// The answer to reading the configuration.
struct ConfigResponse
{
    GlobalConfig global;                   // the stored configuration
    std::optional<GlobalConfig> effective; // in force, when the engine reports it

    static ConfigResponse fromJson(const json::Reader &reader);
};

// The answer to a configuration patch; "updated" when it was stored.
struct ConfigUpdateResponse
{
    QString status;

    static ConfigUpdateResponse fromJson(const json::Reader &reader);
};

} // namespace vantor
