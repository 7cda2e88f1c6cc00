"""A server that accepts the connection and never answers."""
from scripted import serve


def script(s):
    s.wait_closed()


serve(script)
