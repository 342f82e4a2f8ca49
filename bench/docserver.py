#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 with keep-alive, for the real-site benchmark.

Prints the port as one line, then serves until its standard input closes. --log FILE appends the path
of every request. Folders are answered with their index.html, as a web server does.
"""
import argparse
import functools
import http.server
import os
import sys
import threading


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
            return super().send_head()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=args.root))
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
