"""Helpers for the scripted SMTP servers (smtp_*.py), which run on scripted.serve
and print what the client sent: each command line as "> " and the line, and
"mail" once the mail data has arrived whole. With a file name as the first
argument the mail data is also written there, as it arrived.
"""
import socket
import sys
import time

from scripted import note

END_OF_DATA = b"\r\n.\r\n"


def read_mail(s, timeout=30, piece=65536, pause=0.0):
    """The mail data up to and including the line "." CR LF, read piece bytes at
    a time with a pause after each; None when the client stops sending first."""
    s.conn.settimeout(timeout)
    data, s.pending = s.pending, b""
    while END_OF_DATA not in data:
        try:
            chunk = s.conn.recv(piece)
        except socket.timeout:
            note("mail: timed out after %d bytes" % len(data))
            return None
        if not chunk:
            note("mail: closed after %d bytes" % len(data))
            return None
        data += chunk
        if pause:
            time.sleep(pause)
    end = data.index(END_OF_DATA) + len(END_OF_DATA)
    data, s.pending = data[:end], data[end:]
    note("mail")
    if len(sys.argv) > 1:
        with open(sys.argv[1], "wb") as f:
            f.write(data)
    return data


def command(s, timeout=30):
    """The next command line, noted, as (verb in lower case, line); (None, None)
    when the client closes the connection or sends nothing for timeout seconds."""
    line = s._line(timeout)
    if line is None:
        note("timed out")
        return None, None
    if line == "":
        note("closed")
        return None, None
    note("> " + line)
    return line.split(" ", 1)[0].lower(), line


def answer(s, replies, read=read_mail, pauses=None):
    """Answers each command by its verb from replies until "quit" (or the end of
    the connection); after a 3xx reply to "data" the mail is read with read and
    answered with replies["."]. A verb (or ".") whose reply is None gets none,
    and the server waits for the client to close. pauses holds the seconds to
    wait before answering a verb."""
    while True:
        verb, _ = command(s)
        if verb is None:
            return
        reply = replies.get(verb, "500 Unknown command")
        if reply is None:
            s.wait_closed()
            return
        time.sleep((pauses or {}).get(verb, 0))
        s.send(reply + "\r\n")
        if verb == "quit":
            return
        if verb == "data" and reply.startswith("3"):
            if read(s) is None:
                return
            reply = replies.get(".")
            if reply is None:
                s.wait_closed()
                return
            s.send(reply + "\r\n")


# The replies of a server that accepts everything; "." is the reply to the mail
# data.
ACCEPT = {
    "helo": "250 Hello",
    "mail": "250 Sender OK",
    "rcpt": "250 Recipient OK",
    "data": "354 Send the mail",
    ".": "250 Queued",
    "quit": "221 Bye",
}
