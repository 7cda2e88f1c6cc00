"""A real FTP server (pyftpdlib) on an ephemeral loopback port for one test.

Prints its port on the first line, then serves until it is terminated. Every
command it receives is appended, as its verb in lower case, to the commands
file, so a test can check what the client sent without the client's own log.

  ftp_server.py HOME COMMANDS USER PASSWORD [--no-password]

With --no-password the user is logged in by "user" alone (a 230 reply), as some
servers do for accounts without a password.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, commands, user, password = sys.argv[1:5]
no_password = "--no-password" in sys.argv[5:]


class RecordingHandler(FTPHandler):
    auth_failed_timeout = 0  # answer a wrong password at once

    def pre_process_command(self, line, cmd, arg):
        with open(commands, "a") as f:
            f.write(cmd.lower() + "\n")
        super().pre_process_command(line, cmd, arg)

    def ftp_USER(self, line):
        if no_password and line == user and not self.authenticated:
            self.username = line
            self.handle_auth_success(home, "", "Logged in without a password.")
            return
        super().ftp_USER(line)


logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")
RecordingHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), RecordingHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
