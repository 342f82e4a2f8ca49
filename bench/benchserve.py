"""What the benchmark servers share: serving on 127.0.0.1 until standard input closes, and answering
with a whole body."""
import http.server
import os
import sys
import threading


def send_body(handler, status, body, content_type="text/html"):
    handler.send_response(status)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(len(body)))
    handler.end_headers()
    handler.wfile.write(body)


class QuietServer(http.server.ThreadingHTTPServer):
    """A client that closes a kept-alive connection (at its exit) is no error worth a trace. Room for
    many connections at once: beyond the listen queue, a connection waits a second for its retry."""

    request_queue_size = 128

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)


def serve(handler, *first_lines):
    """Serves on an ephemeral port of 127.0.0.1; prints the port, then each of `first_lines`, then serves
    until standard input closes."""
    server = QuietServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    for line in first_lines:
        print(line, flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()
