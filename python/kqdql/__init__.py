"""kqdql: parse, build and render DQL statements and stored-procedure
descriptors with the kqdql library.

    >>> import kqdql
    >>> statement = kqdql.parse_statement("SELECT a, b AS x FROM t WHERE a = 1")
    >>> statement.where.expressions[0]
    Predicate(left='a', op='=', right='1', negated=False)

Texts are ``str``; a ``str`` holding lone surrogates raises ValueError.
Places in texts are indices into the ``str`` passed in. The library works
without the interpreter lock, so threads parse in parallel.
"""

from __future__ import annotations

from typing import List, Tuple

from . import _model, _native
from ._model import (
    Column,
    Condition,
    Diagnostic,
    OrderBy,
    Parameter,
    ParseError,
    Predicate,
    Procedure,
    Statement,
    Table,
    Token,
)

__all__ = [
    *_model.__all__,
    "__version__",
    "parse",
    "parse_statement",
    "stored_procedure_query",
    "tokenize",
]

__version__: str = _native.version()


def parse_statement(text: str) -> Statement:
    """The whole statement of ``text``, every clause included: the inverse
    of :meth:`Statement.to_dql`. Raises :class:`ParseError` for a text the
    library refuses."""
    statement: Statement = _native.parse_statement(text)
    return statement


def parse(text: str) -> Statement:
    """The statement of ``text`` by the stored-procedure rules: the select
    list, DISTINCT and the FROM list, a procedure document given back as
    its table's name; a WHERE, GROUP BY, HAVING or ORDER BY clause is
    refused. Raises :class:`ParseError`."""
    statement: Statement = _native.parse(text)
    return statement


def tokenize(text: str) -> List[Token]:
    """The tokens of ``text`` in order, comments and procedure documents
    included. Never refuses: what the scanner cannot use comes as an
    "invalid" token and the scan goes on."""
    tokens: List[Token] = _native.tokenize(text)
    return tokens


def stored_procedure_query(text: str) -> Tuple[List[Column], Procedure]:
    """The selected columns and the procedure of a stored-procedure query:
    DQL text whose FROM list is one procedure document. Raises
    :class:`ParseError` with the library's message."""
    columns, procedure = _native.stored_procedure_query(text)
    return columns, procedure
