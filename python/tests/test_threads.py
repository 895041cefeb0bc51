"""Threads: every entry gives each thread its own right answer, and the
library works without the interpreter lock."""

import sys
import threading
from concurrent.futures import ThreadPoolExecutor

import kqdql
import worked_example as example

WORK = [
    (kqdql.parse_statement, example.STATEMENT_TEXT),
    (kqdql.parse, "SELECT DISTINCT a, 'é' AS x FROM t, u"),
    (kqdql.parse, "SELECT a FROM t WHERE 'ü' = 1"),
    (kqdql.tokenize, "SELECT 'ä' /* ö */ FROM t ?"),
    (kqdql.Procedure.from_xml, example.DOCUMENT),
    (kqdql.Procedure.from_xml, "<Procedure/>"),
    (kqdql.stored_procedure_query, example.QUERY),
    (kqdql.Statement.to_dql, example.statement()),
    (kqdql.Procedure.to_xml, example.procedure()),
]


def outcome(entry, argument):
    try:
        return entry(argument)
    except kqdql.ParseError as error:
        return ("refused", str(error), error.diagnostics)


def test_threads_get_the_answers_one_thread_gets():
    expected = [outcome(entry, argument) for entry, argument in WORK]

    def run(round_):
        index = round_ % len(WORK)
        return index, outcome(*WORK[index])

    with ThreadPoolExecutor(max_workers=8) as pool:
        for index, result in pool.map(run, range(4000)):
            assert result == expected[index]


def test_a_parse_lets_other_threads_run():
    # With a switch interval far longer than the parses, a thread that
    # held the lock through them would keep it until it is done; the main
    # thread can only look while the worker is busy if the parse let go.
    text = "SELECT " + ", ".join(f"c{i}" for i in range(200000)) + " FROM t"
    started = threading.Event()
    done = []

    def worker():
        started.set()
        for _ in range(5):
            kqdql.parse(text)
        done.append(True)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    try:
        thread = threading.Thread(target=worker)
        thread.start()
        started.wait()
        looked_while_busy = not done
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert looked_while_busy
