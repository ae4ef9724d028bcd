// Writes the core's catalogue (its codes, coded forms, limits and the design's look) into the
// built page, so that the page's controls stand in their places from the first paint instead of
// moving when the first worker is ready. It is the same build's core that the workers run.
// Usage: node tools/catalogue.mjs PAGE-FOLDER
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const folder = resolve(process.argv[2]);
const require = createRequire(import.meta.url);
const torival = await require(join(folder, "torival.js"))({ wasmBinary: readFileSync(join(folder, "torival.wasm")) });
// Typed arrays (the frequencies) as plain arrays of the same values; "<" escaped, so that no text
// of the catalogue can end the script element.
const plain = (key, value) => (ArrayBuffer.isView(value) ? Array.from(value) : value);
const json = JSON.stringify(torival.catalogue(), plain).replaceAll("<", "\\u003c");
const page = join(folder, "index.html");
const html = readFileSync(page, "utf8");
const marker = '<script type="application/json" id="catalogue"></script>';
if (!html.includes(marker)) throw new Error(`${page} has no ${marker}`);
writeFileSync(page, html.replace(marker, marker.replace("></", `>${json}</`)));
console.log("The page holds the core's catalogue");
