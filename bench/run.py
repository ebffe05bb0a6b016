"""Runs every row of the benchmark and prints one line per row: the ratio
against the reference and the goal. Exit status 0 when every row meets its
goal with right answers, 1 otherwise."""

import argparse
import os
import subprocess
import sys
import time

import specs
from documents import Documents, rsa_blocks
from rows import (Command, Linear, RsaCost, Scaling, Versus, WrongAnswer, batch_done, check_intact,
                  check_verified, digest_is, exported, pdfsig_lists, show_decrypted, tiffinfo_reads)


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


def ensure_programs(root, build):
    cli = os.path.join(build, "bin", "keldravista-cli")
    kit = os.path.join(build, "bin", "signkit")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        log(f"configuring {build}")
        subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "keldravista-cli", "signkit"],
                   check=True, stdout=subprocess.DEVNULL)
    return cli, kit


def make_rows(docs, cli):
    """(name, factory) pairs; a factory makes the row's documents when called."""
    def keys():
        return docs.keys()

    def pem():
        return ["--key", keys()["key"]]

    def p12():
        return ["--key", keys()["p12"], "--password-file", keys()["password"]]

    def ours(command, document, *extra, check, out=False):
        return Command([cli, command, document, "--json", *extra], check, out_folder=out)

    def dgst(algorithm, document):
        return Command(["openssl", "dgst", "-" + algorithm, document],
                       digest_is(docs.digest(document, algorithm)))

    def pdfsig(document, signatures, valid):
        return Command(["pdfsig", "-nssdir", docs.nss(), "-nocert", document],
                       pdfsig_lists(signatures, valid))

    def tiffinfo(document, pages):
        return Command(["tiffinfo", "-D", document], tiffinfo_reads(pages))

    rows = []

    def add(name, factory):
        rows.append((name, lambda: factory(name)))

    def big_pdfsig(name):
        doc = docs.pdfsig_signed("big-pdfsig.pdf", pages=50, pixels=3162, seed=21)
        return Versus(name, ours("check", doc, check=check_verified(1)),
                      [("openssl dgst -sha256", dgst("sha256", doc), 1.15),
                       ("pdfsig -nocert", pdfsig(doc, 1, 1), 0.5)], peak_goal_mb=100)
    add("check, 500 MB PDF signed by pdfsig", big_pdfsig)

    def big_sha1(name):
        doc = docs.kit_document("pdf", "big-sha1.pdf", specs.BIG_SHA1)
        return Versus(name, ours("check", doc, check=check_verified(1)),
                      [("openssl dgst -sha1", dgst("sha1", doc), 1.15)], peak_goal_mb=100)
    add("check, 500 MB PDF with a biometric field in the sha1 form", big_sha1)

    def big_tiff(name):
        doc = docs.kit_document("tiff", "big.tif", specs.BIG_TIFF)
        return Versus(name, ours("check", doc, check=check_intact),
                      [("openssl dgst -sha256", dgst("sha256", doc), 1.15)], peak_goal_mb=100)
    add("check, 480 MB TIFF", big_tiff)

    for command in ("show", "export"):
        for label, key in (("PEM", pem), ("PKCS #12", p12)):
            def rsa(name, command=command, key=key):
                doc = docs.kit_document("pdf", "rsa-200.pdf", specs.RSA_FIELDS)
                check = show_decrypted(200) if command == "show" else exported(200)
                return RsaCost(name, ours(command, doc, *key(), check=check, out=command == "export"),
                               rsa_blocks(doc), 1.2)
            add(f"{command}, 200 RSA-2048 fields, {label} key", rsa)

    def pages(name):
        doc = docs.kit_document("pdf", "pages-5000.pdf", specs.PAGES_5000)
        return Versus(name, ours("show", doc, *pem(), check=show_decrypted(4)),
                      [("pdfsig -nocert", pdfsig(doc, 4, 0), 1.0)])
    add("show, 5000-page PDF", pages)

    def fields(name):
        doc = docs.kit_document("pdf", "fields-2000.pdf", specs.FIELDS_2000)
        return Versus(name, ours("show", doc, *pem(), check=show_decrypted(2000)),
                      [("pdfsig -nocert", pdfsig(doc, 2000, 0), 1.0)])
    add("show, PDF with 2000 signature fields", fields)

    def show_tiff(n):
        doc = docs.kit_document("tiff", f"pages-{n}.tif", specs.small_tiff(n))
        return ours("show", doc, check=show_decrypted((n + 49) // 50)), doc

    def tiff500(name):
        command, doc = show_tiff(500)
        return Versus(name, command, [("tiffinfo -D", tiffinfo(doc, 500), 4.0)])
    add("show, 500-page TIFF", tiff500)
    add("show, TIFF pages", lambda name: Linear(name, show_tiff(50)[0], 50, show_tiff(4000)[0], 4000,
                                                1.5, "page"))

    def show_seals(n):
        doc = docs.kit_document("pdf", f"seal-{n}.pdf", specs.seal_fields(n))
        return ours("show", doc, *p12(), check=show_decrypted(n))
    add("show, seal-component fields", lambda name: Linear(name, show_seals(50), 50, show_seals(200), 200,
                                                           4.5, "field", per_unit=False))

    archive_size = 1000

    def scaling(name, command, key):
        folder = docs.archive("archive-1000", archive_size,
                              [("pdf", "contract.pdf", specs.ARCHIVE_PDF),
                               ("tiff", "scan.tif", specs.ARCHIVE_TIFF)])

        def for_jobs(jobs):
            return Command([cli, command, "-r", folder, "--jsonl", "--jobs", str(jobs), *key],
                           batch_done(archive_size, command), out_folder=command == "export")
        return Scaling(name, for_jobs, archive_size, 2, 1.8)
    add(f"batch check, {archive_size} documents, 2 jobs", lambda name: scaling(name, "check", []))
    add(f"batch export, {archive_size} documents, 2 jobs", lambda name: scaling(name, "export", pem()))
    return rows


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("--build", default=os.path.join(root, "build"), help="build folder (default build/)")
    parser.add_argument("--rounds", type=int, default=5, help="alternating rounds per row (default 5)")
    parser.add_argument("--only", default="", help="run only the rows whose name contains this text")
    parser.add_argument("--cli", help="measure this keldravista-cli instead of the build's")
    args = parser.parse_args()

    cli, kit = ensure_programs(root, args.build)
    cli = args.cli or cli
    docs = Documents(os.path.join(args.build, "bench"), kit, log)
    failed = False
    for name, make in make_rows(docs, cli):
        if args.only not in name:
            continue
        start = time.monotonic()
        try:
            row = make()
            ok, line = row.measure(args.rounds)
        except WrongAnswer as wrong:
            ok, line = False, f"WRONG ANSWER: {wrong}"
        failed = failed or not ok
        print(f"{name}: {line} -- {'ok' if ok else 'MISSED'} ({time.monotonic() - start:.0f} s)", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
