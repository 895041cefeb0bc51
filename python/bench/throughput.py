"""Measures the Python module: calls per second of the main entries on one
thread and on several (the library runs without the interpreter lock, so
parses scale with threads), and the cost per byte of texts of growing
size, which stays flat when the cost grows linearly.

    PYTHONPATH=build/default/python/package python3 python/bench/throughput.py
"""

import sys
import time
from concurrent.futures import ThreadPoolExecutor

import kqdql

STATEMENT = (
    "SELECT DISTINCT C.NAME, SUM(O.AMOUNT) AS TOTAL FROM CUSTOMER C, ORDERS O "
    "WHERE C.ID = O.CUSTOMER_ID AND NOT C.NAME LIKE 'A%' AND (O.AMOUNT > 100 OR O.STATUS IN "
    "('OPEN','HELD')) GROUP BY C.NAME, C.CITY HAVING SUM(O.AMOUNT) >= 500 "
    "ORDER BY TOTAL DESC, C.NAME, C.CITY ASC"
)


def best_of(runs, work):
    """The shortest of runs timings of work, in seconds."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def calls_per_second(entry, argument, calls, threads):
    def one_thread():
        for _ in range(calls // threads):
            entry(argument)

    def work():
        with ThreadPoolExecutor(max_workers=threads) as pool:
            for future in [pool.submit(one_thread) for _ in range(threads)]:
                future.result()

    return calls / best_of(3, work)


def big_text(columns):
    return "SELECT " + ", ".join(f"'é{i}' AS c{i}" for i in range(columns)) + " FROM t"


def main():
    threads = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    print(f"kqdql {kqdql.__version__}, Python {sys.version.split()[0]}")
    print(f"{'entry':<28}{'1 thread':>14}{f'{threads} threads':>14}{'ratio':>8}")
    statement = kqdql.parse_statement(STATEMENT)
    large = big_text(20000)
    for name, entry, argument, calls in [
        ("parse_statement", kqdql.parse_statement, STATEMENT, 20000),
        ("tokenize", kqdql.tokenize, STATEMENT, 20000),
        ("Statement.to_dql", kqdql.Statement.to_dql, statement, 20000),
        ("parse, 20,000 columns", kqdql.parse, large, 40),
    ]:
        one = calls_per_second(entry, argument, calls, 1)
        many = calls_per_second(entry, argument, calls, threads)
        print(f"{name:<28}{one:>12.0f}/s{many:>12.0f}/s{many / one:>8.2f}")
    print(f"\n{'text':<28}{'bytes':>14}{'ns per byte':>14}")
    for columns in (10000, 40000, 160000):
        text = big_text(columns)
        size = len(text.encode("utf-8"))
        for name, entry in [("parse", kqdql.parse), ("tokenize", kqdql.tokenize)]:
            seconds = best_of(3, lambda: entry(text))
            print(f"{name + f', {columns} columns':<28}{size:>14}{seconds / size * 1e9:>14.1f}")


if __name__ == "__main__":
    main()
