#include "MemoryAtlasSessionState.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vantor {

MemoryAtlasSessionState &MemoryAtlasSessionState::shared()
{
    static MemoryAtlasSessionState state;
    return state;
}

bool MemoryAtlasSessionState::acceptReport(const QVariant &body)
{
    if (body.typeId() != QMetaType::QString)
        return false;
    const QString text = body.toString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    m_stateJSON = text;
    return true;
}

QString MemoryAtlasSessionState::documentStartScript() const
{
    // Verbatim is safe here: only text that parsed as one JSON object is
    // kept, and a JSON object is a valid script expression.
    return QStringLiteral("window.QZT_STATE = ") + m_stateJSON.value_or(QStringLiteral("null"))
            + QStringLiteral(";");
}

} // namespace vantor
