// kqdql lsp end to end, through vscode-jsonrpc over the server's standard
// input and output: diagnostics and their ranges in both position
// encodings, semantic tokens, completion, formatting, hover, and the
// server's behaviour on messages it cannot use.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { after, describe, test } = require('node:test');
const { startServer, server, killAll } = require('./client.cjs');

after(killAll);

// [startLine, startCharacter, endLine, endCharacter]
const rangeOf = (range) =>
  [range.start.line, range.start.character, range.end.line, range.end.character];

describe('initialize', () => {
  test('offers UTF-16 by default and UTF-8 when the client lists it', async () => {
    for (const [encodings, expected] of [
      [undefined, 'utf-16'], [['utf-16'], 'utf-16'], [['utf-8', 'utf-16'], 'utf-8']]) {
      const lsp = await startServer({ encodings });
      const { capabilities, serverInfo } = lsp.initialized;
      assert.equal(capabilities.positionEncoding, expected);
      assert.equal(capabilities.textDocumentSync.change, 1);
      assert.deepEqual(capabilities.semanticTokensProvider.legend.tokenTypes,
        ['keyword', 'variable', 'string', 'number', 'operator', 'comment', 'macro']);
      assert.equal(serverInfo.name, 'kqdql');
      assert.equal(await lsp.stop(), 0);
    }
  });

  test('refuses an unknown mode', async () => {
    const child = spawn(server, ['lsp']);
    const frames = framesOf(child);
    child.stdin.write(frame({ jsonrpc: '2.0', id: 1, method: 'initialize',
      params: { capabilities: {}, initializationOptions: { mode: 'sql' } } }));
    child.stdin.end();
    const [answer] = await frames.all;
    assert.equal(answer.error.code, -32602);
  });
});

// Each row: a document, the mode, and per diagnostic its UTF-16 range, its
// UTF-8 range and its message.
const diagnosticRows = [
  { name: 'an accepted statement', text: 'SELECT a FROM t', diagnostics: [] },
  {
    name: 'the second statement, after a character outside the BMP',
    text: "SELECT a FROM t; SELECT '😀' b c d FROM u",
    diagnostics: [{
      utf16: [0, 31, 0, 32], utf8: [0, 33, 0, 34],
      message: "syntax error detected on 'c'; expected: ',', ';', FROM, GROUP, HAVING, ORDER, " +
        'WHERE, end of text',
      expected: [',', ';', 'FROM', 'GROUP', 'HAVING', 'ORDER', 'WHERE', 'end of text'],
    }],
  },
  {
    name: 'after a comment holding a character outside the BMP',
    text: '/* 😀 */ SELECT a b c FROM t',
    diagnostics: [{
      utf16: [0, 20, 0, 21], utf8: [0, 22, 0, 23],
      message: "syntax error detected on 'c'; expected: ',', ';', FROM, GROUP, HAVING, ORDER, " +
        'WHERE, end of text',
    }],
  },
  {
    name: 'the end of a text of CR LF lines',
    text: 'SELECT a\r\nFROM t\r\nWHERE',
    diagnostics: [{
      utf16: [2, 5, 2, 5], utf8: [2, 5, 2, 5],
      message: "Unexpected end of text; expected: name, quoted text, number, '(', '+', '-', NOT",
    }],
  },
  {
    name: 'a lone carriage return ends a line',
    text: 'SELECT a\rFROM t t2 t3',
    diagnostics: [{
      utf16: [1, 10, 1, 12], utf8: [1, 10, 1, 12],
      message: "syntax error detected on 't3'; expected: ',', ';', GROUP, HAVING, ORDER, WHERE, " +
        'end of text',
    }],
  },
  {
    name: 'one diagnostic per refused statement',
    text: 'SELECT FROM;\nSELECT a FROM t t2 t3',
    diagnostics: [
      {
        utf16: [0, 7, 0, 11], utf8: [0, 7, 0, 11],
        message: "syntax error detected on 'FROM'; expected: name, quoted text, number, '(', " +
          "'*', '+', '-', ALL, DISTINCT",
      },
      {
        utf16: [1, 19, 1, 21], utf8: [1, 19, 1, 21],
        message: "syntax error detected on 't3'; expected: ',', ';', GROUP, HAVING, ORDER, " +
          'WHERE, end of text',
      },
    ],
  },
  { name: 'a ";" inside quoted text splits nothing', text: "SELECT 'a;b' FROM t", diagnostics: [] },
  { name: 'WHERE under the statement rules', text: 'SELECT a FROM t WHERE a = 1', diagnostics: [] },
  {
    name: 'WHERE under the stored-procedure rules',
    mode: 'procedureQuery',
    text: 'SELECT a FROM t WHERE a = 1',
    diagnostics: [{
      utf16: [0, 16, 0, 27], utf8: [0, 16, 0, 27],
      message: 'The WHERE clause is not supported in stored procedure queries',
    }],
  },
  {
    name: 'every line of a stored-procedure rules refusal',
    mode: 'procedureQuery',
    text: '/* 😀 */ SELECT a b c FROM t',
    diagnostics: [
      { utf16: [0, 20, 0, 21], utf8: [0, 22, 0, 23], message: "parse error; expected: ',', FROM" },
      { utf16: [0, 20, 0, 21], utf8: [0, 22, 0, 23], message: 'Invalid syntax in SELECT clause' },
    ],
  },
];

describe('diagnostics', () => {
  for (const encoding of ['utf16', 'utf8']) {
    for (const mode of ['statement', 'procedureQuery']) {
      const rows = diagnosticRows.filter((row) => (row.mode || 'statement') === mode);
      test(`${mode} rules, ${encoding} positions`, async () => {
        const lsp = await startServer({
          encodings: encoding === 'utf8' ? ['utf-8'] : undefined, options: { mode } });
        for (const [i, row] of rows.entries()) {
          const uri = `file:///doc${i}.dql`;
          const published = await lsp.open(uri, row.text);
          assert.equal(published.uri, uri);
          const seen = published.diagnostics.map((d) => ({
            range: rangeOf(d.range), message: d.message, severity: d.severity }));
          const wanted = row.diagnostics.map((d) => ({
            range: d[encoding], message: d.message, severity: 1 }));
          assert.deepEqual(seen, wanted, row.name);
          for (const [j, d] of row.diagnostics.entries()) {
            if (d.expected) assert.deepEqual(published.diagnostics[j].data.expected, d.expected);
          }
        }
        assert.equal(await lsp.stop(), 0);
      });
    }
  }

  test('follow changes and clear on close', async () => {
    const lsp = await startServer();
    const uri = 'file:///changing.dql';
    assert.equal((await lsp.open(uri, 'SELECT a FROM t')).diagnostics.length, 0);
    const changed = await lsp.change(uri, 'SELECT a FROM t t2 t3');
    assert.deepEqual(changed.diagnostics.map((d) => rangeOf(d.range)), [[0, 19, 0, 21]]);
    assert.equal(changed.version, 2);
    assert.deepEqual((await lsp.close(uri)).diagnostics, []);
    assert.equal(await lsp.stop(), 0);
  });
});

// Decodes the relative form into [line, character, length, type name].
function absoluteTokens(data, legend) {
  const tokens = [];
  let line = 0;
  let character = 0;
  for (let i = 0; i < data.length; i += 5) {
    line += data[i];
    character = data[i] === 0 ? character + data[i + 1] : data[i + 1];
    tokens.push([line, character, data[i + 2], legend[data[i + 3]]]);
  }
  return tokens;
}

describe('semantic tokens', () => {
  const text = "SELECT a, 'é😀' /* x\ny */ FROM t\nWHERE b <= 1.5;";
  const rows = [
    ['utf16', undefined, 10, 5, 16],
    ['utf8', ['utf-8'], 10, 8, 19],
  ];
  for (const [name, encodings, quoteAt, quoteLength, commentAt] of rows) {
    test(`every kind, comments cut at line ends, ${name} positions`, async () => {
      const lsp = await startServer({ encodings });
      const legend = lsp.initialized.capabilities.semanticTokensProvider.legend.tokenTypes;
      await lsp.open('file:///t.dql', text);
      const { data } = await lsp.request('textDocument/semanticTokens/full',
        { textDocument: { uri: 'file:///t.dql' } });
      assert.deepEqual(absoluteTokens(data, legend), [
        [0, 0, 6, 'keyword'], [0, 7, 1, 'variable'], [0, 8, 1, 'operator'],
        [0, quoteAt, quoteLength, 'string'], [0, commentAt, 4, 'comment'],
        [1, 0, 4, 'comment'], [1, 5, 4, 'keyword'], [1, 10, 1, 'variable'],
        [2, 0, 5, 'keyword'], [2, 6, 1, 'variable'], [2, 8, 2, 'operator'],
        [2, 11, 3, 'number'], [2, 14, 1, 'operator'],
      ]);
      assert.equal(await lsp.stop(), 0);
    });
  }

  test('a procedure document is a macro', async () => {
    const lsp = await startServer();
    const legend = lsp.initialized.capabilities.semanticTokensProvider.legend.tokenTypes;
    await lsp.open('file:///p.dql', 'SELECT a FROM <Procedure name="p"/> p');
    const { data } = await lsp.request('textDocument/semanticTokens/full',
      { textDocument: { uri: 'file:///p.dql' } });
    assert.deepEqual(absoluteTokens(data, legend)[3], [0, 14, 21, 'macro']);
    assert.equal(await lsp.stop(), 0);
  });
});

// Each row: a document with "|" at the cursor, the UTF-16 range an item
// replaces, and the items as [label, kind].
const completionRows = [
  {
    name: 'the FROM list behind the select list, and the quantifiers',
    text: 'SELECT | FROM items i, stock',
    range: [0, 7, 0, 7],
    items: [['items', 7], ['i', 7], ['stock', 7], ['ALL', 14], ['DISTINCT', 14]],
  },
  {
    name: 'the columns written after a qualifier',
    text: 'SELECT i.| FROM items i WHERE i.price > 1 AND i.qty = 2',
    range: [0, 9, 0, 9],
    items: [['price', 5], ['qty', 5]],
  },
  {
    name: 'a keyword being typed in the second statement',
    text: 'SELECT a FROM t;\nsel|',
    range: [1, 0, 1, 3],
    items: [['SELECT', 14]],
  },
  {
    name: 'after a character outside the BMP',
    text: "SELECT '😀', | FROM t",
    range: [0, 13, 0, 13],
    items: [['t', 7]],
  },
  {
    name: 'GROUP takes BY',
    text: 'SELECT a FROM t GROUP |',
    range: [0, 22, 0, 22],
    items: [['BY', 14]],
  },
  { name: 'nothing inside quoted text', text: "SELECT 'a|b' FROM t", items: [] },
  { name: 'nothing inside a comment', text: 'SELECT /* a| */ b FROM t', items: [] },
];

// The position of the "|" in text, in UTF-16 units, and text without it.
function cursorIn(text) {
  const at = text.indexOf('|');
  const before = text.slice(0, at).split(/\r\n|\r|\n/);
  return {
    text: text.slice(0, at) + text.slice(at + 1),
    position: { line: before.length - 1, character: before[before.length - 1].length },
  };
}

describe('completion', () => {
  test('items at cursors', async () => {
    const lsp = await startServer();
    for (const [i, row] of completionRows.entries()) {
      const uri = `file:///c${i}.dql`;
      const { text, position } = cursorIn(row.text);
      await lsp.open(uri, text);
      const items = await lsp.request('textDocument/completion',
        { textDocument: { uri }, position });
      assert.deepEqual(items.map((item) => [item.label, item.kind]), row.items, row.name);
      for (const item of items) {
        assert.deepEqual(rangeOf(item.textEdit.range), row.range, row.name);
        assert.equal(item.textEdit.newText, item.label);
      }
    }
    assert.equal(await lsp.stop(), 0);
  });

  test('UTF-8 positions', async () => {
    const lsp = await startServer({ encodings: ['utf-8'] });
    await lsp.open('file:///u.dql', "SELECT '😀', | FROM t".replace('|', ''));
    const items = await lsp.request('textDocument/completion',
      { textDocument: { uri: 'file:///u.dql' }, position: { line: 0, character: 15 } });
    assert.deepEqual(items.map((item) => [item.label, rangeOf(item.textEdit.range)]),
      [['t', [0, 15, 0, 15]]]);
    assert.equal(await lsp.stop(), 0);
  });
});

describe('formatting', () => {
  const rows = [
    {
      name: 'one statement, LF',
      text: 'select a from t where b = 1',
      edits: [{ range: [0, 0, 0, 27], newText: 'SELECT \n  a\nFROM \n  t\nWHERE \n  ( ( b = 1 ) )\n' }],
    },
    {
      name: 'the line ends of the document',
      text: 'select a\r\nfrom t',
      edits: [{ range: [0, 0, 1, 6], newText: 'SELECT \r\n  a\r\nFROM \r\n  t\r\n' }],
    },
    {
      name: 'two statements',
      text: 'select a from t;select b from u',
      edits: [{
        range: [0, 0, 0, 31],
        newText: 'SELECT \n  a\nFROM \n  t;\n\nSELECT \n  b\nFROM \n  u\n',
      }],
    },
    { name: 'nothing to change', text: 'SELECT \n  a\nFROM \n  t\n', edits: [] },
    { name: 'a refused statement stops it', text: 'SELECT a FROM t; SELECT FROM', edits: [] },
  ];
  test('the edit kqdql format makes', async () => {
    const lsp = await startServer();
    for (const [i, row] of rows.entries()) {
      const uri = `file:///f${i}.dql`;
      await lsp.open(uri, row.text);
      const edits = await lsp.request('textDocument/formatting',
        { textDocument: { uri }, options: { tabSize: 2, insertSpaces: true } });
      assert.deepEqual(edits.map((e) => ({ range: rangeOf(e.range), newText: e.newText })),
        row.edits, row.name);
    }
    assert.equal(await lsp.stop(), 0);
  });
});

describe('hover', () => {
  test('a procedure document shows its name and parameters', async () => {
    const lsp = await startServer();
    const text = 'SELECT total\nFROM <Procedure qualifier="SALES" owner="dbo" name="GetOrders">\n' +
      '  <Parameter name="from_date" type="Date" value="2008-01-01"/>\n' +
      '  <Parameter name="total" type="Float64" mode="Out"/>\n</Procedure> AS o';
    await lsp.open('file:///h.dql', text);
    const hover = await lsp.request('textDocument/hover',
      { textDocument: { uri: 'file:///h.dql' }, position: { line: 2, character: 4 } });
    assert.equal(hover.contents.kind, 'markdown');
    assert.equal(hover.contents.value,
      '**procedure** `GetOrders`, owner `dbo`, qualifier `SALES`\n\nparameters:\n' +
      '- `from_date`: Date, In\n- `total`: Float64, Out\n');
    assert.deepEqual(rangeOf(hover.range), [1, 5, 4, 12]);
    const elsewhere = await lsp.request('textDocument/hover',
      { textDocument: { uri: 'file:///h.dql' }, position: { line: 0, character: 2 } });
    assert.equal(elsewhere, null);
    assert.equal(await lsp.stop(), 0);
  });
});

// One message of the base protocol, from an object or from raw bytes.
function frame(message) {
  const body = Buffer.isBuffer(message) ? message : Buffer.from(JSON.stringify(message));
  return Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]);
}

// The messages on a child's standard output, read strictly: anything that
// is not a framed JSON message fails. all resolves at the end of output.
function framesOf(child) {
  let pending = Buffer.alloc(0);
  const messages = [];
  const all = new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      pending = Buffer.concat([pending, data]);
      for (;;) {
        const headerEnd = pending.indexOf('\r\n\r\n');
        if (headerEnd < 0) return;
        const header = pending.subarray(0, headerEnd).toString('latin1');
        const match = /^Content-Length: (\d+)$/.exec(header);
        if (!match) {
          reject(new Error(`not a protocol header: ${JSON.stringify(header)}`));
          return;
        }
        const length = Number(match[1]);
        if (pending.length < headerEnd + 4 + length) return;
        const body = pending.subarray(headerEnd + 4, headerEnd + 4 + length);
        messages.push(JSON.parse(body.toString('utf8')));
        pending = pending.subarray(headerEnd + 4 + length);
      }
    });
    child.stdout.on('end', () => {
      if (pending.length > 0) reject(new Error(`bytes outside the protocol: ${pending}`));
      else resolve(messages);
    });
  });
  return { all, messages };
}

describe('robustness', () => {
  test('every message that cannot be used gets its answer and the server goes on', async () => {
    const child = spawn(server, ['lsp']);
    const frames = framesOf(child);
    const exited = new Promise((resolve) => child.on('exit', resolve));
    const open = (uri, text) => frame(Buffer.concat([
      Buffer.from(`{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":` +
        `{"uri":"${uri}","languageId":"dql","version":1,"text":"`),
      text, Buffer.from('"}}}')]));
    const writes = [
      Buffer.from('Content-Length: 5\r\n\r\n{oops'),
      Buffer.from('X-Nothing: 1\r\n\r\n'),
      frame({ jsonrpc: '2.0', id: 1, method: 'textDocument/hover', params: {} }),
      frame({ jsonrpc: '2.0', id: 2, method: 'initialize', params: { capabilities: {} } }),
      frame({ jsonrpc: '2.0', method: 'initialized', params: {} }),
      frame({ jsonrpc: '2.0', id: 3, method: 'no/such/method', params: {} }),
      frame({ jsonrpc: '2.0', method: 'no/such/notification', params: {} }),
      frame({ jsonrpc: '2.0', id: 4, method: 'textDocument/completion',
        params: { textDocument: { uri: 'file:///closed' }, position: { line: 0, character: 0 } } }),
      // A byte that is not UTF-8, then an escaped lone surrogate.
      open('file:///bad1', Buffer.from([0x53, 0x45, 0x4c, 0x45, 0x43, 0x54, 0x20, 0xff, 0x20, 0x61])),
      open('file:///bad2', Buffer.from('SELECT a, \\ud800 FROM t')),
      frame({ jsonrpc: '2.0', method: 'textDocument/didChange', params: 7 }),
      frame({ jsonrpc: '2.0', id: 5, method: 'textDocument/completion',
        params: { textDocument: { uri: 'file:///bad1' }, position: 'here' } }),
      frame({ jsonrpc: '2.0', id: { not: 'an id' }, method: 'shutdown' }),
      frame({ jsonrpc: '2.0', id: 6, method: 'textDocument/semanticTokens/full',
        params: { textDocument: { uri: 'file:///bad1' } } }),
      frame({ jsonrpc: '2.0', id: 7, method: 'shutdown' }),
      frame({ jsonrpc: '2.0', id: 8, method: 'textDocument/semanticTokens/full',
        params: { textDocument: { uri: 'file:///bad1' } } }),
      frame({ jsonrpc: '2.0', method: 'exit' }),
    ];
    for (const bytes of writes) child.stdin.write(bytes);
    const messages = await frames.all;
    assert.equal(await exited, 0);
    const errorOf = (id) => {
      const answer = messages.find((m) => m.id === id && m.method === undefined);
      return answer && answer.error ? answer.error.code : answer;
    };
    const nullIdErrors = messages.filter((m) => m.id === null).map((m) => m.error.code);
    assert.deepEqual(nullIdErrors, [-32700, -32600, -32600]);
    assert.equal(errorOf(1), -32002);
    assert.ok(messages.find((m) => m.id === 2).result.capabilities);
    assert.equal(errorOf(3), -32601);
    assert.equal(errorOf(4), -32602);
    assert.equal(errorOf(5), -32602);
    assert.equal(errorOf(8), -32600);
    assert.equal(messages.find((m) => m.id === 7).result, null);
    const published = messages.filter((m) => m.method === 'textDocument/publishDiagnostics');
    assert.deepEqual(published.map((m) => [m.params.uri,
      m.params.diagnostics.map((d) => [rangeOf(d.range), d.message])]), [
      ['file:///bad1', [[[0, 7, 0, 8], "Invalid character in input '\uFFFD'"]]],
      ['file:///bad2', [[[0, 10, 0, 11], "Invalid character in input '\uFFFD'"]]],
    ]);
    // The byte that is not UTF-8 counts as one character, as U+FFFD does.
    const tokens = messages.find((m) => m.id === 6).result.data;
    assert.deepEqual(tokens.slice(0, 5), [0, 0, 6, 0, 0]);
    assert.deepEqual(tokens.slice(5), [0, 9, 1, 1, 0]);
  });

  test('the end of input ends the server, without shutdown a failure', async () => {
    for (const [messages, status] of [
      [[], 1],
      [[{ jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } },
        { jsonrpc: '2.0', method: 'exit' }], 1],
      [[{ jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } },
        { jsonrpc: '2.0', id: 2, method: 'shutdown' }], 0],
    ]) {
      const child = spawn(server, ['lsp']);
      const frames = framesOf(child);
      const exited = new Promise((resolve) => child.on('exit', resolve));
      for (const message of messages) child.stdin.write(frame(message));
      child.stdin.end();
      assert.equal(await exited, status);
      await frames.all;
    }
  });

  test('its own command line', async () => {
    const run = (args) => new Promise((resolve) => {
      const child = spawn(server, args);
      let stdout = '';
      let stderr = '';
      child.stdout.on('data', (data) => { stdout += data; });
      child.stderr.on('data', (data) => { stderr += data; });
      child.on('close', (code) => resolve({ code, stdout, stderr }));
      child.stdin.end();
    });
    const help = await run(['lsp', '--help']);
    assert.equal(help.code, 0);
    assert.ok(help.stdout.startsWith('Usage: kqdql lsp [--stdio]\n'));
    assert.equal((await run(['help', 'lsp'])).stdout, help.stdout);
    const wrong = await run(['lsp', '--tcp']);
    assert.equal(wrong.code, 2);
    assert.equal(wrong.stdout, '');
    assert.match(wrong.stderr, /unknown argument '--tcp'/);
    const all = await run(['--help']);
    assert.match(all.stdout, /kqdql lsp \[--stdio\]/);
  });

  test('a client that stops reading ends the server', async () => {
    const child = spawn(server, ['lsp']);
    const exited = new Promise((resolve) => child.on('exit', resolve));
    let stderr = '';
    child.stderr.on('data', (data) => { stderr += data; });
    child.stdout.destroy();
    child.stdin.on('error', () => {});
    child.stdin.write(frame({ jsonrpc: '2.0', id: 1, method: 'initialize',
      params: { capabilities: {} } }));
    // The tool's status for output it cannot write.
    assert.equal(await exited, 2);
    assert.match(stderr, /cannot write to standard output/);
  });

  test('a message cut short ends the server cleanly', async () => {
    const child = spawn(server, ['lsp']);
    const frames = framesOf(child);
    const exited = new Promise((resolve) => child.on('exit', resolve));
    child.stdin.end('Content-Length: 100\r\n\r\n{"jsonrpc"');
    assert.equal(await exited, 1);
    assert.deepEqual(await frames.all, []);
  });

  test('a huge document', async () => {
    const columns = [];
    for (let i = 0; columns.length * 8 < 4 << 20; ++i) columns.push(`c${i}`);
    const text = `SELECT ${columns.join(', ')}\nFROM t`;
    const lsp = await startServer();
    assert.deepEqual((await lsp.open('file:///huge.dql', text)).diagnostics, []);
    const { data } = await lsp.request('textDocument/semanticTokens/full',
      { textDocument: { uri: 'file:///huge.dql' } });
    assert.equal(data.length, 5 * (1 + 2 * columns.length - 1 + 2));
    const edits = await lsp.request('textDocument/formatting',
      { textDocument: { uri: 'file:///huge.dql' }, options: { tabSize: 2, insertSpaces: true } });
    assert.equal(edits.length, 1);
    assert.ok(edits[0].newText.startsWith('SELECT \n  c0, \n  c1, \n'));
    const refused = await lsp.change('file:///huge.dql', text.replace('c1,', 'c1 x y,'));
    assert.deepEqual(refused.diagnostics.map((d) => rangeOf(d.range)), [[0, 16, 0, 17]]);
    assert.equal(await lsp.stop(), 0);
  });
});
