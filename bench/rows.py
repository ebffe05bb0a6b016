"""The rows of the benchmark: each runs our command against its reference in
alternating rounds, checks every answer, and reports the median of the
per-round ratios of CPU time against the row's goal."""

import json
import re
import shutil
import tempfile

from measure import median, run, spread


class WrongAnswer(Exception):
    pass


def _require(condition, what, result):
    if not condition:
        said = " | ".join(result.stderr.strip().splitlines()[-3:])
        raise WrongAnswer(f"{what}: exit {result.status}; {said[:300]}")


# -- answer checks ---------------------------------------------------------------

def json_of(result, what):
    try:
        return json.loads(result.stdout)
    except ValueError:
        raise WrongAnswer(f"{what}: no JSON; exit {result.status}; {result.stderr.strip()[-200:]}")


def check_verified(fields):
    def ok(result):
        answer = json_of(result, "check")
        verified = [f for f in answer["fields"] if f["verified"]]
        _require(result.status == 0 and len(verified) == fields == len(answer["fields"]),
                 f"check: {len(verified)} of {fields} fields verified", result)
    return ok


def check_intact(result):
    answer = json_of(result, "check")
    _require(result.status == 0 and any(m["id"] == 2049 for m in answer["messages"]),
             "check: the document is not reported intact", result)


def show_decrypted(count):
    def ok(result):
        answer = json_of(result, "show")
        good = [s for s in answer["signatures"] if s["decrypted"] and s["points"]]
        _require(result.status == 0 and len(good) == count == len(answer["signatures"]),
                 f"show: {len(good)} of {count} signatures decrypted and decoded", result)
    return ok


def exported(count):
    def ok(result):
        answer = json_of(result, "export")
        _require(result.status == 0 and answer["written"] == count == answer["total"],
                 f"export: {answer['written']} of {count} written", result)
    return ok


def batch_done(count, command):
    """Every document of the batch done with status 0 (and, for export,
    every signature written), one JSON line each."""
    def ok(result):
        try:
            lines = [json.loads(line) for line in result.stdout.splitlines()]
        except ValueError:
            raise WrongAnswer(f"{command}: a line that is no JSON")
        good = [line for line in lines if line["status"] == 0 and
                (command != "export" or line["written"] == line["total"] > 0)]
        _require(result.status == 0 and len(good) == count == len(lines),
                 f"{command}: {len(good)} of {count} documents done", result)
    return ok


def digest_is(expected):
    def ok(result):
        _require(result.status == 0 and result.stdout.strip().endswith("= " + expected),
                 "openssl dgst: wrong digest", result)
    return ok


def pdfsig_lists(signatures, valid):
    def ok(result):
        listed = len(re.findall(r"^Signature #\d+:", result.stdout, re.M))
        good = result.stdout.count("Signature is Valid.")
        _require(listed == signatures and good == valid,
                 f"pdfsig: {listed} signatures, {good} valid", result)
    return ok


def tiffinfo_reads(pages):
    def ok(result):
        directories = result.stdout.count("TIFF Directory at offset")
        _require(result.status == 0 and directories == pages,
                 f"tiffinfo: {directories} of {pages} directories", result)
    return ok


# -- commands that need a fresh folder -------------------------------------------

class Command:
    """An argv, possibly with an output folder made fresh for each run."""

    def __init__(self, argv, check, out_folder=False):
        self.argv = argv
        self.check = check
        self.out_folder = out_folder

    def __call__(self):
        folder = tempfile.mkdtemp(prefix="bench-out-") if self.out_folder else None
        try:
            argv = self.argv + (["--out", folder] if folder else [])
            result = run(argv)
        finally:
            if folder:
                shutil.rmtree(folder, ignore_errors=True)
        self.check(result)
        return result


# -- rows --------------------------------------------------------------------------

def _mb(kb):
    return kb / 1024


class Versus:
    """Our command against one or more reference commands."""

    def __init__(self, name, ours, references, peak_goal_mb=None):
        self.name = name
        self.ours = ours
        self.references = references  # (label, Command, goal ratio)
        self.peak_goal_mb = peak_goal_mb

    def measure(self, rounds):
        cpu = {label: [] for label, _, _ in self.references}
        wall = {label: [] for label, _, _ in self.references}
        peak = 0
        for r in range(rounds):
            ours_first = r % 2 == 0
            if ours_first:
                mine = self.ours()
            theirs = {label: command() for label, command, _ in self.references}
            if not ours_first:
                mine = self.ours()
            peak = max(peak, mine.peak_kb)
            for label, _, _ in self.references:
                cpu[label].append(mine.cpu / theirs[label].cpu)
                wall[label].append(mine.wall / theirs[label].wall)
        parts, ok = [], True
        for label, _, goal in self.references:
            ratio = median(cpu[label])
            ok = ok and ratio <= goal
            parts.append(f"{ratio:.2f}x {label} (goal <= {goal}x; wall {median(wall[label]):.2f}x, "
                         f"rounds spread {spread(cpu[label]) * 100:.0f}%)")
        line = "; ".join(parts)
        if self.peak_goal_mb is not None:
            ok = ok and _mb(peak) < self.peak_goal_mb
            line += f"; peak {_mb(peak):.0f} MB (goal < {self.peak_goal_mb} MB)"
        else:
            line += f"; peak {_mb(peak):.0f} MB"
        return ok, line


def rsa_sign_seconds():
    """OpenSSL's time for one RSA-2048 private-key operation on this machine."""
    result = run(["openssl", "speed", "-seconds", "1", "rsa2048"])
    match = re.search(r"rsa 2048 bits\s+([0-9.]+)s", result.stdout)
    if result.status != 0 or not match:
        raise WrongAnswer("openssl speed: no rsa2048 line")
    return float(match.group(1))


class RsaCost:
    """Our command against the pure RSA cost: blocks × the private-key
    operation time that `openssl speed rsa2048` measures in the same round."""

    def __init__(self, name, ours, blocks, goal):
        self.name, self.ours, self.blocks, self.goal = name, ours, blocks, goal

    def measure(self, rounds):
        ratios, walls = [], []
        for r in range(rounds):
            if r % 2 == 0:
                mine = self.ours()
                cost = self.blocks * rsa_sign_seconds()
            else:
                cost = self.blocks * rsa_sign_seconds()
                mine = self.ours()
            ratios.append(mine.cpu / cost)
            walls.append(mine.wall / cost)
        ratio = median(ratios)
        return ratio <= self.goal, (
            f"{ratio:.2f}x the pure RSA cost of {self.blocks} blocks (goal <= {self.goal}x; "
            f"wall {median(walls):.2f}x, rounds spread {spread(ratios) * 100:.0f}%)")


class Linear:
    """The same command on a small and a large document: the cost per unit
    (page, field) of the large one against that of the small one."""

    def __init__(self, name, small, small_units, large, large_units, goal, unit, per_unit=True):
        self.name = name
        self.small, self.small_units = small, small_units
        self.large, self.large_units = large, large_units
        self.goal, self.unit, self.per_unit = goal, unit, per_unit

    def measure(self, rounds):
        ratios = []
        for r in range(rounds):
            if r % 2 == 0:
                a, b = self.small(), self.large()
            else:
                b, a = self.large(), self.small()
            ratio = b.cpu / a.cpu
            if self.per_unit:
                ratio /= self.large_units / self.small_units
            ratios.append(ratio)
        ratio = median(ratios)
        what = (f"per {self.unit} at {self.large_units} against per {self.unit} at {self.small_units}"
                if self.per_unit else f"{self.large_units} {self.unit}s against {self.small_units}")
        return ratio <= self.goal, (f"{ratio:.2f}x {what} (goal <= {self.goal}x; "
                                    f"rounds spread {spread(ratios) * 100:.0f}%)")


class Scaling:
    """One batch command on the same archive with --jobs 1 and with more
    jobs: the throughput of each, the speed-up in wall time, the CPU time the
    jobs cost together against one job's (near 1 when the work divides
    without overhead, whatever else the machine runs), and the peak memory of
    each run and per job."""

    def __init__(self, name, command_for_jobs, documents, jobs, goal):
        self.name = name
        self.command_for_jobs = command_for_jobs  # jobs -> Command
        self.documents, self.jobs, self.goal = documents, jobs, goal

    def measure(self, rounds):
        one, many = self.command_for_jobs(1), self.command_for_jobs(self.jobs)
        speedups, cpu_ratios, rates = [], [], {1: [], self.jobs: []}
        peaks = {1: 0, self.jobs: 0}
        for r in range(rounds):
            if r % 2 == 0:
                a, b = one(), many()
            else:
                b, a = many(), one()
            speedups.append(a.wall / b.wall)
            cpu_ratios.append(b.cpu / a.cpu)
            for jobs, result in ((1, a), (self.jobs, b)):
                rates[jobs].append(self.documents / result.wall)
                peaks[jobs] = max(peaks[jobs], result.peak_kb)
        speedup = median(speedups)
        return speedup >= self.goal, (
            f"{speedup:.2f}x with --jobs {self.jobs} against --jobs 1 (goal >= {self.goal}x; "
            f"rounds spread {spread(speedups) * 100:.0f}%; CPU time {median(cpu_ratios):.2f}x that of 1 job); "
            f"{median(rates[1]):.0f} and {median(rates[self.jobs]):.0f} documents/s; "
            f"peak {_mb(peaks[1]):.0f} MB with 1 job, {_mb(peaks[self.jobs]):.0f} MB with {self.jobs} "
            f"({_mb(peaks[self.jobs]) / self.jobs:.0f} MB per job)")
