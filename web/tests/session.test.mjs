// Sessions on the page, in Debian's Chromium: a session file as the window writes it opens with
// torival-cli's coded forms and spectra; what the page saves torival-cli reads the same; links
// carry a session; bad files and links change nothing.
// Usage: node tests/session.test.mjs PAGE-FOLDER TORIVAL-CLI SESSION.torival
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { randomBits } from "./bits.mjs";
import { drawn, expect, pixelsNear, withPage } from "./harness.mjs";

const [folder, cli, lesson] = process.argv.slice(2);
const scratch = mkdtempSync(join(tmpdir(), "torival-session-"));

/** What torival-cli computes for a session file. */
function native(path) {
  return JSON.parse(spawnSync(cli, ["--session", path], { maxBuffer: 1 << 30 }).stdout.toString());
}

/** The inputs the page shows. */
function shown(page) {
  return page.evaluate(() => ({
    seq1: document.getElementById("seq1").value,
    seq2: document.getElementById("seq2").value,
    code1: document.getElementById("code1").selectedOptions[0].text,
    code2: document.getElementById("code2").selectedOptions[0].text,
    commas: document.getElementById("commas").checked,
    theory: document.getElementById("theory").checked,
    tab: document.querySelector(".tab[aria-selected=true]").textContent,
    width2: document.getElementById("width2").value,
    form: document.getElementById("coded-form").textContent,
  }));
}

/** Both spectra as the page computed them, through the chart's CSV. */
async function spectra(page) {
  const box = await page.locator("#spectrum-chart .u-over").boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: "right" });
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#chart-menu [data-action=save-csv]")]);
  const rows = readFileSync(await download.path(), "utf8").trim().split("\n").slice(1);
  return rows.map((row) => row.split(",").slice(1, 3).map(Number));
}

function sameSpectra(rows, json) {
  const f = Math.fround;
  return rows.length === 800 && rows.every(([a1, a2], i) => f(a1) === f(json.spectrum1[i][1]) && f(a2) === f(json.spectrum2[i][1]));
}

await withPage(folder, async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  await drawn(page, 1);

  // A session file as the window writes it opens with torival-cli's numbers.
  const expected = native(lesson);
  await page.setInputFiles("#session-file", lesson);
  await drawn(page, 2);
  const opened = await shown(page);
  expect(
    opened.seq1 === expected.seq1 && opened.seq2 === expected.seq2 && opened.code1 === "Манчестерский код" && !opened.commas && opened.theory && opened.tab === "4b/5b" && opened.width2 === "5",
    `a window's session opens with every field ${JSON.stringify(opened)}`,
  );
  expect(opened.form === expected.pages.coded4b5b.shown, "its coded forms are torival-cli's");
  expect(sameSpectra(await spectra(page), expected), "and so are its spectra, float for float");

  // What the page saves, torival-cli reads the same.
  await page.fill("#seq2", "111000111");
  await page.selectOption("#code2", "Потенциальный код NRZ");
  await drawn(page, 3);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-session")]);
  const saved = join(scratch, download.suggestedFilename());
  writeFileSync(saved, readFileSync(await download.path()));
  const again = native(saved);
  expect(download.suggestedFilename().endsWith(".torival") && again.seq2 === "111000111" && again.code2 === 1, `the page's session file reads in torival-cli (${download.suggestedFilename()})`);
  expect(sameSpectra(await spectra(page), again), "with the page's spectra");
  const savedText = readFileSync(saved, "utf8");
  expect(JSON.parse(savedText).tab === "coded4b5b" && JSON.parse(savedText).version === 2 && JSON.parse(savedText).sequences[0].style === "dashdot" && !("window" in JSON.parse(savedText)), "with every field, and no window's place");
  expect(JSON.parse(savedText).report?.name === "Анна Петрова" && JSON.parse(savedText).report?.task === "Вариант 7", "the lab report's head a session brought is saved again");

  // «Соглашения…», by the keyboard alone: a choice applied recalculates, and the session keeps
  // it; the dialog left by Escape changes nothing.
  await page.selectOption("#code2", "Биполярный код AMI (NRZI)");
  await drawn(page, 4);
  await page.focus("#conventions1");
  await page.keyboard.press("Enter");
  await page.waitForSelector("#conventions-dialog[open]");
  // On screen: its captions in the controls' navy, a row a convention.
  const captions = await pixelsNear(page, "#conventions-dialog", [0, 0, 128], 60);
  const rows = await page.$$eval("#conventions-rows select", (choices) => choices.length);
  expect(captions > 300 && rows === 4, `the dialog shows its captions (${captions} navy pixels) and ${rows} choices`);
  await page.keyboard.press("ArrowDown"); // the first choice, Manchester's, has the focus
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("conventions-dialog").open);
  const unchanged = await page.evaluate(() => document.activeElement.id);
  await page.click("#conventions2");
  await page.selectOption("#convention-firstMark", "-1");
  await page.click("#conventions-apply");
  await drawn(page, 5);
  await page.click("#conventions1");
  await page.selectOption("#convention-manchester", "up");
  await page.click("#conventions-apply");
  await drawn(page, 6);
  const [withConventions] = await Promise.all([page.waitForEvent("download"), page.click("#save-session")]);
  const conventionsFile = join(scratch, "conventions.torival");
  writeFileSync(conventionsFile, readFileSync(await withConventions.path()));
  const turned = native(conventionsFile);
  expect(
    unchanged === "conventions1" && turned.conventions1.manchester === "up" && turned.conventions1.firstMark === "+1" && turned.conventions2.firstMark === "-1",
    `the dialog's choices are the session's (${JSON.stringify([turned.conventions1, turned.conventions2])}), Escape kept none and gave the focus back (${unchanged})`,
  );
  expect(sameSpectra(await spectra(page), turned) && turned.levels2.find((level) => level !== 0) === -1, "and the page computed by them what torival-cli does");
  const codeTip = await page.$eval("#code2", (box) => box.title);
  expect(codeTip.includes("первая единица −1") && !codeTip.includes("первая единица +1"), `the code's tooltip states the rule as the convention makes it: ${codeTip}`);

  // A link carries the session to another page, and leaves the address clean.
  await page.click("#copy-link");
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  const link = await page.evaluate(() => navigator.clipboard.readText());
  expect(link.startsWith(url) && link.includes("#session="), `«Ссылка» copies a link (${link.length} characters)`);
  const other = await context.newPage();
  other.on("pageerror", (error) => errors.push(String(error)));
  await other.goto(link);
  await drawn(other, 1);
  const linked = await shown(other);
  expect(linked.seq2 === "111000111" && linked.code1 === "Манчестерский код" && linked.tab === "4b/5b", `the link opens the session ${JSON.stringify(linked)}`);
  expect(!(await other.evaluate(() => location.hash)), "and the address keeps no session after");
  await other.click("#conventions1");
  expect((await other.$eval("#convention-manchester", (box) => box.value)) === "up", "with the conventions it was sent by");
  await other.keyboard.press("Escape");

  // «Свойства» is kept as a coded form's tab is, in files and in links.
  await page.click(".tab >> text=Свойства");
  const [onProperties] = await Promise.all([page.waitForEvent("download"), page.click("#save-session")]);
  const propertiesTab = JSON.parse(readFileSync(await onProperties.path(), "utf8")).tab;
  expect(propertiesTab === "properties", `a session saved on «Свойства» keeps that tab (${propertiesTab})`);
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.click("#copy-link");
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== "");
  const propertiesLink = await page.evaluate(() => navigator.clipboard.readText());
  const third = await context.newPage();
  third.on("pageerror", (error) => errors.push(String(error)));
  await third.goto(propertiesLink);
  await drawn(third, 1);
  const thirdTab = (await shown(third)).tab;
  expect(thirdTab === "Свойства", `and so does a link to it (${thirdTab})`);
  await third.close();

  // A corrupt link is said, and the page starts with what it kept; a link pasted into the open
  // page's address opens too.
  const kept = await shown(other);
  await other.close();
  const corrupt = await context.newPage();
  await corrupt.goto(`${url}#session=AAAA!!notdeflate`);
  await drawn(corrupt, 1);
  await corrupt.waitForFunction(() => document.getElementById("message").textContent !== "");
  const afterCorrupt = await shown(corrupt);
  const corruptMessage = await corrupt.textContent("#message");
  expect(corruptMessage.startsWith("Ссылка повреждена") && afterCorrupt.seq2 === kept.seq2, `a corrupt link is said: «${corruptMessage}»`);
  await corrupt.fill("#seq2", "0");
  await corrupt.goto(link);
  await drawn(corrupt, 2);
  expect((await shown(corrupt)).seq2 === "111000111", "a link pasted into the open page's address opens its session");
  await corrupt.close();

  // A session too long for a link is refused.
  await page.evaluate((bits) => (document.getElementById("seq1").value = bits), randomBits(300000, 7));
  await page.click("#copy-link");
  await page.waitForFunction(() => document.getElementById("message").textContent.startsWith("Слишком"));
  expect((await page.textContent("#message")) === "Слишком длинно для ссылки — сохраните сеанс в файл", "a session too long for a link is refused");

  // Bad files: each says why, and nothing changes.
  await page.fill("#seq1", "100111010001");
  await page.click("#recalculate");
  await drawn(page, 4);
  const before = await shown(page);
  const start = '{"format":"torival-session","version":1,';
  const bad = [
    ["truncated.torival", `${start}"seq1":"10`],
    ["types.torival", `${start}"seq1":101}`],
    ["newer.torival", '{"format":"torival-session","version":99}'],
    ["garbage.torival", "\u0000\u0001\u00ff\u00fe"],
    ["long.torival", `${start}"seq1":"${"1".repeat(1048577)}"}`],
  ];
  for (const [name, text] of bad) {
    const path = join(scratch, name);
    writeFileSync(path, text, "latin1");
    await page.evaluate(() => (document.getElementById("message").textContent = ""));
    await page.setInputFiles("#session-file", path);
    await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    const message = await page.textContent("#message");
    expect(message.includes(`«${name}»`) && JSON.stringify(await shown(page)) === JSON.stringify(before), `${name} is refused: «${message.slice(0, 120)}»`);
  }
  await page.evaluate(() => {
    const file = new File([new Uint8Array(20 << 20)], "huge.torival");
    const drop = new DataTransfer();
    drop.items.add(file);
    document.getElementById("message").textContent = "";
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: drop, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  const huge = await page.textContent("#message");
  expect(huge.includes("больше 16 МиБ") && JSON.stringify(await shown(page)) === JSON.stringify(before), `a 20 MiB file is refused unread: «${huge}»`);

  // A text file of bits dropped on a field fills it, as typed.
  await page.evaluate(() => {
    const drop = new DataTransfer();
    drop.items.add(new File(["0110x1\r\n"], "bits.txt"));
    document.getElementById("seq2").dispatchEvent(new DragEvent("drop", { dataTransfer: drop, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById("seq2").value === "0110x1");
  expect(true, "a file of bits dropped on a field fills it, its final line break gone");

  expect(errors.length === 0, `no script errors ${errors.join("; ")}`);
  await context.close();
});
