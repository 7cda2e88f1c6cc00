# Debian's STUN server (stund) on loopback for one test: primary address
# 127.0.0.1 and alternate 127.0.0.2 (it needs two), on a free pair of ports.
# Prints the primary port; stund ends with this script (SIGTERM).
import signal
import socket
import subprocess
import sys
import time


def free_pair():
    for _ in range(50):
        a = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        a.bind(("127.0.0.1", 0))
        port = a.getsockname()[1]
        try:
            b = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            b.bind(("127.0.0.1", port + 1))
            b.close()
            a.close()
            return port
        except OSError:
            a.close()
    sys.exit("no free pair of ports")


port = free_pair()
stund = subprocess.Popen(["/usr/sbin/stund", "-h", "127.0.0.1", "-a", "127.0.0.2", "-p", str(port),
                          "-o", str(port + 1)], stdout=subprocess.DEVNULL)


def end(*_):
    stund.terminate()
    stund.wait()
    sys.exit(0)


signal.signal(signal.SIGTERM, end)
# stund prints nothing when it is ready: wait until it answers a Binding request.
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
probe.settimeout(0.2)
request = b"\x00\x01\x00\x00\x21\x12\xa4\x42" + b"\x01" * 12
for _ in range(50):
    probe.sendto(request, ("127.0.0.1", port))
    try:
        probe.recvfrom(2048)
        break
    except OSError:
        time.sleep(0.1)
print(port, flush=True)
while True:
    time.sleep(1)
    if stund.poll() is not None:
        sys.exit("stund ended")
