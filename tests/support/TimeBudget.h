#pragma once

namespace vantor::test {

// The factor on the time bound of a test that shows an algorithm is linear.
// Sanitized code runs several times slower (every memory access and many
// operations are checked); a quadratic algorithm on such a test's input still
// takes orders of magnitude longer than the widened bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int timeBudgetFactor = 5;
#else
inline constexpr int timeBudgetFactor = 1;
#endif

} // namespace vantor::test
