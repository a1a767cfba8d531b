"""Parses one received mail with Python's email package and prints what the tests check, as JSON."""
import base64
import json
import sys
from email import policy
from email.parser import BytesParser
from email.utils import getaddresses


def mailbox(header):
    if header is None:
        return None
    if hasattr(header, "addresses"):
        return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]
    # Headers the policy does not know as address headers (Disposition-Notification-To).
    return [{"name": name, "address": address} for name, address in getaddresses([str(header)])]


with open(sys.argv[1], "rb") as f:
    msg = BytesParser(policy=policy.default).parse(f)

body = msg.get_body(preferencelist=("plain",))
out = {
    "header_names": [name for name in msg.keys()],
    "from": mailbox(msg["From"]),
    "to": mailbox(msg["To"]),
    "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
    "receipt": mailbox(msg["Disposition-Notification-To"]),
    "content_type": msg.get_content_type(),
    "text": body.get_content() if body is not None else None,
    "text_charset": body.get_content_charset() if body is not None else None,
    "attachments": [
        {
            "filename": part.get_filename(),
            "content": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
        }
        for part in msg.iter_attachments()
    ],
    "defects": [str(d) for part in msg.walk() for d in part.defects],
}
print(json.dumps(out))
