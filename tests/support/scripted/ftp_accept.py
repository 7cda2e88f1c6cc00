"""A server that takes the file and answers "quit", as most servers do."""
from scripted import serve, take_upload


def script(s):
    take_upload(s)
    s.send("221 Goodbye\r\n")


serve(script)
