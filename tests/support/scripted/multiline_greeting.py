"""A multi-line greeting whose last line comes later: nothing may be sent after
the first line; the whole greeting makes one step."""
from scripted import serve


def script(s):
    s.send("220-Hello\r\n")
    s.quiet()
    s.send("220-This server is scripted\r\n220 Ready\r\n")
    s.expect("user")
    s.send("530 Not logged in\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
