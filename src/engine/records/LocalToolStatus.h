#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantor {

// The state of one tool run on this computer, identified by `id`.
struct LocalToolStatus
{
    enum class Status { idle, running, completed, failed };

    QString id;
    QString toolName;
    Status status = Status::idle;
    std::optional<QDateTime> lastRun;

    LocalToolStatus(QString id, QString toolName, Status status, std::optional<QDateTime> lastRun)
        : id(std::move(id))
        , toolName(std::move(toolName))
        , status(status)
        , lastRun(std::move(lastRun))
    {
    }
};

inline size_t qHash(LocalToolStatus::Status status, size_t seed = 0) noexcept
{
    return ::qHash(int(status), seed);
}

} // namespace vantor
