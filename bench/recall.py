#!/usr/bin/env python3
"""The links a scan found against a reference made with Python's own HTML parser.

Usage: recall.py START_URL ORVANTA_OUTPUT

ORVANTA_OUTPUT is orvanta-cli's standard output (status, TAB, URL per row) of a recursive scan with
--scope host and no ignored extensions. The reference crawls the same site from START_URL with
html.parser: every HTML page on the start host (by its Content-Type) is read for the link-bearing
attributes (href of a, area, link; src of img, script, iframe, frame, embed, source, track, audio,
video, input type=image; srcset candidates; poster; object data; cite; meta refresh; data-src), each
resolved against the page's address or its first <base href>. Both sides are compared as documents
(no fragment, percent-escapes decoded, an empty path written "/"), on the start host only.
Prints found / reference / missed / false, with the first of each.
"""
import html.parser
import re
import sys
import urllib.error
import urllib.parse
import urllib.request

SRC = {"img", "script", "iframe", "frame", "embed", "source", "track", "audio", "video"}
CITE = {"blockquote", "q", "del", "ins"}


def srcset_urls(value):
    urls, p, n = [], 0, len(value)
    blank = " \t\n\f\r"
    while p < n:
        while p < n and (value[p] in blank or value[p] == ","):
            p += 1
        if p >= n:
            break
        start = p
        while p < n and value[p] not in blank:
            p += 1
        url = value[start:p]
        if url.endswith(","):
            url = url.rstrip(",")
        else:
            depth = False
            while p < n:
                c = value[p]
                p += 1
                if c == "(":
                    depth = True
                elif c == ")":
                    depth = False
                elif c == "," and not depth:
                    break
        if url:
            urls.append(url)
    return urls


def refresh_url(content):
    m = re.match(r"[ \t\n\f\r]*[0-9.]+[ \t\n\f\r]*[;,]?[ \t\n\f\r]*(.*)$", content, re.S)
    if not m or not m.group(1):
        return None
    rest = m.group(1)
    u = re.match(r"(?i)url[ \t\n\f\r]*=[ \t\n\f\r]*(.*)$", rest, re.S)
    if u:
        rest = u.group(1)
    if rest[:1] in ("'", '"'):
        q = rest[0]
        rest = rest[1:]
        if q in rest:
            rest = rest[: rest.index(q)]
    return rest


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.base = [], None

    def handle_starttag(self, tag, attrs):
        first = {}
        for name, value in attrs:
            first.setdefault(name, value)
        if tag == "base":
            if self.base is None and first.get("href") is not None:
                self.base = first["href"]
            return
        if tag == "meta" and (first.get("http-equiv") or "").strip().lower() == "refresh":
            url = refresh_url(first.get("content") or "")
            if url:
                self.links.append(url)
        wanted = set()
        if tag in ("a", "area", "link"):
            wanted.add("href")
        if tag in SRC or (tag == "input" and (first.get("type") or "").strip().lower() == "image"):
            wanted.add("src")
        if tag in ("img", "source"):
            wanted.add("srcset")
        if tag == "video":
            wanted.add("poster")
        if tag == "object":
            wanted.add("data")
        if tag in CITE:
            wanted.add("cite")
        seen = set()
        for name, value in attrs:
            if value is None or name in seen:
                continue
            seen.add(name)
            if name == "srcset" and "srcset" in wanted:
                self.links.extend(srcset_urls(value))
            elif name == "data-src" or name in wanted:
                self.links.append(value)

    handle_startendtag = handle_starttag


def strip(value):
    value = value.strip("".join(chr(c) for c in range(0x21)))
    return value.replace("\t", "").replace("\n", "").replace("\r", "")


def document(url):
    parts = urllib.parse.urlsplit(urllib.parse.unquote(url))
    return urllib.parse.urlunsplit((parts.scheme.lower(), parts.netloc.lower(), parts.path or "/", parts.query, ""))


def reference(start):
    host = urllib.parse.urlsplit(start).netloc
    todo, seen, links = [start], {document(start)}, set()
    while todo:
        url = todo.pop()
        try:
            with urllib.request.urlopen(url, timeout=10) as answer:
                if not answer.headers.get_content_type() in ("text/html", "application/xhtml+xml"):
                    continue
                final = answer.geturl()
                text = answer.read().decode(answer.headers.get_content_charset() or "utf-8", "replace")
        except (urllib.error.URLError, ValueError, OSError):
            continue
        parser = Links()
        parser.feed(text)
        parser.close()
        base = final
        if parser.base is not None:
            base = urllib.parse.urljoin(final, strip(parser.base).replace("\\", "/"))
        for link in parser.links:
            link = strip(link)
            if link.lower().startswith(("mailto:", "tel:", "javascript:", "data:")):
                continue
            target = urllib.parse.urljoin(base, link.replace("\\", "/"))
            parts = urllib.parse.urlsplit(target)
            if parts.scheme not in ("http", "https") or parts.netloc != host:
                continue
            key = document(target)
            links.add(key)
            if key not in seen:
                seen.add(key)
                todo.append(urllib.parse.urlunsplit(parts._replace(fragment="")))
    links.add(document(start))
    return links


def main():
    start, output = sys.argv[1], sys.argv[2]
    found = set()
    with open(output, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "\t" in line:
                found.add(document(line.rstrip("\n").split("\t", 1)[1]))
    ref = reference(start)
    missed, false = sorted(ref - found), sorted(found - ref)
    print(f"found {len(found)} reference {len(ref)} missed {len(missed)} false {len(false)}")
    for name, items in (("missed", missed), ("false", false)):
        for item in items[:5]:
            print(f"  {name}: {item}")


if __name__ == "__main__":
    main()
