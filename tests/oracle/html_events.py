#!/usr/bin/env python3
"""Reads a JSON list of HTML fragments on stdin and prints, for each, what a browser-grade parser
sees in it: the start tags with their attributes, the end tags, and the text pieces (character
references decoded; comments split the text into separate pieces as they do in a page)."""
import json
import sys
from html.parser import HTMLParser


class Events(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.ends = []
        self.pieces = [""]

    def handle_starttag(self, tag, attrs):
        self.tags.append({"tag": tag, "attrs": [[k, v] for k, v in attrs]})
        self.pieces.append("")

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        self.ends.append(tag)
        self.pieces.append("")

    def handle_comment(self, data):
        self.pieces.append("")

    def handle_data(self, data):
        self.pieces[-1] += data


def main():
    out = []
    for fragment in json.load(sys.stdin):
        p = Events()
        p.feed(fragment)
        p.close()
        out.append({"tags": p.tags, "ends": p.ends, "pieces": [s for s in p.pieces if s]})
    json.dump(out, sys.stdout)


main()
