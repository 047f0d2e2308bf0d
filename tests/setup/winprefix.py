#!/usr/bin/env python3
"""Private Wine prefixes for the setup tests.

  winprefix.py base
      Makes the build's base prefix once (Windows 10, winemenubuilder off,
      shell folders as plain folders, nothing linked into a home folder).
  winprefix.py xvfb DEPTH PIDFILE
      Starts an Xvfb of its own (start_xvfb), which runs on; prints its
      display and writes its process id into PIDFILE.
  winprefix.py run [options] PROGRAM [ARGS...]
      Copies the base prefix for this one program, runs the program in it
      with its own wineserver and its own Xvfb display, then waits for the
      server (`wineserver -w`) so that system.reg and user.reg are written,
      and runs the check script, if any, with VARN_PREFIX naming the copy.

Options of run:
  --name NAME        folder of the copy under <build>/setup/run (default:
                     the program's name); kept when something failed
  --exe-name FILE    run the program under this file name (copied into the
                     prefix); with --version the version applies to it only
  --version VER      Wine's Version for the program (winxp, win2k, win7, ...)
  --recorder TOOL=EXE  put EXE in place of the 32-bit system tool TOOL
                     (netsh, wmic) and make Wine load it, not its own
  --system-file SRC=NAME  copy SRC into the 32-bit system folder as NAME
  --override DLL=MODE     a DLL override of Wine (native, builtin, "")
  --explorer EXE     put EXE (the explorer stand-in) at the Windows folder's
                     explorer.exe
  --check SCRIPT     a Python script run after the server has ended; its
                     arguments follow --check-args ... --
  --timeout SECONDS  end the program (and its prefix's server) after this
                     long (240); the run then fails
  --keep             keep the copy also when everything passed

Every program sees VARN_OUT, a folder of the copy (Windows path in
VARN_OUT_WIN) where it may leave files for the check script.
"""
import fcntl
import os
import shutil
import subprocess
import sys
import time

BUILD = os.environ.get("VARN_BUILD") or os.getcwd()
SETUP = os.path.join(BUILD, "setup")
BASE = os.path.join(SETUP, "prefix")
OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"
# Changed whenever make_base changes, so that an older base is made again.
RECIPE = "3"

# Recorded tools: the file in the 32-bit system folder and its override name.
TOOLS = {
    "netsh": ("netsh.exe", "netsh.exe"),
    "wmic": (os.path.join("wbem", "wmic.exe"), "wmic.exe"),
}


def shared_display():
    try:
        with open(os.path.join(BUILD, "testenv", "display")) as f:
            return f.read().strip()
    except OSError:
        return os.environ.get("DISPLAY", "")


def start_xvfb(depth=24):
    """An Xvfb of its own at the given depth: Xvfb picks a free display number
    itself (-displayfd) and tells it once it listens, so parallel runs cannot
    collide and no other server's socket is taken for ours. Gives (process,
    ":N"), or (None, None) when no Xvfb could be started. -noreset: a server
    that resets when its last client leaves puts the pointer back at the centre,
    so a pointer placed before the first window opens would not stay."""
    r, w = os.pipe()
    try:
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x%d" % depth,
                                 "-nolisten", "tcp", "-noreset"], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                pass_fds=(w,), start_new_session=True)
    except OSError:
        os.close(r)
        os.close(w)
        return None, None
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number.isdigit() or proc.poll() is not None:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + number


def start_display(depth=24):
    """An Xvfb of this run alone (start_xvfb), so that its windows and message
    boxes never take the focus from tests on the build's shared display.
    Gives (process, display) or (None, the shared display)."""
    proc, display = start_xvfb(depth)
    return (proc, display) if proc else (None, shared_display())


def wine_env(prefix, home, display=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, HOME=home, WINEDEBUG="-all",
               WINEDLLOVERRIDES=OVERRIDES, DISPLAY=display or shared_display())
    env.pop("XDG_CONFIG_HOME", None)
    env.pop("XDG_DATA_HOME", None)
    return env


def user_folder(prefix):
    users = os.path.join(prefix, "drive_c", "users")
    names = [n for n in os.listdir(users) if n != "Public"]
    return os.path.join(users, names[0])


def make_base():
    os.makedirs(SETUP, exist_ok=True)
    with open(os.path.join(SETUP, "prefix.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ready = os.path.join(BASE, ".varn-ready")
        if os.path.exists(ready) and open(ready).read() == RECIPE:
            return
        shutil.rmtree(BASE, ignore_errors=True)
        home = os.path.join(SETUP, "home-base")
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        xvfb, display = start_display()
        env = wine_env(BASE, home, display)
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for args in (["HKCU\\Software\\Wine", "/v", "Version", "/d", "win10"],
                     ["HKCU\\Software\\Wine\\DllOverrides", "/v",
                      "winemenubuilder.exe", "/d", ""],
                     # A crash ends the program with a backtrace, no dialog.
                     ["HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                      "/t", "REG_DWORD", "/d", "0"]):
            subprocess.run(["wine", "reg", "add"] + args + ["/f"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=True)
        subprocess.run(["wineserver", "-w"], env=env, check=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        # Shell folders that Wine linked to the home folder become plain.
        user = user_folder(BASE)
        for name in os.listdir(user):
            path = os.path.join(user, name)
            if os.path.islink(path):
                os.unlink(path)
                os.mkdir(path)
        shutil.rmtree(home, ignore_errors=True)
        with open(ready, "w") as f:
            f.write(RECIPE)


def copy_file(src, dst):
    # The large system binaries are shared with the base (never written in
    # place: tools replaced by a test are unlinked first); the rest is copied.
    if os.path.getsize(src) > 65536 and os.sep + "windows" + os.sep in src:
        os.link(src, dst)
    else:
        shutil.copy2(src, dst)


def copy_prefix(dst):
    shutil.rmtree(dst, ignore_errors=True)
    shutil.copytree(BASE, dst, symlinks=True, copy_function=copy_file)


def add_user_key(prefix, key, values):
    # Appended to user.reg while no server runs; Wine reads it on start.
    stamp = int(time.time())
    lines = ["", "[%s] %d" % (key.replace("\\", "\\\\"), stamp)]
    lines += ['"%s"="%s"' % (k, v) for k, v in values.items()]
    with open(os.path.join(prefix, "user.reg"), "a") as f:
        f.write("\n".join(lines) + "\n")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def install_explorer(prefix, standin):
    """Puts the explorer stand-in at the Windows folder's explorer.exe. A real
    program there runs as it is; the system folder's own explorer, which runs
    the desktop, stays (an override of explorer.exe would stop the desktop)."""
    target = os.path.join(prefix, "drive_c", "windows", "explorer.exe")
    if os.path.exists(target):
        os.unlink(target)
    shutil.copy2(standin, target)


def install_recorder(prefix, tool, recorder):
    """Puts the recorder in place of the 32-bit system tool (netsh, wmic);
    gives the DLL override that makes Wine load it, not its own."""
    rel, dll = TOOLS[tool]
    target = os.path.join(prefix, "drive_c", "windows", "syswow64", rel)
    if os.path.exists(target):
        os.unlink(target)
    shutil.copy2(recorder, target)
    return {dll: "native"}


def run(argv):
    opts = {"recorder": [], "system_file": [], "override": [], "check_args": []}
    i = 0
    while i < len(argv) and argv[i].startswith("--"):
        key = argv[i][2:].replace("-", "_")
        if key == "keep":
            opts["keep"] = True
            i += 1
        elif key == "check_args":
            j = argv.index("--", i + 1)
            opts["check_args"] = argv[i + 1:j]
            i = j + 1
        elif key in ("recorder", "system_file", "override"):
            opts[key].append(argv[i + 1])
            i += 2
        else:
            opts[key] = argv[i + 1]
            i += 2
    program, args = argv[i], argv[i + 1:]

    make_base()
    name = opts.get("name") or os.path.splitext(os.path.basename(program))[0]
    prefix = os.path.join(SETUP, "run", name)
    copy_prefix(prefix)
    home = os.path.join(prefix, "home")
    out = os.path.join(prefix, "out")
    os.makedirs(home)
    os.makedirs(out)

    exe = program
    if opts.get("exe_name"):
        exe = os.path.join(prefix, "drive_c", opts["exe_name"])
        shutil.copy2(program, exe)
    exe_file = os.path.basename(exe)
    if opts.get("version"):
        add_user_key(prefix, "Software\\Wine\\AppDefaults\\" + exe_file,
                     {"Version": opts["version"]})
    system = os.path.join(prefix, "drive_c", "windows", "syswow64")
    for item in opts["system_file"]:
        src, name_in_system = item.split("=", 1)
        target = os.path.join(system, name_in_system)
        if os.path.exists(target):
            os.unlink(target)
        shutil.copy2(src, target)
    overrides = dict(item.split("=", 1) for item in opts["override"])
    if opts.get("explorer"):
        install_explorer(prefix, opts["explorer"])
    for item in opts["recorder"]:
        overrides.update(install_recorder(prefix, *item.split("=", 1)))
    if overrides:
        add_user_key(prefix, "Software\\Wine\\DllOverrides", overrides)

    xvfb, display = start_display()
    env = wine_env(prefix, home, display)
    env.update(VARN_OUT=out, VARN_OUT_WIN=windows_path(out),
               VARN_PREFIX=prefix, VARN_EXE_NAME=exe_file)
    try:
        try:
            rc = subprocess.run(["wine", exe] + args, env=env,
                                timeout=float(opts.get("timeout", 240))).returncode
        except subprocess.TimeoutExpired:
            print("winprefix: %s ran past its time-out; ending this prefix's server" % exe_file)
            subprocess.run(["wineserver", "-k"], env=env)
            rc = 124
        subprocess.run(["wineserver", "-w"], env=env)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print("winprefix: %s exited %d (prefix %s)" % (exe_file, rc, prefix))
    if rc == 0 and opts.get("check"):
        rc = subprocess.run([sys.executable, opts["check"]] + opts["check_args"],
                            env=env).returncode
        print("winprefix: check %s exited %d" % (opts["check"], rc))
    if rc == 0 and not opts.get("keep"):
        shutil.rmtree(prefix, ignore_errors=True)
    return rc


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "base":
        make_base()
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "xvfb":
        proc, display = start_xvfb(int(sys.argv[2]))
        if not proc:
            return 1
        with open(sys.argv[3], "w") as f:
            f.write("%d\n" % proc.pid)
        print(display)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "run":
        return run(sys.argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
