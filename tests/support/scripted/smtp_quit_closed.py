"""An SMTP server that takes the mail and closes the connection instead of
answering "quit"."""
from scripted import serve
from smtp import ACCEPT, command, read_mail


def script(s):
    s.send("220 Ready\r\n")
    while True:
        verb, _ = command(s)
        if verb is None or verb == "quit":
            return
        s.send(ACCEPT.get(verb, "500 Unknown command") + "\r\n")
        if verb == "data" and read_mail(s) is not None:
            s.send(ACCEPT["."] + "\r\n")


serve(script)
