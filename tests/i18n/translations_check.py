#!/usr/bin/env python3
"""Checks a translation file (platform/i18n/tavek_<lang>.ts) against the sources.

Every Japanese text of the program's sources (a string literal with a
character beyond ASCII, adjacent literals joined, comments left out) is a
source text of the file, with a finished translation in ASCII (the texts go
to CP932 widgets unchanged); the file holds no source text that the sources
no longer have; and lrelease compiles it with no unfinished or untranslated
entry.

  translations_check.py <project root> <ts file> [lrelease]
  translations_check.py --missing <project root> <ts file>   prints the texts to add

The exceptions are the Japanese literals that are not shown as texts of the
program: the user's content (the %TIME_B% date), the code tables of the text
conversions, the font's name and the version line.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

FOLDERS = ["app", "dialup", "net", "notify", "platform", "res", "schedule", "settings", "ui"]
EXEMPT_FILES = {
    "notify/text/halfwidth_kana.cpp",  # the kana conversion table
    "notify/text/sjis_to_jis.cpp",
    "notify/text/template_expand.cpp",  # %TIME_B%: the user's content
    "res/version.h",  # the version line, the same in every language
}
EXEMPT_TEXTS = {
    "ＭＳ Ｐゴシック",  # the dialog font's name
    "β",  # the version's pre-release mark (notify/session/url_session.cpp)
}

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "'": "'", "0": "\0"}


def literals(code):
    """The string literals of C++ code, adjacent ones joined, outside comments."""
    out = []
    i, n = 0, len(code)
    pending = None  # the literal being joined, and whether only blanks followed it
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
            continue
        if code.startswith("/*", i):
            i = code.find("*/", i + 2)
            i = n if i < 0 else i + 2
            continue
        if c == "'":
            j = i + 1
            while j < n and code[j] != "'":
                j += 2 if code[j] == "\\" else 1
            # A digit separator (1'000) is no character literal.
            separator = i > 0 and code[i - 1].isdigit() and i + 1 < n and code[i + 1].isdigit()
            i = i + 1 if separator else j + 1
            continue
        if c == '"':
            j, text = i + 1, []
            while j < n and code[j] != '"':
                if code[j] == "\\":
                    text.append(ESCAPES.get(code[j + 1], code[j + 1]))
                    j += 2
                else:
                    text.append(code[j])
                    j += 1
            s = "".join(text)
            pending = s if pending is None else pending + s
            i = j + 1
            continue
        if not c.isspace() and pending is not None:
            out.append(pending)
            pending = None
        i += 1
    if pending is not None:
        out.append(pending)
    return out


def source_texts(root):
    texts = {}
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root)
                if rel in EXEMPT_FILES:
                    continue
                with open(path, encoding="utf-8") as f:
                    code = f.read()
                if "#include" in code and re.search(r'^\s*#\s*include\s*"', code, re.M):
                    code = re.sub(r'^\s*#\s*include\s*"[^"]*"', "", code, flags=re.M)
                for s in literals(code):
                    if any(ord(ch) > 0x7F for ch in s) and s not in EXEMPT_TEXTS:
                        texts.setdefault(s, rel)
    return texts


def ts_messages(ts):
    messages = {}
    for message in ET.parse(ts).getroot().iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        messages[source] = translation
    return messages


def main(argv):
    missing_only = argv[1:2] == ["--missing"]
    args = argv[2:] if missing_only else argv[1:]
    root, ts = args[0], args[1]
    lrelease = args[2] if len(args) > 2 else None
    texts = source_texts(root)
    messages = ts_messages(ts)
    if missing_only:
        for s, rel in sorted(texts.items(), key=lambda kv: kv[1]):
            if s not in messages:
                print(f"{rel}: {s!r}")
        return 0
    faults = []
    for s, rel in sorted(texts.items(), key=lambda kv: kv[1]):
        if s not in messages:
            faults.append(f"no translation of {s!r} ({rel})")
    for s, translation in messages.items():
        if s not in texts:
            faults.append(f"{s!r} is in no source")
            continue
        text = translation.text if translation is not None else None
        if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished") or not text:
            faults.append(f"{s!r} has no finished translation")
        elif any(ord(ch) > 0x7F for ch in text):
            faults.append(f"the translation of {s!r} is not ASCII: {text!r}")
        elif s.count("\n") != text.count("\n") and s.endswith("\n") != text.endswith("\n"):
            faults.append(f"the translation of {s!r} ends its line otherwise")
    if lrelease:
        qm = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"translations_check_{os.getpid()}.qm")
        run = subprocess.run([lrelease, ts, "-qm", qm], capture_output=True, text=True)
        if os.path.exists(qm):
            os.unlink(qm)
        report = run.stdout + run.stderr
        m = re.search(r"Generated (\d+) translation\(s\) \((\d+) finished and (\d+) unfinished\)", report)
        unfinished = m is None or m.group(3) != "0" or int(m.group(1)) != len(messages)
        if run.returncode != 0 or unfinished or "untranslated" in report:
            faults.append("lrelease: " + report.strip())
    for fault in faults:
        print(fault)
    print(f"{len(texts)} texts in the sources, {len(messages)} in {os.path.basename(ts)}, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
