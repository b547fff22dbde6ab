#!/usr/bin/env python3
"""A test program refuses to start, naming the package to install, on a machine that lacks a font the
windows or the report templates are laid out in; with both packages' fonts it starts.

The machine that runs it has every font, so each case hides the others: a fontconfig file that lists
only the font files of the packages the case says are installed (the system's own rules kept).

Argument: a test program built with the test main.
"""
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else None

# What each package brings, as the families fontconfig finds the files by.
PACKAGES = {
    "fonts-dejavu-core": ["DejaVu Sans", "DejaVu Sans:bold", "DejaVu Sans Mono", "DejaVu Sans Mono:bold"],
    "fonts-liberation2": ["Liberation Sans", "Liberation Sans:bold", "Liberation Mono", "Liberation Serif"],
}


def font_file(pattern):
    return subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True,
                          check=True).stdout


class Fuentes(unittest.TestCase):
    def run_with(self, packages, *args):
        with tempfile.TemporaryDirectory() as d:
            fonts = os.path.join(d, "fonts")
            os.makedirs(fonts)
            for p in packages:
                for pattern in PACKAGES[p]:
                    f = font_file(pattern)
                    target = os.path.join(fonts, os.path.basename(f))
                    if not os.path.exists(target):
                        os.symlink(f, target)
            conf = os.path.join(d, "fonts.conf")
            with open(conf, "w") as f:
                f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                        f"<fontconfig><dir>{fonts}</dir><cachedir>{d}/cache</cachedir>"
                        '<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>\n')
            env = dict(os.environ, FONTCONFIG_FILE=conf, QT_QPA_PLATFORM="offscreen")
            # No test runs: only the start is tried.
            return subprocess.run([PROGRAM, "--gtest_filter=NingunaPrueba.*", *args], env=env,
                                  capture_output=True, text=True, timeout=120)

    def test_a_missing_package_is_named(self):
        for present, missing, family in [("fonts-liberation2", "fonts-dejavu-core", "DejaVu Sans"),
                                         ("fonts-dejavu-core", "fonts-liberation2", "Arial")]:
            with self.subTest(missing):
                r = self.run_with([present])
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(f"font {family} is shown here as", r.stderr)
                self.assertIn(f"apt-get install {missing}", r.stderr)

    def test_with_both_packages_it_starts(self):
        r = self.run_with(["fonts-dejavu-core", "fonts-liberation2"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("is shown here as", r.stderr)

    def test_listing_the_tests_needs_no_font(self):
        # CTest lists each program's tests while it builds, before any font may be installed.
        r = self.run_with([], "--gtest_list_tests")
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    if not PROGRAM:
        sys.exit("usage: fuentes_test.py TEST_PROGRAM")
    unittest.main()
