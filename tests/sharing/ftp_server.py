#!/usr/bin/python3
"""A loopback FTP server for the upload tests (pyftpdlib).

Prints the port it listens on, then serves until it is stopped or its
lifetime ends. Modes provoke the faults a client must survive:
  --drop-after N  reset the data connection after N bytes of a file and
                  still answer 226, as a broken server might;
  --mute-stor     never answer STOR.
With --tls-cert (a PEM file holding the certificate chain and, without
--tls-key, the key) the server offers AUTH TLS (pyftpdlib with pyOpenSSL);
--tls-required refuses USER, PASS and PASV without it. --log FILE records
every command the server received (passwords masked).
"""
import argparse
import logging
import signal
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("--user", default="zel")
parser.add_argument("--password", default="secret")
parser.add_argument("--drop-after", type=int, default=0)
parser.add_argument("--mute-stor", action="store_true")
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--lifetime", type=int, default=600)
parser.add_argument("--tls-cert")
parser.add_argument("--tls-key")
parser.add_argument("--tls-required", action="store_true")
parser.add_argument("--log")
args = parser.parse_args()

if args.log:
    logging.basicConfig(level=logging.DEBUG, filename=args.log)
else:
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

if args.tls_cert:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
    base_dtp, base_handler = TLS_DTPHandler, TLS_FTPHandler
else:
    base_dtp, base_handler = DTPHandler, FTPHandler


class DroppingDTP(base_dtp):
    def readable(self):
        # The packaged server closes a data connection that speaks before
        # the transfer command; a TLS client that shakes hands at once
        # (curl) must be let through to the handshake.
        if args.tls_cert and self._ssl_accepting:
            return True
        return super().readable()

    def handle_read_event(self):
        super().handle_read_event()
        if args.drop_after and self.tot_bytes_received >= args.drop_after and not self._closed:
            # A reset, not an orderly close (nor a TLS goodbye): the
            # client's next send fails.
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.transfer_finished = True
            self._resp = ("226 Transfer complete.", logging.debug)
            self.close()


class Handler(base_handler):
    dtp_handler = DroppingDTP

    def ftp_STOR(self, file, mode="w"):
        if args.mute_stor:
            return None
        return super().ftp_STOR(file, mode)


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
Handler.authorizer = authorizer
Handler.banner = "Zel test server ready."
if args.tls_cert:
    Handler.certfile = args.tls_cert
    Handler.keyfile = args.tls_key
    Handler.tls_control_required = args.tls_required
    Handler.tls_data_required = args.tls_required
server = FTPServer(("127.0.0.1", args.port), Handler)
signal.alarm(args.lifetime)  # never outlives a test that forgot it
print(server.socket.getsockname()[1], flush=True)
server.serve_forever(timeout=0.1)
