// readProcedure, writeProcedure and storedProcedureQuery, in the tool's
// procedure shape.
import assert from 'node:assert/strict';
import test from 'node:test';

import { astral, kq, worked } from './support.mjs';

const workedProcedure = {
  uid: '17',
  qualifier: 'SALES',
  owner: 'dbo',
  name: 'GetOrders',
  type: '',
  activeFlux: 2,
  parameters: [
    { name: 'from_date', type: 'Date', mode: 'In', value: '2008-01-01', formatString: 'yyyy-MM-dd', prompt: 'First order date' },
    { name: 'region', type: 'String', mode: 'InOut', value: 'north & east', formatString: '', prompt: '' },
    { name: 'total', type: 'Float64', mode: 'Out', value: '', formatString: '', prompt: '' },
    { name: 'rows', type: 'RefCursor', mode: 'In', value: '', formatString: '', prompt: '' },
  ],
};

test('a procedure document reads into the tool procedure shape', () => {
  assert.deepEqual(kq.readProcedure(worked.procedure), { ok: true, procedure: workedProcedure });
});

test('a procedure written and read back is the same procedure', () => {
  const document = kq.writeProcedure(workedProcedure);
  assert.match(document, /^<Procedure uid="17" qualifier="SALES" owner="dbo" name="GetOrders">\n\r/);
  assert.deepEqual(kq.readProcedure(document), { ok: true, procedure: workedProcedure });
  const unusual = {
    name: `p ${astral} <&>"`,
    parameters: [{ name: `v${astral}`, type: 'String', value: `a\n${astral}` }],
  };
  const read = kq.readProcedure(kq.writeProcedure(unusual));
  assert.equal(read.ok, true);
  assert.equal(read.procedure.name, unusual.name);
  assert.equal(read.procedure.parameters[0].name, unusual.parameters[0].name);
  assert.equal(read.procedure.activeFlux, -1);
});

test('a parameter without formatString takes its type default', () => {
  const document = kq.writeProcedure({ name: 'p', parameters: [{ name: 'd', type: 'Date', value: '2020-01-01' }] });
  assert.deepEqual(kq.readProcedure(document).procedure.parameters[0], {
    name: 'd', type: 'Date', mode: 'In', value: '2020-01-01', formatString: 'yyyy-MM-dd', prompt: '',
  });
});

test('what the library cannot write, or is no procedure, gives null', () => {
  const refused = [
    undefined, null, 'p', {}, // no name
    { name: 'p', parameters: [{ name: 'a', type: 'String' }] }, // In without a value
    { name: 'p', parameters: [{ name: 'a', type: 'Text', value: '1' }] },
    { name: 'p', parameters: [{ name: 'a', mode: 'Both', value: '1' }] },
    { name: 'p', activeFlux: 1.5 },
    { name: 'p', activeFlux: 2 ** 31 },
    { name: 'p', parameters: {} },
  ];
  for (const procedure of refused) assert.equal(kq.writeProcedure(procedure), null, JSON.stringify(procedure));
});

test('a document that does not read fails with the reader message, placed', () => {
  const text = `<Procedure name="${astral}">\n  <Parameter name="a" type="Nope"/></Procedure>`;
  const result = kq.readProcedure(text);
  assert.equal(result.ok, false);
  assert.equal(result.error, 'invalid xml parameter definition');
  assert.equal(result.diagnostics.length, 1);
  const [d] = result.diagnostics;
  assert.equal(text.slice(d.start, d.end), '<Parameter name="a" type="Nope"/>');
  assert.deepEqual([d.line, d.column, d.message], [2, 3, 'invalid xml parameter definition']);
  const broken = kq.readProcedure(`<Procedure name="${astral}"><x`);
  assert.equal(broken.ok, false);
  assert.equal(broken.diagnostics.length, 1);
});

test('a stored-procedure query gives its columns, alias and procedure', () => {
  const text = `SELECT DISTINCT order_id, customer AS buyer FROM ${worked.procedure} AS o`;
  assert.deepEqual(kq.storedProcedureQuery(text), {
    ok: true,
    columns: [{ name: 'order_id', alias: '' }, { name: 'customer', alias: 'buyer' }],
    tableAlias: 'o',
    procedure: workedProcedure,
    nbCustomParams: 2,
  });
});

test('a stored-procedure query that fails gives the failure shape, placed', () => {
  const texts = [
    'SELECT a FROM t',
    `SELECT ${astral} FROM ${worked.procedure}`,
    `SELECT a FROM <Procedure name="p"><Parameter/></Procedure>`,
  ];
  for (const text of texts) {
    const result = kq.storedProcedureQuery(text);
    assert.equal(result.ok, false, text);
    assert.deepEqual(Object.keys(result), ['ok', 'error', 'diagnostics']);
    assert.equal(typeof result.error, 'string');
    assert.notEqual(result.error, '');
    for (const d of result.diagnostics) {
      assert.ok(d.start >= 0 && d.start <= d.end && d.end <= text.length, JSON.stringify(d));
    }
  }
  // The document's span first, then the reader's own error inside it.
  const [document, ...inside] = kq.storedProcedureQuery(texts[2]).diagnostics;
  assert.equal(texts[2].slice(document.start, document.end), '<Procedure name="p"><Parameter/></Procedure>');
  assert.ok(inside.length >= 1);
  for (const d of inside) assert.ok(d.start >= document.start && d.end <= document.end, JSON.stringify(d));
});
