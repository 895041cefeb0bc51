"""One schema: to_dict() gives what the kqdql tool's JSON output gives for
the same text (the tool's path in KQDQL_CLI), and the version is the
project's (KQDQL_EXPECTED_VERSION)."""

import json
import os
import subprocess

import pytest

import kqdql
import worked_example as example

TOOL = os.environ.get("KQDQL_CLI")
needs_tool = pytest.mark.skipif(not TOOL, reason="KQDQL_CLI names no kqdql tool to compare with")


def tool_json(*args, text):
    run = subprocess.run([TOOL, *args, "--json", "-"], input=text.encode("utf-8"),
                         capture_output=True, check=False)
    assert run.returncode == 0, run.stderr
    result = json.loads(run.stdout)
    assert result.pop("accepted") is True
    result.pop("command")
    return result


STATEMENTS = [
    example.STATEMENT_TEXT,
    "SELECT DISTINCT a, b AS x FROM t AS u, v",
    "select * from t where a = 1 or (b is null x and (not c in (1, 2) or d <> 'é'))",
    "SELECT '日本' AS j FROM <Procedure name=\"P\"/> p ORDER BY j ASC, k",
    example.QUERY,
]


@needs_tool
@pytest.mark.parametrize("text", STATEMENTS)
def test_statement_dict_is_the_tools_parse_full_json(text):
    assert kqdql.parse_statement(text).to_dict() == tool_json("parse", "--full", text=text)


@needs_tool
@pytest.mark.parametrize("document", [example.DOCUMENT, example.BARE_DOCUMENT])
def test_procedure_dict_is_the_tools_procedure_json(document):
    result = tool_json("procedure", text=document)
    assert result["document"] == kqdql.Procedure.from_xml(document).to_xml()
    assert kqdql.Procedure.from_xml(document).to_dict() == result["procedure"]


@needs_tool
def test_stored_procedure_query_is_the_tools_spquery_json():
    columns, procedure = kqdql.stored_procedure_query(example.QUERY)
    result = tool_json("spquery", text=example.QUERY)
    assert [column.to_dict() for column in columns] == result["columns"]
    assert procedure.to_dict() == result["procedure"]


@pytest.mark.skipif("KQDQL_EXPECTED_VERSION" not in os.environ,
                    reason="KQDQL_EXPECTED_VERSION is not set")
def test_version_is_the_projects():
    assert kqdql.__version__ == os.environ["KQDQL_EXPECTED_VERSION"]
