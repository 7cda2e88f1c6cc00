"""A real SMTP server (aiosmtpd) on an ephemeral loopback port for one test.

Prints its port on the first line, then serves until it is terminated. Every
mail it accepts is saved in the directory OUT under its number N (from 1):

  N.helo  the argument of "helo"
  N.from  the envelope sender
  N.rcpt  the envelope recipients, one a line
  N.raw   the mail data as it arrived (the server has undone the doubled
          periods), line ends included
  N.text  N.raw decoded with Python's iso2022_jp codec, written as UTF-8, or
          "undecodable: " and the reason
  N.headers  N.raw's header fields as the email package decodes them
          (mail_headers.py)

  N.auth  the login name the session authenticated with (empty: none)
  N.tls   "yes" when the session was encrypted, "no" otherwise
  N.mech  the login mechanism (empty: none)

N.done is written last, so a test sees a mail only once it is whole. Each
connection's start and end (monotonic seconds) are appended to OUT/sessions.

  smtp_server.py OUT [--cert CERT --key KEY] [--require-starttls] [--implicit] [--ipv6]
                     [--auth USER:PASSWORD [--exclude MECHANISM]...]
                     [--bearer USER:TOKEN] [--pipelining] [--listen ADDRESS]

With a certificate the server offers STARTTLS (--require-starttls: and refuses
everything else before it), or speaks TLS from the start (--implicit). With
--auth it offers AUTH (inside TLS only, unless there is no certificate) and
accepts that one login. With --bearer it offers OAUTHBEARER and XOAUTH2 (the
same rules) and accepts that user with that access token; another token gets
the error report of RFC 7628 (a 334 challenge of base64 JSON), and after the
client's answer to it a 535. --pipelining offers PIPELINING.
"""
import argparse
import asyncio
import base64
import json
import logging
import os
import ssl
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

import mail_headers

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--require-starttls", action="store_true")
parser.add_argument("--implicit", action="store_true")
parser.add_argument("--auth")
parser.add_argument("--exclude", action="append", default=[])
parser.add_argument("--ipv6", action="store_true")
parser.add_argument("--bearer")
parser.add_argument("--pipelining", action="store_true")
parser.add_argument("--listen", help="the address to listen on (a benchmark's namespace)")
args = parser.parse_args()
out = args.out


class Saving:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(out, str(self.count))
        raw = envelope.original_content
        try:
            text = raw.decode("iso2022_jp")
        except UnicodeDecodeError as e:
            text = "undecodable: " + str(e)
        with open(base + ".helo", "w") as f:
            f.write(session.host_name or "")
        with open(base + ".from", "w") as f:
            f.write(envelope.mail_from)
        with open(base + ".rcpt", "w") as f:
            f.write("".join(r + "\n" for r in envelope.rcpt_tos))
        with open(base + ".auth", "w") as f:
            f.write(session.auth_data.decode() if session.authenticated else "")
        with open(base + ".mech", "w") as f:
            f.write(getattr(session, "tavek_mechanism", "") if session.authenticated else "")
        with open(base + ".tls", "w") as f:
            encrypted = session.ssl or server.transport.get_extra_info("ssl_object") is not None
            f.write("yes" if encrypted else "no")
        with open(base + ".raw", "wb") as f:
            f.write(raw)
        with open(base + ".text", "w", encoding="utf-8", newline="") as f:
            f.write(text)
        with open(base + ".headers", "wb") as f:
            f.write(mail_headers.describe(raw).encode("utf-8"))
        open(base + ".done", "w").close()
        return "250 Message accepted"

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if args.pipelining:
            responses.insert(1, "250-PIPELINING")
        return responses


def bearer_fields(mechanism, message):
    """The user and the token of an initial response."""
    fields = message.split(b"\x01")
    user = None
    if mechanism == "OAUTHBEARER":
        header = fields[0].split(b",")
        for part in header:
            if part.startswith(b"a="):
                user = part[2:].replace(b"=2C", b",").replace(b"=3D", b"=")
    token = None
    for field in fields:
        if field.startswith(b"user="):
            user = field[5:]
        if field.startswith(b"auth=Bearer "):
            token = field[len(b"auth=Bearer "):]
    return user, token


async def bearer_login(mechanism, server, arguments):
    expected_user, _, expected_token = args.bearer.partition(":")
    if len(arguments) < 2:
        return AuthResult(success=False, handled=False, message="501 5.5.2 Initial response expected")
    try:
        message = base64.b64decode(arguments[1], validate=True)
    except Exception:
        return AuthResult(success=False, handled=False, message="501 5.5.2 Can't decode base64")
    user, token = bearer_fields(mechanism, message)
    if user == expected_user.encode() and token == expected_token.encode():
        server.session.tavek_mechanism = mechanism
        return AuthResult(success=True, auth_data=user)
    report = json.dumps({"status": "invalid_token", "schemes": "bearer",
                         "scope": "https://mail.example.jp/"}).encode()
    await server.challenge_auth(report)
    return AuthResult(success=False, handled=False, message="535 5.7.8 Authentication credentials invalid")


class BearerSaving(Saving):
    async def auth_OAUTHBEARER(self, server, arguments):
        return await bearer_login("OAUTHBEARER", server, arguments)

    async def auth_XOAUTH2(self, server, arguments):
        return await bearer_login("XOAUTH2", server, arguments)


def authenticator(server, session, envelope, mechanism, auth_data):
    user, _, password = args.auth.partition(":")
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user.encode() and \
        auth_data.password == password.encode()
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)


class TimedSMTP(SMTP):
    """Appends each connection's start and end (monotonic seconds) to OUT/sessions."""

    def connection_made(self, transport):
        self.tavek_started = time.monotonic()
        super().connection_made(transport)

    def connection_lost(self, error):
        with open(os.path.join(out, "sessions"), "a") as f:
            f.write("%.6f %.6f\n" % (self.tavek_started, time.monotonic()))
        super().connection_lost(error)


async def main():
    handler = BearerSaving() if args.bearer else Saving()
    loop = asyncio.get_running_loop()
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    options = {"hostname": "tavek-test"}
    if context and not args.implicit:
        options["tls_context"] = context
        options["require_starttls"] = args.require_starttls
    if args.auth or args.bearer:
        if args.auth:
            options["authenticator"] = authenticator
        else:
            options["auth_exclude_mechanism"] = ["PLAIN", "LOGIN"]
        # With TLS from the start the whole connection is encrypted, which the
        # server's own TLS check does not see.
        options["auth_require_tls"] = context is not None and not args.implicit
        options["auth_exclude_mechanism"] = options.get("auth_exclude_mechanism", []) + args.exclude
    host = args.listen or ("::1" if args.ipv6 else "127.0.0.1")
    server = await loop.create_server(lambda: TimedSMTP(handler, **options), host, 0,
                                      ssl=context if args.implicit else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


logging.basicConfig(level=logging.CRITICAL)
asyncio.run(main())
