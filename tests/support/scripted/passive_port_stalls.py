"""A server whose EPSV reply names a port that never takes the connection:
its listener's queue is full, so the client's connection attempts go
unanswered."""
from scripted import full_listener, log_in, serve


def script(s):
    log_in(s, "epsv")
    listener, filler = full_listener()
    s.send("229 Entering Extended Passive Mode (|||%d|)\r\n" % listener.getsockname()[1])
    s.wait_closed()
    filler.close()
    listener.close()


serve(script)
