#!/usr/bin/python3
"""A local SMTP relay whose replies come a set delay after what they answer, to stand for the
round trip to a relay service (bench/compare-relay-rtt.sh).

Each read from the client that needs an answer is one round trip: its replies leave DELAY
after the read came in, in order, all together, as they would over a line with that round
trip. Commands pipelined in one write so cost one round trip; a client that waits for each
reply pays one per command. The mail data itself needs no answer until its end.

It offers CHUNKING (RFC 3030) unless --no-chunking: "BDAT n [LAST]" takes exactly the n bytes
after its line and is answered 250; a mail ends with its LAST chunk. Replies to commands in
front of a chunk whose bytes are still coming are held until the chunk is whole, so that
MAIL, RCPT and BDAT with the data, written at once, cost one round trip however the line
splits them.

    delayed_relay.py [--delay MS] [--outdir DIR] [--no-chunking]

Prints "READY <port>" when it listens; ends when its standard input closes. Every mail
received is counted by its recipient (DIR/received, one line each, appended at once), and
after each connection ends DIR/stats holds "connections mails waits": the connections, the
mails taken and the reads the client waited for.
"""

import argparse
import asyncio
import os
import sys


class Stats:
    def __init__(self, outdir):
        self.outdir = outdir
        self.connections = 0
        self.mails = 0
        self.waits = 0
        self.chunked = 0
        self.received = open(os.path.join(outdir, "received"), "a", buffering=1)

    def write(self):
        path = os.path.join(self.outdir, "stats")
        with open(path + ".tmp", "w") as f:
            f.write("%d %d %d %d\n" % (self.connections, self.mails, self.waits, self.chunked))
        os.replace(path + ".tmp", path)


class Session:
    """The server's side of one connection: commands in, replies out."""

    def __init__(self, stats, chunking):
        self.stats = stats
        self.chunking = chunking
        self.buffer = b""
        self.held = []          # replies waiting for the chunk under way
        self.chunk_left = 0     # bytes of the chunk under way still to come
        self.chunk_last = False
        self.chunk_bad = False  # the chunk's transaction has no recipient: refused
        self.in_data = False
        self.recipients = []
        self.sender = None
        self.closing = False

    def feed(self, chunk):
        """The replies to a read (possibly none yet)."""
        self.buffer += chunk
        replies = self.held
        self.held = []
        while not self.closing:
            if self.chunk_left > 0:
                take = min(self.chunk_left, len(self.buffer))
                self.buffer = self.buffer[take:]
                self.chunk_left -= take
                if self.chunk_left > 0:
                    self.held = replies
                    return []
                replies.append(self.chunk_done())
                continue
            if self.in_data:
                end = self.buffer.find(b"\r\n.\r\n")
                if end < 0:
                    # Keep only the tail that may begin the end mark.
                    if len(self.buffer) > 4:
                        self.buffer = self.buffer[-4:]
                    break
                self.buffer = self.buffer[end + 5:]
                self.in_data = False
                self.stats.mails += 1
                for r in self.recipients:
                    self.stats.received.write(r + "\n")
                self.recipients = []
                self.sender = None
                replies.append(b"250 2.0.0 Ok: queued\r\n")
                continue
            end = self.buffer.find(b"\r\n")
            if end < 0:
                break
            line = self.buffer[:end].decode("utf-8", "replace")
            self.buffer = self.buffer[end + 2:]
            if self.chunking and line[:5].upper() == "BDAT ":
                reply = self.bdat(line)
                if reply is not None:
                    replies.append(reply)
                continue
            replies.append(self.command(line))
        return replies

    def bdat(self, line):
        """Starts a chunk; its reply when it holds no bytes, else None (chunk_done answers)."""
        words = line.split()
        if len(words) not in (2, 3) or not words[1].isdigit() or (len(words) == 3 and words[2].upper() != "LAST"):
            return b"501 5.5.4 Syntax: BDAT size [LAST]\r\n"
        self.chunk_left = int(words[1])
        self.chunk_last = len(words) == 3
        self.chunk_bad = not self.recipients
        if self.chunk_left == 0:
            return self.chunk_done()
        return None

    def chunk_done(self):
        if self.chunk_bad:
            if self.chunk_last:
                self.sender = None
                self.recipients = []
            return b"554 5.5.1 No valid recipients\r\n"
        if not self.chunk_last:
            return b"250 2.0.0 Chunk taken\r\n"
        self.stats.mails += 1
        self.stats.chunked += 1
        for r in self.recipients:
            self.stats.received.write(r + "\n")
        self.recipients = []
        self.sender = None
        return b"250 2.0.0 Ok: queued\r\n"

    def command(self, line):
        verb = line[:4].upper()
        if verb in ("EHLO", "HELO"):
            chunking = b"250-CHUNKING\r\n" if self.chunking else b""
            return (b"250-relay.local\r\n250-PIPELINING\r\n" + chunking
                    + b"250-8BITMIME\r\n250-SIZE 41943040\r\n250 SMTPUTF8\r\n")
        if verb == "MAIL":
            self.sender = line[10:].strip()
            self.recipients = []
            return b"250 2.1.0 Ok\r\n"
        if verb == "RCPT":
            if self.sender is None:
                return b"503 5.5.1 MAIL first\r\n"
            self.recipients.append(line[8:].strip().strip("<>"))
            return b"250 2.1.5 Ok\r\n"
        if verb == "DATA":
            if not self.recipients:
                return b"554 5.5.1 No valid recipients\r\n"
            self.in_data = True
            # A mail may start with its end mark's tail: look for it from the line end on.
            self.buffer = b"\r\n" + self.buffer
            return b"354 End data with <CR><LF>.<CR><LF>\r\n"
        if verb == "RSET":
            self.sender = None
            self.recipients = []
            return b"250 2.0.0 Ok\r\n"
        if verb == "NOOP":
            return b"250 2.0.0 Ok\r\n"
        if verb == "QUIT":
            self.closing = True
            return b"221 2.0.0 Bye\r\n"
        return b"502 5.5.2 Command not recognised\r\n"


async def serve(reader, writer, stats, delay, chunking):
    stats.connections += 1
    session = Session(stats, chunking)
    loop = asyncio.get_running_loop()
    # Replies leave in order, each batch `delay` after the read it answers came in.
    outgoing = asyncio.Queue()

    async def send():
        while True:
            due, data = await outgoing.get()
            if data is None:
                return
            pause = due - loop.time()
            if pause > 0:
                await asyncio.sleep(pause)
            writer.write(data)
            await writer.drain()

    sender = asyncio.create_task(send())
    stats.waits += 1  # the greeting: the connection's first round trip
    outgoing.put_nowait((loop.time() + delay, b"220 relay.local ESMTP\r\n"))
    try:
        while not session.closing:
            chunk = await reader.read(65536)
            if not chunk:
                break
            came = loop.time()
            replies = session.feed(chunk)
            if replies:
                stats.waits += 1
                outgoing.put_nowait((came + delay, b"".join(replies)))
    except (ConnectionError, asyncio.IncompleteReadError):
        pass
    outgoing.put_nowait((0, None))
    try:
        await sender
        writer.close()
        await writer.wait_closed()
    except (ConnectionError, OSError):
        pass
    stats.write()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delay", type=float, default=30.0, help="milliseconds a reply takes")
    parser.add_argument("--outdir", required=True)
    parser.add_argument("--no-chunking", action="store_true", help="do not offer CHUNKING (BDAT)")
    args = parser.parse_args()
    stats = Stats(args.outdir)
    stats.write()
    delay = args.delay / 1000.0
    server = await asyncio.start_server(lambda r, w: serve(r, w, stats, delay, not args.no_chunking), "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    loop = asyncio.get_running_loop()
    stdin_closed = loop.create_future()

    def stdin_ready():
        if not sys.stdin.buffer.read1(4096) and not stdin_closed.done():
            stdin_closed.set_result(None)

    loop.add_reader(sys.stdin.fileno(), stdin_ready)
    await stdin_closed
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
