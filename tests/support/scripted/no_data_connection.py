"""A server that takes "stor" but never connects to the data port."""
from scripted import log_in, serve


def script(s):
    log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    s.wait_closed()


serve(script)
