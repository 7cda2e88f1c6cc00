#!/usr/bin/python3
"""The program measured side by side with its references (make bench).

  run_bench.py BUILD_DIR [--rounds N] [--only NAME,...] [--program PATH]

Every figure is the median over N rounds in which the program and its
reference take turns (interleaved, so that a busy machine slows both alike),
printed with the reference's figure and their ratio. Nothing here asserts on
a time. Peers listen on loopback only. --program measures another build of
the program (an older one, for a before-and-after) with this build's helpers.

  transfer  two uploads (2 KB, 20 KB) and a mail to two recipients: the
            program's own time between each reply and its next command, and
            the sessions' whole time on the wire, against curl doing the same;
  mail900   a mail to 900 recipients, against curl's;
  mail900link  a mail to 900 recipients over a link with 25 ms each way
            between two network namespaces (VDE switches joined by
            wirefilter), STARTTLS to aiosmtpd offering PIPELINING: the
            session's time as the server sees it and in round trips of the
            link, against msmtp (which pipelines) and curl (which does not);
  startup   start-up to the mapped window under Xvfb, RSS and USS, shared
            objects loaded: the program against a minimal Qt Widgets dialog,
            in five times the rounds (a start is short, its median noisy);
  text      SjisToJis against nkf -j (20 KB, 5 MB) and template expansion
            against sed (20 KB), in CPU time with each tool's start on an
            empty file taken off, and in instructions (callgrind);
  settings  a full settings save against one atomic write of the same bytes;
  https     the resident's memory over many HTTPS requests (one loopback
            server, TAVEK_TLS_CA_FILE set): RSS after 1000 requests against
            RSS after 100, and the time a request takes.
"""
import argparse
import json
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
SUPPORT = os.path.join(SOURCE, "tests", "support")
sys.path.insert(0, HERE)
from wire_proxy import WireProxy  # noqa: E402
from delayed_link import DelayedLink, SERVER_ADDRESS  # noqa: E402

PYTHON = "/usr/bin/python3"


def median(values):
    return statistics.median(values) if values else float("nan")


def row(name, ours, reference, unit, ref_name):
    ratio = ours / reference if reference else float("nan")
    print("  %-44s %10.2f %-3s %10.2f %-3s %6.2fx   (%s)" % (name, ours, unit, reference, unit, ratio, ref_name),
          flush=True)


def header(title):
    print("\n%s\n  %-44s %14s %14s %7s" % (title, "", "program", "reference", "ratio"), flush=True)


class Server:
    """One of the test servers (tests/support), its port read from its first line."""

    def __init__(self, script, *args):
        self.process = subprocess.Popen([PYTHON, "-u", os.path.join(SUPPORT, script), *args],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.process.stdout.readline())

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def scramble(text):
    """The settings file's old password form, which the program still reads."""
    return "".join("%02X" % ((ord(c) + i) % 256) for i, c in enumerate(text))


# --- the transfer and the 900 recipients ------------------------------------


class TransferPlace:
    """A settings directory for the program and the same files for curl."""

    def __init__(self, root, ftp_address, smtp_address, recipients, ftp=True):
        self.dir = os.path.join(root, "place")
        self.runtime = os.path.join(root, "runtime")
        os.makedirs(self.dir)
        os.makedirs(self.runtime, mode=0o700)
        self.files = []
        for name, size in (("small.htm", 2 * 1024), ("large.htm", 20 * 1024)):
            path = os.path.join(self.dir, name)
            with open(path, "wb") as f:
                line = b"<p>The address is %IPADDRESS% now.</p>\r\n"
                f.write((line * (size // len(line) + 1))[:size])
            self.files.append(path)
        self.mail = os.path.join(self.dir, "mail.txt")
        with open(self.mail, "wb") as f:
            f.write(b"The address is %IPADDRESS%.\r\n")
        self.recipients = ["user%d@example.jp" % i for i in range(recipients)]
        with open(os.path.join(self.dir, "MAIL.LST"), "wb") as f:
            f.write("".join(r + "\r\n" for r in self.recipients).encode())
        ini = ""
        if ftp:
            ini += ("[FTP Option]\r\nFTP Check=1\r\nServer address=%s\r\nAccount=alice\r\nPassword=%s\r\n"
                    "Trancefer directory=pub\r\nHTML filename=small.htm;large.htm\r\n") % (ftp_address, scramble("s3cret"))
        ini += ("[Mail Option]\r\nMail Check=1\r\nMail server address=%s\r\nMail text filename=mail.txt\r\n"
                "Mail From=alice@example.jp\r\n") % smtp_address
        with open(os.path.join(self.dir, "TAVEK.INI"), "wb") as f:
            f.write(ini.encode())
        # curl's mail: the same text, with the headers a mail needs.
        self.curl_mail = os.path.join(root, "curl-mail.txt")
        with open(self.curl_mail, "wb") as f:
            f.write(b"From: alice@example.jp\r\nTo: user0@example.jp\r\nSubject: address\r\n\r\n"
                    b"The address is 192.0.2.7.\r\n")

    def env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["XDG_CONFIG_HOME"] = os.path.join(self.runtime, "config")
        env["QT_QPA_PLATFORM"] = "offscreen"
        return env


class Resident:
    """The program running with its window (offscreen) for the settings
    directory; a second start hands it the transfer, as its button would."""

    def __init__(self, program, place):
        self.program = program
        self.place = place
        self.process = subprocess.Popen([program, "--dir", place.dir], env=place.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not any(n.endswith(".sock") for n in os.listdir(place.runtime)):
            time.sleep(0.05)
        time.sleep(0.5)  # its own address lookup

    def transfer(self):
        # The lines it prints go to a file: a pipe read here would take turns
        # with the relay's thread and slow the servers' side of the wire.
        command = [self.program, "--dir", self.place.dir, "--transfer", "start"]
        with tempfile.TemporaryFile() as out:
            code = subprocess.run(command, env=self.place.env(), stdout=out, stderr=out, timeout=120).returncode
            if code != 0:
                # No usable own address here: the one-shot run without a window.
                out.seek(0)
                out.truncate()
                code = subprocess.run(command + ["--address", "192.0.2.7"], env=self.place.env(), stdout=out,
                                      stderr=out, timeout=120).returncode
            if code != 0:
                out.seek(0)
                raise RuntimeError("the program's transfer failed (%d): %s" % (code, out.read()[-500:]))

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def curl_transfer(place, ftp_port, smtp_port, ftp=True):
    if ftp:
        subprocess.run(["curl", "-s", "-S", "--user", "alice:s3cret", "-P", "127.0.0.1", "--disable-epsv",
                        "-T", "{%s}" % ",".join(place.files), "ftp://127.0.0.1:%d/pub/" % ftp_port],
                       check=True, timeout=120)
    rcpts = []
    for r in place.recipients:
        rcpts += ["--mail-rcpt", r]
    subprocess.run(["curl", "-s", "-S", "smtp://127.0.0.1:%d" % smtp_port, "--mail-from", "alice@example.jp",
                    *rcpts, "-T", place.curl_mail], check=True, timeout=120)


def session_figures(proxies):
    """Own time per reply (median, ms), own time in all (ms), time on the wire (ms)."""
    own, span = [], 0.0
    for proxy in proxies:
        for c in proxy.take():
            own += c.own
            span += c.end - c.start
    return median(own) * 1000, sum(own) * 1000, span * 1000


def measure_transfers(program, rounds, recipients, ftp):
    root = tempfile.mkdtemp(prefix="tavek-bench-")
    servers = []
    try:
        home = os.path.join(root, "ftp")
        os.makedirs(os.path.join(home, "pub"))
        ftp_server = Server("ftp_server.py", home, os.path.join(root, "commands"), "alice", "s3cret")
        smtp_out = os.path.join(root, "mails")
        os.makedirs(smtp_out)
        smtp_server = Server("smtp_server.py", smtp_out)
        servers = [ftp_server, smtp_server]
        ftp_proxy, smtp_proxy = WireProxy(ftp_server.port), WireProxy(smtp_server.port)
        place = TransferPlace(root, ftp_proxy.address(), smtp_proxy.address(), recipients, ftp)
        resident = Resident(program, place)
        ours, theirs = [], []
        try:
            for _ in range(rounds):
                resident.transfer()
                time.sleep(0.2)
                ours.append(session_figures([ftp_proxy, smtp_proxy]))
                curl_transfer(place, ftp_proxy.port, smtp_proxy.port, ftp)
                time.sleep(0.2)
                theirs.append(session_figures([ftp_proxy, smtp_proxy]))
        finally:
            resident.stop()
            ftp_proxy.close()
            smtp_proxy.close()
        return ours, theirs
    finally:
        for s in servers:
            s.stop()
        shutil.rmtree(root, ignore_errors=True)


def bench_transfer(build, program, rounds):
    header("A transfer on loopback: two uploads (2 KB, 20 KB) and a mail to two recipients")
    ours, theirs = measure_transfers(program, rounds, 2, True)
    row("own time per reply (median)", median([o[0] for o in ours]), median([t[0] for t in theirs]), "ms", "curl")
    row("own time, all replies", median([o[1] for o in ours]), median([t[1] for t in theirs]), "ms", "curl")
    row("sessions' time on the wire", median([o[2] for o in ours]), median([t[2] for t in theirs]), "ms", "curl")


def bench_mail900(build, program, rounds):
    header("A mail to 900 recipients on loopback")
    ours, theirs = measure_transfers(program, rounds, 900, False)
    row("own time per reply (median)", median([o[0] for o in ours]), median([t[0] for t in theirs]), "ms", "curl")
    row("session's time on the wire", median([o[2] for o in ours]), median([t[2] for t in theirs]), "ms", "curl")


# --- 900 recipients over a delayed link ---------------------------------------


def link_certificate(root):
    """A self-signed certificate for the server's address, the clients' trust anchor too."""
    cert, key = os.path.join(root, "cert.pem"), os.path.join(root, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + SERVER_ADDRESS,
                    "-addext", "subjectAltName=IP:" + SERVER_ADDRESS], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def session_since(out_dir, since):
    """The duration (s) of the server's first connection that began after since
    (time.monotonic(), the same clock in every namespace), once it has ended."""
    path = os.path.join(out_dir, "sessions")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        lines = open(path).read().split("\n") if os.path.exists(path) else []
        for line in lines:
            if not line:
                continue
            start, end = (float(v) for v in line.split())
            if start >= since:
                return end - start
        time.sleep(0.05)
    raise RuntimeError("the server saw no session")


def bench_mail900link(build, program, rounds):
    recipients = ["user%d@example.jp" % i for i in range(900)]
    root = tempfile.mkdtemp(prefix="tavek-bench-link-")
    try:
        cert, key = link_certificate(root)
        out = os.path.join(root, "mails")
        os.makedirs(out)
        place = os.path.join(root, "place")
        runtime = os.path.join(root, "runtime")
        os.makedirs(place)
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(place, "MAIL.LST"), "w") as f:
            f.write("".join(r + "\r\n" for r in recipients))
        with open(os.path.join(place, "mail.txt"), "wb") as f:
            f.write(b"Subject: address\r\n\r\nThe address is %IPADDRESS%.\r\n")
        mail = os.path.join(root, "mail.eml")
        with open(mail, "wb") as f:
            f.write(b"From: alice@example.jp\r\nTo: user0@example.jp\r\nSubject: address\r\n\r\n"
                    b"The address is 192.0.2.7.\r\n")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(runtime, "config"),
                   TAVEK_TLS_CA_FILE=cert)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        with DelayedLink(25) as link:
            server = subprocess.Popen(link.command_in(link.server, [
                PYTHON, "-u", os.path.join(SUPPORT, "smtp_server.py"), out, "--cert", cert, "--key", key,
                "--require-starttls", "--pipelining", "--listen", SERVER_ADDRESS]),
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            try:
                port = int(server.stdout.readline())
                rtt = None
                deadline = time.monotonic() + 20
                while rtt is None and time.monotonic() < deadline:
                    rtt = link.round_trip_ms(port)
                if rtt is None:
                    raise RuntimeError("the delayed link did not come up")
                with open(os.path.join(place, "TAVEK.INI"), "w") as f:
                    f.write("[Mail Option]\r\nMail Check=1\r\nMail server address=%s:%d\r\n"
                            "Mail text filename=mail.txt\r\nMail From=alice@example.jp\r\nMail Security=1\r\n"
                            % (SERVER_ADDRESS, port))
                clients = {
                    "program": [program, "--dir", place, "--transfer", "start", "--address", "192.0.2.7"],
                    "msmtp": ["msmtp", "--host=" + SERVER_ADDRESS, "--port=%d" % port, "--tls=on",
                              "--tls-starttls=on", "--tls-trust-file=" + cert, "--auth=off",
                              "--from=alice@example.jp", "--"] + recipients,
                    "curl": ["curl", "-s", "-S", "smtp://%s:%d" % (SERVER_ADDRESS, port), "--ssl-reqd", "--cacert",
                             cert, "--mail-from", "alice@example.jp"] +
                            [a for r in recipients for a in ("--mail-rcpt", r)] + ["-T", mail],
                }
                wire = {name: [] for name in clients}
                wall = {name: [] for name in clients}
                for _ in range(rounds):
                    for name, command in clients.items():
                        started = time.monotonic()
                        with open(mail, "rb") as stdin:
                            code = subprocess.run(link.command_in(link.client, command), env=env,
                                                  stdin=stdin if name == "msmtp" else subprocess.DEVNULL,
                                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                                  timeout=300).returncode
                        wall[name].append((time.monotonic() - started) * 1000)
                        if code != 0:
                            raise RuntimeError("%s failed (%d) over the delayed link" % (name, code))
                        wire[name].append(session_since(out, started) * 1000)
            finally:
                server.terminate()
                server.wait(10)
        header("A mail to 900 recipients over a link of %.1f ms round trip (STARTTLS, PIPELINING offered)" % rtt)
        for ref in ("msmtp", "curl"):
            row("session's time (server side)", median(wire["program"]), median(wire[ref]), "ms", ref)
        for ref in ("msmtp", "curl"):
            row("session in round trips of the link", median(wire["program"]) / rtt, median(wire[ref]) / rtt, "",
                ref)
        for ref in ("msmtp", "curl"):
            row("whole command, start to exit", median(wall["program"]), median(wall[ref]), "ms", ref)
    finally:
        shutil.rmtree(root, ignore_errors=True)


# --- start-up ----------------------------------------------------------------


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-nolisten", "tcp", "-screen", "0",
                                         "1280x1024x24"], pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def probe(build, env, command):
    out = subprocess.run([os.path.join(build, "bench", "startup_probe"), "500", *command], env=env,
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError("no window from %s: %s" % (command[0], out.stderr))
    return {k: float(v) for k, v in (kv.split("=") for kv in out.stdout.split())}


def bench_startup(build, program, rounds):
    header("Start-up under Xvfb, the first window mapped")
    x = Xvfb()
    root = tempfile.mkdtemp(prefix="tavek-bench-")
    try:
        place = os.path.join(root, "place")
        runtime = os.path.join(root, "runtime")
        os.makedirs(place)
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(DISPLAY=x.display, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(root, "config"))
        ours, theirs = [], []
        command = [program, "--dir", place]
        minimal = [os.path.join(build, "bench", "minimal_dialog")]
        probe(build, env, command)  # the first start makes the key and the caches
        probe(build, env, minimal)
        for _ in range(rounds * 5):
            ours.append(probe(build, env, command))
            theirs.append(probe(build, env, minimal))
        for key, name, unit in (("mapped_ms", "to the mapped window", "ms"),
                                ("cpu_ms", "CPU time until then", "ms"), ("rss_kb", "RSS after start", "KB"),
                                ("uss_kb", "USS after start", "KB"), ("libs", "shared objects mapped", "")):
            row(name, median([o[key] for o in ours]), median([t[key] for t in theirs]), unit, "minimal Qt dialog")
    finally:
        x.stop()
        shutil.rmtree(root, ignore_errors=True)


# --- text --------------------------------------------------------------------


def cpu_ms(command, path):
    """The child's CPU time (user and system) for the command on the file."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command + [path], stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000


def instructions(command, path):
    """Instructions the command executes on the file (callgrind's count)."""
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command, path],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    for line in out.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no instruction count from callgrind")


def sjis_text(size):
    line = ("IPアドレスは %IPADDRESS% です。ﾃｽﾄ ABC 123\r\n").encode("cp932")
    return (line * (size // len(line) + 1))[:size - size % 2]


def bench_text(build, program, rounds):
    header("Text: CPU time, each tool's start on an empty file taken off; instructions (callgrind)")
    root = tempfile.mkdtemp(prefix="tavek-bench-")
    try:
        tool = os.path.join(build, "bench", "text_tool")
        empty = os.path.join(root, "empty")
        open(empty, "wb").close()
        files = {}
        for name, size in (("20 KB", 20 * 1024), ("5 MB", 5 * 1024 * 1024)):
            files[name] = os.path.join(root, name.replace(" ", ""))
            with open(files[name], "wb") as f:
                f.write(sjis_text(size))
        sed_script = os.path.join(root, "expand.sed")
        with open(sed_script, "w") as f:
            for k, v in (("TAVEK", "192.0.2.7"), ("IPADDRESS", "192.0.2.7"), ("HOSTNAME", "bench"),
                         ("SOCKS_VER", "GNU C Library 2.36"), ("TAVEK_VER", "TAVEK 0.9"), ("OS_VER", "Linux 6.1"),
                         ("TIME_A", "2026/12/20 08:00"), ("TIME_B", "2026-12-20"), ("YEAR", "2026"), ("MONTH", "12"),
                         ("DAY", "20"), ("HOUR", "08"), ("MINUTE", "00"), ("SECOND", "00"), ("MEMORY", "4096MB")):
                f.write("s|%%%s%%|%s|g\n" % (k, v))
        cases = [("SjisToJis, 20 KB", [tool, "jis"], ["nkf", "-j"], files["20 KB"], "nkf -j"),
                 ("SjisToJis, 5 MB", [tool, "jis"], ["nkf", "-j"], files["5 MB"], "nkf -j"),
                 ("template expansion, 20 KB", [tool, "expand"], ["sed", "-f", sed_script], files["20 KB"], "sed")]
        for name, ours_cmd, ref_cmd, path, ref_name in cases:
            ours, theirs, ours0, theirs0 = [], [], [], []
            for _ in range(rounds):
                ours.append(cpu_ms(ours_cmd, path))
                theirs.append(cpu_ms(ref_cmd, path))
                ours0.append(cpu_ms(ours_cmd, empty))
                theirs0.append(cpu_ms(ref_cmd, empty))
            row(name + ", CPU", max(median(ours) - median(ours0), 0.01), max(median(theirs) - median(theirs0), 0.01),
                "ms", ref_name)
            if shutil.which("valgrind"):
                ours_i = instructions(ours_cmd, path) - instructions(ours_cmd, empty)
                theirs_i = instructions(ref_cmd, path) - instructions(ref_cmd, empty)
                row(name + ", instructions", ours_i / 1e6, theirs_i / 1e6, "M", ref_name)
    finally:
        shutil.rmtree(root, ignore_errors=True)


# --- settings ----------------------------------------------------------------


def bench_settings(build, program, rounds):
    header("Settings: a full save against one atomic write of the same bytes")
    out = subprocess.run([os.path.join(build, "bench", "settings_bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % rounds, "--benchmark_enable_random_interleaving=true",
                          "--benchmark_filter=Save|AtomicWrite", "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    medians = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
            medians[b["run_name"]] = b["real_time"] * scale
    row("a full save", medians["BM_SaveAllSettings"], medians["BM_OneAtomicWrite"], "ms", "one atomic write")


# --- HTTPS -------------------------------------------------------------------


def https_certificates(root):
    """A CA and, under it, a certificate for 127.0.0.1: the CA's file, the
    certificate's and its key's."""
    ca_key, ca, key, csr, cert = (os.path.join(root, n) for n in ("ca.key", "ca.pem", "key.pem", "req.pem",
                                                                   "cert.pem"))
    ext = os.path.join(root, "ext.cnf")
    with open(ext, "w") as f:
        f.write("basicConstraints = CA:FALSE\nsubjectAltName = IP:127.0.0.1\n")
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    for k in (ca_key, key):
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", k],
                       **quiet)
    subprocess.run(["openssl", "req", "-x509", "-new", "-key", ca_key, "-subj", "/CN=TAVEK Bench CA", "-days", "30",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign",
                    "-out", ca], **quiet)
    subprocess.run(["openssl", "req", "-new", "-key", key, "-subj", "/CN=127.0.0.1", "-out", csr], **quiet)
    subprocess.run(["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
                    "-days", "30", "-extfile", ext, "-out", cert], **quiet)
    return ca, cert, key


def https_round(build, env, cert, key, counts):
    """RSS in KB after each of counts requests, and the seconds they took."""
    server = subprocess.Popen([PYTHON, "-u", os.path.join(SUPPORT, "http_server.py"), "--tls", cert, key,
                               *(["200:good"] * counts[-1])],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = int(server.stdout.readline())
    # The server writes a line per request: read them, or its pipe fills up.
    threading.Thread(target=server.stdout.read, daemon=True).start()
    start = time.monotonic()
    out = subprocess.run([os.path.join(build, "bench", "https_rss"), "https://127.0.0.1:%d/nic/update" % port,
                          *map(str, counts)], env=env, capture_output=True, text=True, timeout=900)
    seconds = time.monotonic() - start
    server.wait(30)
    if out.returncode != 0:
        raise RuntimeError("https_rss: " + out.stderr)
    return dict(tuple(map(int, line.split())) for line in out.stdout.splitlines()), seconds


def bench_https(build, program, rounds):
    header("HTTPS: the resident's memory over many requests to one loopback server")
    root = tempfile.mkdtemp(prefix="tavek-bench-")
    try:
        ca, cert, key = https_certificates(root)
        runtime = os.path.join(root, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, TAVEK_TLS_CA_FILE=ca, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        at100, at1000, per_request = [], [], []
        for _ in range(rounds):
            rss, seconds = https_round(build, env, cert, key, [100, 1000])
            at100.append(rss[100])
            at1000.append(rss[1000])
            per_request.append(seconds * 1000 / 1000)
        row("RSS after 1000 requests", median(at1000) / 1024, median(at100) / 1024, "MB", "RSS after 100")
        print("  %-44s %10.2f KB per request from the 100th to the 1000th" %
              ("growth", (median(at1000) - median(at100)) / 900), flush=True)
        print("  %-44s %10.2f ms (the start of the process included)" % ("a request", median(per_request)),
              flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)


# --- history -----------------------------------------------------------------


def bench_history(build, program, rounds):
    header("History: a row appended (trims included) against a bare O_APPEND write")
    out = subprocess.run([os.path.join(build, "bench", "history_bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % rounds, "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    medians = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            medians[b["run_name"]] = b["real_time"] * scale
    row("a row appended", medians["BM_AppendRow"], medians["BM_RawAppend"], "us", "bare O_APPEND write")
    print("  %-44s %10.2f ms" % ("a trim at the bound", medians["BM_TrimAtTheBound"] / 1e3), flush=True)


BENCHES = {"transfer": bench_transfer, "mail900": bench_mail900, "startup": bench_startup, "text": bench_text,
           "settings": bench_settings, "https": bench_https, "mail900link": bench_mail900link,
           "history": bench_history}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--only", default=",".join(BENCHES))
    parser.add_argument("--program")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.abspath(args.program or os.path.join(build, "tavek"))
    print("Medians over %d interleaved rounds; timings on a shared machine are noisy." % args.rounds)
    for name in args.only.split(","):
        BENCHES[name](build, program, args.rounds)


if __name__ == "__main__":
    main()
