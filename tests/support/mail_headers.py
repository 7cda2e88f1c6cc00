"""A mail's header fields as a standard reader decodes them: Python's email
package with policy.default. Reads the mail from the file named, or from
standard input, and prints UTF-8 lines:

  field NAME: VALUE   each field in order, decoded and unfolded (CR and LF
                      left in a value are written as \\r and \\n)
  date: ISO           the Date field as the time it names, when it parses
  defect NAME: KIND   each defect the reader found in a field
  defect: KIND        each defect the reader found in the message

  mail_headers.py [FILE]
"""
import sys
from email import message_from_bytes, policy


def describe(raw):
    msg = message_from_bytes(raw, policy=policy.default)
    lines = []
    for name, value in msg.items():
        text = str(value).replace("\r", "\\r").replace("\n", "\\n")
        lines.append("field %s: %s" % (name, text))
        for defect in getattr(value, "defects", ()):
            lines.append("defect %s: %s" % (name, type(defect).__name__))
    date = msg["Date"]
    if date is not None and getattr(date, "datetime", None) is not None:
        lines.append("date: " + date.datetime.isoformat())
    for defect in msg.defects:
        lines.append("defect: " + type(defect).__name__)
    return "".join(line + "\n" for line in lines)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        with open(sys.argv[1], "rb") as f:
            data = f.read()
    else:
        data = sys.stdin.buffer.read()
    sys.stdout.buffer.write(describe(data).encode("utf-8"))
