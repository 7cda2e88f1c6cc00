"""Two network namespaces joined by a link that delays each frame 25 ms each
way (50 ms round trip): each namespace has a tap interface on a VDE switch of
its own, and wirefilter joins the two switches with the delay (this kernel has
no netem). Made for one benchmark and taken down after it; only the
namespaces' own addresses are ever a target.

  with DelayedLink(delay_ms=25) as link:
      link.run_in(link.server, [...])   # a process in the server's namespace
"""
import os
import shutil
import subprocess
import tempfile
import time

CLIENT_ADDRESS = "10.127.27.1"
SERVER_ADDRESS = "10.127.27.2"


class DelayedLink:
    def __init__(self, delay_ms=25):
        self.delay_ms = delay_ms
        self.tag = "tavek%d" % os.getpid()
        self.client = self.tag + "c"
        self.server = self.tag + "s"
        self.dir = tempfile.mkdtemp(prefix="tavek-link-")
        self.processes = []

    def _run(self, *command):
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def __enter__(self):
        try:
            for ns, address in ((self.client, CLIENT_ADDRESS), (self.server, SERVER_ADDRESS)):
                self._run("ip", "netns", "add", ns)
                switch = os.path.join(self.dir, ns + ".ctl")
                tap = "tap" + ns[-1]
                # The switch runs inside the namespace, so that its tap interface is there.
                self.processes.append(subprocess.Popen(
                    ["ip", "netns", "exec", ns, "vde_switch", "-s", switch, "-t", tap],
                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                deadline = time.monotonic() + 10
                while not os.path.exists(os.path.join(switch, "ctl")) and time.monotonic() < deadline:
                    time.sleep(0.05)
                self._run("ip", "-n", ns, "link", "set", "lo", "up")
                self._run("ip", "-n", ns, "addr", "add", address + "/24", "dev", tap)
                self._run("ip", "-n", ns, "link", "set", tap, "up")
            self.processes.append(subprocess.Popen(
                ["wirefilter", "-v", "%s:%s" % (os.path.join(self.dir, self.client + ".ctl"),
                                                os.path.join(self.dir, self.server + ".ctl")),
                 "-d", str(self.delay_ms)],
                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(0.5)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def round_trip_ms(self, port, tries=5):
        """The link's round trip to a server listening on port: the median of
        tries TCP connects from the client's namespace (one round trip each);
        None when none succeeds within its time (the link is not up)."""
        probe = ("import socket,statistics,sys,time\n"
                 "ts=[]\n"
                 "for _ in range(%d):\n"
                 "  t=time.monotonic()\n"
                 "  try:\n"
                 "    socket.create_connection((%r,%d),timeout=2).close()\n"
                 "  except OSError:\n"
                 "    continue\n"
                 "  ts.append((time.monotonic()-t)*1000)\n"
                 "print(statistics.median(ts) if ts else -1)\n") % (tries, SERVER_ADDRESS, port)
        out = subprocess.run(self.command_in(self.client, ["/usr/bin/python3", "-c", probe]), capture_output=True,
                             text=True, timeout=60).stdout.strip()
        value = float(out or -1)
        return value if value > 0 else None

    def command_in(self, ns, command):
        return ["ip", "netns", "exec", ns, *command]

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.processes = []
        for ns in (self.client, self.server):
            subprocess.run(["ip", "netns", "delete", ns], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.dir, ignore_errors=True)
        return False
