# SPDX-License-Identifier: MIT
"""tevorlin-curve --output into each kind of thing a name can stand for: devices, FIFOs,
sockets, symbolic links, /dev/stdout, a process substitution, files of other modes and owners,
folders, a closed pipe and a full file system. As root each case runs twice: as root and as an
ordinary user (setpriv); what the machine cannot do is skipped with a message.

    check_output_destinations.py TOOL WORK_DIR
"""
import json
import os
import pathlib
import pwd
import shutil
import socket
import stat
import subprocess
import sys
import threading

ARGS = ["--format", "cube"]
NAMESPACE_FLAG = "--in-mount-namespace"


def user_prefix(name):
    """The command words that run a program as this user, or none for the current one."""
    if name is None:
        return []
    entry = pwd.getpwnam(name)
    return ["setpriv", f"--reuid={entry.pw_uid}", f"--regid={entry.pw_gid}", "--clear-groups"]


def run_as(prefix, command, **kwargs):
    kwargs.setdefault("stdout", subprocess.PIPE)
    return subprocess.run(prefix + command, stderr=subprocess.PIPE, timeout=60, **kwargs)


def leftovers(folder):
    return sorted(p.name for p in folder.rglob("*") if ".tmp" in p.name)


# Each case: its name, what it makes in the folder (returning the --output value and, for a
# reader or listener, how to collect what it got), the exit status, the stderr expected (with
# {out} for the --output value) and what must hold after. `user` is None for the current user,
# else the name of the ordinary user the tool runs as; `owner` is that user's uid and gid.

def reader_of(command):
    """A process that reads what the tool writes; collect() gives its bytes."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE)

    def collect():
        try:
            return process.communicate(timeout=5)[0]
        except subprocess.TimeoutExpired:  # the tool never opened it
            process.kill()
            return process.communicate()[0]
    return collect


def listener_at(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(str(path))
    os.chmod(path, 0o777)  # connecting takes write permission on the socket
    server.listen(1)
    server.settimeout(5)
    received = []

    def serve():
        try:
            connection, _ = server.accept()
            with connection:
                while chunk := connection.recv(65536):
                    received.append(chunk)
        except OSError:
            pass
    thread = threading.Thread(target=serve)
    thread.start()

    def collect():
        thread.join()
        server.close()
        return b"".join(received)
    return collect


def case_device(rdev):
    def make(folder, owner):
        node = folder / f"device-{os.major(rdev)}-{os.minor(rdev)}"
        os.mknod(node, 0o666 | stat.S_IFCHR, rdev)
        os.chmod(node, 0o666)  # past the umask
        return {"output": node.name}
    return make


def still_device(rdev):
    return lambda folder, out, made: (stat.S_ISCHR(os.lstat(folder / out).st_mode) and
                                os.lstat(folder / out).st_rdev == rdev, "is no longer the device")


def make_fifo(folder, owner):
    fifo = folder / "fifo"
    os.mkfifo(fifo, 0o666)
    os.chmod(fifo, 0o666)
    return {"output": fifo.name, "collect": reader_of(["cat", str(fifo)])}


def make_socket(folder, owner):
    return {"output": "socket", "collect": listener_at(folder / "socket")}


def make_link(target_exists):
    def make(folder, owner):
        if target_exists:
            (folder / "target.cube").write_text("old\n")
            os.chown(folder / "target.cube", *owner)
        os.symlink("target.cube", folder / "link.cube")
        return {"output": "link.cube"}
    return make


def link_kept(folder, out, made):
    return (os.path.islink(folder / out) and os.readlink(folder / out) == "target.cube" and
            (folder / "target.cube").read_bytes() == EXPECTED, "the link or its target is wrong")


def make_file(mode, owned_by_nobody=False):
    def make(folder, owner):
        path = folder / f"file-{mode:o}.cube"
        path.write_text("old\n")
        os.chown(path, *(nobody() if owned_by_nobody else owner))
        os.chmod(path, mode)
        return {"output": path.name, "owner": os.stat(path).st_uid, "group": os.stat(path).st_gid}
    return make


def file_kept(mode, replaced):
    def check(folder, out, made):
        info = os.stat(folder / out)
        content = (folder / out).read_bytes()
        which = {EXPECTED: "the new", b"old\n": "the old"}.get(content, "other")
        return (stat.S_IMODE(info.st_mode) == mode and info.st_uid == made["owner"] and
                info.st_gid == made["group"] and content == (EXPECTED if replaced else b"old\n"),
                f"mode {stat.S_IMODE(info.st_mode):o}, owner {info.st_uid}:{info.st_gid}, "
                f"{which} content")
    return check


def make_locked_folder(folder, owner):
    locked = folder / "locked"
    locked.mkdir()
    (locked / "inside.cube").write_text("old\n")
    os.chown(locked / "inside.cube", *owner)
    os.chmod(locked / "inside.cube", 0o666)
    os.chmod(locked, 0o555)
    return {"output": "locked/inside.cube"}


def make_folder(folder, owner):
    (folder / "empty").mkdir()
    return {"output": None}  # the case names it


def nobody():
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


def cases(user, root, dev_safe):
    """(name, make, output override, exit status, stderr, check) for a run as user."""
    as_root = root and user is None
    written = lambda folder, out, made: ((folder / out).read_bytes() == EXPECTED, "content differs")
    table = [
        ("character device (mknod c 1 3)", case_device(os.makedev(1, 3)), None, 0, "",
         still_device(os.makedev(1, 3))) if root else None,
        ("full device (mknod c 1 7)", case_device(os.makedev(1, 7)), None, 1,
         "tevorlin-curve: cannot write output to '{out}': No space left on device\n",
         still_device(os.makedev(1, 7))) if root else None,
        ("/dev/full", None, "/dev/full", 1,
         "tevorlin-curve: cannot write output to '/dev/full': No space left on device\n",
         None) if dev_safe else None,
        ("FIFO with a reader", make_fifo, None, 0, "",
         lambda folder, out, made: (stat.S_ISFIFO(os.lstat(folder / out).st_mode), "no longer a FIFO")),
        ("socket with a listener", make_socket, None, 0, "",
         lambda folder, out, made: (stat.S_ISSOCK(os.lstat(folder / out).st_mode), "no longer a socket")),
        ("symbolic link to a file", make_link(True), None, 0, "", link_kept),
        ("symbolic link to no file yet", make_link(False), None, 0, "", link_kept),
        ("file of mode 0600", make_file(0o600), None, 0, "", file_kept(0o600, True)),
        ("file of mode 0640 owned by nobody, written by root", make_file(0o640, True), None, 0,
         "", file_kept(0o640, True)) if as_root else None,
        ("read-only file", make_file(0o444), None, 0 if as_root else 1,
         "" if as_root else "tevorlin-curve: cannot write output to '{out}': Permission denied\n",
         file_kept(0o444, as_root)),
        ("file in a folder that refuses new files", make_locked_folder, None,
         0 if as_root else 1, "" if as_root else
         "tevorlin-curve: cannot write output to '{out}': cannot create a file in its folder "
         "'locked': Permission denied\n",
         lambda folder, out, made: (((folder / out).read_bytes() == (EXPECTED if as_root else b"old\n"))
                              and stat.S_IMODE(os.stat(folder / out).st_mode) == 0o666,
                              "content or mode wrong")),
        ("new file", None, "new.cube", 0, "", written),
        ("trailing slash on an empty folder", make_folder, "empty/", 1,
         "tevorlin-curve: cannot write output to 'empty/': the name ends in '/', so it names a "
         "directory, not a file\n",
         lambda folder, out, made: (os.listdir(folder / "empty") == [], "the folder changed")),
        ("trailing slash on no folder", None, "absent/", 1,
         "tevorlin-curve: cannot write output to 'absent/': the name ends in '/', so it names a "
         "directory, not a file\n",
         lambda folder, out, made: (not (folder / "absent").exists(), "something was made")),
        ("folder", make_folder, "empty", 1,
         "tevorlin-curve: cannot write output to 'empty': Is a directory\n",
         lambda folder, out, made: (os.listdir(folder / "empty") == [], "the folder changed")),
        ("current folder", None, ".", 1,
         "tevorlin-curve: cannot write output to '.': Is a directory\n", None),
    ]
    return [case for case in table if case is not None]


def check_named_cases(tool, base, user, root, dev_safe, failures):
    folder = base / (user or "self")
    folder.mkdir()
    owner = pwd.getpwnam(user)[2:4] if user else (os.getuid(), os.getgid())
    os.chown(folder, *owner)
    prefix = user_prefix(user)
    for index, (name, make, output, status, stderr, check) in enumerate(cases(user, root, dev_safe)):
        place = folder / str(index)
        place.mkdir()
        os.chown(place, *owner)
        made = make(place, owner) if make else {}
        out = output or made["output"]
        result = run_as(prefix, [tool] + ARGS + ["--output", out], cwd=place)
        got = made["collect"]() if "collect" in made else None
        label = f"{name} (as {user or 'this user'})"
        if result.returncode != status or result.stderr.decode() != stderr.format(out=out):
            failures.append(f"{label}: status {result.returncode}, stderr {result.stderr!r}")
        if got is not None and got != EXPECTED:
            failures.append(f"{label}: the reader got {len(got)} bytes, not the output")
        if check is not None:
            holds, what = check(place, out, made)
            if not holds:
                failures.append(f"{label}: {what}")
        if leftovers(place):
            failures.append(f"{label}: temporary files left: {leftovers(place)}")


def check_standard_streams(tool, base, user, dev_safe, failures):
    """/dev/stdout into a pipe and appended to a file, a process substitution, a closed pipe."""
    prefix = user_prefix(user)
    label = f"(as {user or 'this user'})"
    folder = base / f"{user or 'self'}-streams"
    folder.mkdir()
    if user:
        os.chown(folder, *pwd.getpwnam(user)[2:4])

    if dev_safe:  # else a fault would replace the machine's /dev/stdout
        piped = run_as(prefix, [tool] + ARGS + ["--output", "/dev/stdout"])
        if piped.returncode != 0 or piped.stdout != EXPECTED:
            failures.append(f"/dev/stdout into a pipe {label}: status {piped.returncode}, "
                            f"{len(piped.stdout)} bytes, stderr {piped.stderr!r}")

        log = folder / "log"
        log.write_bytes(b"earlier line\n")
        inode = os.stat(log).st_ino
        with open(log, "ab") as appended:
            result = run_as(prefix, [tool] + ARGS + ["--output", "/dev/stdout"], stdout=appended)
        if (result.returncode != 0 or log.read_bytes() != b"earlier line\n" + EXPECTED or
                os.stat(log).st_ino != inode):
            failures.append(f"/dev/stdout appended to a file {label}: status {result.returncode}, "
                            f"stderr {result.stderr!r}, the file not simply appended to")

    received = folder / "received"
    result = run_as(prefix, ["bash", "-c", '"$0" "${@:2}" --output >(cat > "$1"); wait $!',
                             tool, str(received)] + ARGS, cwd=folder)
    if result.returncode != 0 or not received.exists() or received.read_bytes() != EXPECTED:
        failures.append(f"process substitution {label}: status {result.returncode}, "
                        f"stderr {result.stderr!r}")

    reader, writer = os.pipe()
    os.close(reader)  # the reader has left: writing fails with EPIPE, which is reported
    result = run_as(prefix, [tool] + ARGS + ["--output", f"/dev/fd/{writer}"], pass_fds=[writer])
    os.close(writer)
    if (result.returncode != 1 or result.stderr.decode() !=
            f"tevorlin-curve: cannot write output to '/dev/fd/{writer}': Broken pipe\n"):
        failures.append(f"closed pipe {label}: status {result.returncode}, "
                        f"stderr {result.stderr!r}")
    if leftovers(folder):
        failures.append(f"streams {label}: temporary files left: {leftovers(folder)}")


def check_full_tmpfs(tool, folder, users, failures):
    """A full tmpfs on folder: a replaced file and a new one each fail with ENOSPC, naming the
    file, with the old file kept and no temporary file left."""
    old = folder / "old.cube"
    old.write_text("old\n")
    os.chmod(old, 0o666)
    try:
        with open(folder / "filler", "wb") as filler:
            while True:
                filler.write(b"\0" * 4096)
                filler.flush()
    except OSError:
        pass
    for user in [None] + users:
        label = f"full tmpfs (as {user or 'this user'})"
        for name in ("old.cube", "new.cube"):
            result = run_as(user_prefix(user), [tool] + ARGS + ["--output", str(folder / name)])
            expected = (f"tevorlin-curve: cannot write output to '{folder / name}': "
                        "No space left on device\n")
            if result.returncode != 1 or result.stderr.decode() != expected:
                failures.append(f"{label}, {name}: status {result.returncode}, "
                                f"stderr {result.stderr!r}")
        if old.read_text() != "old\n" or (folder / "new.cube").exists() or leftovers(folder):
            failures.append(f"{label}: the old file changed, or files were left: "
                            f"{sorted(os.listdir(folder))}")


def mounted(*arguments):
    return subprocess.run(["mount", *arguments], stderr=subprocess.DEVNULL).returncode == 0


def ordinary_users(tool, base, notes):
    """The ordinary user to run as besides root: nobody, where setpriv and the build tree let it."""
    if os.geteuid() != 0:
        notes.append("not root: devices, owners and an ordinary user's runs skipped")
        return []
    if shutil.which("setpriv") is None:
        notes.append("no setpriv (util-linux): the ordinary user's runs skipped")
        return []
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        notes.append("no user nobody: the ordinary user's runs skipped")
        return []
    probe = run_as(user_prefix("nobody"), [tool, "--version"], cwd=base)
    if probe.returncode != 0:
        notes.append(f"nobody cannot run {tool} here: the ordinary user's runs skipped")
        return []
    return ["nobody"]


def main():
    global EXPECTED
    inside = sys.argv[1] == NAMESPACE_FLAG  # the run unshare -m started
    tool, base = (os.path.abspath(sys.argv[1 + inside]),
                  pathlib.Path(sys.argv[2 + inside]).absolute())
    root = os.geteuid() == 0
    if not inside:
        if base.exists():
            shutil.rmtree(base)
        base.mkdir(parents=True)
        os.chmod(base, 0o755)
        if root and shutil.which("unshare") and subprocess.run(
                ["unshare", "-m", "true"], stderr=subprocess.DEVNULL).returncode == 0:
            os.execvp("unshare", ["unshare", "-m", "--propagation", "private", sys.executable,
                                  __file__, NAMESPACE_FLAG, tool, str(base)])
    notes = []
    if root and not inside:
        notes.append("no mount namespace (unshare -m): the full tmpfs skipped, and /dev/stdout "
                     "and /dev/full as root")
    elif not root:
        notes.append("not root: the full tmpfs skipped")
    # Inside, /dev is read-only: a tool that replaced what it should write into fails there,
    # instead of replacing the machine's /dev/stdout.
    dev_protected = not root or (inside and mounted("-o", "remount,bind,ro", "/dev"))
    if inside and not dev_protected:
        notes.append("/dev cannot be made read-only: /dev/stdout and /dev/full as root skipped")
    EXPECTED = subprocess.run([tool] + ARGS, capture_output=True, check=True).stdout
    failures = []
    users = ordinary_users(tool, base, notes)
    for user in [None] + users:
        safe = dev_protected or user is not None
        check_named_cases(tool, base, user, root, safe, failures)
        check_standard_streams(tool, base, user, safe, failures)
    full = base / "full"
    full.mkdir()
    if inside and mounted("-t", "tmpfs", "-o", "size=64k,mode=0777", "tevorlin-full", str(full)):
        check_full_tmpfs(tool, full, users, failures)
    elif inside:
        notes.append("no tmpfs could be mounted: the full tmpfs skipped")
    for note in notes:
        print("SKIPPED:", note)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"{len(failures)} failures" if failures else "output destinations: as expected")
    return 1 if failures else 0


EXPECTED = b""

if __name__ == "__main__":
    os.environ["LC_ALL"] = "C"
    sys.exit(main())
