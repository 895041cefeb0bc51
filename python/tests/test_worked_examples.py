"""The worked examples through every entry of the package."""

import pathlib
import re

import pytest

import kqdql
import worked_example as example


def test_statement_renders_as_its_text():
    assert example.statement().to_dql() == example.STATEMENT_TEXT


def test_text_parses_to_the_statement():
    assert kqdql.parse_statement(example.STATEMENT_TEXT) == example.statement()


def test_document_reads_as_the_procedure():
    assert kqdql.Procedure.from_xml(example.DOCUMENT) == example.procedure()


def test_procedure_writes_its_document_byte_for_byte():
    assert example.procedure().to_xml() == example.DOCUMENT


def test_bare_document_is_the_procedure_without_flux_and_parameters():
    bare = example.procedure()
    bare.active_flux = -1
    bare.parameters.clear()
    assert bare.to_xml() == example.BARE_DOCUMENT
    assert kqdql.Procedure.from_xml(example.BARE_DOCUMENT) == bare


def test_stored_procedure_query_gives_columns_and_procedure():
    columns, procedure = kqdql.stored_procedure_query(example.QUERY)
    assert columns == [kqdql.Column("from_date"), kqdql.Column("total")]
    assert procedure == example.procedure()


def test_query_parses_with_the_document_as_its_table():
    statement = kqdql.parse(example.QUERY)
    assert statement.tables == [kqdql.Table(example.DOCUMENT)]
    assert statement.tables[0].to_dict()["procedureDocument"] is True
    assert kqdql.parse(statement.to_dql()) == statement


def test_parameter_document_is_not_a_procedure():
    with pytest.raises(kqdql.ParseError) as caught:
        kqdql.Procedure.from_xml(example.PARAMETER_DOCUMENT)
    assert str(caught.value) == "1:1: invalid procedure to catch parameter data"


# The C++ copy, whose texts this package's copy must equal.
SUPPORT = pathlib.Path(__file__).resolve().parents[2] / "tests" / "support" / "worked_example.cpp"


def cpp_text(source, start, end="return"):
    """The string literals between start and end in source, joined, with a
    call of a document's function standing for the document."""
    calls = {"workedExampleParameterDocument()": example.PARAMETER_DOCUMENT,
             "workedExampleDocument()": example.DOCUMENT}
    body = source[source.index(start) + len(start):]
    body = body[:body.index(end)]
    pieces = []
    for found in re.finditer(r'"((?:[^"\\]|\\.)*)"|\w+\(\)', body):
        if found.group(1) is None:
            pieces.append(calls[found.group(0)])
        else:
            pieces.append(found.group(1).encode("ascii").decode("unicode_escape"))
    return "".join(pieces)


@pytest.mark.skipif(not SUPPORT.exists(), reason="no tests/support/worked_example.cpp")
@pytest.mark.parametrize("start, end, text", [
    ("kExampleText =", ";\n", example.STATEMENT_TEXT),
    ("workedExampleParameterDocument() {", "return", example.PARAMETER_DOCUMENT),
    ("workedExampleDocument() {", "return", example.DOCUMENT),
    ("workedExampleBareDocument() {", "return", example.BARE_DOCUMENT),
    ("workedExampleQuery() {", "return", example.QUERY),
])
def test_texts_are_those_of_the_cpp_worked_example(start, end, text):
    assert cpp_text(SUPPORT.read_text("utf-8"), start, end) == text
