"""A one-connection TLS server on an ephemeral loopback port, for tests of the
program's TLS client.

  tls_server.py echo CERT KEY     TLS 1.2 or later, then echoes every line
  tls_server.py legacy CERT KEY   the same, but offers TLS 1.0 and 1.1 only
  tls_server.py closer            reads the client's first bytes and closes
  tls_server.py plain             speaks a plain-text greeting, no TLS
  tls_server.py silent            never answers

Prints its port on the first line. In the echo modes the line CLOSE ends the
connection with a close_notify and DROP ends it without one (TCP's end alone).
When the connection is over it prints how the handshake went ("handshake ok",
"handshake failed: REASON") and whether the word SECRET ever arrived in clear
among the raw bytes ("secret seen in clear" or "no secret in clear"), then exits.
"""
import socket
import ssl
import sys
import warnings


def note(text):
    print(text, flush=True)


mode = sys.argv[1]
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(1)
listener.settimeout(60)
note(listener.getsockname()[1])
conn, _ = listener.accept()
conn.settimeout(60)
raw = bytearray()  # every byte received, as it came over TCP


def receive():
    try:
        data = conn.recv(65536)
    except (socket.timeout, ConnectionError):
        data = b""
    raw.extend(data)
    return data


def drain():
    """Reads until the client closes."""
    while receive():
        pass


class Tls:
    """The server side of TLS over conn, through memory BIOs, so that every
    raw byte passes through receive()."""

    def __init__(self, ctx):
        self.incoming = ssl.MemoryBIO()
        self.outgoing = ssl.MemoryBIO()
        self.obj = ctx.wrap_bio(self.incoming, self.outgoing, server_side=True)

    def flush(self):
        data = self.outgoing.read()
        if data:
            conn.sendall(data)

    def pump(self):
        data = receive()
        if data:
            self.incoming.write(data)
        else:
            self.incoming.write_eof()

    def handshake(self):
        while True:
            try:
                self.obj.do_handshake()
                self.flush()
                return
            except ssl.SSLWantReadError:
                self.flush()
                self.pump()
            except ssl.SSLError:
                self.flush()  # the alert that tells the client why
                raise

    def read(self):
        """Some plaintext; b"" at the end of the stream."""
        while True:
            try:
                return self.obj.read(65536)
            except ssl.SSLWantReadError:
                self.pump()
            except (ssl.SSLZeroReturnError, ssl.SSLEOFError):
                return b""

    def write(self, data):
        self.obj.write(data)
        self.flush()

    def close_notify(self):
        try:
            self.obj.unwrap()
        except ssl.SSLWantReadError:
            pass  # ours is sent; the client's comes later or not at all
        self.flush()


def echo(tls):
    pending = bytearray()
    while True:
        start = 0
        while b"\n" not in pending[start:]:
            start = len(pending)
            data = tls.read()
            if not data:
                return
            pending.extend(data)
        end = pending.index(b"\n", start) + 1
        line = bytes(pending[:end])
        del pending[:end]
        command = line.rstrip(b"\r\n")
        if command == b"CLOSE":
            tls.close_notify()
            return
        if command == b"DROP":
            conn.shutdown(socket.SHUT_WR)
            return
        tls.write(line)


def serve_tls(legacy):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[2], sys.argv[3])
    if legacy:
        warnings.simplefilter("ignore", DeprecationWarning)  # these versions are the point
        ctx.set_ciphers("DEFAULT:@SECLEVEL=0")
        ctx.minimum_version = ssl.TLSVersion.TLSv1
        ctx.maximum_version = ssl.TLSVersion.TLSv1_1
    tls = Tls(ctx)
    try:
        tls.handshake()
    except ssl.SSLError as e:
        note("handshake failed: " + str(e.reason))
        return
    note("handshake ok")
    echo(tls)


try:
    if mode in ("echo", "legacy"):
        serve_tls(mode == "legacy")
    elif mode == "closer":
        receive()
        conn.close()
        sys.exit(0)
    elif mode == "plain":
        conn.sendall(b"220 plain service ready\r\n")
    elif mode != "silent":
        note("unknown mode " + mode)
    drain()
finally:
    note("secret seen in clear" if b"SECRET" in raw else "no secret in clear")
