/*
 * Checks the rules that turn a build result and an optional memory status into the phase the page
 * shows. `afterLoad` is run over a table of such pairs, and two plain tests cover which phases
 * reload on a status change and how a provider name becomes an on/off value. It is all plain value
 * logic, with no store, page or thread involved.
 */
#include "app/atlas/MemoryAtlasPhase.h"

#include <QTest>

using vantor::MemoryAtlasPhase;
using vantor::MemoryStatus;
using BuildResult = vantor::MemoryAtlasGraphBuilder::BuildResult;
using Kind = MemoryAtlasPhase::Kind;

// Qt Test keeps table cells as QVariants, so these types need to be known to the meta-type system
// for `addColumn` and `QFETCH`.
Q_DECLARE_METATYPE(BuildResult)
Q_DECLARE_METATYPE(std::optional<MemoryStatus>)
Q_DECLARE_METATYPE(Kind)

namespace {

// With `tooOld`, fills in both the reason and the repair detail, since `afterLoad` wants the two
// together before it chooses Repair.
std::optional<MemoryStatus> status(const char *provider, bool tooOld = false)
{
    MemoryStatus memory;
    memory.provider = QString::fromLatin1(provider);
    if (tooOld) {
        memory.reason = QStringLiteral("qzt_binary_too_old");
        memory.detail = vantor::MemoryStatusDetail {std::nullopt, vantor::MemoryRepairNeeded {}};
    }
    return memory;
}

} // namespace

class TestMemoryAtlasPhase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and then calls `afterLoad` once per row.
    void afterLoad_data()
    {
        QTest::addColumn<BuildResult>("result");
        QTest::addColumn<std::optional<MemoryStatus>>("memory");
        QTest::addColumn<Kind>("expected");
        const std::optional<MemoryStatus> none;
        // A finished graph wins over a status that would otherwise ask for a repair.
        QTest::newRow("ready, too old") << BuildResult::ready(QStringLiteral("g"))
                                        << status("enabled", true) << Kind::Ready;
        QTest::newRow("sparse, enabled")
                << BuildResult::sparse() << status("enabled") << Kind::Sparse;
        // An invalid result fails even with no status, whereas a missing one with no status keeps
        // loading.
        QTest::newRow("invalid") << BuildResult::invalid() << none << Kind::Failed;
        QTest::newRow("missing, no status") << BuildResult::missing() << none << Kind::Loading;
        QTest::newRow("missing, enabled")
                << BuildResult::missing() << status("enabled") << Kind::Building;
        QTest::newRow("missing, other provider")
                << BuildResult::missing() << status("disabled") << Kind::Onboarding;
        // The provider is `enabled`, which alone would give Building, so this row fixes the order
        // of the two checks.
        QTest::newRow("missing, too old beats building")
                << BuildResult::missing() << status("enabled", true) << Kind::Repair;
        // The reason alone, without repair details, is not a repair.
        std::optional<MemoryStatus> reasonOnly = status("enabled");
        reasonOnly->reason = QStringLiteral("qzt_binary_too_old");
        QTest::newRow("too old without details")
                << BuildResult::missing() << reasonOnly << Kind::Building;
    }

    void afterLoad()
    {
        QFETCH(BuildResult, result);
        QFETCH(std::optional<MemoryStatus>, memory);
        QFETCH(Kind, expected);
        const MemoryAtlasPhase phase = MemoryAtlasPhase::afterLoad(result, memory);
        QCOMPARE(phase.kind, expected);
        // The script is carried over for Ready alone; in the other phases it has to be empty.
        QCOMPARE(phase.dataScript, expected == Kind::Ready ? result.dataScript : QString());
    }

    void statusChangesReloadOnlyWhileWaiting()
    {
        // Phases that a new status could still change reload; those that already show a result or
        // a failure stay. The list names the kinds by hand, so a new kind needs its own entry.
        const QList<std::pair<Kind, bool>> cases = {
                {Kind::Loading, true},  {Kind::Unsupported, true}, {Kind::Onboarding, true},
                {Kind::Building, true}, {Kind::Repair, true},      {Kind::Ready, false},
                {Kind::Sparse, false},  {Kind::Failed, false},
        };
        for (const auto &[kind, reloads] : cases) {
            const MemoryAtlasPhase phase {kind, {}};
            QCOMPARE(phase.reloadsOnStatusChange(), reloads);
        }
    }

    void offBannerNeedsAStatus()
    {
        // An unknown status stays unknown instead of counting as off, so a banner can tell "no
        // status yet" from "disabled".
        QCOMPARE(vantor::memoryEnabled(std::nullopt), std::nullopt);
        QCOMPARE(vantor::memoryEnabled(status("enabled")), std::optional<bool>(true));
        QCOMPARE(vantor::memoryEnabled(status("off")), std::optional<bool>(false));
    }
};

QTEST_GUILESS_MAIN(TestMemoryAtlasPhase)
#include "tst_memory_atlas_phase.moc"
