// The pairing link parser: 10,000 payloads, links and bare codes mixed, in
// under 5 ms.

#include "cloud/records/RemotePairingPayloadParser.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

void tenThousandPayloads(benchmark::State &state)
{
    QStringList payloads;
    for (int i = 0; i < 10'000; ++i) {
        // Zero-padded to six digits: i = 1 gives 000097 and i = 9999 gives 969903. The product
        // stays below 1,000,000, so no code repeats.
        const QString code = QStringLiteral("%1").arg(i * 97 % 1'000'000, 6, 10, QLatin1Char('0'));
        switch (i % 4) {
        case 0:
            payloads.append(QStringLiteral("vantor://remote-pair?code=") + code);
            break;
        case 1:
            payloads.append(QStringLiteral(" \n") + code + QStringLiteral("\n"));
            break;
        case 2:
            // Puts a port, a path and another query item ahead of the code and a fragment after
            // it, so the code is neither the first item nor the end of the text.
            payloads.append(QStringLiteral("vantor://remote-pair:9/x?y=1&code=") + code
                            + QStringLiteral("#f"));
            break;
        default:
            payloads.append(QStringLiteral("https://example.com/?code=") + code);
            break;
        }
    }
    for (auto _ : state) {
        int found = 0;
        // has_value() adds 0 or 1; the sum is then used, so the parsing cannot be optimised away.
        for (const QString &payload : std::as_const(payloads))
            found += RemotePairingPayloadParser::parse(payload).has_value();
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(tenThousandPayloads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
