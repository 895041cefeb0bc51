"""Tokens: kind, line, column and their text through str indices."""

import pytest

import kqdql

# text, [(kind, text, line, column)]
TOKENS = [
    ("SELECT a /* c */\nFROM 't", [
        ("keyword", "SELECT", 1, 1), ("name", "a", 1, 8), ("comment", "/* c */", 1, 10),
        ("keyword", "FROM", 2, 1), ("invalid", "'t", 2, 6)]),
    ("select 'é', \"日本\" , `😀` x", [
        ("keyword", "select", 1, 1), ("quoted", "'é'", 1, 8), ("punctuation", ",", 1, 11),
        ("quoted", '"日本"', 1, 13), ("punctuation", ",", 1, 18), ("quoted", "`😀`", 1, 20),
        ("name", "x", 1, 24)]),
    ("/* ü */ a.b >= 1.5 AND NOT c IN (2)", [
        ("comment", "/* ü */", 1, 1), ("name", "a", 1, 9), ("punctuation", ".", 1, 10),
        ("name", "b", 1, 11), ("operator", ">=", 1, 13), ("number", "1.5", 1, 16),
        ("keyword", "AND", 1, 20), ("keyword", "NOT", 1, 24), ("name", "c", 1, 28),
        ("keyword", "IN", 1, 30), ("punctuation", "(", 1, 33), ("number", "2", 1, 34),
        ("punctuation", ")", 1, 35)]),
    # A character the scanner cannot use is one token, however many bytes.
    ('é <Procedure name="ß"/> ;', [
        ("invalid", "é", 1, 1), ("document", '<Procedure name="ß"/>', 1, 3),
        ("punctuation", ";", 1, 25)]),
    ("'ä'\r\n\r\n?", [("quoted", "'ä'", 1, 1), ("invalid", "?", 3, 1)]),
    ("", []),
]


@pytest.mark.parametrize("text, expected", TOKENS)
def test_tokens_are_placed_in_the_str(text, expected):
    tokens = kqdql.tokenize(text)
    assert all(isinstance(token, kqdql.Token) for token in tokens)
    assert [(t.kind, text[t.start:t.end], t.line, t.column) for t in tokens] == expected


def test_tokens_of_a_long_text_stay_in_order():
    text = "SELECT " + ", ".join(f"'é{i}'" for i in range(20000)) + " FROM t"
    tokens = kqdql.tokenize(text)
    assert len(tokens) == 2 * 20000 + 2
    assert text[tokens[-3].start:tokens[-3].end] == "'é19999'"
    assert tokens[-1] == kqdql.Token("name", 1, len(text), len(text) - 1, len(text))
