"""Two replies in one piece are one reply whose class is the first one's: the
client answers the greeting with "user" only, and goes on with "pass"."""
from scripted import serve


def script(s):
    s.send("220 Ready\r\n530 Go away\r\n")
    s.expect("user")
    s.send("331 Password required\r\n")
    s.expect("pass")
    s.send("530 Login incorrect\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
