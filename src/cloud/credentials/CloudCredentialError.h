#pragma once

#include "platform/Error.h"

namespace vantor {

// A stored cloud credential could not be written.
class CloudCredentialError : public Error
{
public:
    enum class Reason {
        invalidValue, // a value with a control character, which the file cannot hold
        secretStore,  // the secret store refused, was locked or did not answer
        file,         // the engine's folder or file could not be written
    };

    CloudCredentialError(Reason reason, QString message)
        : Error(std::move(message))
        , m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace vantor
