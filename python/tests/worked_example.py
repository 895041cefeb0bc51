"""The worked examples of tests/support/worked_example.cpp, as the Python
model holds them: the GetOrders procedure with its document, and the full
statement with its text. Keep the two copies the same."""

import kqdql

PARAMETER_DOCUMENT = (
    '<Parameter name="from_date" type="Date" value="2008-01-01" '
    'formatString="yyyy-MM-dd" prompt="Start date &lt;inclusive&gt;"/>'
)

DOCUMENT = (
    '<Procedure uid="42" qualifier="SALES" owner="dbo" name="GetOrders">\n\r'
    '  <Option name="ActiveFlux" value="2"/>\n\r'
    "  " + PARAMETER_DOCUMENT + "\n\r"
    '  <Parameter name="region" type="String" value="A&amp;B &quot;north&quot;" '
    'mode="InOut"/>\n\r'
    '  <Parameter name="total" type="Float64" mode="Out"/>\n\r'
    "</Procedure>"
)

BARE_DOCUMENT = '<Procedure uid="42" qualifier="SALES" owner="dbo" name="GetOrders"/>'

QUERY = "SELECT from_date, total FROM " + DOCUMENT


def procedure() -> kqdql.Procedure:
    return kqdql.Procedure(
        name="GetOrders",
        uid="42",
        qualifier="SALES",
        owner="dbo",
        active_flux=2,
        parameters=[
            kqdql.Parameter(
                name="from_date",
                type="Date",
                value="2008-01-01",
                prompt="Start date <inclusive>",
            ),
            kqdql.Parameter(name="region", type="String", mode="InOut", value='A&B "north"'),
            kqdql.Parameter(name="total", type="Float64", mode="Out"),
        ],
    )


STATEMENT_TEXT = (
    "SELECT DISTINCT \r\n"
    "  C.NAME, \r\n"
    "  ( SUM(O.AMOUNT) ) AS TOTAL\r\n"
    "FROM \r\n"
    "  ( CUSTOMER ) AS C, \r\n"
    "  ( ORDERS ) AS O\r\n"
    "WHERE \r\n"
    "  ( ( C.ID = O.CUSTOMER_ID AND NOT( C.NAME LIKE 'A%' ) )AND( ( O.AMOUNT > 100 OR O.STATUS "
    "IN ('OPEN','HELD') ) ) )\r\n"
    "GROUP BY \r\n"
    "  C.NAME,   C.CITY\r\n"
    "HAVING \r\n"
    "  ( ( SUM(O.AMOUNT) >= 500 ) )\r\n"
    "ORDER BY \r\n"
    "  TOTAL DESC,   C.NAME,   C.CITY ASC\r\n"
)


def statement() -> kqdql.Statement:
    return kqdql.Statement(
        distinct=True,
        columns=[kqdql.Column("C.NAME"), kqdql.Column("SUM(O.AMOUNT)", "TOTAL")],
        tables=[kqdql.Table("CUSTOMER", "C"), kqdql.Table("ORDERS", "O")],
        where=kqdql.Condition(
            operator="AND",
            expressions=[
                kqdql.Predicate("C.ID", "=", "O.CUSTOMER_ID"),
                kqdql.Predicate("C.NAME", "LIKE", "'A%'", negated=True),
            ],
            nested=kqdql.Condition(
                operator="OR",
                expressions=[
                    kqdql.Predicate("O.AMOUNT", ">", "100"),
                    kqdql.Predicate("O.STATUS", "IN", "('OPEN','HELD')"),
                ],
            ),
        ),
        group_by=["C.NAME", "C.CITY"],
        having=kqdql.Condition(expressions=[kqdql.Predicate("SUM(O.AMOUNT)", ">=", "500")]),
        order_by=[
            kqdql.OrderBy("TOTAL", "DESC"),
            kqdql.OrderBy("C.NAME"),
            kqdql.OrderBy("C.CITY", "ASC"),
        ],
    )
