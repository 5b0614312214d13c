#!/usr/bin/env python3
"""The page server and the site stage: headers, encodings, caching and what is never served.

A small site is staged by tools/web/stage.py from stand-in module files, the real templates and
icons, and served by tools/web/serve.py on a free loopback port. Each case asks as a browser
would and checks the status, headers and bytes.
"""

import gzip
import http.client
import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

REPO = pathlib.Path(__file__).resolve().parents[3]
SERVE = REPO / "tools" / "web" / "serve.py"
STAGE = REPO / "tools" / "web" / "stage.py"
TEMPLATES = REPO / "src" / "platform" / "web"

# A PNG's first bytes are enough for the stage (it copies icons as they are).
PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 64


def brotli_decode(data):
    return subprocess.run(["brotli", "-d", "-c"], input=data, check=True, capture_output=True).stdout


def start_server(site, *extra):
    """serve.py on a free port for `site`; (process, port)."""
    process = subprocess.Popen([sys.executable, str(SERVE), "--port", "0", "--quiet", *extra, str(site)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not match:
        process.kill()
        raise AssertionError(f"serve.py printed {line!r}: {process.stderr.read()}")
    return process, int(match.group(1))


def stop_server(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    process.stdout.close()
    process.stderr.close()


class ServedSite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="lumo-serve-"))
        build = cls.tmp / "build"
        (build / "icons").mkdir(parents=True)
        # Text that compresses well stands in for the glue and the data; the module is random
        # bytes, which brotli cannot shrink, so it goes out as it is.
        (build / "lumopark.js").write_text("var Module;\n" + "console.log('lumo');\n" * 2000)
        (build / "lumopark.data").write_bytes(b"{\"scene\": 1}\n" * 5000)
        (build / "lumopark-sounds.data").write_bytes(b"RIFF\0\0\0\0WAVE" + bytes(3000))
        (build / "lumopark.wasm").write_bytes(os.urandom(4096))
        (build / "icons" / "icon-192.png").write_bytes(PNG)
        (build / "icons" / "icon-512.png").write_bytes(PNG + b"\1")
        # What must never be served lies beside the site, as in a build folder.
        (build / "CMakeCache.txt").write_text("CMAKE_SECRET=1\n")
        cls.site = build / "site"
        subprocess.run([sys.executable, str(STAGE), "--module", str(build), "--icons", str(build / "icons"),
                        "--templates", str(TEMPLATES), "--out", str(cls.site)], check=True, capture_output=True)
        (cls.site / ".hidden").write_text("no")
        (cls.site / "folder").mkdir()
        os.symlink(build / "CMakeCache.txt", cls.site / "linked.txt")
        names = sorted(p.name for p in cls.site.iterdir())
        cls.hashed = {kind: next(n for n in names if re.fullmatch(rf"lumopark\.[0-9a-f]{{12}}\.{kind}", n))
                      for kind in ("js", "wasm", "data")}
        cls.hashed["png"] = next(n for n in names if re.fullmatch(r"icon-192\.[0-9a-f]{12}\.png", n))
        cls.hashed["sounds"] = next(n for n in names if re.fullmatch(r"lumopark-sounds\.[0-9a-f]{12}\.data", n))
        cls.server, cls.port = start_server(cls.site)

    @classmethod
    def tearDownClass(cls):
        stop_server(cls.server)
        shutil.rmtree(cls.tmp)

    def ask(self, path, method="GET", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request(method, path, headers=headers or {})
            response = connection.getresponse()
            return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
        finally:
            connection.close()

    def test_each_file_goes_out_as_the_best_copy_the_client_accepts(self):
        js = "/" + self.hashed["js"]
        original = (self.site / self.hashed["js"]).read_bytes()
        cases = [
            # (Accept-Encoding, encoding sent)
            ("br, gzip, deflate", "br"),
            ("gzip, deflate, br", "br"),
            ("gzip", "gzip"),
            ("br;q=0, gzip;q=0.5", "gzip"),
            ("*", "br"),
            ("*, br;q=0", "gzip"),
            ("identity", None),
            ("", None),
            ("deflate", None),
            ("gzip;q=0, br;q=0", None),
        ]
        for accept, sent in cases:
            with self.subTest(accept=accept):
                status, headers, body = self.ask(js, headers={"Accept-Encoding": accept} if accept else {})
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-encoding"), sent)
                self.assertEqual(headers["vary"], "Accept-Encoding")
                self.assertEqual(headers["content-type"], "text/javascript; charset=utf-8")
                self.assertEqual(int(headers["content-length"]), len(body))
                decoded = {"br": brotli_decode, "gzip": gzip.decompress, None: bytes}[sent](body)
                self.assertEqual(decoded, original)
                if sent:
                    self.assertLess(len(body), len(original))

    def test_every_compressed_copy_decodes_to_its_file(self):
        copies = sorted(self.site.glob("*.br")) + sorted(self.site.glob("*.gz"))
        self.assertTrue(copies)
        for copy in copies:
            with self.subTest(copy=copy.name):
                decode = brotli_decode if copy.suffix == ".br" else gzip.decompress
                self.assertEqual(decode(copy.read_bytes()), copy.with_suffix("").read_bytes())
        # A copy no smaller than its file is not kept: the random module has none.
        self.assertFalse((self.site / (self.hashed["wasm"] + ".br")).exists())
        status, headers, _ = self.ask("/" + self.hashed["wasm"], headers={"Accept-Encoding": "br, gzip"})
        self.assertEqual((status, headers.get("content-encoding")), (200, None))

    def test_types_and_cache_headers_follow_the_file_kind(self):
        year = "public, max-age=31536000, immutable"
        cases = [
            ("/lumopark.html", "text/html; charset=utf-8", "no-cache"),
            ("/lumopark.webmanifest", "application/manifest+json", "no-cache"),
            ("/sw.js", "text/javascript; charset=utf-8", "no-cache"),
            ("/" + self.hashed["js"], "text/javascript; charset=utf-8", year),
            ("/" + self.hashed["wasm"], "application/wasm", year),
            ("/" + self.hashed["data"], "application/octet-stream", year),
            ("/" + self.hashed["png"], "image/png", year),
            ("/" + self.hashed["sounds"], "application/octet-stream", year),
        ]
        for path, kind, cache in cases:
            with self.subTest(path=path):
                status, headers, _ = self.ask(path, headers={"Accept-Encoding": "br"})
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], kind)
                self.assertEqual(headers["cache-control"], cache)
                self.assertEqual(headers["x-content-type-options"], "nosniff")
                self.assertIn("etag", headers)

    def test_nothing_is_sent_with_no_store(self):
        for path in ["/", "/lumopark.html", "/missing", "/" + self.hashed["data"], "/../CMakeCache.txt"]:
            with self.subTest(path=path):
                _, headers, _ = self.ask(path)
                self.assertNotIn("no-store", headers.get("cache-control", ""))

    def test_head_answers_as_get_without_the_body(self):
        for path in ["/", "/?seed=7", "/lumopark.html", "/" + self.hashed["wasm"], "/missing", "/sw.js"]:
            for accept in ["br", ""]:
                with self.subTest(path=path, accept=accept):
                    get_status, get_headers, get_body = self.ask(path, headers={"Accept-Encoding": accept})
                    head_status, head_headers, head_body = self.ask(path, "HEAD", {"Accept-Encoding": accept})
                    self.assertEqual(head_status, get_status)
                    self.assertEqual(head_body, b"")
                    get_headers.pop("date", None)
                    head_headers.pop("date", None)
                    self.assertEqual(head_headers, get_headers)
                    self.assertEqual(int(get_headers["content-length"]), len(get_body))

    def test_the_bare_address_leads_to_the_page_with_its_query(self):
        for method in ("GET", "HEAD"):
            with self.subTest(method=method):
                self.assertEqual(self.ask("/", method)[1]["location"], "/lumopark.html")
                status, headers, _ = self.ask("/?seed=7&stats", method)
                self.assertEqual((status, headers["location"]), (302, "/lumopark.html?seed=7&stats"))

    def test_an_unchanged_file_is_answered_with_304(self):
        for path in ["/lumopark.html", "/" + self.hashed["js"]]:
            with self.subTest(path=path):
                _, headers, _ = self.ask(path, headers={"Accept-Encoding": "br"})
                status, again, body = self.ask(path, headers={"Accept-Encoding": "br",
                                                              "If-None-Match": headers["etag"]})
                self.assertEqual((status, body), (304, b""))
                self.assertEqual(again["cache-control"], headers["cache-control"])
                # Another encoding is another copy with its own tag.
                status, _, _ = self.ask(path, headers={"If-None-Match": headers["etag"]})
                self.assertEqual(status, 200)

    def test_nothing_outside_the_sites_own_files_is_served(self):
        refused = [
            "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/..%2fCMakeCache.txt", "/CMakeCache.txt",
            "/linked.txt", "/.hidden", "/folder", "/folder/", "/" + self.hashed["js"] + ".br",
            "/lumopark.html.gz", "//etc/passwd", "/%00", "/lumopark.html/x", "/missing.wasm",
        ]
        for path in refused:
            with self.subTest(path=path):
                status, headers, body = self.ask(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"CMAKE_SECRET", body)
        # Methods that change things are not understood.
        self.assertEqual(self.ask("/lumopark.html", "POST")[0], 501)

    def test_a_build_folder_is_refused(self):
        result = subprocess.run([sys.executable, str(SERVE), "--port", "0", str(self.site.parent)],
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertIn("is a build folder; serve the site the build staged in it", result.stderr)

    def test_the_stage_lists_every_file_for_the_service_worker(self):
        worker = (self.site / "sw.js").read_text()
        cache = re.search(r'const CACHE = "(lumopark-[0-9a-f]{12})";', worker)
        self.assertIsNotNone(cache)
        listed = set(re.findall(r'"([^"]+)"', worker[worker.index("const FILES"):worker.index("\n", worker.index("const FILES"))]))
        self.assertEqual(listed, {"lumopark.html", "lumopark.webmanifest", *self.hashed.values(),
                                  next(p.name for p in self.site.glob("icon-512.*.png"))})


class BoundedServer(unittest.TestCase):
    """Idle and excess connections cannot hold the server or pile up threads."""

    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="lumo-serve-"))
        (self.tmp / "lumopark.html").write_text("<!doctype html>")
        self.server, self.port = start_server(self.tmp, "--workers", "2", "--waiting", "2", "--timeout", "1")

    def tearDown(self):
        stop_server(self.server)
        shutil.rmtree(self.tmp)

    def test_connections_beyond_the_pool_and_its_queue_are_closed_and_idle_ones_time_out(self):
        idle = [socket.create_connection(("127.0.0.1", self.port), timeout=10) for _ in range(4)]
        try:
            # Two are answered, two wait; a fifth gets no thread and is closed at once.
            extra = socket.create_connection(("127.0.0.1", self.port), timeout=10)
            self.assertEqual(extra.recv(1), b"")
            extra.close()
            # The answered ones are closed after a second of silence, then the waiting ones get
            # their turn and time out too.
            started = time.monotonic()
            for s in idle:
                self.assertEqual(s.recv(1), b"")
            self.assertLess(time.monotonic() - started, 8)
        finally:
            for s in idle:
                s.close()
        # The server answers again.
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", "/lumopark.html")
        self.assertEqual(connection.getresponse().status, 200)
        connection.close()


if __name__ == "__main__":
    unittest.main()
