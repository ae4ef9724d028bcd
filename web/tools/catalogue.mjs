// Writes the core's catalogue (its codes, coded forms, limits, texts and the design's look) into
// the built page, so that the page's controls stand in their places from the first paint instead
// of moving when the first worker is ready. It is the same build's core that the workers run.
// The page's title and description, and the name it installs under, are written from the texts
// into the files themselves, where a search engine or the browser's installer reads them.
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
// A catalogue in each language the core speaks, the default first: the page takes its own.
const catalogues = {};
for (const { code } of torival.catalogue().languages) {
  torival.setLanguage(code);
  catalogues[code] = torival.catalogue();
}
const [defaultCode] = Object.keys(catalogues);
const manifestOf = (code) => (code === defaultCode ? "manifest.webmanifest" : `manifest-${code}.webmanifest`);
for (const [code, catalogue] of Object.entries(catalogues)) {
  if (code !== defaultCode) catalogue.manifest = manifestOf(code);
}
const json = JSON.stringify(catalogues, plain).replaceAll("<", "\\u003c");
const { texts } = catalogues[defaultCode];
const escaped = (text) => text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll('"', "&quot;");
const page = join(folder, "index.html");
const html = readFileSync(page, "utf8");
const marker = '<script type="application/json" id="catalogue"></script>';
if (!html.includes(marker)) throw new Error(`${page} has no ${marker}`);
const described = html
  .replace(/(<title data-text="([\w.]+)">)(<\/title>)/, (whole, open, key, close) => open + escaped(texts[key]) + close)
  .replace(/(<meta name="description" data-content="([\w.]+)")/, (whole, open, key) => `${open} content="${escaped(texts[key])}"`);
writeFileSync(page, described.replace(marker, marker.replace("></", `>${json}</`)));
// The manifest of the default language at its usual name, and one beside it for each other,
// which the page names in its link when it speaks that language.
const manifestPath = join(folder, "manifest.webmanifest");
const manifest = JSON.parse(readFileSync(manifestPath, "utf8"));
for (const [code, catalogue] of Object.entries(catalogues)) {
  const said = catalogue.texts;
  const name = manifestOf(code);
  const localized = { ...manifest, lang: code, name: said["app.title"], short_name: said["app.short"], description: said["app.installDescription"] };
  writeFileSync(join(folder, name), `${JSON.stringify(localized, null, 2)}\n`);
}
console.log("The page holds the core's catalogue");
