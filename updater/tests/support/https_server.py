"""A small HTTPS server for the updater's tests.

Serves the files of a folder by path. Beside a file, "<name>.status" holds the status code to
answer and "<name>.nolength" asks for a body without Content-Length (ended by closing the
connection). Every request is logged to "requests.log" as path, Accept and User-Agent separated
by tabs. Prints the port it listens on, then serves until it is terminated or its parent ends.
"""
import http.server
import os
import ssl
import sys
import threading
import time

root, certificate, key = sys.argv[1:4]
cache = {}  # path -> (modification time and size, bytes): big packages are read once


def contents(path):
    status = os.stat(path)
    if status.st_size < (1 << 24):
        with open(path, "rb") as f:
            return f.read()
    stamp = (status.st_mtime_ns, status.st_size)
    if path not in cache or cache[path][0] != stamp:
        with open(path, "rb") as f:
            cache[path] = (stamp, f.read())
    return cache[path][1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.split("?", 1)[0].lstrip("/")
        base = os.path.join(root, name)
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("Accept", ""),
                                        self.headers.get("User-Agent", "")))
        status = 200
        if os.path.exists(base + ".status"):
            with open(base + ".status") as f:
                status = int(f.read())
        body = b""
        if name and os.path.isfile(base):
            body = contents(base)
        elif not os.path.exists(base + ".status"):
            status = 404
        self.send_response(status)
        if status != 204 and not os.path.exists(base + ".nolength"):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status != 204:
            view = memoryview(body)
            for start in range(0, len(body), 1 << 20):
                self.wfile.write(view[start:start + (1 << 20)])


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)


def leave_with_the_test(parent):
    # A test that crashes cannot stop its server: it goes when its parent does.
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=leave_with_the_test, args=(os.getppid(),), daemon=True).start()
print(server.server_address[1], flush=True)
server.serve_forever()
