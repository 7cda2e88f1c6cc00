"""The fault table's server: it plays a whole dialogue and breaks it at one step.

    fault_server.py DIALOGUE FAULT STEP

DIALOGUE names the dialogue (see DIALOGUES), STEP the reply (from 0, the
greeting) that FAULT replaces or changes. The server prints its port, then
takes two connections: the first gets the fault, the second (the run after
it) the whole dialogue without one. What it observes is printed: "> " and each
command, "data: N bytes" for an upload, "mail: N bytes" for mail data.

Faults:
  close      the connection closed instead of the reply
  reset      the connection reset (RST) instead of the reply
  stall      no reply; the connection stays open until the client closes it
  garbage    a line that is no reply
  refuse4    a 4xx reply        refuse5    a 5xx reply
  huge       a 1 MiB reply line with its line end
  huge_open  1 MiB without a line end, then silence
  nul        the reply with a NUL byte in its middle
  pieces     the reply in one-byte pieces
  burst      the reply twenty times in one packet
  data_kept_open   (FTP "stor") the data connection is never closed by the server
  data_back        (FTP "stor") the server sends data back on the data connection
  data_foreign     (FTP "stor") a foreign peer (127.0.0.2) connects to the data port first
  data_no_accept   (FTP "epsv", "pasv") the passive data port's queue is full: the
                   client's connection is never accepted
  slow_reader      (SMTP ".") a small receive buffer, and the mail read slowly

New dialogues (other transfer modes) are added to DIALOGUES: a list of steps,
each the verb that comes before the reply (None for the greeting), the reply,
and what the step does besides (the upload, the mail).
"""
import socket
import struct
import sys
import threading
import time

from scripted import Session, foreign_knock, full_listener, note, read_to_end
from smtp import read_mail

MIB = 1024 * 1024
KEPT_OPEN = []


def passive_listener(fault):
    """The data port of passive mode; under data_no_accept one that never
    takes the client's connection (scripted.full_listener)."""
    if fault == "data_no_accept":
        listener, filler = full_listener()
        KEPT_OPEN.append(filler)
        return listener
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    return listener


def passive_reply(reply, listener):
    port = listener.getsockname()[1]
    return reply % {"port": port, "p1": port // 256, "p2": port % 256}


def take_upload(s, fault, reply):
    """After "stor": the data connection (to the client's data port, or in
    passive mode the one the client opened to the server's), the reply that
    the transfer has begun (sent under the fault when it is one of the reply's
    shape), the file to its end; the reply that ends the transfer is the next
    step's."""
    if s.data_listener is not None:
        s.data_listener.settimeout(30)
        data, _ = s.data_listener.accept()
    else:
        port = s.port_argument
        if fault == "data_foreign":
            foreign_knock(s, port)
        data = s.connect_data(port)
    send_reply(s, reply, fault if fault in SHAPES else "none")
    if fault == "data_back":
        data.sendall(b"unexpected bytes from the server\r\n" * 2000)
    received = read_to_end(data)
    note("data: %d bytes" % len(received))
    if fault == "data_kept_open":
        KEPT_OPEN.append(data)  # never closed while the server runs
    else:
        data.close()


def take_mail(s, fault, reply):
    """After "data": the go-ahead (under the fault when it is one of the
    reply's shape), then the mail, read to its end."""
    send_reply(s, reply, fault if fault in SHAPES else "none")
    if fault == "slow_reader":
        time.sleep(1.5)
        mail = read_mail(s, piece=2048, pause=0.005)
    else:
        mail = read_mail(s)
    if mail is None:
        return False
    note("mail: %d bytes" % len(mail))
    return True


# Faults that change only the shape in which a reply arrives; the dialogue goes on.
SHAPES = ("none", "pieces", "burst", "nul")
# Faults of the data connection or the mail data, at the step that carries it.
DATA_FAULTS = ("data_kept_open", "data_back", "data_foreign", "slow_reader")

FTP_LOGIN = [
    (None, "220 Ready", None),
    ("user", "331 Password required", None),
    ("pass", "230 Logged in", None),
    ("cwd", "250 Directory changed", None),
    ("type", "200 Type set to A", None),
]
FTP_UPLOAD = [
    ("stor", "150 Opening data connection", "upload"),
    (None, "226 Transfer complete", None),
    ("quit", "221 Bye", None),
]


# Each step: (the verb before the reply, the reply, what the step does after
# its command: None, "upload" (the reply goes out once the data connection is
# up), "listen" (passive mode: the reply names the data port, filled in with
# %(port)d or %(p1)d,%(p2)d) or "mail" (the reply is the go-ahead; the mail is
# read after it).
DIALOGUES = {
    "ftp": FTP_LOGIN + [("port", "200 Port command successful", None)] + FTP_UPLOAD,
    "ftp_epsv": FTP_LOGIN + [
        ("epsv", "229 Entering Extended Passive Mode (|||%(port)d|)", "listen"),
    ] + FTP_UPLOAD,
    "ftp_pasv": FTP_LOGIN + [
        ("epsv", "500 EPSV not understood", None),
        ("pasv", "227 Entering Passive Mode (127,0,0,1,%(p1)d,%(p2)d)", "listen"),
    ] + FTP_UPLOAD,
    "smtp": [
        (None, "220 Ready", None),
        ("helo", "250 Hello", None),
        ("mail", "250 Sender OK", None),
        ("rcpt", "250 Recipient OK", None),
        ("data", "354 Send the mail", "mail"),
        (None, "250 Queued", None),
        ("quit", "221 Bye", None),
    ],
}


def faulted(reply, fault):
    """The bytes that go out for reply under fault (one of the reply faults)."""
    line = (reply + "\r\n").encode()
    if fault == "garbage":
        return b"this is no reply at all\r\n"
    if fault == "refuse4":
        return b"450 Not now, try again later\r\n"
    if fault == "refuse5":
        return b"550 Refused\r\n"
    if fault == "huge":
        return line[:4] + b"x" * MIB + b"\r\n"
    if fault == "huge_open":
        return line[:4] + b"x" * MIB
    if fault == "nul":
        return line[:6] + b"\0" + line[6:]
    if fault == "burst":
        return line * 20
    return line


def send_reply(s, reply, fault):
    """Sends the step's reply under fault; False when the connection can carry
    no more of the dialogue."""
    if fault == "close":
        s.conn.shutdown(socket.SHUT_RDWR)
        return False
    if fault == "reset":
        s.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        s.conn.close()
        return False
    if fault == "stall":
        s.wait_closed()
        return False
    data = faulted(reply, fault)
    if fault == "pieces":
        s.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        for i in range(len(data)):
            s.conn.sendall(data[i:i + 1])
            time.sleep(0.01)
    else:
        s.conn.sendall(data)
    if fault == "huge_open":
        s.wait_closed()
        return False
    return True


def after_refusal(s):
    """What the client may still send after a reply it cannot go on with:
    "quit" is answered, anything else refused, until the client closes."""
    while True:
        line = s._line(30)
        if not line:
            note("closed" if line == "" else "timed out")
            return
        note("> " + line)
        if line.split(" ", 1)[0].lower() == "quit":
            s.send("221 Bye\r\n")
            s.wait_closed(10)
            return
        s.send("503 Bad sequence of commands\r\n")


def play(conn, dialogue, fault, step):
    s = Session(conn)
    s.data_listener = None
    for index, (verb, reply, action) in enumerate(dialogue):
        if verb is not None:
            argument = s._line(30)
            if not argument:
                note("closed" if argument == "" else "timed out waiting for " + verb)
                return
            note("> " + argument)
            word, _, rest = argument.partition(" ")
            if word.lower() == "quit" and verb != "quit":
                s.send("221 Bye\r\n")
                return
            if word.lower() != verb:
                note("expected " + verb)
                return
            if verb == "port":
                s.port_argument = rest
        this_fault = fault if index == step else "none"
        if action == "listen":
            s.data_listener = passive_listener(this_fault)
            reply = passive_reply(reply, s.data_listener)
            if this_fault == "data_no_accept":
                send_reply(s, reply, "none")
                s.wait_closed()
                return
            action = None
        if action is not None and (this_fault in SHAPES or this_fault in DATA_FAULTS):
            done = (take_upload if action == "upload" else take_mail)(s, this_fault, reply)
            if done is False:
                return
            continue
        if not send_reply(s, reply, this_fault):
            return
        if this_fault not in SHAPES and verb != "quit":
            after_refusal(s)
            return
    s.wait_closed(10)


def serve_connection(conn, dialogue, fault, step, done):
    try:
        play(conn, dialogue, fault, step)
    except (ConnectionError, BrokenPipeError, OSError) as e:
        note("connection error: %s" % e)
    finally:
        time.sleep(0.2)  # let the client read the last reply before the connection goes
        try:
            conn.close()
        except OSError:
            pass
        done.set()


def main():
    name, fault, step = sys.argv[1], sys.argv[2], int(sys.argv[3])
    dialogue = DIALOGUES[name]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if fault == "slow_reader":
        # Inherited by the connection: a small window and small segments keep
        # the client's send buffer small too.
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        listener.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
    listener.bind(("127.0.0.1", 0))
    listener.listen(2)
    note(str(listener.getsockname()[1]))
    threads = []
    for run, run_fault in enumerate((fault, "none")):
        conn, _ = listener.accept()
        note("connection %d" % (run + 1))
        done = threading.Event()
        t = threading.Thread(target=serve_connection, args=(conn, dialogue, run_fault, step, done), daemon=True)
        t.start()
        threads.append(t)
    for t in threads:
        t.join(60)
    listener.close()
    note("end")


main()
