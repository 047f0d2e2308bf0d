#!/usr/bin/env python3
"""HTTPS test server for the online package update, bound to 127.0.0.1 only.

Serves the files of --root under /installer/, answers Range requests with 206
and Content-Range, and appends one line per request to STATE/requests.log:

    METHOD <TAB> PATH <TAB> RANGE-or-- <TAB> STATUS <TAB> CLIENT-PORT

It misbehaves on demand: STATE/control.json is read again for every request,
{"mode": NAME, "nth": N, "fpos": F, "covers": C, "offset": K, "at": A,
 "extra": E, "rate": R}.
"nth" (1-based request number, counted from the log's current length, or a
list of them), "fpos" (first byte of the range) and "covers" (a byte the range
holds) limit the fault to matching requests.
--delay MS holds every answer back by MS milliseconds (a network's round trip).
Modes:
    ok        normal answers
    full200   200 with the whole file, Range ignored
    404       404 Not Found
    416       416 Range Not Satisfiable
    long      206 whose body has E (default 16) bytes more than the range
    short     206 whose body lacks E (default 16) bytes (and says so)
    cut       206 announcing the whole range, half of it sent, then closed
    flip      206 with the byte at K (relative to the range start), or at the
              file offset A, inverted
    trickle   206 sent at R (default 5) bytes per second
    redirect  302 to the control's "location"
The chosen port is written to STATE/port once the socket listens.
"""
import argparse
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

RANGE_RE = re.compile(r"^bytes=(\d+)-(\d*)$")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VarnTest/1"

    def log_message(self, fmt, *args):  # quiet on stderr
        pass

    def setup(self):
        super().setup()
        # Headers and body go out as separate writes: without this, Nagle's rule waits for
        # the client's delayed acknowledgement before every body.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # -- helpers -----------------------------------------------------------
    def _control(self):
        try:
            with open(os.path.join(self.server.state, "control.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def _request_number(self):
        # The tests start a new count by deleting the log.
        if not os.path.exists(os.path.join(self.server.state, "requests.log")):
            self.server.count = 0
        self.server.count += 1
        return self.server.count

    def _log(self, rng, status):
        line = "%s\t%s\t%s\t%d\t%d\n" % (self.command, self.path, rng or "-",
                                          status, self.client_address[1])
        with self.server.log_lock:
            with open(os.path.join(self.server.state, "requests.log"), "a") as f:
                f.write(line)

    def _plain(self, status, text=b""):
        self.send_response(status)
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)

    # -- GET ---------------------------------------------------------------
    def do_GET(self):
        with self.server.log_lock:
            number = self._request_number()
        ctl = self._control()
        rng_text = self.headers.get("Range")
        fh = None
        prefix = "/installer/"
        if self.path.startswith(prefix):
            name = self.path[len(prefix):]
            if name and "/" not in name and "\\" not in name and not name.startswith("."):
                try:
                    fh = open(os.path.join(self.server.root, name), "rb")
                except OSError:
                    fh = None
        try:
            self._answer(ctl, number, rng_text, fh)
        finally:
            if fh:
                fh.close()

    def _answer(self, ctl, number, rng_text, fh):
        size = os.fstat(fh.fileno()).st_size if fh else 0
        start = end = None
        if rng_text:
            m = RANGE_RE.match(rng_text.strip())
            if m:
                start = int(m.group(1))
                end = int(m.group(2)) if m.group(2) else None

        if self.server.delay:
            time.sleep(self.server.delay)
        mode = ctl.get("mode", "ok")
        nth = ctl.get("nth")
        if nth is not None and number not in (nth if isinstance(nth, list) else [nth]):
            mode = "ok"
        if "fpos" in ctl and ctl["fpos"] != start:
            mode = "ok"
        if "covers" in ctl and (start is None or not start <= ctl["covers"] <= (size - 1 if end is None else end)):
            mode = "ok"

        if fh is None or mode == "404":
            self._log(rng_text, 404)
            return self._plain(404, b"not found")
        if mode == "redirect":
            self._log(rng_text, 302)
            self.send_response(302)
            self.send_header("Location", ctl.get("location", "/"))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if mode == "full200" or start is None:
            self._log(rng_text, 200)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            while True:
                piece = fh.read(1 << 20)
                if not piece:
                    return
                self.wfile.write(piece)
        if end is None or end >= size:
            end = size - 1
        if mode == "416" or start > end:
            self._log(rng_text, 416)
            self.send_response(416)
            self.send_header("Content-Range", "bytes */%d" % size)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        fh.seek(start)
        if mode not in ("long", "short", "flip", "cut", "trickle"):
            # Sent as it is read, as a server does: the first bytes leave before the last are read.
            self._log(rng_text, 206)
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
            self.send_header("Content-Length", str(end + 1 - start))
            self.end_headers()
            left = end + 1 - start
            while left:
                piece = fh.read(min(left, 1 << 20))
                if not piece:   # the file shrank: the client sees the body cut short
                    self.close_connection = True
                    return
                self.wfile.write(piece)
                left -= len(piece)
            return
        body = bytearray(fh.read(end + 1 - start))
        announced = len(body)
        if mode == "long":
            body += b"\xA5" * int(ctl.get("extra", 16))
            announced = len(body)
        elif mode == "short":
            del body[max(0, len(body) - int(ctl.get("extra", 16))):]
            announced = len(body)
        elif mode == "flip":
            k = int(ctl["at"]) - start if "at" in ctl else int(ctl.get("offset", 0))
            if 0 <= k < len(body):
                body[k] ^= 0xFF
        self._log(rng_text, 206)
        self.send_response(206)
        self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
        self.send_header("Content-Length", str(announced))
        if mode == "cut":
            self.send_header("Connection", "close")
        self.end_headers()
        if mode == "cut":
            self.wfile.write(bytes(body[:len(body) // 2]))
            self.wfile.flush()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if mode == "trickle":
            rate = max(1, int(ctl.get("rate", 5)))
            deadline = time.time() + 600
            try:
                for i in range(0, len(body), rate):
                    if self.server.stopping.is_set() or time.time() > deadline:
                        break
                    self.wfile.write(bytes(body[i:i + rate]))
                    self.wfile.flush()
                    time.sleep(1.0)
            except OSError:
                pass
            self.close_connection = True
            return
        self.wfile.write(bytes(body))


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):  # broken pipes are expected
        pass


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True, help="folder whose files are served")
    ap.add_argument("--state", required=True, help="folder of port, control and log")
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--port-file", default="port", help="name of the file in the state folder that gets the port")
    ap.add_argument("--delay", type=float, default=0.0, help="milliseconds before each answer")
    ap.add_argument("--lifetime", type=float, default=1800.0,
                    help="seconds after which the server stops by itself")
    args = ap.parse_args()

    os.makedirs(args.state, exist_ok=True)
    srv = Server(("127.0.0.1", args.port), Handler)
    srv.root = args.root
    srv.state = args.state
    srv.log_lock = threading.Lock()
    srv.count = 0
    srv.delay = args.delay / 1000.0
    srv.stopping = threading.Event()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)

    port_file = os.path.join(args.state, args.port_file)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(srv.server_address[1]))
    os.replace(port_file + ".tmp", port_file)

    def stop_later():
        time.sleep(args.lifetime)
        srv.stopping.set()
        srv.shutdown()

    threading.Thread(target=stop_later, daemon=True).start()
    try:
        srv.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    srv.stopping.set()
    srv.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
