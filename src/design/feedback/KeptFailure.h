#pragma once

#include "design/feedback/ErrorPresenter.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace vantor::design {

// The failure behind a model's error text, kept with the words its class
// chooses. A model states its error as a text; the screen that shows that
// text later (a toast) asks here, so that a person reads what the failure
// is, not the wording its client happened to give it.
class KeptFailure
{
public:
    // Keeps how `failure` is presented as the failure behind `text`;
    // answers `text`.
    QString keep(QString text, const std::exception_ptr &failure)
    {
        m_kept.emplace(text, ErrorPresenter::present(text, failure));
        return text;
    }
    QString keep(QString text, const std::exception &failure)
    {
        m_kept.emplace(text, ErrorPresenter::present(text, failure));
        return text;
    }
    QString keep(QString text, PresentedError presented)
    {
        m_kept.emplace(text, std::move(presented));
        return text;
    }
    void clear() { m_kept.reset(); }

    // The kept presentation while `text` still is the kept failure's text;
    // none for a text set on its own.
    std::optional<PresentedError> kept(const QString &text) const
    {
        if (!m_kept || m_kept->first != text)
            return std::nullopt;
        return m_kept->second;
    }
    // The kept presentation of `text`, else the text's own.
    PresentedError present(const QString &text) const
    {
        if (std::optional<PresentedError> presented = kept(text))
            return *std::move(presented);
        return ErrorPresenter::present(text);
    }

private:
    std::optional<std::pair<QString, PresentedError>> m_kept;
};

} // namespace vantor::design
