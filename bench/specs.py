"""Descriptions of the benchmark's documents for the signing kit."""


def scanned_pages(count, pixels):
    """Pages that each show a grey scan of pixels × pixels bytes."""
    return [{"scan": [pixels, pixels]} for _ in range(count)]


def fields_on_pages(count, per_page, **field):
    """`count` fields, `per_page` to a page, stacked down each page."""
    fields = []
    for i in range(count):
        page, slot = divmod(i, per_page)
        row, column = divmod(slot, 2)
        x = 40 + column * 270
        y = 760 - row * 70
        fields.append(dict(field, name=f"Signature{i + 1}", page=page + 1, rect=[x, y - 60, x + 250, y]))
    return fields


def pages_for(count, per_page):
    return [{} for _ in range((count + per_page - 1) // per_page)]


# A 500 MB archive scan: 50 pages of 10 MB each.
BIG_PDF_PAGES = scanned_pages(50, 3162)

BIG_SHA1 = {"seed": 22, "pages": BIG_PDF_PAGES,
            "fields": [{"name": "Customer", "page": 1, "integrity": "sha1"}]}

# A 480 MB TIFF: 55 A4 pages at 300 dpi, 8-bit grey, a signature on the first.
BIG_TIFF = {"seed": 23,
            "pages": [{"width": 2480, "height": 3508,
                       "signatures": [{"rect": [200, 2900, 1100, 3300]}] if p == 0 else []}
                      for p in range(55)]}

# 200 RSA fields whose records fill 27 blocks of 256 bytes each.
RSA_RECORD = {"points": 810, "strokes": 3}
RSA_FIELDS = {"seed": 24, "pages": pages_for(200, 20),
              "fields": fields_on_pages(200, 20, record=RSA_RECORD)}

# Overhead rows: fields of the Standard method need no private key operation.
PAGES_5000 = {"seed": 25, "pages": [{} for _ in range(5000)],
              "fields": [dict(f, method="standard") for f in fields_on_pages(4, 2)]}
FIELDS_2000 = {"seed": 26, "pages": pages_for(2000, 20),
               "fields": fields_on_pages(2000, 20, method="standard")}


def seal_fields(count):
    return {"seed": 27, "pages": pages_for(count, 10),
            "fields": fields_on_pages(count, 10, method="seal")}


def small_tiff(pages):
    """Small pages; every 50th carries one plain signature."""
    return {"seed": 28,
            "pages": [{"width": 200, "height": 150,
                       "signatures": [{"kind": "plain-record", "rect": [10, 10, 190, 140]}]
                       if p % 50 == 0 else []}
                      for p in range(pages)]}


# The documents of an archive for the batch rows: a contract with two RSA
# fields with detached signatures, and a scanned page with its record.
ARCHIVE_PDF = {"seed": 29, "fields": [
    {"name": "Customer", "integrity": "detached", "rect": [72, 120, 272, 180]},
    {"name": "Agent", "integrity": "detached", "rect": [320, 120, 520, 180]}]}
ARCHIVE_TIFF = {"seed": 30, "pages": [{"width": 800, "height": 600,
                                       "signatures": [{"rect": [100, 400, 500, 560]}]}]}
