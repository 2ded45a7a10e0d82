#pragma once

#include "platform/Error.h"

namespace vantor {

// The engine supervisor's own errors.
class DaemonManagerError : public Error
{
public:
    enum class Case {
        processFailed,
        binaryNotFound,
        // A command ran past its time limit and was killed.
        timedOut,
    };

    static DaemonManagerError processFailed(int status);
    static DaemonManagerError binaryNotFound();
    static DaemonManagerError timedOut(int limitMs);

    Case kind() const { return m_case; }
    // The exit status of processFailed, the limit of timedOut, else 0.
    int value() const { return m_value; }

private:
    DaemonManagerError(Case kind, int value, QString message)
        : Error(std::move(message))
        , m_case(kind)
        , m_value(value)
    {
    }
    Case m_case;
    int m_value;
};

} // namespace vantor
