"""A PDF of scanned pages without any form, written here rather than by the
signing kit: pdfsig adds its signature field to a document's own /AcroForm
only when the document has none yet."""

import random


def write_scan_pdf(path, pages, pixels, seed):
    """`pages` pages, each showing a grey noise image of pixels × pixels."""
    rng = random.Random(seed)
    offsets = {}
    with open(path, "wb") as out:
        def obj(number, body, stream=None):
            offsets[number] = out.tell()
            out.write(f"{number} 0 obj\n".encode())
            if stream is None:
                out.write(body.encode() + b"\nendobj\n")
            else:
                out.write(body.encode() + b"\nstream\n")
                out.write(stream)
                out.write(b"\nendstream\nendobj\n")

        out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        page_numbers = [3 + 3 * i for i in range(pages)]
        obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        kids = " ".join(f"{n} 0 R" for n in page_numbers)
        obj(2, f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>")
        for n in page_numbers:
            content = b"q 595 0 0 842 0 0 cm /Scan Do Q\n"
            obj(n, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                   f"/Resources << /XObject << /Scan {n + 2} 0 R >> >> /Contents {n + 1} 0 R >>")
            obj(n + 1, f"<< /Length {len(content)} >>", content)
            obj(n + 2, f"<< /Type /XObject /Subtype /Image /Width {pixels} /Height {pixels} "
                       f"/ColorSpace /DeviceGray /BitsPerComponent 8 /Length {pixels * pixels} >>",
                rng.randbytes(pixels * pixels))
        size = max(offsets) + 1
        xref = out.tell()
        out.write(f"xref\n0 {size}\n0000000000 65535 f \n".encode())
        for number in range(1, size):
            out.write(f"{offsets[number]:010d} 00000 n \n".encode())
        out.write(f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode())
