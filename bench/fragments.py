#!/usr/bin/env python3
"""The missing #fragments of a documentation set, found independently of Orvanta, beside those that
`orvanta-cli --check-fragments` reported.

Usage: bench/fragments.py ROOT SITE REPORT.json
ROOT is the folder the site is served from, SITE its address (http://127.0.0.1:PORT), REPORT the JSON
report of the scan. Every page of the report that ROOT holds as HTML is read with Python's own HTML
parser; each link with a fragment into an HTML page of ROOT is looked up among that page's id
attributes and <a name> values (percent-decoded, exact; an empty fragment and "top" always exist).
Prints the counts and every difference."""
import gzip
import json
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urldefrag, urljoin, urlsplit

LINK_ATTRS = {"href", "src", "poster", "data", "cite", "data-src"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids, self.links, self.base = set(), [], None

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if name == "id" or (name == "name" and tag == "a"):
                self.ids.add(value)
            if tag == "base" and name == "href" and self.base is None:
                self.base = value
            elif name in LINK_ATTRS:
                self.links.append(value.strip())


def read(root, path, cache={}):
    if path not in cache:
        full = os.path.join(root, path.lstrip("/"))
        if full.endswith("/"):
            full += "index.html"
        data = None
        for candidate, opener in ((full, open), (full + ".gz", gzip.open)):
            if os.path.isfile(candidate):
                with opener(candidate, "rb") as f:
                    data = f.read()
                break
        page = None
        if data is not None and candidate.split(".gz")[0].endswith((".html", ".htm")):
            page = Page()
            page.feed(data.decode("utf-8", "replace"))
        cache[path] = page
    return cache[path]


def main():
    root, site, report = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3]
    rows = json.load(open(report, encoding="utf-8"))["results"]
    reported = {r["url"] for r in rows if (r.get("error") or "").startswith("Fragment #")}
    walked = [r["url"] for r in rows if r["url"].startswith(site + "/") and "#" not in r["url"]]
    missing, checked = set(), 0
    for url in walked:
        page = read(root, urlsplit(url).path)
        if page is None:
            continue
        base = urljoin(url, page.base) if page.base else url
        for link in page.links:
            target, fragment = urldefrag(urljoin(base, link))
            if not link.count("#") or fragment == "" or fragment.lower() == "top" or not target.startswith(site + "/"):
                continue
            if urlsplit(target).query:
                continue  # a page with a query is not a file of ROOT
            document = read(root, urlsplit(target).path)
            if document is None:
                continue
            checked += 1
            if unquote(fragment) not in document.ids:
                missing.add(target + "#" + fragment)
    print(f"links with a fragment checked here: {checked}; missing here: {len(missing)}; reported by orvanta-cli: {len(reported)}")
    for url in sorted(missing - reported):
        print("  missing, not reported:", url)
    for url in sorted(reported - missing):
        print("  reported, not missing:", url)
    sys.exit(0 if missing == reported else 1)


main()
