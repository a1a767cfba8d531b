#!/usr/bin/python3
"""Parses one mail file with Python's email package and prints what a reader sees, as JSON:
{"headers": [[name, decoded value], ...], "content_type", "text", "text_charset", "text_cte",
 "attachments": [{"filename", "content_type", "charset", "cte", "data_b64"}], "defects": [...],
 "all_lines_crlf": bool, "structure": "multipart/mixed(text/plain,application/pdf)",
 "html": the HTML part's text, "inline": [{"content_id", "content_type", "filename", "data_b64"}]}
"""
import base64
import email
import json
import sys
from email import policy

raw = open(sys.argv[1], "rb").read()
msg = email.message_from_bytes(raw, policy=policy.default)
out = {
    "headers": [[k, str(v)] for k, v in msg.items()],
    "content_type": msg.get_content_type(),
    "defects": [type(d).__name__ for part in msg.walk() for d in part.defects],
    "all_lines_crlf": b"\n" not in raw.replace(b"\r\n", b"") and b"\r" not in raw.replace(b"\r\n", b""),
    "attachments": [],
}
body = msg.get_body(preferencelist=("plain",))
if body is not None:
    out["text"] = body.get_content().replace("\r\n", "\n")
    out["text_charset"] = body.get_content_charset()
    out["text_cte"] = body.get("Content-Transfer-Encoding", "")
def structure(part):
    if part.is_multipart():
        return part.get_content_type() + "(" + ",".join(structure(p) for p in part.iter_parts()) + ")"
    return part.get_content_type()
out["structure"] = structure(msg)
html = msg.get_body(preferencelist=("html",))
if html is not None:
    out["html"] = html.get_content().replace("\r\n", "\n")
out["inline"] = [{
    "content_id": part.get("Content-ID", ""),
    "content_type": part.get_content_type(),
    "filename": part.get_filename(),
    "data_b64": base64.b64encode(part.get_payload(decode=True)).decode(),
} for part in msg.walk() if part.get("Content-ID")]
for part in msg.iter_attachments():
    out["attachments"].append({
        "filename": part.get_filename(),
        "content_type": part.get_content_type(),
        "charset": part.get_content_charset(),
        "cte": part.get("Content-Transfer-Encoding", ""),
        "data_b64": base64.b64encode(part.get_payload(decode=True)).decode(),
    })
print(json.dumps(out))
