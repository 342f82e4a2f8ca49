#!/usr/bin/env python3
"""Large answers on 127.0.0.1, for the memory benchmarks.

/big?mb=N&i=K   a page of N MiB (a link, then filler), with its Content-Length
/hub?n=N&mb=M   a page that links N pages of M MiB
/many?n=N       a page of N distinct e-mail links (rows that are never requested)
/tags?mb=N      N MiB of tags that never close ("<a <b <base "), then a link
/deep?mb=N      N MiB of nested <div> elements, then a link
Prints the port as one line, then serves until its standard input closes.
"""
import http.server
import socket
import time
from urllib.parse import urlsplit, parse_qs

from benchserve import send_body, serve


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        # headers and body go out in two writes: without this, a kept-alive connection waits for the
        # client's delayed acknowledgement between them (40 ms a page)
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def do_GET(self):
        url = urlsplit(self.path)
        q = parse_qs(url.query)
        if url.path == "/big":
            size = int(q.get("mb", ["64"])[0]) << 20
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            block = (b"<a href='/b'>" + b"x" * 4083) * 256  # 1 MiB
            sent = 0
            try:
                while sent < size:
                    piece = block[: min(len(block), size - sent)]
                    self.wfile.write(piece)
                    sent += len(piece)
            except OSError:
                pass
            return
        if url.path in ("/tags", "/deep"):
            size = int(q.get("mb", ["50"])[0]) << 20
            unit = b"<a <b <base " if url.path == "/tags" else b"<div>"
            body = unit * (size // len(unit)) + b"><a href='/after'>after</a>"
            send_body(self, 200, body)
            return
        if url.path == "/quadratic":
            # "<base " over and over with one ">" at the end: once quadratic in a marker search
            body = b"<html>" + b"<base " * (int(q.get("kb", ["1200"])[0]) * 1024 // 6) + b"><a href='/after'>after</a>"
            send_body(self, 200, body)
            return
        if url.path == "/trickle":
            # a byte a second for ever: only a time limit ends it
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            return
        if url.path.startswith("/endless/"):
            # every page links two pages nobody has seen: a site without end
            n = int(url.path.rsplit("/", 1)[1] or 0)
            body = f"<a href='/endless/{2 * n + 1}'>a</a> <a href='/endless/{2 * n + 2}'>b</a>".encode()
            send_body(self, 200, body)
            return
        if url.path == "/mixed":
            # many fast pages and one that trickles among them
            n = int(q.get("n", ["200"])[0])
            body = "".join(f'<a href="/small?i={i}">{i}</a>\n' for i in range(n)).encode()
            body = body.replace(b'/small?i=5"', b'/trickle"')
            send_body(self, 200, body)
            return
        if url.path == "/hub":
            n, mb = int(q.get("n", ["32"])[0]), int(q.get("mb", ["64"])[0])
            body = "".join(f'<a href="/big?mb={mb}&amp;i={i}">{i}</a>\n' for i in range(n)).encode()
        elif url.path == "/many":
            n = int(q.get("n", ["1000000"])[0])
            body = "".join(f'<a href="mailto:user{i}@example.com">{i}</a>\n' for i in range(n)).encode()
        else:
            body = b"small"
        send_body(self, 200, body)

    def log_message(self, *args):
        pass


def main():
    serve(Handler)


if __name__ == "__main__":
    main()
