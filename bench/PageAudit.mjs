// Lighthouse's audit of the built page's first load, as a phone on a slow network gets it
// (Lighthouse's own mobile emulation and throttling), in Debian's Chromium: the score of each
// category, the layout shift and the main thread's blocking time. Lighthouse simulates its
// throttling from what it measures, so the numbers move with the machine: medians of a few runs.
// Usage: node bench/PageAudit.mjs PAGE-FOLDER [RUNS]
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { browserPath, serveFolder } from "../web/tests/harness.mjs";

const [folderText, runsText] = process.argv.slice(2);
const folder = resolve(folderText ?? "");
if (!existsSync(join(folder, "index.html"))) {
  console.log(`no page in ${folder} ('make web' builds it)`);
  process.exit(1);
}
const runs = Number(runsText ?? 3);

// Lighthouse and its launcher are locked in web/, as the page's other tools are.
const web = createRequire(join(process.cwd(), "web", "package.json"));
const load = (name) => import(pathToFileURL(web.resolve(name)).href);
const { default: lighthouse } = await load("lighthouse");
const chromeLauncher = await load("chrome-launcher");

const server = await serveFolder(folder);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const reports = [];
for (let run = 0; run < runs; ++run) {
  // A fresh browser for every run: nothing cached, no service worker yet.
  const chrome = await chromeLauncher.launch({
    chromePath: browserPath,
    chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    const { lhr } = await lighthouse(server.url, { port: chrome.port, output: "json", logLevel: "error" });
    reports.push(lhr);
  } finally {
    await chrome.kill();
  }
}
server.close();

const categories = Object.keys(reports[0].categories);
console.log(`Lighthouse ${reports[0].lighthouseVersion}, mobile, median of ${runs} runs (each run's in brackets):`);
for (const key of categories) {
  const scores = reports.map((lhr) => lhr.categories[key].score);
  console.log(`  ${reports[0].categories[key].title.padEnd(16)} ${median(scores).toFixed(2)}  [${scores.map((s) => s.toFixed(2)).join(" ")}]`);
}
const audits = [
  ["cumulative-layout-shift", "layout shift", (v) => v.toFixed(3)],
  ["total-blocking-time", "blocking time", (v) => `${Math.round(v)} ms`],
  ["first-contentful-paint", "first paint", (v) => `${(v / 1000).toFixed(2)} s`],
  ["largest-contentful-paint", "largest paint", (v) => `${(v / 1000).toFixed(2)} s`],
  ["speed-index", "speed index", (v) => `${(v / 1000).toFixed(2)} s`],
];
for (const [key, name, shown] of audits) {
  const values = reports.map((lhr) => lhr.audits[key].numericValue);
  console.log(`  ${name.padEnd(16)} ${shown(median(values))}  [${values.map(shown).join(" ")}]`);
}
// What kept any category from its full score, for the next one who improves it.
const failing = new Set();
for (const lhr of reports) {
  for (const category of Object.values(lhr.categories)) {
    for (const { id, weight } of category.auditRefs) {
      const audit = lhr.audits[id];
      if (weight > 0 && audit.score !== null && audit.score < 0.9) failing.add(`${category.id}: ${id} (${audit.displayValue ?? audit.score})`);
    }
  }
}
if (failing.size) console.log(`  below 0.9: ${[...failing].join("; ")}`);
