#!/usr/bin/env python3
"""scripts/deps.sh configures the build folder only when it is not configured for this checkout."""
import os
import subprocess
import tempfile
import unittest

DEPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "deps.sh")


def configured(root, build, werror, options=""):
    script = f'QUVO_ROOT="$1" QUVO_BUILD_DIR="$2" QUVO_CMAKE_OPTIONS="$4"; source "{DEPS}"; quvo_configured "$3"'
    return subprocess.run(["bash", "-c", script, "bash", root, build, werror, options]).returncode == 0


class Configured(unittest.TestCase):
    def test_only_a_folder_configured_for_this_checkout_and_setting_is_left_alone(self):
        with tempfile.TemporaryDirectory() as d:
            root, build = os.path.join(d, "checkout"), os.path.join(d, "build")
            os.makedirs(build)

            def cache(home, werror, ninja=True, sanitize="OFF"):
                with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
                    f.write(f"QUVO_WERROR:BOOL={werror}\nCMAKE_HOME_DIRECTORY:INTERNAL={home}\n"
                            f"QUVO_SANITIZE:BOOL={sanitize}\nCMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n")
                if ninja:
                    open(os.path.join(build, "build.ninja"), "w").close()
                elif os.path.exists(os.path.join(build, "build.ninja")):
                    os.remove(os.path.join(build, "build.ninja"))

            # (what, the folder's state, the warning setting and the extra options asked, left alone?)
            cases = [
                ("empty folder", None, "OFF", "", False),
                ("configured alike", (root, "OFF", True), "OFF", "", True),
                ("another warning setting", (root, "OFF", True), "ON", "", False),
                ("another checkout", (root + "-otro", "OFF", True), "OFF", "", False),
                ("configure cut short", (root, "OFF", False), "OFF", "", False),
                ("the sanitizers asked of a usual folder", (root, "OFF", True), "OFF", "-DQUVO_SANITIZE=ON", False),
                ("the sanitizers' folder", (root, "OFF", True, "ON"), "OFF", "-DQUVO_SANITIZE:BOOL=ON", True),
                ("another build type", (root, "OFF", True), "OFF", "-DCMAKE_BUILD_TYPE=Release", False),
                ("the same build type", (root, "OFF", True), "OFF", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", True),
            ]
            for name, state, werror, options, expected in cases:
                with self.subTest(name):
                    for f in ("CMakeCache.txt", "build.ninja"):
                        if os.path.exists(os.path.join(build, f)):
                            os.remove(os.path.join(build, f))
                    if state:
                        cache(*state)
                    self.assertEqual(configured(root, build, werror, options), expected)


if __name__ == "__main__":
    unittest.main()
