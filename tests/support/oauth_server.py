"""An OAuth 2.0 authorization server of the tests' own on an ephemeral
loopback port (printed first), plain HTTP:

  GET  /authorize  consents at once: a redirect to redirect_uri (which must be
                   http://127.0.0.1:PORT/...) with the code and the state
  POST /token      authorization_code (the PKCE S256 verifier checked),
                   refresh_token (rotated: each use hands out a new one and
                   voids the old), the device code grant
  POST /device     a device code; its polls answer authorization_pending
                   --pending times, then slow_down once with --slow-down,
                   then the tokens

Every event is appended as a line to OUT/events: "authorize", "code ok",
"code refused ...", "refresh OLD -> NEW", "refresh refused OLD",
"device", "poll pending", "poll slow_down", "poll ok", "poll too fast",
with the seconds since start for polls.

  oauth_server.py OUT --access TOKEN [--refresh R0] [--revoked] [--pending N]
                  [--slow-down] [--interval S] [--expires S] [--email E]
"""
import argparse
import base64
import hashlib
import json
import os
import secrets
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--access", required=True)
parser.add_argument("--refresh", default="")
parser.add_argument("--revoked", action="store_true")
parser.add_argument("--pending", type=int, default=0)
parser.add_argument("--slow-down", action="store_true")
parser.add_argument("--interval", type=int, default=1)
parser.add_argument("--expires", type=int, default=3600)
parser.add_argument("--email", default="taro@example.jp")
args = parser.parse_args()

lock = threading.Lock()
started = time.monotonic()
state = {"refresh": set([args.refresh]) if args.refresh else set(), "codes": {}, "devices": {}, "n": 0}


def event(text):
    with lock:
        with open(os.path.join(args.out, "events"), "a") as f:
            f.write(text + "\n")


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def id_token():
    header = b64url(json.dumps({"alg": "none"}).encode())
    payload = b64url(json.dumps({"email": args.email}).encode())
    return header + "." + payload + "."


def new_refresh():
    with lock:
        state["n"] += 1
        token = "R%d-%s" % (state["n"], secrets.token_hex(4))
        state["refresh"].add(token)
    return token


def tokens():
    return {"access_token": args.access, "token_type": "Bearer", "expires_in": args.expires,
            "refresh_token": new_refresh(), "id_token": id_token()}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def answer(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        if url.path != "/authorize":
            self.send_error(404)
            return
        redirect = q.get("redirect_uri", "")
        if not redirect.startswith("http://127.0.0.1:") or q.get("code_challenge_method") != "S256" \
                or q.get("response_type") != "code" or not q.get("state"):
            event("authorize refused " + redirect)
            self.send_error(400)
            return
        code = secrets.token_hex(8)
        state["codes"][code] = (q["code_challenge"], redirect, q.get("client_id"))
        event("authorize")
        self.send_response(302)
        self.send_header("Location", redirect + "?" + urllib.parse.urlencode({"code": code, "state": q["state"]}))
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode()))
        if self.path == "/device":
            code = secrets.token_hex(8)
            state["devices"][code] = {"polls": 0, "last": 0.0, "interval": args.interval, "slowed": False}
            event("device")
            self.answer(200, {"device_code": code, "user_code": "WDJB-MJHT",
                              "verification_uri": "http://127.0.0.1/device", "interval": args.interval,
                              "expires_in": 600})
            return
        if self.path != "/token":
            self.send_error(404)
            return
        grant = form.get("grant_type")
        if grant == "authorization_code":
            entry = state["codes"].pop(form.get("code", ""), None)
            verifier = form.get("code_verifier", "")
            if entry is None or b64url(hashlib.sha256(verifier.encode()).digest()) != entry[0] \
                    or form.get("redirect_uri") != entry[1]:
                event("code refused")
                self.answer(400, {"error": "invalid_grant"})
                return
            event("code ok")
            self.answer(200, tokens())
        elif grant == "refresh_token":
            old = form.get("refresh_token", "")
            with lock:
                valid = old in state["refresh"] and not args.revoked
                state["refresh"].discard(old)
            if not valid:
                event("refresh refused " + old)
                self.answer(400, {"error": "invalid_grant", "error_description": "revoked"})
                return
            body = tokens()
            event("refresh %s -> %s" % (old, body["refresh_token"]))
            self.answer(200, body)
        elif grant == "urn:ietf:params:oauth:grant-type:device_code":
            device = state["devices"].get(form.get("device_code", ""))
            if device is None:
                self.answer(400, {"error": "invalid_grant"})
                return
            now = time.monotonic()
            if device["last"] and now - device["last"] < device["interval"] - 0.2:
                event("poll too fast %.2f" % (now - device["last"]))
            device["last"] = now
            device["polls"] += 1
            if device["polls"] <= args.pending:
                event("poll pending %.2f" % (now - started))
                self.answer(400, {"error": "authorization_pending"})
            elif args.slow_down and not device["slowed"]:
                device["slowed"] = True
                device["interval"] += 5
                event("poll slow_down %.2f" % (now - started))
                self.answer(400, {"error": "slow_down"})
            else:
                event("poll ok %.2f" % (now - started))
                self.answer(200, tokens())
        else:
            self.answer(400, {"error": "unsupported_grant_type"})


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
open(os.path.join(args.out, "events"), "a").close()
print(server.server_address[1], flush=True)
server.serve_forever()
