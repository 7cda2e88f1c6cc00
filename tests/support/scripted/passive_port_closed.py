"""A server whose EPSV reply names a port on which nothing listens."""
import socket

from scripted import log_in, serve


def script(s):
    log_in(s, "epsv")
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()  # the port is free again, and nothing listens on it
    s.send("229 Entering Extended Passive Mode (|||%d|)\r\n" % port)
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
