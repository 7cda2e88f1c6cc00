"""A server that closes the connection instead of answering "user"."""
from scripted import serve


def script(s):
    s.send("220 Ready\r\n")
    s.expect("user")


serve(script)
