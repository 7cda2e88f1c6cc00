"""A server with a small receive buffer that pauses after its go-ahead for the
mail and then reads the mail slowly, in small pieces: the client's socket cannot
take the mail at once, and the whole mail must still arrive. The mail data is
written to the file named by the first argument."""
import socket
import time

from scripted import Session, note
from smtp import ACCEPT, answer, read_mail


def slowly(s):
    time.sleep(1.5)
    return read_mail(s, piece=2048, pause=0.005)


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
# Both inherited by the connection: a small window, and small segments, which
# keep the client's send buffer small too (loopback's are large otherwise).
listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
listener.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
listener.bind(("127.0.0.1", 0))
listener.listen(1)
note(str(listener.getsockname()[1]))
conn, _ = listener.accept()
listener.close()
s = Session(conn)
s.send("220 Ready\r\n")
answer(s, ACCEPT, read=slowly)
time.sleep(0.2)
conn.close()
note("end")
