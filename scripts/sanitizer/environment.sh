# Sourced by bash: the run-time settings a sanitized build (-DVANTOR_SANITIZE=ON)
# runs its programs with. scripts/sanitize runs the tests with them; the
# journeys (tests/journeys/journeys.py) take them from here when they are
# started on a sanitized build directly.
sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The slow unwinder: Qt's libraries keep no frame pointers, so the fast one
# stops after a frame or two inside them, and a suppression that names a
# deeper frame (the Qt cache that keeps the allocation) would never match.
# It cannot run beside Mesa's llvmpipe: code that LLVM compiles at run time
# registers its unwind tables, and the first unwind through them allocates
# while holding libgcc's lock, which the allocator's own unwind then waits
# for (the GUI tests hung for ever). softpipe renders without compiling.
export GALLIUM_DRIVER="${GALLIUM_DRIVER:-softpipe}"
# softpipe and the sanitizers make a web-view test function take minutes:
# past QtTest's own five-minute bound for one test function.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-1200000}"
# The web engine's own code frees some of its objects through a base type
# of another size (new-delete-type-mismatch inside QtWebEngineCore when a web
# view is destroyed); that check cannot be suppressed per library, so it is
# off: the other checks of our code stay on.
# An abort (Qt's qFatal ends the process with one) prints the stack of the
# thread that called it: Qt's message names no caller, and a fatal error
# that comes only now and then is otherwise left without one. QtTest puts
# its own handler in place of this one, so the tests report as before.
export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=1:halt_on_error=1:abort_on_error=0:handle_abort=1:strict_string_checks=1:detect_stack_use_after_return=0:fast_unwind_on_malloc=0:malloc_context_size=40:suppressions=$sanitizer_dir/asan.supp${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizer_dir/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset sanitizer_dir
