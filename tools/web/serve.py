#!/usr/bin/env python3
"""Serves the browser build's staged site and prints the address to open.

The folder served is the one the web build stages (build/web/site): the page, its manifest and
service worker, and the content-hashed module, glue, data and icons with their brotli and gzip
copies. A folder holding a CMake cache (the build folder itself) is refused, and inside the site
only its own regular files are sent: no folder listings, no hidden files, no symbolic links, no
path leading out of it.

Each file goes out as the best copy the client accepts (brotli, then gzip, then the file itself,
by `Accept-Encoding`), with its own type, `Content-Encoding` and `Vary: Accept-Encoding`.
Files whose names carry their content hash are cached for a year as immutable; the page, the
manifest and the service worker are sent with `no-cache` and an ETag, so a second visit costs a
304 for them and nothing for the rest. HEAD answers as GET does, without the body.

It listens on 127.0.0.1 unless another address is bound on purpose (`--bind 0.0.0.0` lets a
phone on the same network play); port 0 picks a free port. A bounded pool of worker threads
answers the connections, each socket with a time-out, so idle or slow clients cannot pile up
threads or hold the server.

usage: serve.py [--bind ADDRESS] [--port N] [--page lumopark.html] [--quiet]
                [--workers N] [--waiting N] [--timeout SECONDS] SITE
"""

import argparse
import concurrent.futures
import email.utils
import http.server
import pathlib
import re
import socket
import stat
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}

# The copies a file may have beside it, best first: (Accept-Encoding token, suffix).
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

# A name carrying its content hash: lumopark.0123456789ab.wasm, icon-192.0123456789ab.png.
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")

IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def accepted(header):
    """The encodings an Accept-Encoding header allows (q > 0), lower-cased."""
    allowed = set()
    refused = set()
    star = False
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        token = fields[0].lower()
        if not token:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if token == "*":
            star = q > 0
        elif q > 0:
            allowed.add(token)
        else:
            refused.add(token)
    if star:
        allowed.update(t for t, _ in ENCODINGS if t not in refused)
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    """The site's files, by encoding and with cache headers by kind."""

    protocol_version = "HTTP/1.1"
    server_version = "LumoPark"
    sys_version = ""
    # Seconds a socket may wait for a request or for the client to take the answer.
    timeout = 10
    # The site's folder and the page the bare address leads to (set by main).
    site = pathlib.Path(".")
    page = "lumopark.html"
    quiet = False

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        target = urllib.parse.urlsplit(self.path)
        if target.path == "/":
            self.send_response(302)
            self.send_header("Location", "/" + self.page + ("?" + target.query if target.query else ""))
            self.send_header("Content-Length", "0")
            self.send_header("Cache-Control", REVALIDATE)
            self.end_headers()
            return
        file = self.resolve(urllib.parse.unquote(target.path))
        if file is None:
            self.refuse(404, "Not found")
            return
        kind = TYPES.get(file.suffix, "application/octet-stream")
        encoding, body = self.pick_copy(file)
        info = body.stat()
        etag = f'"{info.st_size:x}-{info.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
        cache = IMMUTABLE if HASHED.search(file.name) else REVALIDATE
        if self.unchanged(etag, info.st_mtime):
            self.send_response(304)
            self.common_headers(cache, etag, info.st_mtime, file)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(info.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.common_headers(cache, etag, info.st_mtime, file)
        self.end_headers()
        if with_body:
            with open(body, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def common_headers(self, cache, etag, mtime, file):
        self.send_header("Cache-Control", cache)
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
        if any(file.with_name(file.name + suffix).is_file() for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")

    def unchanged(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [m.strip().removeprefix("W/") for m in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def pick_copy(self, file):
        """The best copy of `file` the client accepts: (encoding or "", path)."""
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for token, suffix in ENCODINGS:
            copy = file.with_name(file.name + suffix)
            if token in allowed and copy.is_file() and not copy.is_symlink():
                return token, copy
        return "", file

    def resolve(self, path):
        """The site's regular file at the URL path, or None for anything else."""
        parts = [p for p in path.split("/") if p]
        if not parts or any(p.startswith(".") or "\\" in p or "\0" in p for p in parts):
            return None
        # The compressed copies are sent in place of their file, never by their own name.
        if any(parts[-1].endswith(suffix) for _, suffix in ENCODINGS):
            return None
        file = self.site.joinpath(*parts)
        try:
            # No link is followed, inside the folder or out of it.
            walk = self.site
            for p in parts:
                walk = walk / p
                if walk.is_symlink():
                    return None
            info = file.stat()
        except (OSError, ValueError):
            return None
        return file if stat.S_ISREG(info.st_mode) else None

    def refuse(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", REVALIDATE)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def end_headers(self):
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))


class PooledServer(http.server.HTTPServer):
    """An HTTP server whose connections are answered by a fixed pool of threads.

    At most `workers` connections are answered at once and at most `waiting` more wait for a
    worker; a connection beyond those is closed at once instead of taking a thread.
    """

    daemon_threads = True

    def __init__(self, address, handler, workers=16, waiting=64):
        family = socket.AF_INET6 if ":" in address[0] else socket.AF_INET
        self.address_family = family
        super().__init__(address, handler)
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers, thread_name_prefix="serve")
        self.slots = threading.BoundedSemaphore(workers + waiting)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        request.settimeout(Handler.timeout)
        self.pool.submit(self.work, request, client_address)

    def work(self, request, client_address):
        try:
            self.finish_request(request, client_address)
        except Exception:
            self.handle_error(request, client_address)
        finally:
            self.shutdown_request(request)
            self.slots.release()

    def handle_error(self, request, client_address):
        # A client that went away or timed out is no error of the server's.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, TimeoutError, socket.timeout)):
            return
        super().handle_error(request, client_address)

    def server_close(self):
        super().server_close()
        self.pool.shutdown(wait=False, cancel_futures=True)


def check_site(folder, page):
    """Why `folder` is not a staged site to serve, or None."""
    if not folder.is_dir():
        return f"{folder} is not a folder; build the web preset first"
    if (folder / "CMakeCache.txt").exists():
        return f"{folder} is a build folder; serve the site the build staged in it ({folder / 'site'})"
    if not (folder / page).is_file():
        return f"{folder / page} does not exist; build the web preset first"
    return None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 picks a free one)")
    parser.add_argument("--page", default="lumopark.html", help="page named in the printed address")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    parser.add_argument("--workers", type=int, default=16, help="connections answered at once (default 16)")
    parser.add_argument("--waiting", type=int, default=64, help="connections that may wait for a worker (default 64)")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds a socket may stay silent (default 10)")
    parser.add_argument("site", help="the site folder the web build staged (build/web/site)")
    args = parser.parse_args(argv)

    folder = pathlib.Path(args.site).resolve()
    problem = check_site(folder, args.page)
    if problem:
        raise SystemExit(f"serve: {problem}")
    if not 0 <= args.port <= 65535:
        raise SystemExit(f"serve: --port needs 0 to 65535, got {args.port}")
    if not 1 <= args.workers <= 256:
        raise SystemExit(f"serve: --workers needs 1 to 256, got {args.workers}")
    if not 0 <= args.waiting <= 4096:
        raise SystemExit(f"serve: --waiting needs 0 to 4096, got {args.waiting}")
    if not 0.1 <= args.timeout <= 600:
        raise SystemExit(f"serve: --timeout needs 0.1 to 600 seconds, got {args.timeout}")
    Handler.timeout = args.timeout
    Handler.site = folder
    Handler.page = args.page
    Handler.quiet = args.quiet
    try:
        server = PooledServer((args.bind, args.port), Handler, workers=args.workers, waiting=args.waiting)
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
