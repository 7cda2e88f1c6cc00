"""The threading HTTP server of the test servers that also run inside a test's
own network namespace: without the name lookup of HTTPServer's own bind, since
no resolver answers there."""
import http.server
import socketserver


class Server(http.server.ThreadingHTTPServer):
    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]
