#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 with keep-alive, for the real-site benchmark.

Prints the port as one line, then serves until its standard input closes. --log FILE appends the path
of every request. Folders are answered with their index.html, as a web server does. Files named
*.html.gz are sent as the HTML they hold (text/html, unpacked), as a browser shows them from disk.
"""
import argparse
import functools
import gzip
import http.server
import io
import threading

from benchserve import serve


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--log", default=None)
    args = parser.parse_args()
    log = open(args.log, "a", buffering=1) if args.log else None
    lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True

        def send_head(self):
            if log:
                with lock:
                    log.write(self.path + "\n")
            path = self.translate_path(self.path)
            if path.endswith(".html.gz"):
                try:
                    with gzip.open(path, "rb") as f:
                        body = f.read()
                except OSError:
                    self.send_error(404, "File not found")
                    return None
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                return io.BytesIO(body)
            return super().send_head()

        def log_message(self, *args):
            pass

    serve(functools.partial(Handler, directory=args.root))


if __name__ == "__main__":
    main()
