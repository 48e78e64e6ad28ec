#!/usr/bin/env python3
"""Fails when `halvora.sh run` would build more than the program: a
newcomer's first command starts the program as soon as it is built, and
the tests are built by `halvora.sh test`. Fails as well when the program is
not started in its program folder (given from the source folder, the
command must not leave the program's file dialogs there).

The script runs with stand-ins on its PATH: dpkg-query finds every package,
cmake configures nothing, answers a build with the commands ninja would run
for it from nothing (`ninja -t commands`, whatever is built already) and
installs a program that ends at once. The commands listed must link the
program and no test or benchmark.

usage: check_run_build.py <project folder> <ninja build folder>
"""
import os
import re
import stat
import subprocess
import sys
import tempfile

FAKE_CMAKE = r"""#!/bin/sh
case "$1" in
  --build)
    dir=$2; shift 2; targets=""
    while [ $# -gt 0 ]; do
      case "$1" in
        --target) shift; while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets="$targets $1"; shift; done ;;
        *) shift ;;
      esac
    done
    ninja -C "$dir" -t commands ${targets:-all} >> "$HV_BUILD_LOG" ;;
  --install)
    while [ $# -gt 0 ] && [ "$1" != "--prefix" ]; do shift; done
    mkdir -p "$2"
    printf '#!/bin/sh\npwd > "$HV_RUN_FOLDER"\nexit 0\n' > "$2/halvora"
    chmod +x "$2/halvora" ;;
esac
exit 0
"""
FAKE_DPKG_QUERY = "#!/bin/sh\nprintf 'install ok installed'\n"
LINKED = re.compile(r"\s-o\s+(?:\S*/)?((?:test|bench)_\w+|halvora)(?=\s|$)")


def write_tool(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    project, build = (os.path.abspath(a) for a in sys.argv[1:])
    with tempfile.TemporaryDirectory() as tmp:
        fake = os.path.join(tmp, "bin")
        os.mkdir(fake)
        write_tool(fake, "cmake", FAKE_CMAKE)
        write_tool(fake, "dpkg-query", FAKE_DPKG_QUERY)
        log = os.path.join(tmp, "build.log")
        started_in = os.path.join(tmp, "started_in")
        home = os.path.join(tmp, "home")
        env = dict(os.environ, PATH=fake + os.pathsep + os.environ.get("PATH", ""), HV_BUILD_LOG=log,
                   HALVORA_BUILD=build, HALVORA_HOME=home, HV_RUN_FOLDER=started_in)
        done = subprocess.run(["bash", os.path.join(project, "halvora.sh"), "run"], env=env, capture_output=True,
                              text=True, timeout=120, cwd=project)
        if done.returncode != 0:
            print("halvora.sh run failed:", done.stdout, done.stderr, sep="\n")
            return 1
        if not os.path.exists(log):
            print("halvora.sh run built nothing")
            return 1
        with open(log) as f:
            linked = sorted({m.group(1) for m in LINKED.finditer(f.read())})
        with open(started_in) as f:
            folder = f.read().strip()
        if os.path.realpath(folder) != os.path.realpath(home):
            print("halvora.sh run starts the program in", folder, "not in its program folder", home)
            return 1
    others = [t for t in linked if t != "halvora"]
    if "halvora" not in linked or others:
        print("halvora.sh run links:", ", ".join(linked) or "nothing")
        return 1
    print("halvora.sh run links the program alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
