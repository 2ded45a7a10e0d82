#pragma once

#include "engine/computeruse/ConsequentialRisk.h"

#include <QDateTime>
#include <QString>

#include <qcorotask.h>

#include <functional>

// What a risk confirmation needs of the engine: the intent a marker
// announces and the post of the user's decision. The engine client's
// computer-use interface refines it; tests use scripted fakes.

namespace vantor {

class ComputerUseRiskConfirmationServing
{
public:
    virtual ~ComputerUseRiskConfirmationServing() = default;

    // The intent `marker` announces, checked against `now`.
    virtual QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1 marker,
                                                                   QDateTime now) const = 0;
    // Posts the user's decision; `clock` is read once, after the reply.
    virtual QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString intentID, ConsequentialRiskDecisionRequestV1::Decision decision,
                       std::function<QDateTime()> clock) const = 0;
};

} // namespace vantor
