"""The mail is read but never answered: the client's time-out must end it."""
from scripted import serve
from smtp import ACCEPT, answer


def script(s):
    s.send("220 Ready\r\n")
    answer(s, dict(ACCEPT, **{".": None}))


serve(script)
