"""A completion reply to "stor" (instead of a preliminary one) fails the
session: the client sends no data and quits."""
from scripted import log_in, note, read_to_end, serve


def script(s):
    data = s.connect_data(log_in(s))
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")
    note("data: %d bytes" % len(read_to_end(data)))


serve(script)
