#!/usr/bin/env python3
"""A generated test site on 127.0.0.1, for benchmarks.

Pages /p/0.html to /p/N-1.html, each with about 20 links to other pages written as real pages write
them (absolute paths, "./", "../p/", fragments, blanks inside the quotes) and a "#top" link
(deterministic for a seed); 2 % of the links point at one of pages/50 pages that do not exist (404).
Page 1 has a <base href>; page 0 links a folder whose address redirects (/docs -> /docs/, whose links
are relative) and a query of itself. 2 000 pages make 2 045 documents, 40 of them broken. Every page
is reachable from /p/0.html. A sitemap lists every page. --latency adds a delay to every answer;
--log FILE appends every requested path. Connections are kept alive. --write DIR writes the site as
files into DIR instead (for a static server: a folder address answers with its index.html, and a
folder without its slash redirects), prints "documents broken" and ends.
Prints the port as one line and "documents broken" as a second, then serves until its standard input
closes.
"""
import argparse
import http.server
import os
import random
import threading
import time

from benchserve import send_body, serve


def link_form(rng, source, target, k):
    """One of the ways real pages write a link to `target` (a page of /p/) from a page of /p/."""
    name = target.rsplit("/", 1)[1]
    form = rng.randrange(6)
    if form == 0:
        return target
    if form == 1:
        return "./" + name
    if form == 2:
        return "../p/" + name
    if form == 3:
        return f"{name}#s{k}"
    if form == 4:
        return f" {name} "  # blanks inside the quotes
    return name


def build_site(pages, links, seed):
    """The site, and the URLs a recursive scan must find: (documents, broken documents)."""
    rng = random.Random(seed)
    site = {}
    documents = set()
    broken = set()
    for i in range(pages):
        source = f"/p/{i}.html"
        documents.add(source)
        targets = [f"./{(i + 1) % pages}.html"]  # a chain through every page keeps all reachable
        for k in range(links - 1):
            if rng.random() < 0.02:
                missing = f"/missing/{rng.randrange(max(1, pages // 50))}.html"
                broken.add(missing)
                targets.append(missing)
            else:
                targets.append(link_form(rng, source, f"/p/{rng.randrange(pages)}.html", k))
        targets.append("#top")  # the page itself: no new download
        head = "<title>Page %d</title>" % i
        if i == 1:
            head += '<base href="/p/">'  # the links of this page resolve against the base
        body = "<html><head>%s</head><body>\n" % head
        body += "\n".join(f'<p>Paragraph {k} of page {i}. <a href="{t}">link {k}</a></p>' for k, t in enumerate(targets))
        if i == 0:
            # a folder whose address redirects to its slashed form, and a query of the page itself
            body += '\n<a href="/docs">docs</a> <a href="?lang=en">English</a> <a href="mailto:web@example.com">mail</a>'
        body += "\n</body></html>\n"
        site[source] = body.encode()

    site["/docs/"] = b'<html><a href="guide.html">guide</a> <a href="../p/5.html">five</a></html>'
    site["/docs/guide.html"] = b'<html><a href="..">root</a> <a href="#top">top</a></html>'
    site["/"] = b"<html>root</html>"
    site["/p/"] = b"<html>the folder of the pages</html>"  # the <base href> value (no link of its own)
    documents |= {"/docs", "/docs/guide.html", "/p/0.html?lang=en", "/", "/p/"}
    site["/sitemap.xml"] = ("<urlset>" + "".join(f"<url><loc>/p/{i}.html</loc></url>" for i in range(pages)) + "</urlset>").encode()
    return site, len(documents) + len(broken), len(broken)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--links", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--latency", type=float, default=0.0, help="milliseconds added to every answer")
    parser.add_argument("--log", default=None, help="append the path of every request to this file")
    parser.add_argument("--write", default=None, help="write the site into this folder and end")
    args = parser.parse_args()
    site, expected, expected_broken = build_site(args.pages, args.links, args.seed)
    if args.write:
        for path, body in site.items():
            target = os.path.join(args.write, path.lstrip("/"))
            if path.endswith("/"):
                target = os.path.join(target, "index.html")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(body)
        print(f"{expected} {expected_broken}")
        return
    log = open(args.log, "a", buffering=1) if args.log else None
    log_lock = threading.Lock()
    delay = args.latency / 1000.0

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True  # headers and body leave at once on a kept-alive connection

        def do_GET(self):
            if delay:
                time.sleep(delay)
            if log:
                with log_lock:
                    log.write(self.path + "\n")
            if self.path == "/docs":
                self.send_response(301)
                self.send_header("Location", "/docs/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            body = site.get(self.path.split("?")[0])
            if body is None:
                send_body(self, 404, b"<html>not found</html>")
            else:
                send_body(self, 200, body)

        def log_message(self, *args):
            pass

    serve(Handler, f"{expected} {expected_broken}")


if __name__ == "__main__":
    main()
