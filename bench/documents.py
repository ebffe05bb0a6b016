"""The benchmark's documents, made by the signing kit (and signed by pdfsig
where a row compares with it), cached under the build folder: a document is
made again only when its recipe changed or the file is gone."""

import hashlib
import json
import os
import re
import shutil
import subprocess

from scan_pdf import write_scan_pdf


class Documents:
    def __init__(self, cache, signkit, log):
        self.cache = cache
        self.signkit = signkit
        self.log = log
        os.makedirs(cache, exist_ok=True)

    def path(self, name):
        return os.path.join(self.cache, name)

    # -- caching ------------------------------------------------------------

    def _fresh(self, name, recipe):
        stamp = self.path(name + ".recipe")
        if not os.path.exists(self.path(name)) or not os.path.exists(stamp):
            return False
        with open(stamp) as f:
            return f.read() == recipe

    def _stamp(self, name, recipe):
        with open(self.path(name + ".recipe"), "w") as f:
            f.write(recipe)

    def _make(self, name, recipe, build):
        if self._fresh(name, recipe):
            return self.path(name)
        self.log(f"making {name}")
        target = self.path(name)
        if os.path.isdir(target):
            shutil.rmtree(target)
        elif os.path.exists(target):
            os.unlink(target)
        build(target)
        self._stamp(name, recipe)
        return target

    def _kit(self, *args):
        subprocess.run([self.signkit] + [str(a) for a in args], check=True,
                       stdout=subprocess.DEVNULL)

    # -- keys ----------------------------------------------------------------

    def keys(self):
        """The operator's key pair: PEM key, certificate, PKCS #12 and password."""
        folder = self.path("keys")

        def build(_):
            os.makedirs(folder, exist_ok=True)
            self._kit("keygen", "--out", folder, "--seed", 11)
        self._make("keys", "keygen seed 11", build)
        return {name: os.path.join(folder, "operator." + name)
                for name in ("key", "crt", "p12", "password")}

    def nss(self):
        """An NSS database holding the operator's key, for pdfsig."""
        keys = self.keys()
        folder = self.path("nss")

        def build(_):
            os.makedirs(folder, exist_ok=True)
            with open(keys["password"]) as f:
                password = f.readline().rstrip("\r\n")
            subprocess.run(["certutil", "-N", "-d", "sql:" + folder, "--empty-password"], check=True)
            subprocess.run(["pk12util", "-i", keys["p12"], "-d", "sql:" + folder, "-W", password],
                           check=True, stdout=subprocess.DEVNULL)
        self._make("nss", "nss of keygen seed 11", build)
        return "sql:" + folder

    # -- documents -------------------------------------------------------------

    def kit_document(self, command, name, spec):
        """A PDF or TIFF the kit writes from `spec`, for the operator's keys."""
        keys = self.keys()
        recipe = command + " " + json.dumps(spec, sort_keys=True)

        def build(target):
            spec_path = target + ".json"
            with open(spec_path, "w") as f:
                json.dump(spec, f)
            self._kit(command, "--spec", spec_path, "--out", target,
                      "--key", keys["key"], "--cert", keys["crt"])
            os.unlink(spec_path)
        return self._make(name, recipe, build)

    def archive(self, name, count, documents):
        """A folder of `count` documents: copies of the kit documents given as
        (command, name, spec), taken in turn, under names of their own."""
        recipe = f"archive of {count}: " + json.dumps(documents, sort_keys=True)
        originals = [(self.kit_document(command, file, spec), file) for command, file, spec in documents]

        def build(target):
            os.makedirs(target)
            for i in range(count):
                original, file = originals[i % len(originals)]
                stem, extension = os.path.splitext(file)
                shutil.copyfile(original, os.path.join(target, f"{stem}-{i:04d}{extension}"))
        return self._make(name, recipe, build)

    def pdfsig_signed(self, name, pages, pixels, seed):
        """Scanned pages without a form, signed by pdfsig -add-signature."""
        nss = self.nss()
        recipe = f"pdfsig scan pages {pages} pixels {pixels} seed {seed}"

        def build(target):
            unsigned = target + ".unsigned.pdf"
            write_scan_pdf(unsigned, pages, pixels, seed)
            try:
                subprocess.run(["pdfsig", "-nssdir", nss, "-add-signature", "-nick", "operator",
                                "-reason", "Approved", "-new-signature-field-name", "Approval",
                                unsigned, target], check=True, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            finally:
                os.unlink(unsigned)
        return self._make(name, recipe, build)

    def digest(self, path, algorithm):
        """The file's digest, computed once and kept beside it."""
        stamp = f"{path}.{algorithm}"
        if os.path.exists(stamp) and os.path.getmtime(stamp) >= os.path.getmtime(path):
            with open(stamp) as f:
                return f.read().strip()
        h = hashlib.new(algorithm)
        with open(path, "rb") as f:
            for chunk in iter(lambda: f.read(1 << 20), b""):
                h.update(chunk)
        with open(stamp, "w") as f:
            f.write(h.hexdigest())
        return h.hexdigest()


def rsa_blocks(pdf_path, modulus_bytes=256):
    """RSA blocks in the hex-written ciphered data of a kit PDF's fields."""
    with open(pdf_path, "rb") as f:
        data = f.read()
    blocks = 0
    for match in re.finditer(rb"/ValdroneCipheredData \(([0-9A-F]+)\)", data):
        blocks += len(match.group(1)) // 2 // modulus_bytes
    return blocks
