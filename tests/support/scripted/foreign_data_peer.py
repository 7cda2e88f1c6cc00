"""A connection to the data port from another address (127.0.0.2) comes first
and must be closed at once; the server's own (127.0.0.1) is then accepted."""
from scripted import foreign_knock, log_in, note, read_to_end, serve


def script(s):
    port = log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    foreign_knock(s, port)
    data = s.connect_data(port)
    s.send("150 Opening data connection\r\n")
    note("data: " + read_to_end(data).decode(errors="replace"))
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
