#!/usr/bin/env python3
"""A local crash server for the uploader's tests: answers "api/crash/check" and
"api/crash/add", decodes every request body byte for byte and logs it.

  crashserver.py serve DIR
      Makes in DIR (once) the test certificate authority "ca.pem" and the server
      certificates of updateserver.py, then serves on free ports of 127.0.0.1: HTTPS
      with the good certificate ("https"), HTTPS with the wrong host name
      ("wronghost") and plain HTTP ("http"). It also names a port on which nothing
      listens ("closed"). It prints the ports as one JSON line and serves until killed.

Requests are POSTs to any path ending in "api/crash/check" or "api/crash/add". How each
is answered is read from DIR/scenario.json at every request: an object from "check" or
"add" to an answer with
  "status"    the status code (200),
  "body"      the body text ('{"message":"ok"}'),
  "close"     true: read the request, then close the connection without an answer,
  "stall"     true: read the request, then answer nothing until killed,
  "endless"   true: answer 200 with a body that never ends (until the client goes),
  "redirect"  answer 302 with this Location,
  "times"     answer so only the first this many requests of the endpoint (counted from
              when the scenario was set), then as without a scenario.
Without a scenario both answer 200 with the default body. Other paths answer 404.

Every request is appended to DIR/requests.log as one JSON line: listener, method, path,
headers (names in lower case), "chunked" (whether the body came in chunked transfer
encoding), "body" (a file holding the decoded body) and "parts" (the multipart form
parts in their order: name, filename, content type and a file holding the part's bytes).
A request is logged once its body has been read, before it is answered.
"""

import http.server
import itertools
import json
import os
import re
import socket
import sys
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from updateserver import make_certificates, start_servers  # noqa: E402

STALL_SECONDS = 600
DEFAULT_BODY = '{"message":"ok"}'
ENDPOINTS = {"api/crash/check": "check", "api/crash/add": "add"}


def read_chunked(stream):
    """The decoded body of a chunked transfer: chunks until the zero chunk, then the trailer."""
    body = bytearray()
    while True:
        size_line = stream.readline()
        if not size_line:
            raise ValueError("chunked body ended early")
        size = int(size_line.split(b";")[0].strip(), 16)
        if size == 0:
            break
        body += stream.read(size)
        if stream.read(2) != b"\r\n":
            raise ValueError("chunk not followed by CRLF")
    while stream.readline() not in (b"\r\n", b"\n", b""):
        pass
    return bytes(body)


def header_parameter(header, name):
    match = re.search(r';\s*' + name + r'="([^"]*)"', header) or re.search(r';\s*' + name + r'=([^;\s]+)', header)
    return match.group(1) if match else None


def split_multipart(body, boundary):
    """The parts of a multipart body as (headers, bytes), split on the boundary bytes alone."""
    delimiter = b"--" + boundary
    if not body.startswith(delimiter):
        raise ValueError("body does not start with the boundary")
    parts = []
    position = len(delimiter)
    while not body.startswith(b"--", position):
        if not body.startswith(b"\r\n", position):
            raise ValueError("boundary not followed by CRLF")
        header_end = body.index(b"\r\n\r\n", position + 2)
        headers = {}
        for line in body[position + 2:header_end].split(b"\r\n"):
            name, _, value = line.decode("utf-8").partition(":")
            headers[name.strip().lower()] = value.strip()
        data_start = header_end + 4
        data_end = body.index(b"\r\n" + delimiter, data_start)
        parts.append((headers, body[data_start:data_end]))
        position = data_end + 2 + len(delimiter)
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_POST(self):
        endpoint = self.endpoint = next((name for suffix, name in ENDPOINTS.items() if self.path.endswith(suffix)), None)
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = read_chunked(self.rfile)
        else:
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.log_request_body(body)
        if endpoint is None:
            self.answer(404, "not found")
            return
        answer = self.scenario().get(endpoint, {})
        if answer.get("close"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        elif answer.get("stall"):
            time.sleep(STALL_SECONDS)
        elif answer.get("endless"):
            self.answer_endlessly()
        elif "redirect" in answer:
            self.send_response(302)
            self.send_header("Location", answer["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.answer(answer.get("status", 200), answer.get("body", DEFAULT_BODY))

    def scenario(self):
        try:
            with open(os.path.join(self.server.folder, "scenario.json"), "rb") as scenario:
                text = scenario.read()
        except FileNotFoundError:
            return {}
        counts = self.server.answer_counts
        with self.server.log_lock:
            if counts.get("scenario") != text:
                counts.clear()
                counts["scenario"] = text
            answers = json.loads(text)
            for endpoint, answer in list(answers.items()):
                counts[endpoint] = counts.get(endpoint, 0) + (1 if self.endpoint == endpoint else 0)
                if "times" in answer and counts[endpoint] > answer["times"]:
                    del answers[endpoint]
        return answers

    def answer(self, status, text):
        body = text.encode() if status != 204 else b""
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        if status != 204:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer_endlessly(self):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b'{"message":"ok"}' + b" " * 65520
        try:
            while True:
                self.wfile.write(chunk)
        except OSError:  # the client went
            pass

    def log_request_body(self, body):
        server = self.server
        with server.log_lock:
            stem = os.path.join(server.folder, "bodies", str(next(server.sequence)))
            os.makedirs(os.path.dirname(stem), exist_ok=True)
            with open(stem + ".body", "wb") as raw:
                raw.write(body)
            entry = {
                "listener": server.listener,
                "method": self.command,
                "path": self.path,
                "headers": {name.lower(): value for name, value in self.headers.items()},
                "chunked": self.headers.get("Transfer-Encoding", "").lower() == "chunked",
                "body": stem + ".body",
                "parts": [],
            }
            boundary = header_parameter(self.headers.get("Content-Type", ""), "boundary")
            if boundary:
                for index, (headers, data) in enumerate(split_multipart(body, boundary.encode())):
                    part_file = f"{stem}.part{index}"
                    with open(part_file, "wb") as part:
                        part.write(data)
                    disposition = headers.get("content-disposition", "")
                    entry["parts"].append({"name": header_parameter(disposition, "name"),
                                           "filename": header_parameter(disposition, "filename"),
                                           "type": headers.get("content-type"),
                                           "file": part_file})
            with open(os.path.join(server.folder, "requests.log"), "a") as log:
                log.write(json.dumps(entry) + "\n")


def closed_port():
    """A port of 127.0.0.1 that was free a moment ago and has no listener."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(folder):
    if not os.path.exists(os.path.join(folder, "ca.pem")):
        make_certificates(folder)
    servers = start_servers(folder, Handler)
    # Shared by all listeners: body files never collide, answers are counted once.
    sequence, answer_counts = itertools.count(1), {}
    for server in servers.values():
        server.sequence, server.answer_counts = sequence, answer_counts
    ports = {name: server.server_address[1] for name, server in servers.items()}
    ports["closed"] = closed_port()
    print(json.dumps(ports), flush=True)
    threading.Event().wait()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "serve":
        serve(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
