"""A one-connection FTP server that plays a script, for tests of how the client
reads replies and handles its data connection.

serve(script) listens on an ephemeral loopback port, prints the port on the
first line, accepts one connection and runs script(session). What the client
sent is printed as it arrives ("> " and the line), along with what the script
observes, so the test reads the transcript from the server's output.
"""
import socket
import sys
import time


def note(text):
    print(text, flush=True)


class Session:
    def __init__(self, conn):
        self.conn = conn
        self.pending = b""

    def send(self, text):
        self.conn.sendall(text.encode())

    def _line(self, timeout):
        self.conn.settimeout(timeout)
        while b"\n" not in self.pending:
            try:
                chunk = self.conn.recv(4096)
            except socket.timeout:
                return None
            if not chunk:
                return ""
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.rstrip(b"\r").decode(errors="replace")

    def expect(self, verb, timeout=30):
        """Waits for the command verb; returns its argument."""
        line = self._line(timeout)
        if line is None:
            note("timed out waiting for " + verb)
            sys.exit(1)
        note("> " + line)
        word, _, argument = line.partition(" ")
        if word.lower() != verb:
            note("expected " + verb)
            sys.exit(1)
        return argument

    def quiet(self, seconds=0.5):
        """The client must send nothing for a while."""
        line = self._line(seconds)
        if line is not None:
            note("> (too early) " + line)

    def wait_closed(self, timeout=60):
        """Reads until the client closes the connection."""
        line = self._line(timeout)
        while line:
            note("> " + line)
            line = self._line(timeout)
        note("closed" if line == "" else "still open")

    def connect_data(self, port_argument, source="127.0.0.1"):
        """Opens the data connection to the address of a "port" line, from source."""
        numbers = [int(n) for n in port_argument.split(",")]
        address = ".".join(str(n) for n in numbers[:4])
        data = socket.create_connection((address, numbers[4] * 256 + numbers[5]), timeout=30,
                                        source_address=(source, 0))
        return data


def foreign_knock(s, port_argument):
    """A connection to the data port from another address (127.0.0.2), which
    the client must close at once; notes what became of it."""
    foreign = s.connect_data(port_argument, source="127.0.0.2")
    foreign.settimeout(30)
    try:
        note("foreign: " + ("closed" if foreign.recv(4096) == b"" else "got data"))
    except ConnectionResetError:
        note("foreign: closed")
    except socket.timeout:
        note("foreign: still open")


def full_listener():
    """A listener on an ephemeral loopback port whose only place in the queue a
    connection of the server's own has taken, so that the client's connection
    attempts go unanswered; returns the listener and that connection."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    filler = socket.create_connection(listener.getsockname())
    return listener, filler


def read_to_end(data, timeout=30):
    """All that arrives on a data connection until the client closes it."""
    data.settimeout(timeout)
    received = b""
    try:
        while True:
            chunk = data.recv(65536)
            if not chunk:
                break
            received += chunk
    except (socket.timeout, ConnectionResetError):
        note("data connection not closed cleanly")
    return received


def log_in(s, data_command="port"):
    """The usual login up to the first "port" (or data_command, such as
    "epsv"); returns its argument."""
    s.send("220 Ready\r\n")
    s.expect("user")
    s.send("331 Password required\r\n")
    s.expect("pass")
    s.send("230 Logged in\r\n")
    s.expect("cwd")
    s.send("250 Directory changed\r\n")
    s.expect("type")
    s.send("200 Type set to A\r\n")
    return s.expect(data_command)


def serve(script):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    note(str(listener.getsockname()[1]))
    conn, _ = listener.accept()
    listener.close()
    script(Session(conn))
    time.sleep(0.2)  # let the client read the last reply before the connection goes
    conn.close()
    note("end")


def take_upload(s):
    """The usual login, then one file taken on its data connection; returns
    when the client has sent "quit"."""
    port = log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    data = s.connect_data(port)
    s.send("150 Opening data connection\r\n")
    note("data: " + read_to_end(data).decode(errors="replace"))
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
