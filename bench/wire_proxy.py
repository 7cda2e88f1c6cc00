"""A loopback TCP relay that times a client's replies on the wire.

The client connects to the relay instead of the server; every byte is passed
on unchanged in both directions. For each connection the relay records:

  - own: for every piece the client sends after the server has sent something,
    the time from the server's last piece before it to the client's piece: the
    client's own time between a reply and its next command (the loopback hop
    is the same for every client and far below these times);
  - server: the same the other way round, the server's time to its reply;
  - span: the time from the connection's start to its end.

Data connections (FTP's active mode) do not pass through the relay: the
server connects to the address that the client names in its PORT command.
"""
import selectors
import socket
import threading
import time


class Connection:
    def __init__(self):
        self.start = time.monotonic()
        self.end = None
        self.own = []  # seconds per reply
        self.server = []  # seconds per command, the server's time to its reply
        self.last_server = None  # time of the server's last piece not yet answered
        self.last_client = None  # time of the client's last piece not yet answered


class WireProxy:
    def __init__(self, target_port, host="127.0.0.1"):
        self.target = (host, target_port)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.connections = []
        self.lock = threading.Lock()
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ, None)
        self.wake_r, self.wake_w = socket.socketpair()
        self.selector.register(self.wake_r, selectors.EVENT_READ, "wake")
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def address(self):
        return "127.0.0.1:%d" % self.port

    def take(self):
        """The connections finished since the last call."""
        with self.lock:
            done = [c for c in self.connections if c.end is not None]
            self.connections = [c for c in self.connections if c.end is None]
        return done

    def close(self):
        self.running = False
        self.wake_w.send(b"x")
        self.thread.join(5)

    def _run(self):
        while self.running:
            for key, _ in self.selector.select(1.0):
                if key.data == "wake":
                    return
                if key.data is None:
                    self._accept()
                else:
                    self._relay(key.fileobj, *key.data)

    def _accept(self):
        client, _ = self.listener.accept()
        server = socket.create_connection(self.target)
        for s in (client, server):
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn = Connection()
        with self.lock:
            self.connections.append(conn)
        pair = {"open": 2}
        self.selector.register(client, selectors.EVENT_READ, (server, conn, True, pair))
        self.selector.register(server, selectors.EVENT_READ, (client, conn, False, pair))

    def _relay(self, source, sink, conn, from_client, pair):
        try:
            data = source.recv(65536)
        except OSError:
            data = b""
        now = time.monotonic()
        if data:
            if from_client:
                if conn.last_server is not None:
                    conn.own.append(now - conn.last_server)
                    conn.last_server = None
                conn.last_client = now
            else:
                if conn.last_client is not None:
                    conn.server.append(now - conn.last_client)
                    conn.last_client = None
                conn.last_server = now
            try:
                sink.sendall(data)
                return
            except OSError:
                pass
        # One side has ended: end both.
        for s in (source, sink):
            try:
                self.selector.unregister(s)
            except (KeyError, ValueError):
                pass
            s.close()
        with self.lock:
            conn.end = now
