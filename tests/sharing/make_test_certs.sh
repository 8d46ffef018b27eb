#!/bin/sh
# Makes the certificates of the TLS upload tests in folder $1:
#   ca.pem          a test certificate authority (trusted only when a test says so)
#   good.pem        localhost and 127.0.0.1, signed by the test CA (key included)
#   wronghost.pem   elsewhere.invalid only, signed by the test CA (key included)
#   selfsigned.pem  localhost and 127.0.0.1, signed by itself (key included)
set -e
cd "$1"
EC="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
openssl req -x509 $EC -keyout ca.key -out ca.pem -days 2 -subj "/CN=Zel Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
leaf() {
  openssl req $EC -keyout "$1.key" -out "$1.csr" -subj "/CN=$2" -addext "subjectAltName=$3" 2>/dev/null
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -copy_extensions copy \
    -out "$1.crt" 2>/dev/null
  cat "$1.crt" "$1.key" > "$1.pem"
}
leaf good localhost "DNS:localhost,IP:127.0.0.1"
leaf wronghost elsewhere.invalid "DNS:elsewhere.invalid"
openssl req -x509 $EC -keyout selfsigned.key -out selfsigned.crt -days 2 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" 2>/dev/null
cat selfsigned.crt selfsigned.key > selfsigned.pem
