// Every text the page shows or speaks, walked node by node and attribute by attribute after a
// run, with «Канал», «Свойства», a chart's menu and a pen-style list open, is one of the core's
// table, filled in or not: a caption typed into the page instead would be missed by a second
// language.
// Usage: node tests/texts.test.mjs PAGE-FOLDER
import { drawn, expect, withPage } from "./harness.mjs";

const [folder] = process.argv.slice(2);

/** Whether a text says anything in words: one without a letter (a number, "1:", "✂") is data. */
const hasWords = (text) => /\p{L}/u.test(text);

/** Each text of the table, and each of its lines, with any {name} standing for anything. */
function patterns(texts) {
  const lines = Object.values(texts).flatMap((text) => [text, ...text.split("\n")]);
  return lines.map((line) => new RegExp(`^${line.replace(/[.*+?^${}()|[\]\\]/g, "\\$&").replace(/\\\{\w+\\\}/g, ".*")}$`, "u"));
}

/** The lines of a shown text that no text of the table accounts for. */
function unaccounted(shown, table) {
  const said = (text) => table.some((pattern) => pattern.test(text));
  if (!hasWords(shown) || said(shown)) return [];
  return shown.split("\n").filter((line) => hasWords(line) && !said(line.trim()) && !said(line));
}

/** Every text of the document: its text nodes, the attributes a browser shows or speaks, its
 *  title and description. */
function shownTexts() {
  const found = [{ where: "title", text: document.title }];
  const description = document.querySelector('meta[name="description"]');
  found.push({ where: "description", text: description?.content ?? "" });
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: (node) => (node.parentElement.closest("script, style") ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
  });
  const where = (element) => element.id || element.className || element.tagName;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent.trim();
    if (text) found.push({ where: where(node.parentElement), text });
  }
  for (const element of document.body.querySelectorAll("[title], [aria-label], [placeholder], [alt]")) {
    for (const attribute of ["title", "aria-label", "placeholder", "alt"]) {
      const text = element.getAttribute(attribute);
      if (text) found.push({ where: `${where(element)} [${attribute}]`, text });
    }
  }
  return found;
}

await withPage(folder, async (browser, url) => {
  const page = await browser.newPage({ viewport: { width: 1366, height: 1000 } });
  page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
  await page.goto(url);
  await drawn(page, 1);
  const table = patterns(await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).texts));

  await page.fill("#seq1", "1011000011110000");
  await page.click("#recalculate");
  await drawn(page, 2);
  await page.click("#channel-button");
  await page.waitForFunction(() => Number(document.body.dataset.channel ?? 0) >= 1, null, { timeout: 60000 });
  await page.click("text=Свойства");
  await page.locator("#spectrum-chart .u-over").hover();
  await page.waitForFunction(() => document.querySelector("#spectrum-chart .readout")?.textContent);
  await page.locator("#style1 .style-button").click();
  await page.locator("#signal-chart").click({ button: "right" });
  await page.waitForSelector("#chart-menu:not([hidden])");

  const shown = await page.evaluate(shownTexts);
  expect(shown.filter(({ text }) => hasWords(text)).length > 80, `the walk found the page's words (${shown.length} texts)`);
  const strays = shown.flatMap(({ where, text }) => unaccounted(text, table).map((line) => `${where}: ${line}`));
  expect(strays.length === 0, `every text of the page is in the core's table${strays.length ? `; not: ${JSON.stringify(strays)}` : ""}`);

  expect(unaccounted("Расчёт спектра", table).length === 1 && unaccounted("Бит: 16, ошибок: 0\nПосторонний текст", table).length === 1, "the walk finds a text typed outside the table");
});
