// A kqdql lsp process with a vscode-jsonrpc connection to it, for the
// tests: what it publishes is collected per document.
'use strict';

const { spawn } = require('node:child_process');
const rpc = require('vscode-jsonrpc/node');

const server = process.env.KQDQL_PATH;
const running = new Set();

// Ends every server still running: a failed test leaves its own.
function killAll() {
  for (const child of running) child.kill();
}

// Starts the server and initializes it; encodings are the client's
// positionEncodings (none: the protocol's default), options its
// initializationOptions.
async function startServer({ encodings, options } = {}) {
  const child = spawn(server, ['lsp', '--stdio'], { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (data) => { stderr += data; });
  running.add(child);
  const exited = new Promise((resolve) => child.on('exit', (code) => {
    running.delete(child);
    resolve(code);
  }));
  const connection = rpc.createMessageConnection(
    new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
  const published = new Map();
  const waiting = new Map();
  connection.onNotification('textDocument/publishDiagnostics', (params) => {
    published.set(params.uri, params);
    const resolve = waiting.get(params.uri);
    if (resolve) {
      waiting.delete(params.uri);
      resolve(params);
    }
  });
  connection.listen();
  const capabilities = encodings ? { general: { positionEncodings: encodings } } : {};
  const initialized = await connection.sendRequest('initialize', {
    processId: process.pid, rootUri: null, capabilities, initializationOptions: options,
  });
  await connection.sendNotification('initialized', {});

  const nextDiagnostics = (uri) => new Promise((resolve) => waiting.set(uri, resolve));
  let version = 0;
  return {
    connection,
    child,
    initialized,
    stderr: () => stderr,
    // Opens a document and gives the diagnostics published for it.
    async open(uri, text) {
      const diagnostics = nextDiagnostics(uri);
      await connection.sendNotification('textDocument/didOpen', {
        textDocument: { uri, languageId: 'dql', version: ++version, text },
      });
      return diagnostics;
    },
    async change(uri, text) {
      const diagnostics = nextDiagnostics(uri);
      await connection.sendNotification('textDocument/didChange', {
        textDocument: { uri, version: ++version }, contentChanges: [{ text }],
      });
      return diagnostics;
    },
    async close(uri) {
      const diagnostics = nextDiagnostics(uri);
      await connection.sendNotification('textDocument/didClose', { textDocument: { uri } });
      return diagnostics;
    },
    request(method, params) { return connection.sendRequest(method, params); },
    // shutdown and exit; gives the exit status.
    async stop() {
      await connection.sendRequest('shutdown');
      await connection.sendNotification('exit');
      const code = await exited;
      connection.dispose();
      return code;
    },
    exited,
  };
}

module.exports = { startServer, server, killAll };
