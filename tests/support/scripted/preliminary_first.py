"""A server that sends its preliminary reply to "stor" before it connects to
the data port: the file must still go out whole, and the session go on."""
import time

from scripted import log_in, note, read_to_end, serve


def script(s):
    port = log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    s.send("150 Opening data connection\r\n")
    time.sleep(0.3)
    data = s.connect_data(port)
    note("data: " + read_to_end(data).decode(errors="replace"))
    s.send("226 Transfer complete\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
