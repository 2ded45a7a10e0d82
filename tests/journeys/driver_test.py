#!/usr/bin/python3
"""Checks of the journeys' driver itself (journeys.py) that need no X server: that a sanitizer's
report in the application's output fails a journey, that a sanitized build's journeys get
the settings scripts/sanitize runs with, and that nothing a journey started outlives it, however
its application ended."""
import os
import subprocess
import sys
import tempfile
import time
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


# An application as the driver sees one: it starts a stand-in engine that leaves its session (and
# so is no longer found below it), writes the engine's number to the file named first, and then
# either ends at once as a sanitizer's report ends it ("crash") or runs until asked to quit, when
# it quits without ending its engine ("quit").
APPLICATION = r"""
import os, signal, subprocess, sys, time
engine = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(300)"],
                          start_new_session=True)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(engine.pid))
os.rename(sys.argv[1] + ".part", sys.argv[1])
if sys.argv[2] == "crash":
    os._exit(1)
signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
while True:
    time.sleep(1)
"""


class WhatAJourneyStarts(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.work = os.path.join(folder.name, "journey-driver-check")
        os.makedirs(self.work)
        self.script = os.path.join(folder.name, "application.py")
        with open(self.script, "w") as f:
            f.write(APPLICATION)
        desktop = types.SimpleNamespace(env=dict(os.environ))
        with mock.patch.dict(os.environ, {}, clear=False):
            for name in ("JOURNEY_PORTS", journeys.RUN_MARK):
                os.environ.pop(name, None)
            self.journey = journeys.Journey("driver", self.work, desktop, self.work, False)
        self.journey.LINGER = 0.5

    def engine_of(self, how):
        """Starts the application; the number and start of the engine it started."""
        pid_file = os.path.join(self.work, f"engine-{how}.pid")
        self.journey.launch([sys.executable, self.script, pid_file, how])
        end = time.monotonic() + 30
        while not os.path.exists(pid_file) and time.monotonic() < end:
            time.sleep(0.05)
        with open(pid_file) as f:
            pid = int(f.read())
        start = journeys.process_start(pid)
        self.assertIsNotNone(start, "the engine is not running")
        self.addCleanup(self.kill, pid, start)
        return pid, start

    @staticmethod
    def kill(pid, start):
        if journeys.process_start(pid) == start:
            os.kill(pid, 9)

    def test_what_the_application_started_ends_however_it_ended(self):
        for how in ("crash", "quit"):
            with self.subTest(how):
                engine = self.engine_of(how)
                self.assertTrue(journeys.running([engine]))
                if how == "crash":
                    self.journey.app.wait(30)
                    with self.assertRaises(journeys.JourneyFailed):
                        self.journey.check_alive()
                else:
                    self.journey.stop()
                self.assertIsNone(self.journey.app)
                self.assertEqual(journeys.running([engine]), [])

    def test_what_outlives_the_journey_fails_it(self):
        mark = self.journey.mark
        self.assertEqual(journeys.outlived(mark, linger=0), [])
        left = subprocess.Popen(["sleep", "300"], env=dict(os.environ, **{journeys.RUN_MARK: mark}),
                                start_new_session=True)
        self.addCleanup(left.wait)
        other = subprocess.Popen(["sleep", "300"], env=dict(
            os.environ, **{journeys.RUN_MARK: mark + "-another"}))
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        told = journeys.outlived(mark, linger=0)
        self.assertEqual(len(told), 1, told)
        self.assertTrue(told[0].startswith(f"{left.pid} sleep 300"), told)
        self.assertEqual(left.wait(10), -9)
        # Another journey's are its own.
        self.assertIsNone(other.poll())
        self.assertEqual(journeys.outlived(mark, linger=0), [])


if __name__ == "__main__":
    unittest.main()
