"""A connection to the data port from another address (127.0.0.2) comes first
and must be closed at once; the server's own (127.0.0.1) is then accepted."""
import socket

from scripted import log_in, note, read_to_end, serve


def script(s):
    port = log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    foreign = s.connect_data(port, source="127.0.0.2")
    foreign.settimeout(30)
    try:
        note("foreign: " + ("closed" if foreign.recv(4096) == b"" else "got data"))
    except ConnectionResetError:
        note("foreign: closed")
    except socket.timeout:
        note("foreign: still open")
    data = s.connect_data(port)
    s.send("150 Opening data connection\r\n")
    note("data: " + read_to_end(data).decode(errors="replace"))
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
