/*
 * Builds the script that hands the atlas page its translated words. A fixed table pairs each key
 * the page uses with a text id, and stringsScript() looks the ids up at the moment it is called
 * and writes the result as one JSON object assigned to a window property.
 */
#include "MemoryAtlasWebStrings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vantor::MemoryAtlasWebStrings {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid for the rest of the program. It holds ids, not translated text, which is why a change of
// language needs no rebuild.
const QList<Entry> &table()
{
    // QT_TRID_NOOP leaves the literal as it is and marks it for the translation tools. An id that
    // were put together at run time would not be found by them.
    static const QList<Entry> entries = {
            {"loadFailed", QT_TRID_NOOP("MemoryAtlas.Web.LoadFailed")},
            {"boot", QT_TRID_NOOP("MemoryAtlas.Web.Boot")},
            {"bundle", QT_TRID_NOOP("MemoryAtlas.Web.Bundle")},
            {"busy", QT_TRID_NOOP("MemoryAtlas.Web.Busy")},
            {"sec.types", QT_TRID_NOOP("MemoryAtlas.Web.Section.Types")},
            {"sec.filters", QT_TRID_NOOP("MemoryAtlas.Web.Section.Filters")},
            {"search.placeholder", QT_TRID_NOOP("MemoryAtlas.Web.Search.Placeholder")},
            {"search.matches", QT_TRID_NOOP("MemoryAtlas.Web.Search.Matches")},
            {"search.none", QT_TRID_NOOP("MemoryAtlas.Web.Search.NoMatches")},
            {"filter.hideOther", QT_TRID_NOOP("MemoryAtlas.Web.Filter.HideOther")},
            {"filter.minSupport", QT_TRID_NOOP("MemoryAtlas.Web.Filter.MinSupport")},
            {"reset", QT_TRID_NOOP("MemoryAtlas.Web.Reset")},
            {"hint.line1", QT_TRID_NOOP("MemoryAtlas.Web.Hint.Line1")},
            {"hint.line2", QT_TRID_NOOP("MemoryAtlas.Web.Hint.Line2")},
            {"hint.line3", QT_TRID_NOOP("MemoryAtlas.Web.Hint.Line3")},
            {"meta.type", QT_TRID_NOOP("MemoryAtlas.Web.Meta.Type")},
            {"meta.scope", QT_TRID_NOOP("MemoryAtlas.Web.Meta.Scope")},
            {"meta.degree", QT_TRID_NOOP("MemoryAtlas.Web.Meta.Degree")},
            {"meta.support", QT_TRID_NOOP("MemoryAtlas.Web.Meta.Support")},
            {"legend.toggle", QT_TRID_NOOP("MemoryAtlas.Web.Legend.Toggle")},
            {"noMatch", QT_TRID_NOOP("MemoryAtlas.Web.NoMatch")},
            {"noMatch.reset", QT_TRID_NOOP("MemoryAtlas.Web.NoMatch.Reset")},
            {"legend.other", QT_TRID_NOOP("MemoryAtlas.Web.Legend.Other")},
            {"legend.otherShort", QT_TRID_NOOP("MemoryAtlas.Web.Legend.OtherShort")},
            {"showing", QT_TRID_NOOP("MemoryAtlas.Web.Showing")},
            {"facts", QT_TRID_NOOP("MemoryAtlas.Web.Facts")},
            {"facts.more", QT_TRID_NOOP("MemoryAtlas.Web.Facts.More")},
            {"proj.constellation", QT_TRID_NOOP("MemoryAtlas.Web.Projection.Constellation")},
            {"proj.strata", QT_TRID_NOOP("MemoryAtlas.Web.Projection.Strata")},
            {"proj.domains", QT_TRID_NOOP("MemoryAtlas.Web.Projection.Domains")},
            {"proj.timeline", QT_TRID_NOOP("MemoryAtlas.Web.Projection.Timeline")},
            {"proj.attention", QT_TRID_NOOP("MemoryAtlas.Web.Projection.Attention")},
            {"tier.people", QT_TRID_NOOP("MemoryAtlas.Web.Tier.People")},
            {"tier.orgs", QT_TRID_NOOP("MemoryAtlas.Web.Tier.Orgs")},
            {"tier.projects", QT_TRID_NOOP("MemoryAtlas.Web.Tier.Projects")},
            {"tier.tools", QT_TRID_NOOP("MemoryAtlas.Web.Tier.Tools")},
            {"tier.concepts", QT_TRID_NOOP("MemoryAtlas.Web.Tier.Concepts")},
            {"tier.docs", QT_TRID_NOOP("MemoryAtlas.Web.Tier.Docs")},
            {"timeline.undated", QT_TRID_NOOP("MemoryAtlas.Web.Timeline.Undated")},
            {"attention.rim", QT_TRID_NOOP("MemoryAtlas.Web.Attention.Rim")},
            {"attention.core", QT_TRID_NOOP("MemoryAtlas.Web.Attention.Core")},
    };
    return entries;
}

// Each call translates afresh. A page that is already open keeps the words it was given; a new
// script reaches the page when its view is set up.
QString stringsScript()
{
    QJsonObject strings;
    // Page keys have to be unique: inserting a key a second time replaces the first text.
    for (const Entry &entry : table())
        strings.insert(QLatin1StringView(entry.pageKey), qtTrId(entry.textId));
    const QByteArray json = QJsonDocument(strings).toJson(QJsonDocument::Compact);
    if (json.isEmpty())
        return QStringLiteral("window.QZT_STRINGS = {};");
    // The JSON writer escapes quotes and backslashes, so a translation such as say "hi" can't end
    // its string early and break the script.
    return QStringLiteral("window.QZT_STRINGS = ") + QString::fromUtf8(json) + QStringLiteral(";");
}

} // namespace vantor::MemoryAtlasWebStrings
