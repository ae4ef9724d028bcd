// Every text the page shows or speaks, walked node by node and attribute by attribute after a
// run, with «Канал», «Свойства», a chart's menu and a pen-style list open, is one of the core's
// table, filled in or not: a caption typed into the page instead would be missed by a second
// language. In English (a browser that asks for it, a link, the switch) no Cyrillic letter shows
// but the languages' own names, and the choice is kept.
// Usage: node tests/texts.test.mjs PAGE-FOLDER
import { drawn, expect, part, withPage } from "./harness.mjs";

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
  const table = patterns(await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).ru.texts));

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
  await page.close();

  /** What a page shows with a Cyrillic letter but the language choice, which names each language
   *  in its own words, and the sequences the learner typed. */
  const cyrillic = async (page) => {
    const { languages, texts: said } = await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).en);
    const ownNames = [...languages.map(({ name }) => name), said["language.choice"]];
    const texts = await page.evaluate(shownTexts);
    return texts.filter(({ where, text }) => /\p{Script=Cyrillic}/u.test(text) && !ownNames.includes(text) && !/^seq[12]/.test(where));
  };

  await part("a browser in English: every view in English", async () => {
    const english = await browser.newPage({ viewport: { width: 1366, height: 1000 }, locale: "en-US" });
    english.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
    await english.goto(url);
    await drawn(english, 1);
    await english.mouse.move(5, 5);
    await english.selectOption("#code1", { label: "HDB3 code" });
    await drawn(english, 2);
    await english.click("#channel-button");
    await english.waitForFunction(() => Number(document.body.dataset.channel ?? 0) >= 1, null, { timeout: 60000 });
    await english.click("#exercise-button");
    await english.waitForFunction(() => document.getElementById("exercise-question")?.textContent !== "");
    await english.click("#exercise-check");
    await english.click("#step-button");
    await english.waitForFunction(() => /Step|steps/.test(document.getElementById("steps").textContent));
    await english.click("text=Properties");
    await english.locator("#spectrum-chart .u-over").hover();
    await english.waitForFunction(() => document.querySelector("#spectrum-chart .readout")?.textContent);
    await english.locator("#signal-chart").click({ button: "right" });
    await english.waitForSelector("#chart-menu:not([hidden])");
    const found = await cyrillic(english);
    expect(found.length === 0, `no Cyrillic letter on the English page${found.length ? `: ${JSON.stringify(found.slice(0, 12))}` : ""}`);
    await english.keyboard.press("Escape");
    await english.click("#conventions1");
    const inDialog = await cyrillic(english);
    expect(inDialog.length === 0, `nor in the conventions' dialog${inDialog.length ? `: ${JSON.stringify(inDialog)}` : ""}`);
    await english.keyboard.press("Escape");
    const said = await english.evaluate(() => ({
      lang: document.documentElement.lang,
      manifest: document.querySelector('link[rel="manifest"]').getAttribute("href"),
      title: document.title,
      description: document.querySelector('meta[name="description"]').content,
    }));
    expect(
      said.lang === "en" && said.manifest === "manifest-en.webmanifest" && said.title === "Torival Signals" && !/\p{Script=Cyrillic}/u.test(said.description),
      `its html lang, manifest, title and description are English: ${JSON.stringify(said)}`,
    );
    await english.close();
  });

  await part("the switch, the kept choice and links", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 }, locale: "ru-RU" });
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.fill("#seq1", "110011001100110011");
    await page.click("#recalculate");
    await drawn(page, 2);
    // By the keyboard: the switch is a list.
    await page.focus("#language");
    await Promise.all([page.waitForEvent("load"), page.selectOption("#language", "en")]);
    await drawn(page, 1);
    const after = await page.evaluate(() => ({ lang: document.documentElement.lang, button: document.getElementById("recalculate").textContent, seq1: document.getElementById("seq1").value }));
    expect(after.lang === "en" && after.button === "Calculate spectrum" && after.seq1 === "110011001100110011", `the switch loads the page in English, the inputs kept: ${JSON.stringify(after)}`);
    await page.reload();
    await drawn(page, 1);
    expect((await page.evaluate(() => document.documentElement.lang)) === "en", "and the choice is kept for the next visit");
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.click("#copy-link");
    await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    const link = await page.evaluate(() => navigator.clipboard.readText());
    expect(link.includes("#session=") && link.endsWith("&lang=en"), `a link names the page's language (${link.slice(-12)})`);
    // A browser in Russian that opens it speaks English.
    const other = await browser.newPage({ viewport: { width: 1366, height: 900 }, locale: "ru-RU" });
    await other.goto(link);
    await drawn(other, 1);
    const linked = await other.evaluate(() => ({ lang: document.documentElement.lang, seq1: document.getElementById("seq1").value }));
    expect(linked.lang === "en" && linked.seq1 === "110011001100110011", `the link opens its session in English: ${JSON.stringify(linked)}`);
    await other.close();
    const asked = await browser.newPage({ viewport: { width: 360, height: 800 }, locale: "en-US" });
    await asked.goto(`${url}?lang=ru`);
    await drawn(asked, 1);
    expect((await asked.evaluate(() => document.documentElement.lang)) === "ru", "?lang=ru in the address speaks Russian to a browser in English");
    await asked.close();
    await context.close();
  });
});
