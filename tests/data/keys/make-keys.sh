#!/usr/bin/env bash
# Writes the test keys of this folder with the openssl tool. They protect
# nothing; they are committed so that the tests need not generate keys.
set -euo pipefail
cd "$(dirname "$0")"
pass=kv-test-pass
gen() { openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$2" -out "$1" 2>/dev/null; }
cert() { openssl req -x509 -new -key "$1" -subj "/CN=$3" -days 36500 -out "$2"; }

gen rsa2048-a.key 2048; cert rsa2048-a.key rsa2048-a.crt "Test Signer A"
gen rsa2048-b.key 2048; cert rsa2048-b.key rsa2048-b.crt "Test Signer B"
gen rsa1028.key 1028
gen rsa4160.key 4160; cert rsa4160.key rsa4160.crt "Test Signer Big"
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec-p256.key
cert ec-p256.key ec-p256.crt "Test Signer EC"

# PEM/KEY variants of key A.
openssl pkey -in rsa2048-a.key -traditional -out rsa2048-a-pkcs1.pem
openssl pkcs8 -topk8 -nocrypt -in rsa2048-a.key -outform DER -out rsa2048-a.der
grep -v -- '-----' rsa2048-a.key > rsa2048-a-body.key
openssl pkcs8 -topk8 -in rsa2048-a.key -passout "pass:$pass" -out rsa2048-a-encrypted.key

# PKCS #12 files: current algorithms (AES, PBKDF2), legacy ones (RC2, 3DES),
# no password, a UTF-8 password.
p12() { out=$1; shift; openssl pkcs12 -export "$@" -out "$out"; }
p12 rsa2048-a.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -passout "pass:$pass"
p12 rsa2048-a-legacy.pfx -legacy -inkey rsa2048-a.key -in rsa2048-a.crt -passout "pass:$pass"
p12 rsa2048-a-nopass.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -passout pass:
p12 rsa2048-a-utf8.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -passout "pass:pässwört"
p12 rsa2048-b.pfx -inkey rsa2048-b.key -in rsa2048-b.crt -passout "pass:$pass"
p12 rsa4160.pfx -inkey rsa4160.key -in rsa4160.crt -passout "pass:$pass"
p12 ec-p256.pfx -inkey ec-p256.key -in ec-p256.crt -passout "pass:$pass"
# Two certificates, A's (with the key) first and B's second.
p12 a-then-b-unnamed.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -certfile rsa2048-b.crt \
  -passout "pass:$pass"
p12 a-then-b-named.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -certfile rsa2048-b.crt \
  -caname "Signer B" -passout "pass:$pass"
p12 a-named-then-b-named.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -certfile rsa2048-b.crt \
  -name "Signer A" -caname "Signer B" -passout "pass:$pass"
p12 a-named-then-b-unnamed.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -certfile rsa2048-b.crt \
  -name "Signer A" -passout "pass:$pass"
# Key derivations far above what exporters use: refused, not ground through.
p12 slow-bags.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -iter 5000000 -nomaciter \
  -passout "pass:$pass"
p12 slow-mac.pfx -inkey rsa2048-a.key -in rsa2048-a.crt -iter 5000000 -passout "pass:$pass"
