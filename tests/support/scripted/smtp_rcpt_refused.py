"""The second "rcpt to:" is refused with 550: the client must quit at once."""
from scripted import serve
from smtp import ACCEPT, answer


def script(s):
    s.send("220 Ready\r\n")
    s.expect("helo")
    s.send("250 Hello\r\n")
    s.expect("mail")
    s.send("250 Sender OK\r\n")
    s.expect("rcpt")
    s.send("250 Recipient OK\r\n")
    s.expect("rcpt")
    s.send("550 No such user\r\n")
    answer(s, ACCEPT)


serve(script)
