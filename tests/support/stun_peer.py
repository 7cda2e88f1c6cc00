# A STUN peer of the test's own on 127.0.0.1 for the answers a real server
# does not give: silent (reads and never answers), garbage (noise, then a
# response of another transaction), error (400 Bad Request), mapped ADDRESS
# (a success response mapping the client to ADDRESS).
#
#   stun_peer.py MODE [ADDRESS]      prints its port, then runs until ended.
import socket
import struct
import sys

mode = sys.argv[1]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
COOKIE = 0x2112A442


def attribute(kind, value):
    pad = b"\0" * ((4 - len(value) % 4) % 4)
    return struct.pack("!HH", kind, len(value)) + value + pad


while True:
    data, peer = s.recvfrom(2048)
    if len(data) < 20:
        continue
    tid = data[8:20]
    if mode == "silent":
        continue
    if mode == "garbage":
        s.sendto(b"\xff\x00 not stun", peer)
        other = bytes(b ^ 0xFF for b in tid)
        s.sendto(struct.pack("!HHI", 0x0101, 0, COOKIE) + other, peer)
        continue
    if mode == "error":
        attrs = attribute(0x0009, b"\0\0\x04\x00Bad Request")
        s.sendto(struct.pack("!HHI", 0x0111, len(attrs), COOKIE) + tid + attrs, peer)
        continue
    address = struct.unpack("!I", socket.inet_aton(sys.argv[2]))[0]
    value = struct.pack("!BBHI", 0, 1, peer[1] ^ (COOKIE >> 16), address ^ COOKIE)
    attrs = attribute(0x0020, value)
    s.sendto(struct.pack("!HHI", 0x0101, len(attrs), COOKIE) + tid + attrs, peer)
