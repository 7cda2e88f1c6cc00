"""A completion reply (250) to "data" instead of the go-ahead: the client must
quit without sending the mail."""
from scripted import serve
from smtp import ACCEPT, answer

REPLIES = dict(ACCEPT, data="250 Nothing to send")


def script(s):
    s.send("220 Ready\r\n")
    answer(s, REPLIES)
    s.wait_closed()


serve(script)
