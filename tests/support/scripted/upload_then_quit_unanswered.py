"""A server that takes the file and never answers "quit"; it waits until the
client closes the connection."""
from scripted import serve, take_upload


def script(s):
    take_upload(s)
    s.wait_closed()


serve(script)
