#!/usr/bin/env python3
"""The installer program itself, driven through its menu by xdotool on an Xvfb
of its own, in a private prefix, against the local HTTPS demo server; every
result read from Linux.

    e2e_walk.py [--renew] CASE

Each step sends its keys and then waits until the installer's window equals
the step's golden (tests/setup/golden/walk_NAME.png); every capture is kept
as a shot under OUT/shots, and on a time-out the capture and a difference
image stay in OUT/failed. --renew (or VARN_RENEW_GOLDEN=1) writes each
golden from the first capture that stays the same for two seconds instead.

CASE:
  walk      the menu end to end: Escape, install with system files, readme,
            reset presets declined and accepted, verify clean; a second run:
            verify after a changed file and a damaged block of the package
            file; a third: uninstall declined and accepted, Alt+F4.
  nosys     the menu install without system files.
  quiet     X -a -7 -p c:\\wmz, then X -a -p c:\\wmz over an old country file.
  startup   TZ=America/New_York; depth 16; win7; "_QZ_EX_" held without -a.
  held      "_QZ_EX_" with -a: released after 3 s, then held throughout.
OUT is <build>/run/walk for walk (its shots under <build>/run/shots) and
<build>/scratch/e2e_CASE for the others.
"""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "package"))
import e2e_quiet  # noqa: E402
import shlink  # noqa: E402
import winereg  # noqa: E402
import winprefix  # noqa: E402
import update_driver  # noqa: E402

BUILD = os.environ["VARN_BUILD"]
DEMO = os.path.join(BUILD, "demo")
TESTS = os.path.join(BUILD, "tests")
SETUP_EXE = os.path.join(BUILD, "setup_varn_online.exe")
GOLDEN = os.path.join(HERE, "golden")
CAPTION = "Halcyra VARN Online Installer"
CONVERT = "/usr/bin/convert"
PACKAGE = "setup_varn_online.bin"

# Menu lines, counted from the first (the current line after every action).
INSTALL, NO_SYS, README, RESET, VERIFY, UNINSTALL, QUIT = range(7)

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)
    return cond


# The demo's filters with their class ids, and its codec key (tools/demo).
FILTERS = (("mryrend.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E101}"),
           ("qzbdump.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E102}"),
           ("qzxlat.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E103}"))
CODEC = "CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}"

# The current menu line's colour and the menu's line pitch in pixels.
CURRENT = b"\x80\x00\x00"
PITCH = 28


class Session:
    """One private prefix, its display, the HTTPS server, and the installer runs in it."""

    def __init__(self, renew, out, shots):
        self.renew, self.out, self.shots = renew, out, shots
        self.failed = os.path.join(out, "failed")
        for d in (self.shots, self.failed):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        self.count = 0
        self.renewed = set()
        self.foreign = set()
        cert, key, der = update_driver.ensure_cert(BUILD)
        winprefix.make_base()
        self.prefix = os.path.join(out, "prefix")
        winprefix.copy_prefix(self.prefix)
        self.home = os.path.join(self.prefix, "home")
        os.makedirs(self.home)
        winprefix.install_explorer(self.prefix, os.path.join(TESTS, "setup_explorer_standin.exe"))
        # No Quick Launch folder, as in a fresh prefix: the install makes it.
        # The recorder stands in for netsh and for the text-file handler.
        overrides = winprefix.install_recorder(self.prefix, "netsh",
                                               os.path.join(TESTS, "setup_tool_recorder.exe"))
        winprefix.add_user_key(self.prefix, "Software\\Wine\\DllOverrides", overrides)
        shutil.copy2(os.path.join(TESTS, "setup_file_recorder.exe"), self.c("windows", "txtview.exe"))
        self.recorder_log = self.c("recorder.log")
        self.root = os.path.join(out, "server")
        self.state = os.path.join(out, "state")
        for d in (self.root, self.state):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        shutil.copy2(os.path.join(DEMO, PACKAGE), self.root)
        self.xvfb, self.display = winprefix.start_display()
        self.env = winprefix.wine_env(self.prefix, self.home, self.display)
        self.env.update(VARN_RECORDER_LOG="C:\\recorder.log", TZ="UTC")
        self.server = e2e_quiet.start_server(self.root, self.state, cert, key)
        self.child = None
        self.win = None
        r = subprocess.run(["wine", os.path.join(TESTS, "update_rootcert.exe"), "Z:" + der.replace("/", "\\")],
                           env=self.env, capture_output=True, text=True)
        check(r.returncode == 0, "certificate trusted in the prefix")
        ok = True
        for key, value in (("HKCR\\.txt", "txtfile"),
                           ("HKCR\\txtfile\\shell\\open\\command", '"C:\\windows\\txtview.exe" "%1"')):
            r = subprocess.run(["wine", "reg", "add", key, "/ve", "/d", value, "/f"], env=self.env,
                               capture_output=True)
            ok = ok and r.returncode == 0
        check(ok, "the text-file handler is the recorder")
        subprocess.run(["wineserver", "-w"], env=self.env)

    # -- paths seen from Linux
    def c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def quick_launch(self):
        return os.path.join(winprefix.user_folder(self.prefix), "AppData", "Roaming", "Microsoft",
                            "Internet Explorer", "Quick Launch")

    def desktop(self):
        return self.c("users", "Public", "Desktop")

    def requests(self):
        return e2e_quiet.server_log(self.state)

    def records(self, program):
        """The recorder's runs of one program name, as command lines."""
        if not os.path.exists(self.recorder_log):
            return []
        with open(self.recorder_log, errors="replace") as f:
            lines = f.read().splitlines()
        return [lines[i][len("command "):] for i in range(0, len(lines) - 2, 3)
                if lines[i + 1].lower().endswith("\\" + program)]

    # -- the program
    def start(self, args, env=None, bare=False):
        """Starts the installer; bare: by its bare name, found through the path, from c:\\."""
        e = dict(self.env)
        e.update(env or {})
        cmd, cwd = ["wine", SETUP_EXE, "X"] + args, None
        if bare:
            e["WINEPATH"] = winprefix.windows_path(BUILD)
            cmd, cwd = ["wine", "cmd", "/c", os.path.basename(SETUP_EXE), "X"] + args, self.c()
        self.win = None
        self.started = time.time()
        self.child = subprocess.Popen(cmd, env=e, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)

    def window(self, timeout=60):
        deadline = time.time() + timeout
        while self.win is None and time.time() < deadline:
            r = subprocess.run(["xdotool", "search", "--name", CAPTION], env=self.env,
                               capture_output=True, text=True)
            ids = r.stdout.split()
            if ids:
                self.win = ids[0]
                # The pointer starts at the display's centre, over a menu line: away from it.
                x, y, _, _ = self.geometry()
                subprocess.run(["xdotool", "mousemove", str(x + 1), str(y + 1)], env=self.env)
                break
            if self.child.poll() is not None:
                break
            time.sleep(0.2)
        return self.win

    def geometry(self):
        r = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.win], env=self.env,
                           capture_output=True, text=True)
        v = dict(line.split("=", 1) for line in r.stdout.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def keys(self, keys):
        for k in keys:
            subprocess.run(["xdotool", "key", "--window", self.win, k], env=self.env,
                           stderr=subprocess.DEVNULL)
            time.sleep(0.15)

    def capture(self):
        """The window's pixels as an 8-bit RGB PNG file and its bytes. The program's own X window
        is read: on a 16-bit Xvfb the root's image comes with a 24-bit header over 16-bit pixels,
        which shows white as cyan."""
        xwd = os.path.join(self.out, "shot.xwd")
        png = os.path.join(self.out, "shot.png")
        for _ in range(10):   # a window going away during the read fails it; read again
            with open(xwd, "wb") as f:
                if subprocess.run(["xwd", "-id", self.win, "-silent"], env=self.env, stdout=f,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
            time.sleep(0.2)
        subprocess.run([CONVERT, "xwd:" + xwd, "+repage", "-depth", "8", "png:" + png], check=True)
        rgb = subprocess.run([CONVERT, png, "rgb:-"], capture_output=True, check=True).stdout
        return png, rgb

    def golden_rgb(self, name):
        path = os.path.join(GOLDEN, "walk_%s.png" % name)
        return subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout

    def menu_line(self, rgb, base):
        """The current line when rgb shows the menu of the golden base (whose
        current line is the first) with any current line; else None."""
        width = self.geometry()[2] * 3
        rows = lambda img: [img[i:i + width] for i in range(0, len(img), width)]  # noqa: E731
        have, want = rows(rgb), rows(base)
        marked = [y for y, r in enumerate(want) if CURRENT * 4 in r]
        if not marked or len(have) != len(want):
            return None
        top, bottom = marked[0], marked[-1] + 1 + 6 * PITCH
        if have[:top] != want[:top] or have[bottom:] != want[bottom:]:
            return None
        lit = [y for y in range(top, bottom) if CURRENT * 4 in have[y]]
        if not lit or (lit[0] - top) % PITCH:
            return None
        return (lit[0] - top) // PITCH

    def choose(self, line, base="menu", key="Return", timeout=120):
        """Moves the menu's current line to line, reading it from the screen (keys
        sent while an action runs are dropped by its Escape check), then the key."""
        if self.window() is None:
            return check(False, "menu line %d: the installer's window is there" % line)
        want = self.golden_rgb(base)
        deadline = time.time() + timeout
        prev = None
        while time.time() < deadline:
            _, rgb = self.capture()
            if rgb != prev:   # still changing
                prev = rgb
                time.sleep(0.2)
                continue
            now = self.menu_line(rgb, want)
            if now == line:
                self.keys([key])
                return True
            if now is not None:
                self.keys(["Down"] * (line - now) if line > now else ["Up"] * (now - line))
            time.sleep(0.3)
        return check(False, "menu line %d chosen on the %s screen within %d s" % (line, base, timeout))

    def screen(self, name, keys=(), timeout=60, settle=2.0):
        """Sends the keys, then waits until the window equals its golden. When
        renewing, the golden is the first capture of more than one colour that
        stays the same for settle seconds; one renewed earlier in this run, or
        one another case owns, is compared, never written."""
        if self.window() is None:
            return check(False, "%s: the installer's window is there" % name)
        self.keys(keys)
        self.count += 1
        shot = os.path.join(self.shots, "%02d_%s.png" % (self.count, name))
        golden = os.path.join(GOLDEN, "walk_%s.png" % name)
        renewing = self.renew and name not in self.renewed and name not in self.foreign
        want = None
        if not renewing and os.path.exists(golden):
            want = subprocess.run([CONVERT, golden, "-depth", "8", "rgb:-"], capture_output=True,
                                  check=True).stdout
        deadline = time.time() + timeout
        same_since, prev = None, None
        while True:
            png, rgb = self.capture()
            if want is not None and rgb == want:
                shutil.copy(png, shot)
                return check(True, "%s: the window equals its golden" % name)
            if renewing:
                if rgb != prev or rgb.count(rgb[:3]) * 3 == len(rgb):
                    prev, same_since = rgb, time.time()
                elif time.time() - same_since >= settle:
                    shutil.copy(png, shot)
                    self.renewed.add(name)
                    # An unchanged picture keeps its file (the PNG's own time stamps differ).
                    if os.path.exists(golden) and self.golden_rgb(name) == rgb:
                        print("     kept %s" % golden)
                    else:
                        shutil.copy(png, golden)
                        print("     wrote %s" % golden)
                    return True
            if time.time() > deadline or self.child.poll() is not None:
                break
            time.sleep(0.25)
        shutil.copy(png, shot)
        kept = os.path.join(self.failed, "walk_%s.png" % name)
        shutil.copy(png, kept)
        if want is not None:
            subprocess.run(["/usr/bin/compare", golden, kept, os.path.join(self.failed, "walk_%s_diff.png" % name)],
                           stderr=subprocess.DEVNULL)
        return check(False, "%s: the window equals its golden within %d s (capture in %s)"
                     % (name, timeout, self.failed))

    def wait(self, timeout=60, flush=True):
        """The installer's exit code (None when it had to be ended); flush: wait
        for the prefix's server, which writes the registry, when nothing else runs."""
        try:
            rc = self.child.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            subprocess.run(["wineserver", "-k"], env=self.env)
            self.child.wait()
            rc = None
        if flush:
            subprocess.run(["wineserver", "-w"], env=self.env)
        return rc

    def end(self, rc_wanted, what, keys=(), timeout=60, flush=True):
        if keys:
            self.keys(keys)
        rc = self.wait(timeout, flush)
        return check(rc == rc_wanted, "%s: exit %s (got %s)" % (what, rc_wanted, rc))

    def close(self):
        if self.child and self.child.poll() is None:
            self.wait(1)
        subprocess.run(["wineserver", "-k"], env=self.env)
        self.server.terminate()
        self.server.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


# -- checks from Linux

def tree(top):
    out = set()
    for d, dirs, files in os.walk(top):
        rel = os.path.relpath(d, top)
        out.update(os.path.normpath(os.path.join(rel, n)) + "/" for n in dirs)
        out.update(os.path.normpath(os.path.join(rel, n)) for n in files)
    return out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def golden_lines(s, name, got, what):
    """Lines against a golden text file (written instead when renewing)."""
    path = os.path.join(GOLDEN, name)
    if s.renew:
        with open(path, "w") as f:
            f.write("".join(line + "\n" for line in got))
        print("     wrote %s" % path)
        return True
    with open(path) as f:
        want = f.read().splitlines()
    return check(got == want, "%s equal %s: %s" % (what, name, got))


def check_whole_file_fetched(s):
    size = os.path.getsize(os.path.join(s.root, PACKAGE))
    covered = set()
    for line in s.requests():
        if line[0] == "GET" and line[3] == "206" and line[2] != "-":
            a, b = line[2].replace("bytes=", "").split("-")
            covered.update(range(int(a), int(b) + 1))
    check(covered == set(range(size)), "the server's log: the whole package file (%d bytes) in ranges" % size)
    check(read(s.c("wmz", PACKAGE)) == read(os.path.join(s.root, PACKAGE)),
          "the local package file equals the server's")


def check_links(s, wanted):
    install = "c:\\wmz"
    langs = os.path.join(s.desktop(), "Halcyra VARN Languages")
    links = [os.path.join(s.desktop(), "Halcyra VARN.lnk"), s.c("wmz", "Halcyra VARN.lnk")]
    if os.path.isdir(langs):
        links += [os.path.join(langs, n) for n in sorted(os.listdir(langs))]
    media = os.path.join(s.quick_launch(), "Shortcut to MEDIA.lnk")
    if not wanted:
        present = [p for p in links + [media] if os.path.exists(p)]
        return check(present == [], "no links: %s" % present)
    good = 0
    for p in links:
        if os.path.isfile(p):
            lnk = shlink.read(p)
            good += (lnk.get("target", "").lower() == install + "\\qzb.exe"
                     and lnk.get("working_dir", "").lower() == install
                     and lnk.get("description") == "Halcyra VARN Software")
    check(good == 15, "15 product links read by the link reader start c:\\wmz\\qzb.exe in c:\\wmz (%d)" % good)
    lnk = shlink.read(media) if os.path.isfile(media) else {}
    return check(lnk.get("target", "").lower() == install + "\\media"
                 and lnk.get("description") == "Open Halcyra VARN Media folder",
                 "the Quick Launch media link opens c:\\wmz\\media (%r)" % lnk.get("target"))


def check_system(s, wanted):
    """The firewall's netsh lines; the filter and codec keys in system.reg."""
    got = s.records("netsh.exe")
    if not wanted:
        check(got == [], "no netsh runs: %s" % got)
    else:
        golden_lines(s, "walk_netsh.txt", got, "the netsh recorder's lines")
    keys = winereg.read(os.path.join(s.prefix, "system.reg"))

    def key(path):
        return winereg.find(keys, "Software\\Classes\\Wow6432Node\\" + path,
                            "Software\\Wow6432Node\\Classes\\" + path, "Software\\Classes\\" + path)

    for name, clsid in FILTERS:
        server = key("CLSID\\%s\\InprocServer32" % clsid)
        entry = key("CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\%s" % clsid)
        if wanted:
            check(server is not None and server.get("", "").lower() == "c:\\wmz\\" + name
                  and entry is not None and entry.get("clsid") == clsid,
                  "%s registered from c:\\wmz in system.reg (%r, %r)" % (name, server, entry))
        else:
            check(server is None and entry is None, "%s not registered" % name)
    codec = key(CODEC)
    if wanted:
        check(codec is not None and codec.get("commandline", "").lower()
              == "c:\\windows\\system32\\regcodec.exe -blind",
              "the codec key holds regcodec.exe's command line (%r)" % codec)
    else:
        check(codec is None, "no codec key")


def check_readme(s, runs):
    """The text-file handler's last run got the program folder's readme.txt."""
    expected = winprefix.windows_path(os.path.join(BUILD, "readme.txt"))
    deadline = time.time() + 20
    while len(s.records("txtview.exe")) < runs and time.time() < deadline:
        time.sleep(0.2)
    got = s.records("txtview.exe")
    check(len(got) == runs and got[-1].lower().endswith('"%s"' % expected.lower()),
          "readme: the text-file handler got %s: %s" % (expected, got[runs - 1:]))


def check_files(s):
    n = e2e_quiet.check_install(s.c("wmz"), s.c("users"), DEMO)
    check(n > 0, "%d product files installed with the manifest's bytes and times" % n)


# -- the cases

def walk(s):
    """Each action is chosen on the menu and ends when the menu is back with its
    first line current (the screen cannot show that before the action ran)."""
    # First run: Escape, install, readme, reset presets, clean verify, Quit.
    s.start([])
    s.screen("menu")
    s.choose(README, key="Escape")
    s.screen("menu")
    check(s.child.poll() is None, "Escape: the menu again, the installer still runs")
    s.choose(INSTALL)
    s.screen("install_complete", timeout=240, settle=8)
    s.screen("menu", ["Return"], timeout=120)
    check_files(s)
    check_whole_file_fetched(s)
    check_links(s, True)

    s.choose(README)
    s.screen("menu")
    check_readme(s, 1)

    changed = {}
    for p in (s.c("wmz", "default.cnf"), s.c("wmz", "REPORT MODEL.txt")):
        changed[p] = read(p)
        with open(p, "wb") as f:
            f.write(b"changed by the user\r\n")
    backups = s.c("wmz", "cnf", "backups")
    listing = lambda: set(os.listdir(backups)) if os.path.isdir(backups) else set()  # noqa: E731
    requests = len(s.requests())
    s.choose(RESET)
    s.screen("reset_question")
    s.screen("menu", ["Return"])
    check(all(read(p) == b"changed by the user\r\n" for p in changed), "reset declined: the presets stay changed")
    declined = listing()
    time.sleep(1.1)   # a backup folder is named by its second
    s.choose(RESET)
    s.screen("reset_question")
    s.screen("menu", ["Up", "Return"], timeout=120)
    check(all(read(p) == want for p, want in changed.items()), "reset accepted: the changed presets restored")
    added = sorted(listing() - declined)
    check(len(added) == 1, "reset accepted: a backup folder added (%s)" % added)
    saved = os.path.join(backups, added[0], "default.cnf") if added else ""
    check(os.path.isfile(saved) and read(saved) == b"changed by the user\r\n",
          "the backup holds the changed default.cnf")
    check(len(s.requests()) == requests, "reset presets: no request to the server")

    requests = len(s.requests())
    s.choose(VERIFY)
    s.screen("menu", timeout=120)
    check(len(s.requests()) == requests, "clean verify: no prompt, no request to the server")
    s.choose(QUIT)
    s.end(0, "Quit after the install")
    check_system(s, True)   # system.reg is written once the prefix's server has ended

    # Second run: a changed file and a damaged block of the package file.
    qzb_ini = s.c("wmz", "qzb.ini")
    data, st = bytearray(read(qzb_ini)), os.stat(qzb_ini)
    data[0] ^= 0x20
    with open(qzb_ini, "wb") as f:
        f.write(data)
    os.utime(qzb_ini, ns=(st.st_atime_ns, st.st_mtime_ns))   # the bytes changed, not the time
    pkg = s.c("wmz", PACKAGE)
    data = bytearray(read(pkg))
    flip = len(data) // 2
    data[flip] ^= 0xFF
    with open(pkg, "wb") as f:
        f.write(data)
    requests = len(s.requests())
    s.start([])
    s.choose(VERIFY)
    s.screen("compare_error", timeout=120)
    new = s.requests()[requests:]
    check(len(new) == 1 and new[0][0] == "GET" and new[0][3] == "206",
          "damaged verify: one ranged request (%s)" % new)
    if len(new) == 1 and new[0][2] != "-":
        a, b = new[0][2].replace("bytes=", "").split("-")
        check(int(a) <= flip <= int(b), "the range %s holds the damaged byte %d" % (new[0][2], flip))
    check(read(pkg) == read(os.path.join(s.root, PACKAGE)), "the package file repaired")
    s.screen("menu", ["Return"])
    s.choose(QUIT)
    s.end(1, "Quit after the compare error")

    # Third run, started by bare name from c:\: readme, uninstall declined, then accepted; Alt+F4.
    installed = tree(s.c("wmz"))
    s.start([], bare=True)
    s.choose(README)
    s.screen("menu")
    check_readme(s, 2)
    s.choose(UNINSTALL)
    s.screen("uninstall_question")
    s.screen("menu", ["Return"])
    check(tree(s.c("wmz")) == installed, "uninstall declined: the install folder unchanged")
    s.choose(UNINSTALL)
    s.screen("uninstall_question")
    s.screen("uninstall_again", ["Up", "Return"])
    s.screen("menu", ["Up", "Return"], timeout=120)
    # Backup folders are named by the time they were made.
    left = sorted(re.sub(r"^cnf/backups/[^/]+/", "cnf/backups/STAMP/", p) for p in tree(s.c("wmz")))
    golden_lines(s, "walk_uninstalled.txt", left, "uninstall: the install folder's tree")
    check_links(s, False)
    s.end(0, "Alt+F4", ["alt+F4"])


def nosys(s):
    s.start([])
    s.screen("menu")
    s.choose(NO_SYS)
    s.screen("menu", timeout=240)
    check_files(s)
    check_whole_file_fetched(s)
    check_links(s, False)
    s.choose(QUIT)
    s.end(0, "Quit after the no-sys install")
    check_system(s, False)


def quiet(s):
    standin_log = s.c("windows", "explorer_standin.log")
    for args, code in ((["-a", "-7", "-p", "c:\\wmz"], b"\x07\0\0\0"), (["-a", "-p", "c:\\wmz"], None)):
        s.start(args)
        s.end(0, "X " + " ".join(args), timeout=240)
        country = s.c("wmz", "qzb_country.dat")
        if code:
            check(read(country) == code, "country file 07 00 00 00")
            check_files(s)
        else:
            check(not os.path.exists(country), "-a without a code: the old country file removed")
        lines = open(standin_log).read().splitlines() if os.path.exists(standin_log) else []
        check(lines[:2] == ["args\t\"c:\\wmz\\qzb.exe\"", "cwd\tc:\\wmz"],
              "explorer got the quoted product in the install folder: %r" % lines[:2])
        if os.path.exists(standin_log):
            os.unlink(standin_log)
        qzb_log = s.c("wmz", "qzb.log")
        lines = open(qzb_log, encoding="latin-1").read().splitlines() if os.path.exists(qzb_log) else []
        want = ["folder\tc:\\wmz", "country\t%s" % ("7" if code else "none"), "mark\ttaken"]
        check(len(lines) == 4 and "c:\\wmz\\qzb.exe" in lines[0].lower() and lines[1:] == want,
              "qzb.exe's own log: it started once in c:\\wmz, %s, and took its mark: %r" % (want[1], lines))
        if os.path.exists(qzb_log):
            os.unlink(qzb_log)


def hold(s, ms):
    """Starts the holder of "_QZ_EX_" in the prefix; returns once it holds it."""
    p = subprocess.Popen(["wine", os.path.join(TESTS, "setup_hold_mark.exe"), str(ms)], env=s.env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    check(p.stdout.readline().strip() == "held", "the holder has \"_QZ_EX_\"")
    return p


def release(s, holder):
    holder.kill()
    holder.wait()
    subprocess.run(["wineserver", "-k"], env=s.env)
    subprocess.run(["wineserver", "-w"], env=s.env)


def startup(s):
    s.start([], env={"TZ": "America/New_York"})
    s.screen("menu")   # the walk's menu, made under UTC
    s.choose(QUIT)
    s.end(0, "TZ=America/New_York: the title says (Build 2024.12.01)")

    xvfb, display = winprefix.start_display(16)
    saved = s.env["DISPLAY"]
    s.env["DISPLAY"] = display
    s.start([])
    s.screen("depth16")
    s.end(1, "depth 16: the colour prompt", ["Return"])
    s.env["DISPLAY"] = saved
    xvfb.terminate()
    xvfb.wait()

    winprefix.add_user_key(s.prefix, "Software\\Wine\\AppDefaults\\setup_varn_online.exe", {"Version": "win7"})
    s.start([])
    s.screen("win7")
    s.end(1, "win7: Win8 or better", ["Return"])

    # The running mark is looked at before the version.
    holder = hold(s, 600000)
    s.start([])
    s.screen("running")
    s.end(1, "\"_QZ_EX_\" held, no -a: the running prompt", ["Return"], flush=False)
    release(s, holder)


def held(s):
    holder = hold(s, 3000)
    s.start(["-a", "-p", "c:\\wmz"])
    s.end(0, "\"_QZ_EX_\" released after 3 s: the -a install proceeds", timeout=240)
    holder.wait()
    check_files(s)
    check(os.path.exists(s.c("windows", "explorer_standin.log")), "the product started")
    os.unlink(s.c("windows", "explorer_standin.log"))

    holder = hold(s, 600000)
    s.start(["-a", "-p", "c:\\wmz"])
    s.screen("running", timeout=60)
    waited = time.time() - s.started
    check(waited >= 13, "held throughout: the prompt after about 15 s (%.1f s)" % waited)
    s.end(1, "held throughout", ["Return"], flush=False)
    check(not os.path.exists(s.c("windows", "explorer_standin.log")), "held throughout: nothing started")
    release(s, holder)


CASES = {"walk": walk, "nosys": nosys, "quiet": quiet, "startup": startup, "held": held}


def run(case, renew=False):
    if case == "walk":
        out, shots = os.path.join(BUILD, "run", "walk"), os.path.join(BUILD, "run", "shots")
    else:
        out = os.path.join(BUILD, "scratch", "e2e_" + case)
        shots = os.path.join(out, "shots")
    os.makedirs(out, exist_ok=True)
    s = Session(renew, out, shots)
    # Goldens another case makes: the walk's menu, the start-up case's running prompt.
    s.foreign = {"walk": set(), "held": {"menu", "running"}}.get(case, {"menu"})
    try:
        CASES[case](s)
    finally:
        s.close()
        lines = s.requests()
        print("server: %d requests" % len(lines))
        for line in lines:
            print("  " + " ".join(line))
    print("e2e_walk: %s %s (%d failures; shots in %s)" % (case, "FAILED" if failures else "passed",
                                                          len(failures), shots))
    if not failures:
        shutil.rmtree(s.prefix, ignore_errors=True)
    return 1 if failures else 0


def main(argv):
    renew = os.environ.get("VARN_RENEW_GOLDEN") == "1"
    if argv and argv[0] == "--renew":
        renew, argv = True, argv[1:]
    if len(argv) != 1 or argv[0] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    return run(argv[0], renew)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
