"""Refused texts: the first diagnostic, its place as str indices (each
text has characters of several UTF-8 lengths before the error), and the
error's other faces."""

import pickle

import pytest

import kqdql

NOT_SUPPORTED = "clause is not supported in stored procedure queries"

# entry, text, line, column, offending text, message, expected
REFUSALS = [
    (kqdql.parse, 'SELECT "日本" FROM t WHERE a = 1', 1, 20, "WHERE a = 1",
     "The WHERE " + NOT_SUPPORTED, []),
    (kqdql.parse_statement, "SELECT 'é' AS x FROM t WHERE a BETWEEN 1 AND 2", 1, 32, "BETWEEN",
     "BETWEEN is not supported: write two comparisons joined by AND", []),
    (kqdql.parse_statement, "SELECT '😀' , FROM t", 1, 14, "FROM",
     "syntax error detected on 'FROM'", ["name", "quoted text", "number", "(", "+", "-"]),
    (kqdql.parse, "SELECT a FROM t /* ü */ ?", 1, 25, "?", "Invalid character in input '?'", []),
    (kqdql.parse, "SELECT 'ä'\r\nFROM", 2, 5, "", "parse error", ["name", "quoted text", "("]),
    (kqdql.parse_statement, 'SELECT "ö" FROM t WHERE (a = 1 OR b = 2) AND (c = 3 OR d = 4)', 1,
     25, "(a = 1 OR b = 2)",
     "A condition in parentheses must be the last operand of its AND or OR", []),
    (kqdql.parse_statement, "/* ñ */ SELECT a FROM t WHERE a IS NULL", 1, 31, "a IS NULL",
     "IS NULL and IS NOT NULL need a right operand after them, as in 'a IS NULL x'", []),
    # A byte the scanner cannot use is placed on the character it begins.
    (kqdql.parse, "SELECT 'ü', a€ FROM t", 1, 14, "€",
     "Invalid character in input '\N{REPLACEMENT CHARACTER}'", []),
    (kqdql.parse, "", 1, 1, "", "parse error", ["name", "quoted text", "(", "SELECT"]),
    (kqdql.stored_procedure_query, 'SELECT "ß" FROM t', 1, 1, 'SELECT "ß" FROM t',
     "This query specification is not a stored procedure query", []),
    (kqdql.stored_procedure_query, 'SELECT "€" FROM <Procedure name="P"/>, <Procedure name="Q"/>',
     1, 40, '<Procedure name="Q"/>',
     "Not support the execution of more than one stored procedure in one query specification",
     []),
    (kqdql.stored_procedure_query, 'SELECT "€" FROM <Procedure/>', 1, 17, "<Procedure/>",
     "Unable to parse stored procedure specification", []),
    (kqdql.stored_procedure_query, 'SELECT "€" FROM <Procedure name="P"/> GROUP BY a', 1, 39,
     "GROUP BY a", "The GROUP BY " + NOT_SUPPORTED, []),
    (kqdql.Procedure.from_xml,
     '<Procedure name="é"><Parameter name="x" type="Float64" mode="Out"/>', 1, 68, "",
     "no element found", []),
    (kqdql.Procedure.from_xml, '<Procedure name="ü">\n<Parameter name="p" type="String"/></Procedure>',
     2, 1, '<Parameter name="p" type="String"/>', "invalid xml parameter definition", []),
    (kqdql.Procedure.from_xml, "<Procedure/>", 1, 1, "<Procedure/>",
     "invalid xml stored procedure specification", []),
]


@pytest.mark.parametrize(
    "entry, text, line, column, offending, message, expected",
    REFUSALS,
    ids=[f"{entry.__name__}-{index}" for index, (entry, *_) in enumerate(REFUSALS)],
)
def test_refusal_is_placed_in_the_str(entry, text, line, column, offending, message, expected):
    with pytest.raises(kqdql.ParseError) as caught:
        entry(text)
    error = caught.value
    first = error.diagnostics[0]
    assert (first.line, first.column, first.message, first.expected) == (
        line, column, message, expected)
    assert text[first.start:first.end] == offending
    assert 0 <= first.start <= first.end <= len(text)
    assert str(error) == f"{line}:{column}: {message}"
    for diagnostic in error.diagnostics:
        assert 0 <= diagnostic.start <= diagnostic.end <= len(text)


def test_parse_error_is_a_value_error_with_the_library_text():
    with pytest.raises(ValueError) as caught:
        kqdql.parse("SELECT a\nFROM")
    error = caught.value
    assert isinstance(error, kqdql.ParseError)
    assert error.error_text == (
        "parse error (line 2): parse error\n"
        "parse error (line 2): Invalid syntax in table expression\n"
    )
    assert [d.message for d in error.diagnostics] == [
        "parse error", "Invalid syntax in table expression"]
    assert all((d.start, d.end) == (13, 13) for d in error.diagnostics)


def test_parse_error_pickles_with_its_diagnostics():
    with pytest.raises(kqdql.ParseError) as caught:
        kqdql.parse_statement("SELECT a FROM t WHERE")
    copy = pickle.loads(pickle.dumps(caught.value))
    assert copy.diagnostics == caught.value.diagnostics
    assert str(copy) == str(caught.value)


def test_parse_error_without_diagnostics_shows_the_first_line():
    assert str(kqdql.ParseError([], "first\nsecond\n")) == "first"
    assert str(kqdql.ParseError([])) == "the text was refused"


LONE_SURROGATES = ["\ud800", "SELECT a FROM t\udfff", "SELECT '\udc80' FROM t"]
TEXT_ENTRIES = [kqdql.parse, kqdql.parse_statement, kqdql.tokenize, kqdql.stored_procedure_query,
                kqdql.Procedure.from_xml]


@pytest.mark.parametrize("entry", TEXT_ENTRIES, ids=lambda entry: entry.__name__)
@pytest.mark.parametrize("text", LONE_SURROGATES, ids=["alone", "at-end", "quoted"])
def test_lone_surrogates_raise_value_error(entry, text):
    with pytest.raises(ValueError) as caught:
        entry(text)
    assert not isinstance(caught.value, kqdql.ParseError)


@pytest.mark.parametrize("entry", TEXT_ENTRIES, ids=lambda entry: entry.__name__)
@pytest.mark.parametrize("text", [b"SELECT a FROM t", None, 42])
def test_texts_must_be_str(entry, text):
    with pytest.raises(TypeError, match="text must be str"):
        entry(text)


def test_only_the_text_before_a_nul_counts():
    assert kqdql.parse("SELECT a FROM t\0 WHERE a = 1").tables == [kqdql.Table("t")]
