#!/usr/bin/python3
"""A browser for sign-in tests ($BROWSER): fetches the URL, following the
authorization server's redirect to the program's loopback listener, and
appends the final page (or the error) to the file $FETCH_BROWSER_OUT."""
import os
import sys
import urllib.request

url = sys.argv[1]
try:
    with urllib.request.urlopen(url, timeout=30) as answer:
        page = answer.read().decode(errors="replace")
except Exception as e:  # noqa: BLE001 - the test reads what went wrong
    page = "error: %s" % e
out = os.environ.get("FETCH_BROWSER_OUT")
if out:
    with open(out, "a") as f:
        f.write(page + "\n")
