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

N.done is written last, so a test sees a mail only once it is whole.

  smtp_server.py OUT
"""
import asyncio
import logging
import os
import sys

from aiosmtpd.smtp import SMTP

import mail_headers

out = sys.argv[1]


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
        with open(base + ".raw", "wb") as f:
            f.write(raw)
        with open(base + ".text", "w", encoding="utf-8", newline="") as f:
            f.write(text)
        with open(base + ".headers", "wb") as f:
            f.write(mail_headers.describe(raw).encode("utf-8"))
        open(base + ".done", "w").close()
        return "250 Message accepted"


async def main():
    handler = Saving()
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(handler, hostname="tavek-test"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


logging.basicConfig(level=logging.CRITICAL)
asyncio.run(main())
