# An address echo service for one test, on 127.0.0.1: every GET is answered
# with the body given, as text/plain.
#
#   echo_server.py BODY [MODE [CERT KEY]]
#
# MODE: ok (the default), stall (accepts and never answers), status500, tls
# (as ok, over TLS with CERT and KEY). Prints its port, then runs until ended.
import http.server
import ssl
import sys
import time

from namespace_http import Server

body = sys.argv[1].encode().decode("unicode_escape").encode("latin-1")
mode = sys.argv[2] if len(sys.argv) > 2 else "ok"


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if mode == "stall":
            time.sleep(60)
            return
        self.send_response(500 if mode == "status500" else 200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


httpd = Server(("127.0.0.1", 0), Handler)
httpd.daemon_threads = True
if mode == "tls":
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
print(httpd.server_address[1], flush=True)
httpd.serve_forever()
