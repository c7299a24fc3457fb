#!/usr/bin/env python3
"""scripts/check-includes catches each planted fault in a copy of the tree,
and lets the allowed forms pass; from the build, it catches what only the
compiler sees, in a small tree built with Ninja.

Usage: check_includes_test.py REPOSITORY_ROOT [--ninja NINJA] [--nm NM] [--cxx CXX]
"""
import argparse
import contextlib
import importlib.machinery
import importlib.util
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

_parser = argparse.ArgumentParser()
_parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", ".."))
_parser.add_argument("--ninja", default="ninja")
_parser.add_argument("--nm", default="nm")
_parser.add_argument("--cxx", default="c++")
ARGS, _rest = _parser.parse_known_args()
sys.argv[1:] = _rest
ROOT = os.path.abspath(ARGS.root)
SCRIPT = os.path.join(ROOT, "scripts", "check-includes")

# (file, lines planted at its end, words the report must hold)
CAUGHT = [
    ("src/state/planted.h", ['#include "console/line_edit.h"'], "state includes console/line_edit.h"),
    ("src/console/planted.cpp", ['  #  include "players/name_lookup.h"'], "console includes players/"),
    ("src/scoring/planted.cpp", ['#include "players/name_lookup.h"'], "scoring includes players/"),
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
    # A header of an allowed folder that brings in one the folder may not use.
    ("src/scoring/planted.cpp", ['#include "state/program.h"'],
     "scoring reaches runtime/runtime.h through state/program.h"),
    ("src/scoring/planted.h", ['#include "state/program.h"'],
     "scoring reaches runtime/runtime.h through state/program.h"),
    # A system header in quotes, or found after the including file's own.
    ("src/reports/planted.cpp", ['#include "unistd.h"'], '"unistd.h" reaches the system'),
    ("src/week/planted.cpp", ["#include_next <unistd.h>"], "<unistd.h> reaches the system"),
    ("src/week/planted.cpp", ["#include <bits/stdc++.h>"], "<bits/stdc++.h> reaches the system"),
    # Project headers found however they are written.
    ("src/scoring/planted.cpp", ["#include <runtime/runtime.h>"], "scoring includes runtime/runtime.h"),
    ("src/scoring/planted.cpp", ['#include "../runtime/text.h"'], "scoring includes ../runtime/text.h"),
    ("src/scoring/planted.cpp", ['#define WHERE "runtime/text.h"', "#include WHERE"],
     "an include through a macro cannot be checked"),
    # Calls however they are spelled.
    ("src/reports/planted.cpp", ["const char* home = std::getenv", '    ("HOME");'], "getenv: a call"),
    ("src/reports/planted.cpp", ["const char* home = std::", '    getenv("HOME");'], "getenv: a call"),
    ("src/reports/planted.cpp", ["const char* home = std::get\\", 'env("HOME");'], "getenv: a call"),
    ("src/reports/planted.cpp", ['const char* home = std::/* here */getenv("HOME");'], "getenv: a call"),
    ("src/app/planted.cpp", ["void (*leave)(int) = &std::exit;"], "exit: a call"),
    ("src/app/planted.cpp", ["void (*leave)(int) = &exit;"], "exit: a call"),
    ("src/app/planted.cpp", ["using std::exit;"], "exit: a call"),
    ("src/state/planted.cpp", ['const char* home = secure_getenv("HOME");'], "secure_getenv: a call"),
    ("src/state/planted.cpp", ["int n = 1'000; ::abort();"], "abort: a call"),
    # paper/ draws through streams; a function that names a file is I/O.
    ("src/paper/planted.cpp", ['auto* pages = cairo_pdf_surface_create("out.pdf", 595, 842);'],
     "cairo_pdf_surface_create opens a file by name"),
    ("src/paper/planted.cpp", ['cairo_surface_write_to_png(surface, "out.png");'],
     "cairo_surface_write_to_png opens a file by name"),
]
SYSTEM = ["fstream", "filesystem", "iostream", "cstdio", "chrono", "ctime", "csignal", "unistd.h", "fcntl.h",
          "poll.h", "dlfcn.h", "sys/stat.h", "ncursesw/curses.h", "curses.h", "cups/cups.h", "cairo.h",
          "fontconfig/fontconfig.h", "termios.h", "thread", "print"]
for header in SYSTEM:
    CAUGHT.append(("src/players/planted.cpp", [f"#include <{header}>"], f"<{header}> reaches the system"))
CAUGHT.append(("src/week/planted.cpp", ["#include <fstream>"], "<fstream> reaches the system"))

# Forms that must pass.
ALLOWED = [
    ("src/paper/planted.cpp", ["#include <cairo.h>", "#include <fontconfig/fontconfig.h>",
                               "auto* pages = cairo_pdf_surface_create_for_stream(write, sink, 595, 842);",
                               "cairo_surface_write_to_png_stream(surface, write, sink);"]),
    ("src/scoring/planted.cpp", ["#include <cstdlib>", "int d = std::abs(-3);", "// exit(1) in a comment",
                                 "/* std::getenv(\"HOME\") */", 'const char* said = "exit(1) std::abort()";',
                                 "char quote = '\"'; int big = 1'000'000;", 'auto raw = R"(std::exit(1))";',
                                 '#include "state/schedule.h"', '#include "state/player_table.h"']),
    # Names that are not the C library's: a variable, members, another
    # namespace's functions.
    ("src/players/planted.cpp", ["int leave(const int* exit) { return *exit; }",
                                 "void quit(Menu& menu, Job* job) { menu.exit(); job->abort(); }",
                                 "int other() { return Prompt::exit(1) + tools::system(2); }",
                                 "auto& abort = flags; enum class Ending { exit, abort };"]),
    ("src/runtime/planted.cpp", ["#include <fstream>", "#include <unistd.h>", 'auto h = std::getenv("HOME");',
                                 'void (*leave)(int) = &std::exit;']),
    ("tools/poolstate/planted.cpp", ["#include <iostream>", '#include "state/player_table.h"',
                                     "void leave() { std::exit(0); }"]),
    ("src/week/planted.cpp", ['#include "scoring/rules.h"', '#include "picksheets/schedule.h"',
                              '#include "state/program.h"']),
    ("src/picksheets/planted.cpp", ['#include "reports/report_output.h"']),
    ("src/main.cpp", ['#include "print_module_digest.h"']),
]


def run(*args):
    r = subprocess.run([sys.executable, SCRIPT] + list(args), capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


# The script loaded once, so that the many plants below are checked without
# starting it and reading every file again for each.
_loader = importlib.machinery.SourceFileLoader("check_includes", SCRIPT)
CHECK = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_includes", _loader))
_loader.exec_module(CHECK)


def run_in_process(*args):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = CHECK.main(list(args))
    return status, out.getvalue()


class CheckIncludes(unittest.TestCase):
    """One copy of the tree; each plant is taken out again after its check."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="check-includes-")
        for top in ("src", "tools"):
            shutil.copytree(os.path.join(ROOT, top), os.path.join(cls.dir, top))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.planted = {}

    def tearDown(self):
        self.unplant()

    def plant(self, path, lines):
        full = os.path.join(self.dir, path)
        if path not in self.planted:
            original = None
            if os.path.exists(full):
                with open(full, encoding="utf-8") as f:
                    original = f.read()
            self.planted[path] = original
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as f:
            f.write("\n" + "\n".join(lines) + "\n")

    def unplant(self):
        for path, original in self.planted.items():
            full = os.path.join(self.dir, path)
            if original is None:
                os.remove(full)
                if not os.listdir(os.path.dirname(full)):
                    os.rmdir(os.path.dirname(full))
            else:
                with open(full, "w", encoding="utf-8") as f:
                    f.write(original)
        self.planted = {}

    def run_check(self):
        return run_in_process(self.dir)

    def test_the_tree_as_it_is_passes(self):
        status, out = run(self.dir)
        self.assertEqual(status, 0, out)

    def test_each_planted_fault_is_caught(self):
        for path, lines, words in CAUGHT:
            with self.subTest(path=path, lines=lines):
                self.unplant()
                self.plant(path, lines)
                if path == "src/state/ring_a.h":
                    self.plant("src/state/ring_b.cpp", ['#include "state/ring_a.h"'])
                if path == "src/scoring/planted.h":
                    self.plant("src/scoring/planted.cpp", ['#include "scoring/planted.h"'])
                status, out = self.run_check()
                self.assertEqual(status, 1, out)
                self.assertIn(words, out)
                self.assertIn(path.split("/")[-1].split("_")[0], out)

    def test_allowed_forms_pass(self):
        for path, lines in ALLOWED:
            self.plant(path, lines)
        status, out = self.run_check()
        self.assertEqual(status, 0, out)

    def test_an_excused_header_lets_through_only_its_own_way(self):
        self.plant("src/scoring/planted.cpp", ['#include "state/program.h"'])
        with mock.patch.object(CHECK, "REACH_EXCUSED", [("scoring", "src/state/program.h", {"runtime"})]):
            status, out = self.run_check()
            self.assertEqual(status, 0, out)
            self.plant("src/state/planted.h", ['#include "runtime/text.h"'])
            self.plant("src/scoring/planted.cpp", ['#include "state/planted.h"'])
            status, out = self.run_check()
        self.assertEqual(status, 1, out)
        self.assertIn("scoring reaches runtime/text.h through state/planted.h", out)

    def test_a_root_without_sources_is_refused(self):
        empty = tempfile.mkdtemp(prefix="check-includes-")
        try:
            status, out = run(empty)
            self.assertNotEqual(status, 0, out)
            self.assertIn("has no src/ and tools/: give the repository's root", out)
            shutil.copytree(os.path.join(self.dir, "tools"), os.path.join(empty, "tools"))
            os.makedirs(os.path.join(empty, "src", "state"))
            status, out = run(empty)
            self.assertEqual(status, 1, out)
            self.assertIn("no source files under src/", out)
        finally:
            shutil.rmtree(empty)
        status, out = run(os.path.join(self.dir, "src"))
        self.assertNotEqual(status, 0, out)
        self.assertIn("has no src/ and tools/", out)


# A small tree with a Ninja build of its own: what each folder's objects
# call and which headers the compiler read is what the build check judges.
SMALL_TREE = {
    "src/runtime/keys.h": "#pragma once\nint keyCode();\n",
    "src/runtime/environment.cpp": '#include <cstdlib>\n#include "runtime/keys.h"\n'
                                   'int keyCode() { return std::getenv("TERM") ? 1 : 0; }\n',
    "src/runtime/printing.h": "#pragma once\n#include <cups/cups.h>\n",
    "src/state/shared_state.h": "#pragma once\nstruct SharedState { int weeks = 0; };\n"
                                "int weeksOf(const SharedState& s);\n",
    "src/state/shared_state.cpp": '#include "state/shared_state.h"\n'
                                  "int weeksOf(const SharedState& s) { return s.weeks; }\n",
    "src/state/field_class.h": "#pragma once\nenum class FieldClass { AnyText };\n",
    "src/state/player_table.h": '#pragma once\n#include "state/field_class.h"\n#include "state/shared_state.h"\n',
    "src/console/line_edit.h": '#pragma once\n#include "runtime/keys.h"\n#include "state/field_class.h"\n',
    "src/players/maintain_player.h": '#pragma once\n#include "console/line_edit.h"\nvoid maintainPlayer();\n',
    "src/players/maintain_player.cpp": '#include "players/maintain_player.h"\nvoid maintainPlayer() {}\n',
    "src/scoring/rules.cpp": '#include "state/player_table.h"\n'
                             "int score(const SharedState& s) { return weeksOf(s) * 2; }\n",
    "src/paper/pages.cpp": 'extern "C" void* cairo_pdf_surface_create_for_stream(void*, void*, double, double);\n'
                           "void* pages() { return cairo_pdf_surface_create_for_stream(nullptr, nullptr, 1, 1); }\n",
    "tools/poolstate/main.cpp": "#include <cstdlib>\nint main() { std::exit(0); }\n",
}
# What the sources do not show, each caught from the build.
HIDDEN = {
    # A call through a macro that pastes the name together.
    "src/scoring/hidden_call.cpp": "#include <cstdlib>\n#define JOIN(a, b) a##b\n"
                                   'const char* home() { return std::JOIN(get, env)("HOME"); }\n',
    # A system call declared by hand, no header needed.
    "src/state/own_write.cpp": 'extern "C" long write(int, const void*, unsigned long);\n'
                               'long say() { return write(1, "x", 1); }\n',
    # An include through a macro.
    "src/scoring/macro_include.cpp": '#define WHERE "runtime/keys.h"\n#include WHERE\n'
                                     "int key() { return keyCode(); }\n",
    # A file named by cairo, through a macro.
    "src/paper/file_pages.cpp": 'extern "C" void* cairo_pdf_surface_create(const char*, double, double);\n'
                                "#define PAGES(kind) cairo_##kind##_surface_create\n"
                                'void* pages() { return PAGES(pdf)("out.pdf", 1, 1); }\n',
    # A printing library's header, through a header of runtime/.
    "src/reports/print_now.cpp": '#include "runtime/printing.h"\n',
    # A folder above, and what it brings in.
    "src/scoring/screen.cpp": '#include "state/player_table.h"\n#include "players/maintain_player.h"\n',
    # A call into a folder above, declared by hand: no include shows it.
    "src/state/upward.cpp": "void maintainPlayer();\nvoid edit() { maintainPlayer(); }\n",
}
HIDDEN_CAUGHT = [
    "src/scoring/hidden_call.cpp: calls getenv",
    "src/state/own_write.cpp: calls write",
    "src/scoring/macro_include.cpp: scoring reaches runtime/keys.h (as compiled, by a way the sources do not show)",
    "src/paper/file_pages.cpp: calls cairo_pdf_surface_create",
    "src/reports/print_now.cpp: reports reaches",
    "cups/cups.h (as compiled, through runtime/printing.h)",
    "src/scoring/screen.cpp: scoring reaches players/maintain_player.h (as compiled)",
    "src/scoring/screen.cpp: scoring reaches console/line_edit.h (as compiled, through players/maintain_player.h)",
    "src/state/upward.cpp: calls maintainPlayer(), defined in players/",
    ": state may use runtime",
]


class CheckFromTheBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = tempfile.mkdtemp(prefix="check-build-")
        cls.write(cls.base, SMALL_TREE)
        # A stand-in for the CUPS headers, outside the tree as the real ones are.
        cls.write(cls.base, {"include/cups/cups.h": "#pragma once\nint cupsLastError();\n"})
        cls.build(cls.base)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.base)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="check-build-")
        self.root = os.path.join(self.dir, "tree")
        shutil.copytree(self.base, self.root, symlinks=True)

    def tearDown(self):
        shutil.rmtree(self.dir)

    @staticmethod
    def write(root, files):
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)

    @staticmethod
    def build(root):
        """Writes build/build.ninja for every source of the tree, with paths
        relative to it as CMake's, and runs Ninja."""
        build = os.path.join(root, "build")
        os.makedirs(build, exist_ok=True)
        lines = ["rule cxx",
                 f"  command = {ARGS.cxx} -std=c++20 -I../src -I../tools -I../include -MD -MF $out.d -c $in -o $out",
                 "  depfile = $out.d", "  deps = gcc", ""]
        for top in ("src", "tools"):
            for folder, _, names in os.walk(os.path.join(root, top)):
                for name in sorted(names):
                    if name.endswith(".cpp"):
                        rel = os.path.relpath(os.path.join(folder, name), root)
                        lines.append(f"build CMakeFiles/small.dir/{rel}.o: cxx ../{rel}")
        with open(os.path.join(build, "build.ninja"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        r = subprocess.run([ARGS.ninja, "-C", build], capture_output=True, text=True)
        assert r.returncode == 0, r.stdout + r.stderr

    def check(self):
        return run("--build", os.path.join(self.root, "build"), "--ninja", ARGS.ninja, "--nm", ARGS.nm, self.root)

    def test_the_small_tree_passes(self):
        # scoring/ calls weeksOf of state/, and nothing else of the tree.
        status, out = self.check()
        self.assertEqual(status, 0, out)

    def test_what_the_sources_do_not_show_is_caught(self):
        self.write(self.root, HIDDEN)
        self.build(self.root)
        status, out = self.check()
        self.assertEqual(status, 1, out)
        for words in HIDDEN_CAUGHT:
            with self.subTest(words=words):
                self.assertIn(words, out)
        self.assertNotIn("tools/", out)
        self.assertNotIn("src/paper/pages.cpp", out)
        self.assertNotIn("src/runtime/", out)

    def test_the_allow_lists_let_through_only_what_they_name(self):
        # Empty while the tree needs them not, ready for the next way around
        # the table: a header whose folders are excused, a call of one file.
        self.write(self.root, HIDDEN)
        self.write(self.root, {"src/state/program.h": '#pragma once\n#include "runtime/keys.h"\n',
                               "src/scoring/program_user.cpp": '#include "state/program.h"\n'})
        self.build(self.root)
        reach = [("scoring", "src/state/program.h", {"runtime"})]
        calls = [("src/state/own_write.cpp", "write")]
        with mock.patch.object(CHECK, "REACH_EXCUSED", reach), mock.patch.object(CHECK, "SYMBOLS_EXCUSED", calls):
            status, out = run_in_process("--build", os.path.join(self.root, "build"), "--ninja", ARGS.ninja,
                                         "--nm", ARGS.nm, self.root)
        self.assertEqual(status, 1, out)
        self.assertNotIn("src/scoring/program_user.cpp", out)
        self.assertNotIn("src/state/own_write.cpp", out)
        self.assertIn("src/scoring/macro_include.cpp: scoring reaches runtime/keys.h", out)
        self.assertIn("src/scoring/hidden_call.cpp: calls getenv", out)

    def test_a_source_without_an_object_is_refused(self):
        self.write(self.root, {"src/state/unbuilt.cpp": "int unbuilt() { return 0; }\n"})
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("src/state/unbuilt.cpp: no object", out)

    def test_an_object_older_than_a_header_it_read_is_refused(self):
        later = time.time() + 60
        os.utime(os.path.join(self.root, "src/state/shared_state.h"), (later, later))
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("is older than src/state/shared_state.h: build again", out)

    def test_a_folder_that_is_no_ninja_build_of_the_tree_is_refused(self):
        other = os.path.join(self.dir, "other")
        os.makedirs(other)
        with open(os.path.join(other, "build.ninja"), "w", encoding="utf-8") as f:
            f.write("rule touch\n  command = touch $out\nbuild stamp: touch\n")
        subprocess.run([ARGS.ninja, "-C", other], capture_output=True, check=True)
        status, out = run("--build", other, "--ninja", ARGS.ninja, "--nm", ARGS.nm, self.root)
        self.assertEqual(status, 1, out)
        self.assertIn("holds no object of", out)
        os.remove(os.path.join(self.root, "build", "build.ninja"))
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("no build.ninja", out)


if __name__ == "__main__":
    unittest.main()
