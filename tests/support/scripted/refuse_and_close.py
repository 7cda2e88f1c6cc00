"""A server that refuses the login and hangs up at once, without waiting for
"quit"."""
from scripted import serve


def script(s):
    s.send("220 Ready\r\n")
    s.expect("user")
    s.send("530 Non-anonymous sessions must use encryption.\r\n")


serve(script)
