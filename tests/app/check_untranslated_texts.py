#!/usr/bin/env python3
"""The check of scripts/update-translations that a text shown to the person
goes through the tables: what it reports of a small tree of sources, and
what it leaves alone (ids, keys, shortcuts, names, measured and marked
texts, comparisons, samples, error messages, non-text properties)."""
import os
import runpy
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
script = runpy.run_path(os.path.join(ROOT, "scripts", "update-translations"))
tree = os.path.join(ROOT, "tests", "data", "untranslated")

expected = [
    'src/app/pane/Pane.qml:12: Text.text shows "Checking connection..." without the tables',
    'src/app/pane/Pane.qml:14: Text.text shows "Still working" without the tables',
    'src/app/pane/Pane.qml:21: Button.ToolTip.text shows "Open the pane" without the tables',
    'src/app/pane/Pane.qml:22: Button.Accessible.name shows "Close" without the tables',
    'src/app/pane/Pane.qml:23: Row.title shows "Quit Vantor" without the tables',
    'src/app/pane/Pane.qml:26: IdLabel.title is given the id "Unknown id", which no file has',
    'src/app/pane/PaneModel.cpp:5: setStepLabel() is given "Checking environment..." without the tables',
    'src/app/pane/PaneModel.cpp:7: setSaveMessage() is given "Set to automatic" without the tables',
    'src/app/pane/PaneModel.cpp:8: fail() is given "Node.js is required. Install it from " without the tables',
    'src/app/pane/PaneModel.cpp:10: setState() is given "Login failed: " without the tables',
]
found = script["untranslated_texts"]({"Known id"}, tree)
if found != expected:
    print("expected:\n  " + "\n  ".join(expected))
    print("found:\n  " + "\n  ".join(found))
    sys.exit(1)
print("%d findings, as expected" % len(found))
