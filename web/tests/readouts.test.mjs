// The page says what the window says under its readouts: both step the keyboard's readout
// through the rows of one table (tests/data/readouts.json, which the window's test reads too)
// and must say its lines.
// Usage: node tests/readouts.test.mjs PAGE-FOLDER TABLE
import { readFileSync } from "node:fs";
import { drawn, expect, withPage } from "./harness.mjs";

const [folder, table] = process.argv.slice(2);
const rows = JSON.parse(readFileSync(table, "utf8"));

await withPage(folder, async (browser, url) => {
  const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  await drawn(page, 1);
  let runs = 1;
  for (const row of rows) {
    // The inputs as a learner leaves them, then one run.
    await page.evaluate((row) => {
      // A code box's value is its code's key.
      document.getElementById("seq1").value = row.seq1;
      document.getElementById("seq2").value = row.seq2;
      document.getElementById("code1").value = row.code1;
      document.getElementById("code2").value = row.code2;
      document.getElementById("theory").checked = row.theory;
    }, row);
    await page.click("#recalculate");
    await drawn(page, ++runs);
    const chart = `#${row.chart}-chart`;
    const over = await page.locator(`${chart} .u-over`).boundingBox();
    await page.mouse.move(over.x + over.width / 2, over.y + over.height / 2);
    // The hover's readout shows once the page's own core is there.
    await page.waitForSelector(`${chart} .readout:not([hidden])`);
    for (let notch = 0; notch < Math.abs(row.zoom); ++notch) await page.mouse.wheel(0, row.zoom > 0 ? -100 : 100);
    // The mouse leaves, and the keyboard alone moves the readout.
    await page.mouse.move(0, 0);
    await page.focus(chart);
    for (const key of row.keys) await page.keyboard.press(key);
    const said = await page.locator(`${chart} .readout:not([hidden])`).innerText().catch(() => "");
    const expected = row.lines.join("\n");
    expect(said === expected, `${row.name}: ${JSON.stringify(said)}${said === expected ? "" : ` (the window says ${JSON.stringify(expected)})`}`);
  }
  expect(errors.length === 0, `no script errors ${errors.join("; ")}`);
});
