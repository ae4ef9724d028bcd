// «Задания» on the page, in Debian's Chromium: a learner's path with the keyboard (a new
// exercise, a wrong answer marked in red, a right one in green and counted, the solution shown
// in the page's own views), the same variant as torival-cli's, and the panel on a phone.
// Usage: node tests/exercises.test.mjs PAGE-FOLDER TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { drawn, expect, part, pixelsNear, withPage } from "./harness.mjs";

const [folder, cli] = process.argv.slice(2);

/** torival-cli's exercise of a kind and variant. */
function exerciseOf(kind, seed) {
  const run = spawnSync(cli, ["--seq1", "101100111000", "--exercise", kind, "--seed", String(seed)], { maxBuffer: 1 << 26 });
  return JSON.parse(run.stdout.toString()).exercise;
}

const rgb = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));

/** The page at `width`, its first run drawn, with «Задания» open on a kind and variant. */
async function openOn(browser, url, width, kind, variant) {
  const page = await browser.newPage({ viewport: { width, height: 900 } });
  page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
  await page.goto(url);
  await drawn(page, 1);
  await page.focus("#exercise-button");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("exercise-question").textContent !== "");
  expect(await page.evaluate(() => document.activeElement.id === "exercise-kind"), "the keyboard is taken to the kind's list");
  await page.selectOption("#exercise-kind", kind);
  await page.fill("#exercise-variant", String(variant));
  await page.keyboard.press("Tab");
  await page.waitForFunction((v) => document.getElementById("exercise-variant").value === String(v), variant);
  return page;
}

await withPage(folder, async (browser, url) => {
  const colours = await (async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    const found = await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).ru.answerColours);
    await page.close();
    return found;
  })();

  await part("a learner's path through a Hamming word", async () => {
    const key = exerciseOf("hamming", 17);
    const page = await openOn(browser, url, 1366, "hamming", 17);
    const question = await page.textContent("#exercise-question");
    expect(question === key.text, `the question is torival-cli's: ${question.slice(0, 80)}`);
    const wrongData = [...key.answer.data].map((bit, i) => (i === 1 ? String(1 - Number(bit)) : bit)).join("");
    await page.fill("#answer-position", String(key.answer.position));
    await page.fill("#answer-data", wrongData);
    await page.keyboard.press("Enter");
    const wrong = await page.textContent("#exercise-result");
    expect(wrong.includes("позиции 2"), `the wrong bit is named: ${wrong}`);
    expect((await pixelsNear(page, "#exercise-result", rgb(colours.wrong))) > 20, "in the wrong answer's colour");
    expect((await page.textContent("#exercise-count")) === "Решено: 0 из 1", "tried once, not solved");

    await page.fill("#answer-data", key.answer.data);
    await page.keyboard.press("Enter");
    expect((await page.textContent("#exercise-result")) === "Верно!", "the right answer is right");
    expect((await pixelsNear(page, "#exercise-result", rgb(colours.right))) > 20, "in the right answer's colour");
    expect((await pixelsNear(page, "#exercise-result", rgb(colours.wrong))) === 0, "and no longer in the wrong one's");
    expect((await page.textContent("#exercise-count")) === "Решено: 1 из 1", "counted as solved");

    const runs = Number(await page.evaluate(() => document.body.dataset.drawn));
    await page.click("#exercise-solution");
    await drawn(page, runs + 1);
    const bits = await page.inputValue("#seq1");
    expect(bits.startsWith(key.answer.data) && bits.length >= 12, `the data in sequence 1: ${bits}`);
    const tab = await page.$eval('#tabs [aria-selected="true"]', (tab) => tab.textContent);
    expect(tab === "Хэминг 7/4", `Hamming's tab shown: ${tab}`);
    const shown = await page.textContent("#exercise-result");
    expect(shown.includes(key.answer.data), `the solution says the data: ${shown}`);

    // A sheet of three variants from this one, as torival-cli prints it, a variant to a page and
    // the key only when asked for.
    const cliSheet = spawnSync(cli, ["--sheet", "3", "--seed", "17", "--exercise", "hamming"]).stdout.toString();
    const keyAt = cliSheet.lastIndexOf("\nОтветы\n");
    for (const withKey of [false, true]) {
      await page.fill("#sheet-count", "3");
      await page.setChecked("#sheet-key", withKey);
      await page.click("#print-sheet");
      await page.waitForSelector("#sheet-frame", { state: "attached" });
      const sections = await page.frameLocator("#sheet-frame").locator("section pre").allTextContents();
      expect(sections.length === (withKey ? 4 : 3), `${sections.length} pages`);
      expect(sections.slice(0, 3).every((text) => cliSheet.slice(0, keyAt).includes(text)), "each variant is torival-cli's");
      expect(sections.slice(0, 3).every((text) => !text.includes("Ответы")), "no key among the variants");
      if (withKey) expect(cliSheet.endsWith(sections[3]), `the key is torival-cli's: ${sections[3].slice(0, 40)}`);
      const breaks = await page.frameLocator("#sheet-frame").locator("section").first().evaluate((section) => getComputedStyle(section).breakAfter);
      expect(breaks === "page", `a page break after each variant: ${breaks}`);
    }
    await page.close();
  });

  await part("every kind as torival-cli sets it, with its answer area", async () => {
    const page = await openOn(browser, url, 1366, "any", 5);
    for (const [kind, fields] of [["any", null], ["identify", ["answer-code"]], ["property", ["answer-longestFlat", "answer-transitions", "answer-dc"]]]) {
      await page.selectOption("#exercise-kind", kind);
      const key = exerciseOf(kind, 5);
      await page.waitForFunction((text) => document.getElementById("exercise-question").textContent === text, key.text, { timeout: 10000 });
      if (!fields) continue;
      const ids = await page.$$eval("#exercise-answer input, #exercise-answer select", (inputs) => inputs.map((input) => input.id));
      expect(JSON.stringify(ids) === JSON.stringify(fields), `${kind}'s answer area: ${ids}`);
      if (kind === "identify") {
        const choices = await page.$$eval("#answer-code option", (options) => options.map((option) => option.textContent));
        const expected = ["", ...key.given.choices.map((code) => code)];
        expect(choices.length === 5 && choices[0] === "", `four codes to choose from, and none chosen: ${choices}`);
        expect(expected.length === 5, "torival-cli lists four choices too");
      }
    }
    // What cannot be read is said, and stays as typed.
    await page.fill("#answer-longestFlat", "полтора");
    await page.keyboard.press("Enter");
    const said = await page.textContent("#exercise-result");
    expect(said.includes("«полтора»"), `an unreadable number is named: ${said}`);
    expect((await page.inputValue("#answer-longestFlat")) === "полтора", "and stays in its field");
    await page.close();
  });

  await part("an encode answer drawn on its grid, by pointer and by keys", async () => {
    const key = exerciseOf("encode", 8);
    const page = await openOn(browser, url, 1366, "encode", 8);
    const { codes, levelGrid: look } = await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).ru);
    const rows = codes.find((code) => code.key === key.given.code).halfLevels;
    const rowOf = (level) => rows.findIndex((row) => Math.abs(row - level) < 0.01);
    const centre = (column, row) => ({
      x: look.rowLabelWidth + column * look.cellWidth + look.cellWidth / 2,
      y: look.columnLabelHeight + row * look.cellHeight + look.cellHeight / 2,
    });
    expect(await page.evaluate(() => document.activeElement.id !== "answer-grid"), "the kind's list keeps the keyboard");
    // The first half wrong by a click, the rest right.
    const wrongRow = rowOf(key.answer.halves[0]) === 0 ? 1 : 0;
    await page.click("#answer-grid", { position: centre(0, wrongRow) });
    for (let column = 1; column < key.answer.halves.length; column++) {
      await page.click("#answer-grid", { position: centre(column, rowOf(key.answer.halves[column])) });
    }
    const typed = await page.inputValue("#answer-halves");
    expect(typed.split(/[ |]+/).length === key.answer.halves.length, `what is drawn is typed: ${typed}`);
    await page.click("#exercise-check");
    const wrong = await page.textContent("#exercise-result");
    expect(wrong.includes("позиции 1") && !wrong.includes("позиции 1,"), `the wrong half is named: ${wrong}`);
    // The wrong half is shaded, the signal drawn across the grid in its colour.
    const shade = rgb(colours.wrong).map((c) => Math.round((c * look.wrongAlpha + 255 * (255 - look.wrongAlpha)) / 255));
    const shaded = await pixelsNear(page, "#answer-grid", shade, 12);
    expect(shaded > 100 && shaded < 2 * look.cellWidth * look.cellHeight * rows.length, `one half shaded: ${shaded} px`);
    const traced = await pixelsNear(page, "#answer-grid", rgb(look.trace));
    expect(traced > key.answer.halves.length * look.cellWidth, `the signal drawn: ${traced} px`);
    // Mended by keys alone: Home, then a row up or down.
    await page.focus("#answer-grid");
    await page.keyboard.press("Home");
    await page.keyboard.press(rowOf(key.answer.halves[0]) > wrongRow ? "ArrowDown" : "ArrowUp");
    expect((await pixelsNear(page, "#answer-grid", shade, 12)) < 20, "the mended half is no longer shaded");
    await page.focus("#answer-halves");
    await page.keyboard.press("Enter");
    expect((await page.textContent("#exercise-result")) === "Верно!", "the drawn signal is right");
    // What is typed is drawn: the field emptied leaves no signal.
    await page.fill("#answer-halves", "");
    expect((await pixelsNear(page, "#answer-grid", rgb(look.trace))) < 10, "an emptied field empties the grid");
    await page.close();
  });

  await part("a class's test sat, kept through a reload and handed in", async () => {
    const { mkdtempSync, writeFileSync, readFileSync } = await import("node:fs");
    const { join } = await import("node:path");
    const { tmpdir } = await import("node:os");
    const dir = mkdtempSync(join(tmpdir(), "torival-test-"));
    writeFileSync(join(dir, "roster.csv"), "id,name,group\ns1,Анна,А\ns2,Борис,Б\n");
    const teacher = ["--test", "encode,hamming", "--roster", join(dir, "roster.csv"), "--secret", "секрет"];
    spawnSync(cli, [...teacher, "--format", "test", "--output", join(dir, "class.torival-test")]);
    const key = JSON.parse(spawnSync(cli, [...teacher, "--key"], { maxBuffer: 1 << 26 }).stdout.toString()).test.learners[1].questions;
    for (const width of [1366, 360]) {
      const page = await browser.newPage({ viewport: { width, height: 900 } });
      page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
      await page.goto(url);
      await drawn(page, 1);
      await page.evaluate(() => localStorage.removeItem("torival.sitting"));
      await page.setInputFiles("#session-file", join(dir, "class.torival-test"));
      await page.waitForSelector("#test-learner", { state: "visible" });
      for (const practice of ["#exercise-practice", "#exercise-solution", "#exercise-check", "#print-sheet"]) {
        expect(!(await page.isVisible(practice)), `${practice} is not offered during a test`);
      }
      await page.selectOption("#test-learner", { index: 2 });
      await page.click("#test-begin");
      await page.waitForFunction(() => document.getElementById("exercise-question").textContent.startsWith("1. "));
      await page.fill("#answer-halves", key[0].answer.halves.map((level) => (level > 0 ? `+${level}` : String(level))).join(" "));
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.getElementById("exercise-question").textContent.startsWith("2. "));
      await page.fill("#answer-position", String(key[1].answer.position));
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
      expect(overflow <= width, `nothing wider than the screen: ${overflow} px at ${width}`);
      // A reload loses nothing: the same question, the answer as typed.
      await page.reload();
      await drawn(page, 1);
      await page.waitForFunction(() => document.getElementById("exercise-question").textContent.startsWith("2. "), null, { timeout: 20000 });
      expect((await page.inputValue("#answer-position")) === String(key[1].answer.position), "the answer is kept through a reload");
      await page.fill("#answer-data", key[1].answer.data);
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#test-hand-in")]);
      expect(download.suggestedFilename() === "s2.torival-answers", `the answer file's name: ${download.suggestedFilename()}`);
      const handed = join(dir, `handed-${width}.torival-answers`);
      await download.saveAs(handed);
      const marks = JSON.parse(spawnSync(cli, [...teacher, "--grade", handed]).stdout.toString());
      expect(marks.grades[1].score === 2, `marked right by torival-cli: ${JSON.stringify(marks.grades[1])}`);
      await page.screenshot({ path: `${process.env.TMPDIR ?? "/tmp"}/test-${width}.png` });
      await page.close();
    }
  });

  await part("a learner's link opens their own test", async () => {
    const { mkdtempSync, writeFileSync } = await import("node:fs");
    const { join } = await import("node:path");
    const { tmpdir } = await import("node:os");
    const dir = mkdtempSync(join(tmpdir(), "torival-link-"));
    writeFileSync(join(dir, "roster.csv"), "id,name,group\ns1,Анна,А\ns2,Борис,Б\n");
    const run = spawnSync(cli, ["--test", "hamming,encode", "--roster", join(dir, "roster.csv"), "--secret", "секрет",
                                "--format", "links", "--page", url, "--lang", "en"]);
    const link = run.stdout.toString().trim().split("\n")[2].split(",").pop();
    // The learner follows their link: a page loaded afresh with it (a browser's page of its own,
    // with nothing kept).
    const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
    page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
    await page.goto(link);
    await page.waitForFunction(() => document.getElementById("exercise-question").textContent.startsWith("1. "), null, { timeout: 20000 });
    const title = await page.textContent("#test-title");
    expect(title.includes("Борис") && title.includes("group Б"), `Борис's own test, in English: ${title}`);
    expect(!(await page.isVisible("#test-learner")), "no one else to choose");
    expect(!(await page.evaluate(() => location.hash.includes("test="))), "the address keeps no test once taken");
    // Another learner's link pasted into the open page: asked first, then theirs.
    const other = run.stdout.toString().trim().split("\n")[1].split(",").pop();
    page.once("dialog", (dialog) => dialog.accept());
    await page.evaluate((hash) => (location.hash = hash), other.slice(other.indexOf("#")));
    await page.waitForFunction(() => document.getElementById("test-title").textContent.includes("Анна"), null, { timeout: 20000 });
    // A damaged link is said.
    await page.close();
    const damaged = await browser.newPage();
    await damaged.goto(`${url}#test=AAAA&lang=en`);
    await damaged.waitForFunction(() => document.getElementById("message").textContent !== "", null, { timeout: 20000 });
    const said = await damaged.textContent("#message");
    expect(said.includes("damaged"), `a damaged link is said: ${said}`);
    await damaged.close();
  });

  await part("the panel on a phone", async () => {
    const page = await openOn(browser, url, 360, "identify", 8);
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
    expect(overflow <= 360, `nothing wider than the phone: ${overflow} px`);
    const box = await page.locator("#exercise-check").boundingBox();
    expect(box && box.x >= 0 && box.x + box.width <= 360, "«Проверить» within the screen");
    await page.selectOption("#exercise-kind", "encode");
    await page.waitForSelector("#answer-grid");
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    expect(wide <= 360, `a long signal's grid scrolls on its own: ${wide} px`);
    await page.screenshot({ path: `${process.env.TMPDIR ?? "/tmp"}/exercises-phone.png` });
    await page.close();
  });
});
