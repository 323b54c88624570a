// A static file server for the browser build on 127.0.0.1, used by scripts/web and the browser tests.
// Serves one folder (build/web/app by default) with the types the page needs (wasm, data), no caching.
// Where the build left a compressed copy beside a file (name.br, name.gz) and the browser accepts that
// encoding, the copy is sent as it is, with its Content-Encoding: brotli first, then gzip.
// Usage: node serve.mjs [folder] [port]   (port 0: any free one); prints the page's URL.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json", ".ogg": "audio/ogg",
};
const encodings = [["br", ".br"], ["gzip", ".gz"]];

// The file to send for `file` and its encoding, by what the request accepts.
function pick(file, accepted) {
  const accepts = (accepted || "").split(",").map((e) => e.trim().split(";")[0]);
  for (const [name, ext] of encodings) {
    if (accepts.includes(name) && fs.existsSync(file + ext)) return { send: file + ext, encoding: name };
  }
  return { send: file, encoding: null };
}

// `files`: paths the server answers with the given text in place of the folder's file (a test's own
// settings beside the page); the object may change while the server runs.
export function serve(root, port = 0, files = {}) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const rel = decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    if (Object.hasOwn(files, rel)) {
      res.writeHead(200, { "Content-Type": types[path.extname(rel)] || "text/plain", "Cache-Control": "no-store" });
      res.end(req.method === "HEAD" ? undefined : files[rel]);
      return;
    }
    const file = path.resolve(base, "." + rel);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    const { send, encoding } = pick(file, req.headers["accept-encoding"]);
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": fs.statSync(send).size,
      "Cache-Control": "no-store",
      "Vary": "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    res.writeHead(200, headers);
    if (req.method === "HEAD") { res.end(); return; }
    fs.createReadStream(send).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || new URL("../../build/web/app", import.meta.url).pathname;
  const { url } = await serve(root, Number(process.argv[3] || 8080));
  console.log(`Loomline is served at ${url}`);
}
