# SPDX-License-Identifier: MIT
"""tevorlin-curve --output into each kind of thing a name can stand for: devices, FIFOs,
sockets, symbolic links, /dev/stdout, a process substitution, files of other modes and owners,
folders, a closed pipe and a full file system. As root each case runs twice: as root and as an
ordinary user (setpriv); what the machine cannot do is skipped with a message.

    check_output_destinations.py TOOL WORK_DIR
"""
import os
import pathlib
import pwd
import shutil
import socket
import stat
import subprocess
import sys
import threading

# A table that ends on full range and rises: the tool says nothing beside its file.
ARGS = ["--format", "cube", "--gamma", "1"]
EXPECTED = b""  # what the tool prints with ARGS, set by main
NAMESPACE_FLAG = "--in-mount-namespace"


def user_prefix(name):
    """The command words that run a program as this user, or none for the current one."""
    if name is None:
        return []
    entry = pwd.getpwnam(name)
    return ["setpriv", f"--reuid={entry.pw_uid}", f"--regid={entry.pw_gid}", "--clear-groups"]


def who(user):
    return user or pwd.getpwuid(os.geteuid()).pw_name


def run_as(prefix, command, **kwargs):
    kwargs.setdefault("stdout", subprocess.PIPE)
    return subprocess.run(prefix + command, stderr=subprocess.PIPE, timeout=60, **kwargs)


def leftovers(folder):
    return sorted(p.name for p in folder.rglob("*") if ".tmp" in p.name)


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
    """A Unix socket listening at path for one connection; collect() gives its bytes."""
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


def nobody():
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


# What a case makes in its folder, given the folder and the uid and gid of the user the tool
# runs as: a dict with the --output value and, where something reads the output, "collect".

def named(output):
    return lambda folder, owner: {"output": output}


def empty_folder(output):
    def make(folder, owner):
        (folder / "empty").mkdir()
        return {"output": output}
    return make


def device(rdev):
    def make(folder, owner):
        node = folder / f"device-{os.major(rdev)}-{os.minor(rdev)}"
        os.mknod(node, 0o666 | stat.S_IFCHR, rdev)
        os.chmod(node, 0o666)  # past the umask
        return {"output": node.name}
    return make


def fifo_with_reader(folder, owner):
    os.mkfifo(folder / "fifo")
    os.chmod(folder / "fifo", 0o666)
    return {"output": "fifo", "collect": reader_of(["cat", str(folder / "fifo")])}


def socket_with_listener(folder, owner):
    return {"output": "socket", "collect": listener_at(folder / "socket")}


def link(target_exists):
    def make(folder, owner):
        if target_exists:
            (folder / "target.cube").write_text("old\n")
            os.chown(folder / "target.cube", *owner)
        os.symlink("target.cube", folder / "link.cube")
        return {"output": "link.cube"}
    return make


def old_file(mode, owner_of_file=None, folder_mode=None):
    """A file holding "old", of this mode and owner (by default the tool's user), in a folder
    of folder_mode (by default the case's own)."""
    def make(folder, owner):
        where = folder
        if folder_mode is not None:
            where = folder / "locked"
            where.mkdir()
        path = where / "old.cube"
        path.write_text("old\n")
        os.chown(path, *(owner_of_file or owner))
        os.chmod(path, mode)
        if folder_mode is not None:
            os.chmod(where, folder_mode)
        info = os.stat(path)
        return {"output": str(path.relative_to(folder)), "owner": (info.st_uid, info.st_gid)}
    return make


# What must hold after the run, given the --output path and what the case made: (whether it
# holds, what is wrong).

def written(path, made):
    return path.read_bytes() == EXPECTED, "the file does not hold the output"


def still_device(rdev):
    def check(path, made):
        info = os.lstat(path)
        return stat.S_ISCHR(info.st_mode) and info.st_rdev == rdev, "no longer the device"
    return check


def still_fifo(path, made):
    return stat.S_ISFIFO(os.lstat(path).st_mode), "no longer a FIFO"


def still_socket(path, made):
    return stat.S_ISSOCK(os.lstat(path).st_mode), "no longer a socket"


def link_kept(path, made):
    return (path.is_symlink() and os.readlink(path) == "target.cube" and
            (path.parent / "target.cube").read_bytes() == EXPECTED,
            "the link replaced, or its target not written")


def file_kept(mode, replaced):
    """The file has its mode and owner, and the new content if replaced, else the old."""
    def check(path, made):
        info = os.stat(path)
        content = path.read_bytes()
        which = {EXPECTED: "the new", b"old\n": "the old"}.get(content, "other")
        return (stat.S_IMODE(info.st_mode) == mode and (info.st_uid, info.st_gid) == made["owner"]
                and content == (EXPECTED if replaced else b"old\n"),
                f"mode {stat.S_IMODE(info.st_mode):o}, owner {info.st_uid}:{info.st_gid}, "
                f"{which} content")
    return check


def folder_untouched(path, made):
    return os.listdir(path.parent / "empty") == [], "the folder changed"


def nothing_made(path, made):
    return not path.parent.joinpath("absent").exists(), "something was made"


def cannot_write(reason):
    return "tevorlin-curve: cannot write output to '{out}': " + reason + "\n"


def cases(user, root, dev_safe):
    """(name, make, exit status, stderr, check) for a run as user (None: the current user)."""
    as_root = root and user is None
    ends_in_slash = cannot_write("the name ends in '/', so it names a directory, not a file")
    table = [
        ("character device (mknod c 1 3)", device(os.makedev(1, 3)), 0, "",
         still_device(os.makedev(1, 3))) if root else None,
        ("full device (mknod c 1 7)", device(os.makedev(1, 7)), 1,
         cannot_write("No space left on device"), still_device(os.makedev(1, 7))) if root else None,
        ("/dev/full", named("/dev/full"), 1, cannot_write("No space left on device"),
         None) if dev_safe else None,
        ("FIFO with a reader", fifo_with_reader, 0, "", still_fifo),
        ("socket with a listener", socket_with_listener, 0, "", still_socket),
        ("symbolic link to a file", link(True), 0, "", link_kept),
        ("symbolic link to no file yet", link(False), 0, "", link_kept),
        ("new file", named("new.cube"), 0, "", written),
        ("file of mode 0600", old_file(0o600), 0, "", file_kept(0o600, True)),
        ("root writing nobody's 0640 file", old_file(0o640, nobody()), 0, "",
         file_kept(0o640, True)) if as_root else None,
        ("read-only file", old_file(0o444), 0 if as_root else 1,
         "" if as_root else cannot_write("Permission denied"), file_kept(0o444, as_root)),
        ("writable file in a folder that takes no new file", old_file(0o666, None, 0o555),
         0 if as_root else 1, "" if as_root else
         cannot_write("cannot create a file in its folder 'locked': Permission denied"),
         file_kept(0o666, as_root)),
        ("trailing slash on an empty folder", empty_folder("empty/"), 1, ends_in_slash,
         folder_untouched),
        ("trailing slash on no folder", named("absent/"), 1, ends_in_slash, nothing_made),
        ("folder", empty_folder("empty"), 1, cannot_write("Is a directory"), folder_untouched),
        ("current folder", named("."), 1, cannot_write("Is a directory"), None),
    ]
    return [case for case in table if case is not None]


def check_named_cases(tool, base, user, root, dev_safe, failures):
    folder = base / (user or "self")
    folder.mkdir()
    owner = pwd.getpwnam(user)[2:4] if user else (os.getuid(), os.getgid())
    os.chown(folder, *owner)
    prefix = user_prefix(user)
    for index, (name, make, status, stderr, check) in enumerate(cases(user, root, dev_safe)):
        place = folder / str(index)
        place.mkdir()
        os.chown(place, *owner)
        made = make(place, owner)
        out = made["output"]
        result = run_as(prefix, [tool] + ARGS + ["--output", out], cwd=place)
        got = made["collect"]() if "collect" in made else None
        label = f"{name} (as {who(user)})"
        if result.returncode != status or result.stderr.decode() != stderr.format(out=out):
            failures.append(f"{label}: status {result.returncode}, stderr {result.stderr!r}")
        if got is not None and got != EXPECTED:
            failures.append(f"{label}: the reader got {len(got)} bytes, not the output")
        if check is not None:
            holds, what = check(place / out, made)
            if not holds:
                failures.append(f"{label}: {what}")
        if leftovers(place):
            failures.append(f"{label}: temporary files left: {leftovers(place)}")


def check_standard_streams(tool, base, user, dev_safe, failures):
    """/dev/stdout into a pipe and appended to a file, a process substitution, a closed pipe."""
    prefix = user_prefix(user)
    label = f"(as {who(user)})"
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
        label = f"full tmpfs (as {who(user)})"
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


if __name__ == "__main__":
    os.environ["LC_ALL"] = "C"
    sys.exit(main())
