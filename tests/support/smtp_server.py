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

N.done is written last, so a test sees a mail only once it is whole.

  smtp_server.py OUT [--cert CERT --key KEY] [--require-starttls] [--implicit] [--ipv6]
                     [--auth USER:PASSWORD [--exclude MECHANISM]...]

With a certificate the server offers STARTTLS (--require-starttls: and refuses
everything else before it), or speaks TLS from the start (--implicit). With
--auth it offers AUTH (inside TLS only, unless there is no certificate) and
accepts that one login.
"""
import argparse
import asyncio
import logging
import os
import ssl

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


def authenticator(server, session, envelope, mechanism, auth_data):
    user, _, password = args.auth.partition(":")
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user.encode() and \
        auth_data.password == password.encode()
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)


async def main():
    handler = Saving()
    loop = asyncio.get_running_loop()
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    options = {"hostname": "tavek-test"}
    if context and not args.implicit:
        options["tls_context"] = context
        options["require_starttls"] = args.require_starttls
    if args.auth:
        options["authenticator"] = authenticator
        # With TLS from the start the whole connection is encrypted, which the
        # server's own TLS check does not see.
        options["auth_require_tls"] = context is not None and not args.implicit
        options["auth_exclude_mechanism"] = args.exclude
    server = await loop.create_server(lambda: SMTP(handler, **options), "::1" if args.ipv6 else "127.0.0.1", 0,
                                      ssl=context if args.implicit else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


logging.basicConfig(level=logging.CRITICAL)
asyncio.run(main())
