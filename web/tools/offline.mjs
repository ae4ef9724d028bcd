// Makes the built page installable and usable offline: its icons from icon.svg (librsvg's
// rsvg-convert), and its service worker with the list of every file of the page and a cache name
// that changes with their contents.
// Usage: node tools/offline.mjs PAGE-FOLDER
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

const folder = process.argv[2];
for (const size of [192, 512]) {
  execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), "-o", join(folder, `icon-${size}.png`), join(folder, "icon.svg")]);
}

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}
const files = filesUnder(folder)
  .map((path) => relative(folder, path).split("\\").join("/"))
  .filter((path) => path !== "service-worker.js")
  .sort();
const hash = createHash("sha256");
for (const file of files) hash.update(file).update(readFileSync(join(folder, file)));
const template = readFileSync(new URL("../service-worker.js", import.meta.url), "utf8");
const worker = template
  .replace("__VERSION__", hash.digest("hex").slice(0, 16))
  .replace("__FILES__", JSON.stringify(["./", ...files.filter((file) => file !== "index.html")], null, 2).replace(/\n/g, "\n"));
writeFileSync(join(folder, "service-worker.js"), worker);
console.log(`The page works offline: ${files.length + 1} files in its service worker's cache`);
