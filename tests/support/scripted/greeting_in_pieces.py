"""A greeting whose lines arrive one by one, the inner one beginning with a
blank (as some servers write them): the client must wait for the last line,
"220 " and its text, before it sends "user"."""
from scripted import serve


def script(s):
    s.send("220-Welcome to the scripted server\r\n")
    s.quiet(0.3)
    s.send(" This line belongs to the greeting too\r\n")
    s.quiet(0.3)
    s.send("220 Ready\r\n")
    s.expect("user")
    s.send("530 Login incorrect\r\n")
    s.expect("quit")
    s.send("221 Bye\r\n")


serve(script)
