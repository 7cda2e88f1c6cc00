"""A server whose EPSV reply names a port that never takes the connection:
its listener's queue is full, so the client's connection attempts go
unanswered."""
import socket

from scripted import log_in, serve


def script(s):
    log_in(s, "epsv")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    filler = socket.create_connection(listener.getsockname())  # takes the only place in the queue
    s.send("229 Entering Extended Passive Mode (|||%d|)\r\n" % listener.getsockname()[1])
    s.wait_closed()
    filler.close()
    listener.close()


serve(script)
