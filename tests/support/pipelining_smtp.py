"""A one-connection SMTP server for the pipelined envelope, on an ephemeral
loopback port (printed first). It greets, offers STARTTLS and, with --offer,
PIPELINING; after the handshake it expects the envelope. What it observes is
printed, one note a line:

  "envelope in one piece"  mail from and all --recipients rcpt lines arrived
                           before it answered any of them
  "> LINE"                 each command line, as it arrived
  "(too early) LINE"       a command that came before the reply to the last
                           one (without --offer the client must wait)
  "quit with the mail"     "quit" arrived together with the mail's end
  "closed"                 the client closed the connection

--refuse N refuses the N-th recipient (from 1) with 550; --pieces sends the
replies a few bytes at a time, otherwise all the envelope's replies go in one
write (and the mail's 250 with quit's 221).

  pipelining_smtp.py --cert C --key K --recipients N [--offer] [--refuse N] [--pieces]
"""
import argparse
import socket
import ssl
import time

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--recipients", type=int, required=True)
parser.add_argument("--offer", action="store_true")
parser.add_argument("--refuse", type=int, default=0)
parser.add_argument("--pieces", action="store_true")
args = parser.parse_args()


def note(text):
    print(text, flush=True)


class Conn:
    def __init__(self, sock):
        self.sock = sock
        self.pending = b""

    def line(self, timeout=30):
        self.sock.settimeout(timeout)
        while b"\n" not in self.pending:
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                return None
            except (ConnectionResetError, ssl.SSLError):
                return ""
            if not chunk:
                return ""
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.rstrip(b"\r").decode(errors="replace")

    def has_more(self, seconds):
        """Whether another line arrives within seconds (kept for line())."""
        self.sock.settimeout(seconds)
        if b"\n" in self.pending:
            return True
        try:
            chunk = self.sock.recv(65536)
        except socket.timeout:
            return False
        self.pending += chunk
        return bool(chunk)

    def send(self, text):
        data = text.encode()
        if not args.pieces:
            self.sock.sendall(data)
            return
        for i in range(0, len(data), 5):
            self.sock.sendall(data[i:i + 5])
            time.sleep(0.002)


def answer_each(c, first):
    """One reply per command, noting a command that came too early."""
    line = first
    index = 0
    while line and not line.lower().startswith("data"):
        note("> " + line)
        if c.has_more(0.3):
            note("(too early) " + c.pending.decode(errors="replace").split("\r\n")[0])
        if line.lower().startswith("rcpt"):
            index += 1
            if index == args.refuse:
                c.send("550 No such user\r\n")
                line = c.line()
                note("> " + (line or "(none)"))
                return None
        c.send("250 OK\r\n")
        line = c.line()
    return line


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    note(str(listener.getsockname()[1]))
    sock, _ = listener.accept()
    listener.close()
    c = Conn(sock)
    c.sock.sendall(b"220 mail.example.jp ESMTP\r\n")
    c.line()
    c.sock.sendall(b"250-mail.example.jp\r\n250 STARTTLS\r\n")
    c.line()
    c.sock.sendall(b"220 Go ahead\r\n")
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    c.sock = context.wrap_socket(c.sock, server_side=True)
    c.line()
    c.sock.sendall(("250-mail.example.jp\r\n" + ("250-PIPELINING\r\n" if args.offer else "") +
                    "250 8BITMIME\r\n").encode())
    first = c.line()
    if args.offer:
        lines = [first]
        while len(lines) < args.recipients + 1:
            line = c.line(timeout=5)
            if not line:
                note("envelope not in one piece")
                return
            lines.append(line)
        note("envelope in one piece")
        for line in lines:
            note("> " + line)
        replies = "250 Sender OK\r\n"
        refused = False
        for i in range(1, args.recipients + 1):
            if i == args.refuse:
                replies += "550 No such user\r\n"
                refused = True
            else:
                replies += "250 Recipient OK\r\n"
        c.send(replies)
        line = c.line()
        note("> " + (line or "(none)"))
        if refused:
            c.sock.sendall(b"221 Bye\r\n")
            line = c.line(timeout=5)
            note("closed" if line == "" else "> " + str(line))
            return
    else:
        line = answer_each(c, first)
        if line is None:
            c.sock.sendall(b"221 Bye\r\n")
            line = c.line(timeout=5)
            note("closed" if line == "" else "> " + str(line))
            return
        note("> " + line)
    c.sock.sendall(b"354 Go ahead\r\n")
    c.sock.settimeout(30)
    while b"\r\n.\r\n" not in c.pending:
        chunk = c.sock.recv(65536)
        if not chunk:
            note("mail cut off")
            return
        c.pending += chunk
    c.pending = c.pending.split(b"\r\n.\r\n", 1)[1]
    quit_with_mail = c.pending.lower().startswith(b"quit")
    if quit_with_mail:
        note("quit with the mail")
    if args.offer:
        c.send("250 Mail accepted\r\n221 Bye\r\n")
        line = c.line()
        note("> " + (line or "(none)"))
    else:
        c.send("250 Mail accepted\r\n")
        line = c.line()
        note("> " + (line or "(none)"))
        c.send("221 Bye\r\n")
    line = c.line(timeout=5)
    note("closed" if line == "" else "still open")


main()
