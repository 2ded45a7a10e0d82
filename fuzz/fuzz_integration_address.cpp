// The address a person pastes into an integration's address sheet, read by
// each service's rule. Input: the pasted text.
//
// Checked: reading never throws; the name it gives has no scheme, path,
// query or fragment left in it, ends in no ".", and is never
// longer than the text plus the rule's required ending; the field check of
// that name never throws.
#include "FuzzInput.h"

#include "app/connectors/IntegrationsViewModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using vantor::app::IntegrationSubdomainSpec;
    using vantor::app::IntegrationsViewModel;
    const QString text = vantor::fuzz::text(data, size);
    for (const IntegrationSubdomainSpec *spec :
         {&IntegrationSubdomainSpec::shopify(), &IntegrationSubdomainSpec::salesforce(),
          &IntegrationSubdomainSpec::atlassian()}) {
        const QString name = IntegrationsViewModel::normalizedSubdomain(text, *spec);
        if (name.contains(u'/') || name.contains(u'?') || name.contains(u'#'))
            __builtin_trap();
        if (name.endsWith(u'.'))
            __builtin_trap();
        if (name.size() > text.toLower().size() + spec->requiredTail.value_or(QString()).size())
            __builtin_trap();
        (void)IntegrationsViewModel::subdomainFieldError(name, *spec);
    }
    return 0;
}
