#!/usr/bin/env python3
"""scripts/deps.sh installs exactly what a machine lacks, and never stops without saying why.

The machine CI runs on already has every package, so the set-up is tried here on stand-ins: a
dpkg-query that knows only the packages a case says are installed (and, like the real one, answers 1
when any asked for is not), an apt-get that records what it is asked and succeeds or fails as told,
and an apt-cache that knows the packages apt-get can install.
"""
import os
import stat
import subprocess
import tempfile
import textwrap
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DEPS = os.path.join(ROOT, "scripts", "deps.sh")

DPKG_QUERY = r"""#!/usr/bin/env bash
# Arguments: -W -f=FORMAT name...; prints "name Status" for the installed ones.
shift 2
rc=0
for p in "$@"; do
    if grep -qxF "$p" "$STANDIN/installed"; then
        echo "$p install ok installed"
    else
        echo "dpkg-query: no packages found matching $p" >&2
        rc=1
    fi
done
exit $rc
"""

APT_GET = r"""#!/usr/bin/env bash
echo "$*" >>"$STANDIN/apt-get.log"
args=" $* "
case "$args" in
*" update "*) [ -f "$STANDIN/update-fails" ] && exit 100; exit 0 ;;
*" install "*)
    [ -f "$STANDIN/install-fails" ] && { echo "E: Unable to locate package" >&2; exit 100; }
    seen=0
    for a in "$@"; do
        [ $seen -eq 1 ] && [ "${a#-}" = "$a" ] && echo "$a" >>"$STANDIN/installed"
        [ "$a" = install ] && seen=1
    done
    exit 0 ;;
esac
exit 0
"""

APT_CACHE = r"""#!/usr/bin/env bash
# apt-cache policy NAME: a candidate only for the packages the sources offer.
if grep -qxF "$2" "$STANDIN/offered"; then
    printf '%s:\n  Installed: (none)\n  Candidate: 1.0-1\n' "$2"
fi
"""


def run_setup(packages, installed, offered=None, install_fails=False, update_fails=False, real_dpkg=False):
    """Sources deps.sh as the set-up scripts do, with the list replaced, and runs quvo_install_deps."""
    with tempfile.TemporaryDirectory() as d:
        bin_dir = os.path.join(d, "bin")
        os.makedirs(bin_dir)
        standins = [("apt-get", APT_GET), ("apt-cache", APT_CACHE)]
        if not real_dpkg:
            standins.append(("dpkg-query", DPKG_QUERY))
        for name, text in standins:
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        with open(os.path.join(d, "installed"), "w") as f:
            f.write("".join(p + "\n" for p in installed))
        with open(os.path.join(d, "offered"), "w") as f:
            f.write("".join(p + "\n" for p in (offered if offered is not None else packages)))
        if install_fails:
            open(os.path.join(d, "install-fails"), "w").close()
        if update_fails:
            open(os.path.join(d, "update-fails"), "w").close()
        script = textwrap.dedent(
            """\
            set -euo pipefail
            QUVO_ROOT="$1"
            source "$QUVO_ROOT/scripts/deps.sh"
            quvo_packages=("${@:2}")
            quvo_install_deps
            echo "the set-up went on"
            """
        )
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], STANDIN=d)
        # As a user who is not root would, sudo would only get in the way of the stand-ins.
        env.pop("SUDO_USER", None)
        r = subprocess.run(
            ["bash", "-c", script, "setup", ROOT, *packages],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=60,
        )
        log_path = os.path.join(d, "apt-get.log")
        log = []
        if os.path.exists(log_path):
            with open(log_path) as f:
                log = f.read().splitlines()
        return r, log


def installs(log):
    """The package names of the apt-get install calls, in order."""
    out = []
    for line in log:
        words = line.split()
        if "install" in words:
            out += [w for w in words[words.index("install") + 1 :] if not w.startswith("-")]
    return out


@unittest.skipIf(os.geteuid() != 0, "the set-up installs through sudo when not run as root")
class InstallDeps(unittest.TestCase):
    def test_a_machine_with_every_package_installs_nothing(self):
        r, log = run_setup(["bash", "coreutils"], installed=["bash", "coreutils"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("the set-up went on", r.stdout)
        self.assertEqual(log, [])

    def test_exactly_the_missing_packages_reach_apt_get_and_the_set_up_goes_on(self):
        r, log = run_setup(
            ["bash", "quvo-paquete-inventado", "coreutils", "otro-paquete-inventado"],
            installed=["bash", "coreutils"],
        )
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("the set-up went on", r.stdout)
        self.assertEqual(installs(log), ["quvo-paquete-inventado", "otro-paquete-inventado"])
        self.assertTrue(any("update" in line.split() for line in log), log)

    def test_a_failure_stops_the_set_up_and_names_the_packages(self):
        cases = [
            # (name, options, words the message must hold)
            ("a package no source offers", dict(offered=[], install_fails=True),
             ["quvo-paquete-inventado", "not offered"]),
            ("apt-get fails for another reason", dict(install_fails=True),
             ["quvo-paquete-inventado", "apt-get"]),
            ("the package lists cannot be read", dict(update_fails=True),
             ["quvo-paquete-inventado", "package lists"]),
        ]
        for name, options, words in cases:
            with self.subTest(name):
                r, _ = run_setup(["bash", "quvo-paquete-inventado"], installed=["bash"], **options)
                self.assertNotEqual(r.returncode, 0)
                self.assertNotIn("the set-up went on", r.stdout)
                for w in words:
                    self.assertIn(w, r.stderr)

    def test_the_real_dpkg_query_answering_1_for_an_unknown_package_does_not_stop_the_set_up(self):
        # The real dpkg-query, which knows bash and not the made-up name; the stand-in apt-get cannot
        # install it, and the message names it.
        r, log = run_setup(["bash", "quvo-paquete-inventado"], installed=[], install_fails=True, offered=[],
                           real_dpkg=True)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("quvo-paquete-inventado", r.stderr)
        self.assertIn("quvo-paquete-inventado", installs(log))


if __name__ == "__main__":
    unittest.main()
