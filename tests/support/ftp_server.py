"""A real FTP server (pyftpdlib) on an ephemeral loopback port for one test.

Prints its port on the first line, then serves until it is terminated. Every
command it receives is appended, as its verb in lower case, to the commands
file, so a test can check what the client sent without the client's own log.

  ftp_server.py HOME COMMANDS USER PASSWORD [options]

Options:
  --no-password       "user" alone logs in (a 230 reply), as some servers do
                      for accounts without a password
  --ipv6              listens on ::1 instead of 127.0.0.1
  --cert C --key K    FTPS with that certificate: "AUTH TLS", then the data
                      connections as "PROT" asks (pyftpdlib's TLS handler)
  --implicit          with --cert: TLS from the first byte, the greeting after it
  --require-reuse     with --cert: a protected data connection that does not
                      resume the control connection's TLS session is refused
                      (522), as vsftpd does by default
  --no-epsv           "EPSV" is answered 502, as by a server that lacks it
  --pasv-address A    the "PASV" reply names address A (its data port stays
                      on the server's own address)
  --events FILE       appends "data tls resumed" or "data tls new" for each
                      protected data connection
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, commands, user, password = sys.argv[1:5]
options = sys.argv[5:]


def option(name):
    return name in options


def value(name):
    return options[options.index(name) + 1] if name in options else None


def note(text):
    events = value("--events")
    if events:
        with open(events, "a") as f:
            f.write(text + "\n")


base = FTPHandler
if value("--cert"):
    from OpenSSL._util import lib
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class CheckingDTPHandler(TLS_DTPHandler):
        def handle_ssl_established(self):
            reused = bool(lib.SSL_session_reused(self.socket._ssl))
            note("data tls resumed" if reused else "data tls new")
            if option("--require-reuse") and not reused:
                self.cmd_channel.respond("522 SSL connection failed: session reuse required")
                self.close()

    TLS_FTPHandler.certfile = value("--cert")
    TLS_FTPHandler.keyfile = value("--key")
    TLS_FTPHandler.dtp_handler = CheckingDTPHandler
    base = TLS_FTPHandler


class RecordingHandler(base):
    auth_failed_timeout = 0  # answer a wrong password at once

    def pre_process_command(self, line, cmd, arg):
        with open(commands, "a") as f:
            f.write(cmd.lower() + "\n")
        super().pre_process_command(line, cmd, arg)

    def ftp_USER(self, line):
        if option("--no-password") and line == user and not self.authenticated:
            self.username = line
            self.handle_auth_success(home, "", "Logged in without a password.")
            return
        super().ftp_USER(line)

    def ftp_EPSV(self, line):
        if option("--no-epsv"):
            self.respond("502 Command not implemented.")
            return
        super().ftp_EPSV(line)

    if option("--implicit"):
        def handle(self):
            self.secure_connection(self.ssl_context)

        def handle_ssl_established(self):
            base.handle(self)


logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")
RecordingHandler.authorizer = authorizer
if value("--pasv-address"):
    RecordingHandler.masquerade_address = value("--pasv-address")
server = FTPServer(("::1" if option("--ipv6") else "127.0.0.1", 0), RecordingHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
