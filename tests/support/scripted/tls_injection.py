"""A server that answers the command before the TLS handshake (AUTH TLS for
"ftp", STARTTLS for "smtp") and sends more in the same piece: a whole reply
("whole") or the start of one ("partial"). The client must send nothing more
and close the connection."""
import sys

from scripted import serve

PROTOCOL, INJECTION = sys.argv[1], sys.argv[2]
AFTER = "250 Injected\r\n" if INJECTION == "whole" else "25"


def script(s):
    if PROTOCOL == "ftp":
        s.send("220 Ready\r\n")
        s.expect("auth")
        s.send("234 Go ahead\r\n" + AFTER)
    else:
        s.send("220 mail.example.jp ESMTP\r\n")
        s.expect("ehlo")
        s.send("250-mail.example.jp\r\n250 STARTTLS\r\n")
        s.expect("starttls")
        s.send("220 Ready to start TLS\r\n" + AFTER)
    s.wait_closed()


serve(script)
