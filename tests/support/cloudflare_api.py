"""A server that answers as Cloudflare's API v4 does for DNS records, over
HTTPS on an ephemeral loopback port: zones by name, records by type and name,
PATCH and POST of records; the Bearer token checked; success:false answers
with errors[].code and message.

  cloudflare_api.py CERT KEY DIR TOKEN ZONE [TYPE NAME CONTENT PROXIED]...

The records are kept in DIR/records.json (rewritten after every request), each
request is appended to DIR/requests.jsonl (method, path, authorization, body).
DIR/next, when present, holds forced answers, one a line, each used once in
order instead of a real one: "429 SECONDS", "429 DATE SECONDS" (Retry-After as
an HTTP date SECONDS from now), "429" (no Retry-After), "503 SECONDS", or
"fail STATUS CODE MESSAGE". Prints its port, then runs until it is ended.
"""
import email.utils
import json
import os
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

cert, key, work, token, zone = sys.argv[1:6]
rest = sys.argv[6:]
zone_id = "023e105f4ecef8ad9ca31a8372d0c353"
records = []
for i in range(0, len(rest), 4):
    records.append({"id": "r%d" % (len(records) + 1), "type": rest[i], "name": rest[i + 1],
                    "content": rest[i + 2], "proxied": rest[i + 3] == "1", "ttl": 1, "zone_id": zone_id})


def save():
    with open(os.path.join(work, "records.json"), "w") as f:
        json.dump(records, f)


def forced():
    path = os.path.join(work, "next")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        lines = [l for l in f.read().splitlines() if l.strip()]
    if not lines:
        return None
    with open(path, "w") as f:
        f.write("\n".join(lines[1:]))
    return lines[0].split()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def answer(self, status, document, headers=()):
        data = json.dumps(document).encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def fail(self, status, code, message, headers=()):
        self.answer(status, {"success": False, "errors": [{"code": code, "message": message}],
                             "messages": [], "result": None}, headers)

    def ok(self, result):
        self.answer(200, {"success": True, "errors": [], "messages": [], "result": result})

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        with open(os.path.join(work, "requests.jsonl"), "a") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "authorization": self.headers.get("Authorization", ""), "body": body}) + "\n")
        try:
            self.route(body)
        finally:
            save()

    def route(self, body):
        force = forced()
        if force:
            if force[0] in ("429", "503"):
                headers = []
                if len(force) == 3 and force[1] == "DATE":
                    headers = [("Retry-After", email.utils.formatdate(time.time() + int(force[2]), usegmt=True))]
                elif len(force) == 2:
                    headers = [("Retry-After", force[1])]
                return self.fail(int(force[0]), 971 if force[0] == "429" else 10000, "Please wait and consider throttling your request speed", headers)
            return self.fail(int(force[1]), int(force[2]), " ".join(force[3:]))
        if self.headers.get("Authorization") != "Bearer " + token:
            return self.fail(403, 10000, "Authentication error")
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        parts = url.path.strip("/").split("/")
        if parts[:2] != ["client", "v4"]:
            return self.fail(404, 7000, "No route for that URI")
        parts = parts[2:]
        if parts == ["zones"] and self.command == "GET":
            return self.ok([{"id": zone_id, "name": zone}] if query.get("name") == zone else [])
        if len(parts) < 3 or parts[0] != "zones" or parts[1] != zone_id or parts[2] != "dns_records":
            return self.fail(404, 7003, "Could not route to %s, perhaps your object identifier is invalid?" % url.path)
        if len(parts) == 3 and self.command == "GET":
            return self.ok([r for r in records if r["type"] == query.get("type", r["type"]) and
                            r["name"] == query.get("name", r["name"])])
        if len(parts) == 3 and self.command == "POST":
            data = json.loads(body)
            if data.get("type") not in ("A", "AAAA") or not data.get("name") or not data.get("content"):
                return self.fail(400, 9005, "Content for A record is invalid")
            record = {"id": "r%d" % (len(records) + 1), "zone_id": zone_id, "proxied": data.get("proxied", False),
                      "ttl": data.get("ttl", 1), "type": data["type"], "name": data["name"], "content": data["content"]}
            records.append(record)
            return self.ok(record)
        if len(parts) == 4 and self.command == "PATCH":
            for r in records:
                if r["id"] == parts[3]:
                    r.update(json.loads(body))
                    return self.ok(r)
            return self.fail(404, 81044, "Record does not exist.")
        return self.fail(405, 10405, "Method not allowed")

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any


save()
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
