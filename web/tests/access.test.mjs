// The page for everyone, in Debian's Chromium: axe-core finds no violation at a desktop's and a
// phone's width, the keyboard alone reaches and works every control (the charts' menu
// included), and a kept text that the core refuses still opens with both charts.
// Usage: node tests/access.test.mjs PAGE-FOLDER
import { countPixels, drawn, expect, part, withPage } from "./harness.mjs";

const [folder] = process.argv.slice(2);
// Imported once the harness could skip: a fresh clone has no web/node_modules before 'make web'.
let AxeBuilder;

/** axe-core's violations on the page as it stands, one line each. */
async function violations(page) {
  const { violations: found } = await new AxeBuilder({ page }).analyze();
  return found.map((v) => `${v.id} (${v.impact}) on ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

/** The id (or else the text) of the focused element. */
const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.textContent.trim());

await withPage(folder, async (browser, url) => {
  ({ AxeBuilder } = await import("@axe-core/playwright"));
  const errors = [];
  const watch = (page) => page.on("pageerror", (error) => errors.push(String(error)));

  // ---- axe-core, at a desktop's and a phone's width, with the charts' menu closed and open, and
  // with «Канал» open
  for (const viewport of [{ width: 1366, height: 900 }, { width: 360, height: 740 }]) {
    await part(`axe-core at ${viewport.width} px`, async () => {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      watch(page);
      await page.goto(url);
      await drawn(page, 1);
      const closed = await violations(page);
      expect(closed.length === 0, `axe-core finds nothing at ${viewport.width} px: ${closed.join("; ")}`);
      await page.focus("#spectrum-chart");
      await page.keyboard.press("Shift+F10");
      await page.waitForSelector("#chart-menu:not([hidden])");
      const open = await violations(page);
      expect(open.length === 0, `nor with the charts' menu open: ${open.join("; ")}`);
      await page.keyboard.press("Escape");
      await page.click("#channel-button");
      await page.waitForFunction(() => Number(document.body.dataset.channel ?? 0) >= 1, null, { timeout: 60000 });
      const channel = await violations(page);
      expect(channel.length === 0, `nor with «Канал» open: ${channel.join("; ")}`);
      await context.close();
    });
  }

  // ---- The keyboard alone
  await part("the keyboard alone", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 } });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);

    // Tab goes round every control a mouse can use.
    const controls = await page.evaluate(() =>
      [...document.querySelectorAll("button, input, select, a[href], [tabindex]")]
        .filter((element) => element.tabIndex >= 0 && !element.closest("[hidden], dialog") && element.type !== "file")
        .map((element) => element.id || element.textContent.trim()),
    );
    const reached = new Set();
    await page.focus("#seq1");
    for (let i = 0; i < controls.length + 5; ++i) {
      reached.add(await focused(page));
      await page.keyboard.press("Tab");
    }
    const missed = controls.filter((control) => !reached.has(control));
    expect(controls.length > 20 && missed.length === 0, `Tab reaches all ${controls.length} controls${missed.length ? `, not ${missed.join(", ")}` : ""}`);

    // Typing, choosing a code and Enter recalculate.
    await page.focus("#seq1");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("111000111000");
    await page.keyboard.press("Tab");
    expect((await focused(page)) === "swatch1", "from sequence 1, Tab goes to its colour");
    await page.focus("#code2");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await drawn(page, 2);
    expect((await page.inputValue("#seq1")) === "111000111000", "Enter recalculates what was typed");
    expect((await focused(page)) === "code2", "a run from a code box leaves the focus there");
    // The arrows step through the codes, each run keeping the keyboard in the box.
    for (let step = 0; step < 2; ++step) {
      const before = await page.inputValue("#code2");
      const runs = await page.evaluate(() => Number(document.body.dataset.drawn));
      await page.keyboard.press("ArrowDown");
      await drawn(page, runs + 1);
      expect((await page.inputValue("#code2")) !== before && (await focused(page)) === "code2", `Down steps to the next code and stays (${step + 1})`);
    }
    await page.click("#recalculate");
    await page.waitForFunction(() => document.activeElement?.id === "seq1");
    expect(true, "«Расчет спектра» gives the focus to sequence 1");

    // A pen's style and width, a tab and the copy of a coded form.
    await page.focus("#style1 .style-button");
    await page.keyboard.press("ArrowDown");
    expect((await page.getAttribute("#style1 [aria-selected=true]", "data-key")) === "dash", "Down chooses the next pen style");
    await page.focus("#width1");
    await page.keyboard.press("ArrowUp");
    expect((await page.inputValue("#width1")) === "5", "Up widens the pen");
    await page.focus(".tab >> nth=5");
    await page.keyboard.press("Enter");
    expect((await page.getAttribute(".tab >> nth=5", "aria-selected")) === "true", "Enter on a tab shows its page");
    await page.focus("#copy-form");
    await page.keyboard.press("Enter");
    expect((await page.inputValue("#seq2")) !== "", "Enter on the scissors copies the coded form");

    // The charts' menu: the menu key opens it, arrows move, Enter acts, the focus comes back.
    await page.focus("#spectrum-chart");
    await page.keyboard.press("ContextMenu");
    await page.waitForSelector("#chart-menu:not([hidden])");
    expect((await focused(page)) === "Копировать изображение", "the menu key opens the menu on its first item");
    await page.keyboard.press("ArrowUp");
    expect((await focused(page)) === "Вписать по вертикали", "Up wraps round to the last item");
    const picture = () => page.evaluate(() => document.querySelector("#spectrum-chart canvas").toDataURL());
    const before = await picture();
    await page.keyboard.press("Enter");
    expect(await page.isHidden("#chart-menu"), "Enter closes the menu");
    expect((await picture()) !== before, "and fits the chart to its curves");
    expect((await focused(page)) === "spectrum-chart", "and the focus is back on the chart");
    await page.keyboard.press("Shift+F10");
    await page.waitForSelector("#chart-menu:not([hidden])");
    await page.keyboard.press("Escape");
    expect(await page.isHidden("#chart-menu"), "Escape closes it");
    expect((await focused(page)) === "spectrum-chart", "back on the chart");
    await context.close();
  });

  // ---- A kept text with a letter: the page opens with its text, its message and both charts
  await part("a kept text with a letter", async () => {
    const visits = await browser.newContext({ viewport: { width: 1366, height: 900 } });
    const first = await visits.newPage();
    watch(first);
    await first.goto(url);
    await drawn(first, 1);
    await first.fill("#seq1", "1001110100a1");
    await first.click("#recalculate");
    await first.waitForFunction(() => document.getElementById("message").textContent !== "");
    const said = await first.textContent("#message");
    await first.reload();
    await first.waitForFunction(() => document.getElementById("message").textContent !== "");
    const kept = await first.evaluate(() => ({
      text: document.getElementById("seq1").value,
      message: document.getElementById("message").textContent,
      charts: ["#signal-chart", "#spectrum-chart"].map((id) => document.querySelectorAll(`${id} canvas`).length),
      heights: ["#signal-chart", "#spectrum-chart"].map((id) => document.querySelector(id).getBoundingClientRect().height),
    }));
    expect(kept.text === "1001110100a1" && kept.message === said, `the kept text and its message come back: ${kept.text}, «${kept.message}»`);
    expect(kept.charts.every((count) => count === 1) && kept.heights.every((height) => height > 150), `with both charts drawn ${JSON.stringify(kept)}`);
    const axes = await countPixels(first, (r, g, b, a) => a > 200 && r < 40 && g < 40 && b < 40);
    expect(axes.every((count) => count > 100), `their axes in black pixels (${axes})`);
    await visits.close();
  });

  expect(errors.length === 0, `no script errors ${errors.join("; ")}`);
});
