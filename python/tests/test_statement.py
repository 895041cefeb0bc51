"""Statements built in Python: construction, comparison, repr, rendering,
and round trips through the parser over generated statements."""

import random

import pytest

import kqdql
from kqdql import Column, Condition, OrderBy, Predicate, Statement, Table

OPERATORS = ["=", "<>", ">", ">=", "<", "<=", "LIKE", "IS NULL", "IS NOT NULL", "IN"]


def test_defaults_are_the_empty_statement():
    assert Statement() == Statement(
        distinct=False, all_columns=False, columns=[], tables=[], where=None, group_by=[],
        having=None, order_by=[])
    assert Column() == Column(name="", alias="")
    assert Predicate() == Predicate(left="", op="=", right="", negated=False)
    assert Condition() == Condition(operator="AND", expressions=[], nested=None)
    assert OrderBy() == OrderBy(column="", order=None)


def test_lists_are_edited_in_place():
    statement = Statement(all_columns=True)
    statement.tables.append(Table("t", "u"))
    assert statement.to_dql() == "SELECT \r\n  * \r\nFROM \r\n  ( t ) AS u\r\n"


def test_repr_reads_back_as_the_statement():
    statement = kqdql.parse_statement(
        "SELECT DISTINCT a, b x FROM t WHERE a = 1 OR (b IN (1, 2) AND NOT c LIKE 'é%') "
        "GROUP BY a HAVING a > 1 ORDER BY a DESC, b")
    text = repr(statement)
    assert text.startswith("Statement(distinct=True, all_columns=False, columns=[Column(name='a'")
    namespace = {name: getattr(kqdql, name) for name in kqdql.__all__}
    assert eval(text, namespace) == statement


@pytest.mark.parametrize("change", [
    lambda s: setattr(s, "distinct", False),
    lambda s: s.columns[1].__setattr__("alias", "T"),
    lambda s: s.where.nested.__setattr__("operator", "AND"),
    lambda s: s.where.nested.expressions[0].__setattr__("negated", True),
    lambda s: s.where.nested.__setattr__("nested", Condition(expressions=[Predicate("a", "=", "b")])),
    lambda s: setattr(s, "having", None),
    lambda s: s.order_by[0].__setattr__("order", None),
    lambda s: s.group_by.reverse(),
])
def test_any_change_makes_statements_differ(change):
    import worked_example
    changed = worked_example.statement()
    change(changed)
    assert changed != worked_example.statement()


@pytest.mark.parametrize("statement", [
    Statement(),
    Statement(all_columns=True, columns=[Column("a")], tables=[Table("t")]),
    Statement(columns=[Column("")], tables=[Table("t")]),
    Statement(columns=[Column("a")], tables=[Table("")]),
    Statement(all_columns=True, tables=[Table("t")], where=Condition(expressions=[Predicate("a")])),
    Statement(all_columns=True, tables=[Table("t")], order_by=[OrderBy("")]),
], ids=["empty", "star-and-columns", "unnamed-column", "unnamed-table", "no-right-operand",
        "unnamed-order-by"])
def test_invalid_statement_does_not_render(statement):
    with pytest.raises(ValueError, match="the statement is not valid"):
        statement.to_dql()
    assert statement.to_dict()["dql"] is None


@pytest.mark.parametrize("statement, error, message", [
    (Statement(all_columns=True, tables=[Table(1)]), TypeError, "Table.name must be str, not int"),
    (Statement(all_columns=True, tables="t"), TypeError, "Statement.tables must be a list"),
    (Statement(all_columns=True, tables=[Table("t")],
               where=Condition(expressions=[Predicate("a", "BETWEEN", "1")])),
     ValueError, "Predicate.op must be one of '=', '<>'"),
    (Statement(all_columns=True, tables=[Table("t")], where=Condition("XOR")), ValueError,
     "Condition.operator must be one of 'AND', 'OR', not 'XOR'"),
    (Statement(all_columns=True, tables=[Table("t")], order_by=[OrderBy("a", "asc")]),
     ValueError, "OrderBy.order must be one of 'ASC', 'DESC', None, not 'asc'"),
    (Statement(all_columns=True, tables=[Table("t\ud800")]), ValueError, "surrogates"),
    (Statement(all_columns=True, tables=[Table("t")], group_by=[None]), TypeError,
     "Statement.group_by item must be str"),
])
def test_fields_the_library_cannot_hold_are_named(statement, error, message):
    with pytest.raises(error, match=message):
        statement.to_dql()


def test_a_looping_chain_is_refused_and_still_prints_and_compares():
    looping = Condition(expressions=[Predicate("a", "=", "1")])
    looping.nested = Condition("OR", [Predicate("b", "=", "2")], looping)
    statement = Statement(all_columns=True, tables=[Table("t")], where=looping)
    with pytest.raises(ValueError, match="loops"):
        statement.to_dql()
    with pytest.raises(ValueError, match="loops"):
        looping.to_dict()
    assert repr(looping).endswith("nested=...))")
    assert looping == looping


def chain(depth):
    """A condition of depth levels, the connectives alternating."""
    condition = Condition(expressions=[Predicate(f"c{depth}", "=", "1")])
    for level in range(depth - 1, 0, -1):
        condition = Condition("AND" if level % 2 else "OR",
                              [Predicate(f"c{level}", "=", str(level)),
                               Predicate(f"d{level}", "<>", "'x'")], condition)
    return condition


def test_deep_chains_compare_print_and_convert_without_recursion():
    depth = 20000
    statement = Statement(all_columns=True, tables=[Table("t")], where=chain(depth))
    assert statement == Statement(all_columns=True, tables=[Table("t")], where=chain(depth))
    assert repr(statement).count("Condition(") == depth
    levels = 0
    level = statement.to_dict()["where"]
    while level is not None:
        levels, level = levels + 1, level["nested"]
    assert levels == depth
    assert statement.to_dql().count("( c") == depth


def test_deep_text_parses_back_to_its_chain():
    statement = Statement(all_columns=True, tables=[Table("t")], where=chain(500))
    assert kqdql.parse_statement(statement.to_dql()) == statement


# ---------------------------------------------------------------------------
# Round trips: parse_statement(s.to_dql()) == s over generated statements.

NAMES = ["a", "b1", "T.c", "s.t.u", "_x", "$y", "COUNT(*)", "SUM(O.AMOUNT)"]
ALIASES = ["", "", "x", "TOTAL", "z9"]
OPERANDS = ["a", "T.c", "1", "2.5", "'é'", "'日本'", '"ü q"', "-3", "a + 1", "f(x, 'y')"]


def predicate(rng):
    op = rng.choice(OPERATORS)
    right = "(1, 'ä')" if op == "IN" else rng.choice(OPERANDS)
    return Predicate(rng.choice(OPERANDS), op, right, negated=rng.random() < 0.3)


def condition(rng):
    levels = rng.randint(1, 4)
    result = None
    for level in range(levels):
        count = rng.randint(1, 3)
        # One predicate with nothing after it reads back as AND: its text
        # does not show its connective.
        operator = "AND" if count == 1 and result is None else rng.choice(["AND", "OR"])
        result = Condition(operator, [predicate(rng) for _ in range(count)], result)
    return result


def generated_statement(rng):
    all_columns = rng.random() < 0.2
    return Statement(
        distinct=rng.random() < 0.5,
        all_columns=all_columns,
        columns=[] if all_columns else [
            Column(rng.choice(NAMES), rng.choice(ALIASES)) for _ in range(rng.randint(1, 3))],
        tables=[Table(rng.choice(NAMES[:4]), rng.choice(ALIASES)) for _ in range(rng.randint(1, 3))],
        where=condition(rng) if rng.random() < 0.7 else None,
        group_by=[rng.choice(NAMES) for _ in range(rng.randint(0, 2))],
        having=condition(rng) if rng.random() < 0.4 else None,
        order_by=[OrderBy(rng.choice(NAMES), rng.choice(["ASC", "DESC", None]))
                  for _ in range(rng.randint(0, 3))],
    )


@pytest.mark.parametrize("seed", range(300))
def test_generated_statement_reads_back(seed):
    statement = generated_statement(random.Random(seed))
    text = statement.to_dql()
    assert kqdql.parse_statement(text) == statement, text
