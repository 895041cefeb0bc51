"""Procedures and parameters: reading, writing and the fields between."""

import pytest

import kqdql
from kqdql import Parameter, Procedure

DOCUMENTS = [
    '<Procedure name="P"/>',
    '<Procedure uid="1" owner="dbo" name="P" type="query">\n\r'
    '  <Option name="ActiveFlux" value="3"/>\n\r'
    '  <Parameter name="t" type="Time" value="12:00" formatString="HH:mm" prompt="When"/>\n\r'
    "</Procedure>",
    '<Procedure qualifier="Ünï" name="日本">\n\r'
    '  <Parameter name="c" type="RefCursor" mode="Out"/>\n\r'
    '  <Parameter name="v" type="String" value="&lt;&amp;&gt;&quot;é&quot;"/>\n\r'
    "</Procedure>",
]


@pytest.mark.parametrize("document", DOCUMENTS)
def test_document_reads_and_writes_back_byte_for_byte(document):
    procedure = Procedure.from_xml(document)
    assert procedure.to_xml() == document
    assert Procedure.from_xml(procedure.to_xml()) == procedure


def test_fields_are_read_as_the_tool_spells_them():
    procedure = Procedure.from_xml(DOCUMENTS[1])
    assert procedure == Procedure(
        name="P", uid="1", owner="dbo", type="query", active_flux=3,
        parameters=[Parameter(name="t", type="Time", mode="In", value="12:00", format="HH:mm",
                              prompt="When")])
    assert procedure.to_dict() == {
        "uid": "1", "qualifier": "", "owner": "dbo", "name": "P", "type": "query",
        "activeFlux": 3, "parameters": [{
            "name": "t", "type": "Time", "mode": "In", "value": "12:00",
            "formatString": "HH:mm", "prompt": "When"}]}


@pytest.mark.parametrize("type_, format_", [
    ("Date", "yyyy-MM-dd"), ("Time", "HH:mm:ss"), ("TimeStamp", "yyyy-MM-dd HH:mm:ss.0"),
    ("String", ""), ("Default", ""), ("RefCursor", "")])
def test_a_parameter_starts_with_its_types_format(type_, format_):
    assert Parameter(name="p", type=type_).format == format_
    assert Parameter(name="p", type=type_, format="custom").format == "custom"


def test_written_value_and_prompt_lose_their_enclosing_apostrophes():
    procedure = Procedure(name="P", parameters=[
        Parameter(name="d", type="Date", value="'2008-01-01'", prompt="'Day'")])
    assert Procedure.from_xml(procedure.to_xml()).parameters[0] == Parameter(
        name="d", type="Date", value="2008-01-01", prompt="Day")


@pytest.mark.parametrize("procedure", [
    Procedure(),
    Procedure(name="P", parameters=[Parameter(type="String", value="x")]),
    Procedure(name="P", parameters=[Parameter(name="p", type="String")]),
], ids=["unnamed", "unnamed-parameter", "parameter-without-value"])
def test_procedure_that_cannot_be_written_raises_value_error(procedure):
    with pytest.raises(ValueError, match="the procedure cannot be written"):
        procedure.to_xml()


@pytest.mark.parametrize("procedure, error, message", [
    (Procedure(name="P", active_flux=2**31), ValueError, "active_flux must fit in 32 bits"),
    (Procedure(name="P", active_flux="2"), TypeError, "active_flux must be int, not str"),
    (Procedure(name="P", parameters=[Parameter("p", "Float64", mode="Both")]), ValueError,
     "Parameter.mode must be one of 'In', 'Out', 'InOut', not 'Both'"),
    (Procedure(name=None), TypeError, "Procedure.name must be str, not NoneType"),
    (Procedure(name="P\udc00"), ValueError, "surrogates"),
])
def test_fields_the_library_cannot_hold_are_named(procedure, error, message):
    with pytest.raises(error, match=message):
        procedure.to_xml()


def test_unknown_type_is_refused_when_the_parameter_is_made():
    with pytest.raises(ValueError, match="Parameter.type must be one of 'Default', 'String'"):
        Parameter(name="p", type="Integer")


def test_stored_procedure_query_with_alias_and_parameters():
    columns, procedure = kqdql.stored_procedure_query(
        'SELECT a, b AS c FROM <Procedure name="P"><Parameter name="x" type="SInt32" '
        'value="1"/><Parameter name="y" type="RefCursor"/></Procedure> AS p')
    assert columns == [kqdql.Column("a"), kqdql.Column("b", "c")]
    assert procedure == Procedure(name="P", parameters=[
        Parameter("x", "SInt32", value="1"), Parameter("y", "RefCursor")])
