#!/usr/bin/env python3
"""scripts/check-includes catches each planted fault in a copy of the tree,
and lets the allowed forms pass.

Usage: check_includes_test.py REPOSITORY_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-includes")

# (file, lines planted at its end, words the report must hold)
CAUGHT = [
    ("src/state/planted.h", ['#include "console/line_edit.h"'], "state includes console/line_edit.h"),
    ("src/console/planted.cpp", ['  #  include "players/player_table.h"'], "console includes players/"),
    ("src/runtime/planted.h", ['#include "state/shared_state.h"'], "runtime includes state/"),
    ("src/scoring/planted.cpp", ['#include "runtime/text.h"'], "scoring includes runtime/"),
    ("src/players/planted.cpp", ['#include "reports/report_output.h"'], "players includes reports/"),
    ("src/reports/planted.cpp", ['#include "picksheets/schedule.h"'], "reports includes picksheets/"),
    ("src/app/planted.cpp", ['#include "poolstate/state_edit.h"'], "src/ never includes tools/"),
    ("src/main.cpp", ['#include "paper/page_renderer.h"'], "main.cpp includes paper/"),
    ("tools/poolstate/planted.cpp", ['#include "paper/page_renderer.h"'], "tools/poolstate includes paper/"),
    ("tools/poolprint/planted.cpp", ['#include "app/start_up.h"'], "tools/poolprint includes app/"),
    ("src/gadgets/planted.h", ["// a folder the table does not know"], "gadgets has no place"),
    ("src/reports/planted.cpp", ['const char* home = std::getenv("HOME");'], "reaches the system"),
    ("src/app/planted.cpp", ["  exit (1);"], "reaches the system"),
    ("src/state/ring_a.h", ['#include "state/ring_b.h"'], "files include each other"),
]
SYSTEM = ["fstream", "filesystem", "iostream", "cstdio", "chrono", "ctime", "csignal", "unistd.h", "fcntl.h",
          "poll.h", "dlfcn.h", "sys/stat.h", "ncursesw/curses.h", "curses.h", "cups/cups.h", "cairo.h",
          "fontconfig/fontconfig.h", "termios.h", "thread"]
for header in SYSTEM:
    CAUGHT.append(("src/players/planted.cpp", [f"#include <{header}>"], f"<{header}> reaches the system"))
CAUGHT.append(("src/week/planted.cpp", ["#include <fstream>"], "<fstream> reaches the system"))

# Forms that must pass.
ALLOWED = [
    ("src/paper/planted.cpp", ["#include <cairo.h>", "#include <fontconfig/fontconfig.h>"]),
    ("src/scoring/planted.cpp", ["#include <cstdlib>", "int d = std::abs(-3);", "// exit(1) in a comment"]),
    ("src/runtime/planted.cpp", ["#include <fstream>", "#include <unistd.h>", 'auto h = std::getenv("HOME");']),
    ("tools/poolstate/planted.cpp", ["#include <iostream>", '#include "players/player_table.h"']),
    ("src/week/planted.cpp", ['#include "scoring/rules.h"', '#include "picksheets/schedule.h"']),
    ("src/picksheets/planted.cpp", ['#include "reports/report_output.h"']),
]


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="check-includes-")
        for top in ("src", "tools"):
            shutil.copytree(os.path.join(ROOT, top), os.path.join(self.dir, top))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def plant(self, path, lines):
        full = os.path.join(self.dir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as f:
            f.write("\n" + "\n".join(lines) + "\n")

    def run_check(self):
        r = subprocess.run([sys.executable, SCRIPT, self.dir], capture_output=True, text=True)
        return r.returncode, r.stdout

    def test_the_tree_as_it_is_passes(self):
        status, out = self.run_check()
        self.assertEqual(status, 0, out)

    def test_each_planted_fault_is_caught(self):
        for path, lines, words in CAUGHT:
            with self.subTest(path=path, lines=lines):
                self.tearDown()
                self.setUp()
                self.plant(path, lines)
                if path == "src/state/ring_a.h":
                    self.plant("src/state/ring_b.cpp", ['#include "state/ring_a.h"'])
                status, out = self.run_check()
                self.assertEqual(status, 1, out)
                self.assertIn(words, out)
                self.assertIn(path.split("/")[-1].split("_")[0], out)

    def test_allowed_forms_pass(self):
        for path, lines in ALLOWED:
            self.plant(path, lines)
        status, out = self.run_check()
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
