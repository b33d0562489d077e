#!/usr/bin/env python3
"""A minimal web server for Quizmill's web login, grade and report uploads.

Quizmill sends three kinds of HTTP POST, each form-encoded
(application/x-www-form-urlencoded):

  login   u=<user name>                        reply "1" to let the student in
  grade   u=<user name>, v=<grade, 4 decimals> reply "1" to confirm ("87.5000")
  report  u=<user name>, report=<report text>  reply "1" to confirm

Only a reply body of exactly "1" with a success status (2xx) counts as success;
an error status (4xx, 5xx) is a failure whatever the body says; anything else (even "1"
with a line break after it) is a refusal. In "report" every apostrophe of
the report comes doubled ('' for '); this server undoes that before saving.

It answers "0" to a user name that holds a line end, ";" or a control
character: such a name would add a line or a column of its own to grades.csv.
Every report it answers "1" to is in a file of its own, never written over.

Run it from the top of the repository, then run examples/web-exam.txt:

  python3 examples/web-server.py --users names.txt --data results
  build/bin/Quizmill examples/web-exam.txt --terminal --webAuthUser ana

It listens on 127.0.0.1 only. It trusts whoever posts: before you use it for
real, put it behind your school's own login, or check the users here.
"""
import argparse
import datetime
import pathlib
import re
import unicodedata
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def read_users(path):
    """One user name per line; blank lines are ignored."""
    if path is None:
        return None  # anyone may log in
    lines = pathlib.Path(path).read_text(encoding="utf-8").splitlines()
    return {line.strip() for line in lines if line.strip()}


def safe_name(user):
    """The user name as a file name: letters, digits, ".", "_" and "-" only."""
    return re.sub(r"[^A-Za-z0-9._-]", "_", user) or "_"


def unfit_user(user):
    """True for a name with a line end, ";" or a control character (C0, DEL,
    C1), also as a byte that is not UTF-8: it would break grades.csv."""
    return any(c == ";" or unicodedata.category(c) in ("Cc", "Zl", "Zp") or "\udc80" <= c <= "\udc9f"
               for c in user)


def save_report(folder, name, report):
    """Writes the report to a new file, <name>.report or else the first free
    <name>-2.report, <name>-3.report...; the file is created only when no
    file has that name (never two posts in one file, whatever the threads
    do). Returns its path; on a failed write removes it and raises."""
    number = 1
    while True:
        path = folder / (f"{name}.report" if number == 1 else f"{name}-{number}.report")
        try:
            report_file = open(path, "x", encoding="utf-8", errors="surrogateescape")
        except FileExistsError:
            number += 1
            continue
        try:
            with report_file:
                report_file.write(report)
        except OSError:
            path.unlink(missing_ok=True)
            raise
        return path


class QuizmillHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # answers libcurl's "Expect: 100-continue" at once
    users = None
    data = pathlib.Path(".")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length).decode("ascii", "replace")
        # surrogateescape keeps every byte of the texts as it was sent.
        fields = {name: values[-1] for name, values in urllib.parse.parse_qs(
            body, keep_blank_values=True, encoding="utf-8", errors="surrogateescape").items()}
        user = fields.get("u", "")
        stamp = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")

        if self.path in ("/login", "/grade", "/report") and unfit_user(user):
            print(f"{stamp} {self.path[1:]} {user!r}: refused (a line end, ';' or a control character)", flush=True)
            self.reply("0")
        elif self.path == "/login":
            accepted = user != "" and (self.users is None or user in self.users)
            print(f"{stamp} login {user!r}: {'accepted' if accepted else 'refused'}", flush=True)
            self.reply("1" if accepted else "0")
        elif self.path == "/grade":
            with open(self.data / "grades.csv", "a", encoding="utf-8", errors="surrogateescape") as grades:
                grades.write(f"{stamp};{user};{fields.get('v', '')}\n")
            print(f"{stamp} grade {user!r}: {fields.get('v', '')}", flush=True)
            self.reply("1")
        elif self.path == "/report":
            report = fields.get("report", "").replace("''", "'")
            folder = self.data / "reports"
            folder.mkdir(exist_ok=True)
            name = safe_name(user) + "-" + datetime.datetime.now().strftime("%Y%m%d-%H%M%S")
            try:
                path = save_report(folder, name, report)
            except OSError as error:
                print(f"{stamp} report {user!r}: not saved ({error})", flush=True)
                self.reply("0", status=500)
                return
            print(f"{stamp} report {user!r}: {path}", flush=True)
            self.reply("1")
        else:
            self.reply("", status=404)

    def reply(self, text, status=200):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def log_message(self, format, *args):
        pass  # one line per post is printed above instead


def main():
    parser = argparse.ArgumentParser(description="Receives Quizmill's web login, grades and reports.")
    parser.add_argument("--port", type=int, default=8080, help="port on 127.0.0.1 (0: any free port); default 8080")
    parser.add_argument("--users", help="file of user names allowed to log in, one per line; default: anyone")
    parser.add_argument("--data", default="quizmill-results", help="folder for grades.csv and reports/")
    options = parser.parse_args()

    QuizmillHandler.users = read_users(options.users)
    QuizmillHandler.data = pathlib.Path(options.data)
    QuizmillHandler.data.mkdir(parents=True, exist_ok=True)
    server = ThreadingHTTPServer(("127.0.0.1", options.port), QuizmillHandler)
    port = server.server_address[1]
    print(f"Listening on http://127.0.0.1:{port} (/login, /grade, /report); results in {options.data}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
