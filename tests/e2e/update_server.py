#!/usr/bin/env python3
"""A static web server for the update tests: Python's http.server serving a
folder on 127.0.0.1, with a few answers a hostile or failing server gives.

    update_server.py PORT FOLDER [--stop-after NAME]

/short announces 1000 bytes and sends 10; /endless sends bytes without end
and without a length. With --stop-after the server ends (the server going
away) right after it has served NAME once.
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    stop_after = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path == "/short":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 10)
            self.wfile.flush()
            self.close_connection = True
            return
        if self.path == "/endless":
            self.send_response(200)
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"y" * 65536)
            except OSError:
                return
        super().do_GET()
        if self.stop_after and self.path.endswith("/" + self.stop_after):
            self.wfile.flush()
            os._exit(0)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a client that stops reading (the size limit) is expected


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    if len(sys.argv) > 4 and sys.argv[3] == "--stop-after":
        Handler.stop_after = sys.argv[4]
    handler = functools.partial(Handler, directory=folder)
    with Server(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
