"""A whole greeting of about 18 KB (300 lines), then a refused login."""
from scripted import serve


def script(s):
    s.send("".join("220-line %03d %s\r\n" % (i, "y" * 48) for i in range(300)) + "220 Ready\r\n")
    s.expect("user")
    s.send("530 Login incorrect\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
