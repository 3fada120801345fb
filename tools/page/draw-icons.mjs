// Draws the page's PNG icons from its SVG art with the browser itself (Chromium, headless): the
// sizes phones ask for, a maskable one with the art inside the safe zone, and the apple-touch icon.
// `node draw-icons.mjs PAGE_FOLDER OUT_FOLDER [CHROMIUM]`.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [pageFolder, outFolder, chromium = "/usr/bin/chromium"] = process.argv.slice(2);
const icons = [
  ["icon.svg", 192, "icon-192.png"],
  ["icon.svg", 512, "icon-512.png"],
  ["icon-maskable.svg", 512, "icon-maskable-512.png"],
  ["icon-maskable.svg", 180, "apple-touch-icon.png"],
];
const scratch = mkdtempSync(join(tmpdir(), "pellmoor-icons-"));
try {
  for (const [art, size, name] of icons) {
    const page = join(scratch, `${name}.html`);
    const source = pathToFileURL(resolve(pageFolder, art)).href;
    writeFileSync(page, `<body style="margin:0"><img src="${source}" style="display:block;width:${size}px;height:${size}px">`);
    execFileSync(chromium, ["--headless", "--no-sandbox", "--hide-scrollbars", "--default-background-color=00000000",
      `--window-size=${size},${size}`, `--user-data-dir=${join(scratch, "profile")}`,
      `--screenshot=${resolve(outFolder, name)}`, pathToFileURL(page).href], { stdio: "ignore", timeout: 60000 });
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
