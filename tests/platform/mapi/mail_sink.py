"""A local SMTP server for the tests: saves every mail it accepts into a folder.

Usage: mail_sink.py FOLDER. Listens on 127.0.0.1 at a free port and prints the port as its
first line. Each mail becomes FOLDER/<n>.eml (the bytes received) and FOLDER/<n>.json
(envelope sender and recipients). A recipient whose local part starts with "refused"
is answered with 550.
"""
import asyncio
import json
import os
import socket
import sys

from aiosmtpd.smtp import SMTP


class SaveToFolder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refused"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}, f)
        os.rename(base + ".eml.part", base + ".eml")
        return "250 Message accepted for delivery"


async def main(folder):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen()
    handler = SaveToFolder(folder)
    loop = asyncio.get_running_loop()
    await loop.create_server(lambda: SMTP(handler, decode_data=False), sock=sock)
    print(sock.getsockname()[1], flush=True)
    await asyncio.Event().wait()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
