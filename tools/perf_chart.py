#!/usr/bin/env python3
"""The SQL benchmark's table of ratios and its chart.

    perf_chart.py RESULTS.tsv --queries QUERIES.tsv --floors FLOORS.tsv
                  [--md docs/performance.md] [--svg docs/performance.svg]
    perf_chart.py --core-json KX_BENCH.json [SQL_RESULTS.tsv] [--md docs/performance.md]

RESULTS.tsv (written by tools/sql_bench.sh): "# rows", "# rounds" lines,
then "name|variant<TAB>fastest seconds<TAB>all runs", variant one of ours,
builtin, bundled, floor (the entry point's floor query, run beside it).  FLOORS.tsv: "name<TAB>floor letter".  Prints the table; with
--md replaces the part of the Markdown file between the two sql-bench
marker comments (creating the file if needed); with --svg writes the chart.
Standard library only.
"""

import argparse
import html
import sys

BEGIN = "<!-- sql-bench:begin (written by tools/perf_chart.py) -->"
END = "<!-- sql-bench:end -->"
CORE_BEGIN = "<!-- core-bench:begin (written by tools/perf_chart.py) -->"
CORE_END = "<!-- core-bench:end -->"
CONVERSIONS = ["Utf8ToAnsi", "AnsiToUtf8", "Utf8Decode", "Utf8Encode"]
TEXTS = ["short_ascii", "short_cyrillic", "long_ascii", "long_cyrillic"]
FLOOR_NAMES = {"N": "UDF_Not_Null(X)", "S": "UDF_Test2(S, 1)", "C": "UDF_Test2(C, 1)",
               "S2": "KX_FLOOR_2S(S, 1, 'U')", "S3": "KX_FLOOR_3S(S, 1, 'o', '00')"}
FLOOR_GOAL = 1.05
BUNDLED_GOAL = 1.0


def read_results(path):
    """Returns (meta, fastest times, all runs), the last two keyed by name
    and then variant."""
    meta, times, runs = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith("# "):
                key, _, value = line[2:].partition("\t")
                meta[key] = value
                continue
            key, best, *rest = line.split("\t")
            name, _, variant = key.rpartition("|")
            times.setdefault(name, {})[variant] = None if best == "ERROR" else float(best)
            runs.setdefault(name, {})[variant] = [float(x) for x in (rest[0].split() if rest else [])]
    return meta, times, runs


def read_order(path):
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                names.append(line.split("\t")[0])
    return names


def read_floors(path):
    floors = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                name, letter = line.rstrip("\n").split("\t")
                floors[name] = letter
    return floors


def ratio(a, b):
    return a / b if a is not None and b else None


def fmt_ratio(r, goal=None):
    if r is None:
        return "–"
    text = f"{r:.2f}"
    if goal is not None:
        text += " ✓" if r <= goal else " ✗"
    return text


def fmt_pct(p):
    return "–" if p is None else f"{p:.0f} %"


def fmt_time(t):
    return "–" if t is None else f"{t:.3f}"


def spread(values):
    """Slowest run over fastest, as a percentage above 100."""
    values = [v for v in values if v > 0]
    return None if len(values) < 2 else (max(values) / min(values) - 1) * 100


def build_rows(times, runs, order, floors, rows):
    out = []
    for name in order:
        if name not in times:
            continue
        t = times[name]
        letter = floors.get(name, "N")
        floor = t.get("floor")
        ours = t.get("ours")
        above = None
        if ours is not None and floor is not None and rows:
            above = (ours - floor) / rows * 1e9  # nanoseconds per row
        out.append({
            "name": name, "floor_letter": letter, "floor": floor, "ours": ours,
            "builtin": t.get("builtin"), "bundled": t.get("bundled"),
            "r_floor": ratio(ours, floor), "r_builtin": ratio(ours, t.get("builtin")),
            "r_bundled": ratio(ours, t.get("bundled")),
            "b_floor": ratio(t.get("bundled"), floor), "i_floor": ratio(t.get("builtin"), floor),
            "above_ns": above,
            "spread_ours": spread(runs.get(name, {}).get("ours", [])),
            "spread_floor": spread(runs.get(name, {}).get("floor", [])),
        })
    return out


def markdown(rows, meta, times):
    n = int(meta.get("rows", "0") or 0)
    lines = [
        f"{n:,} rows, fastest of {meta.get('rounds', '?')} runs of each query, seconds per query.",
        "Floors, each run right before the entry point's own query: " + "; ".join(
            f"{k} = `SUM({'CHAR_LENGTH(' + v + ')' if k != 'N' else v})`" for k, v in FLOOR_NAMES.items())
        + " (UDF_Test2 with one or two more text arguments it ignores); C, C2, C3: the same over the "
        "Cyrillic column.",
        "",
        "| entry point | floor | ours | floor s | built-in s | bundled s | ours / floor (goal ≤ 1.05) "
        "| ours / built-in | ours / bundled (goal ≤ 1.0) | ns per row above the floor | spread of runs, ours / floor |",
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for r in rows:
        above = "–" if r["above_ns"] is None else f"{r['above_ns']:.0f}"
        lines.append(
            f"| {r['name']} | {r['floor_letter']} | {fmt_time(r['ours'])} | {fmt_time(r['floor'])} "
            f"| {fmt_time(r['builtin'])} | {fmt_time(r['bundled'])} "
            f"| {fmt_ratio(r['r_floor'], FLOOR_GOAL)} | {fmt_ratio(r['r_builtin'])} "
            f"| {fmt_ratio(r['r_bundled'], BUNDLED_GOAL)} | {above} "
            f"| {fmt_pct(r['spread_ours'])} / {fmt_pct(r['spread_floor'])} |")
    met_floor = sum(1 for r in rows if r["r_floor"] is not None and r["r_floor"] <= FLOOR_GOAL)
    have_bundled = [r for r in rows if r["r_bundled"] is not None]
    met_bundled = sum(1 for r in have_bundled if r["r_bundled"] <= BUNDLED_GOAL)
    lines += ["", f"Within 1.05× of the floor: {met_floor} of {len(rows)}; "
              f"at most 1.0× the bundled equivalent: {met_bundled} of {len(have_bundled)}."]
    return "\n".join(lines)


def svg(rows):
    bar_rows = [r for r in rows if r["r_floor"] is not None]
    left, width, row_h, top = 260, 560, 16, 40
    values = [v for r in bar_rows for v in (r["r_floor"], r["b_floor"], r["i_floor"]) if v is not None]
    vmax = min(max([1.25] + values), 3.0)
    vmax = -(-vmax // 0.25) * 0.25  # up to the next quarter
    scale = width / vmax
    height = top + row_h * len(bar_rows) + 40
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{left + width + 40}" height="{height}" '
        f'font-family="sans-serif" font-size="11">',
        f'<rect width="100%" height="100%" fill="white"/>',
        f'<text x="10" y="16" font-size="13">Query time / floor of the UDF call path '
        f'(1,000,000-row SUM queries; bar: ours, ◆ bundled UDF, ● built-in)</text>',
    ]
    for x_val, label, dash, anchor, dx in ((1.0, "1.0", "", "end", -2),
                                           (FLOOR_GOAL, "1.05", ' stroke-dasharray="4,3"', "start", 2)):
        x = left + x_val * scale
        out.append(f'<line x1="{x:.1f}" y1="{top - 8}" x2="{x:.1f}" y2="{height - 30}" stroke="#c00"{dash}/>')
        out.append(f'<text x="{x + dx:.1f}" y="{top - 12}" text-anchor="{anchor}" fill="#c00">{label}</text>')
    for k in range(0, int(round(vmax * 4)) + 1):
        v = k / 4
        x = left + v * scale
        out.append(f'<text x="{x:.1f}" y="{height - 16}" text-anchor="middle" fill="#555">{v:.2f}</text>')
    for i, r in enumerate(bar_rows):
        y = top + i * row_h
        out.append(f'<text x="{left - 6}" y="{y + 11}" text-anchor="end">{html.escape(r["name"])}</text>')
        w = min(r["r_floor"], vmax) * scale
        color = "#3a7bd5" if r["r_floor"] <= FLOOR_GOAL else "#e08a1e"
        out.append(f'<rect x="{left}" y="{y + 2}" width="{w:.1f}" height="{row_h - 4}" fill="{color}"/>')
        out.append(f'<text x="{left + w + 4:.1f}" y="{y + 11}" fill="#333">{r["r_floor"]:.2f}</text>')
        if r["b_floor"] is not None:
            x = left + min(r["b_floor"], vmax) * scale
            cy = y + row_h / 2
            out.append(f'<path d="M{x:.1f},{cy - 5:.1f} l5,5 l-5,5 l-5,-5 z" fill="#222"/>')
        if r["i_floor"] is not None:
            x = left + min(r["i_floor"], vmax) * scale
            out.append(f'<circle cx="{x:.1f}" cy="{y + row_h / 2:.1f}" r="3.5" fill="#888"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def core_table(path):
    """The boundary conversions from kx_bench's JSON output
    (--benchmark_format=json): each beside its plain definition and the
    malloc + memcpy floor of the same text."""
    import json
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    ns = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" and b.get("aggregate_name") != "median":
            continue
        name = b["name"].removesuffix("_median")
        unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        ns[name] = b["real_time"] * unit
    lines = [
        "ns per call; the floor is `malloc` + `memcpy` + `free` of the same UTF-8 text "
        "(BM_Floor_MallocMemcpy); goals for the 30,000-byte texts: ASCII ≤ 4× the floor, Cyrillic ≤ 10×.",
        "",
        "| conversion | text | fast ns | plain ns | speed-up | floor ns | fast / floor |",
        "|---|---|---:|---:|---:|---:|---:|",
    ]
    for conv in CONVERSIONS:
        for text in TEXTS:
            fast = ns.get(f"BM_Conversions_{conv}/fast/{text}")
            plain = ns.get(f"BM_Conversions_{conv}/plain/{text}")
            floor = ns.get(f"BM_Floor_MallocMemcpy/{text}")
            if fast is None:
                continue
            goal = None
            if text.startswith("long"):
                goal = 4.0 if text.endswith("ascii") else 10.0
            lines.append(
                f"| {conv} | {text.replace('_', ' ')} | {fast:,.0f} | {plain:,.0f} | {plain / fast:.1f}× "
                f"| {floor:,.0f} | {fmt_ratio(fast / floor, goal)} |")
    return "\n".join(lines)


def per_row_name(bench):
    """BM_PerRow_lrTrim_Cyrillic -> the SQL benchmark's "lrTrim (Cyrillic)"."""
    name = bench.removeprefix("BM_PerRow_")
    if name.startswith("UDF_Test2_copy"):
        return "UDF_Test2 copy (Cyrillic)" if name.endswith("_Cyrillic") else "UDF_Test2 copy (the floor)"
    if name.endswith("_Cyrillic"):
        return name.removesuffix("_Cyrillic") + " (Cyrillic)"
    return name


def per_row_table(path, sql_results):
    """Our own cost per row (BM_PerRow_*, less the tests' allocator for a
    string result) beside 2 % of the SQL floor's cost per row."""
    import json
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    bench = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" and b.get("aggregate_name") != "median":
            continue
        unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        bench[b["name"].removesuffix("_median")] = (b["real_time"] * unit, b.get("string_result", 0))
    alloc = bench.get("BM_Floor_ResultString/short_ascii", (0.0, 0))[0]
    floors = {}
    if sql_results:
        meta, times, _ = read_results(sql_results)
        n = int(meta.get("rows", "0") or 0)
        for name, t in times.items():
            if t.get("floor") and n:
                floors[name] = t["floor"] / n * 1e9
    lines = [
        f"ns per call of the core with the SQL benchmark's arguments (BM_PerRow_*); for a string result "
        f"less {alloc:.0f} ns, the tests' allocator with its bookkeeping (BM_Floor_ResultString/short_ascii), "
        f"which the server's ib_util_malloc does not have.  Goal: at most 2 % of the SQL floor's cost per row.",
        "",
        "| entry point | core ns | own ns | SQL floor ns per row | own / floor (goal ≤ 2 %) |",
        "|---|---:|---:|---:|---:|",
    ]
    met = total = 0
    for key, (ns, is_string) in bench.items():
        if not key.startswith("BM_PerRow_"):
            continue
        own = max(ns - alloc, 0.0) if is_string else ns
        name = per_row_name(key)
        floor = floors.get(name)
        share = "–"
        if floor:
            total += 1
            ok = own <= 0.02 * floor
            met += ok
            share = f"{own / floor * 100:.1f} % {'✓' if ok else '✗'}"
        lines.append(f"| {name} | {ns:.0f} | {own:.0f} | {'–' if floor is None else f'{floor:,.0f}'} | {share} |")
    if total:
        lines += ["", f"At most 2 % of the floor: {met} of {total}."]
    return "\n".join(lines)


PER_ROW_BEGIN = "<!-- per-row-bench:begin (written by tools/perf_chart.py) -->"
PER_ROW_END = "<!-- per-row-bench:end -->"


def replace_between(path, begin, end, table):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        text = "# Performance\n"
    if begin not in text or end not in text:
        text = text.rstrip("\n") + "\n\n" + begin + "\n" + end + "\n"
    head, _, rest = text.partition(begin)
    _, _, tail = rest.partition(end)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + begin + "\n" + table + "\n" + end + tail)


def write_md(path, table):
    replace_between(path, BEGIN, END, table)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("results", nargs="?")
    ap.add_argument("--core-json", help="kx_bench JSON output: write the conversions table instead")
    ap.add_argument("--queries")
    ap.add_argument("--floors")
    ap.add_argument("--md")
    ap.add_argument("--svg")
    args = ap.parse_args()
    if args.core_json:
        table = core_table(args.core_json)
        rows_table = per_row_table(args.core_json, args.results)
        print(table + "\n\n" + rows_table)
        if args.md:
            replace_between(args.md, CORE_BEGIN, CORE_END, table)
            replace_between(args.md, PER_ROW_BEGIN, PER_ROW_END, rows_table)
        return 0
    if not (args.results and args.queries and args.floors):
        ap.error("RESULTS, --queries and --floors are needed for the SQL table")
    meta, times, runs = read_results(args.results)
    rows = build_rows(times, runs, read_order(args.queries), read_floors(args.floors), int(meta.get("rows", "0") or 0))
    table = markdown(rows, meta, times)
    print(table)
    if args.md:
        write_md(args.md, table)
    if args.svg:
        with open(args.svg, "w", encoding="utf-8") as f:
            f.write(svg(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
