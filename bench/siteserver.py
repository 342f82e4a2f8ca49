#!/usr/bin/env python3
"""A generated test site on 127.0.0.1, for benchmarks.

Pages /p/0.html to /p/N-1.html, each with about 20 plain links to other pages (deterministic for a
seed); 2 % of the links point at one of pages/50 pages that do not exist (404), so 2 000 pages make 2 040
URLs. Every page is reachable from /p/0.html.
A sitemap lists every page. --latency adds a delay to every answer. Connections are kept alive.
Prints the port as one line, then serves until its standard input closes.
"""
import argparse
import http.server
import os
import random
import sys
import threading
import time


def build_site(pages, links, seed):
    rng = random.Random(seed)
    site = {}
    for i in range(pages):
        targets = [f"/p/{(i + 1) % pages}.html"]  # a chain through every page keeps all reachable
        for _ in range(links - 1):
            if rng.random() < 0.02:
                targets.append(f"/missing/{rng.randrange(max(1, pages // 50))}.html")
            else:
                targets.append(f"/p/{rng.randrange(pages)}.html")
        body = "<html><head><title>Page %d</title></head><body>\n" % i
        body += "\n".join(f'<p>Paragraph {k} of page {i}. <a href="{t}">link {k}</a></p>' for k, t in enumerate(targets))
        body += "\n</body></html>\n"
        site[f"/p/{i}.html"] = body.encode()
    site["/sitemap.xml"] = ("<urlset>" + "".join(f"<url><loc>/p/{i}.html</loc></url>" for i in range(pages)) + "</urlset>").encode()
    return site


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--links", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--latency", type=float, default=0.0, help="milliseconds added to every answer")
    args = parser.parse_args()
    site = build_site(args.pages, args.links, args.seed)
    delay = args.latency / 1000.0

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True  # headers and body leave at once on a kept-alive connection

        def do_GET(self):
            if delay:
                time.sleep(delay)
            body = site.get(self.path.split("?")[0])
            status = 200 if body is not None else 404
            body = body if body is not None else b"<html>not found</html>"
            self.send_response(status)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
