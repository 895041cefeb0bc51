"""No call leaks: a loop of 100,000 calls through every entry, accepted
and refused, keeps the process's resident memory flat."""

import gc
import os

import pytest

import kqdql
import worked_example as example

CALLS = [
    lambda: kqdql.parse_statement(example.STATEMENT_TEXT),
    lambda: kqdql.parse("SELECT 'é' FROM t WHERE a = 1"),
    lambda: kqdql.parse_statement("SELECT a FROM t WHERE a BETWEEN 1 AND 2"),
    lambda: kqdql.tokenize("SELECT 'ä' /* ö */ FROM t ?"),
    lambda: kqdql.Procedure.from_xml(example.DOCUMENT),
    lambda: kqdql.Procedure.from_xml('<Procedure name="P"><Parameter'),
    lambda: kqdql.stored_procedure_query(example.QUERY),
    lambda: kqdql.stored_procedure_query("SELECT a FROM t"),
    lambda: example.statement().to_dql(),
    lambda: example.statement().to_dict(),
    lambda: example.procedure().to_xml(),
    lambda: kqdql.Statement(all_columns=True, tables=[kqdql.Table(1)]).to_dql(),
    lambda: kqdql.parse("\ud800"),
]


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def run(count):
    for index in range(count):
        try:
            CALLS[index % len(CALLS)]()
        except (ValueError, TypeError):
            pass


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc/self/statm")
@pytest.mark.skipif("KQDQL_SANITIZED" in os.environ, reason="a sanitizer holds freed memory back")
def test_a_hundred_thousand_calls_keep_memory_flat():
    run(20000)  # the allocator's and the interpreter's caches fill first
    gc.collect()
    before = resident_bytes()
    run(100000)
    gc.collect()
    growth = resident_bytes() - before
    # A leak of a few bytes a call shows here; the allocator's own
    # fluctuation stays well below it.
    assert growth < 2 * 1024 * 1024, f"resident memory grew by {growth} bytes"
