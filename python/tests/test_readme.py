"""The README's Python example runs as written and prints what it shows."""

import contextlib
import io
import pathlib
import re

import pytest

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


@pytest.mark.skipif(not README.exists(), reason="no README.md beside the tests")
def test_readme_example_runs():
    found = re.search(r"<!-- python-example -->\n```python\n(.*?)```", README.read_text("utf-8"),
                      re.DOTALL)
    assert found, "README.md has no Python example"
    example = found.group(1)
    assert len(example.splitlines()) == 5
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(example, "README.md", "exec"), {})
    assert out.getvalue() == (
        "Predicate(left='a', op='=', right='1', negated=False) "
        "[OrderBy(column='b', order='DESC')]\n"
        "SELECT \r\n  a, \r\n  ( b ) AS x\r\nFROM \r\n  t, \r\n  ( u ) AS v\r\n"
        "WHERE \r\n  ( ( a = 1 ) )\r\nORDER BY \r\n  b DESC\r\n\n")
