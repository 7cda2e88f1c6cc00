"""Each "rcpt to:" is answered after a pause, in which a test can change the
recipient list."""
from scripted import serve
from smtp import ACCEPT, answer


def script(s):
    s.send("220 Ready\r\n")
    answer(s, ACCEPT, pauses={"rcpt": 0.5})


serve(script)
