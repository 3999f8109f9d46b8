#!/usr/bin/env python3
"""Writes plistlib_fixture.plist with Python's plistlib (run from this folder to regenerate)."""
import datetime
import plistlib

fixture = {
    "Level7": {"Customer": {"1": [103, 118], "2": [102], "3": []}},
    "nested": [[1, 2], [3, [4, [5]]], {"inner": [True, False]}],
    "countText": "42",
    "negativeText": " -17 ",
    "realText": "2.75",
    "word": "fries",
    "blank": "   ",
    "empty": "",
    "escaped": "<a & b> \"q\"",
    "unicode": "caf\u00e9 \u2615",
    "count": 12,
    "negative": -3,
    "big": 2**40,
    "half": 0.5,
    "negativeReal": -2.5,
    "yes": True,
    "no": False,
    "emptyArray": [],
    "emptyDict": {},
    "when": datetime.datetime(2024, 3, 5, 8, 30, 0),
    "bytes": b"\x00\x01hi",
}

with open("plistlib_fixture.plist", "wb") as f:
    plistlib.dump(fixture, f, sort_keys=True)
