// A static server for the page on 127.0.0.1: the right types (the .wasm one lets the browser compile
// while it downloads), compression as a web server would send it, and no caching, so a rebuilt page
// is what the next load sees. `node tools/page/serve.mjs build/web [port]` serves a folder;
// the browser tests import startServer and add answers of their own.
import { createServer } from "node:http";
import { readdir, readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".css": "text/css; charset=utf-8",
};

// `routes` maps a path to (request, response) => void for answers that are not files.
// Resolves to { server, url, bytesSent() }.
export async function startServer({ root, port = 0, routes = {} }) {
  const base = resolve(root);
  let sent = 0;
  // Compressed once per file version, as a server that keeps .gz copies beside its files would.
  const compressed = new Map();
  const gzipped = (file, body, modified) => {
    const key = `${file}:${modified}`;
    if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
    return compressed.get(key);
  };
  const warm = async (folder) => {
    for (const entry of await readdir(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) await warm(path);
      else if (entry.isFile()) gzipped(path, await readFile(path), (await stat(path)).mtimeMs);
    }
  };
  await warm(base).catch(() => {});
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (routes[path]) {
      routes[path](request, response);
      return;
    }
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      // Revalidated on every use, as a static host does: an unchanged file costs a 304.
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: tag,
        "X-Content-Type-Options": "nosniff",
      };
      if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = await readFile(file);
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        body = gzipped(file, body, info.mtimeMs);
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      sent += body.length;
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
    }
  });
  return new Promise((done) => {
    server.listen(port, "127.0.0.1", () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/`, bytesSent: () => sent });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const { url } = await startServer({ root: process.argv[2] || "build/web", port: Number(process.argv[3] || 8080) });
  console.log(`Pellmoor is served at ${url} (Ctrl+C stops it)`);
}
