// The cloud's billing answers as MorvaneClient reads them. Input: one byte
// choosing the answer (plan request, credit checkout, portal, account,
// catalogue), then its body.
//
// Checked: a body that does not read fails with a typed error only; an
// account names one of the four plans; a catalogue written and read again is
// the same catalogue.
#include "FuzzInput.h"

#include "cloud/records/BillingRecords.h"
#include "cloud/records/CloudJson.h"
#include "core/Billing.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

void answer(uint8_t choice, const QByteArray &body)
{
    try {
        const json::Reader reader = cloud::readObject(body);
        switch (choice % 5) {
        case 0:
            CheckoutResponse::fromJson(reader);
            break;
        case 1:
            CreditsCheckoutResponse::fromJson(reader);
            break;
        case 2:
            PortalResponse::fromJson(reader);
            break;
        case 3: {
            const BillingInfo info = billingInfoFromAccountAnswer(reader);
            if (!allPlanTiers().contains(info.plan))
                __builtin_trap();
            break;
        }
        default: {
            const PlanCatalog catalog = PlanCatalog::fromJson(cloud::snakeCase(reader));
            const QByteArray once = QJsonDocument(catalog.toJson()).toJson(QJsonDocument::Compact);
            try {
                if (PlanCatalog::fromJson(json::parseObject(once)) != catalog)
                    __builtin_trap();
            } catch (const json::DecodeError &) {
                __builtin_trap(); // the catalogue's own text does not read
            }
            break;
        }
        }
    } catch (const json::DecodeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0)
        answer(data[0], vantor::fuzz::bytes(data + 1, size - 1));
    return 0;
}
