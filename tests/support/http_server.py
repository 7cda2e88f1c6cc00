"""An HTTP or HTTPS server on an ephemeral loopback port that records the
requests it gets and answers them as the test says, in order.

  http_server.py [--keep-alive] [--tls CERT KEY] ANSWER...

ANSWER is STATUS:BODY (the body as text/plain; STATUS may be followed by
";NAME=VALUE" headers, the value percent-encoded), "stall" (no answer for 5 s,
then the connection is closed), "redirect:LOCATION" (302), "raw:BYTES" (BYTES,
with Python's backslash escapes, as the whole answer, and 0.3 s later the
connection is closed, so that the close comes on its own) or "rawpad:N:BYTES"
(the same with N bytes "x" after BYTES). Prints its port on
the first line, then one JSON line per request: method, path, headers (names in
lower case) and body. Each connection takes one request and is closed, or with
--keep-alive as many as the client sends on it (until 5 s without one). Exits
after as many connections as there are answers.
"""
import json
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

args = sys.argv[1:]
keep_alive = bool(args) and args[0] == "--keep-alive"
if keep_alive:
    args = args[1:]
context = None
if args and args[0] == "--tls":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args[1], args[2])
    args = args[3:]
answers = list(args)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 5

    def log_message(self, *_):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        print(json.dumps({"method": self.command, "path": self.path,
                          "headers": {k.lower(): v for k, v in self.headers.items()},
                          "body": body}), flush=True)
        answer = answers.pop(0) if answers else "500:no answer left"
        # One request per connection unless kept alive.
        self.close_connection = not keep_alive
        if answer == "stall":
            time.sleep(5)
            return
        if answer.startswith("raw:") or answer.startswith("rawpad:"):
            pad = 0
            if answer.startswith("rawpad:"):
                count, _, answer = answer[len("rawpad:"):].partition(":")
                pad = int(count)
            else:
                answer = answer[len("raw:"):]
            self.wfile.write(answer.encode("latin-1").decode("unicode_escape").encode("latin-1") + b"x" * pad)
            self.wfile.flush()
            time.sleep(0.3)
            return
        if answer.startswith("redirect:"):
            self.send_response(302)
            self.send_header("Location", answer[len("redirect:"):])
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            return
        status, _, text = answer.partition(":")
        status, *extra = status.split(";")
        data = text.encode("utf-8")
        self.send_response(int(status))
        for header in extra:
            name, _, value = header.partition("=")
            self.send_header(name, urllib.parse.unquote(value))
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        if not keep_alive:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any


server = HTTPServer(("127.0.0.1", 0), Handler)
if context is not None:
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.timeout = 60
total = len(answers)
for _ in range(total):
    server.handle_request()
server.server_close()
