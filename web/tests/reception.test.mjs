// The receiving strip on the page, in Debian's Chromium: errors made by a click, a tap and the
// keyboard, in colour on screen, against torival-cli's; random errors from the same seed as
// torival-cli's; a long form drawn a screenful at a time.
// Usage: node tests/reception.test.mjs PAGE-FOLDER TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { drawn, expect, part, pixelsNear, withPage } from "./harness.mjs";

const [folder, cli] = process.argv.slice(2);

function received(args) {
  const run = spawnSync(cli, args, { maxBuffer: 1 << 28 });
  return JSON.parse(run.stdout.toString()).received;
}

/** A page at `width` with sequence 1 computed and the core on the page's thread. */
async function opened(browser, url, width, bits) {
  const context = await browser.newContext({ viewport: { width, height: 900 }, hasTouch: width < 500 });
  const page = await context.newPage();
  page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
  await page.goto(url);
  await drawn(page, 1);
  await page.fill("#seq1", bits);
  await page.click("#recalculate");
  await drawn(page, 2);
  await page.mouse.move(5, 5);
  await page.waitForSelector("#strip-rows .strip-digit");
  return { context, page };
}

async function counts(page) {
  return page.$$eval("#reception-counts div", (lines) => lines.map((line) => line.textContent));
}

/** Bits (from 1) of the decoded row drawn in the colour of the wrong ones. */
async function wrongBits(page, colour) {
  return page.$$eval(
    '#strip-rows [data-row="2"]',
    (digits, colour) => digits.filter((d) => getComputedStyle(d).color === colour).map((d) => Number(d.dataset.bit)),
    colour,
  );
}


const red = "rgb(224, 0, 0)";

await withPage(folder, async (browser, url) => {
  await part("a click, against torival-cli", async () => {
    const { context, page } = await opened(browser, url, 1366, "100111010001");
    await page.click('.tab:has-text("Скремблирование 1,3,5")');
    expect((await counts(page))[0] === "Ошибок в канале: 0", "no errors before a click");
    const before = await pixelsNear(page, "#strip-scroll", [224, 0, 0]);
    await page.click('#strip-rows [data-position="6"]');
    const native = received(["--seq1", "100111010001", "--receive", "scramble135", "--flip", "6"]);
    const wrong = await wrongBits(page, red);
    expect(JSON.stringify(wrong) === JSON.stringify(native.errors), `the wrong bits are torival-cli's: ${wrong} and ${native.errors}`);
    const flipped = await page.$eval('#strip-rows [data-position="6"]', (d) => getComputedStyle(d).color);
    expect(flipped === red, `the flipped digit is red: ${flipped}`);
    const after = await pixelsNear(page, "#strip-scroll", [224, 0, 0]);
    expect(before === 0 && after > 20, `red shows on screen only after the click: ${before} → ${after} pixels`);
    expect((await counts(page))[2] === "Неверных бит: 3, ×3 на ошибку", `the counts: ${await counts(page)}`);
    // Ctrl+C on the strip copies its counts as a spreadsheet takes them.
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.focus("#strip-scroll");
    await page.keyboard.press("Control+C");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied === "Кодированная форма\tСкремблирование 1,3,5\nОшибок в канале\t1\nОбнаружено\t0\nИсправлено\t0\nНеверных бит\t3\nНеверных бит на ошибку\t3\n", `Ctrl+C copies the counts tab-separated: ${JSON.stringify(copied)}`);
    await page.click('#strip-rows [data-position="6"]');
    expect((await wrongBits(page, red)).length === 0, "a second click takes the error back");

    // The properties' page has no strip.
    await page.click('.tab:has-text("Свойства")');
    expect(await page.isHidden("#reception"), "the properties' page shows no strip");
    await context.close();
  });

  await part("the keyboard, and Hamming's corrections", async () => {
    const { context, page } = await opened(browser, url, 1366, "100111010001");
    await page.click('.tab:has-text("Хэминг")');
    await page.focus("#strip-scroll");
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Space");
    // Keys pressed before the tab's form is on the page wait for it, in turn: none is lost.
    await page.waitForFunction(() => document.querySelectorAll("#reception-counts div")[0]?.textContent !== "Ошибок в канале: 0");
    const lines = await counts(page);
    expect(lines[1] === "Обнаружено: 1, исправлено: 1 из 1", `the keyboard's error is corrected: ${lines}`);
    const repaired = await page.$eval('#strip-rows [data-position="3"]', (d) => getComputedStyle(d).color);
    expect(repaired === "rgb(0, 138, 0)", `a corrected digit is green: ${repaired}`);
    await context.close();
  });

  await part("random errors from torival-cli's seed, and a long form", async () => {
    const bits = "1".repeat(400);
    const { context, page } = await opened(browser, url, 1366, bits);
    await page.click('.tab:has-text("Скремблирование 2,4,6,8")');
    await page.fill("#error-rate", "25");
    await page.click("#random-errors");
    const native = received(["--seq1", bits, "--receive", "scramble2468", "--error-rate", "0.25", "--seed", "1"]);
    const lines = await counts(page);
    expect(lines[0] === `Ошибок в канале: ${native.flipped.length}`, `seed 1 makes torival-cli's errors: ${lines[0]}, ${native.flipped.length}`);
    expect(lines[2].startsWith(`Неверных бит: ${native.errors.length},`), `and the same wrong bits: ${lines[2]}, ${native.errors.length}`);
    await page.click("#no-errors");
    expect((await counts(page))[0] === "Ошибок в канале: 0", "«Без ошибок» takes them all back");
    // A decimal comma is a decimal comma: 2,5 % as torival-cli's 0.025 (the form's second draw).
    await page.fill("#error-rate", "2,5");
    await page.click("#random-errors");
    const comma = received(["--seq1", bits, "--receive", "scramble2468", "--error-rate", "0.025", "--seed", "2"]);
    expect((await counts(page))[0] === `Ошибок в канале: ${comma.flipped.length}`, `2,5 is 2.5 %: ${(await counts(page))[0]}, ${comma.flipped.length}`);
    const before = await counts(page);
    await page.fill("#error-rate", "25%");
    await page.click("#random-errors");
    await page.waitForFunction(() => document.getElementById("message").textContent.includes("от 0 до 100"));
    expect(JSON.stringify(await counts(page)) === JSON.stringify(before), "a rate it cannot read is said and draws nothing");
    await page.click("#no-errors");

    await page.fill("#seq1", "10".repeat(50000));
    await page.click("#recalculate");
    await drawn(page, 3);
    await page.focus("#strip-scroll");
    await page.keyboard.press("End");
    const last = await page.$$eval("#strip-rows [data-position]", (digits) => Math.max(...digits.map((d) => Number(d.dataset.position))));
    const shown = await page.$$eval("#strip-rows .strip-digit", (digits) => digits.length);
    expect(last === 100000, `End reaches the last of 100000 digits: ${last}`);
    expect(shown < 1000, `only the digits in view are drawn: ${shown}`);
    await page.keyboard.press("Space");
    expect((await counts(page))[0] === "Ошибок в канале: 1", "the last digit takes an error");
    await context.close();
  });

  await part("a button pressed before the core is on the page's thread", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 } });
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    // No pointer or key event: the press itself must bring the core.
    await page.evaluate(() => {
      document.getElementById("error-rate").value = "50";
      document.getElementById("random-errors").click();
    });
    await page.waitForFunction(() => /Ошибок в канале: [1-9]/.test(document.getElementById("reception-counts").textContent));
    const native = received(["--seq1", "01".repeat(16), "--receive", "scramble135", "--error-rate", "0.5", "--seed", "1"]);
    expect((await counts(page))[0] === `Ошибок в канале: ${native.flipped.length}`, `the first press draws seed 1: ${(await counts(page))[0]}`);
    await context.close();
  });

  await part("a phone's width", async () => {
    const { context, page } = await opened(browser, url, 360, "100111010001");
    const box = await page.locator("#reception").boundingBox();
    expect(box.x >= 0 && box.x + box.width <= 360, `the strip fits the screen: ${box.x}, ${box.width}`);
    await page.tap('#strip-rows [data-position="2"]');
    expect((await counts(page))[0] === "Ошибок в канале: 1", "a tap makes an error");
    await context.close();
  });
});
