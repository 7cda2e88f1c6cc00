"""The greeting arrives in two pieces: its text, then its CR LF. The client must
answer once, after the second piece."""
from scripted import serve


def script(s):
    s.send("220 Ready")
    s.quiet()
    s.send("\r\n")
    s.expect("user")
    s.send("530 Not logged in\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
