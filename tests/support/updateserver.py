#!/usr/bin/env python3
"""A local update server for the dashboard's update tests, and its manifest signer.

  updateserver.py serve DIR
      Makes in DIR (once) a test certificate authority "ca.pem", a server certificate
      for 127.0.0.1, one for the wrong host name "update.invalid", the release signing
      key "release.pem" and a foreign key "foreign.pem"; then serves on free ports of
      127.0.0.1: HTTPS with the good certificate ("https"), HTTPS with the wrong host
      name ("wronghost") and plain HTTP ("http"). It prints the ports as one JSON line
      and serves until it is killed.
  updateserver.py sign KEY      signs standard input, prints the base64 Ed25519 signature
  updateserver.py publickey KEY prints the base64 of the key's 32 raw public bytes

What the server answers is read from DIR/routes.json at every request: an object from
request path to a route. A route has "file" (a path) or "body" (text) and may have
  "status"          the status code (200),
  "content_length"  false to send no Content-Length and end the body by closing, or a
                    number to declare in place of the body's size,
  "cut"             send only this many bytes of the body, then close,
  "stall"           send the headers and half the body, then nothing more,
  "endless"         after the body keep sending blanks until the client goes away
                    (at most ENDLESS_BYTES or ENDLESS_SECONDS, then close),
  "redirect"        answer 302 with this Location.
Other paths answer 404. Every request is appended to DIR/requests.log as one line
"<listener> <method> <path>", so tests can assert what was and was not fetched.
"""

import base64
import http.server
import io
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

STALL_SECONDS = 120
# An endless body stops by itself after this much, so a client that never stops reading
# cannot keep the server busy for ever.
ENDLESS_BYTES = 4 * 1024 * 1024 * 1024
ENDLESS_SECONDS = 60
CHUNK = 64 * 1024


def openssl(*arguments, stdin=None):
    return subprocess.run(["openssl", *arguments], input=stdin, check=True, capture_output=True).stdout


def make_certificates(folder):
    """The test authority and the two server certificates it signs."""
    ca_key, ca_cert = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_cert, "-days", "2",
            "-subj", "/CN=Pellix update test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for name, alt_name in (("server", "IP:127.0.0.1"), ("wronghost", "DNS:update.invalid")):
        key, request, cert = (os.path.join(folder, name + suffix) for suffix in (".key", ".csr", ".pem"))
        extensions = os.path.join(folder, name + ".ext")
        with open(extensions, "w") as ext:
            ext.write(f"subjectAltName={alt_name}\nextendedKeyUsage=serverAuth\n")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=" + name)
        openssl("x509", "-req", "-in", request, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
                "-days", "2", "-extfile", extensions)


def make_keys(folder):
    for name in ("release", "foreign"):
        openssl("genpkey", "-algorithm", "ed25519", "-out", os.path.join(folder, name + ".pem"))


def sign(key, message):
    with tempfile.NamedTemporaryFile() as text:
        text.write(message)
        text.flush()
        signature = openssl("pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", text.name)
    return base64.b64encode(signature).decode()


def public_key(key):
    der = openssl("pkey", "-in", key, "-pubout", "-outform", "DER")
    return base64.b64encode(der[-32:]).decode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        folder = self.server.folder
        with self.server.log_lock, open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(f"{self.server.listener} GET {self.path}\n")
        try:
            with open(os.path.join(folder, "routes.json")) as routes:
                route = json.load(routes).get(self.path)
        except FileNotFoundError:
            route = None
        if route is None:
            self.answer(404, b"not found")
        elif "redirect" in route:
            self.send_response(302)
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.answer_route(route)

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer_route(self, route):
        if "file" in route:
            with open(route["file"], "rb") as source:
                self.send_body(route, source, os.path.getsize(route["file"]))
        else:
            body = route.get("body", "").encode()
            self.send_body(route, io.BytesIO(body), len(body))

    def send_body(self, route, source, size):
        self.send_response(route.get("status", 200))
        self.send_header("Content-Type", "application/octet-stream")
        declared = route.get("content_length", True)
        if declared is True:
            self.send_header("Content-Length", str(size))
        elif declared is not False:
            self.send_header("Content-Length", str(declared))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()

        limit = route.get("cut", size // 2 if route.get("stall") else size)
        sent = 0
        while sent < limit:
            piece = source.read(min(CHUNK, limit - sent))
            if not piece:
                break
            self.wfile.write(piece)
            sent += len(piece)
        if route.get("endless"):
            self.send_endless()
        self.wfile.flush()
        if route.get("stall"):
            time.sleep(STALL_SECONDS)
        if limit < size:
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)

    def send_endless(self):
        blanks = b" " * CHUNK
        deadline = time.monotonic() + ENDLESS_SECONDS
        try:
            for _ in range(ENDLESS_BYTES // CHUNK):
                if time.monotonic() > deadline:
                    break
                self.wfile.write(blanks)
        except OSError:
            pass
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, listener, folder, context, log_lock, handler):
        super().__init__(("127.0.0.1", 0), handler)
        self.listener, self.folder, self.context, self.log_lock = listener, folder, context, log_lock

    def finish_request(self, request, client_address):
        # The handshake runs on the request's own thread, so a failing client blocks no one.
        if self.context:
            try:
                request = self.context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def tls_context(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key"))
    return context


def start_servers(folder, handler):
    """The three listeners on free ports, serving on threads of their own; one log lock."""
    log_lock = threading.Lock()
    servers = {
        "https": Server("https", folder, tls_context(folder, "server"), log_lock, handler),
        "wronghost": Server("wronghost", folder, tls_context(folder, "wronghost"), log_lock, handler),
        "http": Server("http", folder, None, log_lock, handler),
    }
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    return servers


def serve(folder):
    if not os.path.exists(os.path.join(folder, "release.pem")):
        make_certificates(folder)
        make_keys(folder)
    servers = start_servers(folder, Handler)
    print(json.dumps({name: server.server_address[1] for name, server in servers.items()}), flush=True)
    threading.Event().wait()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "serve":
        serve(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "sign":
        print(sign(sys.argv[2], sys.stdin.buffer.read()))
    elif len(sys.argv) == 3 and sys.argv[1] == "publickey":
        print(public_key(sys.argv[2]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
