#pragma once

namespace vantor::test {

// The factor on a test's own time bounds for work done in this process (a
// parse that shows an algorithm is linear, a scripted turn that must outlast
// the steps a test takes while it runs). Sanitized code runs several times
// slower: every memory access and many operations are checked. A quadratic
// algorithm on such a test's input still takes orders of magnitude longer
// than the widened bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int timeBudgetFactor = 5;
#else
inline constexpr int timeBudgetFactor = 1;
#endif

} // namespace vantor::test
