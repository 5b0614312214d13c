#!/usr/bin/env python3
"""Serves the browser build's files and prints the address to open.

Only the build folder's files are served, read-only and without folder listings, to 127.0.0.1
unless another address is bound on purpose (`--bind 0.0.0.0` lets a phone on the same network
play). Port 0 picks a free port.
Files are sent with their WebAssembly and JavaScript types and without caching, so a reload
always gets the latest build.

usage: serve.py [--bind ADDRESS] [--port N] [--page lumopark.html] DIR
"""

import argparse
import functools
import http.server
import pathlib
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    """Static files with the types the page needs and no caching."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    # The page the bare address leads to.
    page = "lumopark.html"

    def do_GET(self):
        if self.path.split("?", 1)[0] == "/":
            self.send_response(302)
            self.send_header("Location", "/" + self.page + (self.path[1:] if "?" in self.path else ""))
            self.end_headers()
            return
        super().do_GET()

    def list_directory(self, path):
        # Only the page's own files are for the browser; the folder itself is not shown.
        self.send_error(404, "No listing")
        return None

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))


class QuietHandler(Handler):
    """The same files without a log line per request."""

    def log_message(self, format, *args):
        pass


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 picks a free one)")
    parser.add_argument("--page", default="lumopark.html", help="page named in the printed address")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    parser.add_argument("folder", help="the build folder holding the page")
    args = parser.parse_args(argv)

    folder = pathlib.Path(args.folder).resolve()
    if not (folder / args.page).is_file():
        raise SystemExit(f"serve: {folder / args.page} does not exist; build the web preset first")
    if not 0 <= args.port <= 65535:
        raise SystemExit(f"serve: --port needs 0 to 65535, got {args.port}")
    Handler.page = args.page
    handler = functools.partial(QuietHandler if args.quiet else Handler, directory=str(folder))
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as error:
        raise SystemExit(f"serve: cannot listen on {args.bind}:{args.port}: {error.strerror}")
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"Lumo Park is served at http://{shown}:{port}/{args.page}", flush=True)
    if host in ("0.0.0.0", "::"):
        print("That is every address of this machine: a phone on the same network opens this machine's "
              f"address with port {port}.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main(sys.argv[1:])
