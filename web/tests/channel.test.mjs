// «Канал» on the page, in Debian's Chromium: both sequences through the channel give
// torival-cli's counts for the same settings and seed; the eyes and the received signals show in
// the pens' colours; fields that do not read are said and lose nothing; the keyboard and a phone.
// Usage: node tests/channel.test.mjs PAGE-FOLDER TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { randomBits } from "./bits.mjs";
import { countPixels, drawn, expect, part, withPage } from "./harness.mjs";

const [folder, cli] = process.argv.slice(2);

const seq1 = randomBits(3000, 21);
const seq2 = "0110100111";

function native(args) {
  const run = spawnSync(cli, ["--seq1", seq1, "--code1", "ami", "--seq2", seq2, ...args], { maxBuffer: 1 << 28 });
  return JSON.parse(run.stdout.toString());
}

async function opened(browser, url, width) {
  const context = await browser.newContext({ viewport: { width, height: 900 }, hasTouch: width < 500 });
  const page = await context.newPage();
  page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
  await page.goto(url);
  await drawn(page, 1);
  await page.fill("#seq1", seq1);
  await page.selectOption("#code1", "Биполярный код AMI (NRZI)");
  await drawn(page, 2);
  await page.fill("#seq2", seq2);
  await page.click("#recalculate");
  await drawn(page, 3);
  return { context, page };
}

/** Waits until the panel has shown `count` channels in all. */
async function channelShown(page, count) {
  await page.waitForFunction((n) => Number(document.body.dataset.channel ?? 0) >= n, count, { timeout: 60000 });
}

async function counts(page, i) {
  return page.$eval(`#channel-counts${i}`, (output) => output.textContent.split("\n"));
}

/** The counts' first and third lines as torival-cli's numbers give them. */
function expected(channel) {
  return [`Бит: ${channel.bits}, ошибок: ${channel.bitErrors}`, `Нарушений кода: ${channel.violations}`];
}

/** Pixels of an eye's canvas near (r, g, b), at any opacity. */
async function eyePixels(page, i, [r, g, b]) {
  return page.$eval(
    `#eye${i}`,
    (canvas, [r, g, b]) => {
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let k = 0; k < data.length; k += 4) {
        if (data[k + 3] > 0 && Math.abs(data[k] - r) < 8 && Math.abs(data[k + 1] - g) < 8 && Math.abs(data[k + 2] - b) < 8) count++;
      }
      return count;
    },
    [r, g, b],
  );
}

/** Translucent red on the signal chart: a received signal of sequence 1, drawn light. */
const lightRed = (r, g, b, a) => r > 200 && g < 60 && b < 60 && a > 30 && a < 200;

/** In the page: whether the signal chart has more pixels of `source`'s colour than `above` (or
 *  fewer than `below`). */
function lightRedCount({ source, above = -1, below = Infinity }) {
  const test = new Function(`return ${source}`)();
  const canvas = document.querySelector("#signal-chart canvas");
  const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  let count = 0;
  for (let i = 0; i < data.length; i += 4) if (test(data[i], data[i + 1], data[i + 2], data[i + 3])) count++;
  return count > above && count < below;
}

await withPage(folder, async (browser, url) => {
  await part("the defaults, against torival-cli", async () => {
    const { context, page } = await opened(browser, url, 1366);
    expect((await page.$eval("#channel", (section) => section.hidden)) === true, "the panel is closed at first");
    await page.click("#channel-button");
    await channelShown(page, 1);
    const cli = native(["--ebn0", "6", "--seed", "1"]);
    for (const i of [1, 2]) {
      const lines = await counts(page, i);
      const want = expected(cli[`channel${i}`]);
      expect(lines[0] === want[0] && lines[2] === want[1], `sequence ${i}'s counts are torival-cli's: ${lines} and ${want}`);
    }
    expect((await eyePixels(page, 1, [255, 0, 0])) > 200, "the eye of sequence 1 is drawn in its red");
    expect((await eyePixels(page, 2, [0, 0, 160])) > 20, "the eye of sequence 2 is drawn in its blue");

    // A low-pass, another Eb/N0 and seed, typed.
    await page.check("#limited");
    await channelShown(page, 2);
    await page.fill("#cutoff", "0,7");
    await page.fill("#ebn0", "4");
    await page.fill("#seed", "9");
    await page.press("#seed", "Enter");
    const typed = native(["--cutoff", "0.7", "--ebn0", "4", "--seed", "9"]);
    await page.waitForFunction(
      (want) => document.querySelector("#channel-counts1").textContent.startsWith(want),
      expected(typed.channel1)[0],
      { timeout: 60000 },
    );
    expect((await page.inputValue("#ebn0-slider")) === "4", "the slider follows the typed Eb/N0");

    // A field that does not read: said, the counts kept, the field as typed.
    const kept = await counts(page, 1);
    await page.fill("#ebn0", "six");
    await page.press("#ebn0", "Enter");
    await page.waitForFunction(() => document.querySelector("#channel-notice").textContent !== "");
    const notice = await page.textContent("#channel-notice");
    expect(notice === "Eb/N0 должно быть числом децибел", `the notice says why: ${notice}`);
    expect(JSON.stringify(await counts(page, 1)) === JSON.stringify(kept), "the counts stay");
    expect((await page.inputValue("#ebn0")) === "six", "the field keeps what was typed");

    // The next visit finds the panel open with the fields as typed.
    await page.waitForFunction(() => (localStorage.getItem("torival.inputs") ?? "").includes('"six"'), null, { timeout: 60000 });
    await page.reload();
    await drawn(page, 1);
    // Open again, and saying again that "six" is no number.
    await page.waitForFunction(() => !document.querySelector("#channel").hidden && document.querySelector("#channel-notice").textContent !== "", null, { timeout: 60000 });
    const fields = await page.evaluate(() => ["cutoff", "ebn0", "seed"].map((id) => document.getElementById(id).value));
    expect(JSON.stringify(fields) === JSON.stringify(["0,7", "six", "9"]), `the fields come back: ${fields}`);
    expect((await page.$eval("#limited", (box) => box.checked)) === true, "the low-pass comes back on");

    await context.close();
  });

  await part("the channel's tables are the channel shown; a new colour only repaints", async () => {
    const { context, page } = await opened(browser, url, 1366);
    await page.click("#channel-button");
    await channelShown(page, 1);
    await page.check("#limited");
    await channelShown(page, 2);
    await page.fill("#cutoff", "0,5");
    await page.fill("#ebn0", "2,5");
    await page.press("#ebn0", "Enter");
    await channelShown(page, 3);
    // Ctrl+C on the counts copies both sequences' as a spreadsheet takes them.
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.focus(".channel-views");
    await page.keyboard.press("Control+C");
    const copied = (await page.evaluate(() => navigator.clipboard.readText())).trimEnd().split("\n").map((row) => row.split("\t"));
    expect(copied.length === 7 && copied[0][1] === "1: Биполярный код AMI (NRZI)" && copied[1][0] === "Бит", `Ctrl+C copies the counts tab-separated: ${JSON.stringify(copied.slice(0, 2))}`);
    expect((await page.inputValue("#ebn0-slider")) === "2.5", "a decimal comma moves the slider as a point does");
    // «Сохранить CSV» is one download, a ZIP of every table as Python's zipfile reads it; the
    // channel's tables through the band and noise shown.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-csv")]);
    expect(download.suggestedFilename() === "таблицы.zip", `one file: ${download.suggestedFilename()}`);
    const unzipped = spawnSync("python3", ["-c", "import json, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; print(json.dumps({n: z.read(n).decode() for n in z.namelist()}))", await download.path()], { maxBuffer: 1 << 28 });
    const tables = JSON.parse(unzipped.stdout.toString() || "{}");
    expect(Object.keys(tables).includes("properties.csv") && tables["properties.csv"].startsWith("sequence,code,"), `the tables, properties.csv naming the codes: ${Object.keys(tables).join(", ")} ${unzipped.stderr}`);
    for (const table of ["received1", "received2", "properties"]) {
      const want = spawnSync(cli, ["--seq1", seq1, "--code1", "ami", "--seq2", seq2, "--cutoff", "0.5", "--ebn0", "2.5", "--format", "csv", "--what", table], { maxBuffer: 1 << 28 }).stdout.toString();
      const got = tables[`${table}.csv`] ?? "";
      expect(got === want, `${table}.csv is torival-cli's table for the channel shown (${got.length} and ${want.length} characters)`);
    }
    // A new colour: the eye repainted in it, with no pass of the channel.
    const passes = await page.evaluate(() => Number(document.body.dataset.channel));
    await page.evaluate(() => {
      const choice = document.getElementById("colour1");
      choice.value = "#00c000";
      choice.dispatchEvent(new Event("change"));
    });
    await page.waitForFunction(() => Number(document.body.dataset.recoloured ?? 0) >= 1, null, { timeout: 60000 });
    expect((await eyePixels(page, 1, [0, 192, 0])) > 200, "the eye of sequence 1 is drawn in its new green");
    expect((await eyePixels(page, 1, [255, 0, 0])) === 0, "and its red is gone");
    expect((await page.evaluate(() => Number(document.body.dataset.channel))) === passes, "the channel was not passed again for a colour");
    // Fields that do not read: «Сохранить CSV» says why, ends, and leaves the page free.
    await page.fill("#ebn0", "six");
    await page.click("#save-csv");
    await page.waitForFunction(() => document.getElementById("message").textContent !== "", null, { timeout: 60000 });
    const said = await page.textContent("#message");
    expect(said === "Eb/N0 должно быть числом децибел", `the core's error text is said: ${said}`);
    await page.waitForFunction(() => !document.body.classList.contains("busy"), null, { timeout: 60000 });
    await context.close();
  });

  await part("the received signal beneath the sent one", async () => {
    const { context, page } = await opened(browser, url, 1366);
    // A short sequence 1 leaves room between its lines.
    await page.fill("#seq1", "100111010001100111010001");
    await page.click("#recalculate");
    await drawn(page, 4);
    const [before] = await countPixels(page, lightRed);
    await page.click("#channel-button");
    await channelShown(page, 1);
    // The sent line's antialiased edges are translucent too: the received signal adds to them.
    await page.waitForFunction(lightRedCount, { source: lightRed.toString(), above: before + 300 }, { timeout: 60000 });
    expect(true, `translucent red shows on the signal chart with the channel, beyond the ${before} pixels of the sent line's edges`);
    await page.click("#channel-button");
    await page.waitForFunction(() => document.querySelector("#channel").hidden);
    await page.waitForFunction(lightRedCount, { source: lightRed.toString(), below: before + 50 }, { timeout: 60000 });
    expect(true, "and goes once the panel is closed");
    await context.close();
  });

  await part("the keyboard", async () => {
    const { context, page } = await opened(browser, url, 1366);
    await page.focus("#step-button");
    await page.keyboard.press("Tab");
    expect((await page.evaluate(() => document.activeElement.id)) === "channel-button", "Tab reaches «Канал…» after «Шаги…»");
    await page.keyboard.press("Enter");
    await channelShown(page, 1);
    expect((await page.$eval("#channel-button", (b) => b.getAttribute("aria-expanded"))) === "true", "the button says the panel is open");
    await context.close();
  });

  await part("a phone", async () => {
    const { context, page } = await opened(browser, url, 360);
    await page.tap("#channel-button");
    await channelShown(page, 1);
    const width = await page.evaluate(() => document.scrollingElement.scrollWidth);
    expect(width <= 360, `nothing runs past the phone's edge: ${width} px`);
    const eye = await page.$eval("#eye1", (canvas) => canvas.getBoundingClientRect().width);
    expect(eye > 250, `the eye takes the width: ${eye} px`);
    await context.close();
  });
});
