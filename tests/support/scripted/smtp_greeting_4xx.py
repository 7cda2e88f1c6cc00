"""A class-4 greeting: the client must quit before "helo"."""
from scripted import serve
from smtp import ACCEPT, answer


def script(s):
    s.send("421 Too busy\r\n")
    answer(s, ACCEPT)


serve(script)
