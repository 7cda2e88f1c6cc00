# Debian's miniupnpd as the router's IGD for one test, inside the test's
# network namespace (support/test_router.h): listening on "vb", with a WAN
# interface of its own (a veth pair "wan"/"wanp") holding EXTERNAL_ADDRESS.
#
#   miniupnpd_gateway.py EXTERNAL_ADDRESS [OPTION=VALUE...]
#
# The options go into its configuration file as they are. Prints the HTTP port
# it listens on, then runs until ended (and ends miniupnpd). MINIUPNPD_LOG=1
# in the environment copies its log to standard error.
import os
import re
import signal
import subprocess
import sys
import tempfile

external = sys.argv[1]
extra = sys.argv[2:]
subprocess.run("ip link add wan type veth peer name wanp && ip link set wan up && ip link set wanp up"
               " && ip addr add %s/24 dev wan" % external, shell=True, check=True)
work = tempfile.mkdtemp(prefix="miniupnpd-")
conf = os.path.join(work, "miniupnpd.conf")
with open(conf, "w") as f:
    f.write("ext_ifname=wan\nlistening_ip=vb\nenable_upnp=yes\nenable_natpmp=no\nsecure_mode=yes\n"
            "uuid=00000000-0000-0000-0000-00000000abcd\n"
            "allow 1024-65535 10.77.0.0/24 1024-65535\ndeny 0-65535 0.0.0.0/0 0-65535\n")
    for option in extra:
        f.write(option + "\n")
daemon = subprocess.Popen(["/usr/sbin/miniupnpd", "-f", conf, "-d", "-P", os.path.join(work, "pid")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def end(*_):
    daemon.terminate()
    daemon.wait()
    sys.exit(0)


signal.signal(signal.SIGTERM, end)
for line in daemon.stdout:
    if os.environ.get("MINIUPNPD_LOG"):
        sys.stderr.write(line)
    found = re.search(r"HTTP listening on port (\d+)", line)
    if found:
        print(found.group(1), flush=True)
        break
for line in daemon.stdout:  # drained, so that its log never blocks it
    if os.environ.get("MINIUPNPD_LOG"):
        sys.stderr.write(line)
daemon.wait()
