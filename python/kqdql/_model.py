"""The classes of the kqdql package.

Every class is a plain data class: built with keyword (or positional)
arguments, compared with ``==``, shown by ``repr``. ``to_dict()`` gives the
shapes of the ``kqdql`` tool's JSON output, so that scripts read one schema
whichever of the two they use. Condition chains are walked in loops, never
by recursion, so a statement of any depth compares, prints and converts.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Dict, Iterator, List, Optional

from . import _native

__all__ = [
    "Column",
    "Condition",
    "Diagnostic",
    "OrderBy",
    "Parameter",
    "ParseError",
    "Predicate",
    "Procedure",
    "Statement",
    "Table",
    "Token",
]


@dataclass
class Diagnostic:
    """One error of a refused text.

    ``line`` and ``column`` count from 1, columns in characters; ``start``
    and ``end`` are indices into the ``str`` that was passed in, end
    exclusive, so ``text[d.start:d.end]`` is the offending text (empty at
    the end of the text). ``expected`` lists, for a syntax error, what could
    have stood there ("name", "(", "FROM", "end of text", ...).
    """

    line: int
    column: int
    start: int
    end: int
    message: str
    expected: List[str] = field(default_factory=list)


class ParseError(ValueError):
    """A text the library refused.

    ``diagnostics`` lists the errors in order, each placed in the text;
    ``error_text`` is the library's own error text, one line per error.
    ``str(error)`` is ``"LINE:COLUMN: MESSAGE"`` of the first diagnostic.
    """

    def __init__(self, diagnostics: List[Diagnostic], error_text: str = "") -> None:
        self.diagnostics: List[Diagnostic] = list(diagnostics)
        self.error_text: str = error_text
        super().__init__(self._summary())

    def _summary(self) -> str:
        if self.diagnostics:
            first = self.diagnostics[0]
            return f"{first.line}:{first.column}: {first.message}"
        lines = self.error_text.splitlines()
        return lines[0] if lines else "the text was refused"

    def __reduce__(self) -> Any:
        return (type(self), (self.diagnostics, self.error_text))


@dataclass
class Token:
    """One token of a text: ``kind`` is one of "keyword", "name", "quoted",
    "number", "operator", "punctuation", "comment", "document" and
    "invalid"; placed as :class:`Diagnostic` places errors."""

    kind: str
    line: int
    column: int
    start: int
    end: int


@dataclass
class Column:
    """One select-list item; ``alias`` is empty for none."""

    name: str = ""
    alias: str = ""

    def to_dict(self) -> Dict[str, Any]:
        """``{"name", "alias"}``."""
        return {"name": self.name, "alias": self.alias}


@dataclass
class Table:
    """One FROM item; for a stored-procedure query ``name`` holds the
    procedure document. ``alias`` is empty for none."""

    name: str = ""
    alias: str = ""

    def to_dict(self) -> Dict[str, Any]:
        """``{"name", "alias", "procedureDocument"}``, the last true when
        the name is a stored-procedure document."""
        return {
            "name": self.name,
            "alias": self.alias,
            "procedureDocument": _native.is_procedure_document(self.name),
        }


@dataclass
class Predicate:
    """``left op right``, inside ``NOT( )`` when ``negated``. ``op`` is
    written as DQL writes it: "=", "<>", ">", ">=", "<", "<=", "LIKE",
    "IS NULL", "IS NOT NULL" or "IN"; the library keeps a right operand for
    every operator."""

    left: str = ""
    op: str = "="
    right: str = ""
    negated: bool = False

    def to_dict(self) -> Dict[str, Any]:
        """``{"negated", "left", "op", "right"}``."""
        return {"negated": self.negated, "left": self.left, "op": self.op, "right": self.right}


@dataclass(eq=False, repr=False)
class Condition:
    """A WHERE or HAVING condition: its ``expressions`` joined by
    ``operator`` ("AND" or "OR"), then, by the same connective, the
    ``nested`` condition or None."""

    operator: str = "AND"
    expressions: List[Predicate] = field(default_factory=list)
    nested: Optional["Condition"] = None

    def levels(self) -> Iterator["Condition"]:
        """This condition and each nested one, outermost first. Raises
        ValueError when the chain loops back on itself."""
        seen = set()
        level: Optional[Condition] = self
        while level is not None:
            if id(level) in seen:
                raise ValueError("the chain of nested conditions loops")
            seen.add(id(level))
            yield level
            level = level.nested

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Condition):
            return NotImplemented
        seen = set()
        a: Any = self
        b: Any = other
        while isinstance(a, Condition) and isinstance(b, Condition):
            if a is b or (id(a), id(b)) in seen:
                return True
            seen.add((id(a), id(b)))
            if a.operator != b.operator or a.expressions != b.expressions:
                return False
            a, b = a.nested, b.nested
        return bool(a == b)

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        parts = []
        seen = set()
        level: Any = self
        while isinstance(level, Condition):
            if id(level) in seen:
                parts.append("...")
                break
            seen.add(id(level))
            parts.append(
                f"Condition(operator={level.operator!r}, "
                f"expressions={level.expressions!r}, nested="
            )
            level = level.nested
        else:
            parts.append(repr(level))
        return "".join(parts) + ")" * len(seen)

    def to_dict(self) -> Dict[str, Any]:
        """``{"operator", "expressions", "nested"}``, ``"nested"`` the next
        level's dict or None."""
        levels = list(self.levels())
        nested: Optional[Dict[str, Any]] = None
        for level in reversed(levels):
            nested = {
                "operator": level.operator,
                "expressions": [predicate.to_dict() for predicate in level.expressions],
                "nested": nested,
            }
        assert nested is not None
        return nested


@dataclass
class OrderBy:
    """One ORDER BY item; ``order`` is "ASC", "DESC" or None when nothing
    is written after the column."""

    column: str = ""
    order: Optional[str] = None

    def to_dict(self) -> Dict[str, Any]:
        """``{"column", "sortOrder"}``."""
        return {"column": self.column, "sortOrder": self.order}


@dataclass
class Statement:
    """One SELECT statement.

    ``all_columns`` is the select list "*"; a valid statement has exactly
    one of it and ``columns``. ``where`` and ``having`` are None when the
    clause is absent. Lists are edited in place.
    """

    distinct: bool = False
    all_columns: bool = False
    columns: List[Column] = field(default_factory=list)
    tables: List[Table] = field(default_factory=list)
    where: Optional[Condition] = None
    group_by: List[str] = field(default_factory=list)
    having: Optional[Condition] = None
    order_by: List[OrderBy] = field(default_factory=list)

    def to_dql(self) -> str:
        """The statement as DQL text, as the library writes it (CR LF line
        ends, two-blank indent). Raises ValueError for a statement that is
        not valid, and TypeError or ValueError for a field the library
        cannot hold."""
        text = _native.render(self)
        if text is None:
            raise ValueError(
                "the statement is not valid: it needs exactly one of all_columns and columns, "
                "and every item and predicate needs its names"
            )
        return text

    def to_dict(self) -> Dict[str, Any]:
        """The statement as ``kqdql parse --full --json`` gives it, without
        the run's ``"command"`` and ``"accepted"``: ``"distinct"``,
        ``"allColumns"``, ``"columns"``, ``"tables"``, ``"where"``,
        ``"groupBy"``, ``"having"``, ``"orderBy"`` and ``"dql"`` (None when
        the statement is not valid)."""
        return {
            "distinct": self.distinct,
            "allColumns": self.all_columns,
            "columns": [column.to_dict() for column in self.columns],
            "tables": [table.to_dict() for table in self.tables],
            "where": None if self.where is None else self.where.to_dict(),
            "groupBy": [{"column": column} for column in self.group_by],
            "having": None if self.having is None else self.having.to_dict(),
            "orderBy": [item.to_dict() for item in self.order_by],
            "dql": _native.render(self),
        }


@dataclass
class Parameter:
    """One parameter of a procedure call.

    ``type`` is one of "Default", "String", "Binary", "UInt8", "SInt8",
    "UInt16", "SInt16", "UInt32", "SInt32", "UInt64", "SInt64", "Float32",
    "Float64", "Time", "Date", "TimeStamp", "RefCursor"; ``mode`` one of
    "In", "Out", "InOut". ``format`` left as None becomes the type's own
    format ("yyyy-MM-dd" for a Date). When written, ``value`` and
    ``prompt`` lose one enclosing apostrophe at each end, as the library
    stores them.
    """

    name: str = ""
    type: str = "Default"
    mode: str = "In"
    value: str = ""
    format: Optional[str] = None
    prompt: str = ""

    def __post_init__(self) -> None:
        if self.format is None:
            self.format = _native.default_format(self.type)

    def to_dict(self) -> Dict[str, Any]:
        """``{"name", "type", "mode", "value", "formatString", "prompt"}``."""
        return {
            "name": self.name,
            "type": self.type,
            "mode": self.mode,
            "value": self.value,
            "formatString": self.format,
            "prompt": self.prompt,
        }


@dataclass
class Procedure:
    """The description of one stored procedure call, with its parameters
    in call order; ``active_flux`` is -1 for none."""

    name: str = ""
    uid: str = ""
    qualifier: str = ""
    owner: str = ""
    type: str = ""
    active_flux: int = -1
    parameters: List[Parameter] = field(default_factory=list)

    @classmethod
    def from_xml(cls, text: str) -> "Procedure":
        """The procedure a procedure document describes. Raises
        :class:`ParseError` with the reader's message for a text that does
        not read."""
        procedure: Procedure = _native.procedure_from_xml(text)
        return procedure

    def to_xml(self) -> str:
        """The procedure document, as the library writes it. Raises
        ValueError when the procedure cannot be written: it needs a name,
        and each parameter a name and, unless it is a RefCursor or of mode
        Out, a value."""
        text = _native.procedure_to_xml(self)
        if text is None:
            raise ValueError(
                "the procedure cannot be written: it needs a name, and each parameter a name "
                "and, unless it is a RefCursor or of mode Out, a value"
            )
        return text

    def to_dict(self) -> Dict[str, Any]:
        """``{"uid", "qualifier", "owner", "name", "type", "activeFlux",
        "parameters"}``, as in the tool's JSON output."""
        return {
            "uid": self.uid,
            "qualifier": self.qualifier,
            "owner": self.owner,
            "name": self.name,
            "type": self.type,
            "activeFlux": self.active_flux,
            "parameters": [parameter.to_dict() for parameter in self.parameters],
        }
