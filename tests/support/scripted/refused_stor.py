"""A server that refuses "stor" without connecting to the data port."""
from scripted import log_in, serve


def script(s):
    log_in(s)
    s.send("200 Port command successful\r\n")
    s.expect("stor")
    s.send("550 Permission denied\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
