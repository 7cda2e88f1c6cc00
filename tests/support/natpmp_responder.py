# A NAT-PMP gateway for one test, inside the test's network namespace: answers
# the public address request (RFC 6886, opcode 0) on GATEWAY:5351.
#
#   natpmp_responder.py GATEWAY EXTERNAL_ADDRESS [MODE]
#
# MODE: ok (the default); garbage (a short datagram of noise); refuse (result
# code 3, network failure); silent (reads and never answers). Prints 5351, then runs until ended.
import socket
import struct
import sys
import time

gateway, external = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else "ok"
start = time.monotonic()

s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((gateway, 5351))
print(5351, flush=True)
while True:
    data, peer = s.recvfrom(64)
    if len(data) < 2 or data[0] != 0 or data[1] != 0:
        continue
    epoch = int(time.monotonic() - start)
    if mode == "silent":
        continue
    if mode == "garbage":
        s.sendto(b"\x07\x07\x07", peer)
    elif mode == "refuse":
        s.sendto(struct.pack("!BBHI4s", 0, 128, 3, epoch, b"\0\0\0\0"), peer)
    else:
        s.sendto(struct.pack("!BBHI4s", 0, 128, 0, epoch, socket.inet_aton(external)), peer)
