"""A server whose greeting is one line of 256 KiB that never ends."""
from scripted import serve


def script(s):
    s.send("220 " + "x" * (256 * 1024))
    s.wait_closed()


serve(script)
