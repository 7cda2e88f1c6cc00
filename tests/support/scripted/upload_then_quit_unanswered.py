"""A server that takes the file and never answers "quit"; it waits until the
client closes the connection."""
from scripted import log_in, note, read_to_end, serve


def script(s):
    port = log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    data = s.connect_data(port)
    s.send("150 Opening data connection\r\n")
    note("data: " + read_to_end(data).decode(errors="replace"))
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
    s.wait_closed()


serve(script)
