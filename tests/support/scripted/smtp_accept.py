"""An SMTP server that accepts every command and the mail."""
from scripted import serve
from smtp import ACCEPT, answer


def script(s):
    s.send("220 Ready\r\n")
    answer(s, ACCEPT)


serve(script)
