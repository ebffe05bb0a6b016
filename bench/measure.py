"""Running one command and measuring it: CPU time of the whole process (user +
system, children included), wall time, and peak memory as GNU time reports it."""

import os
import subprocess
import tempfile
import time
from dataclasses import dataclass

GNU_TIME = "/usr/bin/time"


@dataclass
class Run:
    cpu: float        # seconds, user + system of the process and its children
    wall: float       # seconds
    peak_kb: int      # maximum resident set size, from GNU time's %M
    status: int
    stdout: str
    stderr: str


def run(argv, cwd=None, stdin_text=None):
    """Runs argv under GNU time and waits for it with wait4, whose resource
    usage covers the process and everything it waited for."""
    with tempfile.NamedTemporaryFile(prefix="bench-time-", delete=False) as peak_file:
        peak_path = peak_file.name
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_path] + list(argv),
                                   cwd=cwd, stdout=out, stderr=err,
                                   stdin=subprocess.PIPE if stdin_text is not None else subprocess.DEVNULL)
        if stdin_text is not None:
            process.stdin.write(stdin_text.encode())
            process.stdin.close()
        _, wait_status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(wait_status)
        out.seek(0)
        err.seek(0)
        stdout = out.read().decode(errors="replace")
        stderr = err.read().decode(errors="replace")
    try:
        with open(peak_path) as f:
            lines = [line for line in f.read().split("\n") if line.strip()]
        peak_kb = int(lines[-1]) if lines else 0
    except (OSError, ValueError):
        peak_kb = 0
    finally:
        os.unlink(peak_path)
    return Run(usage.ru_utime + usage.ru_stime, wall, peak_kb, process.returncode, stdout, stderr)


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    if n == 0:
        return float("nan")
    mid = n // 2
    return ordered[mid] if n % 2 else (ordered[mid - 1] + ordered[mid]) / 2


def spread(values):
    """Relative spread of a set of ratios: (max - min) / median."""
    m = median(values)
    return (max(values) - min(values)) / m if values and m else float("nan")
