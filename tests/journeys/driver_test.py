#!/usr/bin/python3
"""Checks of the journeys' driver itself (journeys.py) that need no X server: that a sanitizer's
report in the application's output fails a journey, and that a sanitized build's journeys get
the settings scripts/sanitize runs with."""
import os
import sys
import tempfile
import types
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journeys  # noqa: E402

QUIET = "qt.accessibility: starting\nEngine ready on 127.0.0.1:47400\n"

# (what, the output, the number of reports, the first and last line of the first report)
OUTPUTS = [
    ("a use after free", QUIET + """\
=================================================================
==4711==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020000 at pc 0x55 bp 0x7f
READ of size 8 at 0x6020000 thread T0
    #0 0x55 in DimmedAccessibility::state() src/design/accessibility/DimmedAccessibility.cpp:40
    #1 0x56 in QAccessibleBridge::notify
freed by thread T0 here:
    #0 0x57 in operator delete(void*)
SUMMARY: AddressSanitizer: heap-use-after-free src/design/accessibility/DimmedAccessibility.cpp:40
Shadow bytes around the buggy address:
==4711==ABORTING
""", 1, "==4711==ERROR: AddressSanitizer: heap-use-after-free",
     "SUMMARY: AddressSanitizer: heap-use-after-free"),
    ("undefined behaviour the application goes on after", QUIET + """\
src/chat/Transcript.cpp:88:17: runtime error: signed integer overflow: 2147483647 + 1
    #0 0x55 in Transcript::rowCount() const src/chat/Transcript.cpp:88
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior src/chat/Transcript.cpp:88:17 in
qt.qpa.xcb: still running
""", 1, "src/chat/Transcript.cpp:88:17: runtime error",
     "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior"),
    ("leaks found at exit", QUIET + """\

=================================================================
==4711==ERROR: LeakSanitizer: detected memory leaks

Direct leak of 24 byte(s) in 1 object(s) allocated from:
    #0 0x55 in operator new(unsigned long)
Indirect leak of 8 byte(s) in 1 object(s) allocated from:
    #0 0x56 in malloc
SUMMARY: AddressSanitizer: 32 byte(s) leaked in 2 allocation(s).
""", 1, "==4711==ERROR: LeakSanitizer: detected memory leaks",
     "SUMMARY: AddressSanitizer: 32 byte(s) leaked in 2 allocation(s)."),
    ("a signal the sanitizers caught", QUIET + """\
AddressSanitizer:DEADLYSIGNAL
=================================================================
==4711==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010
    #0 0x55 in QQuickItemPrivate::setEffectiveVisibleRecur(bool)
SUMMARY: AddressSanitizer: SEGV (libQt6Quick.so.6+0x1) in setEffectiveVisibleRecur(bool)
""", 1, "AddressSanitizer:DEADLYSIGNAL", "SUMMARY: AddressSanitizer: SEGV"),
    ("a report cut short", QUIET + """\
==4711==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020000
    #0 0x55 in memcpy
""", 1, "==4711==ERROR: AddressSanitizer: heap-buffer-overflow", "    #0 0x55 in memcpy"),
    ("two reports", QUIET + """\
a.cpp:1:1: runtime error: load of misaligned address
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior a.cpp:1:1 in
b.cpp:2:2: runtime error: null pointer passed as argument 1
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior b.cpp:2:2 in
""", 2, "a.cpp:1:1: runtime error: load of misaligned address",
     "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior a.cpp:1:1 in"),
    ("the sanitizers' notes that are no report", QUIET + """\
==4711==WARNING: ASan doesn't fully support makecontext/swapcontext functions
==4711==WARNING: ASan is ignoring requested __asan_handle_no_return: stack type: default
""", 0, None, None),
]


class SanitizerReports(unittest.TestCase):
    def test_reports_are_found_and_fail_the_journey(self):
        for what, output, count, first, last in OUTPUTS:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "application.log")
                with open(path, "w") as f:
                    f.write(output)
                reports = journeys.sanitizer_reports(path)
                self.assertEqual(len(reports), count)
                journey = types.SimpleNamespace(log_path=path)
                if count:
                    self.assertTrue(reports[0][0].startswith(first), reports[0])
                    self.assertTrue(reports[0][-1].startswith(last), reports[0])
                    with self.assertRaises(journeys.JourneyFailed):
                        journeys.Journey.check_output(journey)
                    self.assertIn(f"{count} sanitizer report(s)",
                                  journeys.Journey.reports_told(journey))
                else:
                    journeys.Journey.check_output(journey)
                    self.assertEqual(journeys.Journey.reports_told(journey), "")


class SanitizerEnvironment(unittest.TestCase):
    def environment(self, cache, given):
        with tempfile.TemporaryDirectory() as build:
            with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
                f.write(cache)
            with mock.patch.dict(os.environ, given, clear=False):
                for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "GALLIUM_DRIVER"):
                    if name not in given:
                        os.environ.pop(name, None)
                return journeys.sanitizer_environment(build)

    def test_a_sanitized_build_runs_with_the_suppressions(self):
        found = self.environment("VANTOR_SANITIZE:BOOL=ON\n", {})
        for name, supp in (("ASAN_OPTIONS", "asan.supp"), ("UBSAN_OPTIONS", "ubsan.supp"),
                           ("LSAN_OPTIONS", "lsan.supp")):
            option = next(o for o in found[name].split(":") if o.startswith("suppressions="))
            path = option.partition("=")[2]
            self.assertTrue(path.endswith(supp) and os.path.exists(path), found[name])
        self.assertIn("halt_on_error=1", found["UBSAN_OPTIONS"])
        self.assertEqual(found["GALLIUM_DRIVER"], "softpipe")

    def test_nothing_is_added_when_not_needed(self):
        for what, cache, given in (
                ("a build without the sanitizers", "VANTOR_SANITIZE:BOOL=OFF\n", {}),
                ("settings already given (scripts/sanitize)", "VANTOR_SANITIZE:BOOL=ON\n",
                 {"ASAN_OPTIONS": "detect_leaks=1"})):
            with self.subTest(what):
                self.assertEqual(self.environment(cache, given), {})


if __name__ == "__main__":
    unittest.main()
